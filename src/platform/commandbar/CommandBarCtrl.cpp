/*
 * Shows a menu as a toolbar with one button per top-level entry and opens an entry's submenu as a
 * popup below its button. The bars of a thread share two hooks: one watches queued messages for
 * Alt, F10 and mnemonics, the other watches a running menu loop for moves to another button.
 * OpenButtonMenu runs these loops one after another, and the hook only tells it where to go next.
 * Items become owner-drawn when their popup opens and are restored when the loop ends.
 */
#include "platform/commandbar/CommandBarCtrl.h"

#include <algorithm>
#include <cwctype>

namespace platform {

namespace {

// Marks messages that reach ProcessWindowMessage from the subclassed top-level window, as opposed
// to the bar's own.
constexpr DWORD kParentMap = 1;

// The bars of this thread and the hooks they share.
struct ThreadBars {
    std::vector<CommandBarCtrl*> bars;
    HHOOK getMessageHook = nullptr;
    HHOOK menuFilterHook = nullptr;
    CommandBarCtrl* tracking = nullptr;   // the bar whose menu loop runs
};

ThreadBars& Bars()
{
    // The hooks are set for one thread, so the list is kept per thread as well. A bar has to be
    // unregistered on the thread that registered it, or it would stay in the other thread's list.
    thread_local ThreadBars bars;
    return bars;
}

std::wstring MenuItemText(HMENU menu, UINT position)
{
    // Asked twice: without a buffer the system reports the length, then it copies the text. For
    // "File" the first call gives 4, so the second is offered 5 characters to include the
    // terminator.
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    if (!::GetMenuItemInfoW(menu, position, TRUE, &info) || info.cch == 0) return {};
    std::wstring text(info.cch + 1, L'\0');
    info.dwTypeData = text.data();
    info.cch += 1;
    ::GetMenuItemInfoW(menu, position, TRUE, &info);
    text.resize(info.cch);
    return text;
}

// The letter after the first single '&', lower case; 0 when none.
wchar_t Mnemonic(const std::wstring& text)
{
    // The bound keeps a lone '&' at the end from counting. In "Save && E&xit" the double '&' is
    // stepped over as a literal one, and the result is 'x'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] == L'&') {
            ++i;
            continue;
        }
        return static_cast<wchar_t>(std::towlower(text[i + 1]));
    }
    return 0;
}

} // namespace

CommandBarCtrl::CommandBarCtrl() : m_parentHook(this, kParentMap)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        m_menuFont = ::CreateFontIndirectW(&metrics.lfMenuFont);
}

CommandBarCtrl::~CommandBarCtrl()
{
    // Leaves the hooks' list first, so that they cannot call a bar that is being taken apart, and
    // takes the subclassing off before the window goes.
    Unregister();
    if (m_parentHook.m_hWnd) m_parentHook.UnsubclassWindow();
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    // With kCommandBarShareMenu the menu belongs to someone else and is left alone.
    if (m_menu && !(m_extendedStyle & kCommandBarShareMenu)) ::DestroyMenu(m_menu);
    DestroyImages();
    if (m_menuFont) ::DeleteObject(m_menuFont);
}

void CommandBarCtrl::DestroyImages()
{
    m_images.Destroy();
    m_imageIds.clear();
}

void CommandBarCtrl::SetImageSize(int cx, int cy)
{
    if (cx == m_imageSize.cx && cy == m_imageSize.cy) return;
    // An image list holds images of one size, so a new size drops the images together with their
    // ids and they have to be added again.
    DestroyImages();
    m_imageSize = SIZE{cx, cy};
}

HWND CommandBarCtrl::CreateControl(RegisteredWindowClass& windowClass, const WindowClassInfo& info, HWND parent,
                                   DWORD style, UINT id)
{
    if (!CreateBound(windowClass, info, parent, nullptr, nullptr, style | TBSTYLE_FLAT | TBSTYLE_LIST, 0, id))
        return nullptr;
    // A toolbar has to be told the size of the button structure before buttons are added.
    SetButtonStructSize();
    SetBitmapSize(0, 0);
    // The top-level window is watched for the toolbar's custom-draw notifications and for
    // activation. A bar that is itself top-level has no such window to subclass.
    if (HWND top = GetTopLevelParent(); top && top != m_hWnd) m_parentHook.SubclassWindow(top);
    Register();
    return m_hWnd;
}

