#pragma once
// The device contexts of a window, each given back when the object goes:
// PaintDC (BeginPaint/EndPaint, inside WM_PAINT), ClientDC (GetDC) and
// WindowDC (GetWindowDC). ClientDC of no window is the screen's.

#include <windows.h>

#include "platform/gdi/DC.h"

namespace platform {

class PaintDC : public DCHandle {
public:
    explicit PaintDC(HWND hwnd) : m_hwnd(hwnd) { Attach(::BeginPaint(hwnd, &m_paint)); }
    ~PaintDC() { ::EndPaint(m_hwnd, &m_paint); }

    const PAINTSTRUCT& Paint() const noexcept { return m_paint; }

private:
    HWND m_hwnd;   // not owned
    PAINTSTRUCT m_paint{};
};

template <bool WholeWindow>
class ReleasedDC : public DCHandle {
public:
    explicit ReleasedDC(HWND hwnd) : DCHandle(WholeWindow ? ::GetWindowDC(hwnd) : ::GetDC(hwnd)), m_hwnd(hwnd) {}
    ~ReleasedDC()
    {
        if (!IsNull()) ::ReleaseDC(m_hwnd, *this);
    }

private:
    HWND m_hwnd;   // not owned
};

using ClientDC = ReleasedDC<false>;
using WindowDC = ReleasedDC<true>;

// A LOGFONT height (negative: the character height) of a size in tenths of
// a point on the screen; 0, the default size, when the screen cannot be
// reached.
inline LONG ScreenFontHeight(int tenthsOfPoint)
{
    const ClientDC screen(nullptr);
    return screen.IsNull() ? 0 : -::MulDiv(tenthsOfPoint, screen.GetDeviceCaps(LOGPIXELSY), 720);
}

} // namespace platform
