/*
 * Turns the range groups of a log into a tree of rows and answers questions about it: the fastest,
 * first or next range, the texts, the nodes to show. A selection row finds its group on
 * construction; BuildChildren then makes a primary row per range and, at the innermost level, the
 * secondary rows that can be chosen. Rows own their children but not the ranges: they subscribe to
 * them, and a destroyed range is dropped from its row and from the cached fastest of the rows
 * above. Populate merges the rows into display nodes that can outlive them.
 */
#include "dataselect/DSCtrlRow.h"

#include <algorithm>

#include "core/CachedTexts.h"
#include "core/notifier/ObserverEvents.h"
#include "data/DataBlock.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "dataselect/DSCtrlFilter.h"
#include "dataselect/DSCtrlRangePanel.h"
#include "dataselect/DSCtrlTreeRowNode.h"
#include "markers/profile/ProfileDataView.h"
#include "markers/ranges/RangeExpressionEvaluator.h"

namespace {

// 0x4000 from a range: its offset changed.
constexpr DWORD kRangeOffsetChanged = kEventItemAdded;
constexpr DWORD kRangeEvents = kNotifyDestroyed | kRangeOffsetChanged;   // 0x4004
constexpr DWORD kGroupEvents = kNotifyDestroyed | kEventContentChanged;   // 0x104

const CProfileDataGroup* FirstNested(const CProfileDataGroup* definition)
{
    // Only the first child definition is followed. Null means there is no deeper level, and
    // BuildChildren then makes secondary rows instead of primary ones.
    if (!definition || definition->GetChildren().empty()) return nullptr;
    return definition->GetChildren().front().get();
}

// A nested rule's group is stored under its full name ("Outings:Laps") by the
// rules; a data view may name it by its own name only.
CRangeGroup* FindGroup(CRangeBlock* block, const tstring& rule, const tstring& parentGroup)
{
    if (!block || rule.empty()) return nullptr;
    if (CRangeGroup* group = block->FindRangeGroup(rule)) return group;
    if (parentGroup.empty()) return nullptr;
    return block->FindRangeGroup(parentGroup + L":" + rule);
}

template <class Visit>
CRange* Walk(const std::vector<std::unique_ptr<CDSCtrlRow>>& rows, bool backward, Visit visit)
{
    if (backward) {
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if (CRange* range = visit(it->get())) return range;
    } else {
        for (const auto& row : rows)
            if (CRange* range = visit(row.get())) return range;
    }
    return nullptr;
}

} // namespace

CDSCtrlRow::CDSCtrlRow(CDSCtrlSelectionRow* fileRow, CRange* range) : m_fileRow(fileRow), m_range(range)
{
    if (m_range) m_range->Subscribe(this, kRangeEvents);
}

CDSCtrlRow::~CDSCtrlRow()
{
    if (m_range) m_range->Unsubscribe(this, kRangeEvents);
    m_children.clear();
}

void CDSCtrlRow::DropRange()
{
    if (!m_range) return;
    // m_range is cleared before anyone is told, so a second notification finds no range here.
    // Every primary row above may have cached this range as its fastest, hence the climb to the
    // root.
    CRange* gone = m_range;
    m_range = nullptr;
    if (m_fileRow) m_fileRow->OnRangeLost();
    for (CDSCtrlPrimaryRow* parent = m_parent; parent; parent = parent->GetParentRow()) parent->ForgetFastest(gone);
    if (CDSCtrlPrimaryRow* self = AsPrimaryRow()) self->ForgetFastest(gone);
}

void CDSCtrlRow::OnNotify(ISubject* subject, DWORD events)
{
    if (subject && subject->GetTypeId() == kRangeSubjectType && subject == static_cast<ISubject*>(m_range) &&
        (events & kNotifyDestroyed))
        DropRange();
}

CRange* CDSCtrlRow::GetRange(unsigned flags)
{
    CRange* best = nullptr;
    for (const auto& child : m_children) {
        CRange* range = child->GetRange(flags);
        // Strictly shorter, so the earlier child wins a tie: of 92.1, 90.4 and 90.4 s the second
        // is returned.
        if (range && (!best || range->GetDuration() < best->GetDuration())) best = range;
    }
    return best;
}

