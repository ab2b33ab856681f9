#pragma once
// Small drawing helpers the FFT plot and the histogram share: text in a
// colour and font for a scope, measuring, lines, and the rotated title
// that reads upwards centred on a plot.
#include <windows.h>

#include "core/tstring.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"

namespace plot {

// Transparent text in a colour and font, top-left aligned, while it lives.
class TextScope {
public:
    TextScope(HDC dc, COLORREF color, HFONT font)
        : m_dc(dc), m_font(dc, font), m_color(::SetTextColor(dc, color)), m_mode(::SetBkMode(dc, TRANSPARENT)),
          m_align(::SetTextAlign(dc, TA_LEFT | TA_TOP))
    {
    }
    ~TextScope()
    {
        ::SetTextAlign(m_dc, m_align);
        ::SetBkMode(m_dc, m_mode);
        ::SetTextColor(m_dc, m_color);
    }
    TextScope(const TextScope&) = delete;
    TextScope& operator=(const TextScope&) = delete;

private:
    HDC m_dc;
    platform::ScopedSelectObject m_font;
    COLORREF m_color;
    int m_mode;
    UINT m_align;
};

inline SIZE TextSize(HDC dc, const tstring& text)
{
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

inline void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

// A title in a rotated font, its baseline at x, centred on top..bottom.
inline void DrawUpwardTitle(HDC dc, const tstring& title, int x, int top, int bottom)
{
    const int mode = ::SetGraphicsMode(dc, GM_ADVANCED);
    const UINT align = ::SetTextAlign(dc, TA_LEFT | TA_BASELINE);
    const SIZE size = TextSize(dc, title);
    ::TextOutW(dc, x, (bottom + top) / 2 + size.cx / 2, title.c_str(), static_cast<int>(title.size()));
    ::SetTextAlign(dc, align);
    ::SetGraphicsMode(dc, mode);
}

// A 1-pixel pen that sets every other pixel.
inline platform::Pen DottedPen(COLORREF color)
{
    LOGBRUSH brush{BS_SOLID, color, 0};
    return platform::Pen(::ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr));
}

} // namespace plot