HWND CommandBarCtrl::GetTopLevelParent() const
{
    return m_hWnd ? ::GetAncestor(m_hWnd, GA_ROOT) : nullptr;
}

void CommandBarCtrl::Register()
{
    if (m_registered) return;
    ThreadBars& bars = Bars();
    // The first bar of the thread installs the hooks, and Unregister removes them with the last.
    if (bars.bars.empty()) {
        bars.getMessageHook = ::SetWindowsHookExW(WH_GETMESSAGE, &GetMessageHook, nullptr, ::GetCurrentThreadId());
        bars.menuFilterHook = ::SetWindowsHookExW(WH_MSGFILTER, &MenuFilterHook, nullptr, ::GetCurrentThreadId());
    }
    bars.bars.push_back(this);
    m_registered = true;
}

void CommandBarCtrl::Unregister()
{
    if (!m_registered) return;
    ThreadBars& bars = Bars();
    bars.bars.erase(std::remove(bars.bars.begin(), bars.bars.end(), this), bars.bars.end());
    // The menu filter hook calls through this pointer, so it must not go on naming a bar that has
    // left.
    if (bars.tracking == this) bars.tracking = nullptr;
    if (bars.bars.empty()) {
        if (bars.getMessageHook) ::UnhookWindowsHookEx(bars.getMessageHook);
        if (bars.menuFilterHook) ::UnhookWindowsHookEx(bars.menuFilterHook);
        bars.getMessageHook = bars.menuFilterHook = nullptr;
    }
    m_registered = false;
}

// Unless the menu is shared, the bar owns it from here on and destroys it when another replaces
// it. Attaching the same menu again only rebuilds the buttons, which is how changed entries get
// onto the bar.
bool CommandBarCtrl::AttachMenu(HMENU menu)
{
    if (!m_hWnd) return false;
    if (m_menu && m_menu != menu && !(m_extendedStyle & kCommandBarShareMenu)) ::DestroyMenu(m_menu);
    m_menu = menu;
    ::SendMessageW(m_hWnd, WM_SETREDRAW, FALSE, 0);
    // Deleted from the end, so the remaining indices stay valid.
    for (int count = GetButtonCount(); count > 0; --count) DeleteButton(count - 1);
    const int entries = menu && ::IsMenu(menu) ? ::GetMenuItemCount(menu) : 0;
    for (int i = 0; i < entries; ++i) {
        const std::wstring text = MenuItemText(menu, static_cast<UINT>(i));
        TBBUTTON button{};
        button.iBitmap = I_IMAGENONE;
        // Button index, command id and menu position are the same number; OpenButtonMenu and
        // FindMnemonic rely on this when they use one for the other.
        button.idCommand = i;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT | BTNS_NOPREFIX;
        button.iString = reinterpret_cast<INT_PTR>(text.c_str());
        AddButtons(1, &button);
    }
    ::SendMessageW(m_hWnd, TB_AUTOSIZE, 0, 0);
    ::SendMessageW(m_hWnd, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return true;
}

// Position in m_imageIds equals position in the image list, which is why adding and removing
// always change both together.
int CommandBarCtrl::FindImage(UINT commandId) const
{
    const auto found = std::find(m_imageIds.begin(), m_imageIds.end(), commandId);
    return found == m_imageIds.end() ? -1 : static_cast<int>(found - m_imageIds.begin());
}

COLORREF CommandBarCtrl::SetImageMaskColor(COLORREF color)
{
    const COLORREF previous = m_maskColor;
    m_maskColor = color;
    return previous;
}

bool CommandBarCtrl::AddBitmap(HBITMAP bitmap, UINT commandId)
{
    BITMAP described{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(described), &described)) return false;
    // A wider bitmap would be taken as several images, and the ids would no longer line up with
    // them.
    if (described.bmWidth != m_imageSize.cx || described.bmHeight != m_imageSize.cy) return false;
    if (m_images.IsNull() && !m_images.Create(m_imageSize.cx, m_imageSize.cy, m_alphaImages ? ILC_COLOR32 : ILC_COLOR24))
        return false;
    if (m_images.Add(bitmap, m_maskColor) < 0) return false;
    m_imageIds.push_back(commandId);
    return true;
}

