/*
 * Runs the data-select control: a window with a tool bar, a tab per range panel, and the list of
 * open logs that the panels share. Opening goes through a queue and a posted message to OpenOne,
 * which reads the file into the session; the log is then put at the front of m_dataSources and
 * offered to the panels. Closing goes the other way, off the lists first and out of the session
 * last. Tabs and m_panels are kept in the same order, because the active panel is found by the
 * selected tab's index.
 */
#include "dataselect/DataSelectControl.h"

#include "histogram/axis/DataAxis.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>
#include <utility>

#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/profile/ChannelsTool.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/session/DelvarSessionView.h"
#include "analysis/workbooks/WorkbookSheet.h"
#include "core/AppContext.h"
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "core/prefs/PrefAccess.h"
#include "core/tpath.h"
#include "data/ChannelBlock.h"
#include "data/DataLayer.h"
#include "data/DataMessageCapture.h"
#include "data/DataSource.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/RangeList.h"
#include "dataselect/DSCtrlDataPort.h"
#include "dataselect/DSCtrlFilter.h"
#include "dataselect/DSCtrlRangePanel.h"
#include "dataselect/DSCtrlRow.h"
#include "dataselect/DSCtrlTreeRowNode.h"
#include "dataselect/DataSelectCommands.h"
#include "dataselect/LogFileChooser.h"
#include "dataselect/TrackWatcher.h"
#include "display/controls/ControlContainer.h"
#include "display/ports/DataPort.h"
#include "interfaces/host/IVxlStatusBar.h"
#include "interfaces/host/IAppContext.h"
#include "markers/profile/ProfileDataView.h"
#include "platform/ModuleInstance.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/controls/VxlToolBarButton.h"
#include "ui/menus/VxlMenuBar.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"
#include "platform/controls/ListViewCtrl.h"
#include "platform/controls/TabCtrl.h"

using namespace dataselect_cmd;

namespace {

// Both GetWindowClassName and GetWndClassInfo use this name, so the class registered and the class
// reported stay the same.
const wchar_t kControlClass[] = L"VexloDataSelectControl";
constexpr int kTabsId = 100;
// Gives null when there is no host, no status bar or no pane of that name, so each caller tests
// the result.
IVxlStatusBarPane* StatusPane(const char* name)
{
    IAppContext* context = GetAppContext();
    IVxlStatusBar* bar = context ? context->GetStatusBar() : nullptr;
    return bar ? bar->FindPane(name) : nullptr;
}

} // namespace

CDataSelectControl::CDataSelectControl(CDelvarSession* session)
    : m_session(session), m_trackWatcher(std::make_unique<CTrackWatcher>(session, m_dataSources))
{
    CreateActions();
    CreateFilters();
}

// The order matters. The range key is unbound while the panels it is bound to still exist, and the
// panels go before the logs, so that closing the logs has no panel lists left to rebuild. The
// window comes last, since removing the panels still clears its tabs.
CDataSelectControl::~CDataSelectControl()
{
    // The panes speak of this control's logs: they go with it.
    if (IVxlStatusBarPane* cursor = StatusPane("cursor")) {
        // The pane holds a panel's drawing object, which is about to go with the panels.
        cursor->SetDrawData(nullptr);
        cursor->Refresh();
    }
    for (const char* name : {"file", "data"})
        if (IVxlStatusBarPane* pane = StatusPane(name)) pane->SetText(L"");
    UnmergeMenus();
    SetRangeKey(nullptr);
    RemoveAllPanels();
    CloseAllDataSources();
    if (m_toolBar && m_toolBar->m_hWnd) m_toolBar->DestroyWindow();
    m_toolBar.reset();
    if (m_window) {
        m_windowImpl.LetGo();
        m_windowImpl.DestroyWindow();
    }
}

void CDataSelectControl::CreateActions()
{
    CDelvarProfile* profile = m_session ? m_session->GetProfile() : nullptr;
    for (const Command& command : Commands()) {
        // A command whose flag the profile lacks, or that needs a flag when there is no profile,
        // gets no action at all. Lookups by id can therefore come back null, which EnableAction
        // and the menu and tool bar builders allow for.
        if (command.requiredFlag && !(profile && profile->HasFlag(command.requiredFlag))) continue;
        CVxlAction* action = GetActions()->AddAction(command.id, command.bitmap, command.style);
        if (command.key) {
            action->SetKey(command.key);
            action->SetModifiers(command.modifiers);
        }
        action->SetUserValue(command.userValue);
        action->SetEnabled(command.enabled);
        action->OnExecute = MakeActionEvent(this, command.handler);
    }
}

HWND CDataSelectControl::MainWindow()
{
    IAppContext* context = GetAppContext();
    // Null serves as an owner too: MessageBoxW then shows a box without one.
    return context ? context->GetMainWindow() : nullptr;
}

const wchar_t* CDataSelectControl::GetWindowClassName()
{
    return kControlClass;
}

