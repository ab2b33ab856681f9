// What the profile's commands do.
#include "analysis/profile/DelvarProfile.h"

#include "analysis/profile/ComponentSheet.h"
#include "reports/ReportControl.h"
#include "analysis/profile/DataSelectTool.h"
#include "analysis/profile/PrintPreviewDialog.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/trackdisplays/TrackReport.h"
#include "analysis/session/DelvarSessionView.h"
#include "analysis/session/LayoutDialogs.h"
#include "analysis/session/SessionLayoutCommands.h"
#include "analysis/workbooks/Workbook.h"
#include "analysis/workbooks/Workbooks.h"
#include "analysis/workbooks/Worksheets.h"
#include "core/AppContext.h"
#include "display/session/SessionWindow.h"
#include "display/worksheet/Worksheet.h"
#include "interfaces/host/HostServices.h"
#include "interfaces/window/AppMessages.h"
#include "interfaces/window/IVxlDockWindow.h"

using namespace profile_cmd;

namespace {

// Gives null when there is no session, no active sheet, or a sheet that is not an IComponentSheet,
// since dynamic_cast passes a null pointer through as null. A non-null result therefore also
// proves that the session exists, and callers below use m_session without another test on that
// ground.
CWorksheet* ComponentWorksheet(CDelvarSession* session)
{
    auto* sheet = dynamic_cast<IComponentSheet*>(session ? session->GetActiveWorksheet() : nullptr);
    return sheet ? sheet->GetComponentWorksheet() : nullptr;
}

// Detaches the data ports of a container for as long as it lives.
class DetachedPorts {
public:
    // A null container is accepted and makes both ends do nothing, so the caller can pass the
    // result of a lookup as it is.
    explicit DetachedPorts(IControlContainer* container) : m_container(container)
    {
        if (m_container) m_container->DetachDataPorts();
    }
    ~DetachedPorts()
    {
        if (m_container) m_container->AttachDataPorts();
    }
    // A copy would attach the ports a second time when it is destroyed, so the guard can be
    // neither copied nor assigned.
    DetachedPorts(const DetachedPorts&) = delete;
    DetachedPorts& operator=(const DetachedPorts&) = delete;

private:
    IControlContainer* m_container;   // not owned
};

IVxlPrinter* HostPrinter()
{
    IAppContext* context = GetAppContext();
    return context ? context->GetPrinter() : nullptr;
}

constexpr unsigned kIdsPrintPreview = 13026;
constexpr unsigned kIdsNoPrinter = 13028;

} // namespace

// Creates the control named by the command's table entry, names and prepares it, adds it to the
// active worksheet, and then opens its properties. The same handler serves each command that has a
// component, so the action's id is what selects the control type.
int CDelvarProfile::OnAddComponent(CVxlAction* action)
{
    const Command* command = FindCommand(action->GetId());
    CWorksheet* worksheet = ComponentWorksheet(m_session);
    // The lock is tested last because m_session is only known to be non-null once worksheet is.
    // The test is needed here as well as in UpdateLayoutActions, which only greys the actions out.
    if (!command || !command->component || !worksheet || m_session->IsLocked()) return 0;
    IControl* control = nullptr;
    if (!worksheet->CreateControl(command->component, &control) || !control) return 0;
    tstring name;
    // The name is made by the target worksheet and set before the control joins it, so the control
    // is never added under its initial name.
    worksheet->MakeUniqueNameFor(name, control);
    control->SetName(name);
    if (auto* report = dynamic_cast<CReportControl*>(control)) report->PrepareAsNewReport();
    const CVxlAction::CInvocation* invocation = action->GetInvocation();
    // Only an invocation of kind 2 has its point used for placing the control. For the other kinds
    // a null position is passed and AddNewControl gets no place from here.
    const POINT* at = invocation->kind == 2 ? &invocation->point : nullptr;
    bool added = false;
    {
        // The ports are off while the control is added and the grid is laid out again. The inner
        // block ends the guard's life before the steps below, so channels are taken and properties
        // shown with the ports attached again.
        DetachedPorts detached(worksheet->GetRootContainer());
        added = worksheet->AddNewControl(control, at);
        if (added) worksheet->ReapplyGridRects();
    }
    if (added) {
        // Default channels are taken only after the control is in the worksheet, and only by track
        // reports; other controls go straight to focus and properties.
        if (auto* trackReport = dynamic_cast<CTrackReportCtrl*>(control)) trackReport->TakeDefaultChannels();
        control->SetFocus();
        control->ShowPropertiesAtFirstPage(worksheet->GetControlParent());
    }
    // Gives up the reference obtained from CreateControl, whether or not the control was added.
    // Nothing may use the pointer after this, and an early return put in above would have to
    // release it too.
    control->Release();
    return 0;
}

