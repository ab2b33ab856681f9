/*
 * Selects a new bitmap into a memory DC and fills it; the DC's former bitmap goes back before the
 * new one is given up.
 */
#include "MemorySurface.h"

#include "platform/gdi/WindowDCs.h"

MemorySurface::MemorySurface(int cx, int cy, COLORREF fill, Pixels pixels)
{
    platform::ClientDC screen(nullptr);
    m_dc.CreateCompatibleDC(screen);
    if (pixels == Pixels::Compatible) {
        m_bitmap.CreateCompatibleBitmap(screen, cx, cy);
    } else {
        BITMAPINFO info{};
        // A negative height makes the rows run from the top down: cy 10 gives -10, and Bits()[0]
        // is then the top left pixel.
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), cx, pixels == Pixels::TopDown32 ? -cy : cy, 1, 32, BI_RGB};
        void* bits = nullptr;
        m_bitmap.CreateDIBSection(screen, &info, &bits);
        m_bits = static_cast<DWORD*>(bits);
    }
    m_previous = m_dc.SelectObject(m_bitmap);
    m_dc.FillSolidRect(RECT{0, 0, cx, cy}, fill);
}

MemorySurface::~MemorySurface()
{
    if (m_previous) m_dc.SelectObject(m_previous);
}

HBITMAP MemorySurface::ReleaseBitmap()
{
    if (m_previous) m_dc.SelectObject(m_previous);
    m_previous = nullptr;
    m_bits = nullptr;
    return m_bitmap.Detach();
}
