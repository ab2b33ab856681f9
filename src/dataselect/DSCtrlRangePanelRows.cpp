// The data-select panel's log files: one selection row per open log, added
// and removed as logs open and close, and the fastest lap among them.
#include "dataselect/DSCtrlRangePanel.h"

#include <algorithm>

#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "dataselect/DSCtrlRow.h"
#include "dataselect/DSCtrlTreeRowNode.h"
#include "dataselect/DataSelectControl.h"
#include "markers/profile/ProfileDataView.h"

namespace {

// Both rows' ranges sorted the same way: a shorter duration wins, an equal
// one keeps the earlier row.
template <class Rows>
CDSCtrlSelectionRow* ShortestRow(const Rows& rows, unsigned flags)
{
    CDSCtrlSelectionRow* best = nullptr;
    CRange* bestRange = nullptr;
    for (CDSCtrlSelectionRow* row : rows) {
        CRange* range = row->GetRange(flags);
        if (range && (!bestRange || range->GetDuration() < bestRange->GetDuration())) {
            best = row;
            bestRange = range;
        }
    }
    return best;
}

} // namespace

// Log files ----------------------------------------------------------------

CDSCtrlSelectionRow* CDSCtrlRangePanel::FindSelectionRowByPath(const tstring& path) const
{
    for (const auto& row : m_rows)
        if (row->GetPath() == path) return row.get();
    return nullptr;
}

CDSCtrlSelectionRow* CDSCtrlRangePanel::FindSelectionRow(CDataSource* source) const
{
    for (const auto& row : m_rows)
        if (row->GetDataSource() == source) return row.get();
    return nullptr;
}

void CDSCtrlRangePanel::AddLogFiles(const std::vector<CDataSource*>& sources)
{
    const bool selectFastest = HasProfileFlag(kFastestFlag) && !sources.empty() &&
                               ((m_control && m_control->GetSelectFastestOnLoad()) || m_rows.empty());
    CDSCtrlSelectionRow* first = nullptr;
    for (CDataSource* source : sources) {
        if (!source || FindSelectionRow(source)) continue;
        m_rows.insert(m_rows.begin(),
                      std::make_unique<CDSCtrlSelectionRow>(this, source, m_view ? m_view->GetRootGroup() : nullptr));
        if (!first) first = m_rows.front().get();
    }
    RecalcAll();
    if (RestoreLoadedSelections()) return;
    if (selectFastest) {
        SelectFastestOf(sources);
        return;
    }
    if (first) AfterAdd(first, false);
}

void CDSCtrlRangePanel::AddOrRemoveLogFile(CDataSource* source, bool add)
{
    if (!source) return;
    const bool fastest = HasProfileFlag(kFastestFlag);
    if (add) {
        if (FindSelectionRow(source)) return;
        const bool selectFastest = fastest && ((m_control && m_control->GetSelectFastestOnLoad()) || m_rows.empty());
        m_rows.insert(m_rows.begin(),
                      std::make_unique<CDSCtrlSelectionRow>(this, source, m_view ? m_view->GetRootGroup() : nullptr));
        CDSCtrlSelectionRow* row = m_rows.front().get();
        // Opened by hand, the log takes the selection an opening makes; what
        // was saved for it goes.
        TakeLoadedSelectionsOfListedLogs();
        RecalcAll();
        AfterAdd(row, selectFastest);
        return;
    }
    CDSCtrlSelectionRow* row = FindSelectionRow(source);
    bool selectFastest = fastest;
    if (row) {
        std::vector<CRange*> ranges;
        row->CollectRanges(ranges);
        CRange* main = GetMainPort()->GetFirstRange();
        selectFastest = fastest && (!main || std::find(ranges.begin(), ranges.end(), main) != ranges.end());
        for (auto& port : m_ports) port->RemoveRanges(row, ranges, true);
        const auto listed = std::find_if(m_rows.begin(), m_rows.end(), [row](const auto& each) { return each.get() == row; });
        const std::unique_ptr<CDSCtrlSelectionRow> removed = std::move(*listed);
        m_rows.erase(listed);
        if (m_fastestRow == row) m_fastestRow = nullptr;
    }
    RecalcAll();
    // A Main whose log stays open stays Main.
    if (GetMainPort()->GetFirstRange()) return;
    AfterAdd(nullptr, selectFastest);
}

void CDSCtrlRangePanel::AfterAdd(CDSCtrlSelectionRow* row, bool selectFastest)
{
    if (selectFastest) {
        SelectFastest(row);
        ShowFastest();
        return;
    }
    SelectFirstRange(row ? row : (m_rows.empty() ? nullptr : m_rows.front().get()));
}

