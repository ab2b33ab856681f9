#include "TextMeasureDC.h"

CTextMeasureDC::CTextMeasureDC(HWND hwnd, HFONT font) : m_dc(hwnd), m_font(m_dc, m_dc.IsNull() ? nullptr : font) {}

bool CTextMeasureDC::GetExtent(const wchar_t* text, int length, SIZE* size) const
{
    return !m_dc.IsNull() && m_dc.GetTextExtent(text, length, size);
}

int CTextMeasureDC::WrappedHeight(const wchar_t* text, int length, int width)
{
    RECT rect{0, 0, width, 0};
    if (m_dc.IsNull()) return 0;
    m_dc.DrawText(text, length, &rect, DT_CALCRECT | DT_WORDBREAK);
    return rect.bottom - rect.top;
}
