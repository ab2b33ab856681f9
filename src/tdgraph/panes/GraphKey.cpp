/*
 * Draws a pane's key, with a row for each trace that can show its name, its values at the cursor
 * and its minimum, maximum and average. Draw also stores in each row the rectangles it used, and
 * the mouse methods test points against them, so they answer for the last drawing. Hovering over a
 * minimum or maximum sets a bit in the row and asks for a repaint, and the next Draw adds a line
 * at that time. A double click there moves the cursor to that time instead.
 */
#include "tdgraph/panes/GraphKey.h"

#include <algorithm>

#include "display/colors/ColorScheme.h"
#include "display/controls/ControlInterfaces.h"
#include "display/rangekey/RangeKey.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "tdgraph/axes/RangeAxis.h"
#include "tdgraph/control/GraphFonts.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/panes/PaneLayout.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/XYTrace.h"

using namespace tdgraph;

namespace {
// Formula symbols and swatches are 11 pixels square.
constexpr int kSymbolSize = 11;
} // namespace

// Keeps the number beside its text so that differences are taken from unrounded values. With one
// decimal, 1.26 and 1.14 read 1.3 and 1.1, but their difference reads 0.1.
void CXYKeyValue::SetValue(int decimals, double v)
{
    valid = true;
    value = v;
    text.Format(L"%.*f", decimals, v);
}

void CXYKeyValue::SetNotAvailable()
{
    // The old number stays in value, so callers must test valid before using it.
    valid = false;
    text = L"N/A";
}

void CXYKeyRow::SetStats(int decimals, double minimum, double minimumAt, double maximum, double maximumAt,
                         double average)
{
    statsValid = true;
    minimumText.Format(L"%.*f", decimals, minimum);
    maximumText.Format(L"%.*f", decimals, maximum);
    averageText.Format(L"%.*f", decimals, average);
    minimumTime = minimumAt;
    maximumTime = maximumAt;
}

void CXYKeyRow::ClearStats()
{
    statsValid = false;
    minimumText = maximumText = averageText = L"N/A";
    // The zero times are only fillers: drawing and double clicks check statsValid before they use
    // them.
    minimumTime = maximumTime = 0.0;
}

tstring CXYKeyRow::GetValueText(bool datumShown, int decimals) const
{
    // The first value is the trace at the cursor in both parts.
    const CXYKeyValue& first = a;
    // The second part is the value at the datum, or the compared value if no datum is shown. With
    // 5.0 and 3.0 at one decimal the text is "5.0  3.0  2.0". An unavailable second value is still
    // shown as text, but without a difference.
    const CXYKeyValue& second = datumShown ? atDatum : b;
    tstring text = first.text;
    if (!datumShown && !hasCompared) return text;
    if (!first.valid) return text;
    text += L"  " + second.text;
    if (second.valid) {
        tstring difference;
        difference.Format(L"  %.*f", decimals, first.value - second.value);
        text += difference;
    }
    return text;
}

CXYKeyRow* CXYGraphKey::AddRow(CXYTrace* trace)
{
    if (!trace) return nullptr;
    // A trace has at most one row, so adding it again returns the row it already has. The returned
    // pointer survives later additions, because the vector stores pointers to the rows and not the
    // rows themselves.
    if (CXYKeyRow* row = FindRow(trace)) return row;
    m_rows.push_back(std::make_unique<CXYKeyRow>(trace));
    return m_rows.back().get();
}

void CXYGraphKey::RemoveRow(CXYTrace* trace)
{
    // Rows refer to traces by plain pointer and Draw follows it, so a row has to go before its
    // trace does. An unknown trace changes nothing.
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                                [trace](const std::unique_ptr<CXYKeyRow>& row) { return row->GetTrace() == trace; }),
                 m_rows.end());
}

void CXYGraphKey::RemoveAllRows()
{
    m_rows.clear();
}

CXYKeyRow* CXYGraphKey::FindRow(const CXYTrace* trace) const
{
    for (const auto& row : m_rows) {
        if (row->GetTrace() == trace) return row.get();
    }
    return nullptr;
}

void CXYGraphKey::SetDatumShown(bool shown)
{
    m_datumShown = shown;
}