CRange* CDSCtrlRow::FindRange(unsigned flags)
{
    for (const auto& child : m_children)
        if (CRange* range = child->FindRange(flags)) return range;
    return nullptr;
}

// found carries the search between rows. It is false until current is met; after that the next
// enabled range is taken and found is reset. Null with found still true tells the caller that
// current was the last in this subtree, so the search goes on in the following row.
CRange* CDSCtrlRow::FindNextRange(CRange* current, bool backward, bool& found)
{
    return Walk(m_children, backward, [&](CDSCtrlRow* child) -> CRange* {
        if (found) {
            CRange* range = child->FirstEnabledRange(backward);
            if (range) found = false;
            return range;
        }
        return child->FindNextRange(current, backward, found);
    });
}

int CDSCtrlRow::CollectRanges(std::vector<CRange*>& ranges)
{
    int count = 0;
    for (const auto& child : m_children) count += child->CollectRanges(ranges);
    return count;
}

bool CDSCtrlRow::IsEnabled()
{
    return std::any_of(m_children.begin(), m_children.end(), [](const auto& child) { return child->IsEnabled(); });
}

tstring CDSCtrlRow::GetText()
{
    return m_range ? m_range->GetName() : tstring();
}

void CDSCtrlRow::GetGroupTexts(std::vector<tstring>& texts)
{
    if (m_parent) m_parent->GetGroupTexts(texts);
}

void CDSCtrlRow::ApplyFilter(CDSCtrlFilter* filter)
{
    for (const auto& child : m_children) child->ApplyFilter(filter);
}

CDSCtrlPrimaryRow::CDSCtrlPrimaryRow(CDSCtrlSelectionRow* fileRow, CRange* range, const CProfileDataGroup* definition)
    : CDSCtrlRow(fileRow, range), m_definition(definition)
{
}

namespace {

// The comma-separated parts of an expanded detail, without the parts whose
// details the log lacks: "Smith, 23/07/2006" or, without a driver,
// "23/07/2006" rather than ", 23/07/2006".
tstring JoinDetailParts(const tstring& expanded)
{
    tstring joined;
    size_t start = 0;
    // The <= lets an empty last part through before the loop ends. For ", 23/07/2006", 12
    // characters long, the part before the comma is empty and skipped, start becomes 1, the rest
    // is trimmed to the date, and start becomes 13.
    while (start <= expanded.size()) {
        const size_t end = std::min(expanded.find(L',', start), expanded.size());
        tstring part = expanded.substr(start, end - start);
        const size_t first = part.find_first_not_of(L' ');
        part = first == tstring::npos ? tstring() : part.substr(first, part.find_last_not_of(L' ') - first + 1);
        if (!part.empty()) joined += (joined.empty() ? L"" : L", ") + part;
        start = end + 1;
    }
    return joined;
}

} // namespace

// Populate looks the heading up by this text, so a row whose detail changes gets a new node, and
// rows with equal texts under one node share a heading.
tstring CDSCtrlPrimaryRow::GetText()
{
    tstring text = CDSCtrlRow::GetText();
    if (!m_range || !m_definition || m_definition->GetDetail().empty()) return text;
    CDataSource* source = m_range->GetDataSource();
    CDataLayer* details = source ? source->GetDetailsLayer() : nullptr;
    const tstring detail =
        JoinDetailParts(ExpandDetailChannels(m_definition->GetDetail(), details ? details->GetChannelBlock() : nullptr));
    if (detail.empty()) return text;
    return text + L", " + detail;
}

void CDSCtrlPrimaryRow::GetGroupTexts(std::vector<tstring>& texts)
{
    if (!m_parent) return;
    // Each level inserts at the front before asking its parent, so the outermost group ends up
    // first. The log-file row has no parent and adds nothing.
    texts.insert(texts.begin(), GetText());
    m_parent->GetGroupTexts(texts);
}

