#pragma once
// What the tests that drive the host's real main frame share: the message
// loop run for a while, a visible child window found by class, and the
// frame's menus read back.

#include <windows.h>

#include <string>

inline void Pump(int rounds = 10)
{
    MSG message{};
    for (int round = 0; round < rounds; ++round) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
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

