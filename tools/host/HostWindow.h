#pragma once
// The program's top-level window until the main frame takes its place: a
// plain captioned window that ends the message loop when it is closed.

#include <windows.h>

#include "host/app/VxlMessageLoop.h"

class CHostWindow : public CIdleForwarder, public CMessageFilter {
public:
    static constexpr const wchar_t* kClassName = L"VexloHostWindow";

    CHostWindow() = default;
    ~CHostWindow();
    CHostWindow(const CHostWindow&) = delete;
    CHostWindow& operator=(const CHostWindow&) = delete;

    // The window, registered in the application context; none on failure.
    HWND Create(const wchar_t* title);
    HWND GetHwnd() const { return m_hwnd; }

    // No project is open, so no session asks for idle time.
    BOOL ForwardIdle(int idleCount) override { return FALSE; }
    BOOL PreTranslateMessage(MSG* message) override { return FALSE; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    HWND m_hwnd = nullptr;
};
