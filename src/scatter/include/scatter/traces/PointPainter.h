#pragma once
// Paints the points of a trace in one style and size: single pixels, hollow
// squares, or rings (a monochrome ring mask stamped in the point's colour on
// the screen, an outlined ellipse on a printer).
#include <windows.h>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"

namespace scatter {
// Point sizes in pixels by style (pixel, square, circle) and size (small,
// medium, large).
int PointSize(int style, int size);
} // namespace scatter

class CPointPainter {
public:
    CPointPainter(HDC dc, int style, int size, bool printing);
    ~CPointPainter();
    CPointPainter(const CPointPainter&) = delete;
    CPointPainter& operator=(const CPointPainter&) = delete;

    void SetColor(COLORREF color);
    void Paint(int x, int y);

private:
    HDC m_dc;   // not owned
    int m_style;
    int m_size;
    bool m_useMask = false;
    COLORREF m_color = CLR_INVALID;
    platform::DC m_maskDC;
    platform::Bitmap m_mask;
    HGDIOBJ m_oldMask = nullptr;
    HGDIOBJ m_oldPen;
    HGDIOBJ m_oldBrush;
};
