#pragma once
// Answering the host's modal dialogs from inside their own loops: a thread
// timer runs the test's steps one after another, each finding the window it
// needs, until the dialog is gone.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// The visible top-level window of this thread with that title; none.
HWND FindThreadWindow(const std::wstring& title);
// The child (at any depth) whose text is that; none.
HWND FindChildByText(HWND parent, const std::wstring& text);
// Clicks the button the way a mouse click does (BM_CLICK).
void ClickButton(HWND button);
// A key pressed and released at the window with the keyboard focus of the
// dialog (posted, so that the dialog's own loop sees it).
void PressKey(HWND dialog, UINT key);

class DialogScript {
public:
    // A step returns false to be tried again at the next tick (the window
    // it wants is not there yet). A step still waiting after about twenty
    // seconds ends the script: every dialog of the thread is closed, so
    // that a test fails instead of hanging.
    using Step = std::function<bool()>;

    explicit DialogScript(std::vector<Step> steps, UINT periodMs = 80);
    ~DialogScript();
    bool Finished() const { return m_next == m_steps.size() && !m_abandoned; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void Run();

    static inline DialogScript* s_current = nullptr;
    std::vector<Step> m_steps;
    void Abandon();

    size_t m_next = 0;
    UINT_PTR m_timer = 0;
    DWORD m_stepStarted;
    bool m_running = false;
    bool m_abandoned = false;
};

// The visible dialog-class (#32770) top-level window of this thread owned
// by the owner (any owner when none); none.
HWND FindOwnedDialog(HWND owner);
