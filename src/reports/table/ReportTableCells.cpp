/*
 * Measures, places and paints the cells of the report table. A cell is measured first and keeps
 * its size until something marks it dirty; it is then given bounds, and drawing works from the
 * sizes and rectangles those two steps left behind. Header cells stack a list of atoms from top to
 * bottom, while a body cell keeps its text as a start and length in a pool and is painted through
 * a drawn cell that takes over its values. Measuring asks the current CTextMeasurePass first where
 * there is one and otherwise measures in the DC.
 */
#include "reports/table/ReportTableCells.h"

#include <algorithm>
#include <bit>

#include "core/NamedFontCache.h"
#include "display/rangekey/RangeKey.h"
#include "interfaces/host/HostServices.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "reports/FixedText.h"
#include "reports/table/TextMeasure.h"

using namespace reports;

namespace {

long g_measures = 0;   // UI thread only

LOGFONTW TableFont(int weight)
{
    LOGFONTW font{};
    // A negative height asks GDI for the character height, here 11 logical units, and not for the
    // height of the whole character cell.
    font.lfHeight = -11;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FF_SWISS;
    ::lstrcpyW(font.lfFaceName, L"Tahoma");
    return font;
}


// The text's size in the font selected in the DC; 0 x 0 when it cannot be
// measured.
SIZE MeasureText(HDC dc, HFONT font, const wchar_t* text, int length, UINT format)
{
    // The shortcuts that get a size from the pass count for themselves, so the total covers text
    // measured either way.
    ++g_measures;
    return MeasureLine(dc, font, text, length, format);
}

SIZE MeasureText(HDC dc, HFONT font, const tstring& text, UINT format)
{
    return MeasureText(dc, font, text.c_str(), static_cast<int>(text.size()), format);
}

void Fill(HDC dc, const RECT& rect, COLORREF color)
{
    // An opaque ExtTextOutW without text paints the rectangle in the background colour and needs
    // no brush. The former colour is put back because text drawn later in the same DC uses it.
    const COLORREF previous = ::SetBkColor(dc, color);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(dc, previous);
}

} // namespace

void RegisterReportTableFonts()
{
    if (IFontMgr* fonts = GetHostFontMgr()) {
        const LOGFONTW normal = TableFont(FW_NORMAL);
        const LOGFONTW bold = TableFont(FW_BOLD);
        fonts->CreateFontIndirect(kNormalFontName, &normal);
        fonts->CreateFontIndirect(kBoldFontName, &bold);
    }
}

void UnregisterReportTableFonts()
{
    if (IFontMgr* fonts = GetHostFontMgr()) {
        fonts->RemoveFont(kNormalFontName);
        fonts->RemoveFont(kBoldFontName);
    }
}

HFONT GetReportTableFont(bool bold)
{
    // While a pass is running it supplies the font; outside one the host's font manager is asked,
    // and the result is null if there is no manager.
    if (CTextMeasurePass* pass = CTextMeasurePass::Current()) return pass->GetTableFont(bold);
    return LookUpReportTableFont(bold);
}

HFONT LookUpReportTableFont(bool bold)
{
    IFontMgr* fonts = GetHostFontMgr();
    return fonts ? fonts->GetFont(bold ? kBoldFontName : kNormalFontName) : nullptr;
}

long ReportTableMeasureCount() { return g_measures; }

// Places the atom top units below the cell's upper edge, as high as it was measured, so Measure
// has to come first. Both edges stop at the cell's bottom: in a cell from 10 to 40, an atom 15
// high at offset 20 gets 30 to 40, and one at offset 50 gets an empty rectangle. The width stays
// that of the cell, which is what alignment works in.
void CRptTblCellAtom::SetRect(const RECT& cell, int top)
{
    m_rect = cell;
    m_rect.top = std::min<LONG>(cell.top + top, cell.bottom);
    m_rect.bottom = std::min<LONG>(m_rect.top + m_size.cy, cell.bottom);
}

