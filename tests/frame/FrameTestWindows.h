#pragma once
// Windows for the frame tests: a top-level host of a given client size for
// the bars, and a child window that reports a chosen preferred size.

#include <windows.h>

#include "MessagePump.h"
#include "ui/window/VxlWindowImpl.h"

class FrameHost : public CVxlWindowImpl<FrameHost, CVxlWindow> {
    using ImplBase = platform::WindowImpl<FrameHost, CVxlWindow, CVxlWindowTraits>;

public:
    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info;
        info.name = L"FrameTests.Host";
        info.background = COLOR_BTNFACE + 1;
        return info;
    }

    // Client area width x height; a border-less popup, so the window is its
    // client area.
    explicit FrameHost(int width = 600, int height = 200, bool shown = false)
        : m_width(width), m_height(height), m_shown(shown)
    {
    }

    void CreateHwnd() override
    {
        RECT place{20, 20, 20 + m_width, 20 + m_height};
        ImplBase::Create(nullptr, &place, L"frame tests", WS_POPUP | WS_CLIPCHILDREN | (m_shown ? WS_VISIBLE : 0), 0,
                         0);
    }

    void Resize(int width, int height)
    {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

private:
    int m_width;
    int m_height;
    bool m_shown;
};

// A child window whose preferred size is DefaultCX x DefaultCY.
class SizedChild : public CVxlWindowImpl<SizedChild, CVxlWindow> {
public:
    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info;
        info.name = L"FrameTests.Child";
        return info;
    }

    SizedChild(int cx, int cy)
    {
        m_defaultCX = cx;
        m_defaultCY = cy;
    }
};