// Any id other than kChannelsWindow selects the data window. The command shows and focuses the
// window but does not toggle it, so repeating it leaves the window open.
int CDelvarProfile::OnShowDockWindow(CVxlAction* action)
{
    IVxlDockWindow* dock = action->GetId() == kChannelsWindow ? m_channelsDock.Get() : m_dataDock.Get();
    if (!dock) return 0;
    dock->Show(true);
    dock->SetFocus();
    return 0;
}

// The check mark is the state that gets flipped, and the worksheet is then told to match it. With
// an active sheet that has no component worksheet, only the mark changes.
int CDelvarProfile::OnValuesWindow(CVxlAction* action)
{
    CWorksheet* worksheet = ComponentWorksheet(m_session);
    if (!m_session || !m_session->GetActiveWorksheet()) return 0;
    action->SetChecked(!action->IsChecked());
    if (worksheet) worksheet->SetShowCursorValues(action->IsChecked());
    return 0;
}

// Flips the flag in the session and lets UpdateViewActions read it back for the check mark, so the
// mark is derived from the session and not kept separately.
int CDelvarProfile::OnShowOverlays(CVxlAction*)
{
    if (!m_session) return 0;
    m_session->SetOverlaysEnabled(!m_session->AreOverlaysEnabled());
    UpdateViewActions();
    return 0;
}

int CDelvarProfile::OnSingleColorForMain(CVxlAction*)
{
    if (!m_session) return 0;
    // A setting of 1 becomes 0 and any other value becomes 1. The check mark uses the same test
    // against 1.
    m_session->SetSingleColorForMain(m_session->GetSingleColorForMain() == 1 ? 0 : 1);
    UpdateViewActions();
    return 0;
}

int CDelvarProfile::OnNewWorkbook(CVxlAction*)
{
    if (m_session) m_session->AddWorkbookWithDialog();
    return 0;
}

int CDelvarProfile::OnSelectWorkbook(CVxlAction* action)
{
    CWorkbooks* workbooks = m_session ? m_session->GetWorkbooks() : nullptr;
    if (!workbooks) return 0;
    if (action->GetId() == kNextWorkbook) workbooks->SelectNext();
    else workbooks->SelectPrevious();
    return 0;
}

int CDelvarProfile::OnNewWorksheet(CVxlAction*)
{
    if (CWorkbook* workbook = m_session ? m_session->GetActiveWorkbook() : nullptr)
        AddWorksheetWithDialog(workbook, m_session->GetView() ? m_session->GetView()->GetHwnd() : nullptr);
    // Runs whether or not a worksheet was added, so the keyboard returns to the session view after
    // the dialog is cancelled too.
    if (CDelvarSessionView* view = m_session ? m_session->GetView() : nullptr) view->SetFocus();
    return 0;
}

int CDelvarProfile::OnSelectWorksheet(CVxlAction* action)
{
    CWorkbook* workbook = m_session ? m_session->GetActiveWorkbook() : nullptr;
    if (!workbook) return 0;
    const int id = action->GetId();
    // Two command ids mean "next"; every other id bound to this handler means "previous", so a new
    // id added for "next" has to be listed here.
    if (id == kNextWorksheet || id == kNextWorksheetTab) workbook->GetWorksheets()->SelectNext();
    else workbook->GetWorksheets()->SelectPrevious();
    return 0;
}

// Previous, next, fastest and the switch of Main and Overlay 0 are the
// data-select control's commands; zoom, pan and cursor steps act on its
// active panel's Main zoom and cursor, which every graph bound to the panel
// shows.
int CDelvarProfile::OnRangeCommand(CVxlAction* action)
{
    // Without the data-select handler the whole command is dropped, zoom and pan included. The
    // cursor cases below rely on this test when they use m_dataSelect directly.
    CActionHandler* dataSelect = m_dataSelect ? m_dataSelect->GetActionHandler() : nullptr;
    if (!dataSelect) return 0;
    switch (action->GetId()) {
    case kPrevious:
    case kNext:
        // The id is passed on unchanged because the data-select control knows these two commands
        // by the same ids; the next two cases have to translate theirs. The call goes to that
        // handler directly and not through this profile's ExecuteAction, which tries the profile's
        // own actions first.
        dataSelect->ExecuteAction(action->GetId());
        break;
    case kSelectFastest:
        dataSelect->ExecuteAction(kDataSelectFastest);
        break;
    case kSwitchMainAndOverlay:
        dataSelect->ExecuteAction(kDataSwitchMainAndReference);
        break;
    case kZoomFullOut: ZoomFullOut(); break;
    case kZoomDefault: ZoomDefault(); break;
    case kZoomIn: ZoomIn(); break;
    case kZoomOut: ZoomOut(); break;
    case kPanLeft: PanLeft(); break;
    case kPanRight: PanRight(); break;
    case kCursorLeft:
    case kCursorLeftFast:
        // The step size is the user value that CreateActions copied from the command table, so the
        // normal and fast commands differ only in that table. With a user value of 10, the left
        // command passes -10 and the right command 10.
        m_dataSelect->MoveCursor(-action->GetUserValue());
        break;
    case kCursorRight:
    case kCursorRightFast:
        m_dataSelect->MoveCursor(action->GetUserValue());
        break;
    default:
        break;
    }
    return 0;
}