bool CommandBarCtrl::RemoveImage(UINT commandId)
{
    const int index = FindImage(commandId);
    if (index < 0 || !m_images.Remove(index)) return false;
    m_imageIds.erase(m_imageIds.begin() + index);
    return true;
}

bool CommandBarCtrl::ReplaceBitmap(HBITMAP bitmap, UINT commandId)
{
    // The result does not matter: a command without an image simply gets its first. The new image
    // goes to the end of the list, so indices found earlier may no longer hold.
    RemoveImage(commandId);
    return AddBitmap(bitmap, commandId);
}

// Shows a context menu that does not belong to a button. The open index is -1 meanwhile, which
// keeps OnMenuLoopMessage from moving between the bar's menus, and is put back afterwards in case
// a bar menu was open around it.
int CommandBarCtrl::TrackPopupMenu(HMENU menu, UINT flags, int x, int y, TPMPARAMS* exclude)
{
    if (!menu || !::IsMenu(menu) || !m_hWnd) return 0;
    const int saved = m_openIndex;
    m_openIndex = -1;
    const int result = DoTrackPopupMenu(menu, flags, x, y, exclude);
    m_openIndex = saved;
    return result;
}

int CommandBarCtrl::DoTrackPopupMenu(HMENU menu, UINT flags, int x, int y, TPMPARAMS* exclude)
{
    ThreadBars& bars = Bars();
    // Menu loops can nest, so the bar that was tracking before is remembered and put back once
    // this loop ends.
    CommandBarCtrl* outer = bars.tracking;
    bars.tracking = this;
    m_topPopup = m_currentMenu = menu;
    m_selectedIsPopup = false;
    const int result = static_cast<int>(::TrackPopupMenuEx(menu, flags, x, y, m_hWnd, exclude));
    // The loop is over, so the items can get their own type and data back before the records they
    // point to are freed.
    RestoreOwnerDraw();
    bars.tracking = outer;
    return result;
}

// Opens popups in turn until a command is chosen, no next button is named, or an entry has no
// submenu. The test of m_openIndex stops a second loop from starting inside the first, for example
// when a posted kMsgOpenBarMenu arrives while a popup is open.
void CommandBarCtrl::OpenButtonMenu(int index, bool byKeyboard)
{
    if (!m_menu || m_openIndex >= 0) return;
    HWND top = GetTopLevelParent();
    int next = index;
    int last = index;
    m_escaped = false;
    while (next >= 0 && next < GetButtonCount()) {
        HMENU popup = ::GetSubMenu(m_menu, next);
        if (!popup) break;
        last = next;
        // Reset for each popup. SwitchTo sets it from within the loop; when the user just closes
        // the menu it stays -1 and the while loop ends.
        m_pendingNext = -1;
        m_escaped = false;
        m_clickedOwnButton = false;
        RECT button{};
        GetItemRect(next, &button);
        ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&button), 2);
        ::SendMessageW(m_hWnd, TB_SETHOTITEM, next, 0);
        ::SendMessageW(m_hWnd, TB_PRESSBUTTON, next, MAKELPARAM(TRUE, 0));
        // Opened by the keyboard, the menu shows with its first item chosen
        // (moved on past disabled ones once the items are brought up to date).
        if (byKeyboard) ::PostMessageW(m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
        m_choosingFirstEnabled = byKeyboard;
        // Excluding the button's rectangle makes a popup that does not fit below move elsewhere
        // without covering the button.
        TPMPARAMS exclude{sizeof(exclude), button};
        m_openIndex = next;
        const int command = DoTrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_LEFTBUTTON |
                                                        TPM_RETURNCMD,
                                             button.left, button.bottom, &exclude);
        m_openIndex = -1;
        m_choosingFirstEnabled = false;
        ::SendMessageW(m_hWnd, TB_PRESSBUTTON, next, MAKELPARAM(FALSE, 0));
        if (command != 0) {
            // The focus goes back first, so the command's handler finds it where the user had left
            // it.
            LeaveKeyboardMode(true);
            if (top) ::SendMessageW(top, WM_COMMAND, MAKEWPARAM(command, 0), 0);
            return;
        }
        // Right pressed on button 2 of 5 arrives here as 3 with the keyboard flag set, and the
        // next round opens that menu.
        next = m_pendingNext;
        byKeyboard = m_pendingByKeyboard;
    }
    // Escape from a menu goes back to the bar, as a native menu bar does.
    if (m_escaped)
        EnterKeyboardMode(last);
    else
        LeaveKeyboardMode(true);
}

