/*
 * Offers the data-select control to the rest of the program as a tool, together with the view
 * window that hosts it. The tool owns both objects; the view holds a plain pointer to the control,
 * creates the control's window inside its own and keeps it at the size of the client area. Calls
 * on ranges, menus and saved state pass straight to the control. Cursor, zoom and pan calls go to
 * its active panel instead, and have no effect or give null when there is none.
 */
#include "dataselect/DataSelectTool.h"

#include "dataselect/DSCtrlRangePanel.h"
#include "dataselect/DataSelectCommands.h"
#include "dataselect/DataSelectControl.h"
#include "dataselect/DSCtrlDataPort.h"
#include "data/markers/Range.h"

namespace {

constexpr int kDataIcon = 6016;

std::unique_ptr<IDataSelectTool> MakeDataSelectTool(CDelvarSession* session)
{
    return std::make_unique<CDataSelectTool>(session);
}

} // namespace

CDataSelectView::CDataSelectView(CDataSelectControl* control) : m_control(control)
{
    tstring label;
    label.LoadFromResource(dataselect_cmd::kDataLabel);
    SetLabel(label.c_str());
    m_icon.SetValue(kDataIcon);
}

CDataSelectView::~CDataSelectView()
{
    if (m_hWnd) DestroyWindow();
}

LRESULT CDataSelectView::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const LRESULT result = CVxlView::OnCreate(message, wParam, lParam, handled);
    // A result of -1 tells Windows to abandon the new window, so nothing may be created inside it.
    if (result == -1 || !m_control) return result;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // A control that already has a window keeps it; otherwise its window is made here as a child
    // filling the client area.
    if (!m_control->GetWindow()) m_control->Create(m_hWnd, client);
    return result;
}

HWND CDataSelectView::SetFocus()
{
    // The keyboard focus belongs in the active panel's list, not on the bare host window. The base
    // class takes it only while there is no panel or the panel has no list yet.
    CDSCtrlRangePanel* panel = m_control ? m_control->GetActivePanel() : nullptr;
    if (panel && panel->GetListView()) return ::SetFocus(panel->GetListView());
    return CVxlView::SetFocus();
}

void CDataSelectView::FitControl()
{
    HWND window = m_control ? m_control->GetWindow() : nullptr;
    // A size message can arrive before the control's window exists, for instance while this view
    // is still being created.
    if (!window || !m_hWnd) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::MoveWindow(window, 0, 0, client.right, client.bottom, TRUE);
}

