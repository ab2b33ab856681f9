#pragma once
// Text measurement for the report table's layout. GDI's extent of a line is
// the sum of its characters' advances, so while a layout pass runs, text
// made only of the characters that numbers and times are written with is
// measured from those characters' widths, taken once per font and pass;
// other text, and a font whose widths do not add up to what it measures,
// goes through DrawText.
#include <windows.h>

#include <vector>

class CTextMeasurePass {
public:
    // The pass over one DC, current until it ends.
    explicit CTextMeasurePass(HDC dc);
    ~CTextMeasurePass();
    CTextMeasurePass(const CTextMeasurePass&) = delete;
    CTextMeasurePass& operator=(const CTextMeasurePass&) = delete;

    static CTextMeasurePass* Current() { return s_current; }
    // The report table's normal or bold font, looked up once a pass (a
    // layout changes no font).
    HFONT GetTableFont(bool bold);
    // The size of the line in the font selected in the DC; false when it
    // cannot be had from the widths.
    bool Measure(HDC dc, HFONT font, const wchar_t* text, int length, SIZE& size);

private:
    struct FontWidths {
        HFONT font;
        bool usable;
        LONG height;
        int widths[L':' - L' ' + 1];   // from the space on
    };
    const FontWidths& WidthsOf(HDC dc, HFONT font);

    static CTextMeasurePass* s_current;   // UI thread only
    HDC m_dc;
    CTextMeasurePass* m_previous;
    HFONT m_tableFonts[2] = {};
    bool m_tableFontKnown[2] = {};
    std::vector<FontWidths> m_fonts;
};

// The size of a single line (DrawText's DT_CALCRECT with the format) in the
// font selected in the DC; 0 x 0 when it cannot be measured.
SIZE MeasureLine(HDC dc, HFONT font, const wchar_t* text, int length, UINT format);