SIZE CRptTblCellSimpleTextAtom::Measure(HDC dc) { return m_size = MeasureSpaced(dc, m_owner->GetFont(), m_text); }

SIZE CRptTblCellSimpleTextAtom::MeasureSpaced(HDC dc, HFONT font, std::wstring_view text)
{
    // Most lines of a layout are numbers in a font whose widths the pass
    // has already.
    SIZE known{};
    CTextMeasurePass* pass = CTextMeasurePass::Current();
    if (pass && pass->MeasureSpacedKnown(dc, font, text.data(), static_cast<int>(text.size()), known)) {
        // MeasureText is not reached on this path, so the measure is counted here.
        ++g_measures;
        return known;
    }
    CScopedCellFont selected(dc, font);
    // With a space each side, put together without a string on the heap
    // where it fits.
    wchar_t line[64];
    // Text of 62 characters just fits with its two spaces; 63 or more goes through a string.
    if (text.size() + 2 > std::size(line)) {
        tstring spaced = L" ";
        spaced.append(text.data(), text.size());
        spaced += L' ';
        return MeasureText(dc, font, spaced, DT_SINGLELINE);
    }
    // No terminating zero is written, so the length handed on is the only end this text has.
    line[0] = L' ';
    std::copy(text.begin(), text.end(), line + 1);
    line[text.size() + 1] = L' ';
    return MeasureText(dc, font, line, static_cast<int>(text.size() + 2), DT_SINGLELINE);
}

// The text is drawn without the two spaces it was measured with, so a column fitted to it has that
// much slack before the ellipsis sets in.
void CRptTblCellSimpleTextAtom::Draw(HDC dc, int output)
{
    CScopedCellFont font(dc, m_owner->GetFont());
    ::SetTextColor(dc, m_owner->GetTextColor(output));
    ::SetBkColor(dc, m_owner->GetBackground(output));
    // DrawTextW takes a rectangle it may change, so it gets a copy and the layout stays as it was.
    RECT rect = m_rect;
    ::DrawTextW(dc, m_text.c_str(), static_cast<int>(m_text.size()), &rect, m_format | DT_END_ELLIPSIS | DT_SINGLELINE);
}

// The base class measures the text with its spaces, and the swatch and gap are added to that. The
// bare text's width is kept apart, since Draw needs it to align swatch and text as one block.
SIZE CRptTblCellKeyItemAtom::Measure(HDC dc)
{
    SIZE size = CRptTblCellSimpleTextAtom::Measure(dc);
    if (m_item) {
        // Measured without an ellipsis flag: with one, a calculation over an
        // empty rectangle can come back as the width of the ellipsis alone.
        const HFONT font = m_owner->GetFont();
        // The base measure can be answered by the pass without the font ever being selected, so it
        // is selected here before the bare text is measured.
        CScopedCellFont selected(dc, font);
        m_textWidth = MeasureText(dc, font, Text(), DT_SINGLELINE).cx;
        size.cx += kSwatch + kGap;
        size.cy = std::max<LONG>(size.cy, kSwatch);
    }
    // Stored again because the base call left the size without the swatch, and SetRect takes the
    // height from it.
    return m_size = size;
}

