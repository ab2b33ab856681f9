/*
 * Runs a tree of range rules over the markers of a log. Apply is the entry for one rule: Begin
 * clears the output of the rule and its children, Execute collects the markers and cuts them to
 * the parent range, and Run feeds them to the conditions. Ranges made go into a group under the
 * rule's full name, and each enabled one then serves as the parent range for the child rules. The
 * rule sets own their rules, and each rule owns its conditions.
 */
#include "markers/rules/RangeRule.h"

#include <algorithm>
#include <cmath>

#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "markers/ranges/RangeExpressionEvaluator.h"
#include "markers/rules/RangeCondition.h"
#include "markers/rules/VariableMgr.h"

namespace {

// Halves round up: 1499 microseconds give 1 and 1500 give 2.
double WholeMilliseconds(double microseconds)
{
    return std::floor(microseconds / 1000.0 + 0.5);
}

// The markers inside the parent range, with both ends rounded to whole
// milliseconds; all of them without a parent range whose ends are known.
std::vector<CMarker*> Window(const std::vector<CMarker*>& markers, CRange* parent)
{
    double start = 0;
    double end = 0;
    if (!parent || !parent->GetStartTimeChecked(start) || !parent->GetEndTimeChecked(end)) return markers;
    // Rounding both sides keeps a marker that misses the edge by a fraction: a range end at
    // 90000400 and a marker at 90000450 microseconds both become 90000. Markers on either edge
    // belong to the window.
    start = WholeMilliseconds(start);
    end = WholeMilliseconds(end);
    // The size of the list stands for "not found" in both indexes.
    size_t first = markers.size();
    size_t last = markers.size();
    for (size_t i = 0; i < markers.size(); ++i) {
        double time = 0;
        // A marker without a time cannot open or close the window, but it stays in if it lies
        // between two that do.
        if (!markers[i]->GetAbsoluteTime(time)) continue;
        time = WholeMilliseconds(time);
        if (first == markers.size() && time >= start) first = i;
        // Stopping here relies on the order by time that CollectMarkers gives the list.
        if (first != markers.size() && time > end) {
            last = i;
            break;
        }
    }
    // Empty when no marker reaches the start, or when the first that does is already past the end.
    if (first >= last) return {};
    return std::vector<CMarker*>(markers.begin() + static_cast<ptrdiff_t>(first),
                                 markers.begin() + static_cast<ptrdiff_t>(last));
}

}  // namespace

// The markers still belong to their groups; the list only points at them. A group that does not
// exist yet is created.
std::vector<CMarker*> CollectMarkers(CMarkerBlock* block, const std::vector<tstring>& groupNames)
{
    std::vector<CMarker*> markers;
    if (!block) return markers;
    // The log's start before the markers of the groups, its end after them:
    // a beacon on the last sample still ends the lap it closes, before the
    // end of the log ends the in lap.
    const auto limits = block->GetOrCreateGroup(tstring())->GetMarkers();
    for (CMarker* limit : limits)
        if (!limit->IsEndLimit()) markers.push_back(limit);
    for (const tstring& name : groupNames) {
        for (CMarker* marker : block->GetOrCreateGroup(name)->GetMarkers()) markers.push_back(marker);
    }
    for (CMarker* limit : limits)
        if (limit->IsEndLimit()) markers.push_back(limit);
    // As a marker group sorts: each time once, stable, unknown times as 0.
    std::vector<std::pair<double, CMarker*>> keyed;
    keyed.reserve(markers.size());
    for (CMarker* marker : markers) {
        double time = 0;
        if (!marker->GetAbsoluteTime(time)) time = 0;
        keyed.emplace_back(time, marker);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) markers[i] = keyed[i].second;
    return markers;
}

// The first match wins when several ranges share a display name.
CRange* FindRangeByDisplayName(const std::vector<CRange*>& ranges, const tstring& displayName)
{
    for (CRange* range : ranges) {
        if (range->GetDisplayName() == displayName) return range;
    }
    return nullptr;
}

CRangeRuleSet::~CRangeRuleSet()
{
    // The set is empty before its first rule goes.
    RuleMap rules;
    rules.swap(m_rules);
}

// A rule whose name is taken is destroyed and null comes back. The owner of the set becomes the
// rule's parent, which decides its full name and so its output group.
CRangeRule* CRangeRuleSet::AddRule(std::unique_ptr<CRangeRule> added)
{
    if (!added || m_rules.count(added->GetName())) return nullptr;
    CRangeRule* rule = added.get();
    rule->SetParent(m_owner);
    m_rules[rule->GetName()] = std::move(added);
    return rule;
}