std::vector<CDSCtrlRow*> CDSCtrlPrimaryRow::ChildrenByDuration() const
{
    std::vector<CDSCtrlRow*> rows;
    rows.reserve(m_children.size());
    for (const auto& child : m_children) rows.push_back(child.get());
    // The sort below dereferences GetRowRange, so rows without a range are first moved out of its
    // reach, along with nested primary rows. They keep their order and still go to the filter,
    // after the others.
    auto ranged = std::stable_partition(rows.begin(), rows.end(), [](CDSCtrlRow* row) {
        return row->AsSecondaryRow() && row->GetRowRange();
    });
    std::stable_sort(rows.begin(), ranged, [](CDSCtrlRow* a, CDSCtrlRow* b) {
        return a->GetRowRange()->GetDuration() < b->GetRowRange()->GetDuration();
    });
    return rows;
}

void CDSCtrlPrimaryRow::ApplyFilter(CDSCtrlFilter* filter)
{
    CDSCtrlRow::ApplyFilter(filter);
    if (filter) filter->Apply(ChildrenByDuration());
}

void CDSCtrlPrimaryRow::Populate(CTreeRowNode* node)
{
    if (!node) return;
    CTreeRowNode* under = node;
    // A log-file row has no node of its own, so its groups go straight under the given node,
    // beside those of other logs. A heading found again loses its stale mark, which saves it from
    // Prune, and keeps its other flags.
    if (m_ownNode) {
        const tstring text = GetText();
        under = node->FindChild(text);
        if (under) {
            under->SetFlags(under->GetFlags() & ~CTreeRowNode::kStale, false);
        } else {
            CDSCtrlRangePanel* panel = m_fileRow ? m_fileRow->GetPanel() : nullptr;
            under = node->AddChild(std::make_unique<CTreeRowNode>(text, panel ? panel->GetColorRef(kHeadingsBackground) : nullptr,
                                                                  panel ? panel->GetColorRef(kHeadingsForeground) : nullptr));
        }
    }
    for (const auto& child : m_children) child->Populate(under);
}

void CDSCtrlPrimaryRow::AddChild(std::unique_ptr<CDSCtrlRow> row)
{
    row->SetParentRow(this);
    m_children.push_back(std::move(row));
}

void CDSCtrlPrimaryRow::DeleteChildren()
{
    // The children are moved out first, so m_children is already empty while their destructors
    // run. m_fastest was worked out from them and goes too.
    std::vector<std::unique_ptr<CDSCtrlRow>> children;
    children.swap(m_children);
    children.clear();
    m_fastest = nullptr;
}

CRange* CDSCtrlPrimaryRow::GetRange(unsigned flags)
{
    // With neither flag the last result is returned, whatever flags it was computed with. Clear
    // alone leaves the caches of nested rows as they are; Recompute passes the flags down and
    // refreshes those as well.
    if (flags & kRowRangeClear) m_fastest = nullptr;
    if (flags & kRowRangeRecompute) m_fastest = CDSCtrlRow::GetRange(flags);
    return m_fastest;
}

CRange* CDSCtrlPrimaryRow::FindNextRange(CRange* current, bool backward, bool& found)
{
    // The base walk uses the children's own search; the second walk compares the secondary
    // children's ranges with current. With laps 1, 2 (disabled) and 3, forward from 1 sets found
    // at 1, passes over 2 and returns 3; backward from 3 returns 1.
    if (CRange* range = CDSCtrlRow::FindNextRange(current, backward, found)) return range;
    return Walk(m_children, backward, [&](CDSCtrlRow* child) -> CRange* {
        CDSCtrlSecondaryRow* secondary = child->AsSecondaryRow();
        if (!secondary) return nullptr;
        if (found && secondary->IsEnabled() && secondary->GetRowRange()) {
            found = false;
            return secondary->GetRowRange();
        }
        // A row that lost its range has null here, which would match a missing selection without
        // the test on current.
        if (current && secondary->GetRowRange() == current) found = true;
        return nullptr;
    });
}

