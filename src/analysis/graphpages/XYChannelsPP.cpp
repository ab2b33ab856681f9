/*
 * Shows an XY graph's panes and their traces in one list and lets the user add, remove, edit and
 * reorder them. The work is done on a copy of the control made at construction, and ApplyChanges
 * copies the panes back. Each list line has a row object pointing to a pane or trace of the copy,
 * and the buttons act through the selected row. A successful command ends in Changed, which
 * deletes all rows and rebuilds the list. The selection is therefore kept on the page as a pane or
 * trace pointer, and a command that replaces or removes its target must set it before the rebuild.
 */
#include "analysis/graphpages/XYChannelsPP.h"

#include "analysis/graphpages/XYDisplayPP.h"

#include <cmath>

#include "channels/dialogs/ChannelSelectDialog.h"
#include "data/Channel.h"
#include "display/editors/EditorAction.h"
#include "histogram/panes/XYGraphDialog.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/PaneLayout.h"
#include "tdgraph/panes/SizerPosition.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/XYTrace.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/window/Callbacks.h"

using namespace tdgraph;

namespace {

constexpr wchar_t kLayout[] = L"xyprops_channels.ui";
constexpr UINT kChannelsTitle = 1024;
// "Auto", "Manual", "Channel/Auto" by scale mode.
constexpr UINT kScaleModeNames[] = {6636, 6635, 6634};
// These must match the order in which Refill adds the columns. The position column is "Hi" or
// "Size"; "Lo" sits at kPositionColumn + 1 and exists in the overlapped layout only.
constexpr int kNameColumn = 0, kModeColumn = 1, kMinColumn = 2, kMaxColumn = 3, kPositionColumn = 4;
// How close a trace's bound must lie to the pane's to be marked as setting it.
constexpr double kBoundTolerance = 0.00001;
constexpr int kMarkMinimum = 1, kMarkMaximum = 2;
// The tiled and the overlapped arrangement's edge pairs.
constexpr int kTiledEdges = 0, kOverlappedEdges = 1;

// Formats a bound with a given number of decimals: 12.5 with two decimals gives "12.50", or
// "(12.50)" when bracketed. Refill uses the brackets for trace bounds flagged as coming from the
// data.
tstring Number(double value, int decimals, bool bracketed)
{
    tstring text;
    text.Format(bracketed ? L"(%.*f)" : L"%.*f", decimals, value);
    return text;
}

// The format must take exactly one double, as nothing checks it against the argument: 65.0 with
// "%.1f%%" gives "65.0%".
tstring Share(double value, const wchar_t* format)
{
    tstring text;
    text.Format(format, value);
    return text;
}

} // namespace

// ---- list and rows ----

class CXYChannelsPP::CXYListView : public CGraphChannelsListView {
public:
    explicit CXYListView(CXYChannelsPP* page) : m_page(page) {}
    CXYChannelsPP* GetPage() const { return m_page; }

private:
    CXYChannelsPP* m_page;   // not owned
};

// The row of a pane. Refill deletes the rows, so a row pointer must not be kept across a command
// that succeeds.
class CXYChannelsPP::CXYGraphRow : public CGraphChannelsListView::CAxisRow {
public:
    CXYGraphRow(CXYChannelsPP* page, CXYGraph* pane) : m_page(page), m_pane(pane) {}
    CXYGraph* GetPane() const { return m_pane; }

    // The argument is a set of command bits, and one move that is not possible makes the answer
    // false. Panes can be moved in the tiled layout only, and there not beyond the first or last
    // place.
    bool CanDo(int commands) override
    {
        const CXYGraphContainer* panes = m_page->GetWorkingCopy()->GetMainContainer();
        const bool moves = !m_page->IsOverlapped();
        if ((commands & CGraphChannelsListView::kMoveUp) && (!moves || panes->GetFirstGraph() == m_pane)) return false;
        if ((commands & CGraphChannelsListView::kMoveDown) && (!moves || panes->GetLastGraph() == m_pane)) return false;
        return true;
    }
    bool Edit(HWND owner) override
    {
        CXYGraphDialog dialog(m_pane);
        // The layout comes from the page and not from the control, because the display page may
        // have switched it without the change being applied yet.
        dialog.SetTiled(!m_page->IsOverlapped());
        return dialog.DoModal(owner) == IDOK;
    }
    bool Add() override { return m_page->AddChannels(m_pane); }
    bool Remove() override
    {
        // The pane that RemoveGraph returns becomes the selection, so that the page does not go on
        // pointing to the removed one.
        m_page->SelectPane(m_page->GetWorkingCopy()->RemoveGraph(m_pane));
        m_pane = nullptr;
        return true;
    }
    bool MoveUp() override
    {
        // The selection needs no update, since it is held as a pane pointer and not as a list
        // position; Refill finds the pane at its new place.
        m_page->GetWorkingCopy()->MoveGraphUp(m_pane);
        return true;
    }
    bool MoveDown() override
    {
        m_page->GetWorkingCopy()->MoveGraphDown(m_pane);
        return true;
    }
    void Select() override { m_page->SelectPane(m_pane); }

private:
    CXYChannelsPP* m_page;   // not owned
    CXYGraph* m_pane;        // the copy's; none once removed
};