// Builds the window from the outside in: frame, tabs, tool bar, then the panels, and lays them out
// at the end. With a parent it is a child window, without one an ordinary top-level window. It
// returns false as soon as the frame or the tabs cannot be made; a missing tool bar is accepted.
bool CDataSelectControl::Create(HWND parent, const RECT& bounds)
{
    const DWORD style = (parent ? WS_CHILD : WS_OVERLAPPEDWINDOW) | WS_CLIPCHILDREN | WS_VISIBLE;
    RECT rect = bounds;
    // WS_EX_CONTROLPARENT lets dialog-style keyboard navigation reach the child windows.
    m_window = m_windowImpl.Create(parent, &rect, L"Data", style, WS_EX_CONTROLPARENT);
    if (!m_window) return false;
    // The size of 10 by 10 is a placeholder until OnSize runs. For a child window the menu
    // parameter carries the control's id.
    m_tabs = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 10, 10, m_window,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTabsId)), GetModuleHandleW(nullptr), nullptr);
    if (!m_tabs) return false;
    CreateToolBar();
    // Panels added before the window existed get their windows and tabs now.
    for (int i = 0; i < GetPanelCount(); ++i) {
        CDSCtrlRangePanel* panel = m_panels[i].get();
        // A panel that already has its window keeps it; the tab is added in either case, at the
        // panel's own index.
        if (!panel->GetWindow()) panel->Create(m_window);
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(panel->GetName().c_str());
        platform::TabCtrl(m_tabs).InsertItem(i, &item);
    }
    RECT client = {};
    GetClientRect(m_window, &client);
    // OnSize ignores any WM_SIZE that arrives before m_tabs is set, so the first layout has to be
    // asked for here.
    OnSize(client.right, client.bottom);
    ShowActivePanel();
    return true;
}

platform::WindowClassInfo CDataSelectControl::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = kControlClass;
    // Win32 takes a system colour plus one in place of a brush handle.
    info.background = COLOR_BTNFACE + 1;
    return info;
}

// The tabs are a child of the window and vanish with it, so both handles are dropped together.
// Code that tests them then works as it did before Create; GetActivePanel, for one, falls back on
// the first panel.
void CDataSelectControl::OnWindowGone()
{
    m_window = nullptr;
    m_tabs = nullptr;
}

bool CDataSelectControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message) {
    // wParam says only what kind of opening is due; the paths themselves wait in m_pendingOpens or
    // m_previousFiles.
    case kOpenLogFilesMessage:
        OnOpenLogFiles(wParam);
        return true;
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        return true;
    // The high word is 0 for a menu or a button click and 1 for an accelerator. Larger values are
    // other notifications from child controls and are dropped.
    case WM_COMMAND:
        // Accelerators translated on this window and the tool bar's buttons.
        if (HIWORD(wParam) <= 1) ExecuteAction(LOWORD(wParam));
        return true;
    case WM_CONTEXTMENU: {
        // The words are read as signed, since screen coordinates are negative on a monitor left of
        // or above the main one: 0xFF38 becomes -200. It also turns 0xFFFF into the -1 that marks
        // a menu opened from the keyboard.
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        CDSCtrlRangePanel* panel = GetActivePanel();
        const int item = panel && panel->GetListView()
                             ? platform::ListViewCtrl(panel->GetListView()).GetNextItem(-1, LVNI_SELECTED)
                             : -1;
        const bool hasRow = panel && panel->GetListRow(item) != nullptr;
        if (CVxlPopupMenu* menu = BuildContextMenu(hasRow)) {
            // From the keyboard the menu opens at the mouse. The menu runs
            // the chosen command itself.
            menu->TrackPopup(nullptr, at.x == -1 && at.y == -1 ? nullptr : &at, false, false);
        }
        return true;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Other child controls send WM_NOTIFY too, so the sender is checked along with the code.
        if (header && header->hwndFrom == m_tabs && header->code == TCN_SELCHANGE) OnTabChanged();
        return true;
    }
    default:
        return false;
    }
}

void CDataSelectControl::CreateToolBar()
{
    CDelvarProfile* profile = m_session ? m_session->GetProfile() : nullptr;
    m_toolBar = std::make_unique<CVxlToolBar>();
    for (const Button& button : ToolBar()) {
        // The same rule as in CreateActions: a button that needs a flag is left out when the
        // profile lacks it or there is no profile.
        if (button.requiredFlag && !(profile && profile->HasFlag(button.requiredFlag))) continue;
        if (CVxlAction* action = GetActions()->FindAction(button.commandId))
            m_toolBar->AddButton(std::make_unique<CVxlToolBarButton>(action, button.breakBefore, button.breakAfter));
    }
    m_toolBar->SetParentHwnd(m_window);
    // When the bar cannot be created it is dropped, ToolBarHeight then gives 0 and the tabs take
    // the whole window.
    if (!m_toolBar->Create()) m_toolBar.reset();
}

