#pragma once
// Text measurement for the report table's layout. GDI's extent of a line is
// the sum of its characters' advances, so while a layout pass runs, text
// made only of the characters that numbers and times are written with is
// measured from those characters' widths, taken once per font and pass;
// other text, and a font whose widths do not add up to what it measures,
// goes through DrawText.
#include <windows.h>

#include <vector>

#include "platform/gdi/ScopedSelectObject.h"
#include "reports/FixedText.h"

class CTextMeasurePass {
public:
    // The pass over one DC, current until it ends; the font selected in the
    // DC then is known from then on through CScopedCellFont.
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
    // The same for the text with a blank each side, only when the font's
    // widths are known already (so the font need not be selected).
    bool MeasureSpacedKnown(HDC dc, HFONT font, const wchar_t* text, int length, SIZE& size) const;
    // The same for a number's text of that shape, when the font's digits
    // are all as wide.
    bool MeasureSpacedFixed(HDC dc, HFONT font, const FixedTextShape& shape, SIZE& size) const;

private:
    friend class CScopedCellFont;
    struct FontWidths {
        HFONT font;
        bool usable;
        bool evenDigits;   // every digit as wide as the others
        LONG height;
        int widths[L':' - L' ' + 1];   // from the space on
    };
    // The font's widths once measured in this pass, or null.
    const FontWidths* FindWidths(HFONT font) const;
    const FontWidths& WidthsOf(HDC dc, HFONT font);
    // The width of the line from the font's widths; false for a character
    // that is not among them.
    static bool SumWidths(const FontWidths& widths, const wchar_t* text, int length, int& width);

    static CTextMeasurePass* s_current;   // UI thread only
    HDC m_dc;
    CTextMeasurePass* m_previous;
    HGDIOBJ m_selectedFont;
    HFONT m_tableFonts[2] = {};
    bool m_tableFontKnown[2] = {};
    std::vector<FontWidths> m_fonts;
};

// Selects a cell's font into the DC for a while, only when another one is
// selected there. Selecting a font costs a great deal on some systems even
// when it is the one selected already, and so does asking the DC which one
// that is: during a pass over the DC the pass keeps track instead.
class CScopedCellFont {
public:
    CScopedCellFont(HDC dc, HFONT font);
    ~CScopedCellFont();
    CScopedCellFont(const CScopedCellFont&) = delete;
    CScopedCellFont& operator=(const CScopedCellFont&) = delete;

private:
    HGDIOBJ ToSelect(HDC dc, HFONT font) const;

    CTextMeasurePass* m_pass;   // the pass over the DC, if any
    HGDIOBJ m_previous;         // the font the pass had as selected
    platform::ScopedSelectObject m_selected;
};

// The size of a single line (DrawText's DT_CALCRECT with the format) in the
// font selected in the DC; 0 x 0 when it cannot be measured.
SIZE MeasureLine(HDC dc, HFONT font, const wchar_t* text, int length, UINT format);