// The row of a trace. A trace moves within its pane first and, at the pane's edge, into the
// neighbouring pane, in both layouts.
class CXYChannelsPP::CXYTraceRow : public CGraphChannelsListView::CTraceRow {
public:
    CXYTraceRow(CXYChannelsPP* page, CXYGraphRow* paneRow, CXYTrace* trace)
        : m_page(page), m_paneRow(paneRow), m_trace(trace)
    {}

    bool CanDo(int commands) override
    {
        CXYGraph* pane = m_trace->GetPane();
        const CXYGraphContainer* panes = m_page->GetWorkingCopy()->GetMainContainer();
        // A trace can go up unless it is the first trace of the first pane. The first trace of the
        // second pane still can, as it crosses into the first. The test for moving down mirrors
        // this.
        if ((commands & CGraphChannelsListView::kMoveUp) && !pane->GetPreviousTrace(m_trace) &&
            panes->GetFirstGraph() == pane)
            return false;
        if ((commands & CGraphChannelsListView::kMoveDown) && !pane->GetNextTrace(m_trace) &&
            panes->GetLastGraph() == pane)
            return false;
        // Editing needs the channel itself; a trace without one can still be moved or removed.
        if ((commands & CGraphChannelsListView::kEdit) && !m_trace->GetChannel()) return false;
        return true;
    }
    bool Edit(HWND owner) override { return m_trace->EditChannel(owner); }
    bool Add() override { return m_paneRow->Add(); }
    bool Remove() override
    {
        // The pane is fetched first because it is reached through the trace, which is gone after
        // the next call.
        CXYGraph* pane = m_trace->GetPane();
        pane->RemoveTrace(m_trace);
        m_trace = nullptr;
        // The selection moves to the pane's active trace, or to the pane itself when it has none,
        // and so never stays on the removed trace.
        if (pane->GetActiveTrace())
            m_page->SelectTrace(pane->GetActiveTrace());
        else
            m_page->SelectPane(pane);
        return true;
    }
    bool MoveUp() override
    {
        CXYGraph* pane = m_trace->GetPane();
        if (pane->MoveTraceUp(m_trace)) {
            m_page->SelectTrace(m_trace);
            return true;
        }
        // The trace is already at the top of its pane, so it crosses to the pane above. It stays
        // where AddChannel puts it there, whereas MoveDown passes true to bring it to the top of
        // the pane below, next to the one it left. Without a neighbour the result is false.
        CXYGraph* previous = m_page->GetWorkingCopy()->GetMainContainer()->GetPreviousGraph(pane);
        return previous && Moved(m_page->MoveTraceToPane(m_trace, previous, false));
    }
    bool MoveDown() override
    {
        CXYGraph* pane = m_trace->GetPane();
        if (pane->MoveTraceDown(m_trace)) {
            m_page->SelectTrace(m_trace);
            return true;
        }
        CXYGraph* next = m_page->GetWorkingCopy()->GetMainContainer()->GetNextGraph(pane);
        return next && Moved(m_page->MoveTraceToPane(m_trace, next, true));
    }
    void Select() override { m_page->SelectTrace(m_trace); }
    bool IsChecked() override { return m_trace->IsVisible(); }
    void SetChecked(bool checked) override { m_trace->SetVisible(checked); }
    COLORREF GetColor() override { return m_trace->GetColor(false); }

private:
    // Crossing to another pane makes a new trace and removes the old one, so both this row and the
    // page's selection must take the new pointer. Null means that the pane refused the channel;
    // the old trace is then still in place and stays selected.
    bool Moved(CXYTrace* moved)
    {
        if (!moved) return false;
        m_trace = moved;
        m_page->SelectTrace(moved);
        return true;
    }