int CDataSelectControl::ToolBarHeight()
{
    if (!m_toolBar || !m_toolBar->m_hWnd) return 0;
    m_toolBar->CalcDefaultSize();
    SIZE size{};
    m_toolBar->GetDefaultSize(&size);
    return size.cy;
}

// With a window of 800 by 600 and a bar 30 high, the tabs go to (0, 30) at 800 by 570. The page
// rectangle starts as (0, 30, 800, 600), and AdjustRect shrinks it to the area inside the tabs.
void CDataSelectControl::OnSize(int width, int height)
{
    if (!m_tabs) return;
    // The tool bar across the top, the tabs below it.
    const int top = ToolBarHeight();
    if (top) MoveWindow(m_toolBar->m_hWnd, 0, 0, width, top, TRUE);
    MoveWindow(m_tabs, 0, top, width, height - top, TRUE);
    RECT page = {0, top, width, height};
    platform::TabCtrl(m_tabs).AdjustRect(false, &page);
    // Panels are created on m_window beside the tab control, not within it, so HWND_TOP keeps them
    // in front of it. Hidden panels are sized as well, which leaves a tab switch with nothing to
    // do but show and hide.
    for (auto& panel : m_panels)
        if (HWND window = panel->GetWindow())
            SetWindowPos(window, HWND_TOP, page.left, page.top, page.right - page.left, page.bottom - page.top, 0);
}

void CDataSelectControl::AddProfilePanels()
{
    CDelvarProfile* profile = m_session ? m_session->GetProfile() : nullptr;
    if (!profile) return;
    for (const auto& view : profile->GetDataViews()) AddPanel(view.get());
    // The first of the profile's views becomes the active panel, if a panel came of it.
    if (!m_panels.empty()) ActivatePanel(m_panels.front().get());
}

// Creates a panel for a view and joins it to the container, the open logs and the tabs. It returns
// null, and keeps nothing, for a null view, a title already in use, a window that fails or a
// refusal by the container.
CDSCtrlRangePanel* CDataSelectControl::AddPanel(const CProfileDataView* view)
{
    if (!view || FindPanel(view->GetTitle())) return nullptr;
    auto panel = std::make_unique<CDSCtrlRangePanel>(this, view);
    panel->SetRangeKey(m_rangeKey);
    if (m_window && !panel->Create(m_window)) return nullptr;
    // A panel the container refuses (a control of that name exists) is not
    // added. Components loaded before the panel (a reopened project's
    // graphs) name it as their data source: their ports find it now.
    IControlContainer* root = Root();
    if (root) root->DetachDataPorts();
    const bool added = !root || root->AddControl(panel->GetControl());
    // This runs after a refusal as well, since the ports detached above must be attached again
    // either way.
    if (root) root->AttachDataPorts();
    if (!added) return nullptr;
    // Logs opened before the panel existed are handed over now; later ones reach it through
    // AddDataSource.
    for (CDataSource* source : m_dataSources) panel->AddOrRemoveLogFile(source, true);
    if (m_tabs) {
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(panel->GetName().c_str());
        // The panel is not in m_panels yet, so the present size is the index it will get: with two
        // panels the new tab is 2 and the panel becomes m_panels[2].
        platform::TabCtrl(m_tabs).InsertItem(static_cast<int>(m_panels.size()), &item);
    }
    m_panels.push_back(std::move(panel));
    if (m_window) {
        RECT client = {};
        GetClientRect(m_window, &client);
        OnSize(client.right, client.bottom);
        ShowActivePanel();
    }
    return m_panels.back().get();
}

void CDataSelectControl::RemovePanel(const tstring& name)
{
    auto found = std::find_if(m_panels.begin(), m_panels.end(), [&](const auto& p) { return p->GetName() == name; });
    if (found == m_panels.end()) return;
    // The tab goes by the panel's index, so this has to come before the erase, while the two
    // orders still match.
    if (m_tabs) platform::TabCtrl(m_tabs).DeleteItem(static_cast<int>(found - m_panels.begin()));
    if (IControlContainer* root = Root()) root->RemoveControl((*found)->GetControl());
    // The cursor pane may be drawing with this panel's object, so it is released before the panel
    // is destroyed.
    ReleaseCursorPane(found->get());
    m_panels.erase(found);
    ShowActivePanel();
    // The Channels window lists the removed panel's Main log: it must let go.
    RefreshChannelsWindow();
}

void CDataSelectControl::RemoveAllPanels()
{
    if (m_tabs) platform::TabCtrl(m_tabs).DeleteAllItems();
    IControlContainer* root = Root();
    // The ports are detached once around the whole removal rather than for each panel, and
    // attached again when the panels are gone.
    if (root) root->DetachDataPorts();
    if (root)
        for (auto& panel : m_panels) root->RemoveControl(panel->GetControl());
    for (auto& panel : m_panels) ReleaseCursorPane(panel.get());
    m_panels.clear();
    if (root) root->AttachDataPorts();
    RefreshChannelsWindow();
}

