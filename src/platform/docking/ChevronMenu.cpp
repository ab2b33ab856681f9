/*
 * Offers the tool bar buttons that a rebar band has no room for in a popup menu below the band's
 * chevron. ShowChevronMenu has the menu built, runs it and releases it. Two registered messages
 * let a band's window name its inner tool bar, and let a tool bar that acts as a menu bar name its
 * menu. Submenus of such a bar are borrowed, which decides how the popup must be destroyed.
 */
#include "platform/docking/ChevronMenu.h"

#include <string>

namespace platform::docking {

namespace {

std::wstring ButtonText(HWND toolBar, int commandId)
{
    // Without a buffer the message gives only the length, and -1 when there is no text. The second
    // call also writes the terminator, hence the extra character that is cut off afterwards.
    const LRESULT length = ::SendMessageW(toolBar, TB_GETBUTTONTEXTW, commandId, 0);
    if (length <= 0) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::SendMessageW(toolBar, TB_GETBUTTONTEXTW, commandId, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

// A button shown by its image alone is offered with the text its tool tip
// shows, asked of whoever answers the tip: the tool bar's parent.
std::wstring ToolTipText(HWND toolBar, int commandId)
{
    HWND tip = reinterpret_cast<HWND>(::SendMessageW(toolBar, TB_GETTOOLTIPS, 0, 0));
    if (!tip) return {};
    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = tip;
    info.hdr.idFrom = static_cast<UINT_PTR>(commandId);
    info.hdr.code = TTN_GETDISPINFOW;
    ::SendMessageW(::GetParent(toolBar), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    // lpszText may hold a resource id instead of a pointer; szText is used then.
    if (info.lpszText && !IS_INTRESOURCE(info.lpszText)) return info.lpszText;
    return info.szText;
}

// The band's tool bar: its window, or the one its window names.
HWND BandToolBar(HWND child)
{
    // A window that does not know the message answers 0 and is taken as the tool bar itself.
    HWND inner = reinterpret_cast<HWND>(::SendMessageW(child, BarToolBarMessage(), 0, 0));
    return inner && ::IsWindow(inner) ? inner : child;
}

std::wstring MenuText(HMENU menu, UINT position)
{
    wchar_t text[256] = L"";
    ::GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
    return text;
}

// An empty menu counts as ending with a separator, so none is put at its start.
bool EndsWithSeparator(HMENU menu)
{
    const int count = ::GetMenuItemCount(menu);
    return count <= 0 || (::GetMenuState(menu, count - 1, MF_BYPOSITION) & MF_SEPARATOR);
}

} // namespace

// The system gives the same number for the same string, so sender and receiver agree without a
// shared constant.
UINT BarMenuMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"Vexlo.Platform.BarMenu");
    return message;
}

UINT BarToolBarMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"Vexlo.Platform.BarToolBar");
    return message;
}

// Takes the chevron in the rebar's client coordinates and returns null when there is nothing to
// offer. The result must go to DestroyChevronMenu, not plain DestroyMenu.
HMENU BuildChevronMenu(HWND rebar, UINT band, const RECT& chevron)
{
    REBARBANDINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = RBBIM_CHILD;
    if (!::SendMessageW(rebar, RB_GETBANDINFOW, band, reinterpret_cast<LPARAM>(&info)) || !info.hwndChild) return nullptr;
    HWND toolBar = BandToolBar(info.hwndChild);
    // Buttons reaching past the chevron's left side are hidden.
    POINT limit{chevron.left, chevron.top};
    ::MapWindowPoints(rebar, toolBar, &limit, 1);
    HMENU bar = reinterpret_cast<HMENU>(::SendMessageW(toolBar, BarMenuMessage(), 0, 0));
    if (bar && !::IsMenu(bar)) bar = nullptr;

    HMENU menu = ::CreatePopupMenu();
    const int count = static_cast<int>(::SendMessageW(toolBar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        RECT rect{};
        if (!::SendMessageW(toolBar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button))) continue;
        if (button.fsState & TBSTATE_HIDDEN) continue;
        ::SendMessageW(toolBar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rect));
        // A partly covered button counts as hidden: with the limit at 200, one from 180 to 203 is
        // offered and one ending at 200 is not.
        if (rect.right <= limit.x) continue;
        if (button.fsStyle & BTNS_SEP) {
            if (!EndsWithSeparator(menu)) ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        // Here idCommand is a position in the bar's menu, not a command.
        if (bar) {
            // A menu bar's button opens the menu at its own position.
            HMENU popup = ::GetSubMenu(bar, button.idCommand);
            if (popup)
                ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup),
                              MenuText(bar, static_cast<UINT>(button.idCommand)).c_str());
            continue;
        }
        std::wstring text = ButtonText(toolBar, button.idCommand);
        if (text.empty()) text = ToolTipText(toolBar, button.idCommand);
        if (text.empty()) continue;
        UINT flags = MF_STRING;
        if (!(button.fsState & TBSTATE_ENABLED)) flags |= MF_GRAYED;
        if (button.fsState & TBSTATE_CHECKED) flags |= MF_CHECKED;
        ::AppendMenuW(menu, flags, static_cast<UINT_PTR>(button.idCommand), text.c_str());
    }
    // No separator at the end.
    if (const int items = ::GetMenuItemCount(menu); items > 0 && EndsWithSeparator(menu))
        ::DeleteMenu(menu, items - 1, MF_BYPOSITION);
    // Buttons without text or popup are skipped, so the menu can be empty even if some were
    // hidden.
    if (::GetMenuItemCount(menu) <= 0) {
        ::DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

void DestroyChevronMenu(HMENU menu)
{
    if (!menu) return;
    // DestroyMenu also destroys submenus, and these still belong to the bar, so they are detached
    // first. Going backwards keeps the remaining positions valid.
    for (int i = ::GetMenuItemCount(menu) - 1; i >= 0; --i)
        if (::GetSubMenu(menu, i)) ::RemoveMenu(menu, i, MF_BYPOSITION);
    ::DestroyMenu(menu);
}

bool ShowChevronMenu(HWND owner, const NMREBARCHEVRON& chevron)
{
    HWND rebar = chevron.hdr.hwndFrom;
    HMENU menu = BuildChevronMenu(rebar, chevron.uBand, chevron.rc);
    if (!menu) return false;
    // The menu is placed in screen coordinates, and the chevron's rectangle is kept free of it.
    RECT exclude = chevron.rc;
    ::MapWindowPoints(rebar, nullptr, reinterpret_cast<POINT*>(&exclude), 2);
    TPMPARAMS params{sizeof(params), exclude};
    ::TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_VERTICAL, exclude.left, exclude.bottom, owner, &params);
    // Tracking returns only after the menu has closed; the chosen command goes to owner as
    // WM_COMMAND.
    DestroyChevronMenu(menu);
    return true;
}

} // namespace platform::docking