    CXYChannelsPP* m_page;    // not owned
    CXYGraphRow* m_paneRow;   // not owned: the page's
    CXYTrace* m_trace;        // the copy's
};

// Creates the list control when the layout asks for "CXYListView" and gives null for other class
// names. Delete destroys the object itself, so it has to be allocated with new. The page is still
// under construction when it passes its pointer here, so the constructors of the factory and the
// list may store that pointer but not call through it.
class CXYChannelsPP::CComponentFactory final : public IComponentFactory {
public:
    explicit CComponentFactory(CXYChannelsPP* page) : m_page(page) {}
    void Delete() override { delete this; }
    IVxlWindow* Create(const std::string& className) override
    {
        return className == "CXYListView" ? new CXYChannelsPP::CXYListView(m_page) : nullptr;
    }

private:
    CXYChannelsPP* m_page;   // not owned
};

// ---- page ----

CXYChannelsPP::CXYChannelsPP(CXYControl* control)
    : CVxlPagedDialogLayoutPage(kLayout, new CComponentFactory(this)), m_control(control),
      m_copy(control->CreateCopy()), m_list(dynamic_cast<CGraphChannelsListView*>(FindControl("Channels"))),
      m_addGraph(dynamic_cast<CVxlButton*>(FindControl("AddGraph"))),
      m_addTrace(dynamic_cast<CVxlButton*>(FindControl("AddTrace"))),
      m_remove(dynamic_cast<CVxlButton*>(FindControl("Remove"))),
      m_edit(dynamic_cast<CVxlButton*>(FindControl("Edit"))),
      m_moveUp(dynamic_cast<CVxlButton*>(FindControl("MoveGraphUp"))),
      m_moveDown(dynamic_cast<CVxlButton*>(FindControl("MoveGraphDown")))
{
    m_label.Assign(kChannelsTitle);
    WhenClicked(m_addGraph, this, &CXYChannelsPP::OnAddGraph);
    WhenClicked(m_addTrace, this, &CXYChannelsPP::OnAddTrace);
    WhenClicked(m_remove, this, &CXYChannelsPP::OnRemove);
    WhenClicked(m_edit, this, &CXYChannelsPP::OnEdit);
    WhenClicked(m_moveUp, this, &CXYChannelsPP::OnMoveUp);
    WhenClicked(m_moveDown, this, &CXYChannelsPP::OnMoveDown);
    // Without a list of the expected type only the buttons are wired. Refill, SelectedRow and
    // UpdateButtons test for this case again.
    if (!m_list) return;
    m_list->SetPageStyle();
    m_list->SetDefaultButton(m_edit);
    m_list->SetDeleteButton(m_remove);
    m_list->ItemCheckedEvent.AppendHandler(MakeEventHandler(this, &CXYChannelsPP::OnListChecked));
    m_list->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CXYChannelsPP::OnListChanged));
    m_list->DoubleClickEvent.AppendHandler(MakeEventHandler(this, &CXYChannelsPP::OnListDoubleClick));
}

CXYChannelsPP::~CXYChannelsPP()
{
    // The rows point into the copy's panes.
    m_rows.clear();
    // The copy from CreateCopy is given back with Release and not with delete.
    if (m_copy) m_copy->Release();
}

// Selecting a pane clears the selected trace and the other way round, so Refill has at most one
// line to select. Passing null to either method clears both.
void CXYChannelsPP::SelectPane(CXYGraph* pane)
{
    m_selectedPane = pane;
    m_selectedTrace = nullptr;
}

void CXYChannelsPP::SelectTrace(CXYTrace* trace)
{
    m_selectedTrace = trace;
    m_selectedPane = nullptr;
}

void CXYChannelsPP::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    // The layout is read from the settings here; later switches arrive through OnDialogNotify,
    // possibly before they are applied.
    m_overlapped = m_control->GetSettings().GetOverlapMode();
    // The selection is set before Refill, which looks for it while it inserts the lines.
    SelectTrace(m_copy->GetActiveTrace());
    Refill();
    UpdateButtons();
}