CRange* CDSCtrlPrimaryRow::FirstEnabledRange(bool backward)
{
    return Walk(m_children, backward, [&](CDSCtrlRow* child) { return child->FirstEnabledRange(backward); });
}

void CDSCtrlPrimaryRow::BuildChildren()
{
    if (!m_group && m_range && m_definition) {
        CDataLayer* layer = m_range->GetDataLayer();
        const CRangeGroup* parentGroup = m_range->GetRangeGroup();
        m_group = FindGroup(layer ? layer->GetRangeBlock() : nullptr, m_definition->GetRule(),
                            parentGroup ? parentGroup->GetName() : tstring());
    }
    DeleteChildren();
    if (!m_range) return;
    const CProfileDataGroup* nested = FirstNested(m_definition);
    // Only the ranges inside this row's range belong to it: a nested rule's
    // group holds the ranges of every outing.
    const double start = m_range->GetStartTime(), end = m_range->GetEndTime();
    if (m_group) {
        for (CRange* range : m_group->GetRanges()) {
            // Both ends are inclusive: for an outing from 100 to 700 s, a lap from 100 to 190 is
            // kept, and one from 690 to 780 is left out, not cut.
            if (range->GetStartTime() < start || range->GetEndTime() > end) continue;
            if (nested)
                AddChild(std::make_unique<CDSCtrlPrimaryRow>(m_fileRow, range, nested));
            else
                AddChild(std::make_unique<CDSCtrlSecondaryRow>(m_fileRow, range));
        }
    }
    // An outing without laps (no beacons, a side file that could not be
    // read, a lap exported on its own) would leave its log with nothing to
    // choose: the outing is listed in their place.
    if (m_children.empty() && m_definition)
        AddChild(std::make_unique<CDSCtrlSecondaryRow>(m_fileRow, m_range, true));
    for (const auto& child : m_children) child->BuildChildren();
}

// The row passes itself as its file row, which works before construction is complete because the
// base only stores the pointer. It has no children until BuildChildren is called.
CDSCtrlSelectionRow::CDSCtrlSelectionRow(CDSCtrlRangePanel* panel, CDataSource* source, const CProfileDataGroup* root)
    : CDSCtrlPrimaryRow(this, nullptr, root), m_panel(panel), m_source(source)
{
    m_ownNode = false;
    AttachRangeGroup();
}

CDSCtrlSelectionRow::~CDSCtrlSelectionRow()
{
    DetachRangeGroup();
}

const tstring& CDSCtrlSelectionRow::GetPath() const
{
    return m_source ? m_source->GetPath() : EmptyText();
}

void CDSCtrlSelectionRow::AttachRangeGroup()
{
    // Leaving the old group first allows repeated calls: there is one group subscription at a
    // time.
    DetachRangeGroup();
    CDataLayer* layer = m_source ? m_source->GetLayer(tstring()) : nullptr;
    CRangeBlock* block = layer ? layer->GetRangeBlock() : nullptr;
    m_group = FindGroup(block, m_definition ? m_definition->GetRule() : tstring(), tstring());
    if (m_group) m_group->Subscribe(this, kGroupEvents);
}

void CDSCtrlSelectionRow::DetachRangeGroup()
{
    if (m_group) m_group->Unsubscribe(this, kGroupEvents);
    m_group = nullptr;
}

void CDSCtrlSelectionRow::OnNotify(ISubject* subject, DWORD events)
{
    CDSCtrlRow::OnNotify(subject, events);
    if (!subject || subject->GetTypeId() != kRangeGroupSubjectType || subject != static_cast<ISubject*>(m_group))
        return;
    if (events & kNotifyDestroyed) {
        // The dying group is forgotten without Unsubscribe, and the cleared pointer keeps the
        // destructor from touching it. The child rows stay until BuildChildren runs again.
        m_group = nullptr;
        OnRangeLost();
        return;
    }
    if ((events & kEventContentChanged) && m_panel) m_panel->OnRangeGroupChanged(this);
}

