#pragma once
// What the tests that drive the host's real main frame share: the message
// loop run for a while, a visible child window found by class, and the
// frame's menus and command bar read back.

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "MessagePump.h"

// The host's loop run for rounds of 10 ms.
inline void Pump(int rounds = 10)
{
    PumpFor(10 * rounds);
}

inline HWND FindChildOfClass(HWND parent, const wchar_t* className)
{
    struct Search {
        const wchar_t* name;
        HWND found;
    } search{className, nullptr};
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM parameter) -> BOOL {
            auto* s = reinterpret_cast<Search*>(parameter);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (lstrcmpiW(name, s->name) != 0 || !IsWindowVisible(window)) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The label of a menu's entry for a command, and whether it is greyed.
inline std::wstring EntryText(HMENU menu, int commandId, bool* grayed)
{
    wchar_t text[256] = {};
    if (!GetMenuStringW(menu, commandId, text, 256, MF_BYCOMMAND)) return L"";
    *grayed = (GetMenuState(menu, commandId, MF_BYCOMMAND) & MF_GRAYED) != 0;
    return text;
}

inline HMENU Popup(HMENU bar, const std::wstring& label)
{
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        wchar_t text[256] = {};
        GetMenuStringW(bar, i, text, 256, MF_BYPOSITION);
        if (label == text) return GetSubMenu(bar, i);
    }
    return nullptr;
}


// The texts of a menu's entries in order, "-" for a separator.
inline std::vector<std::wstring> MenuTexts(HMENU menu)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 256;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        texts.push_back((info.fType & MFT_SEPARATOR) ? std::wstring(L"-") : std::wstring(text));
    }
    return texts;
}

// The texts of a tool bar's buttons, left to right: for the command bar,
// the labels of the menu bar's top-level entries.
inline std::vector<std::wstring> ButtonTexts(HWND toolBar)
{
    std::vector<std::wstring> texts;
    const int count = static_cast<int>(SendMessageW(toolBar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        SendMessageW(toolBar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        wchar_t text[256] = {};
        SendMessageW(toolBar, TB_GETBUTTONTEXTW, button.idCommand, reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    return texts;
}