// Hands ownership back to the caller, but only if this very object is in the set; another rule of
// the same name stays.
std::unique_ptr<CRangeRule> CRangeRuleSet::RemoveRule(CRangeRule* rule)
{
    if (!rule) return nullptr;
    auto it = m_rules.find(rule->GetName());
    if (it == m_rules.end() || it->second.get() != rule) return nullptr;
    std::unique_ptr<CRangeRule> removed = std::move(it->second);
    m_rules.erase(it);
    // A rule outside the set must not build its full name from the old parent.
    rule->SetParent(nullptr);
    return removed;
}

// The set's own rules come before nested ones, so a name used on several levels gives the
// outermost rule. Below that, the search goes down one branch at a time.
CRangeRule* CRangeRuleSet::FindRule(const tstring& name) const
{
    auto it = m_rules.find(name);
    if (it != m_rules.end()) return it->second.get();
    for (auto& [key, rule] : m_rules) {
        if (CRangeRule* found = rule->GetChildRules()->FindRule(name)) return found;
    }
    return nullptr;
}

// Like EndAll and ApplyAll, this does nothing for a disabled set, whose rules keep the ranges they
// have.
void CRangeRuleSet::BeginAll(CDataLayer* layer)
{
    if (!m_enabled) return;
    for (auto& [name, rule] : m_rules) rule->Begin(layer);
}

void CRangeRuleSet::EndAll(CDataLayer* layer)
{
    if (!m_enabled) return;
    for (auto& [name, rule] : m_rules) rule->End(layer);
}

int CRangeRuleSet::ApplyAll(CRangeBlock* block, CRange* parent, const tstring& ownerName, const tstring& ownerLabel)
{
    if (!m_enabled) return 0;
    int count = 0;
    // Execute and not Apply: this runs once per parent range, and the Begin inside Apply would
    // clear the ranges made for the parents before.
    for (auto& [name, rule] : m_rules) count += rule->Execute(block, parent, ownerName, ownerLabel);
    return count;
}

CRangeRule::CRangeRule(const tstring& name, bool trackLength) : m_name(name), m_trackLength(trackLength) {}

CRangeRule::~CRangeRule()
{
    // The order matters: conditions point back at this rule, and the children's variables are
    // built on this rule's, so the variables go last.
    m_conditions.clear();
    m_children.reset();
    m_variables.reset();
}

// A rule Sector below a rule Lap gives "Lap:Sector". Output groups carry this name, so equal rule
// names under different parents do not clash.
tstring CRangeRule::GetFullName() const
{
    if (!m_parent) return m_name;
    return m_parent->GetFullName() + L":" + m_name;
}

void CRangeRule::RemoveMarkerGroup(const tstring& name)
{
    m_markerGroups.erase(std::remove(m_markerGroups.begin(), m_markerGroups.end(), name), m_markerGroups.end());
}

// Ownership and duplicates work as in AddRule. The link to the rule is what gives a condition
// access to the rule's variables.
CRangeCondition* CRangeRule::AddCondition(std::unique_ptr<CRangeCondition> added)
{
    if (!added || m_conditions.count(added->GetName())) return nullptr;
    CRangeCondition* condition = added.get();
    condition->SetRule(this);
    m_conditions[condition->GetName()] = std::move(added);
    return condition;
}

std::unique_ptr<CRangeCondition> CRangeRule::RemoveCondition(CRangeCondition* condition)
{
    if (!condition) return nullptr;
    auto it = m_conditions.find(condition->GetName());
    if (it == m_conditions.end() || it->second.get() != condition) return nullptr;
    std::unique_ptr<CRangeCondition> removed = std::move(it->second);
    m_conditions.erase(it);
    condition->SetRule(nullptr);
    return removed;
}

CRangeCondition* CRangeRule::FindCondition(const tstring& name) const
{
    auto it = m_conditions.find(name);
    return it == m_conditions.end() ? nullptr : it->second.get();
}

// Created on first use with this rule as owner, so rules added to it get this rule as their
// parent.
CRangeRuleSet* CRangeRule::GetChildRules()
{
    if (!m_children) m_children = std::make_unique<CRangeRuleSet>(this);
    return m_children.get();
}

void CRangeRule::ClearOutput(CRangeBlock* block)
{
    if (!block) return;
    // Only looks for the group, so clearing does not create one.
    if (CRangeGroup* group = block->FindRangeGroup(GetFullName())) group->RemoveAllRanges();
}