// Only notes the target and ends the running menu; OpenButtonMenu opens the new one after the
// tracking call has returned. An index of -1 closes the menu without opening another.
void CommandBarCtrl::SwitchTo(int index, bool byKeyboard)
{
    m_pendingNext = index;
    m_pendingByKeyboard = byKeyboard;
    ::EndMenu();
}

int CommandBarCtrl::ButtonAt(POINT screen) const
{
    // A button covered by another window, such as an open popup, does not count as hit.
    if (::WindowFromPoint(screen) != m_hWnd) return -1;
    ::ScreenToClient(m_hWnd, &screen);
    // The toolbar answers with a negative number for a point that is on no button.
    const int hit = static_cast<int>(::SendMessageW(m_hWnd, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&screen)));
    return hit >= 0 && hit < GetButtonCount() ? hit : -1;
}

int CommandBarCtrl::FindMnemonic(wchar_t key) const
{
    if (!m_menu) return -1;
    const wchar_t wanted = static_cast<wchar_t>(std::towlower(key));
    const int count = GetButtonCount();
    for (int i = 0; i < count; ++i) {
        if (Mnemonic(MenuItemText(m_menu, static_cast<UINT>(i))) == wanted) return i;
    }
    return -1;
}

void CommandBarCtrl::EnterKeyboardMode(int hot)
{
    if (GetButtonCount() == 0) return;
    // The focus moves only with kCommandBarAltFocusMode. When the mode is already on, only the hot
    // button changes, so the first remembered focus window is not overwritten.
    if (!m_keyboardMode && (m_extendedStyle & kCommandBarAltFocusMode)) {
        HWND focus = ::GetFocus();
        // Null when the bar had the focus itself; LeaveKeyboardMode then turns to the top-level
        // window.
        m_focusBefore = focus == m_hWnd ? nullptr : focus;
        m_keyboardMode = true;
        ::SetFocus(m_hWnd);
    }
    m_keyboardMode = true;
    ::SendMessageW(m_hWnd, TB_SETHOTITEM, hot, 0);
}

void CommandBarCtrl::LeaveKeyboardMode(bool restoreFocus)
{
    if (!m_keyboardMode) {
        ::SendMessageW(m_hWnd, TB_SETHOTITEM, static_cast<WPARAM>(-1), 0);
        return;
    }
    // Cleared before the focus moves: SetFocus sends WM_KILLFOCUS to the bar, whose handler would
    // otherwise leave the mode a second time.
    m_keyboardMode = false;
    ::SendMessageW(m_hWnd, TB_SETHOTITEM, static_cast<WPARAM>(-1), 0);
    HWND before = m_focusBefore;
    m_focusBefore = nullptr;
    // Gives the focus back only if the bar still has it, so a window the user has gone to keeps
    // it. A remembered window that no longer exists is replaced by the top-level window.
    if (restoreFocus && ::GetFocus() == m_hWnd) ::SetFocus(before && ::IsWindow(before) ? before : GetTopLevelParent());
}

