#pragma once
// Labels that do not show whole: static texts, check and radio boxes and
// the items of drop-down lists under a window, each measured in the font its
// own window was given.

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ModalDialogs.h"

namespace label_fit {

// The width the text takes in the window's font, underline marks taken out
// as the control draws them.
inline int TextWidth(HWND window, const std::wstring& text)
{
    HDC dc = ::GetDC(window);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)));
    RECT box{0, 0, 0, 0};
    ::DrawTextW(dc, text.c_str(), -1, &box, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return box.right - box.left;
}

// How much of the window's width its ancestors, up to the root, leave in
// sight: a child reaching past its parent's edge is cut there.
inline int VisibleWidth(HWND window, HWND root)
{
    RECT shown{};
    ::GetWindowRect(window, &shown);
    for (HWND up = ::GetParent(window); up; up = ::GetParent(up)) {
        RECT area{};
        ::GetClientRect(up, &area);
        ::MapWindowPoints(up, nullptr, reinterpret_cast<POINT*>(&area), 2);
        if (!::IntersectRect(&shown, &shown, &area)) return 0;
        if (up == root) break;
    }
    return shown.right - shown.left;
}

// The labels of the window's children that do not show whole: "text (needs
// n, has m)", m being the width the label has or, when less, what its
// parents leave in sight.
inline std::vector<std::wstring> CutLabels(HWND root)
{
    std::vector<std::wstring> cut;
    std::vector<HWND> children;
    ::EnumChildWindows(
        root,
        [](HWND child, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    for (HWND child : children) {
        if (!::IsWindowVisible(child)) continue;
        RECT client{};
        ::GetClientRect(child, &client);
        if (client.right == 0) continue;   // on a page not shown
        const std::wstring kind = modal::ClassOf(child);
        const LONG style = ::GetWindowLongW(child, GWL_STYLE);
        std::vector<std::wstring> texts;
        int frame = 0;
        if (kind.find(L"Static") != std::wstring::npos && !(style & (SS_BITMAP | SS_ICON))) {
            texts.push_back(modal::TextOf(child));
        } else if (kind.find(L"Button") != std::wstring::npos || kind.find(L"CheckBox") != std::wstring::npos ||
                   kind.find(L"RadioButton") != std::wstring::npos) {
            const LONG type = style & BS_TYPEMASK;
            if (type != BS_CHECKBOX && type != BS_AUTOCHECKBOX && type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON &&
                type != BS_3STATE && type != BS_AUTO3STATE)
                continue;
            texts.push_back(modal::TextOf(child));
            // The box and the gap before its text.
            frame = ::GetSystemMetrics(SM_CXMENUCHECK) + 4;
        } else if (kind.find(L"ComboBox") != std::wstring::npos) {
            const int count = static_cast<int>(::SendMessageW(child, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                wchar_t item[256] = {};
                if (::SendMessageW(child, CB_GETLBTEXTLEN, i, 0) < 255)
                    ::SendMessageW(child, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
                texts.push_back(item);
            }
            // The drop button and the edges round the text.
            frame = ::GetSystemMetrics(SM_CXVSCROLL) + 6;
        }
        const int has = std::min<int>(client.right, VisibleWidth(child, root));
        for (const std::wstring& text : texts) {
            if (text.empty() || text.find(L'\n') != std::wstring::npos) continue;
            const int needs = TextWidth(child, text) + frame;
            if (needs > has)
                cut.push_back(text + L" (needs " + std::to_wstring(needs) + L", has " + std::to_wstring(has) + L")");
        }
    }
    return cut;
}

} // namespace label_fit