// A full pass for one rule and everything below it. Without a block there is no layer either, and
// the count is 0.
int CRangeRule::Apply(CRangeBlock* block, CRange* parent, const tstring& ownerName, const tstring& ownerLabel)
{
    CDataLayer* layer = block ? block->GetDataLayer() : nullptr;
    Begin(layer);
    const int count = Execute(block, parent, ownerName, ownerLabel);
    End(layer);
    return count;
}

void CRangeRule::Begin(CDataLayer* layer)
{
    // The child rules' ranges go first: they hang from the markers of this
    // rule's ranges.
    GetChildRules()->BeginAll(layer);
    CRangeBlock* block = layer ? layer->GetRangeBlock() : nullptr;
    ClearOutput(block);
    // The group exists from here on even if no range is made, and its setting is in place before
    // the first range arrives.
    if (block) block->GetOrCreateRangeGroup(GetFullName())->SetTrackLength(m_trackLength);
}

void CRangeRule::End(CDataLayer* layer)
{
    GetChildRules()->EndAll(layer);
}

int CRangeRule::Execute(CRangeBlock* block, CRange* parent, const tstring& ownerName, const tstring& ownerLabel)
{
    if (!block) return 0;
    const std::vector<CMarker*> markers = CollectMarkers(block->GetMarkerBlock(), m_markerGroups);
    const std::vector<CMarker*> window = Window(markers, parent);
    CSimpleVariableMgr* parentVariables = m_parent ? m_parent->GetVariableMgr() : nullptr;
    // Fresh variables for each execution, so that what a script sets for one parent range does not
    // carry over to the next. They are linked to the parent rule's variables.
    m_variables = std::make_unique<CSimpleVariableMgr>(parentVariables);
    return Run(block, window, parent, ownerName, ownerLabel);
}

// Returns the ranges of this rule plus those of its child rules.
int CRangeRule::Run(CRangeBlock* block, const std::vector<CMarker*>& window, CRange*, const tstring& ownerName,
                    const tstring& ownerLabel)
{
    // Without a function table this script can set variables but call nothing.
    if (!m_startScript.empty()) RunRangeScript(nullptr, m_variables.get(), m_startScript);
    for (auto& [name, condition] : m_conditions) condition->Reset();

    CDataLayer* layer = block->GetDataLayer();
    CDataSource* source = layer ? layer->GetDataSource() : nullptr;
    // Scripts of the conditions look up quoted channel names here; without a data source such
    // names expand to nothing.
    CChannelBlock* details = source ? source->GetDetailsLayer()->GetChannelBlock() : nullptr;
    int count = 0;
    for (CMarker* marker : window) {
        if (!marker->IsEnabled()) continue;
        for (auto& [name, condition] : m_conditions) {
            // Conditions that come later in this loop see the same marker after OnRangeCreated has
            // already set them anew, so one marker can end a range for one condition and count for
            // the next.
            if (!condition->OnMarker(marker)) continue;
            CRange* range = OnRangeMade(block, condition.get(), condition->Evaluate(details));
            if (!range) continue;
            range->SetOwnerName(ownerName);
            range->SetOwnerLabel(ownerLabel);
            // Runs once the range is in its group and has its owner, with the functions of the
            // condition that made it.
            if (!m_afterRangeScript.empty())
                RunRangeScript(condition->GetFunctions(), m_variables.get(), m_afterRangeScript);
            ++count;
        }
    }
    // The markers belong to their groups, so the conditions let go of them when the pass ends.
    for (auto& [name, condition] : m_conditions) condition->ClearMarkers();

    if (m_children && !m_children->GetRules().empty()) {
        // A copy: child rules do not touch this group, but the list must
        // not move under the loop.
        const std::vector<CRange*> ranges = block->GetOrCreateRangeGroup(GetFullName())->GetRanges();
        for (CRange* range : ranges) {
            // A disabled range gets no child ranges.
            if (!range->IsEnabled()) continue;
            const tstring label = range->GetLabelText(false);
            // The range limits the markers the child rules see, and its display name and label
            // become the owner name and label of their ranges.
            count += m_children->ApplyAll(block, range, range->GetDisplayName(), label);
        }
    } else {
        block->GetOrCreateRangeGroup(GetFullName());
    }
    return count;
}

CRange* CRangeRule::OnRangeMade(CRangeBlock* block, CRangeCondition* producer, std::unique_ptr<CRange> range)
{
    // Told before the range is moved away, and also when it is null, so that a pair that gave no
    // range still readies the conditions for the next one.
    for (auto& [name, condition] : m_conditions) condition->OnRangeCreated(producer, range.get());
    return block->AddRange(GetFullName(), std::move(range));
}