bool CommandBarCtrl::OnKeyDown(UINT key)
{
    if (!m_keyboardMode) return false;
    const int count = GetButtonCount();
    int hot = static_cast<int>(::SendMessageW(m_hWnd, TB_GETHOTITEM, 0, 0));
    // No hot button counts as the first one.
    if (hot < 0) hot = 0;
    switch (key) {
    // Adding count - 1 wraps around without a negative operand: with 5 buttons, 0 goes to 4.
    case VK_LEFT:
        ::SendMessageW(m_hWnd, TB_SETHOTITEM, (hot + count - 1) % count, 0);
        return true;
    case VK_RIGHT:
        ::SendMessageW(m_hWnd, TB_SETHOTITEM, (hot + 1) % count, 0);
        return true;
    // Posted instead of called, so that the menu loop starts after this key message has been dealt
    // with. The 1 marks an opening by keyboard.
    case VK_DOWN:
    case VK_UP:
    case VK_RETURN:
        ::PostMessageW(m_hWnd, kMsgOpenBarMenu, hot, 1);
        return true;
    case VK_ESCAPE:
        LeaveKeyboardMode(true);
        return true;
    case VK_MENU:
    case VK_F10:
        // Alt and F10 leave the bar when they are released (the thread
        // hook), as they enter it.
        return true;
    }
    return false;
}

// Looks at a message taken from the queue before it is dispatched, whichever window under the same
// top-level window it is for. True means that it has been used up, and GetMessageHook then blanks
// it.
bool CommandBarCtrl::OnThreadMessage(MSG& message)
{
    if (!m_hWnd || !m_menu || !::IsWindowVisible(m_hWnd) || !message.hwnd) return false;
    if (::GetAncestor(message.hwnd, GA_ROOT) != GetTopLevelParent()) return false;
    switch (message.message) {
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN:
        if ((message.wParam == VK_MENU || message.wParam == VK_F10) && message.message == WM_SYSKEYDOWN) {
            if (!(message.lParam & 0x40000000)) m_altPressed = true;   // not a repeat
        } else {
            // Another key makes it a combination: after Alt+F4 the release of Alt must not enter
            // the bar.
            m_altPressed = false;
        }
        return false;
    case WM_SYSKEYUP:
        // Acts on the release, and only if no other key came between, so that the same key enters
        // the bar and leaves it again.
        if ((message.wParam == VK_MENU || message.wParam == VK_F10) && m_altPressed) {
            m_altPressed = false;
            if (m_keyboardMode)
                LeaveKeyboardMode(true);
            else
                EnterKeyboardMode(0);
            return true;
        }
        m_altPressed = false;
        return false;
    case WM_SYSCHAR: {
        m_altPressed = false;
        const int index = FindMnemonic(static_cast<wchar_t>(message.wParam));
        // Left alone when no button has the letter, so another bar or the system can still act on
        // it.
        if (index < 0) return false;
        ::PostMessageW(m_hWnd, kMsgOpenBarMenu, index, 1);
        return true;
    }
    }
    return false;
}

// Sees the messages of a popup's own loop. True swallows the message, so the menu does not act on
// it as well.
bool CommandBarCtrl::OnMenuLoopMessage(const MSG& message)
{
    if (m_openIndex < 0) return false;   // a context menu: nothing to switch to
    const int count = GetButtonCount();
    switch (message.message) {
    case WM_MOUSEMOVE: {
        const int hit = ButtonAt(message.pt);
        if (hit >= 0 && hit != m_openIndex) {
            SwitchTo(hit, false);
            return true;
        }
        return false;
    }
    case WM_LBUTTONDOWN:
        // A click on the open menu's own button closes it.
        if (ButtonAt(message.pt) == m_openIndex) {
            SwitchTo(-1, false);
            return true;
        }
        return false;
    case WM_KEYDOWN:
        // In a deeper submenu Left belongs to the menu, which closes that submenu. Only from the
        // first popup does it go to the previous button, and from 0 of 5 it wraps to 4.
        if (message.wParam == VK_LEFT && m_currentMenu == m_topPopup) {
            SwitchTo((m_openIndex + count - 1) % count, true);
            return true;
        }
        // On an item with a submenu, Right has to reach the menu to open it.
        if (message.wParam == VK_RIGHT && !m_selectedIsPopup) {
            SwitchTo((m_openIndex + 1) % count, true);
            return true;
        }
        // Not swallowed, as the menu closes itself; the flag only tells OpenButtonMenu why. In a
        // submenu Escape goes back one level and does not count.
        if (message.wParam == VK_ESCAPE && m_currentMenu == m_topPopup) m_escaped = true;
        return false;
    }
    return false;
}