void CXYChannelsPP::Refill()
{
    if (!m_list || !m_list->m_hWnd) return;
    // Deleting and selecting items can raise change events. With this flag set the handlers return
    // at once and do not reach for rows that are being replaced.
    m_refilling = true;
    m_list->SetRedraw(false);
    m_list->DeleteAllItems();
    // The rows go after the items, because the items carry raw pointers to them.
    m_rows.clear();
    CVxlListViewColumns* columns = m_list->GetColumns();
    // The columns are kept from one refill to the next, so widths are not reset by each command.
    if (columns->GetCount() == 0) {
        auto add = [columns](const wchar_t* title, int width, bool stretch) {
            auto column = std::make_unique<CVxlListViewColumn>(title, CVxlListViewColumn::kFixed, width);
            // Only the name column stretches, to take up the remaining width; the others stay
            // fixed and centred.
            if (stretch)
                column->SetStretch(1);
            else
                column->SetFormat(HDF_CENTER);
            columns->AddColumn(std::move(column));
        };
        add(L"", 100, true);
        add(L"Scale Mode", 90, false);
        add(L"Min", 50, false);
        add(L"Max", 50, false);
        if (m_overlapped) {
            add(L"Hi", 50, false);
            add(L"Lo", 50, false);
        } else {
            add(L"Size", 50, false);
        }
        m_list->UpdateColumns();
    }
    int selected = -1;
    int item = 0;
    for (CXYGraph* pane : m_copy->GetMainContainer()->GetGraphs()) {
        auto paneRow = std::make_unique<CXYGraphRow>(this, pane);
        CXYGraphRow* owner = paneRow.get();
        // The pointer is cast to CRow before it becomes an integer, so that the stored address is
        // that of the base type SelectedRow returns, even if the base does not lie at the start of
        // the row object.
        m_list->InsertItem(item, pane->GetName().c_str(),
                           reinterpret_cast<LPARAM>(static_cast<CGraphChannelsListView::CRow*>(owner)));
        double paneMin = 0.0, paneMax = 0.0;
        bool ranged = false;
        FillPaneRow(item, pane, paneMin, paneMax, ranged);
        if (pane == m_selectedPane) selected = item;
        m_rows.push_back(std::move(paneRow));
        ++item;
        const int decimals = pane->GetMaxDecimals();
        // Each bound is marked on one trace only, the first that meets it. In a pane from 0 to 100
        // with traces of 0 to 80 and 20 to 100, the first gets the minimum mark and the second the
        // maximum mark.
        bool minimumMarked = false, maximumMarked = false;
        for (CXYTrace* trace : pane->GetTraces()) {
            auto row = std::make_unique<CXYTraceRow>(this, owner, trace);
            m_list->InsertItem(item, trace->GetTitle().c_str(),
                               reinterpret_cast<LPARAM>(static_cast<CGraphChannelsListView::CRow*>(row.get())));
            double low = 0.0, high = 0.0;
            int flags = 0;
            // With a manual scale the bounds belong to the pane and stand on its own line, so the
            // traces' cells stay blank.
            if (pane->GetScaleMode() != kScaleManual && trace->CalcValueRange(low, high, flags)) {
                m_list->SetItemText(item, kMinColumn, Number(low, decimals, (flags & kRangeMinFromData) != 0).c_str());
                m_list->SetItemText(item, kMaxColumn, Number(high, decimals, (flags & kRangeMaxFromData) != 0).c_str());
                // The rows whose bounds set the pane's scale.
                if (ranged && !minimumMarked && std::fabs(low - paneMin) < kBoundTolerance) {
                    row->SetFlags(kMarkMinimum);
                    minimumMarked = true;
                }
                if (ranged && !maximumMarked && std::fabs(high - paneMax) < kBoundTolerance) {
                    row->SetFlags(kMarkMaximum);
                    maximumMarked = true;
                }
            }
            if (trace == m_selectedTrace) selected = item;
            m_rows.push_back(std::move(row));
            ++item;
        }
    }
    // This stays at -1 when the remembered pane or trace is not in the copy, and then no line is
    // selected.
    if (selected >= 0) {
        m_list->SelectItem(selected);
        m_list->EnsureVisible(selected, false);
    }
    m_list->SetRedraw(true);
    m_list->Invalidate();
    m_refilling = false;
}