bool CDSCtrlRangePanel::SelectFirstRange(CDSCtrlSelectionRow* row)
{
    if (!row) return false;
    CRange* range = row->FindRange(kRowRangeEnabled | kRowRangeTrusted);
    if (!range) range = row->FindRange(kRowRangeEnabled);
    if (range) GetMainPort()->SelectRange(row, range, true);
    return range != nullptr;
}

void CDSCtrlRangePanel::RecalcAll()
{
    for (const auto& row : m_rows) row->BuildChildren();
    RecomputeFastest();
    RebuildTree();
    RefreshList();
}

// The rules may have divided other logs too (a track's logs after it was
// edited), whose groups report later: their rows are built again now, or
// the selections would find those logs without ranges and drop their
// choices, and the tree would lose those logs' nodes and add them anew at
// its end.
void CDSCtrlRangePanel::OnRangeGroupChanged(CDSCtrlSelectionRow* row)
{
    for (const auto& each : m_rows) {
        if (each.get() != row && !each->HasLostRanges()) continue;
        each->AttachRangeGroup();
        each->BuildChildren();
    }
    for (auto& port : m_ports) {
        port->Reselect();
        port->Notify(false);
    }
    GetMainPort()->UpdateCursorMarkers();
    RecomputeFastest();
    RebuildTree();
    RefreshList();
}

// Fastest ------------------------------------------------------------------

void CDSCtrlRangePanel::RecomputeFastest()
{
    const auto rows = GetSelectionRows();
    RecomputeFastest(std::vector<CDSCtrlSelectionRow*>(rows.begin(), rows.end()));
}

// Enabled and trusted first, then enabled, then any range; each pass also
// leaves every group's cached fastest range under its flags.
void CDSCtrlRangePanel::RecomputeFastest(const std::vector<CDSCtrlSelectionRow*>& rows)
{
    if (!HasProfileFlag(kFastestFlag)) return;
    m_fastestRow = nullptr;
    for (unsigned flags : {kRowRangeEnabled | kRowRangeTrusted | kRowRangeRecompute, kRowRangeEnabled | kRowRangeRecompute,
                           static_cast<unsigned>(kRowRangeRecompute)}) {
        m_fastestRow = ShortestRow(rows, flags);
        if (m_fastestRow) return;
    }
}

void CDSCtrlRangePanel::SelectFastest(CDSCtrlSelectionRow* only)
{
    std::vector<CDSCtrlSelectionRow*> rows;
    if (only) {
        rows.push_back(only);
    } else if (CTreeRowNode* node = GetSelectedNode()) {
        node->CollectSelectionRows(rows);
    }
    if (rows.empty()) {
        const auto all = GetSelectionRows();
        rows.assign(all.begin(), all.end());
    }
    SelectFastestIn(rows);
}

void CDSCtrlRangePanel::SelectFastestIn(const std::vector<CDSCtrlSelectionRow*>& rows)
{
    RecomputeFastest(rows);
    if (m_fastestRow && m_fastestRow->GetFastestRange()) {
        GetMainPort()->SelectRange(m_fastestRow, m_fastestRow->GetFastestRange(), true);
        return;
    }
    // Logs without laps have no fastest: the first range one of them offers
    // is Main, as when no fastest is asked for.
    for (CDSCtrlSelectionRow* row : rows)
        if (SelectFirstRange(row)) return;
}

void CDSCtrlRangePanel::SelectFastestOf(const std::vector<CDataSource*>& sources)
{
    // Logs opened together are one load: which of them came last must not
    // decide which lap is Main.
    if (!HasProfileFlag(kFastestFlag)) return;
    std::vector<CDSCtrlSelectionRow*> rows;
    for (CDataSource* source : sources)
        if (CDSCtrlSelectionRow* row = source ? FindSelectionRow(source) : nullptr) rows.push_back(row);
    if (rows.empty()) return;
    SelectFastestIn(rows);
    ShowFastest();
}

void CDSCtrlRangePanel::ShowFastest()
{
    CRange* fastest = m_fastestRow ? m_fastestRow->GetFastestRange() : nullptr;
    if (!fastest) return;
    for (size_t i = 0; i < m_items.size(); ++i) {
        CDSCtrlSecondaryRow* row = m_items[i]->GetRow();
        if (row && row->GetSelectionRow() == m_fastestRow && row->GetRowRange() == fastest) {
            SelectListItem(static_cast<int>(i));
            return;
        }
    }
}

void CDSCtrlRangePanel::SelectFastestFromList()
{
    if (ListHasFocus()) SelectFastest(nullptr);
}