LRESULT CALLBACK CommandBarCtrl::GetMessageHook(int code, WPARAM wParam, LPARAM lParam)
{
    ThreadBars& bars = Bars();
    // A message that is only peeked at stays in the queue and comes by again, so acting on it here
    // could handle one key twice.
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        MSG* message = reinterpret_cast<MSG*>(lParam);
        // Walks over a copy, since handling a message moves the focus and may run code that adds
        // or removes bars.
        const std::vector<CommandBarCtrl*> current = bars.bars;
        for (CommandBarCtrl* bar : current) {
            if (bar->OnThreadMessage(*message)) {
                // This kind of hook cannot hold a message back but may change it; WM_NULL has no
                // effect when dispatched.
                message->message = WM_NULL;
                break;
            }
        }
    }
    return ::CallNextHookEx(bars.getMessageHook, code, wParam, lParam);
}

LRESULT CALLBACK CommandBarCtrl::MenuFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    ThreadBars& bars = Bars();
    if (code == MSGF_MENU && bars.tracking && bars.tracking->OnMenuLoopMessage(*reinterpret_cast<MSG*>(lParam)))
        return 1;
    return ::CallNextHookEx(bars.menuFilterHook, code, wParam, lParam);
}

// Runs as each popup opens, submenus included. The original type, data and text are kept in a
// record, and the menu item is given the record's address as its data, from which measuring and
// drawing work.
void CommandBarCtrl::ConvertToOwnerDraw(HMENU menu)
{
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
        // Skips items that are owner-drawn already, among them those converted when the same
        // submenu opened earlier in this loop. Converting them again would store the record's
        // address as the original data.
        if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) || (info.fType & MFT_OWNERDRAW)) continue;
        auto item = std::make_unique<CommandBarItem>();
        item->type = info.fType;
        item->id = info.wID;
        item->data = info.dwItemData;
        if (!(info.fType & MFT_SEPARATOR)) item->text = MenuItemText(menu, static_cast<UINT>(i));
        if (!info.hSubMenu && !(info.fType & MFT_SEPARATOR)) item->image = FindImage(info.wID);
        MENUITEMINFOW drawn{};
        drawn.cbSize = sizeof(drawn);
        drawn.fMask = MIIM_FTYPE | MIIM_DATA;
        drawn.fType = info.fType | MFT_OWNERDRAW;
        // The address must stay valid while the menu is open. m_items holds the records by
        // unique_ptr, so growth of the vector moves the pointers and not the records.
        drawn.dwItemData = reinterpret_cast<ULONG_PTR>(item.get());
        // On failure the record is freed at the end of this round and the item keeps its normal
        // look.
        if (!::SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &drawn)) continue;
        m_converted.push_back(Converted{menu, static_cast<UINT>(i), item.get()});
        m_items.push_back(std::move(item));
    }
}

// The menu moves down over separators by itself, not over disabled items:
// one more Down for each disabled item before the first enabled one. A menu
// with nothing enabled keeps its first item.
void CommandBarCtrl::ChooseFirstEnabledItem(HMENU menu)
{
    const int count = ::GetMenuItemCount(menu);
    int disabledBefore = 0;
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STATE;
        if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) || (info.fType & MFT_SEPARATOR)) continue;
        if (!(info.fState & MFS_DISABLED)) {
            // With two disabled items in front, two more Downs follow the one OpenButtonMenu has
            // posted, and the third item is chosen.
            for (; disabledBefore > 0; --disabledBefore) ::PostMessageW(m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
            return;
        }
        ++disabledBefore;
    }
}