void CDelvarProfile::StepDataView(DataViewStep step)
{
    if (m_dataSelect) m_dataSelect->StepView(step);
}

int CDelvarProfile::OnTimeDistance(CVxlAction*)
{
    CWorksheet* worksheet = ComponentWorksheet(m_session);
    if (!worksheet) return 0;
    // Mode 0 becomes 1 and any other mode becomes 0.
    const int mode = worksheet->GetTimeDistanceMode() == 0 ? 1 : 0;
    worksheet->SetTimeDistanceMode(mode);
    OnTimeDistanceModeChanged(mode);
    return 0;
}

// The worksheet must already hold the new mode when this is called, because UpdateViewActions
// takes the check mark from the worksheet and not from the argument. The argument is used for the
// root container, which passes the mode on to the controls' side of the worksheet.
void CDelvarProfile::OnTimeDistanceModeChanged(int mode)
{
    UpdateViewActions();
    CWorksheet* worksheet = ComponentWorksheet(m_session);
    if (IControlContainer* root = worksheet ? worksheet->GetRootContainer() : nullptr) root->SetTimeDistanceMode(mode);
}

// The command below opens the devices' tools, which are not in this
// program yet; it does nothing until they come.
int CDelvarProfile::OnGetLoggedData(CVxlAction*)
{
    if (m_dataSelect) m_dataSelect->GetLoggedData();
    return 0;
}

// The session window opens the editor once this command has finished.
int CDelvarProfile::OnLayoutEditor(CVxlAction*)
{
    CDelvarSessionView* view = m_session ? m_session->GetView() : nullptr;
    CSessionWindow* window = view ? view->GetSessionWindow() : nullptr;
    if (window && window->m_hWnd) ::PostMessageW(window->m_hWnd, kMsgOpenLayoutEditor, 0, 0);
    return 0;
}

// Lets the user pick a worksheet or a whole workbook and makes it active. The session is flagged
// as having the dialog open for exactly the time of the modal loop, and both OK and cancel pass
// the line that clears the flag.
int CDelvarProfile::OnSelectWorksheetDialog(CVxlAction*)
{
    if (!m_session) return 0;
    CDelvarSessionView* view = m_session->GetView();
    CSessionWindow* window = view ? view->GetSessionWindow() : nullptr;
    CLayoutSelectDialog dialog(m_session, false);
    m_session->SetWorksheetSelectOpen(true);
    if (dialog.DoModal(window ? window->m_hWnd : nullptr) == CVxlBaseDialog::kEndedByOK) {
        CWorkbookSheet* sheet = dialog.GetSelectedWorksheet();
        CWorksheets* sheets = sheet ? sheet->GetOwner() : nullptr;
        // A chosen sheet decides the workbook through its owner. With no sheet, or a sheet without
        // an owner, the workbook chosen in the dialog is used.
        CWorkbook* workbook = sheets ? sheets->GetWorkbook() : dialog.GetSelectedWorkbook();
        // The sheet is made active inside its workbook first, so the workbook already stands on
        // the chosen sheet when the session switches to it.
        if (sheets) sheets->SetActive(sheet);
        if (workbook) m_session->SetActiveWorkbook(workbook);
    }
    m_session->SetWorksheetSelectOpen(false);
    if (window) window->SetFocus();
    return 0;
}

int CDelvarProfile::OnPrint(CVxlAction*)
{
    if (CWorksheet* worksheet = ComponentWorksheet(m_session)) worksheet->Print();
    return 0;
}

// Shows the preview dialog when the host has a printer with device names, and a warning box
// otherwise. Both ways end by giving the focus back to the session's window.
int CDelvarProfile::OnPrintPreview(CVxlAction*)
{
    CWorksheet* worksheet = ComponentWorksheet(m_session);
    if (!worksheet) return 0;
    IVxlWindow* window = m_session->GetWindow();
    IVxlPrinter* printer = HostPrinter();
    // A printer object without device names is treated like no printer at all.
    if (printer && printer->GetDevNames()) {
        CPrintPreviewDialog dialog(worksheet);
        dialog.DoModalFor(window);
    } else {
        IAppContext* context = GetAppContext();
        ::MessageBoxW(context ? context->GetMainWindow() : nullptr, LoadResourceString(kIdsNoPrinter).c_str(),
                      LoadResourceString(kIdsPrintPreview).c_str(), MB_ICONWARNING | MB_OK);
    }
    if (HWND focus = window ? window->GetHwnd() : nullptr) ::SetFocus(focus);
    return 0;
}