bool CDataSelectView::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                           DWORD mapId)
{
    // Map 0 carries this window's own messages; other map ids are for alternate message maps. The
    // message still goes on to the base class, so resizing the control takes nothing away from its
    // handling.
    if (mapId == 0 && message == WM_SIZE) FitControl();
    return CVxlView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

// Members are built in the order the class declares them, so m_control must stay declared before
// m_view, which is given its raw pointer here.
CDataSelectTool::CDataSelectTool(CDelvarSession* session)
    : m_control(std::make_unique<CDataSelectControl>(session)),
      m_view(std::make_unique<CDataSelectView>(m_control.get()))
{
}

CDataSelectTool::~CDataSelectTool()
{
    // The control's windows go before the view that holds them.
    m_control.reset();
    m_view.reset();
}

IVxlWindow* CDataSelectTool::GetView()
{
    // The tool keeps ownership, so the pointer is good only as long as the tool lives.
    return m_view.get();
}

CActionHandler* CDataSelectTool::GetActionHandler()
{
    return m_control.get();
}

void CDataSelectTool::AddDataView(const CProfileDataView* view)
{
    // Counted before the panel is added, because afterwards the count would no longer be 0 for the
    // first one. Only that first panel is activated here; a second view leaves the user's active
    // panel alone.
    const bool first = m_control->GetPanelCount() == 0;
    CDSCtrlRangePanel* panel = m_control->AddPanel(view);
    if (first && panel) m_control->ActivatePanel(panel);
}

void CDataSelectTool::SetRangeKey(CRangeKey* key)
{
    m_control->SetRangeKey(key);
}

void CDataSelectTool::SetDataAxis(CDataAxis* axis)
{
    m_control->SetDataAxis(axis);
}

void CDataSelectTool::GetLoggedData()
{
    m_control->GetLoggedData();
}

void CDataSelectTool::ViewDeviceConfiguration(CRange* range)
{
    // A null range becomes a null source, for which the control returns without doing anything.
    m_control->ViewDeviceConfiguration(range ? range->GetDataSource() : nullptr);
}

bool CDataSelectTool::GetSelectFastestOnLoad()
{
    return m_control->GetSelectFastestOnLoad();
}

void CDataSelectTool::SetSelectFastestOnLoad(bool on)
{
    m_control->SetSelectFastestOnLoad(on);
}

CRange* CDataSelectTool::GetMainRange()
{
    return m_control->GetMainRange();
}

CMarker* CDataSelectTool::GetCursorMarker()
{
    // The marker is reached through the active panel and its main port, and either may be missing,
    // so callers must expect null.
    CDSCtrlRangePanel* panel = m_control->GetActivePanel();
    CDSCtrlDataPort* port = panel ? panel->GetMainPort() : nullptr;
    return port ? port->GetCursorMarker() : nullptr;
}

CMarker* CDataSelectTool::GetDatumMarker()
{
    CDSCtrlRangePanel* panel = m_control->GetActivePanel();
    CDSCtrlDataPort* port = panel ? panel->GetMainPort() : nullptr;
    return port ? port->GetDatumMarker() : nullptr;
}

CRange* CDataSelectTool::GetReferenceRange()
{
    return m_control->GetReferenceRange();
}

void CDataSelectTool::MergeMenus()
{
    m_control->MergeMenus();
}

void CDataSelectTool::UnmergeMenus()
{
    m_control->UnmergeMenus();
}

void CDataSelectTool::Load(IChunkReader* reader)
{
    m_control->Load(reader);
}

void CDataSelectTool::Save(IChunkWriter* writer)
{
    m_control->Save(writer);
}

void CDataSelectTool::PostStartupOpening()
{
    // With a window the reopening is posted, so it runs from the message loop after the current
    // start-up work has returned. Without one there is nothing to post to, and the files are
    // reloaded before this call returns.
    if (HWND window = m_control->GetWindow())
        PostMessageW(window, kOpenLogFilesMessage, kOpenPreviousFiles, 0);
    else
        m_control->ReloadPreviousData();
}

void CDataSelectTool::RefreshPanels()
{
    // Each selection row goes through the same handler as a change to its range group, so a
    // refresh and a real change update the rows the same way.
    for (int i = 0; i < m_control->GetPanelCount(); ++i) {
        CDSCtrlRangePanel* panel = m_control->GetPanel(i);
        for (CDSCtrlSelectionRow* row : panel->GetSelectionRows()) panel->OnRangeGroupChanged(row);
    }
}

void CDataSelectTool::OnDetailsChanged(CDataSource* source)
{
    m_control->FollowVenue(source);
}

void CDataSelectTool::SetCursorMarkers(CMarker* cursor, CMarker* datum)
{
    m_control->SetCursorMarkers(cursor, datum);
}

void CDataSelectTool::StepView(DataViewStep step)
{
    CDSCtrlRangePanel* panel = m_control->GetActivePanel();
    // Without an active panel the step is dropped, not kept for a later one.
    if (!panel) return;
    switch (step) {
    case DataViewStep::ZoomFullOut: panel->ZoomFullOut(); break;
    case DataViewStep::ZoomDefault: panel->ZoomDefault(); break;
    case DataViewStep::ZoomIn: panel->ZoomIn(); break;
    case DataViewStep::ZoomOut: panel->ZoomOut(); break;
    case DataViewStep::PanLeft: panel->PanLeft(); break;
    case DataViewStep::PanRight: panel->PanRight(); break;
    }
}

void CDataSelectTool::MoveCursor(int steps)
{
    CDSCtrlRangePanel* panel = m_control->GetActivePanel();
    if (!panel) return;
    // The sign gives the direction and the panel receives a positive count: -3 becomes three steps
    // left, 2 becomes two steps right, and 0 goes to the right-hand call with a count of 0.
    if (steps < 0) panel->MoveCursorLeft(-steps);
    else panel->MoveCursorRight(steps);
}

void RegisterDataSelectTool()
{
    // Only the factory function is handed over; no tool is built here.
    SetDataSelectToolFactory(&MakeDataSelectTool);
}
