/*
 * Runs the frame window that shows one workbook at a time: a workbook list, a tab for each
 * worksheet, and a splitter with the worksheet canvases beside the cursor-values window. A choice
 * in the list, a tab or a digit key only calls the session's setters. The view follows when the
 * workbooks subject notifies: OnNotify turns event bits into update flags, and Update works them
 * off from the workbook list down to the shown worksheet. Canvases and the cursor-values window
 * are borrowed, so they are hidden or detached when the view lets go of them. Deleting a workbook
 * or worksheet must go through ReleaseShown first.
 */
#include "display/session/SessionWindow.h"
#include "interfaces/notify/SubjectTypes.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "display/rangekey/RangeKey.h"
#include "interfaces/window/AppMessages.h"
#include "display/session/SessionLayoutCommands.h"
#include "display/session/SessionWorkbooks.h"
#include "display/worksheet/ControlWindow.h"
#include "display/worksheet/Worksheet.h"
#include "ui/controls/VxlView.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"
#include "ui/splitter/VxlVSplitterPanel.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ToolTipCtrl.h"

namespace {

constexpr int kIdsNumbered = 12432;
constexpr int kIdsWorkbook = 11021;
constexpr int kCanvasDefaultWidth = 340;
constexpr int kChooserId = 1;
constexpr int kTabsId = 2;
constexpr int kChooserWidth = 120;
constexpr int kStripHeight = 24;
constexpr int kRangeKeyHeight = 30;

// A splitter pane that holds plain windows (the worksheets' canvases, the
// cursor-values window) and keeps each of them filling it.
class CPaneHost final : public CVxlView {
public:
    CPaneHost(int side, int defaultWidth)
    {
        m_x.Assign(side);
        m_defaultCX.Assign(defaultWidth);
        m_alignX.Assign(3);
        m_alignY.Assign(3);
        m_stretchX.Assign(1);
        m_stretchY.Assign(1);
        m_marginMode.Assign(0);
        SetThemedBackground(false);
    }

    // The base class handles the message first and its answer is returned unchanged. Only then,
    // and only for map 0, are the children fitted to the new size.
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        const bool handled = CVxlView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
        if (mapId == 0 && message == WM_SIZE) FitChildren(hwnd);
        return handled;
    }

    // Hidden children are resized too, so a canvas already has the right size when its tab is
    // chosen. Only direct children are visited.
    static void FitChildren(HWND hwnd)
    {
        RECT client{};
        ::GetClientRect(hwnd, &client);
        for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            ::MoveWindow(child, 0, 0, client.right, client.bottom, TRUE);
    }
};

} // namespace

CSessionWindow::CSessionWindow(ISessionWorkbooks* session) : m_session(session)
{
    m_subject = m_session ? m_session->GetWorkbooksSubject() : nullptr;
    // These are the same masks that OnNotify tests: 0xC000 for the workbook list, 0x70000 for the
    // worksheets and 0x80000 for the shown worksheet. A new event needs a change in both places.
    if (m_subject) m_subject->Subscribe(this, 0xC000 | 0x70000 | 0x80000);
    // The splitter object exists from here on, before any window does, so its position and
    // single-pane mode can be set ahead of WM_CREATE.
    BuildSplitter();
    const struct {
        int id;
        int (CSessionWindow::*handler)(CVxlAction*);
    } actions[] = {
        {kCmdRenameWorkbook, &CSessionWindow::OnRenameWorkbook},
        {kCmdDeleteWorkbook, &CSessionWindow::OnDeleteWorkbook},
        {kCmdNewWorksheet, &CSessionWindow::OnNewWorksheet},
        {kCmdRenameWorksheet, &CSessionWindow::OnRenameWorksheet},
        {kCmdDeleteWorksheet, &CSessionWindow::OnDeleteWorksheet},
    };
    // Only these five commands get an action of this window's own. The other menu commands are
    // looked up in the profile's handler by AddMenuItem.
    for (const auto& entry : actions) {
        CVxlAction* action = GetActions()->AddAction(entry.id, 0, 0);
        action->OnExecute.SetOwned(MakeActionEvent(this, entry.handler));
    }
}

