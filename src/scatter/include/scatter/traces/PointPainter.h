#pragma once
// Paints the points of a trace in one style and size: single pixels, hollow
// squares, or rings. Rings are outlined ellipses on the screen as on paper:
// a monochrome ring mask stamped with MaskBlt (brush where the mask is
// black, raster operation 0xF0AA0029) paints nothing under Wine, so the
// ellipse that printing draws serves both.
#include <windows.h>

namespace scatter {
// Point sizes in pixels by style (pixel, square, circle) and size (small,
// medium, large).
int PointSize(int style, int size);
} // namespace scatter

class CPointPainter {
public:
    CPointPainter(HDC dc, int style, int size);
    ~CPointPainter();
    CPointPainter(const CPointPainter&) = delete;
    CPointPainter& operator=(const CPointPainter&) = delete;

    void SetColor(COLORREF color);
    void Paint(int x, int y);

private:
    HDC m_dc;   // not owned
    int m_style;
    int m_size;
    COLORREF m_color = CLR_INVALID;
    HGDIOBJ m_oldPen;
    HGDIOBJ m_oldBrush;
};