void CXYGraphKey::Repaint()
{
    // The key is part of the static layer.
    CXYControl* control = m_pane->GetControl();
    control->SetPendingBits(kUpdateStatic);
    control->Invalidate();
}

bool CXYGraphKey::IsShown() const
{
    CXYControl* control = m_pane->GetControl();
    // Draw does not use this test, because it can show the statistics with the legend switched
    // off. HitTest does use it and then reports no hit.
    return !m_rows.empty() && (m_pane->GetDrawFlags() & kDrawKey) && control->GetShowDataLegend();
}

void CXYGraphKey::UpdateVisibility()
{
    const CXYSettings& settings = m_pane->GetControl()->GetSettings();
    // Rows are hidden only when overlap mode and the active-only key mode come together. Then just
    // the active trace of the active pane keeps its row.
    const bool onlyActive = settings.GetOverlapMode() && settings.GetKeyMode() == kKeyModeActiveOnly;
    const bool activePane = m_pane->IsActivePane();
    for (const auto& row : m_rows)
        row->visible = !onlyActive || (activePane && m_pane->GetActiveTrace() == row->GetTrace());
}

bool CXYGraphKey::IsFirstKey() const
{
    CXYControl* control = m_pane->GetControl();
    // Tells whether this key should carry the symbols and swatches. Only in overlap mode with all
    // keys shown are they limited to the first pane's key.
    if (!control->GetSettings().GetOverlapMode() || control->GetSettings().GetKeyMode() != kKeyModeAll) return true;
    CXYGraphContainer* container = m_pane->GetContainer();
    return !container || container->GetFirstGraph() == m_pane;
}

CXYKeyRow* CXYGraphKey::RowAt(POINT point) const
{
    for (const auto& row : m_rows) {
        if (row->visible && ::PtInRect(&row->nameRect, point)) return row.get();
    }
    return nullptr;
}

bool CXYGraphKey::UpdateHover(CXYKeyRow& row, POINT point)
{
    int hover = 0;
    // Builds the hover bits from scratch, and repaints only if they differ from the stored ones,
    // so moving the mouse within one area costs no redraw.
    if (m_pane->GetControl()->GetSettings().GetShowKeyStats() && row.statsValid) {
        if (::PtInRect(&row.minimumRect, point)) hover |= kHoverMinimum;
        if (::PtInRect(&row.maximumRect, point)) hover |= kHoverMaximum;
    }
    if (hover != row.hover) {
        row.hover = hover;
        Repaint();
    }
    // Reports whether the point is on a statistic, not whether anything changed.
    return hover != 0;
}

bool CXYGraphKey::HitTest(POINT point)
{
    if (!IsShown()) {
        // Drops any hover bits left from when the key was still shown.
        ClearHover();
        return false;
    }
    bool hit = false;
    for (const auto& row : m_rows) {
        if (!row->visible) continue;
        // Called for each visible row even after a hit, because the row the mouse has just left
        // must clear its own hover bits.
        const bool onStatistic = UpdateHover(*row, point);
        hit = hit || onStatistic || ::PtInRect(&row->nameRect, point);
    }
    return hit;
}

void CXYGraphKey::ClearHover()
{
    for (const auto& row : m_rows) {
        if (row->hover == 0) continue;
        row->hover = 0;
        Repaint();
    }
}

bool CXYGraphKey::OnStatisticDoubleClick(POINT point)
{
    CXYControl* control = m_pane->GetControl();
    if (!control->GetSettings().GetShowKeyStats()) return false;
    for (const auto& row : m_rows) {
        if (!row->visible || !row->statsValid) continue;
        // The maximum wins where both areas take the point.
        double time = 0.0;
        if (::PtInRect(&row->maximumRect, point))
            time = row->maximumTime;
        else if (::PtInRect(&row->minimumRect, point))
            time = row->minimumTime;
        else
            continue;
        // Without an axis there is nowhere to move the cursor, but the click did land on a
        // statistic and counts as handled.
        CXYRangeAxis* axis = control->GetRangeAxis();
        if (!axis) return true;
        CXYCursor* cursor = control->GetCursor();
        // The marker gets its new time before OnMoved runs, so whatever reacts to the move reads
        // the new position.
        axis->SetMarkerTime(cursor->GetMarker(), time);
        cursor->MarkPixelStale();
        cursor->OnMoved();
        Repaint();
        return true;
    }
    return false;
}