void CommandBarCtrl::RestoreOwnerDraw()
{
    for (const Converted& converted : m_converted) {
        // A menu may have been destroyed by a handler while the loop ran.
        if (!::IsMenu(converted.menu)) continue;
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        if (!::GetMenuItemInfoW(converted.menu, converted.position, TRUE, &info)) continue;
        // Positions shift when items are inserted or removed. Only an item that still carries this
        // record's address is restored.
        if (info.dwItemData != reinterpret_cast<ULONG_PTR>(converted.item)) continue;
        info.fType = converted.item->type;
        info.dwItemData = converted.item->data;
        ::SetMenuItemInfoW(converted.menu, converted.position, TRUE, &info);
    }
    // These entries point into m_items, so both lists are emptied together.
    m_converted.clear();
    m_items.clear();
}

// The system does not know the letters of owner-drawn items and asks for them through WM_MENUCHAR.
// The answer names a position: an item with a submenu is selected, another is carried out. The
// first match in the menu's order wins.
LRESULT CommandBarCtrl::OnMenuChar(wchar_t key, HMENU menu)
{
    const wchar_t wanted = static_cast<wchar_t>(std::towlower(key));
    for (const Converted& converted : m_converted) {
        if (converted.menu != menu || Mnemonic(converted.item->text) != wanted) continue;
        const bool popup = ::GetSubMenu(menu, static_cast<int>(converted.position)) != nullptr;
        return MAKELRESULT(converted.position, popup ? MNC_SELECT : MNC_EXECUTE);
    }
    return MAKELRESULT(0, MNC_IGNORE);
}

