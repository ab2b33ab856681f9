/*
 * Keeps an off-screen bitmap selected into its own memory DC, so a window can be drawn there and
 * copied to the target in one step. Blit does nothing until Resize has made the bitmap.
 */
#include "ui/window/BackBuffer.h"

CBackBuffer::~CBackBuffer()
{
    Free();
}

void CBackBuffer::Free()
{
    // GDI does not delete a bitmap still selected into a DC, so the previous one goes back first.
    if (!m_dc.IsNull() && m_previous) m_dc.SelectObject(m_previous);
    m_previous = nullptr;
    m_dc.Reset();
    m_bitmap.Reset();
}

void CBackBuffer::Resize(HDC reference, int cx, int cy)
{
    if (cx <= 0 || cy <= 0) return;
    int width = 0;
    int height = 0;
    if (GetSize(&width, &height) && width == cx && height == cy) return;
    Free();
    m_dirty = true;
    if (m_kind == Kind::Pixels32) {
        BITMAPINFO info{};
        // A negative height puts row 0 at the top.
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB};
        void* bits = nullptr;
        m_bitmap.CreateDIBSection(reference, &info, &bits);
    } else {
        m_bitmap.CreateCompatibleBitmap(reference, cx, cy);
    }
    m_dc.CreateCompatibleDC(reference);
    if (!m_dc.IsNull() && !m_bitmap.IsNull()) m_previous = m_dc.SelectObject(m_bitmap);
}

bool CBackBuffer::GetSize(int* cx, int* cy) const
{
    if (m_bitmap.IsNull()) return false;
    const SIZE size = m_bitmap.GetSize();
    *cx = size.cx;
    *cy = size.cy;
    return true;
}

void CBackBuffer::Blit(HDC target, int x, int y)
{
    int cx = 0;
    int cy = 0;
    if (m_dc.IsNull() || !GetSize(&cx, &cy)) return;
    ::BitBlt(target, x, y, cx, cy, m_dc, 0, 0, SRCCOPY);
}

void CAlphaBackBuffer::Blit(HDC target, int x, int y)
{
    int cx = 0;
    int cy = 0;
    if (!GetDC() || !GetSize(&cx, &cy)) return;
    // Format 0 ignores per-pixel alpha; an m_alpha of 128 mixes both images about evenly.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(m_alpha), 0};
    ::AlphaBlend(target, x, y, cx, cy, GetDC(), 0, 0, cx, cy, blend);
}