void CRptTblCellKeyItemAtom::Draw(HDC dc, int output)
{
    if (!m_item) {
        CRptTblCellSimpleTextAtom::Draw(dc, output);
        return;
    }
    CScopedCellFont font(dc, m_owner->GetFont());
    const UINT flags = DT_END_ELLIPSIS | DT_SINGLELINE;
    // The text's width comes from the measure, so painting measures nothing.
    const int block = m_textWidth + kGap + kSwatch;
    // In a rectangle from 0 to 100, a block 60 wide starts at 20 when centred and at 39 when right
    // aligned, which leaves one pixel free at the edge.
    int start = m_rect.left;
    if (m_format & DT_CENTER)
        start = (m_rect.left + m_rect.right - block) / 2;
    else if (m_format & DT_RIGHT)
        start = m_rect.right - block - 1;
    // A block wider than the rectangle would start left of it: 120 in 100 gives -10 when centred.
    // Starting at the left edge keeps the swatch in view and lets the text lose its end.
    start = std::max<int>(start, m_rect.left);
    ::SetTextColor(dc, m_owner->GetTextColor(output));
    ::SetBkColor(dc, m_owner->GetBackground(output));
    // The start already holds the alignment, so the centre and right flags are taken out below and
    // the text runs on directly behind the swatch.
    RECT text{start + kSwatch + kGap, m_rect.top, m_rect.right, m_rect.bottom};
    ::DrawTextW(dc, Text().c_str(), static_cast<int>(Text().size()), &text,
                (m_format & ~(DT_CENTER | DT_RIGHT)) | flags);
    const int top = (m_rect.top + m_rect.bottom - kSwatch) / 2;
    RECT swatch{start, top, start + kSwatch, top + kSwatch};
    platform::ScopedSelectObject swatchFont(dc, CRangeKeyItem::GetSwatchFont());
    m_item->DrawSwatch(dc, swatch, output);
}

// Orders siblings as main, reference, cells without an item, then the other kinds by index; index
// 3 gives 203, which is behind the 100 of a plain cell.
int CRptTblCellKeyItemAtom::GetSortKey() const
{
    if (!m_item) return 100;
    switch (m_item->GetKind()) {
    case CRangeKeyItem::kMain: return 10;
    case CRangeKeyItem::kReference: return 20;
    default: return 200 + m_item->GetIndex();
    }
}

// Lays the pairs out as two columns, each as wide as its widest entry. A row is as high as the
// taller of its two texts, so a name of 14 beside a value of 13 makes a row of 14. Without pairs
// only the column gap is left, with no height.
SIZE CRptTblCellNameValAtom::Measure(HDC dc)
{
    int nameWidth = 0, valueWidth = 0, height = 0;
    for (Pair& pair : m_pairs) {
        SIZE name, value;
        {
            const HFONT font = GetReportTableFont(true);
            CScopedCellFont selected(dc, font);
            name = MeasureText(dc, font, pair.name, DT_SINGLELINE);
        }
        {
            const HFONT font = m_owner->GetFont();
            CScopedCellFont selected(dc, font);
            value = MeasureText(dc, font, pair.value, DT_SINGLELINE);
        }
        pair.height = std::max(name.cy, value.cy);
        nameWidth = std::max<int>(nameWidth, name.cx);
        valueWidth = std::max<int>(valueWidth, value.cx);
        height += pair.height;
    }
    // Draw starts the value column from this width, so the atom has to be measured before it is
    // painted.
    m_nameWidth = nameWidth;
    return m_size = SIZE{nameWidth + kColumnGap + valueWidth, height};
}

void CRptTblCellNameValAtom::Draw(HDC dc, int output)
{
    ::SetTextColor(dc, m_owner->GetTextColor(output));
    ::SetBkColor(dc, m_owner->GetBackground(output));
    int top = m_rect.top;
    for (Pair& pair : m_pairs) {
        // Rows that start below the rectangle are skipped, and the last one that starts inside is
        // cut off at the bottom.
        if (top >= m_rect.bottom) break;
        const int bottom = std::min<int>(top + pair.height, m_rect.bottom);
        // Both columns are held to the right edge, so a cell too narrow for the names leaves the
        // values an empty rectangle and not a reversed one.
        RECT name{m_rect.left, top, std::min<int>(m_rect.left + m_nameWidth, m_rect.right), bottom};
        RECT value{std::min<int>(m_rect.left + m_nameWidth + kColumnGap, m_rect.right), top, m_rect.right, bottom};
        {
            CScopedCellFont font(dc, GetReportTableFont(true));
            ::DrawTextW(dc, pair.name.c_str(), -1, &name, DT_LEFT | DT_END_ELLIPSIS | DT_SINGLELINE);
        }
        CScopedCellFont font(dc, m_owner->GetFont());
        ::DrawTextW(dc, pair.value.c_str(), -1, &value, DT_LEFT | DT_END_ELLIPSIS | DT_SINGLELINE);
        top = bottom;
    }
}