CSessionWindow::~CSessionWindow()
{
    // Unsubscribing comes first, so that the teardown below does not set off an Update on
    // half-dismantled parts.
    if (m_subject) m_subject->Unsubscribe(this, 0);
    if (m_current) m_current->Deactivate();
    // The canvases belong to their worksheets and the cursor-values window
    // to the profile: take them out before the window and its children go.
    for (CWorksheet* sheet : m_shownSheets) {
        if (CControlWindow* canvas = sheet->FindHostWindow(); canvas && canvas->m_hWnd) canvas->DestroyWindow();
    }
    // This must come before the splitter is deleted: it still sets the splitter's mode, and it
    // detaches the window, which Windows would otherwise destroy together with its parent pane.
    SetCursorValuesWindow(nullptr);
    m_workbookMenu.reset();
    m_worksheetMenu.reset();
    if (m_toolTip) ::DestroyWindow(m_toolTip);
    m_splitter->Delete();
    if (m_hWnd) DestroyWindow();
}

void CSessionWindow::BuildSplitter()
{
    m_splitter = new CVxlVSplitterPanel;
    m_splitter->SetSplitterExtendedStyle(CVxlVSplitterPanel::kSplitRightAligned);
    // Laid out first across the whole frame, before the docked panes take
    // their sides: the canvas keeps its default width when they do.
    m_splitter->SetFirstPaneKeepsPreferredUntilPlaced(true);
    m_splitter->SetBarEdgeStyle(BF_LEFT | BF_TOP);
    m_canvasPane = new CPaneHost(0, kCanvasDefaultWidth);
    m_valuesPane = new CPaneHost(1, 0);
    m_splitter->AddChild(m_canvasPane);
    m_splitter->AddChild(m_valuesPane);
}

HWND CSessionWindow::GetCanvasPane() const
{
    return m_canvasPane->GetHwnd();
}

HWND CSessionWindow::GetCursorValuesPane() const
{
    return m_valuesPane->GetHwnd();
}

// May be called before the pane has a window: the handle is then only stored, and WM_CREATE makes
// the call again. A window that is replaced is hidden and detached but not destroyed.
void CSessionWindow::SetCursorValuesWindow(HWND window)
{
    if (m_valuesWindow == window) return;
    // The owner may have destroyed the old window in the meantime, so the handle is tested before
    // it is used.
    if (m_valuesWindow && ::IsWindow(m_valuesWindow)) {
        ::ShowWindow(m_valuesWindow, SW_HIDE);
        ::SetParent(m_valuesWindow, nullptr);
    }
    m_valuesWindow = window;
    // The pane mode depends on whether a window is present, so the last wish is applied again.
    // With m_valuesShown true and a null window the mode is still 0.
    ShowCursorValues(m_valuesShown);
    if (!m_valuesWindow || !m_valuesPane->GetHwnd()) return;
    ::SetParent(m_valuesWindow, m_valuesPane->GetHwnd());
    // A child that joins a pane of unchanged size causes no WM_SIZE there, so it has to be fitted
    // explicitly.
    CPaneHost::FitChildren(m_valuesPane->GetHwnd());
    ::ShowWindow(m_valuesWindow, SW_SHOWNA);
}

void CSessionWindow::ShowCursorValues(bool show)
{
    // The wish is kept even when it cannot be met yet, so that SetCursorValuesWindow can apply it
    // once a window arrives.
    m_valuesShown = show;
    // With no cursor-values window there is nothing to show beside the
    // canvas: it takes the whole width.
    m_splitter->SetSinglePaneMode(show && m_valuesWindow ? CVxlVSplitterPanel::kBothPanes : 0);
}

int CSessionWindow::GetSplitterPos() const
{
    return m_splitter->GetAnchoredPos();
}

void CSessionWindow::SetSplitterPos(int width)
{
    m_splitter->SetAnchoredPos(width);
}

void CSessionWindow::SetDataAxisWindow(HWND window, int height)
{
    m_dataAxis = window;
    // Without a window the height counts as 0, so StripTop closes the gap whatever height was
    // passed.
    m_dataAxisHeight = window ? height : 0;
    // Before the frame exists the window is only remembered; WM_CREATE gives it its parent.
    if (m_dataAxis && m_hWnd) ::SetParent(m_dataAxis, m_hWnd);
    Layout();
}

HWND CSessionWindow::CreateView(HWND parent, const RECT& rect)
{
    RECT area = rect;
    return Create(parent, &area, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT);
}