void CXYGraphKey::DrawBackground(HDC dc, const RECT& block, COLORREF color)
{
    const int cx = block.right - block.left, cy = block.bottom - block.top;
    if (cx <= 0 || cy <= 0) return;
    // The block is filled off screen at 0,0 and then copied into place. Draw uses this one buffer
    // for both the legend and the statistics, so each block is copied before the next is filled.
    m_background.Resize(dc, cx, cy);
    RECT all{0, 0, cx, cy};
    platform::Brush fill(::CreateSolidBrush(color));
    ::FillRect(m_background.GetDC(), &all, fill);
    m_background.Blit(dc, block.left, block.top);
}

bool CXYGraphKey::DrawSymbol(HDC dc, int symbol, int x, const RECT& cell, bool print)
{
    IControlSession* session = m_pane->GetControl()->GetWorksheetSession();
    // Centres the symbol in the row: a row 15 pixels high leaves (15 - 11) / 2 = 2 pixels above
    // it.
    const int y = cell.top + (cell.bottom - cell.top - kSymbolSize) / 2;
    return session && session->DrawFormulaSymbol(symbol, dc, x, y, print);
}

namespace {

// The cell is taken by value because DrawTextW wants a rectangle it may write to.
void DrawCellText(HDC dc, const tstring& text, RECT cell)
{
    ::DrawTextW(dc, text.c_str(), -1, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

tstring FormatDifference(int decimals, double difference)
{
    tstring text;
    text.Format(L"%.*f", decimals, difference);
    return text;
}

} // namespace

void CXYGraphKey::DrawPlainValues(HDC dc, CXYKeyRow& row, RECT cell, int valueWidth, bool first, bool print)
{
    const int decimals = row.GetTrace()->GetDisplayDPS();
    // Swatches appear on the first row only, and only if there is a compared swatch to tell apart
    // from the main one.
    const bool swatches = first && row.b.swatch;
    // With left at 0 and valueWidth 80, the cells are 0-100, 104-204 and 208-308. This fills the 3
    // * 80 + 68 = 308 pixels that Draw reserves for the wide form.
    const int left = cell.left;
    auto drawCell = [&](CXYKeyValue& value, int from, int to) {
        RECT r{from, cell.top, to, cell.bottom};
        if (swatches && value.swatch) {
            // The lower limit of 0 keeps the box from starting above a row that is less than 11
            // pixels high.
            const int top = r.top + std::max(0, (static_cast<int>(r.bottom - r.top) - kSymbolSize) / 2);
            RECT box{r.left, top, r.left + kSymbolSize, top + kSymbolSize};
            value.swatch->DrawSwatch(dc, box, print ? 1 : 0);
        }
        // Indented even without a swatch, so that the numbers line up from row to row.
        r.left += 15;
        DrawCellText(dc, value.text, r);
        return value.valid;
    };
    // Each cell reports whether its value is valid. The first one that is not shows its text and
    // ends the row, as no difference can be formed.
    if (!drawCell(row.a, left, left + valueWidth + 20) || !row.hasCompared) return;
    const int bRight = left + 2 * valueWidth + 44;
    if (!drawCell(row.b, left + valueWidth + 24, bRight)) return;
    RECT difference{bRight + 4, cell.top, bRight + 4 + 20 + valueWidth, cell.bottom};
    if (swatches) DrawSymbol(dc, kSymbolDifference, difference.left, difference, print);
    difference.left += 13;
    DrawCellText(dc, FormatDifference(decimals, row.a.value - row.b.value), difference);
}

void CXYGraphKey::DrawDatumValues(HDC dc, CXYKeyRow& row, RECT cell, int valueWidth, bool first, bool print)
{
    const int decimals = row.GetTrace()->GetDisplayDPS();
    auto drawCell = [&](int symbol, const tstring& text, int from, int to) {
        RECT r{from, cell.top, to, cell.bottom};
        if (first) DrawSymbol(dc, symbol, r.left, r, print);
        r.left += 15;
        DrawCellText(dc, text, r);
    };
    // With cell.left at 0 and valueWidth 80, the cursor value takes 0-95, the datum value 99-194
    // and the difference 198-293, which stays inside the wide form.
    const int cursorRight = cell.left + valueWidth + 15;
    drawCell(kSymbolAtCursor, row.a.text, cell.left, cursorRight);
    if (!row.a.valid) return;
    const int datumRight = cursorRight + valueWidth + 19;
    drawCell(kSymbolAtDatum, row.atDatum.text, cursorRight + 4, datumRight);
    if (!row.atDatum.valid) return;
    drawCell(kSymbolDatumDifference, FormatDifference(decimals, row.a.value - row.atDatum.value), datumRight + 4,
             datumRight + valueWidth + 19);
}

void CXYGraphKey::DrawStatistics(HDC dc, CXYKeyRow& row, RECT cell, int valueWidth, bool first, bool print)
{
    int x = cell.left;
    auto drawStatistic = [&](int symbol, const tstring& text, RECT* area) {
        if (first) DrawSymbol(dc, symbol, x, cell, print);
        // The left edge is noted before x advances, and the right edge once it has, so the mouse
        // area covers both symbol and text. From x = 0 with valueWidth 80, the minimum gets 0-99
        // and the maximum 99-198.
        if (area) area->left = x;
        x += 15;
        DrawCellText(dc, text, RECT{x, cell.top, x + valueWidth + 4, cell.bottom});
        x += valueWidth + 4;
        if (area) *area = RECT{area->left, cell.top, x, cell.bottom};
    };
    drawStatistic(kSymbolMinimum, row.minimumText, &row.minimumRect);
    drawStatistic(kSymbolMaximum, row.maximumText, &row.maximumRect);
    drawStatistic(kSymbolAverage, row.averageText, nullptr);
    // The texts have been drawn, but empty rectangles contain no point, so the mouse cannot pick
    // them.
    if (!row.statsValid) {
        row.minimumRect = row.maximumRect = RECT{0, 0, 0, 0};
        return;
    }
    if (row.hover & kHoverMinimum) DrawPositionLine(dc, row.minimumTime, kSymbolMinimum, print);
    if (row.hover & kHoverMaximum) DrawPositionLine(dc, row.maximumTime, kSymbolMaximum, print);
}

void CXYGraphKey::DrawPositionLine(HDC dc, double time, int symbol, bool print)
{
    CXYControl* control = m_pane->GetControl();
    CXYRangeAxis* axis = control->GetRangeAxis();
    if (!axis || !axis->HasData()) return;
    // TimeToPixel counts from the left edge of the axis, so that edge is added to get a device
    // position.
    const int x = axis->GetRect().left + axis->TimeToPixel(time);
    const RECT& plot = m_pane->GetPlotRect();
    if (x < plot.left || x >= plot.right) return;
    IControlSession* session = control->GetWorksheetSession();
    // White stands in when there is no session to supply the symbol's colour.
    const COLORREF color = session ? session->GetFormulaSymbolColor(symbol, print) : RGB(255, 255, 255);
    platform::Pen pen(::CreatePen(PS_SOLID, 1, color));
    // Declared after the pen and therefore destroyed first, so the pen is deselected before it
    // goes away.
    platform::ScopedSelectObject select(dc, pen);
    ::MoveToEx(dc, x, plot.top, nullptr);
    ::LineTo(dc, x, plot.bottom);
}

void CXYGraphKey::Draw(HDC dc, bool print)
{
    if (m_rows.empty() || !(m_pane->GetDrawFlags() & kDrawKey)) return;
    CXYControl* control = m_pane->GetControl();
    CXYLayout* layout = m_pane->GetContainer() ? m_pane->GetContainer()->GetLayout() : nullptr;
    if (!layout) return;
    // Paired with the RestoreDC at the end, which undoes the font, pen, background mode and text
    // colour. The early returns all come before this line.
    const int saved = ::SaveDC(dc);
    ::SelectObject(dc, GetGraphFont(kKeyFont));
    ::SetBkMode(dc, TRANSPARENT);
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    // Column widths follow the key font: an average character 7 pixels wide gives 84 for a value
    // and 196 for a name.
    m_rowHeight = metrics.tmHeight;
    m_valueWidth = 12 * metrics.tmAveCharWidth;
    m_nameWidth = 28 * metrics.tmAveCharWidth;
    const int valueWidth = m_valueWidth, nameWidth = m_nameWidth;
    const CXYKeyRow& firstRow = *m_rows.front();
    // The first row decides the width for the whole key, so the columns are equally wide in each
    // row.
    const bool wide = m_datumShown || firstRow.hasCompared || firstRow.b.swatch;
    const int valuesWidth = wide ? 3 * valueWidth + 68 : valueWidth + 20;
    const int statsWidth = 3 * valueWidth + 68;
    // Must come before the count, which depends on the visible flags it sets.
    UpdateVisibility();
    const int shownRows = static_cast<int>(std::count_if(
        m_rows.begin(), m_rows.end(), [](const std::unique_ptr<CXYKeyRow>& row) { return row->visible; }));
    const int ownHeight = shownRows * (m_rowHeight + 1);
    const RECT place = layout->GetKeyRect(m_pane);
    const bool legend = control->GetShowDataLegend();
    const bool showValues = control->GetSettings().GetShowKeyValues();
    const bool showStats = control->GetSettings().GetShowKeyStats();
    const COLORREF background = control->GetKindColor(kChnlegBackground, print);
    if (legend) {
        // The 14 is the gap between names and values that the values rectangle below also uses.
        // With a name width of 196 and the narrow value width of 104, the block is 314 wide and
        // the values run from 210 to 314.
        const int width = showValues ? nameWidth + valuesWidth + 14 : nameWidth + 10;
        DrawBackground(dc, RECT{place.left, place.top, place.left + width, place.top + ownHeight}, background);
    }
    if (showStats)
        DrawBackground(dc, RECT{place.right - statsWidth, place.top, place.right, place.top + ownHeight}, background);
    bool first = IsFirstKey();
    int index = 0;
    for (const auto& row : m_rows) {
        if (!row->visible) {
            // Emptied so that a hidden row does not answer the mouse at its old place. It does not
            // advance index either, so the shown rows stay packed.
            row->nameRect = row->minimumRect = row->maximumRect = RECT{0, 0, 0, 0};
            continue;
        }
        CXYTrace* trace = row->GetTrace();
        const int top = place.top + index * m_rowHeight;
        ::SetTextColor(dc, trace->GetColor(print));
        if (legend) {
            row->nameRect = RECT{place.left + 10, top, place.left + nameWidth, top + m_rowHeight};
            if (m_pane->IsActivePane() && m_pane->GetActiveTrace() == trace) {
                const int middle = (row->nameRect.top + row->nameRect.bottom) / 2;
                // A square of 4 by 4 pixels in the margin left of the name marks the active trace.
                RECT mark{place.left + 2, middle - 1, place.left + 6, middle + 3};
                platform::Brush brush(::CreateSolidBrush(control->GetKindColor(kCptDataForeground, print)));
                ::FillRect(dc, &mark, brush);
            }
            // A trace that is not visible keeps its row, with the name struck out.
            platform::ScopedSelectObject strike(dc, trace->IsVisible() ? nullptr : GetGraphFont(kKeyStrikeoutFont));
            RECT name = row->nameRect;
            ::DrawTextW(dc, trace->GetTitle().c_str(), -1, &name,
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            if (showValues) {
                const RECT values{place.left + nameWidth + 14, top, place.left + nameWidth + 14 + valuesWidth,
                                  top + m_rowHeight};
                if (m_datumShown)
                    DrawDatumValues(dc, *row, values, valueWidth, first, print);
                else
                    DrawPlainValues(dc, *row, values, valueWidth, first, print);
            }
        } else {
            // With the legend off no name is drawn, so RowAt must find nothing here.
            row->nameRect = RECT{0, 0, 0, 0};
        }
        // The statistics sit at the right edge of the key area and do not depend on the legend.
        if (showStats)
            DrawStatistics(dc, *row, RECT{place.right - statsWidth, top, place.right, top + m_rowHeight}, valueWidth,
                           first, print);
        else
            row->minimumRect = row->maximumRect = RECT{0, 0, 0, 0};
        ++index;
        // Cleared after the first visible row, so the rows below carry no symbols or swatches.
        first = false;
    }
    ::RestoreDC(dc, saved);
}
