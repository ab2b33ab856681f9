#pragma once
// Another program's windows read from outside, as a test that started the
// installed program (or found it on the display scripts/run.sh made) sees
// them: its top-level windows, their classes and texts, and a wait on what
// it does.

#include <windows.h>

#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace program_windows {

// How long the program is given for a step.
constexpr DWORD kPatienceMs = 60000;

inline std::wstring ClassOf(HWND window)
{
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

// Asked of the window itself, all of it: GetWindowText of another process's
// window reads only its caption, never what an edit box holds.
inline std::wstring TextOf(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return {};
    std::wstring text(length + 1, L'\0');
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                        nullptr);
    text.resize(wcsnlen(text.c_str(), length));
    return text;
}

// Polls until the condition holds or the patience runs out; another process
// gives no event to wait on.
inline bool WaitFor(const std::function<bool()>& condition, DWORD milliseconds = kPatienceMs)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!condition()) {
        if (GetTickCount64() > end) return false;
        Sleep(50);
    }
    return true;
}

// The visible top-level windows of the process (of every process for 0),
// front to back.
inline std::vector<HWND> TopWindows(DWORD process)
{
    struct Search {
        DWORD process;
        std::vector<HWND> found;
    } search{process, {}};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if ((!s->process || owner == s->process) && IsWindowVisible(window)) s->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The process's visible top-level window whose caption starts so.
inline HWND TopWindow(DWORD process, const std::wstring& captionStart)
{
    for (HWND window : TopWindows(process))
        if (TextOf(window).rfind(captionStart, 0) == 0) return window;
    return nullptr;
}

} // namespace program_windows