IControlContainer* CDataSelectControl::Root() const
{
    return m_session ? m_session->GetControlRoot() : nullptr;
}

CDSCtrlRangePanel* CDataSelectControl::FindPanel(const tstring& name) const
{
    for (const auto& panel : m_panels)
        if (panel->GetName() == name) return panel.get();
    return nullptr;
}

CDSCtrlRangePanel* CDataSelectControl::GetPanel(int index) const
{
    return index >= 0 && index < GetPanelCount() ? m_panels[index].get() : nullptr;
}

CDSCtrlRangePanel* CDataSelectControl::GetActivePanel() const
{
    // Before the window exists there are no tabs to ask, and the first panel counts as active.
    // Afterwards the tab selection decides, and GetPanel turns a selection of -1 into null.
    if (!m_tabs) return m_panels.empty() ? nullptr : m_panels.front().get();
    return GetPanel(platform::TabCtrl(m_tabs).GetCurSel());
}

// Setting the selection sends no TCN_SELCHANGE, so OnTabChanged does not run: the user is not
// asked about the link, and the work that follows a switch is done here. A null panel leaves the
// tab where it is but clears the cursor pane.
void CDataSelectControl::ActivatePanel(CDSCtrlRangePanel* panel)
{
    for (int i = 0; i < GetPanelCount(); ++i)
        if (m_panels[i].get() == panel && m_tabs) {
            platform::TabCtrl(m_tabs).SetCurSel(i);
            // Recorded so that a later "No" in OnTabChanged returns to this tab.
            m_shownTab = i;
        }
    ShowActivePanel();
    ShowStatus(panel);
    BindRangeKey();
    if (panel) RefreshProfileActions();
    RefreshChannelsWindow();
}

// Replaces the range key: the old one loses its ports and its listener before the new one gets
// them. Null only lets go of the old key, as the destructor does.
void CDataSelectControl::SetRangeKey(CRangeKey* key)
{
    if (key == m_rangeKey) return;
    if (m_rangeKey) {
        m_rangeKey->UnbindDataPorts();
        m_rangeKey->SetListener(nullptr);
    }
    m_rangeKey = key;
    // The panels' ports answer the key entries of their ranges from it.
    for (auto& panel : m_panels) panel->SetRangeKey(key);
    if (!m_rangeKey) return;
    m_rangeKey->SetListener(this);
    BindRangeKey();
    // Without a session the key is made inactive.
    m_rangeKey->SetActive(m_session && m_session->AreOverlaysEnabled());
}

void CDataSelectControl::SetDataAxis(CDataAxis* axis)
{
    if (axis == m_dataAxis) return;
    // The old axis is disconnected while m_dataAxis still points to it; BindRangeKey then connects
    // the new one, if there is one.
    if (m_dataAxis) m_dataAxis->Disconnect();
    m_dataAxis = axis;
    BindRangeKey();
}

// Ties both the data axis and the range key to the active panel. Each is first released from what
// it had, so this can be called after any change of tab, and without an active panel both stay
// unbound.
void CDataSelectControl::BindRangeKey()
{
    if (m_dataAxis) {
        m_dataAxis->Disconnect();
        if (CDSCtrlRangePanel* panel = GetActivePanel()) m_dataAxis->Connect(panel->GetControl());
    }
    if (!m_rangeKey) return;
    m_rangeKey->UnbindDataPorts();
    if (CDSCtrlRangePanel* panel = GetActivePanel()) m_rangeKey->BindDataPorts(panel->GetControl());
}

// The kind is that of a data port. The port passes the change on to its users, while the list has
// to be repainted separately.
void CDataSelectControl::OnKeyColorChanged(int kind)
{
    for (auto& panel : m_panels) {
        if (CDSCtrlDataPort* port = panel->GetDataPort(kind)) port->NotifyChanged(0);
        if (HWND list = panel->GetListView()) InvalidateRect(list, nullptr, TRUE);
    }
}

void CDataSelectControl::ActivatePanelByName(const tstring& name)
{
    // An unknown name gives null, which leaves the selected tab as it is.
    ActivatePanel(FindPanel(name));
}

// Without a panel the cursor pane is cleared, but the text of the "data" pane stays.
void CDataSelectControl::ShowStatus(CDSCtrlRangePanel* panel)
{
    if (panel)
        if (IVxlStatusBarPane* data = StatusPane("data")) data->SetText(panel->GetName().c_str());
    if (IVxlStatusBarPane* cursor = StatusPane("cursor")) {
        cursor->SetDrawData(panel ? panel->GetCursorDraw() : nullptr);
        cursor->Refresh();
    }
}

