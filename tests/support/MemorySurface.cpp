#include "MemorySurface.h"

#include "platform/gdi/WindowDCs.h"

MemorySurface::MemorySurface(int cx, int cy, COLORREF fill)
{
    platform::ClientDC screen(nullptr);
    m_dc.CreateCompatibleDC(screen);
    m_bitmap.CreateCompatibleBitmap(screen, cx, cy);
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
    return m_bitmap.Detach();
}
