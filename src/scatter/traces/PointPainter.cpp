#include "scatter/traces/PointPainter.h"

#include <algorithm>

#include "scatter/control/PlotControl.h"

namespace scatter {

int PointSize(int style, int size)
{
    static constexpr int kSizes[3][3] = {{1, 1, 1}, {2, 3, 5}, {2, 4, 6}};
    return kSizes[std::clamp(style, 0, 2)][std::clamp(size, 0, 2)];
}

} // namespace scatter

using namespace scatter;

namespace {
// Paints the brush where the mask is black and keeps the destination where
// it is white.
constexpr DWORD kBrushThroughMask = 0xF0AA0029;
} // namespace

CPointPainter::CPointPainter(HDC dc, int style, int size, bool printing)
    : m_dc(dc), m_style(style), m_size(PointSize(style, size)),
      m_oldPen(::SelectObject(dc, ::GetStockObject(DC_PEN))), m_oldBrush(::SelectObject(dc, ::GetStockObject(NULL_BRUSH)))
{
    if (m_style != kStyleCircle || printing) return;
    m_maskDC.CreateCompatibleDC(dc);
    m_mask.CreateBitmap(m_size, m_size, 1, 1, nullptr);
    if (m_maskDC.IsNull() || m_mask.IsNull()) return;
    m_oldMask = ::SelectObject(m_maskDC, m_mask);
    const RECT all{0, 0, m_size, m_size};
    ::FillRect(m_maskDC, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const HGDIOBJ pen = ::SelectObject(m_maskDC, ::GetStockObject(BLACK_PEN));
    const HGDIOBJ brush = ::SelectObject(m_maskDC, ::GetStockObject(NULL_BRUSH));
    ::Ellipse(m_maskDC, 0, 0, m_size, m_size);
    ::SelectObject(m_maskDC, brush);
    ::SelectObject(m_maskDC, pen);
    ::SelectObject(m_dc, ::GetStockObject(DC_BRUSH));
    m_useMask = true;
}

CPointPainter::~CPointPainter()
{
    if (m_oldMask) ::SelectObject(m_maskDC, m_oldMask);
    ::SelectObject(m_dc, m_oldBrush);
    ::SelectObject(m_dc, m_oldPen);
}

void CPointPainter::SetColor(COLORREF color)
{
    if (color == m_color) return;
    m_color = color;
    ::SetDCPenColor(m_dc, color);
    if (m_useMask) ::SetDCBrushColor(m_dc, color);
}

void CPointPainter::Paint(int x, int y)
{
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
        if (m_useMask)
            ::MaskBlt(m_dc, left, top, m_size, m_size, m_maskDC, 0, 0, m_mask, 0, 0, kBrushThroughMask);
        else
            ::Ellipse(m_dc, left, top, left + m_size, top + m_size);
        break;
    }
}
