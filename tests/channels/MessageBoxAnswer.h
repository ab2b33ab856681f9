#pragma once
// Answers the message boxes a dialog under test shows from its own modal
// loop: a timer of the test's thread finds the next box, keeps its caption
// and text, and presses the answer given for it.

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

struct ShownBox {
    std::wstring caption;
    std::wstring text;
};

class MessageBoxAnswers {
public:
    // The answers (IDOK, IDYES, IDNO...) in the order the boxes come.
    explicit MessageBoxAnswers(std::deque<int> answers) : m_answers(std::move(answers))
    {
        s_current = this;
        m_timer = ::SetTimer(nullptr, 0, 40, &MessageBoxAnswers::OnTimer);
    }
    ~MessageBoxAnswers()
    {
        ::KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    MessageBoxAnswers(const MessageBoxAnswers&) = delete;
    MessageBoxAnswers& operator=(const MessageBoxAnswers&) = delete;

    const std::vector<ShownBox>& Shown() const { return m_shown; }

private:
    static BOOL CALLBACK FindBox(HWND window, LPARAM found)
    {
        wchar_t name[16] = {};
        ::GetClassNameW(window, name, 16);
        if (std::wstring(name) != L"#32770" || !::IsWindowVisible(window) || !::GetDlgItem(window, 0xFFFF)) return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        MessageBoxAnswers* self = s_current;
        if (!self || self->m_answers.empty()) return;
        // A box keeps the property it was answered with until it is gone.
        HWND box = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), &FindBox, reinterpret_cast<LPARAM>(&box));
        if (!box || ::GetPropW(box, kAnswered)) return;
        ::SetPropW(box, kAnswered, reinterpret_cast<HANDLE>(1));
        wchar_t caption[256] = {}, text[512] = {};
        ::GetWindowTextW(box, caption, 256);
        ::GetDlgItemTextW(box, 0xFFFF, text, 512);
        self->m_shown.push_back({caption, text});
        const int answer = self->m_answers.front();
        self->m_answers.pop_front();
        ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, answer)));
    }

    static constexpr const wchar_t* kAnswered = L"VexloTests.Answered";
    static inline MessageBoxAnswers* s_current = nullptr;
    std::deque<int> m_answers;
    std::vector<ShownBox> m_shown;
    UINT_PTR m_timer = 0;
};

// Presses the command in the next shown top-level window of that caption
// (a dialog that runs its own loop), from the test thread's timer.
inline void PressWhenShown(const wchar_t* caption, int command)
{
    static std::wstring s_caption;
    static int s_command = 0;
    s_caption = caption;
    s_command = command;
    ::SetTimer(nullptr, 0, 40, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND window = ::FindWindowW(nullptr, s_caption.c_str());
        if (!window || !::IsWindowVisible(window)) return;
        ::KillTimer(nullptr, id);
        ::PostMessageW(window, WM_COMMAND, static_cast<WPARAM>(s_command), 0);
    });
}