// A log-file row has no range of its own to filter on: its children (the
// top-level groups) filter their own children.
void CDSCtrlSelectionRow::ApplyFilter(CDSCtrlFilter* filter)
{
    CDSCtrlRow::ApplyFilter(filter);
}

CRange* CDSCtrlSelectionRow::FindNextRange(CRange* current, bool backward, bool& found)
{
    return CDSCtrlRow::FindNextRange(current, backward, found);
}

void CDSCtrlSelectionRow::BuildChildren()
{
    DeleteChildren();
    // Cleared before the group is tested, so a log without a group counts as rebuilt too. All
    // ranges of the group are taken, as there is no enclosing range to compare them with.
    m_rangesLost = false;
    if (!m_group) return;
    const CProfileDataGroup* nested = FirstNested(m_definition);
    for (CRange* range : m_group->GetRanges()) AddChild(std::make_unique<CDSCtrlPrimaryRow>(this, range, nested));
    for (const auto& child : m_children) child->BuildChildren();
}

CDSCtrlSecondaryRow::CDSCtrlSecondaryRow(CDSCtrlSelectionRow* fileRow, CRange* range, bool standIn)
    : CDSCtrlRow(fileRow, range), m_enabled(!range || range->IsEnabled()), m_standIn(standIn)
{
}

void CDSCtrlSecondaryRow::OnNotify(ISubject* subject, DWORD events)
{
    CDSCtrlRow::OnNotify(subject, events);
    // The base call may just have cleared m_range, so a destroyed range ends here and causes no
    // repaint.
    if (!m_range || subject != static_cast<ISubject*>(m_range) || !(events & kRangeOffsetChanged)) return;
    if (CDSCtrlRangePanel* panel = m_fileRow ? m_fileRow->GetPanel() : nullptr) panel->RepaintList();
}

bool CDSCtrlSecondaryRow::IsListedWhenDisabled() const
{
    CDSCtrlRangePanel* panel = m_fileRow ? m_fileRow->GetPanel() : nullptr;
    return panel && panel->GetShowDisabled();
}

void CDSCtrlSecondaryRow::Populate(CTreeRowNode* node)
{
    if (!node || !m_range) return;
    const tstring& name = m_range->GetName();
    const tstring path = m_fileRow ? m_fileRow->GetPath() : tstring();
    // Laps of several logs can share a heading and a name, so the path is part of the key. The row
    // is set again because marking the tree stale dropped the old pointer.
    if (CTreeRowNode* found = node->FindRangeChild(name, path)) {
        found->SetFlags(found->GetFlags() & ~CTreeRowNode::kStale, false);
        found->SetRow(this);
        return;
    }
    CDSCtrlRangePanel* panel = m_fileRow ? m_fileRow->GetPanel() : nullptr;
    node->AddChild(std::make_unique<CTreeRowNode>(name, this, path, panel ? panel->GetColorRef(kDataBackground) : nullptr,
                                                  panel ? panel->GetColorRef(kDataForeground) : nullptr));
    node->SetFlags(node->GetFlags() | CTreeRowNode::kSortChildren, false);
}

// A log of one outing is no lap: its stand-in never competes with laps for
// the fastest.
CRange* CDSCtrlSecondaryRow::GetRange(unsigned flags)
{
    return m_standIn ? nullptr : FindRange(flags);
}

CRange* CDSCtrlSecondaryRow::FindRange(unsigned flags)
{
    if (!m_range) return nullptr;
    if ((flags & kRowRangeEnabled) && !m_enabled) return nullptr;
    if ((flags & kRowRangeTrusted) && (m_standIn || !m_range->IsTrusted())) return nullptr;
    return m_range;
}

CRange* CDSCtrlSecondaryRow::FirstEnabledRange(bool)
{
    return m_enabled ? m_range : nullptr;
}

int CDSCtrlSecondaryRow::CollectRanges(std::vector<CRange*>& ranges)
{
    if (!m_range) return 0;
    ranges.push_back(m_range);
    return 1;
}
