/*
 * Measures one-line cell texts by adding up cached character widths and falls back to DrawText
 * where that shortcut does not apply. A CTextMeasurePass makes itself the current pass for its
 * lifetime, so MeasureLine and CScopedCellFont reach it through s_current. Measure probes a font
 * when it first meets it, while the two MeasureSpaced methods rely on an earlier probe and return
 * false without one. Passes can nest but must end in reverse order, because each destructor puts
 * back the pass that was current before it.
 */
#include "reports/table/TextMeasure.h"

#include <array>

#include "reports/table/ReportTableCells.h"

CTextMeasurePass* CTextMeasurePass::s_current = nullptr;

namespace {

// The characters measured from their widths: digits, signs, separators and
// the space (DrawText gives no other meaning to any of them on one line).
constexpr wchar_t kMeasured[] = L" +,-.0123456789:";
constexpr int kProbeLength = static_cast<int>(std::size(kMeasured)) - 1;
constexpr wchar_t kFirst = L' ';
constexpr wchar_t kLast = L':';

// One flag per character from space to colon, 27 in all. The table is needed because the range has
// a gap: '/' lies between '.' and '0' but is not measured.
constexpr std::array<bool, kLast - kFirst + 1> kIsMeasured = [] {
    std::array<bool, kLast - kFirst + 1> measured{};
    for (int i = 0; i < kProbeLength; ++i) measured[kMeasured[i] - kFirst] = true;
    return measured;
}();

SIZE DrawTextSize(HDC dc, const wchar_t* text, int length, UINT format)
{
    RECT rect{0, 0, 0, 0};
    if (!::DrawTextW(dc, text, length, &rect, format | DT_CALCRECT)) return {0, 0};
    return {rect.right - rect.left, rect.bottom - rect.top};
}

} // namespace

CTextMeasurePass::CTextMeasurePass(HDC dc)
    : m_dc(dc), m_previous(s_current), m_selectedFont(::GetCurrentObject(dc, OBJ_FONT))
{
    s_current = this;
}

CTextMeasurePass::~CTextMeasurePass() { s_current = m_previous; }

HFONT CTextMeasurePass::GetTableFont(bool bold)
{
    if (!m_tableFontKnown[bold]) {
        m_tableFonts[bold] = LookUpReportTableFont(bold);
        m_tableFontKnown[bold] = true;
    }
    return m_tableFonts[bold];
}

const CTextMeasurePass::FontWidths* CTextMeasurePass::FindWidths(HFONT font) const
{
    for (const FontWidths& widths : m_fonts)
        if (widths.font == font) return &widths;
    return nullptr;
}

// Probes the font on first use and caches the result, even an unusable one, so a font is probed
// once per pass. The font is not selected here: the caller must already have it selected in dc, or
// another font's widths are stored under this one.
const CTextMeasurePass::FontWidths& CTextMeasurePass::WidthsOf(HDC dc, HFONT font)
{
    if (const FontWidths* known = FindWidths(font)) return *known;
    FontWidths widths{font, false, false, 0, {}};
    // The probe line measured whole must come out as the sum of its
    // characters, or this font is measured line by line.
    const SIZE probe = DrawTextSize(dc, kMeasured, kProbeLength, DT_SINGLELINE);
    int sum = 0;
    bool measured = probe.cy > 0;
    for (const wchar_t* c = kMeasured; *c && measured; ++c) {
        SIZE one{};
        measured = ::GetTextExtentPoint32W(dc, c, 1, &one) != FALSE;
        widths.widths[*c - kFirst] = one.cx;
        sum += one.cx;
    }
    // Kerning or overhang makes the whole line differ from the sum. If the characters add up to 96
    // but the line measures 95, adding widths would be wrong for this font.
    widths.usable = measured && sum == probe.cx;
    widths.evenDigits = true;
    for (wchar_t digit = L'1'; digit <= L'9'; ++digit)
        widths.evenDigits = widths.evenDigits && widths.widths[digit - kFirst] == widths.widths[L'0' - kFirst];
    widths.height = probe.cy;
    m_fonts.push_back(widths);
    return m_fonts.back();
}