// Writes the pane's scale mode, its manual bounds and its edges, and hands the value range back so
// that Refill can compare the traces' bounds with it. The two limits have a meaning only when
// ranged comes back true.
void CXYChannelsPP::FillPaneRow(int item, CXYGraph* pane, double& paneMin, double& paneMax, bool& ranged)
{
    const int mode = pane->GetScaleMode();
    // A mode outside the table of three names leaves the cell blank instead of reading past the
    // array.
    if (mode >= 0 && mode < static_cast<int>(std::size(kScaleModeNames)))
        m_list->SetItemText(item, kModeColumn, LoadResourceString(kScaleModeNames[mode]).c_str());
    ranged = pane->GetValueRange(paneMin, paneMax);
    if (mode == kScaleManual && ranged) {
        const int decimals = pane->GetMaxDecimals();
        m_list->SetItemText(item, kMinColumn, Number(paneMin, decimals, false).c_str());
        m_list->SetItemText(item, kMaxColumn, Number(paneMax, decimals, false).c_str());
    }
    // Edges in thousandths of the graph's height, from the top.
    const int pair = m_overlapped ? kOverlappedEdges : kTiledEdges;
    const int start = pane->GetBoundStart(pair).GetPosition();
    const int end = pane->GetBoundEnd(pair).GetPosition();
    if (m_overlapped) {
        // The stored edges count from the top, while the overlapped columns show the height from
        // the bottom. With a full scale of 1000, an edge at 250 reads (1000 - 250) / 10 = 75.0%.
        m_list->SetItemText(item, kPositionColumn, Share((kFullScale - start) / 10.0, L"%.1f%%").c_str());
        m_list->SetItemText(item, kPositionColumn + 1, Share((kFullScale - end) / 10.0, L"%.1f%%").c_str());
    } else {
        // The tiled layout shows the pane's own share of the height: edges at 200 and 650 give
        // (650 - 200) / 10 = 45.0.
        m_list->SetItemText(item, kPositionColumn, Share((end - start) / 10.0, L"%.1f").c_str());
    }
}

CGraphChannelsListView::CRow* CXYChannelsPP::SelectedRow() const
{
    return m_list ? m_list->GetSelectedRow() : nullptr;
}

void CXYChannelsPP::UpdateButtons()
{
    CGraphChannelsListView::EnableRowButtons(SelectedRow(), {m_remove, m_edit, m_moveUp, m_moveDown});
    if (m_list) m_list->TakeFocusFromDisabled();
}

// Common end of the commands that altered the copy. Refill deletes the row whose method did the
// work, so this may be called only after that method has returned. ApplyChanges reads m_changed to
// decide whether to request a pane list update.
void CXYChannelsPP::Changed()
{
    Refill();
    UpdateButtons();
    m_changed = true;
}

int CXYChannelsPP::OnListChecked(INT_PTR, INT_PTR item, INT_PTR)
{
    if (m_refilling || !m_list) return 0;
    // A tick changes the row's trace in place, so the list is not rebuilt and m_changed is not
    // set.
    if (m_list->ToggleChecked(static_cast<int>(item))) UpdateButtons();
    return 0;
}

int CXYChannelsPP::OnListChanged(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_refilling) return 0;
    // The row records its pane or trace on the page, which lets the selection outlive the rows.
    // When no row is selected, the last recorded selection stays.
    if (CGraphChannelsListView::CRow* row = SelectedRow()) row->Select();
    UpdateButtons();
    return 0;
}

int CXYChannelsPP::OnListDoubleClick(INT_PTR, INT_PTR, INT_PTR)
{
    OnEdit();
    return 0;
}

void CXYChannelsPP::OnButton(int command)
{
    const bool done = CGraphChannelsListView::RunCommand(SelectedRow(), command, m_hWnd);
    if (done) Changed();
}

void CXYChannelsPP::OnAddGraph()
{
    // The new pane starts without traces, and ApplyChanges drops it again if it is still empty by
    // then.
    SelectPane(m_copy->AddGraph());
    Changed();
}

void CXYChannelsPP::OnAddTrace()
{
    CGraphChannelsListView::CRow* row = SelectedRow();
    if (row) {
        // Pane rows and trace rows both end in AddChannels with their pane, so the chosen channels
        // are offered to that pane first.
        if (row->Add()) Changed();
        return;
    }
    // Without a selected row the channels go to a new group.
    if (AddChannels(nullptr)) Changed();
}

// Asks for channels and puts each into a pane that suits its unit, trying the given pane first.
// The first trace added becomes the selection. A false result, as after a cancelled dialog, tells
// the caller to skip the rebuild.
bool CXYChannelsPP::AddChannels(CXYGraph* pane)
{
    CChannelSelectDialog dialog(true);
    dialog.SetChannelProfile(m_copy->GetChannelProfile());
    if (dialog.DoModal(m_hWnd) != IDOK) return false;
    std::vector<CChannel*> channels;
    dialog.GetSelectedChannels(channels);
    // Null entries are dropped before the test for an empty choice, so that a choice of nothing
    // but nulls makes no pane.
    std::erase(channels, nullptr);
    if (channels.empty()) return false;
    // The new group is made only for channels chosen: an empty one would
    // show on the page and vanish when the graph is saved.
    if (!pane) {
        pane = m_copy->AddGraph();
        SelectPane(pane);
    }
    CXYTrace* first = nullptr;
    for (CChannel* channel : channels) {
        CXYGraph* target = channel ? FindPaneForChannel(pane, channel) : nullptr;
        CXYTrace* added = target ? target->AddChannel(channel->GetId()) : nullptr;
        if (added && !first) first = added;
    }
    if (!first) return false;
    SelectTrace(first);
    return true;
}

