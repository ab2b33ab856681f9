/*
 * Pairs a start marker with an end marker and lets a script make a range of them. OnMarker follows
 * the markers and returns true once a pair is complete; Evaluate then runs the script. The
 * script's functions make ranges that wait in m_untaken under integer handles, and the handle the
 * script leaves as its result decides which one the caller gets, while the rest are freed.
 * OnRangeCreated then readies the conditions of the same group for the next pair, and Reset must
 * come before each new pass.
 */
#include "markers/rules/RangeCondition.h"

#include <algorithm>

#include "data/markers/Marker.h"
#include "data/markers/OffsetRange.h"
#include "data/markers/Range.h"
#include "markers/ranges/RangeExpressionEvaluator.h"
#include "markers/rules/RangeRule.h"
#include "markers/rules/VariableMgr.h"

namespace {

// Called from a script with a name and a label; returns the handle of the new range, or 0 if none
// was made.
class CCreateRangeFunction : public CFunction {
public:
    CCreateRangeFunction(CMarkersRangeCondition* condition, bool offset)
        : CFunction("s,s.r"), m_condition(condition), m_offset(offset) {}
    int32_t Call(const std::vector<CFunctionArgument>& arguments) override
    {
        if (arguments.size() < 2 || !arguments[0].text || !arguments[1].text) return 0;
        return m_condition->MakeRange(*arguments[0].text, *arguments[1].text, m_offset);
    }

private:
    CMarkersRangeCondition* m_condition;   // not owned
    bool m_offset;
};

// Sets or clears one flag of the range named by the handle.
class CRangeFlagFunction : public CFunction {
public:
    CRangeFlagFunction(CMarkersRangeCondition* condition, unsigned flag)
        : CFunction("r,i.r"), m_condition(condition), m_flag(flag) {}
    int32_t Call(const std::vector<CFunctionArgument>& arguments) override
    {
        if (arguments.size() < 2) return 0;
        CRange* range = m_condition->FindRange(arguments[0].value);
        if (!range) return 0;
        if (arguments[1].value) {
            range->SetFlags(m_flag);
        } else {
            range->ClearFlags(m_flag);
        }
        // Handing the handle back lets a script wrap one call in another. An unknown handle gives
        // 0 instead.
        return arguments[0].value;
    }

private:
    CMarkersRangeCondition* m_condition;   // not owned
    unsigned m_flag;
};

}  // namespace

CMarkersRangeCondition::CMarkersRangeCondition(const tstring& startClass, const tstring& endClass,
                                               const tstring& script)
    : CRangeCondition(FormatString(L"%s:%s", startClass.c_str(), endClass.c_str())),
      m_startClass(startClass), m_endClass(endClass), m_script(script)
{
    // Each function keeps a plain pointer to this condition, which owns it and so outlives it.
    m_functions["CreateRange"] = std::make_unique<CCreateRangeFunction>(this, false);
    m_functions["CreateOffsetRange"] = std::make_unique<CCreateRangeFunction>(this, true);
    m_functions["TrustRange"] = std::make_unique<CRangeFlagFunction>(this, CRange::kTrusted);
    m_functions["EnableRange"] = std::make_unique<CRangeFlagFunction>(this, CRange::kEnabled);
}

CMarkersRangeCondition::~CMarkersRangeCondition()
{
    FreeUntaken();
}

void CMarkersRangeCondition::FreeUntaken()
{
    // The handles go before the ranges do, so that no handle leads to a freed range.
    for (const Untaken& untaken : m_untaken) m_handles.Remove(untaken.handle);
    m_untaken.clear();
}

void CMarkersRangeCondition::Reset()
{
    FreeUntaken();
    // The ranges of an earlier run may be gone: their handles must not resolve.
    m_handles.Clear();
    m_state = 0;
    m_start = nullptr;
    m_end = nullptr;
}

// State 0 waits for a start marker and state 1 for an end marker. A later start replaces an
// earlier one, so start, start, end pairs the last two. The state stays at 1 after a pair until
// OnRangeCreated sets it.
bool CMarkersRangeCondition::OnMarker(CMarker* marker)
{
    if (!marker) return false;
    if (m_state == 0) {
        if (marker->GetClassName() == m_startClass) {
            m_start = marker;
            m_state = 1;
        }
        return false;
    }
    // The end is tested before the start, so with equal classes the second marker closes the range
    // and does not become a new start.
    if (marker->GetClassName() == m_endClass) {
        m_end = marker;
        return true;
    }
    if (marker->GetClassName() == m_startClass) m_start = marker;
    return false;
}

void CMarkersRangeCondition::ClearMarkers()
{
    FreeUntaken();
    m_start = nullptr;
    m_end = nullptr;
}

// Conditions of other groups are not affected. With BCN as both start and end, the beacon that
// closes one lap becomes the start of the next; with different classes the condition waits for a
// new start.
void CMarkersRangeCondition::OnRangeCreated(CRangeCondition* producer, CRange* range)
{
    if (!producer || producer->GetGroupName() != GetGroupName()) return;
    // Without a range the producer's end marker is where the next range may
    // start.
    CMarker* from = nullptr;
    if (range && range->GetEndMarker()) {
        from = range->GetEndMarker()->GetParent();
    } else if (auto* pair = dynamic_cast<CMarkersRangeCondition*>(producer)) {
        from = pair->GetEndMarker();
    }
    if (from && from->GetClassName() == m_startClass) {
        m_state = 1;
        m_start = from;
    } else {
        m_state = 0;
        m_start = nullptr;
    }
    m_end = nullptr;
}

// m_untaken owns the range, while m_handles only lets the script's functions find it. Without a
// complete pair the result is 0, which no script can take as a range.
int32_t CMarkersRangeCondition::MakeRange(const tstring& name, const tstring& label, bool offset)
{
    if (!m_start || !m_end) return 0;
    std::unique_ptr<CRange> range(offset ? new COffsetRange(m_start, m_end, name) : new CRange(m_start, m_end, name));
    range->SetLabel(label);
    const int32_t handle = m_handles.Add(range.get());
    m_untaken.push_back({handle, std::move(range)});
    return handle;
}

std::unique_ptr<CRange> CRangeCondition::Evaluate(CChannelBlock*)
{
    return nullptr;
}

// Returns null if the script's result is 0 or is not the handle of a range made in this run.
std::unique_ptr<CRange> CMarkersRangeCondition::Evaluate(CChannelBlock* channels)
{
    FreeUntaken();
    CVariableMgr* variables = GetRule() ? GetRule()->GetVariableMgr() : nullptr;
    const int32_t handle = RunRangeScript(&m_functions, variables, channels, m_script);
    std::unique_ptr<CRange> range;
    auto taken = std::find_if(m_untaken.begin(), m_untaken.end(),
                              [handle](const Untaken& untaken) { return handle != 0 && untaken.handle == handle; });
    if (taken != m_untaken.end()) {
        range = std::move(taken->range);
        // Only the list entry goes. The handle still resolves, so the functions in the rule's
        // after-range script can reach the range taken.
        m_untaken.erase(taken);
    }
    FreeUntaken();
    return range;
}