bool CTextMeasurePass::SumWidths(const FontWidths& widths, const wchar_t* text, int length, int& width)
{
    width = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] < kFirst || text[i] > kLast || !kIsMeasured[text[i] - kFirst]) return false;
        width += widths.widths[text[i] - kFirst];
    }
    return true;
}

bool CTextMeasurePass::Measure(HDC dc, HFONT font, const wchar_t* text, int length, SIZE& size)
{
    if (dc != m_dc || !font || length <= 0) return false;
    // The text is checked before WidthsOf, so a text with a letter in it does not cost a font
    // probe.
    for (int i = 0; i < length; ++i)
        if (text[i] < kFirst || text[i] > kLast || !kIsMeasured[text[i] - kFirst]) return false;
    const FontWidths& widths = WidthsOf(dc, font);
    int width = 0;
    if (!widths.usable || !SumWidths(widths, text, length, width)) return false;
    size = SIZE{width, widths.height};
    return true;
}

// Measures the text as if a space stood on either side. With digits 7 wide and a space 4 wide,
// "12" gives 14 + 8 = 22.
bool CTextMeasurePass::MeasureSpacedKnown(HDC dc, HFONT font, const wchar_t* text, int length, SIZE& size) const
{
    const FontWidths* widths = dc == m_dc && font ? FindWidths(font) : nullptr;
    int width = 0;
    if (!widths || !widths->usable || !SumWidths(*widths, text, length, width)) return false;
    size = SIZE{width + 2 * widths->widths[L' ' - kFirst], widths->height};
    return true;
}

// Needs no text, just its shape, which works because evenDigits guarantees one width for all ten
// digits.
bool CTextMeasurePass::MeasureSpacedFixed(HDC dc, HFONT font, const FixedTextShape& shape, SIZE& size) const
{
    const FontWidths* widths = dc == m_dc && font ? FindWidths(font) : nullptr;
    if (!widths || !widths->usable || !widths->evenDigits) return false;
    const auto width = [widths](wchar_t c) { return widths->widths[c - kFirst]; };
    size = SIZE{shape.digits * width(L'0') + (shape.point ? width(L'.') : 0) + (shape.minus ? width(L'-') : 0) +
                    2 * width(L' '),
                widths->height};
    return true;
}

// ToSelect reads m_pass and m_previous, so both must be initialised before m_selected.
CScopedCellFont::CScopedCellFont(HDC dc, HFONT font)
    : m_pass(CTextMeasurePass::Current() && CTextMeasurePass::Current()->m_dc == dc ? CTextMeasurePass::Current()
                                                                                      : nullptr),
      m_previous(m_pass ? m_pass->m_selectedFont : nullptr), m_selected(dc, ToSelect(dc, font))
{
    if (m_pass && m_selected.Previous()) m_pass->m_selectedFont = font;
}

CScopedCellFont::~CScopedCellFont()
{
    if (m_pass) m_pass->m_selectedFont = m_previous;
}

// Returns null when the font is already selected, so there is nothing to select. Within a pass the
// recorded font answers this without a GDI call.
HGDIOBJ CScopedCellFont::ToSelect(HDC dc, HFONT font) const
{
    const HGDIOBJ selected = m_pass ? m_previous : ::GetCurrentObject(dc, OBJ_FONT);
    return selected == font ? nullptr : font;
}

SIZE MeasureLine(HDC dc, HFONT font, const wchar_t* text, int length, UINT format)
{
    SIZE size{};
    CTextMeasurePass* pass = CTextMeasurePass::Current();
    // Any further format flag could change the size, so the summed widths serve plain
    // DT_SINGLELINE alone.
    if (format == DT_SINGLELINE && pass && pass->Measure(dc, font, text, length, size)) return size;
    return DrawTextSize(dc, text, length, format);
}