void CRptTblCellContigLineAtom::Draw(HDC dc, int)
{
    // A fill leaves out the bottom row of its rectangle, while the cell's frame counts that row as
    // its own, so one is added for the bar to reach it.
    Fill(dc, RECT{m_rect.left + kMargin, m_rect.top, m_rect.left + kMargin + kBarWidth, m_rect.bottom + 1}, m_color);
}

SIZE CRptTblCell::GetMeasuredSize(HDC dc)
{
    if (m_sizeDirty) {
        m_size = Measure(dc);
        m_sizeDirty = false;
    }
    return m_size;
}

// The frame is looked up by grid position, so SetPosition has to come first. Both ends are
// inclusive: a cell at column 2 that spans 3 asks for columns 2 to 4.
void CRptTblCell::SetBounds(const RECT& bounds)
{
    m_bounds = bounds;
    m_frame = m_panel->GetCellFrame(m_x, m_x + m_spanX - 1, m_y, m_y + m_spanY - 1);
}

void CRptTblCell::Draw(HDC dc, const RECT* clip, int output)
{
    RECT overlap{};
    // The frame's right and bottom pixels belong to the cell, but IntersectRect leaves those edges
    // out, hence the added pixel. A null clip draws the cell unconditionally.
    const RECT touch{m_frame.left, m_frame.top, m_frame.right + 1, m_frame.bottom + 1};
    if (clip && !::IntersectRect(&overlap, &touch, clip)) return;
    Fill(dc, RECT{m_frame.left + 1, m_frame.top + 1, m_frame.right + 1, m_frame.bottom + 1}, GetBackground(output));
    DrawAtoms(dc, output);
    // Only the left and top edges are drawn, in the pen the caller selected; the neighbours draw
    // the others, and the panel closes the outer edge. The top edge ends at right + 1 because
    // Polyline leaves out its last point.
    POINT border[] = {{m_frame.left, m_frame.bottom}, {m_frame.left, m_frame.top}, {m_frame.right + 1, m_frame.top}};
    ::Polyline(dc, border, 3);
}

void CRptTblCell::SetBold(bool bold)
{
    if (ChangeBold(bold)) m_sizeDirty = true;
}

void CRptTblCell::SetLook(const CRptTblCellLook& look)
{
    // Bold goes first: the assignment below overwrites the flag, and after it a change could no
    // longer be seen and the old size would be kept.
    SetBold(look.IsBold());
    static_cast<CRptTblCellLook&>(*this) = look;
}

void CRptTblCell::SetPosition(int x, int y, int spanX, int spanY)
{
    m_x = x;
    m_y = y;
    m_spanX = spanX;
    m_spanY = spanY;
}

CRptTblHeaderCell* CRptTblHeaderCell::AddChildCell()
{
    // The parent owns the child. The returned pointer stays good when the vector grows, since only
    // the owning pointers move.
    m_children.push_back(std::make_unique<CRptTblHeaderCell>(m_panel, this));
    return m_children.back().get();
}

CRptTblCellAtom* CRptTblHeaderCell::AddAtom(std::unique_ptr<CRptTblCellAtom> atom)
{
    m_atoms.push_back(std::move(atom));
    MarkSizeDirty();
    return m_atoms.back().get();
}