// Groups channels by unit. The given pane is taken if it accepts channels and is empty or already
// shows the unit, then the first accepting pane with that unit, and otherwise a new pane. If the
// given pane shows km/h, an rpm channel goes to a pane that already has rpm, or to a new one that
// later rpm channels of the same choice can find.
CXYGraph* CXYChannelsPP::FindPaneForChannel(CXYGraph* pane, CChannel* channel)
{
    const tstring unit = channel->GetUnitDisplay();
    auto takesChannels = [](CXYGraph* candidate) { return (candidate->GetDrawFlags() & kDrawAcceptsChannels) != 0; };
    if (pane && takesChannels(pane) && (pane->GetTraceCount() == 0 || pane->FindTraceByUnit(unit))) return pane;
    for (CXYGraph* candidate : m_copy->GetMainContainer()->GetGraphs()) {
        if (takesChannels(candidate) && candidate->FindTraceByUnit(unit)) return candidate;
    }
    return m_copy->AddGraph();
}

// Moves a trace by adding its channel to the other pane and removing the original. The passed
// pointer is invalid after a success, and the caller must go on with the returned one. Only the
// visibility is carried over explicitly.
CXYTrace* CXYChannelsPP::MoveTraceToPane(CXYTrace* trace, CXYGraph* pane, bool first)
{
    // Both values are taken while the old trace still exists, as it is removed further down.
    const CQualifiedName name = trace->GetChannelName();
    const bool visible = trace->IsVisible();
    // Added before the old one goes, so that a refusal loses nothing.
    CXYTrace* moved = pane->AddChannel(name);
    if (!moved) return nullptr;
    moved->SetVisible(visible);
    trace->GetPane()->RemoveTrace(trace);
    if (first) {
        // MoveTraceUp returns false once the trace has no place above it, which ends the loop.
        while (pane->MoveTraceUp(moved)) {
        }
    }
    return moved;
}

void CXYChannelsPP::OnDialogNotify(INT_PTR kind, INT_PTR value)
{
    // The display page's layout buttons: "Hi"/"Lo" or "Size" at once.
    if (kind != CXYDisplayPP::kLayoutChangedNotice) {
        CVxlPagedDialogLayoutPage::OnDialogNotify(kind, value);
        return;
    }
    m_overlapped = value != 0;
    // Refill adds columns only to a list that has none, so the old layout's columns must go first.
    if (m_list && m_list->m_hWnd) m_list->GetColumns()->RemoveAllColumns();
    // The panes are sorted before the refill, which lists them in the order the copy holds them.
    m_copy->SortGraphs(m_overlapped);
    Refill();
    UpdateButtons();
}

void CXYChannelsPP::ApplyChanges()
{
    CVxlPagedDialogLayoutPage::ApplyChanges();
    if (!m_control || !m_copy) return;
    // Groups left without channels go.
    for (bool removed = true; removed;) {
        removed = false;
        for (CXYGraph* pane : m_copy->GetMainContainer()->GetGraphs()) {
            if (pane->GetTraceCount() != 0) continue;
            m_copy->RemoveGraph(pane);
            removed = true;
            // The removal changes the container being walked, so the scan stops here and starts
            // again. The outer loop ends after a full pass that removes nothing.
            break;
        }
    }
    // The selected pane may be one of those just removed, and a negative index shows that. A
    // selected trace needs no such test, as only panes without traces are removed.
    if (m_selectedPane && m_copy->GetMainContainer()->IndexOfGraph(m_selectedPane) < 0) SelectPane(nullptr);
    m_control->CopyGraphsFrom(m_copy);
    // The sizes are adjusted after the copying, because this works on the control's own panes, and
    // only when these are tiled.
    if (!m_overlapped) m_control->NormaliseGraphSizes();
    if (m_changed) m_control->SetPendingBits(kUpdatePaneList);
    // The rows may still point to panes removed above, so they are rebuilt here.
    Refill();
    UpdateButtons();
}