void CDataSelectControl::ReleaseCursorPane(CDSCtrlRangePanel* panel)
{
    IVxlStatusBarPane* cursor = StatusPane("cursor");
    // Only this panel's own drawing object is taken out; if the pane is showing another panel it
    // is left alone.
    if (cursor && panel && cursor->GetDrawData() == panel->GetCursorDraw()) cursor->SetDrawData(nullptr);
}

void CDataSelectControl::SetCursorMarkers(CMarker* cursor, CMarker* datum)
{
    if (CDSCtrlRangePanel* panel = GetActivePanel()) panel->UpdateCursorText(cursor, datum);
}

// Asks before the active worksheet is linked to another panel. The answer is yes without a
// question when there is no worksheet, no panel, or the worksheet already names this panel.
bool CDataSelectControl::ConfirmLinkChange(CDSCtrlRangePanel* panel)
{
    CWorkbookSheet* worksheet = m_session ? m_session->GetActiveWorksheet() : nullptr;
    if (!worksheet || !panel || panel->GetName() == worksheet->GetDataSourceName()) return true;
    tstring question;
    question.FormatResource(kChangeLinkQuestion, worksheet->GetDataSourceName().c_str(), panel->GetName().c_str());
    return MessageBoxW(MainWindow(), question.c_str(), LoadResourceString(kChangeLinkCaption).c_str(),
                       MB_YESNO | MB_ICONWARNING) == IDYES;
}

void CDataSelectControl::OnTabChanged()
{
    // The tab control has already moved: a "No" moves it back (setting the
    // selection sends no notification).
    CDSCtrlRangePanel* panel = GetActivePanel();
    if (!ConfirmLinkChange(panel)) {
        // m_shownTab still holds the tab before the click, as it is updated only after the user
        // has agreed.
        platform::TabCtrl(m_tabs).SetCurSel(m_shownTab);
        return;
    }
    m_shownTab = platform::TabCtrl(m_tabs).GetCurSel();
    ShowActivePanel();
    CWorkbookSheet* worksheet = m_session ? m_session->GetActiveWorksheet() : nullptr;
    if (panel && worksheet) {
        panel->UpdateMainRangeStatus();
        // From here on the worksheet names this panel as its source, so coming back to the tab
        // raises no question.
        worksheet->SetDataSourceName(panel->GetName());
        ShowStatus(panel);
    } else if (IVxlStatusBarPane* cursor = StatusPane("cursor")) {
        cursor->SetDrawData(nullptr);
    }
    // GetActivePanel already answers with the new tab, so the axis and the key move over to it.
    BindRangeKey();
    UpdateActions(true);
    RefreshChannelsWindow();
}

void CDataSelectControl::ShowActivePanel()
{
    CDSCtrlRangePanel* active = GetActivePanel();
    for (auto& panel : m_panels)
        if (HWND window = panel->GetWindow()) ShowWindow(window, panel.get() == active ? SW_SHOW : SW_HIDE);
}

CRLDataPort* CDataSelectControl::GetRangeListPort(int kind) const
{
    CDSCtrlRangePanel* panel = GetActivePanel();
    CDSCtrlDataPort* port = panel ? panel->GetDataPort(kind) : nullptr;
    return port ? port->GetRangeListPort() : nullptr;
}

CRange* CDataSelectControl::GetMainRange() const
{
    CDSCtrlRangePanel* panel = GetActivePanel();
    // A panel is expected to have a Main port at all times; only the panel itself may be missing.
    return panel ? panel->GetDataPort(kMainPort)->GetFirstRange() : nullptr;
}

CRange* CDataSelectControl::GetReferenceRange() const
{
    CDSCtrlRangePanel* panel = GetActivePanel();
    return panel ? panel->GetDataPort(kReferencePort)->GetFirstRange() : nullptr;
}

bool CDataSelectControl::Qualify(const char* name, CRange** range)
{
    // Cleared first, so that the caller reads null rather than an old pointer when there is no
    // active panel.
    if (range) *range = nullptr;
    CDSCtrlRangePanel* panel = GetActivePanel();
    return panel && panel->Qualify(name, range);
}

void CDataSelectControl::RefreshChannelsWindow()
{
    CDelvarProfile* profile = m_session ? m_session->GetProfile() : nullptr;
    if (IChannelsTool* channels = profile ? profile->GetChannelsWindow() : nullptr) channels->Refresh();
}

const tstring& CDataSelectControl::GetLogFolder()
{
    // The preference is read only while no folder is known, so a folder from the session or from
    // the last choice comes before it.
    if (m_logFolder.empty()) m_logFolder = ReadPrefText(L"LoggedDataFolder");
    return m_logFolder;
}

void CDataSelectControl::OpenLogFile(const tstring& path)
{
    // No check for a file already open is made here; OpenOne makes it.
    PostOpen(std::vector<tstring>{path});
}

