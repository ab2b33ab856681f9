/*
 * Runs a modal dialog whose controls live in a root panel, with a message loop of its own. DoModal
 * disables the owner, creates the window from a template and pumps messages until m_endCode is
 * non-zero; OnOK, OnCancel and CloseDialog record that code and leave the destruction of the
 * window to DoModal. Focus changes go through FollowFocus, which moves the default look between
 * the push buttons. A resizable dialog with a component name loads its placement from the registry
 * on initialisation and stores it when it ends.
 */
#include "ui/dialogs/VxlBaseDialog.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "core/AppContext.h"
#include "core/TextConversion.h"
#include "platform/ModuleInstance.h"
#include "interfaces/window/IVxlPushButton.h"
#include "ui/theme/VxlTheme.h"
#include "ui/controls/VxlView.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"

namespace {

constexpr DWORD kPositionCapacity = 256;

// The key under HKEY_CURRENT_USER that the application keeps its settings
// in; empty without one.
std::wstring ApplicationKey()
{
    IAppContext* context = GetAppContext();
    const wchar_t* key = context ? context->GetRegistryKey() : nullptr;
    return key ? key : L"";
}

// Climbs from a child control to the first window without WS_CHILD, as that is the one to disable
// while the dialog is up. A null owner, or a chain that ends in null, falls back on the main
// window, which may be null too.
HWND TopLevelOwner(HWND owner)
{
    HWND top = owner;
    while (top && (::GetWindowLongPtrW(top, GWL_STYLE) & WS_CHILD)) top = ::GetParent(top);
    if (!top) {
        IAppContext* context = GetAppContext();
        top = context ? context->GetMainWindow() : nullptr;
    }
    return top;
}

// The window size around a client area of cx x cy: frame and caption added.
SIZE FramedSize(int cx, int cy)
{
    // With 4-pixel frames and a 23-pixel caption, a client area of 200 x 100 gives 208 x 131.
    return SIZE{cx + 2 * ::GetSystemMetrics(SM_CXFRAME),
                cy + ::GetSystemMetrics(SM_CYCAPTION) + 2 * ::GetSystemMetrics(SM_CYFRAME)};
}

bool IsPushButton(HWND window)
{
    return (::SendMessageW(window, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// Every push button in the dialog that shows the default look, but one.
void UndefaultPushButtons(HWND dialog, HWND keep)
{
    struct Walk {
        HWND keep;
        static BOOL CALLBACK Visit(HWND window, LPARAM param)
        {
            const auto* walk = reinterpret_cast<const Walk*>(param);
            if (window != walk->keep && (::SendMessageW(window, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
                platform::Button(window).SetButtonStyle(BS_PUSHBUTTON);
            return TRUE;
        }
    } walk{keep};
    ::EnumChildWindows(dialog, &Walk::Visit, reinterpret_cast<LPARAM>(&walk));
}

// The dialog's tab stops in tab order, one per radio group: its checked
// button, or its first while none is checked (the system's own walk skips
// an unchecked group altogether).
void CollectTabStops(HWND parent, std::vector<HWND>& stops)
{
    std::vector<HWND> group;
    const auto closeGroup = [&] {
        if (group.empty()) return;
        HWND chosen = group.front();
        for (HWND radio : group) {
            if (platform::Button(radio).GetCheck() == BST_CHECKED) {
                chosen = radio;
                break;
            }
        }
        stops.push_back(chosen);
        group.clear();
    };
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
        // Hidden or disabled children are skipped before the group test, so one between two radio
        // buttons does not split their group.
        if ((style & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) continue;
        const bool radio = (::SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
        // A control that is not a radio button, or a radio button with WS_GROUP, ends the group
        // collected so far. Radio buttons A, B and C with B checked, followed by an edit with
        // WS_TABSTOP, give the stops B and edit.
        if (!radio || (style & WS_GROUP)) closeGroup();
        if (radio) {
            group.push_back(child);
        } else if (::GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
            CollectTabStops(child, stops);
        } else if (style & WS_TABSTOP) {
            stops.push_back(child);
        }
    }
    // A group at the end of the children has no later control to close it.
    closeGroup();
}

// The tab stop after (before) the one holding the focus, round the ends.
HWND NextTabStop(HWND dialog, HWND focus, bool previous)
{
    std::vector<HWND> stops;
    CollectTabStops(dialog, stops);
    if (stops.empty()) return nullptr;
    const auto count = static_cast<int>(stops.size());
    for (int i = 0; i < count; ++i) {
        // IsChild covers a focus inside a composite control, such as the edit of a combo box. With
        // three stops, going back from index 0 gives (0 + 2) % 3 = 2, and going on from index 2
        // gives (2 + 1) % 3 = 0; adding count - 1 avoids a negative remainder.
        if (stops[i] == focus || ::IsChild(stops[i], focus))
            return stops[static_cast<size_t>((i + (previous ? count - 1 : 1)) % count)];
    }
    return previous ? stops.back() : stops.front();
}

// A key for one of the dialog's own tips or balloons (which took the
// activation when the user clicked it) goes to the dialog, which takes the
// activation back: Escape and Enter act on the dialog.
void ReclaimKeyOfTip(HWND dialog, MSG& message)
{
    if (!dialog || message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return;
    HWND target = message.hwnd;
    if (!target || target == dialog || ::IsChild(dialog, target)) return;
    // Only tips: a list a control drops down keeps the keys it takes.
    wchar_t className[64] = {};
    ::GetClassNameW(target, className, 64);
    if (_wcsicmp(className, TOOLTIPS_CLASSW) != 0) return;
    // The tip may belong to a control rather than to the dialog, so the owner chain is followed
    // until it meets the dialog or one of its descendants. A tip of another window keeps its key.
    HWND owner = ::GetWindow(target, GW_OWNER);
    while (owner && owner != dialog && !::IsChild(dialog, owner)) owner = ::GetWindow(owner, GW_OWNER);
    if (!owner) return;
    ::SetActiveWindow(dialog);
    HWND focus = ::GetFocus();
    // Redirecting the message lets IsDialogMessageW in DoModal treat it as typed in the dialog.
    message.hwnd = focus && ::IsChild(dialog, focus) ? focus : dialog;
}

} // namespace

CVxlBaseDialog::CVxlBaseDialog() : m_allowResize("AllowResize", false, &m_properties), m_rootPanel(new CVxlPanel)
{
    m_allowResize.SetChangeCallback(MakeNotifyEvent(this, &CVxlBaseDialog::OnAllowResizeChanged));
    m_placement.length = sizeof(m_placement);
    m_placement.showCmd = SW_SHOWNORMAL;
    m_defaultCX.Assign(100);
    m_defaultCY.Assign(100);
    SetBackgroundColor(::GetSysColor(COLOR_BTNFACE));
    m_rootPanel->m_border.Assign(8);
    m_rootPanel->SetParent(this);
}

CVxlBaseDialog::~CVxlBaseDialog()
{
    // The window goes first: its WM_DESTROY leads to DestroyControls, which still needs
    // m_rootPanel.
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    CVxlPanel* root = m_rootPanel;
    m_rootPanel = nullptr;
    root->Delete();
}

void CVxlBaseDialog::OnAllowResizeChanged()
{
    m_templateId = m_allowResize.GetValue() ? kResizableTemplate : kFixedTemplate;
}

void CVxlBaseDialog::OnIconChanged()
{
    CVxlWindow::OnIconChanged();
    if (m_hWnd) SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(GetIcon()));
}

void CVxlBaseDialog::SetDefaultButton(IVxlPushButton* button)
{
    SetDefaultButtonOr(button, nullptr);
}

// A null button means the fallback. The old default loses its mark before the new one gets it, and
// when the new one has no dialog item the fallback's mark is cleared too. SetDefault(true) must
// stay last, as button and fallback can be the same object.
void CVxlBaseDialog::SetDefaultButtonOr(IVxlPushButton* button, IVxlPushButton* fallback)
{
    if (!button) button = fallback;
    if (m_defaultButton) m_defaultButton->SetDefault(false);
    m_defaultButton = button;
    if (!button) return;
    const int id = button->GetId();
    if (m_hWnd && id != 0 && ::GetDlgItem(m_hWnd, id)) {
        SendMessage(DM_SETDEFID, static_cast<WPARAM>(id));
    } else if (fallback) {
        if (m_hWnd) SendMessage(DM_SETDEFID, 0);
        fallback->SetDefault(false);
    }
    button->SetDefault(true);
}

void CVxlBaseDialog::FocusControl(HWND control)
{
    // WM_NEXTDLGCTL rather than a plain SetFocus, so that OnNextDialogControl also selects an
    // edit's text and updates the default look.
    if (m_hWnd && control) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

HWND CVxlBaseDialog::GetDefaultButtonWindow()
{
    if (auto* window = dynamic_cast<IVxlWindow*>(m_defaultButton)) {
        if (HWND hwnd = window->GetHwnd()) return hwnd;
    }
    const LRESULT id = SendMessage(DM_GETDEFID);
    return HIWORD(id) == DC_HASDEFID ? ::GetDlgItem(m_hWnd, LOWORD(id)) : nullptr;
}

void CVxlBaseDialog::FollowFocus()
{
    HWND focus = ::GetFocus();
    // Recorded even when the focus is outside the dialog, so that DoModal's loop does not call
    // again until it changes.
    m_followedFocus = focus;
    if (!m_hWnd || !focus || !::IsChild(m_hWnd, focus)) return;
    HWND target = IsPushButton(focus) ? focus : GetDefaultButtonWindow();
    UndefaultPushButtons(m_hWnd, target);
    if (target && (::SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
        platform::Button(target).SetButtonStyle(BS_DEFPUSHBUTTON);
}

// The dialog manager's own handling keeps a focused button's default look
// when the focus moves on to a control that is not a push button; here the
// dialog's default gets it back.
void CVxlBaseDialog::OnNextDialogControl(WPARAM target, bool isHandle)
{
    // In WM_NEXTDLGCTL without a handle, a non-zero target asks for the previous control and zero
    // for the next.
    HWND next = isHandle ? reinterpret_cast<HWND>(target) : NextTabStop(m_hWnd, ::GetFocus(), target != 0);
    if (next) {
        // An edit reached this way is selected whole, as the dialog manager does.
        if (::SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) platform::Edit(next).SetSel(0, -1, true);
        ::SetFocus(next);
    }
    FollowFocus();
}

// Returns the end code, kEndedByQuit when the window cannot be created, or 0 when a quit message
// or the loss of the window ends the loop before a code was set.
int CVxlBaseDialog::DoModal(HWND owner)
{
    HWND topLevel = TopLevelOwner(owner);
    // EnableWindow returns zero for a window that was enabled. disabledOwner is therefore true
    // only if this call did the disabling, and a nested dialog does not enable an owner that an
    // outer one disabled.
    const bool disabledOwner =
        topLevel && topLevel != ::GetDesktopWindow() && ::IsWindowEnabled(topLevel) && !::EnableWindow(topLevel, FALSE);

    m_endCode = 0;
    if (!CreateFromTemplate(platform::ModuleInstance(), m_templateId, owner)) {
        if (disabledOwner) ::EnableWindow(topLevel, TRUE);
        return kEndedByQuit;
    }
    // OnInitDialog has already run during creation, so a stored placement is in m_placement by
    // now; an empty rectangle means there is none.
    if (::IsRectEmpty(&m_placement.rcNormalPosition)) {
        ShowWindow(SW_SHOWNORMAL);
    } else {
        ::SetWindowPlacement(m_hWnd, &m_placement);
        if (m_placement.showCmd == SW_SHOWMINIMIZED || m_placement.showCmd == SW_SHOWMAXIMIZED) CheckPlacement();
    }

    while (m_endCode == 0 && m_hWnd) {
        MSG message;
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The outer loop must end as well.
            if (got == 0) ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        // Accelerators come before IsDialogMessageW, which would otherwise take keys such as Enter
        // or the arrows. Handling a message can close the window, so m_hWnd is tested again after
        // each step.
        if (PreTranslateMessage(&message)) continue;
        ReclaimKeyOfTip(m_hWnd, message);
        if (!m_hWnd || !::IsDialogMessageW(m_hWnd, &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        // A click moves the focus without the dialog manager.
        if (m_hWnd && ::GetFocus() != m_followedFocus) FollowFocus();
    }

    // The owner is enabled before the dialog is hidden; were it still disabled, Windows would
    // activate some other window.
    if (disabledOwner) ::EnableWindow(topLevel, TRUE);
    if (m_hWnd && topLevel && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(topLevel);
    if (m_hWnd) {
        ShowWindow(SW_HIDE);
        ::DestroyWindow(m_hWnd);
    }
    return m_endCode;
}

// Returns false so that the WM_INITDIALOG handler puts the focus in the root panel, unless a
// control of the dialog already has it.
bool CVxlBaseDialog::OnInitDialog()
{
    RestorePlacement();
    SetWindowText(GetLabel());
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(GetIcon()));
    CreateControls();
    return false;
}

void CVxlBaseDialog::CreateControls()
{
    m_rootPanel->Create();
}

void CVxlBaseDialog::DestroyControls()
{
    m_rootPanel->DestroyWindow();
}

bool CVxlBaseDialog::OnOK()
{
    if (!ValidateChanges()) return false;
    // Set before ApplyChanges, so a CloseDialog call made from there replaces it.
    m_endCode = kEndedByOK;
    ApplyChanges();
    StorePlacement();
    return true;
}

void CVxlBaseDialog::OnCancel()
{
    m_endCode = kEndedByCancel;
    StorePlacement();
}

void CVxlBaseDialog::CloseDialog(int code)
{
    // Zero is how the loop in DoModal recognises a dialog that is still open.
    if (code == 0) return;
    m_endCode = code;
    StorePlacement();
}

void CVxlBaseDialog::ShowHelp(int helpId)
{
    // Without the host's main frame there is no help to show.
    IAppContext* context = GetAppContext();
    if (IConsole* frame = context ? context->GetMainFrame() : nullptr) frame->ShowHelp(helpId);
}

bool CVxlBaseDialog::PreTranslateMessage(MSG* message)
{
    if (!m_hWnd || !message || !::IsChild(m_hWnd, message->hwnd)) return false;
    if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) return false;
    IActionHandler* actions = GetActionHandler();
    return actions && actions->TranslateAccelerator(message);
}

void CVxlBaseDialog::RestorePlacement()
{
    if (!m_allowResize.GetValue() || m_componentName.GetValue().empty()) return;
    const std::wstring application = ApplicationKey();
    if (application.empty()) return;
    platform::RegKey applicationKey;
    if (applicationKey.Open(HKEY_CURRENT_USER, application.c_str(), KEY_READ) != ERROR_SUCCESS) return;
    platform::RegKey componentKey;
    if (componentKey.Open(applicationKey, FromUtf8(m_componentName.GetValue()).c_str(), KEY_READ | KEY_WRITE) !=
        ERROR_SUCCESS)
        return;
    LoadPlacement(componentKey);
}

void CVxlBaseDialog::LoadPlacement(platform::RegKey& key)
{
    std::wstring text;
    if (key.QueryString(L"Position", text, kPositionCapacity)) {
        RECT& normal = m_placement.rcNormalPosition;
        swscanf(text.c_str(), L"%ld,%ld,%ld,%ld", &normal.left, &normal.top, &normal.right, &normal.bottom);
    }
    DWORD showCmd = 0;
    // A missing ShowCmd stands for a normal window, since SavePlacement deletes it then; showCmd
    // and the two points keep their present values.
    if (!key.QueryDWORD(L"ShowCmd", showCmd)) return;
    m_placement.showCmd = showCmd;
    if (key.QueryString(L"MinPoint", text, kPositionCapacity))
        swscanf(text.c_str(), L"%ld,%ld", &m_placement.ptMinPosition.x, &m_placement.ptMinPosition.y);
    if (key.QueryString(L"MaxPoint", text, kPositionCapacity))
        swscanf(text.c_str(), L"%ld,%ld", &m_placement.ptMaxPosition.x, &m_placement.ptMaxPosition.y);
}

void CVxlBaseDialog::StorePlacement()
{
    if (!m_allowResize.GetValue() || m_componentName.GetValue().empty() || !m_hWnd) return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!::GetWindowPlacement(m_hWnd, &placement)) return;
    // Kept in memory before the registry is tried, so this object has the latest placement even if
    // nothing can be written.
    m_placement = placement;
    const std::wstring application = ApplicationKey();
    if (application.empty()) return;
    platform::RegKey applicationKey;
    if (applicationKey.Create(HKEY_CURRENT_USER, application.c_str()) != ERROR_SUCCESS) return;
    platform::RegKey componentKey;
    if (componentKey.Create(applicationKey, FromUtf8(m_componentName.GetValue()).c_str()) != ERROR_SUCCESS) return;
    SavePlacement(componentKey);
}

void CVxlBaseDialog::SavePlacement(platform::RegKey& key)
{
    const RECT& normal = m_placement.rcNormalPosition;
    key.SetString(L"Position", FormatString(L"%ld,%ld,%ld,%ld", normal.left, normal.top, normal.right, normal.bottom));
    if (m_placement.showCmd == SW_SHOWNORMAL)
        key.DeleteValue(L"ShowCmd");
    else
        key.SetDWORD(L"ShowCmd", m_placement.showCmd);
    const DWORD style = m_hWnd ? GetStyle() : 0;
    if (style & WS_MINIMIZEBOX)
        key.SetString(L"MinPoint", FormatString(L"%ld,%ld", m_placement.ptMinPosition.x, m_placement.ptMinPosition.y));
    if (style & WS_MAXIMIZEBOX)
        key.SetString(L"MaxPoint", FormatString(L"%ld,%ld", m_placement.ptMaxPosition.x, m_placement.ptMaxPosition.y));
}

SIZE CVxlBaseDialog::GetMinTrackSize()
{
    SIZE content{};
    m_rootPanel->GetDefaultSize(&content);
    return FramedSize(content.cx, content.cy);
}

void CVxlBaseDialog::CheckPlacement()
{
    if (!m_hWnd) return;
    RECT window{};
    GetWindowRect(&window);
    m_rootPanel->CalcDefaultSize();
    const SIZE minimum = GetMinTrackSize();
    const int cxs = ::GetSystemMetrics(SM_CXSCREEN);
    const int cys = ::GetSystemMetrics(SM_CYSCREEN);
    const RECT screen{cxs - ::GetSystemMetrics(SM_CXVIRTUALSCREEN), cys - ::GetSystemMetrics(SM_CYVIRTUALSCREEN), cxs,
                      cys};
    // The stored rectangle is checked against the screen: the system may
    // already have moved the window itself onto the screen.
    RECT overlap{};
    const RECT& stored = m_placement.rcNormalPosition;
    // All the tests must pass for the placement to stand; one failure sizes the dialog to its
    // content. A dialog that may not be resized fails the first test, so it is sized and centred
    // anew whenever it is shown.
    const bool keep = m_allowResize.GetValue() && !::IsRectEmpty(&stored) &&
                      window.right - window.left >= minimum.cx && window.bottom - window.top >= minimum.cy &&
                      ::IntersectRect(&overlap, &window, &screen) && ::IntersectRect(&overlap, &stored, &screen);
    if (!keep) SizeToContent();
}

void CVxlBaseDialog::SizeToContent()
{
    if (!m_hWnd) return;
    m_rootPanel->CalcDefaultSize();
    SIZE content{};
    m_rootPanel->GetDefaultSize(&content);
    // Each axis is taken separately: content of 150 x 80 with defaults of 100 x 100 gives a client
    // area of 150 x 100.
    const SIZE window = FramedSize(std::max<int>(content.cx, m_defaultCX.GetValue()),
                                   std::max<int>(content.cy, m_defaultCY.GetValue()));
    SetWindowPos(nullptr, 0, 0, window.cx, window.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow(::GetWindow(m_hWnd, GW_OWNER));
}

void CVxlBaseDialog::Layout()
{
    RECT client{};
    GetClientRect(&client);
    m_rootPanel->CalcDefaultSize();
    m_rootPanel->SetBounds(&client);
    if (m_templateId != kResizableTemplate) return;
    HWND grip = ::GetDlgItem(m_hWnd, kSizeGripId);
    if (!grip) return;
    RECT gripRect{};
    ::GetWindowRect(grip, &gripRect);
    // The grip keeps its size and moves to the lower right corner: one of 16 x 16 in a client area
    // of 300 x 200 goes to (284, 184). HWND_BOTTOM keeps it behind the other controls.
    const int cx = gripRect.right - gripRect.left;
    const int cy = gripRect.bottom - gripRect.top;
    ::SetWindowPos(grip, HWND_BOTTOM, client.right - cx, client.bottom - cy, cx, cy, SWP_NOACTIVATE);
}

bool CVxlBaseDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT code = HIWORD(wParam);
    const UINT id = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    if (code == 0 && id == IDOK) {
        HWND focus = ::GetFocus();
        // Moving the focus to the button first lets the control being edited see its focus loss
        // before OnOK validates. When OnOK refuses, the focus goes back, unless that control has
        // been destroyed meanwhile.
        if (control) ::SetFocus(control);
        if (!OnOK() && focus && ::IsWindow(focus)) ::SetFocus(focus);
        return true;
    }
    if (code == 0 && id == IDCANCEL) {
        OnCancel();
        return true;
    }
    // Notification code 1 without a control marks an accelerator, and the id is the action. It
    // counts as handled even without an action handler.
    if (code == 1 && !control) {
        if (IActionHandler* actions = GetActionHandler()) actions->ExecuteAction(static_cast<int>(id));
        return true;
    }
    return false;
}

// Returns true when the message is finished, with result as its answer; a break lets it go on to
// notification reflection.
bool CVxlBaseDialog::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD mapId)
{
    if (mapId != 0) return false;
    switch (message) {
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->code == TTN_GETDISPINFOW &&
            CVxlView::ForwardToolTipRequest(wParam, lParam, result))
            return true;
        break;
    case WM_SIZE:
        Layout();
        result = 0;
        return true;
    case WM_GETMINMAXINFO: {
        const SIZE minimum = GetMinTrackSize();
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = POINT{minimum.cx, minimum.cy};
        result = 0;
        return true;
    }
    case WM_COMMAND:
        if (OnCommand(wParam, lParam)) {
            result = 0;
            return true;
        }
        break;
    case WM_SHOWWINDOW:
        if (wParam) CheckPlacement();
        break;
    case WM_NEXTDLGCTL:
        OnNextDialogControl(wParam, LOWORD(lParam) != 0);
        result = 0;
        return true;
    case WM_INITDIALOG:
        // A dialog that put the focus on a control of its own keeps it.
        if (!OnInitDialog() && !::IsChild(hwnd, ::GetFocus())) m_rootPanel->SetFocus();
        FollowFocus();
        if (GetTheme().IsThemed()) GetTheme().EnableThemeDialogTexture(hwnd, ETDT_ENABLE);
        result = 0;
        return true;
    case WM_CREATE:
        CreateControls();
        result = 0;
        return true;
    case WM_DESTROY:
        DestroyControls();
        break;
    case WM_CLOSE:
        // The window is not destroyed here: the end code set by OnCancel makes DoModal do it.
        OnCancel();
        result = 0;
        return true;
    default:
        break;
    }
    return platform::ReflectNotifications(hwnd, message, wParam, lParam, result);
}