void CommandBarCtrl::MeasureItem(MEASUREITEMSTRUCT* measure, const CommandBarItem& item)
{
    if (item.type & MFT_SEPARATOR) {
        measure->itemHeight = static_cast<UINT>(::GetSystemMetrics(SM_CYMENU) / 2);
        measure->itemWidth = 0;
        return;
    }
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, m_menuFont ? m_menuFont : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    // The part after the tab is the shortcut text. "Open\tCtrl+O" is measured as two pieces with a
    // gap of three average characters; without a tab the label is the whole text.
    const size_t tab = item.text.find(L'\t');
    const std::wstring label = item.text.substr(0, tab);
    RECT text{};
    ::DrawTextW(dc, label.c_str(), -1, &text, DT_SINGLELINE | DT_CALCRECT);
    int width = text.right - text.left;
    if (tab != std::wstring::npos) {
        RECT key{};
        ::DrawTextW(dc, item.text.c_str() + tab + 1, -1, &key, DT_SINGLELINE | DT_CALCRECT);
        width += key.right - key.left + 3 * metrics.tmAveCharWidth;
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    const int button = GetItemButtonWidth();
    // Text of height 15 with a button width of 22 gives 23; with a wider button the button
    // decides, which leaves room for a square image.
    measure->itemHeight = static_cast<UINT>(std::max<int>(metrics.tmHeight + 8, button));
    // The system adds the check-mark width to every owner-drawn item.
    measure->itemWidth = static_cast<UINT>(width + 2 * button + 5 - (::GetSystemMetrics(SM_CXMENUCHECK) - 1));
}

void CommandBarCtrl::DrawItem(const DRAWITEMSTRUCT* draw, const CommandBarItem& item)
{
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    ::FillRect(draw->hDC, &draw->rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    RECT text = draw->rcItem;
    // Leaves the column at the left for the image, whose width is counted in MeasureItem.
    text.left += GetItemButtonWidth() + 4;
    ::SetBkMode(draw->hDC, TRANSPARENT);
    ::DrawTextW(draw->hDC, item.text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS);
}

bool CommandBarCtrl::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD mapId)
{
    // For the top-level window only the bar's custom drawing is answered. Activation merely
    // repaints the bar and, like the other messages, goes on to the window's own handling.
    if (mapId == kParentMap) {
        if (message == WM_NOTIFY) {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header && header->hwndFrom == m_hWnd && header->code == static_cast<UINT>(NM_CUSTOMDRAW)) {
                result = OnParentCustomDraw(reinterpret_cast<NMCUSTOMDRAW*>(lParam));
                return true;
            }
        } else if (message == WM_ACTIVATE || message == WM_NCACTIVATE) {
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        }
        return false;
    }
    switch (message) {
    case WM_LBUTTONDOWN: {
        // The message carries client coordinates, while ButtonAt expects screen ones.
        POINT screen = PointFromLParam(lParam);
        ::ClientToScreen(m_hWnd, &screen);
        const int hit = ButtonAt(screen);
        if (hit < 0) return false;
        // Returns only when the menu has closed, together with others reached from it.
        OpenButtonMenu(hit, false);
        result = 0;
        return true;
    }
    case kMsgOpenBarMenu:
        OpenButtonMenu(static_cast<int>(wParam), lParam != 0);
        result = 0;
        return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (OnKeyDown(static_cast<UINT>(wParam))) {
            result = 0;
            return true;
        }
        return false;
    case WM_CHAR:
        if (m_keyboardMode) {
            const int index = FindMnemonic(static_cast<wchar_t>(wParam));
            if (index >= 0) ::PostMessageW(m_hWnd, kMsgOpenBarMenu, index, 1);
            // In keyboard mode a character is used up even when no button has that letter.
            result = 0;
            return true;
        }
        return false;
    case WM_KILLFOCUS:
        // An open menu does not end the mode, as OpenButtonMenu decides that when its loop is
        // over. The focus is not restored, since it is on its way to another window.
        if (m_keyboardMode && m_openIndex < 0) LeaveKeyboardMode(false);
        return false;
    case WM_INITMENUPOPUP:
        // The top-level window brings the items up to date first.
        if (HWND top = GetTopLevelParent(); top && top != m_hWnd) ::SendMessageW(top, message, wParam, lParam);
        // Converted after the top-level window's handler, so that the records hold the texts and
        // items it has just set.
        ConvertToOwnerDraw(reinterpret_cast<HMENU>(wParam));
        if (m_choosingFirstEnabled && reinterpret_cast<HMENU>(wParam) == m_topPopup) {
            // Cleared at once, so the extra key presses are posted for one popup only. The enabled
            // states are up to date by now, which the count of disabled items needs.
            m_choosingFirstEnabled = false;
            ChooseFirstEnabledItem(m_topPopup);
        }
        result = 0;
        return true;
    case WM_MENUSELECT:
        // A null menu handle reports that the menu has closed; the last selection is kept then.
        if (lParam) {
            m_currentMenu = reinterpret_cast<HMENU>(lParam);
            m_selectedIsPopup = (HIWORD(wParam) & MF_POPUP) != 0;
        }
        result = 0;
        return true;
    case WM_MENUCHAR:
        result = OnMenuChar(static_cast<wchar_t>(LOWORD(wParam)), reinterpret_cast<HMENU>(lParam));
        return true;
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (measure->CtlType != ODT_MENU || !measure->itemData) return false;
        MeasureItem(measure, *reinterpret_cast<const CommandBarItem*>(measure->itemData));
        result = TRUE;
        return true;
    }
    case WM_DRAWITEM: {
        auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (draw->CtlType != ODT_MENU || !draw->itemData) return false;
        DrawItem(draw, *reinterpret_cast<const CommandBarItem*>(draw->itemData));
        result = TRUE;
        return true;
    }
    case WM_COMMAND:
        // Commands of popups shown without TPM_RETURNCMD go to the top-level
        // window, as a native menu bar's do.
        if (lParam == 0) {
            if (HWND top = GetTopLevelParent(); top && top != m_hWnd) ::SendMessageW(top, message, wParam, lParam);
            result = 0;
            return true;
        }
        return false;
    case WM_DESTROY:
        // The window may be destroyed before the object, for instance along with its parent. The
        // destructor repeats these steps and finds them already done.
        Unregister();
        if (m_parentHook.m_hWnd) m_parentHook.UnsubclassWindow();
        return false;
    }
    return false;
}

} // namespace platform