void CDataSelectControl::OpenLogFiles(const std::vector<tstring>& paths)
{
    // Files the session already holds are not queued again.
    CSessionChannelProfile* profile = m_session ? m_session->GetChannelProfile(false) : nullptr;
    std::vector<tstring> list;
    for (const tstring& path : paths)
        if (!profile || !profile->ContainsFile(path)) list.push_back(path);
    // When every file is already held, no message is posted at all.
    if (!list.empty()) PostOpen(std::move(list));
}

// The lists wait here, not in the message: a message carries no pointer that
// another sender could forge, and lists still queued go with the control.
void CDataSelectControl::PostOpen(std::vector<tstring> paths)
{
    // The list is queued before the message is posted, one message to a list, and the handler
    // takes lists from the front in the order they came.
    m_pendingOpens.push_back(std::move(paths));
    // Without a window, or when the post fails, no message would ever come, so the handler is
    // called directly.
    if (!m_window || !PostMessageW(m_window, kOpenLogFilesMessage, kOpenListedFiles, 0))
        OnOpenLogFiles(kOpenListedFiles);
}

namespace {

// Searches the block and its nested blocks depth first and stops at the first channel: a block
// with no channels of its own but a child holding three gives true.
bool HoldsChannels(CChannelBlock* block)
{
    if (!block) return false;
    if (block->GetChannelCount() > 0) return true;
    for (int i = 0; i < block->GetBlockCount(); ++i) {
        CChannelBlock* child = nullptr;
        if (block->GetBlock(i, &child) && HoldsChannels(child)) return true;
    }
    return false;
}

} // namespace

CDataSource* CDataSelectControl::OpenOne(const tstring& path)
{
    // A file already open stays as it is. One of which nothing can be read
    // (not a log, or cut short before its channels) is not kept; one cut
    // short after some of its channels is kept with those. Either way the
    // user is told, in one message, what is wrong with it.
    CSessionChannelProfile* profile = m_session->GetChannelProfile(true);
    // OpenLogFiles has tested this when queueing, but a file may be queued twice before the first
    // is opened, and the other callers do not test it. The session must exist, which both callers
    // have checked.
    if (profile->ContainsFile(path)) return nullptr;
    // Declared before the file is read, since its text is used below to explain a log that cannot
    // be opened.
    CDataMessageCapture found;
    auto item = std::make_unique<CSessionChannelProfile::CLoggedItem>(path, this);
    const bool read = item->Open(profile->GetQuantityMgr(), profile->GetImportMap(), 0);
    CDataSource* source = read ? item->GetDataSource() : nullptr;
    CDataLayer* main = source ? source->GetLayer(tstring()) : nullptr;
    const LogCutOff cutOff = source ? source->GetCutOff() : LogCutOff{};
    if (!main || !HoldsChannels(main->GetChannelBlock())) {
        ShowOpenProblem(FormatResourceString(kUnreadableLogText, path.c_str(), UnreadableReason(cutOff, found.GetText()).c_str()));
        // The item was not given to the profile, so returning here destroys it along with whatever
        // was read.
        return nullptr;
    }
    // The profile owns the item from here on; source and main point into what it holds and stay in
    // use below.
    profile->AddItem(std::move(item));
    if (CDelvarProfile* rules = m_session->GetProfile()) {
        // The markers the marker rules replace outlive the ranges over them.
        const CMarkerBlock::CRebuild rebuild(main->GetMarkerBlock());
        rules->ApplyMarkerRules(main->GetMarkerBlock());
        // The range rules come after the marker rules, and both run inside the scope of rebuild.
        rules->ApplyRangeRules(main->GetRangeBlock());
    }
    if (cutOff.IsCutShort()) {
        const tstring size = ByteSizeText(cutOff.fileSize);
        ShowOpenProblem(cutOff.channels > 0
                            ? FormatResourceString(kCutLogChannelsText, path.c_str(), size.c_str(), cutOff.channels)
                            : FormatResourceString(kCutLogText, path.c_str(), size.c_str()));
    }
    return source;
}

// Picks the most specific reason there is: channels lost to a cut, then other parts lost to a cut,
// and only then what the reader reported.
tstring CDataSelectControl::UnreadableReason(const LogCutOff& cutOff, const tstring& messages)
{
    const tstring size = ByteSizeText(cutOff.fileSize);
    if (cutOff.channels > 0) return FormatResourceString(kCutBeforeChannelsReason, size.c_str());
    if (cutOff.parts) return FormatResourceString(kCutBeforePartsReason, size.c_str());
    // What the reader found first, on one line: the rest is in the program's
    // log.
    tstring reason = LoadResourceString(kUnreadableLogReason);
    // Without a line break find gives npos and the whole text is taken; "a\nb" gives "a".
    const tstring first = messages.substr(0, messages.find(L'\n'));
    if (!first.empty()) reason += L"\n\n" + first;
    return reason;
}

tstring CDataSelectControl::ByteSizeText(uint64_t bytes)
{
    wchar_t text[32] = {};
    // The size is put in the unit that suits it: 2048 becomes "2.00 KB".
    StrFormatByteSizeW(static_cast<LONGLONG>(bytes), text, ARRAYSIZE(text));
    return text;
}

