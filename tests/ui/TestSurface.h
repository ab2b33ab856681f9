/*
 * Gives tests a memory bitmap to draw on through an HDC and to read colours back from. The
 * destructor selects the former bitmap again before the members go, because GDI does not delete a
 * bitmap that is still selected.
 */
#pragma once
// A screen-compatible drawing surface for reading pixels back.

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/WindowDCs.h"

class Surface {
public:
    Surface(int cx, int cy)
    {
        platform::ClientDC screen(nullptr);
        m_dc.CreateCompatibleDC(screen);
        // Made from the screen DC: a fresh memory DC holds a monochrome bitmap, and one compatible
        // with it would lose the colours.
        m_bitmap.CreateCompatibleBitmap(screen, cx, cy);
        m_previous = m_dc.SelectObject(m_bitmap);
    }
    ~Surface() { m_dc.SelectObject(m_previous); }
    HDC Dc() const { return m_dc; }
    void Fill(COLORREF color, RECT rect)
    {
        platform::Brush brush;
        brush.CreateSolidBrush(color);
        FillRect(m_dc, &rect, brush);
    }
    COLORREF Pixel(int x, int y) const { return m_dc.GetPixel(x, y); }

private:
    platform::DC m_dc;
    platform::Bitmap m_bitmap;
    HGDIOBJ m_previous;
};
