/*
 * Lets a test answer a modal dialog while the call that opened it is still blocked. The thread
 * timer set in the constructor is dispatched by the dialog's own message loop, and Tick passes
 * control through the single s_current pointer to Run, which tries the next step. Steps find
 * windows with the search functions, which look only at the calling thread's windows, so script
 * and dialog must share a thread. The script has to be constructed before the modal call.
 */
#include "DialogScript.h"

namespace {

constexpr DWORD kStepLimitMs = 20000;

struct Search {
    const std::wstring* text;
    HWND found = nullptr;
};

std::wstring WindowText(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<Search*>(data);
    if (IsWindowVisible(window) && WindowText(window) == *search->text) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK MatchChild(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<Search*>(data);
    if (WindowText(window) == *search->text) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND FindThreadWindow(const std::wstring& title)
{
    Search search{&title};
    EnumThreadWindows(GetCurrentThreadId(), &MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindChildByText(HWND parent, const std::wstring& text)
{
    Search search{&text};
    if (parent) EnumChildWindows(parent, &MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void ClickButton(HWND button)
{
    if (button) SendMessageW(button, BM_CLICK, 0, 0);
}

void PressKey(HWND dialog, UINT key)
{
    HWND target = GetFocus();
    // Focus may be nowhere or in a window outside this dialog; the key then goes to the dialog
    // itself, so that no other window receives it.
    if (!target || (target != dialog && !IsChild(dialog, target))) target = dialog;
    PostMessageW(target, WM_KEYDOWN, key, 1);
    // The low word is a repeat count of 1; the two top bits mark a key that was down and is now
    // being released.
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
}

DialogScript::DialogScript(std::vector<Step> steps, UINT periodMs)
    : m_steps(std::move(steps)), m_stepStarted(GetTickCount())
{
    s_current = this;
    m_timer = SetTimer(nullptr, 0, periodMs, &Tick);
}

DialogScript::~DialogScript()
{
    KillTimer(nullptr, m_timer);
    s_current = nullptr;
}

void CALLBACK DialogScript::Tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (s_current) s_current->Run();
}

void DialogScript::Run()
{
    // A step may open a modal loop (a message box) in which the timer
    // fires again: the step in progress is not run twice.
    if (m_running || m_abandoned || m_next == m_steps.size()) return;
    // Unsigned subtraction keeps the elapsed time right even when the tick count wraps past zero.
    if (GetTickCount() - m_stepStarted > kStepLimitMs) {
        Abandon();
        return;
    }
    m_running = true;
    if (m_steps[m_next]()) {
        ++m_next;
        // The waiting time starts afresh for the next step, so the limit applies per step and not
        // to the whole script.
        m_stepStarted = GetTickCount();
    }
    m_running = false;
}

void DialogScript::Abandon()
{
    m_abandoned = true;
    for (int round = 0; round < 8; ++round) {
        HWND dialog = FindOwnedDialog(nullptr);
        if (!dialog) break;
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        // Hidden at once, because the posted messages are handled later and FindOwnedDialog sees
        // only visible windows: the next round finds the next dialog instead of this one.
        ShowWindow(dialog, SW_HIDE);
    }
}

namespace {

struct OwnedSearch {
    HWND owner;
    HWND found = nullptr;
};

BOOL CALLBACK MatchOwned(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<OwnedSearch*>(data);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (IsWindowVisible(window) && std::wstring(name) == L"#32770" &&
        (!search->owner || GetWindow(window, GW_OWNER) == search->owner)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND FindOwnedDialog(HWND owner)
{
    OwnedSearch search{owner};
    EnumThreadWindows(GetCurrentThreadId(), &MatchOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