void CDataSelectControl::ShowOpenProblem(const tstring& text)
{
    MessageBoxW(MainWindow(), text.c_str(), LoadResourceString(kOpenLogCaption).c_str(), MB_OK | MB_ICONWARNING);
}

void CDataSelectControl::OnOpenLogFiles(WPARAM what)
{
    if (what == kOpenPreviousFiles) {
        ReloadPreviousData();
        return;
    }
    if (what != kOpenListedFiles || m_pendingOpens.empty()) return;
    // The list is taken off the queue before anything is opened. A message box shown by OpenOne
    // dispatches further messages, and another opening that arrives meanwhile then finds the next
    // list, not this one.
    const std::vector<tstring> paths = std::move(m_pendingOpens.front());
    m_pendingOpens.pop_front();
    if (m_session) {
        CDelvarProfile* profile = m_session->GetProfile();
        std::vector<CDataSource*> opened;
        for (const tstring& path : paths)
            if (CDataSource* source = OpenOne(path)) {
                // OpenOne has put the log in the session only; this makes it known to the control
                // and its panels.
                AddDataSource(source);
                if (profile) profile->UpdateLapDetails(source);
                opened.push_back(source);
            }
        // Each log selected its own fastest lap as it came; of several
        // opened at once the fastest of them all is Main.
        if (opened.size() > 1 && m_selectFastestOnLoad)
            for (auto& panel : m_panels) panel->SelectFastestOf(opened);
        FocusSessionWindow();
    }
    // False, because AddDataSource has refreshed the profile's actions for each log.
    UpdateActions(false);
}

// Opens again the logs listed in the saved session, if the LoadPrevData preference is on. It opens
// them all first, then lists them in the control, and gives them to the panels last.
void CDataSelectControl::ReloadPreviousData()
{
    if (!m_session || ReadPrefInt(L"LoadPrevData") == 0) return;
    // Off while the files open, so that a crash among them does not repeat
    // it at the next start.
    StorePrefInt(L"LoadPrevData", 0);
    EnableAction(kOpenLogFile, false);
    std::vector<CDataSource*> opened;   // oldest first, as they were first opened
    // The list is newest first, so it is walked from its end: B, A, C opens C, A, B, and inserting
    // each at the front restores B, A, C. Files that are missing are skipped but stay in
    // m_previousFiles, so the next save writes them again.
    for (auto path = m_previousFiles.rbegin(); path != m_previousFiles.rend(); ++path) {
        if (!tpath(*path).Exists()) continue;
        if (CDataSource* source = OpenOne(*path)) opened.push_back(source);
    }
    // This waits until the loop above is done, because InsertDataSource erases from
    // m_previousFiles, which that loop is walking.
    for (CDataSource* source : opened) InsertDataSource(source);
    // Each panel takes the whole list at once (one rebuild, not one per
    // log), most recent first as the control holds it: a batch lists its
    // last log at the top, so the logs are listed in the order they were
    // opened, as before the session was saved.
    if (!opened.empty())
        for (auto& panel : m_panels) panel->AddLogFiles(m_dataSources);
    if (!m_dataSources.empty()) {
        EnableAction(kCloseAllLogFiles, true);
        RefreshProfileActions();
        FocusSessionWindow();
    }
    EnableAction(kOpenLogFile, true);
    // Reached only when all files have been dealt with; otherwise the preference stays 0 and the
    // next start returns at the top.
    StorePrefInt(L"LoadPrevData", 1);
    UpdateActions(false);
}

// Puts the log at the front of the control's list and tells the track watcher, but not the panels:
// AddDataSource does that for each log, ReloadPreviousData once for all.
void CDataSelectControl::InsertDataSource(CDataSource* source)
{
    m_dataSources.insert(m_dataSources.begin(), source);
    m_trackWatcher->AddDataSource(source);
    // An open log is listed as such; what could not be opened stays kept.
    CSessionChannelProfile* profile = m_session ? m_session->GetChannelProfile(false) : nullptr;
    if (profile) std::erase_if(m_previousFiles, [profile](const tstring& path) { return profile->ContainsFile(path); });
}

void CDataSelectControl::AddDataSource(CDataSource* source)
{
    if (!source) return;
    InsertDataSource(source);
    for (auto& panel : m_panels) panel->AddOrRemoveLogFile(source, true);
    EnableAction(kCloseAllLogFiles, true);
    RefreshProfileActions();
}

// Takes the log off the lists without refreshing any actions, so that CloseAllDataSources can drop
// many in a row. The log itself still exists afterwards, until DeleteItemOf removes its item.
void CDataSelectControl::DropDataSource(CDataSource* source)
{
    m_trackWatcher->RemoveDataSource(source);
    m_dataSources.erase(std::remove(m_dataSources.begin(), m_dataSources.end(), source), m_dataSources.end());
    for (auto& panel : m_panels) panel->AddOrRemoveLogFile(source, false);
}

