/*
 * Measures a text once, then draws it after an optional colour swatch, returning the right edge so
 * a caller can continue from there.
 */
#include "gauges/GaugeLine.h"

#include <algorithm>

#include "display/rangekey/RangeKey.h"
#include "gauges/GaugeData.h"

CGaugeLine::CGaugeLine(HDC dc, CGaugeData* data, const tstring& text)
    : m_item(data ? data->GetRangeKeyItem() : nullptr), m_text(text)
{
    ::GetTextExtentPoint32W(dc, m_text.c_str(), static_cast<int>(m_text.size()), &m_size);
}

int CGaugeLine::Draw(HDC dc, int left, int swatchTop, int textTop, int output) const
{
    // Without a swatch, left 10 puts the text at 12; a width of 40 returns 52.
    int x = left + 2;
    if (m_item) {
        RECT swatch{left, swatchTop, left + kSwatchSize, swatchTop + kSwatchSize};
        m_item->DrawSwatch(dc, swatch, output);
        x = left + kSwatchSize + 2;
    }
    ::TextOutW(dc, x, textTop, m_text.c_str(), static_cast<int>(m_text.size()));
    return x + m_size.cx;
}
