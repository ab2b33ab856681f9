#pragma once
// The device contexts of a window, each given back when the object goes:
// PaintDC (BeginPaint/EndPaint, inside WM_PAINT), ClientDC (GetDC) and
// WindowDC (GetWindowDC). ClientDC of no window is the screen's.

#include <windows.h>

#include "platform/gdi/DC.h"

namespace platform {

class PaintDC : public DCHandle {
public:
    explicit PaintDC(HWND hwnd) : m_hwnd(hwnd) { m_hDC = ::BeginPaint(hwnd, &m_paint); }
    ~PaintDC() { ::EndPaint(m_hwnd, &m_paint); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;

    const PAINTSTRUCT& Paint() const noexcept { return m_paint; }

private:
    HWND m_hwnd;   // not owned
    PAINTSTRUCT m_paint{};
};

class ClientDC : public DCHandle {
public:
    explicit ClientDC(HWND hwnd) : m_hwnd(hwnd) { m_hDC = ::GetDC(hwnd); }
    ~ClientDC()
    {
        if (m_hDC) ::ReleaseDC(m_hwnd, m_hDC);
    }
    ClientDC(const ClientDC&) = delete;
    ClientDC& operator=(const ClientDC&) = delete;

private:
    HWND m_hwnd;   // not owned
};

class WindowDC : public DCHandle {
public:
    explicit WindowDC(HWND hwnd) : m_hwnd(hwnd) { m_hDC = ::GetWindowDC(hwnd); }
    ~WindowDC()
    {
        if (m_hDC) ::ReleaseDC(m_hwnd, m_hDC);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

private:
    HWND m_hwnd;   // not owned
};

}   // namespace platform
