/*
 * Draws single points through GDI as a pixel, or as the outline of a square or ellipse. The
 * constructor selects the stock DC pen and null brush and the destructor restores the old ones, so
 * the device context must outlive the painter.
 */
#include "scatter/traces/PointPainter.h"

#include <algorithm>

#include "scatter/control/PlotControl.h"

namespace scatter {

int PointSize(int style, int size)
{
    // Rows are styles and columns sizes, both clamped: style 1 with size 9 gives 5.
    static constexpr int kSizes[3][3] = {{1, 1, 1}, {2, 3, 5}, {2, 4, 6}};
    return kSizes[std::clamp(style, 0, 2)][std::clamp(size, 0, 2)];
}

} // namespace scatter

using namespace scatter;

CPointPainter::CPointPainter(HDC dc, int style, int size)
    : m_dc(dc), m_style(style), m_size(PointSize(style, size)),
      m_oldPen(::SelectObject(dc, ::GetStockObject(DC_PEN))), m_oldBrush(::SelectObject(dc, ::GetStockObject(NULL_BRUSH)))
{}

CPointPainter::~CPointPainter()
{
    ::SelectObject(m_dc, m_oldBrush);
    ::SelectObject(m_dc, m_oldPen);
}

void CPointPainter::SetColor(COLORREF color)
{
    if (color == m_color) return;
    m_color = color;
    ::SetDCPenColor(m_dc, color);
}

void CPointPainter::Paint(int x, int y)
{
    // Size 5 at x 10 covers 8 to 12, as GDI leaves out the right edge.
    const int left = x - m_size / 2;
    const int top = y - m_size / 2;
    switch (m_style) {
    case kStylePixel:
        ::SetPixel(m_dc, x, y, m_color);
        break;
    case kStyleSquare:
        ::Rectangle(m_dc, left, top, left + m_size, top + m_size);
        break;
    default:
        ::Ellipse(m_dc, left, top, left + m_size, top + m_size);
        break;
    }
}