void CRptTblHeaderCell::SortChildCells()
{
    // A child without atoms sorts as a plain cell.
    const auto key = [](const std::unique_ptr<CRptTblHeaderCell>& cell) {
        return cell->m_atoms.empty() ? 100 : cell->m_atoms.front()->GetSortKey();
    };
    // A stable sort keeps children with equal keys in the order they were added. Only direct
    // children are sorted, so each level needs its own call.
    std::stable_sort(m_children.begin(), m_children.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
}

void CRptTblHeaderCell::GetText(tstring& text) const
{
    text.clear();
    if (!m_atoms.empty()) m_atoms.front()->GetText(text);
}

int CRptTblHeaderCell::GetDepth() const
{
    int deepest = 0;
    for (const auto& child : m_children) deepest = std::max(deepest, child->GetDepth());
    return 1 + deepest;
}

int CRptTblHeaderCell::GetLeafCount() const
{
    if (m_children.empty()) return 1;
    int count = 0;
    for (const auto& child : m_children) count += child->GetLeafCount();
    return count;
}

// Takes the widest atom and adds up the heights with a gap between them, then one pixel each way.
// Two atoms of 14 and 12 give 27 plus the gap.
SIZE CRptTblHeaderCell::Measure(HDC dc)
{
    SIZE size{0, 0};
    for (const auto& atom : m_atoms) {
        const SIZE atomSize = atom->Measure(dc);
        size.cx = std::max(size.cx, atomSize.cx);
        if (size.cy > 0) size.cy += kAtomGap;
        size.cy += atomSize.cy;
    }
    return SIZE{size.cx + 1, size.cy + 1};
}

void CRptTblHeaderCell::SetBounds(const RECT& bounds)
{
    CRptTblCell::SetBounds(bounds);
    const RECT shifted{bounds.left + 1, bounds.top + 1, bounds.right + 1, bounds.bottom + 1};
    int top = 0;
    for (const auto& atom : m_atoms) {
        // The same gap rule as in Measure; if the two differed, the last atom would no longer fit
        // the measured height.
        if (top > 0) top += kAtomGap;
        atom->SetRect(shifted, top);
        top += atom->GetSize().cy;
    }
}

void CRptTblHeaderCell::DrawAtoms(HDC dc, int output)
{
    for (const auto& atom : m_atoms) atom->Draw(dc, output);
}

void CRptTblHeaderCell::Draw(HDC dc, const RECT* clip, int output)
{
    CRptTblCell::Draw(dc, clip, output);
    // The base class skips only this cell when it is outside the clip, so the children are still
    // asked and test their own frames.
    for (const auto& child : m_children) child->Draw(dc, clip, output);
}

// Appends the text and returns its offset. An offset stays valid when the storage grows, where a
// pointer might not, but it has 32 bits and limits how many characters the pool can hold.
uint32_t CRptTblTextPool::Add(std::wstring_view text)
{
    const auto start = static_cast<uint32_t>(m_chars.size());
    m_chars.insert(m_chars.end(), text.begin(), text.end());
    return start;
}

void CRptTblBodyCell::SetText(std::wstring_view text)
{
    if (Text() == text) return;
    // Add only appends, so characters the cell used before stay in the pool unused.
    m_textStart = text.empty() ? 0 : m_texts->Add(text);
    m_textLength = static_cast<uint32_t>(text.size());
    m_sizeDirty = true;
}

void CRptTblBodyCell::SetNumber(float value, int decimals)
{
    // The same bits and decimals write the same text (-0 and 0 do not).
    if (m_numberUnwritten && std::bit_cast<uint32_t>(value) == std::bit_cast<uint32_t>(m_number) &&
        decimals == m_decimals)
        return;
    m_number = value;
    m_decimals = decimals;
    m_numberUnwritten = true;
    // The former text belongs to another value. The new one is not written yet, because
    // GetMeasuredSize can often do without it.
    m_textStart = m_textLength = 0;
    m_sizeDirty = true;
}

// Turns the stored number into pool text. The size is not marked dirty, since writing the text
// does not change the value or its decimals.
void CRptTblBodyCell::WriteNumber() const
{
    m_numberUnwritten = false;
    wchar_t plain[kFixedCharsCapacity];
    tstring spill;
    // The view can refer to the two locals above, so its characters are copied into the pool
    // before they go out of scope.
    const std::wstring_view text = WriteFixed(m_number, m_decimals, plain, spill);
    m_textStart = text.empty() ? 0 : m_texts->Add(text);
    m_textLength = static_cast<uint32_t>(text.size());
}

void CRptTblBodyCell::SetBold(bool bold)
{
    if (ChangeBold(bold)) m_sizeDirty = true;
}

void CRptTblBodyCell::SetContigLine(COLORREF color)
{
    // Only the first line affects the size; a new colour for an existing line does not.
    if (!m_hasLine) m_sizeDirty = true;
    m_hasLine = true;
    m_lineColor = color;
}

// Shared by the body cell and the drawn cell, so both arrive at the same size. Text of 40 by 14
// without a line gives 41 by 15.
SIZE CRptTblBodyCell::CellSize(SIZE text, bool line)
{
    if (line) {
        text.cx += CRptTblCellContigLineAtom::kSize.cx;
        text.cy = std::max<LONG>(text.cy, CRptTblCellContigLineAtom::kSize.cy);
    }
    return SIZE{text.cx + 1, text.cy + 1};
}

SIZE CRptTblBodyCell::GetMeasuredSize(HDC dc)
{
    if (m_sizeDirty) {
        const HFONT font = GetReportTableFont(IsBold());
        // A number not yet written is measured from what its text is made of.
        CTextMeasurePass* pass = CTextMeasurePass::Current();
        FixedTextShape shape{};
        // The shortcut needs a running pass, a number that can be shaped and a font the pass can
        // answer for; if one of these fails, the text itself is measured.
        if (m_numberUnwritten && pass && ShapeFixedChars(m_number, m_decimals, shape) &&
            pass->MeasureSpacedFixed(dc, font, shape, m_textSize))
            ++g_measures;
        else
            m_textSize = CRptTblCellSimpleTextAtom::MeasureSpaced(dc, font, Text());
        m_sizeDirty = false;
    }
    // The cached size is that of the text alone, so the drawn cell can take it over and add the
    // line for itself.
    return CellSize(m_textSize, m_hasLine);
}

RECT CRptTblBodyCell::GetFrame() const
{
    return m_panel->GetCellFrame(m_column->GetX(), m_column->GetX() + m_column->GetSpanX() - 1, m_row->GetY(),
                                 m_row->GetY() + m_row->GetSpanY() - 1);
}

RECT CRptTblBodyCell::GetBounds() const
{
    RECT bounds = GetFrame();
    ::InflateRect(&bounds, -kCellPadding, -kCellPadding);
    return bounds;
}

// Takes on the place, look and text of one body cell. The order matters: the position decides the
// frame that SetBounds looks up, and the line's size decides how much room the text gets.
void CRptTblDrawnBodyCell::Show(const CRptTblBodyCell& value)
{
    const CRptTblHeaderCell* row = value.GetRowLeaf();
    const CRptTblHeaderCell* column = value.GetColumnLeaf();
    SetPosition(column->GetX(), row->GetY(), column->GetSpanX(), row->GetSpanY());
    SetLook(value);
    // The size comes along with the text, so painting does not measure it again.
    m_text.SetMeasuredText(value.Text(), value.GetTextSize());
    m_hasLine = value.HasContigLine();
    if (m_hasLine) {
        m_line.Measure(nullptr);
        m_line.SetColor(value.GetContigLineColor());
    }
    SetBounds(value.GetBounds());
}

SIZE CRptTblDrawnBodyCell::Measure(HDC) { return CRptTblBodyCell::CellSize(m_text.GetSize(), m_hasLine); }

void CRptTblDrawnBodyCell::SetBounds(const RECT& bounds)
{
    CRptTblCell::SetBounds(bounds);
    RECT shifted{bounds.left + 1, bounds.top + 1, bounds.right + 1, bounds.bottom + 1};
    if (m_hasLine) {
        const RECT& frame = GetFrame();
        m_line.SetRectDirect(RECT{frame.right - m_line.GetSize().cx, frame.top, frame.right, frame.bottom});
        // The text ends where the line's area begins. With the frame's right at 100 and a line
        // area 8 wide, that is at 92.
        shifted.right = std::min(shifted.right, m_line.GetRect().left);
    }
    m_text.SetRect(shifted, 0);
}

void CRptTblDrawnBodyCell::DrawAtoms(HDC dc, int output)
{
    m_text.Draw(dc, output);
    if (m_hasLine) m_line.Draw(dc, output);
}
