/*
 * Switches rows on or off by one rule: all or none, selected in some port, the first trusted
 * ranges up to a count, or those within a percentage of the first trusted range's duration. Apply
 * walks the rows in the order given, and GetLabel words the same rule for display. The last two do
 * not search for the shortest range, so they depend on rows that come shortest first.
 */
#include "dataselect/DSCtrlFilter.h"

#include "core/NumberHelpers.h"
#include "data/markers/Range.h"
#include "dataselect/DSCtrlDataPort.h"
#include "dataselect/DSCtrlRangePanel.h"
#include "dataselect/DSCtrlRow.h"
#include "dataselect/DSCtrlStrings.h"

namespace {

bool IsRangeRow(CDSCtrlRow* row)
{
    return row && row->AsSecondaryRow() != nullptr;
}

CRange* TrustedRange(CDSCtrlRow* row)
{
    CRange* range = row->GetRowRange();
    return range && range->IsTrusted() ? range : nullptr;
}

} // namespace

void CDSCtrlAllFilter::Apply(const std::vector<CDSCtrlRow*>& rows)
{
    for (CDSCtrlRow* row : rows)
        if (IsRangeRow(row)) row->SetEnabled(m_enable);
}

tstring CDSCtrlAllFilter::GetLabel() const
{
    return LoadResourceString(m_enable ? kStrEnableAll : kStrEnableNone);
}

void CDSCtrlFilterSelected::Apply(const std::vector<CDSCtrlRow*>& rows)
{
    // The panel is reached through the first row, so the rows are taken to belong to one panel.
    if (rows.empty()) return;
    CDSCtrlSelectionRow* fileRow = rows.front()->GetSelectionRow();
    CDSCtrlRangePanel* panel = fileRow ? fileRow->GetPanel() : nullptr;
    if (!panel) return;
    for (CDSCtrlRow* row : rows) {
        CRange* range = row->GetRowRange();
        bool selected = false;
        for (CDSCtrlDataPort* port : panel->GetDataPorts())
            if (range && port->Contains(range)) selected = true;
        row->SetEnabled(selected);
    }
}

tstring CDSCtrlFilterSelected::GetLabel() const
{
    return LoadResourceString(kStrEnableSelected);
}

void CDSCtrlShortestNFilter::Apply(const std::vector<CDSCtrlRow*>& rows)
{
    int taken = 0;
    for (CDSCtrlRow* row : rows) {
        if (!IsRangeRow(row)) continue;
        bool enable = false;
        // The count goes up for trusted ranges alone. With a count of 3 and an untrusted second
        // row, rows 1, 3 and 4 are enabled.
        if (TrustedRange(row)) enable = taken++ < m_count;
        row->SetEnabled(enable);
    }
}

tstring CDSCtrlShortestNFilter::GetLabel() const
{
    return FormatResourceString(kStrEnableFastest, m_count);
}

void CDSCtrlShortestNPCFilter::Apply(const std::vector<CDSCtrlRow*>& rows)
{
    if (rows.empty()) return;
    CRange* best = nullptr;
    for (CDSCtrlRow* row : rows)
        if (IsRangeRow(row) && (best = TrustedRange(row)) != nullptr) break;
    if (!best) best = rows.front()->GetRowRange();
    if (!best) return;
    const double fastest = best->GetDuration();
    // m_tenths is in tenths of a percent: 15 means 1.5 %, so a duration of 90000000 gives a limit
    // of 91350000. A range exactly at the limit is enabled.
    const double limit = fastest + RoundToNearest(fastest * m_tenths / 1000.0);
    for (CDSCtrlRow* row : rows) {
        if (!IsRangeRow(row) || !row->GetRowRange()) continue;
        CRange* range = TrustedRange(row);
        row->SetEnabled(range && range->GetDuration() <= limit);
    }
}

tstring CDSCtrlShortestNPCFilter::GetLabel() const
{
    return FormatResourceString(kStrWithinPercent, m_tenths / 10.0);
}
