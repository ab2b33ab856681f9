#pragma once
// A visible top-level window that the window tests put their children in.

#include <windows.h>

#include "MessagePump.h"
#include "platform/window/WindowImpl.h"

class TestHost : public platform::WindowImpl<TestHost, platform::Window, platform::WindowTraits<WS_OVERLAPPEDWINDOW>> {
public:
    static platform::WindowClassInfo GetWndClassInfo() { return {L"PlatformTests.Host"}; }

    TestHost()
    {
        RECT place{20, 20, 420, 320};
        Create(nullptr, &place, L"Platform tests");
    }
    ~TestHost()
    {
        if (m_hWnd) ::DestroyWindow(m_hWnd);
    }
};