// Puts the shortcut digit that TranslateAccelerator understands before the name. Number 1 gives a
// text such as "1: name", number 10 uses 0 because 10 % 10 is 0, and from 11 on there is no key,
// so the plain name is returned.
tstring CSessionWindow::NumberedText(int number, const tstring& name)
{
    if (number > 10) return name;
    tstring text;
    text.FormatResource(kIdsNumbered, number % 10, name.c_str());
    // Covers a resource format that yields no text, so that an entry does not end up blank.
    if (text.empty()) text.Format(L"%i: %s", number % 10, name.c_str());
    return text;
}

// True means the message is done and result holds its answer; false leaves it to further
// processing.
bool CSessionWindow::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD)
{
    switch (message) {
    case WM_CREATE:
        // Without a control session there are no color schemes, so no range key is made and
        // RangeKeyHeight stays 0.
        if (IControlSession* schemes = m_session ? m_session->GetControlSession() : nullptr) {
            m_rangeKey = std::make_unique<CRangeKey>();
            m_rangeKey->SetColorSchemes(schemes->GetComponentColorScheme(), schemes->GetIndexedColorScheme(1));
            m_rangeKey->SetParentHwnd(hwnd);
            m_rangeKey->Create();
            m_rangeKey->m_itemEvent.AppendHandler(
                std::make_unique<CBasicEventHandler<CSessionWindow>>(this, &CSessionWindow::OnRangeKeyItem));
        }
        m_chooser = ::CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0,
                                      0, kChooserWidth, 200, hwnd, reinterpret_cast<HMENU>(kChooserId),
                                      ::GetModuleHandleW(nullptr), nullptr);
        m_tabs = ::CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, kChooserWidth, 0,
                                   100, kStripHeight, hwnd, reinterpret_cast<HMENU>(kTabsId),
                                   ::GetModuleHandleW(nullptr), nullptr);
        ::SendMessageW(m_chooser, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), 0);
        ::SendMessageW(m_tabs, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), 0);
        m_splitter->SetParentHwnd(hwnd);
        m_splitter->CalcDefaultSize();
        if (!m_splitter->Create()) {
            // Answering WM_CREATE with -1 makes Windows destroy the frame again and the creation
            // call return null.
            result = -1;
            return true;
        }
        // The window was handed over before its pane existed. The member is cleared first because
        // SetCursorValuesWindow returns at once when given the handle it already holds.
        if (m_valuesWindow) {
            HWND window = m_valuesWindow;
            m_valuesWindow = nullptr;
            SetCursorValuesWindow(window);
        }
        if (m_dataAxis) ::SetParent(m_dataAxis, hwnd);
        m_toolTip = ::CreateWindowExW(WS_EX_TOOLWINDOW, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd, nullptr,
                                      ::GetModuleHandleW(nullptr), nullptr);
        AddChooserToolTip();
        // Flags raised before the window existed are still pending, since Update returns early
        // without one. They are worked off here, after the list, tabs and panes have been created.
        Update();
        result = 0;
        return true;
    case WM_SIZE:
        Layout();
        result = 0;
        return true;
    case kMsgOpenLayoutEditor:
        if (m_commands) {
            m_commands->OpenLayoutEditor(hwnd);
            // This is the member function, which passes the focus on to the active worksheet's
            // canvas.
            SetFocus();
        }
        result = 0;
        return true;
    case WM_COMMAND:
        if (LOWORD(wParam) == kChooserId && HIWORD(wParam) == CBN_SELCHANGE) {
            OnChooserChanged();
            result = 0;
            return true;
        }
        // Notifications from controls carry their window in lParam. A zero there means a menu or
        // accelerator command, and only those are run as actions.
        if (lParam == 0 && ExecuteAction(LOWORD(wParam))) {
            result = 0;
            return true;
        }
        return false;
    case WM_CONTEXTMENU: {
        const HWND source = reinterpret_cast<HWND>(wParam);
        // Clicks on a child window of the combo box count as clicks on the chooser. Menus for
        // other windows, such as a canvas, are not handled here.
        if (source != m_chooser && source != m_tabs && ::GetParent(source) != m_chooser) return false;
        OnContextMenu(source == m_tabs ? m_tabs : m_chooser, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        result = 0;
        return true;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == m_tabs && header->code == TCN_SELCHANGE) {
            OnTabSelected();
            result = 0;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

int CSessionWindow::RangeKeyHeight() const
{
    return m_rangeKey && m_rangeKey->GetHwnd() ? kRangeKeyHeight : 0;
}

int CSessionWindow::StripTop() const
{
    return RangeKeyHeight() + m_dataAxisHeight;
}

// Stacks the parts from the top: range key, data axis, the strip with list and tabs, then the
// splitter. With a range key of 30 and a data axis of 50, the strip starts at 80 and the splitter
// at 104.
void CSessionWindow::Layout()
{
    if (!m_hWnd) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int key = RangeKeyHeight();
    if (key > 0) ::MoveWindow(m_rangeKey->GetHwnd(), 0, 0, client.right, key, TRUE);
    if (m_dataAxis) ::MoveWindow(m_dataAxis, 0, key, client.right, m_dataAxisHeight, TRUE);
    // The chooser's height of 200 includes its drop-down list; the closed box takes up only the
    // strip.
    const int top = StripTop();
    ::MoveWindow(m_chooser, 0, top, kChooserWidth, 200, TRUE);
    ::MoveWindow(m_tabs, kChooserWidth, top, client.right - kChooserWidth, kStripHeight, TRUE);
    if (!m_splitter->GetHwnd()) return;
    // In a client area lower than the strip's end the bottom is raised to the top edge, so the
    // splitter gets a height of 0 and not a negative one. With the strip ending at 104 and a
    // client height of 90, both edges are 104.
    const RECT below{0, top + kStripHeight, client.right, std::max<LONG>(client.bottom, top + kStripHeight)};
    m_splitter->SetBounds(&below);
    // Canvases may have been created or moved in while the pane kept its size, and then no WM_SIZE
    // fits them.
    CPaneHost::FitChildren(m_canvasPane->GetHwnd());
}

// Works in three stages, each of which raises the flag of the next: a new workbook list needs new
// tabs, and new tabs need the shown worksheet chosen again. The order of the blocks therefore
// matters. m_updating makes a nested call, such as one from a notification during Activate, return
// at once.
void CSessionWindow::Update()
{
    if (!m_session || !m_hWnd || m_updating) return;
    m_updating = true;
    if (m_updateFlags & kUpdateWorkbooks) {
        // Emptying the list also drops its selection; the worksheet stage sets it again.
        platform::ComboBox(m_chooser).ResetContent();
        for (int i = 0; i < m_session->GetWorkbookCount(); ++i) {
            const tstring text = NumberedText(i + 1, m_session->GetWorkbookName(i));
            platform::ComboBox(m_chooser).AddString(text.c_str());
        }
        m_updateFlags = (m_updateFlags & ~kUpdateWorkbooks) | kUpdateWorksheets;
    }
    if (m_updateFlags & kUpdateWorksheets) {
        // Works on the old m_shownSheets, so it has to run before the loop below fills the list
        // anew.
        ClearPanels();
        const int book = m_session->GetActiveWorkbook();
        // A negative index means no workbook is active; the tabs then stay empty.
        if (book >= 0) {
            platform::ComboBox(m_chooser).SetCurSel(book);
            HWND pane = GetCanvasPane();
            RECT area{};
            ::GetClientRect(pane, &area);
            for (int i = 0; i < m_session->GetWorksheetCount(book); ++i) {
                CWorksheet* sheet = m_session->GetWorksheet(book, i);
                CControlWindow* canvas = sheet->GetHostWindow();
                // A canvas that already has a window is used again, and moved here if it sits
                // under another parent. All of them stay hidden until the next stage picks one.
                if (!canvas->m_hWnd) canvas->CreateCanvas(pane, &area);
                else if (::GetParent(canvas->m_hWnd) != pane) ::SetParent(canvas->m_hWnd, pane);
                ::ShowWindow(canvas->m_hWnd, SW_HIDE);
                canvas->SetTag(i);
                tstring text = NumberedText(i + 1, sheet->GetName());
                TCITEMW item{TCIF_TEXT | TCIF_PARAM};
                // The item structure wants a writable buffer, so the text is a local variable; the
                // tab control copies it on insertion.
                item.pszText = text.data();
                item.lParam = reinterpret_cast<LPARAM>(sheet);
                TabCtrl_InsertItem(m_tabs, i, &item);
                // The position in m_shownSheets equals the tab's index, which the next stage
                // relies on when it selects the tab.
                m_shownSheets.push_back(sheet);
            }
        }
        m_updateFlags = (m_updateFlags & ~kUpdateWorksheets) | kUpdateShown;
    }
    if (m_updateFlags & kUpdateShown) {
        CWorksheet* active = m_session->GetActiveWorksheet();
        // The old worksheet is deactivated before the new one is activated, and m_current is
        // cleared so that it does not linger when no worksheet is active.
        if (m_current && m_current != active) {
            m_current->Deactivate();
            m_current = nullptr;
        }
        if (active) {
            m_current = active;
            // Each worksheet has its own setting for the cursor values, so the splitter mode is
            // set again on every change.
            ShowCursorValues(active->GetShowCursorValues());
            for (size_t i = 0; i < m_shownSheets.size(); ++i) {
                CControlWindow* canvas = m_shownSheets[i]->FindHostWindow();
                const bool shown = m_shownSheets[i] == active;
                if (shown) TabCtrl_SetCurSel(m_tabs, static_cast<int>(i));
                if (canvas && canvas->m_hWnd) ::ShowWindow(canvas->m_hWnd, shown ? SW_SHOW : SW_HIDE);
            }
            active->Activate();
            if (CControlWindow* canvas = active->FindHostWindow()) canvas->SetFocus();
        }
        m_updateFlags &= ~kUpdateShown;
    }
    m_updating = false;
    // New canvases and a changed pane mode need placing, even though the frame itself has not
    // changed size.
    Layout();
}

// Hides the canvases without destroying them, as they belong to their worksheets. The worksheets
// must still be alive here. The flag makes the next Update rebuild the tabs.
void CSessionWindow::ClearPanels()
{
    TabCtrl_DeleteAllItems(m_tabs);
    for (CWorksheet* sheet : m_shownSheets) {
        CControlWindow* canvas = sheet->FindHostWindow();
        if (canvas && canvas->m_hWnd) ::ShowWindow(canvas->m_hWnd, SW_HIDE);
    }
    m_shownSheets.clear();
    m_updateFlags |= kUpdateWorksheets;
}

// Must run before a workbook or worksheet is deleted. Afterwards neither m_shownSheets nor
// m_current points to an object that may be freed.
void CSessionWindow::ReleaseShown()
{
    ClearPanels();
    // The shown worksheet may be the one about to go.
    if (m_current) {
        m_current->Deactivate();
        m_current = nullptr;
    }
}

void CSessionWindow::AddChooserToolTip()
{
    if (!m_toolTip) return;
    TTTOOLINFOW tool{TTTOOLINFOW_V2_SIZE};
    tool.hwnd = m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(m_chooser);
    tstring text = LoadResourceString(kIdsWorkbook);
    // TTF_IDISHWND says that uId is a window handle, and TTF_SUBCLASS lets the tooltip watch the
    // chooser's mouse messages itself, so none have to be relayed.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.lpszText = text.data();
    platform::ToolTipCtrl(m_toolTip).AddTool(&tool);
}

// The frame takes the focus first and keeps it when there is no active worksheet or it has no
// canvas.
void CSessionWindow::SetFocus()
{
    if (!m_hWnd) return;
    ::SetFocus(m_hWnd);
    if (m_session)
        if (CWorksheet* active = m_session->GetActiveWorksheet())
            if (CControlWindow* canvas = active->FindHostWindow()) canvas->SetFocus();
}

void CSessionWindow::OnChooserChanged()
{
    // Selections that arrive while Update is filling the controls are not passed back to the
    // session.
    if (m_updating || !m_session) return;
    const int index = platform::ComboBox(m_chooser).GetCurSel();
    // List positions equal workbook indexes because Update adds the names in order. An empty
    // selection gives -1 and is ignored.
    if (index >= 0) m_session->SetActiveWorkbook(index);
}

void CSessionWindow::OnTabSelected()
{
    if (m_updating || !m_session || m_session->GetActiveWorkbook() < 0) return;
    const int index = TabCtrl_GetCurSel(m_tabs);
    if (index >= 0) m_session->SetActiveWorksheet(index);
}

// Registered accelerators go first. After that a plain digit picks a worksheet and Ctrl with a
// digit a workbook, numbered as in NumberedText.
bool CSessionWindow::TranslateAccelerator(MSG* message)
{
    if (CActionHandler::TranslateAccelerator(message)) return true;
    if (!message || message->message != WM_KEYDOWN) return false;
    const WPARAM key = message->wParam;
    // The virtual key codes of the upper digit row equal the characters '0' to '9'. The numeric
    // keypad has codes of its own and does not match.
    if (key < '0' || key > '9') return false;
    // A digit typed into an edit box is text, not a shortcut.
    wchar_t className[32] = {};
    ::GetClassNameW(::GetFocus(), className, 32);
    if (::lstrcmpiW(className, L"Edit") == 0) return false;
    // '1' gives index 0 and '9' gives 8, while '0' stands for the tenth entry, index 9.
    const int index = key == '0' ? 9 : static_cast<int>(key - '1');
    if (!m_session) return true;
    // The key state that belongs to this message, not the keyboard's now.
    if (::GetKeyState(VK_CONTROL) < 0) {
        if (index < m_session->GetWorkbookCount()) m_session->SetActiveWorkbook(index);
    } else {
        const int book = m_session->GetActiveWorkbook();
        if (book >= 0 && index < m_session->GetWorksheetCount(book)) m_session->SetActiveWorksheet(index);
    }
    // The digit is consumed even when no entry has that number.
    return true;
}

IActionHandler* CSessionWindow::GetParentHandler()
{
    return m_session ? m_session->GetProfileActionHandler() : nullptr;
}

// Null until Update has shown a worksheet, and again after ReleaseShown.
HWND CSessionWindow::GetAcceleratorWindow()
{
    CWorksheet* current = m_current;
    CControlWindow* canvas = current ? current->FindHostWindow() : nullptr;
    return canvas ? canvas->m_hWnd : nullptr;
}

// One notification may raise several flags. Update is called for any subject, so flags left
// pending are worked off too.
void CSessionWindow::OnNotify(ISubject* subject, DWORD events)
{
    if (subject && subject->GetTypeId() == kWorkbooksSubjectType) {
        if (events & 0xC000) m_updateFlags |= kUpdateWorkbooks;
        if (events & 0x70000) m_updateFlags |= kUpdateWorksheets;
        if (events & 0x80000) m_updateFlags |= kUpdateShown;
    }
    Update();
}

// Looks for the action in this window first and then in the profile. A command found in neither
// gets no menu item, and its separator is dropped with it.
void CSessionWindow::AddMenuItem(CVxlPopupMenu* menu, int commandId, bool separatorAfter)
{
    IVxlAction* action = GetActions()->FindAction(commandId);
    if (!action) {
        IActionHandler* profile = GetParentHandler();
        IVxlActionList* actions = profile ? profile->GetActions() : nullptr;
        action = actions ? actions->FindAction(commandId) : nullptr;
    }
    if (!action) return;
    auto item = std::make_unique<CVxlMenuItem>(action);
    item->SetSeparatorAfter(separatorAfter);
    menu->AddChild(std::move(item));
}

// Reaches only this window's own actions; those taken from the profile keep their state.
void CSessionWindow::SetEnabled(int commandId, bool enabled)
{
    if (CVxlAction* action = GetActions()->FindAction(commandId)) action->SetEnabled(enabled);
}

CVxlPopupMenu* CSessionWindow::PrepareWorkbookMenu()
{
    // The menu is built once and kept, while the enabled states below are worked out afresh each
    // time it opens.
    if (!m_workbookMenu) {
        m_workbookMenu = std::make_unique<CVxlPopupMenu>();
        AddMenuItem(m_workbookMenu.get(), kCmdNewWorkbook, true);
        AddMenuItem(m_workbookMenu.get(), kCmdRenameWorkbook, false);
        AddMenuItem(m_workbookMenu.get(), kCmdDeleteWorkbook, true);
        AddMenuItem(m_workbookMenu.get(), kCmdLayoutEditor, false);
    }
    const bool commands = m_commands && m_session;
    SetEnabled(kCmdRenameWorkbook, commands && m_session->GetActiveWorkbook() >= 0);
    // The last remaining workbook cannot be deleted from the menu.
    SetEnabled(kCmdDeleteWorkbook, commands && m_session->GetWorkbookCount() > 1);
    return m_workbookMenu.get();
}

CVxlPopupMenu* CSessionWindow::PrepareWorksheetMenu(POINT screen)
{
    if (!m_worksheetMenu) {
        m_worksheetMenu = std::make_unique<CVxlPopupMenu>();
        AddMenuItem(m_worksheetMenu.get(), kCmdNewWorksheet, true);
        AddMenuItem(m_worksheetMenu.get(), kCmdRenameWorksheet, false);
        AddMenuItem(m_worksheetMenu.get(), kCmdDeleteWorksheet, true);
        AddMenuItem(m_worksheetMenu.get(), kCmdLayoutEditor, false);
    }
    TCHITTESTINFO hit{};
    hit.pt = screen;
    ::ScreenToClient(m_tabs, &hit.pt);
    // The hit test gives -1 beside the tabs, where only a new worksheet can be offered.
    const bool onTab = TabCtrl_HitTest(m_tabs, &hit) >= 0;
    // Without a session the index is -1, which makes commands false, so the test of the worksheet
    // count below never reaches a null session.
    const int book = m_session ? m_session->GetActiveWorkbook() : -1;
    const bool commands = m_commands && book >= 0;
    SetEnabled(kCmdNewWorksheet, commands);
    SetEnabled(kCmdRenameWorksheet, commands && onTab);
    SetEnabled(kCmdDeleteWorksheet, commands && onTab && m_session->GetWorksheetCount(book) > 1);
    return m_worksheetMenu.get();
}

void CSessionWindow::OnContextMenu(HWND source, POINT screen)
{
    // From the keyboard (-1, -1): under the control's top left corner.
    if (screen.x == -1 && screen.y == -1) {
        RECT rect{};
        ::GetWindowRect(source, &rect);
        screen = POINT{rect.left, rect.bottom};
    }
    ShowMenu(source == m_tabs ? PrepareWorksheetMenu(screen) : PrepareWorkbookMenu(), screen);
}

void CSessionWindow::ShowMenu(CVxlPopupMenu* menu, POINT screen)
{
    menu->Attach();
    if (!menu->GetHandle()) return;
    // TPM_RETURNCMD makes the call return the chosen id without sending WM_COMMAND, so the command
    // is run below. A return of 0 means that nothing was chosen.
    const int command = static_cast<int>(
        ::TrackPopupMenu(menu->GetHandle(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr));
    if (command == 0) return;
    int result = 0;
    menu->ExecuteCommand(command, &result, &screen);
}

int CSessionWindow::OnRenameWorkbook(CVxlAction*)
{
    if (m_commands && m_session && m_session->GetActiveWorkbook() >= 0) m_commands->RenameWorkbook(m_hWnd);
    return 0;
}

int CSessionWindow::OnDeleteWorkbook(CVxlAction*)
{
    if (!m_commands || !m_session || m_session->GetActiveWorkbook() < 0) return 0;
    // The question comes before the release, so a refusal leaves the view untouched.
    if (!m_commands->ConfirmDeleteWorkbook(m_hWnd)) return 0;
    ReleaseShown();
    m_commands->DeleteWorkbook();
    return 0;
}

int CSessionWindow::OnNewWorksheet(CVxlAction*)
{
    if (m_commands && m_session && m_session->GetActiveWorkbook() >= 0) m_commands->AddWorksheet(m_hWnd);
    return 0;
}

int CSessionWindow::OnRenameWorksheet(CVxlAction*)
{
    if (m_commands && m_session && m_session->GetActiveWorksheet()) m_commands->RenameWorksheet(m_hWnd);
    return 0;
}

int CSessionWindow::OnDeleteWorksheet(CVxlAction*)
{
    if (!m_commands || !m_session || !m_session->GetActiveWorksheet()) return 0;
    // As with workbooks, the view lets go of its worksheets only after a yes and before the
    // deletion.
    if (!m_commands->ConfirmDeleteWorksheet(m_hWnd)) return 0;
    ReleaseShown();
    m_commands->DeleteWorksheet();
    return 0;
}

int CSessionWindow::OnRangeKeyItem(INT_PTR, INT_PTR item, INT_PTR)
{
    // The second event argument carries a pointer to the range key item; a null one is ignored.
    if (m_commands && item) m_commands->EditRangeKeyColor(m_hWnd, reinterpret_cast<CRangeKeyItem*>(item)->GetColorIndex());
    return 0;
}
