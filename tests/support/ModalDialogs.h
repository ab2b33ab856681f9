#pragma once
// For tests that answer dialogs from a second thread while the thread under
// test runs their modal loops: finding the dialog of a caption and its
// controls, reading them, and pressing its buttons with real clicks (the
// system's input queue).

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ControlText.h"
#include "MessagePump.h"

namespace modal {

inline std::wstring TextOf(HWND window)
{
    wchar_t text[512] = {};
    ::GetWindowTextW(window, text, 512);
    return text;
}

inline std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

// The time of an answering thread: after its deadline (GetTickCount64; zero
// for none) it waits no more, so that a failed answer runs through its
// remaining steps at once instead of waiting out each of them. Each step
// that comes through moves the deadline on by the patience: a long answer
// on a loaded machine runs as long as its steps keep coming.
struct AnswerClock {
    ULONGLONG deadline = 0;
    ULONGLONG patience = 0;
};

inline AnswerClock& ThisAnswer()
{
    thread_local AnswerClock clock;
    return clock;
}

inline bool OutOfAnswerTime()
{
    return ThisAnswer().deadline != 0 && ::GetTickCount64() >= ThisAnswer().deadline;
}

// Polls (from the answering thread) until done, for up to ten seconds.
inline bool WaitUntil(const std::function<bool()>& done, int milliseconds = 10000)
{
    bool met = false;
    for (int waited = 0; waited < milliseconds && !OutOfAnswerTime() && !met; waited += 20) {
        met = done();
        if (!met) ::Sleep(20);
    }
    if (!met) met = done();
    if (met && ThisAnswer().deadline != 0) ThisAnswer().deadline = ::GetTickCount64() + ThisAnswer().patience;
    return met;
}

// Delivers this thread's messages until done; for the thread that owns the
// windows.
using ::PumpUntil;

// The window's children (at any depth) of the class, in creation order.
inline std::vector<HWND> ChildrenOfClass(HWND window, const wchar_t* className)
{
    struct Search {
        const wchar_t* className;
        std::vector<HWND> found;
    } search{className, {}};
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM parameter) -> BOOL {
            auto* s = reinterpret_cast<Search*>(parameter);
            if (_wcsicmp(ClassOf(child).c_str(), s->className) == 0) s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A visible window of this process of the class whose text equals (or,
// with prefix, begins with) the text; any text when none is given. Top
// level when parent is null, else a child at any depth.
inline HWND FindWindowOf(HWND parent, const wchar_t* className, const wchar_t* text = nullptr, bool prefix = false)
{
    struct Search {
        const wchar_t* className;
        const wchar_t* text;
        bool prefix;
        HWND found;
    } search{className, text, prefix, nullptr};
    const WNDENUMPROC match = [](HWND window, LPARAM parameter) -> BOOL {
        auto* s = reinterpret_cast<Search*>(parameter);
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        if (process != ::GetCurrentProcessId() || !::IsWindowVisible(window)) return TRUE;
        if (_wcsicmp(ClassOf(window).c_str(), s->className) != 0) return TRUE;
        if (s->text) {
            const std::wstring text = TextOf(window);
            if (s->prefix ? text.rfind(s->text, 0) != 0 : text != s->text) return TRUE;
        }
        s->found = window;
        return FALSE;
    };
    if (parent)
        ::EnumChildWindows(parent, match, reinterpret_cast<LPARAM>(&search));
    else
        ::EnumWindows(match, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// True when the window or one it owns has the foreground: keys pressed
// then reach it.
inline bool HasForeground(HWND window)
{
    for (HWND active = ::GetForegroundWindow(); active; active = ::GetWindow(active, GW_OWNER))
        if (active == window) return true;
    return false;
}

// The dialog (or message box) of the caption once it shows; null after ten
// seconds. It is shown before it is activated: on a loaded machine keys
// pressed in between go to the window behind it, so this waits (a few
// seconds at most) for the activation too.
inline HWND WaitForDialog(const wchar_t* caption)
{
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindWindowOf(nullptr, L"#32770", caption)) != nullptr; });
    if (found) WaitUntil([&] { return HasForeground(found); });
    return found;
}

inline bool Checked(HWND button)
{
    return ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The mouse moved to a point of the screen, with button flags
// (MOUSEEVENTF_LEFTDOWN, ...) or none.
inline INPUT MouseAt(POINT screen, DWORD buttons = 0)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = screen.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = screen.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | buttons;
    return input;
}

// A left click (or a double click) at a point of the window's client area.
inline void ClickAt(HWND window, POINT client, bool twice = false)
{
    ::ClientToScreen(window, &client);
    // A dialog just shown can still lie under another window for a moment,
    // and Wine without a window manager raises an exposed owner over the
    // dialog it is blocked by (on Windows an owned window stays in front of
    // its owner). The click waits until the point is the window's, putting
    // its dialog back in front of a disabled owner as a click there would.
    const HWND root = ::GetAncestor(window, GA_ROOT);
    WaitUntil([&] {
        const HWND under = ::GetAncestor(::WindowFromPoint(client), GA_ROOT);
        if (under == root) return true;
        if (under && !::IsWindowEnabled(under))
            ::SetWindowPos(root, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return false;
    });
    INPUT inputs[5] = {MouseAt(client), MouseAt(client, MOUSEEVENTF_LEFTDOWN), MouseAt(client, MOUSEEVENTF_LEFTUP),
                       MouseAt(client, MOUSEEVENTF_LEFTDOWN), MouseAt(client, MOUSEEVENTF_LEFTUP)};
    ::SendInput(twice ? 5 : 3, inputs, sizeof(INPUT));
}

// A left click in the middle of a control.
inline void Click(HWND control)
{
    RECT client{};
    ::GetClientRect(control, &client);
    ClickAt(control, POINT{client.right / 2, client.bottom / 2});
}

// Presses the key (with Shift, Ctrl or Alt held when given).
inline void PressKey(WORD key, WORD modifier = 0)
{
    INPUT inputs[4] = {};
    int count = 0;
    auto add = [&](WORD vk, bool up) {
        inputs[count].type = INPUT_KEYBOARD;
        inputs[count].ki.wVk = vk;
        inputs[count].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        ++count;
    };
    if (modifier) add(modifier, false);
    add(key, false);
    add(key, true);
    if (modifier) add(modifier, true);
    ::SendInput(count, inputs, sizeof(INPUT));
}

// Types the text, character by character, into the focused window.
inline void TypeText(const std::wstring& text)
{
    for (wchar_t c : text) {
        INPUT inputs[2] = {};
        inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
        inputs[0].ki.wScan = inputs[1].ki.wScan = c;
        inputs[0].ki.dwFlags = KEYEVENTF_UNICODE;
        inputs[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        ::SendInput(2, inputs, sizeof(INPUT));
    }
}

// Waits until the window is gone; true when it went.
inline bool WaitGone(HWND window)
{
    return WaitUntil([&] { return !::IsWindow(window) || !::IsWindowVisible(window); });
}

// Replaces the whole text of a single-line edit as a user does: a click
// into it, Home, Shift+End and the new text typed over the selection. All
// of it goes through the input queue, so it lands in order; the caller
// waits for the text.
inline void ReplaceText(HWND edit, const std::wstring& text)
{
    Click(edit);
    PressKey(VK_HOME);
    PressKey(VK_END, VK_SHIFT);
    TypeText(text);
}

// The texts of a message box's labels, joined.
inline std::wstring MessageText(HWND box)
{
    std::wstring text;
    for (HWND label = ::FindWindowExW(box, nullptr, L"Static", nullptr); label;
         label = ::FindWindowExW(box, label, L"Static", nullptr))
        text += TextOf(label);
    return text;
}

// A message box of the caption: a dialog with the system's text labels
// (the program's own dialogs, which may share the caption, have none).
inline HWND FindMessageBox(const wchar_t* caption)
{
    struct Search {
        const wchar_t* caption;
        HWND found;
    } search{caption, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto* s = reinterpret_cast<Search*>(parameter);
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            if (process != ::GetCurrentProcessId() || !::IsWindowVisible(window) || ClassOf(window) != L"#32770" ||
                TextOf(window) != s->caption || MessageText(window).empty())
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Answers the message box of the caption that shows next with a real click
// on the button of that id; its text, or "<no message box>".
inline std::wstring AnswerMessageBox(const wchar_t* caption, int button)
{
    HWND box = nullptr;
    WaitUntil([&] {
        box = FindMessageBox(caption);
        return box && ::GetDlgItem(box, button);
    });
    if (!box) return L"<no message box>";
    const std::wstring text = MessageText(box);
    Click(::GetDlgItem(box, button));
    if (!WaitGone(box)) ::PostMessageW(box, WM_COMMAND, button, 0);
    WaitGone(box);
    return text;
}

// The text of a list view's cell.
inline std::wstring ListText(HWND list, int row, int column)
{
    return ListCellText(list, row, column);
}

// The text of a tree view's item.
inline std::wstring TreeItemText(HWND tree, HTREEITEM item)
{
    wchar_t text[256] = {};
    TVITEMW query{};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = text;
    query.cchTextMax = 256;
    ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    return text;
}

inline int SelectedRow(HWND list)
{
    return static_cast<int>(::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// A real click on the first cell of a list view's row.
inline void ClickRow(HWND list, int row, bool twice = false)
{
    ::SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
    RECT cell{};
    cell.left = LVIR_LABEL;
    ::SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
    ClickAt(list, POINT{cell.left + 4, (cell.top + cell.bottom) / 2}, twice);
}

// The window that has the keyboard focus in the thread of the window.
inline HWND FocusOf(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

// The shown top-level windows of a thread.
inline std::vector<HWND> ShownWindowsOf(DWORD thread)
{
    std::vector<HWND> shown;
    ::EnumThreadWindows(
        thread,
        [](HWND window, LPARAM list) -> BOOL {
            if (::IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}

// Ends the menus, dialogs and message boxes the thread shows beyond those it
// showed before, innermost first (a dialog under another is disabled), until
// the thread has returned (forty seconds at most): the modal loops a failed
// answer left open would otherwise wait on it for good.
inline void EndModalLoopsLeftOpen(DWORD thread, const std::vector<HWND>& before, const std::function<bool()>& returned)
{
    constexpr ULONGLONG kLongestMs = 40000;
    constexpr int kRoundMs = 2000;
    constexpr DWORD kLookAgainMs = 50;
    const ULONGLONG end = ::GetTickCount64() + kLongestMs;
    std::vector<HWND> cancelled;
    while (!returned() && ::GetTickCount64() < end) {
        std::vector<HWND> menus, inner, outer;
        for (HWND window : ShownWindowsOf(thread)) {
            if (std::find(before.begin(), before.end(), window) != before.end()) continue;
            const std::wstring name = ClassOf(window);
            if (name == L"#32768")
                menus.push_back(window);
            else if (name == L"#32770")
                (::IsWindowEnabled(window) ? inner : outer).push_back(window);
        }
        std::vector<HWND> ending = !menus.empty() ? menus : !inner.empty() ? inner : outer;
        if (ending.empty()) {
            // A dialog whose first act was a box over it shows only once the
            // box has gone: the thread may not be back yet for that reason.
            ::Sleep(kLookAgainMs);
            continue;
        }
        if (!menus.empty()) {
            ::EndMenu();
        } else {
            for (HWND dialog : ending) {
                // A message box without Cancel may not take it: its first button then.
                const bool again = std::find(cancelled.begin(), cancelled.end(), dialog) != cancelled.end();
                const HWND button = again ? ::FindWindowExW(dialog, nullptr, L"Button", nullptr) : nullptr;
                ::PostMessageW(dialog, WM_COMMAND, button ? ::GetDlgCtrlID(button) : IDCANCEL, 0);
                cancelled.push_back(dialog);
            }
        }
        const auto gone = [&] {
            return returned() || std::none_of(ending.begin(), ending.end(),
                                              [](HWND window) { return ::IsWindow(window) && ::IsWindowVisible(window); });
        };
        for (int waited = 0; waited < kRoundMs && !gone(); waited += 20) ::Sleep(20);
    }
}

// Whatever the answering thread found or not, no dialog of the caption is
// left open for the modal loop to wait on: Cancel after the thread's input.
class CancelLeftOver {
public:
    explicit CancelLeftOver(const wchar_t* caption) : m_caption(caption) {}
    ~CancelLeftOver()
    {
        // Posted messages overtake input still queued: the thread's last
        // click is given time to land first.
        HWND left = nullptr;
        WaitUntil([&] { return (left = FindWindowOf(nullptr, L"#32770", m_caption)) == nullptr; }, 2000);
        for (int round = 0; round < 3 && left; ++round) {
            ::PostMessageW(left, WM_COMMAND, IDCANCEL, 0);
            WaitGone(left);
            left = FindWindowOf(nullptr, L"#32770", m_caption);
        }
    }
    CancelLeftOver(const CancelLeftOver&) = delete;
    CancelLeftOver& operator=(const CancelLeftOver&) = delete;

private:
    const wchar_t* m_caption;
};

// A child window (shown or not) of the class whose middle lies on the
// anchor's row and right of it; the nearest such.
inline HWND RightOf(HWND dialog, HWND anchor, const wchar_t* className)
{
    struct Search {
        RECT anchor;
        const wchar_t* className;
        HWND found;
        LONG distance;
    } search{{}, className, nullptr, LONG_MAX};
    ::GetWindowRect(anchor, &search.anchor);
    ::EnumChildWindows(
        dialog,
        [](HWND window, LPARAM parameter) -> BOOL {
            auto* s = reinterpret_cast<Search*>(parameter);
            if (_wcsicmp(ClassOf(window).c_str(), s->className) != 0) return TRUE;
            RECT rect{};
            ::GetWindowRect(window, &rect);
            const LONG middle = (rect.top + rect.bottom) / 2;
            if (middle < s->anchor.top || middle > s->anchor.bottom || rect.left < s->anchor.right) return TRUE;
            if (rect.left - s->anchor.right < s->distance) {
                s->distance = rect.left - s->anchor.right;
                s->found = window;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A check box or radio button of the window by its label.
inline HWND Choice(HWND window, const wchar_t* label)
{
    return FindWindowOf(window, L"VxlCheckableButton", label);
}

// A push button of the window by its label.
inline HWND Button(HWND window, const wchar_t* label)
{
    return FindWindowOf(window, L"VxlButton", label);
}

// Answers the colour dialog that shows next with red, green and blue typed
// into its boxes and OK clicked.
inline bool AnswerColorDialog(COLORREF color)
{
    HWND dialog = WaitForDialog(L"Color");
    if (!dialog) return false;
    const int values[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
    // The red, green and blue boxes.
    for (int i = 0; i < 3; ++i) ::SetDlgItemInt(dialog, 706 + i, values[i], FALSE);
    Click(::GetDlgItem(dialog, IDOK));
    if (!WaitGone(dialog)) ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return WaitGone(dialog);
}

// Clicks the dialog's button and waits until the dialog is gone.
inline bool ClickAndClose(HWND dialog, int button)
{
    Click(::GetDlgItem(dialog, button));
    return WaitGone(dialog);
}

// Cancels a dialog still open when the answers ran out, so that a failing
// test ends.
inline void CancelIfOpen(HWND dialog)
{
    if (dialog && ::IsWindow(dialog) && ::IsWindowVisible(dialog)) ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

// Clicks the push button of the label and waits for the dialog to go;
// cancels it when it stays (or has no such button) and waits again.
inline void ClickAndFinish(HWND dialog, const wchar_t* label)
{
    if (HWND button = Button(dialog, label)) Click(button);
    if (WaitGone(dialog)) return;
    CancelIfOpen(dialog);
    WaitGone(dialog);
}

// The times of an answer: how long it may go without a step coming through
// (after it the answering thread waits no more, so that a failed answer
// ends), and how long the thread under test may take to come back from the
// modal loops the answer was for once it is done.
struct AnswerTimes {
    int answerMs = 30000;
    int returnMs = 15000;
};

// Answers dialogs on a second thread while this thread runs their modal
// loops: Finish delivers this thread's messages (the click that opens the
// dialog, the modal loop itself) until the answering function returned. The
// menus and dialogs a failed answer leaves open are ended once this thread
// has not come back from them in time, so that a failing test ends instead
// of hanging.
class Answerer {
public:
    explicit Answerer(std::function<void()> answer, AnswerTimes times = {})
        : m_owner(::GetCurrentThreadId()), m_shownBefore(ShownWindowsOf(m_owner)), m_times(times),
          m_thread([this, answer] {
              ThisAnswer() = {::GetTickCount64() + m_times.answerMs, static_cast<ULONGLONG>(m_times.answerMs)};
              answer();
              ThisAnswer() = {};
              m_done = true;
              const auto returned = [this] { return m_returned.load(); };
              WaitUntil(returned, m_times.returnMs);
              EndModalLoopsLeftOpen(m_owner, m_shownBefore, returned);
          })
    {
    }
    ~Answerer() { Finish(); }
    Answerer(const Answerer&) = delete;
    Answerer& operator=(const Answerer&) = delete;

    // False when the answer took longer than the time given.
    bool Finish(int milliseconds = 30000)
    {
        // Seen here, outside any modal loop this pump runs, the thread is back.
        const auto back = [this] {
            if (!m_done) return false;
            m_returned = true;
            return true;
        };
        const bool done = PumpUntil(back, milliseconds);
        // The answer's remaining steps may need this thread's messages.
        if (!done) PumpUntil(back, m_times.answerMs);
        if (m_thread.joinable()) m_thread.join();
        return done;
    }

private:
    DWORD m_owner;
    std::vector<HWND> m_shownBefore;
    AnswerTimes m_times;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_returned{false};
    std::thread m_thread;
};

// Cancels the dialog of the caption once it shows, from a thread of its own:
// for a command that opens one (a new component's properties, say) the test
// does not look at. The thread owning the windows pumps until Done() before
// this goes: the search reads window texts from that thread.
class CancelWhenShown {
public:
    explicit CancelWhenShown(std::wstring caption)
        : m_caption(std::move(caption)), m_answerer([this] {
              HWND found = nullptr;
              WaitUntil([&] { return (found = FindWindowOf(nullptr, L"#32770", m_caption.c_str())) != nullptr; });
              if (found) {
                  m_shown = true;
                  ::PostMessageW(found, WM_COMMAND, IDCANCEL, 0);
              }
              m_done = true;
          })
    {
    }

    bool Done() const { return m_done; }
    bool Shown() const { return m_shown; }

private:
    std::wstring m_caption;
    std::atomic<bool> m_shown{false};
    std::atomic<bool> m_done{false};
    Answerer m_answerer;
};

} // namespace modal