void CDataSelectControl::RemoveDataSource(CDataSource* source)
{
    DropDataSource(source);
    EnableAction(kCloseAllLogFiles, !m_dataSources.empty());
    RefreshProfileActions();
}

void CDataSelectControl::FollowVenue(CDataSource* source)
{
    // Only logs this control lists are followed.
    if (source && std::find(m_dataSources.begin(), m_dataSources.end(), source) != m_dataSources.end())
        m_trackWatcher->FollowVenue(source);
}

ITrack* CDataSelectControl::GetTrackOf(CDataSource* source) const
{
    return m_trackWatcher->GetTrackOf(source);
}

int CDataSelectControl::GetTrackUses(ITrack* track) const
{
    return m_trackWatcher->GetUses(track);
}

void CDataSelectControl::DeleteItemOf(CDataSource* source)
{
    CSessionChannelProfile* profile = m_session ? m_session->GetChannelProfile(false) : nullptr;
    CSessionChannelProfile::CItem* item = profile ? profile->FindItem(source) : nullptr;
    if (!item) return;
    profile->RemoveItem(item);
}

void CDataSelectControl::CloseDataSource(CDataSource* source)
{
    if (!source) return;
    // The panels and the track watcher must let go of the log before its item is removed from the
    // session; the reverse order would leave them with a pointer to a closed log.
    RemoveDataSource(source);
    DeleteItemOf(source);
}

void CDataSelectControl::CloseAllDataSources()
{
    // Holds back the refresh of the profile's actions while the logs go, so that it happens once
    // at the end. The former value is kept and put back, so a hold set by a caller survives this
    // one.
    const bool held = std::exchange(m_profileRefreshHeld, true);
    while (!m_dataSources.empty()) {
        // DropDataSource erases this entry, which is what brings the loop to its end.
        CDataSource* source = m_dataSources.front();
        DropDataSource(source);
        DeleteItemOf(source);
    }
    // Restored before the last call, which would otherwise return without refreshing.
    m_profileRefreshHeld = held;
    EnableAction(kCloseAllLogFiles, false);
    RefreshChannelsWindow();
    RefreshProfileActions();
}

void CDataSelectControl::EnableAction(int id, bool enabled)
{
    if (CVxlAction* action = GetActions()->FindAction(id)) action->SetEnabled(enabled);
}

void CDataSelectControl::RefreshProfileActions()
{
    if (m_profileRefreshHeld) return;
    CDelvarProfile* profile = m_session ? m_session->GetProfile() : nullptr;
    if (profile) profile->UpdateAllActions();
}

void CDataSelectControl::FocusSessionWindow()
{
    CDelvarSessionView* view = m_session ? m_session->GetView() : nullptr;
    // The focus is moved only while the session is the active one, so a log that finishes opening
    // does not pull it away from another session.
    if (view && view->GetHwnd() && m_session->IsActive()) view->SetFocus();
}

// Sets the commands that need a main range, and switching, which needs a reference range as well.
// Callers pass false when their opening or closing steps refresh the profile's actions themselves.
void CDataSelectControl::UpdateActions(bool refresh)
{
    const bool main = GetMainRange() != nullptr;
    for (int id : {kCloseLogFiles, kDetails, kViewDeviceConfig, kVideo, kSelectFastest}) EnableAction(id, main);
    EnableAction(kSwitchMainAndReference, main && GetReferenceRange() != nullptr);
    if (refresh) RefreshProfileActions();
}

void CDataSelectControl::OnPanelSelectionChanged(CDSCtrlRangePanel* panel, CTreeRowNode* node)
{
    // Changes in a panel behind another tab must not alter commands that act on the active one.
    if (!panel || panel != GetActivePanel()) return;
    EnableAction(kCloseLogFiles, node != nullptr);
    // A heading can have its logs closed but has no row, so Details stays off for it.
    EnableAction(kDetails, node && node->GetRow());
}

bool CDataSelectControl::ListHasFocus() const
{
    CDSCtrlRangePanel* panel = GetActivePanel();
    return panel && panel->GetListView() && GetFocus() == panel->GetListView();
}

bool CDataSelectControl::TranslateAccelerator(MSG* message)
{
    if (!message || !m_window) return false;
    // Away from the control the bare keys (letters, Enter, Delete) belong to
    // whatever has the focus.
    const bool inside = message->hwnd == m_window || IsChild(m_window, message->hwnd);
    // GetKeyState is negative while the key is down. With the focus elsewhere, Ctrl+O still opens
    // a log, but a bare O or Enter, and Ctrl+Enter too, is left to the focused window.
    if (!inside && (GetKeyState(VK_CONTROL) >= 0 || message->wParam == VK_RETURN)) return false;
    return CActionHandler::TranslateAccelerator(message);
}
