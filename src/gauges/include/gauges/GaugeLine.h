#pragma once
// A gauge data's line: its range-key swatch (when it has one), 2 pixels,
// then a text, measured in the DC's current font.
#include <windows.h>

#include <algorithm>

#include "core/tstring.h"

class CGaugeData;
class CRangeKeyItem;

class CGaugeLine {
public:
    static constexpr int kSwatchSize = 11;

    CGaugeLine(HDC dc, CGaugeData* data, const tstring& text);

    int SwatchWidth() const { return m_item ? kSwatchSize : 0; }
    int Width() const { return SwatchWidth() + m_size.cx + 2; }
    int Height() const { return std::max(m_item ? kSwatchSize : 0, static_cast<int>(m_size.cy)); }
    int TextWidth() const { return m_size.cx; }
    // The swatch at (left, swatchTop), the text after it (2 pixels after the
    // left edge without one) at textTop in the DC's text colour; the text's
    // right edge is returned.
    int Draw(HDC dc, int left, int swatchTop, int textTop, int output) const;

private:
    CRangeKeyItem* m_item;   // not owned
    tstring m_text;
    SIZE m_size{0, 0};
};
