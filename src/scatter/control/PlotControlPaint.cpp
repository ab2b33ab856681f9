// The scatter plot's drawing: the plot layer with frame, grid, points,
// trend lines, keys and axes per tile mode, and printing.
#include <algorithm>

#include "data/Channel.h"
#include "display/colors/ColorScheme.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedClip.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "scatter/control/PlotControl.h"
#include "scatter/traces/PlotMainTrace.h"
#include "tdgraph/control/GraphFonts.h"
#include "ui/window/BackBuffer.h"

using namespace scatter;

namespace {

constexpr UINT kSamplesText = 12833;
constexpr UINT kZoomLinkedText = 12834;
constexpr UINT kGatedText = 12835;
// Width for the equation box when no active trace can supply one; DrawOverlapped still widens it
// for the other traces.
constexpr int kDefaultEquationWidth = 200;
constexpr int kKeyAlpha = 132;

// Text colour and transparent background for a scope.
class ScopedText {
public:
    // SetBkMode and SetTextColor return the previous values, so setting the new state and saving
    // the old one happen in a single call each.
    ScopedText(HDC dc, COLORREF color) : m_dc(dc), m_mode(::SetBkMode(dc, TRANSPARENT)), m_color(::SetTextColor(dc, color))
    {}
    ~ScopedText()
    {
        ::SetTextColor(m_dc, m_color);
        ::SetBkMode(m_dc, m_mode);
    }
    // A copy would restore the same state a second time, possibly after later changes, so copying
    // is ruled out.
    ScopedText(const ScopedText&) = delete;
    ScopedText& operator=(const ScopedText&) = delete;

private:
    HDC m_dc;   // not owned
    int m_mode;
    COLORREF m_color;
};

} // namespace

// Paints through two cached layers. The plot layer holds the costly part, the points and axes; the
// cursor layer holds a copy of it plus the cursors. A cursor move invalidates only the second, so
// it needs a blit and the marks, not a redraw of all points.
void CPlotControl::DrawFrame(HDC dc)
{
    HDC plot = m_plotLayer->GetDC();
    HDC cursor = m_cursorLayer->GetDC();
    // Without both layer DCs everything is drawn directly, in the same order as through the
    // layers.
    if (!plot || !cursor) {
        CTiledGraphCtrl::DrawFrame(dc);
        DrawPlot(dc, 0);
        DrawCursors(dc, 0);
        return;
    }
    if (m_plotLayer->TakeDirty()) {
        CTiledGraphCtrl::DrawFrame(plot);
        DrawPlot(plot, 0);
        // The cursor layer contains a copy of the old plot, so a redrawn plot must force it to be
        // composed again. This has to happen before its own dirty test below.
        m_cursorLayer->MarkDirty();
    }
    // The cursor layer is the plot layer with the cursors over it.
    if (m_cursorLayer->TakeDirty()) {
        // Copying the whole plot layer also erases the cursor at its former position.
        m_plotLayer->Blit(cursor, 0, 0);
        DrawCursors(cursor, 0);
    }
    m_cursorLayer->Blit(dc, 0, 0);
}

// Printing bypasses the layers, which hold screen output, and draws straight to the printer DC.
// The output value 1 selects the printing variant of colours and drawing all the way down; the
// screen uses 0.
void CPlotControl::PrintFrame(HDC dc)
{
    CTiledGraphCtrl::PrintFrame(dc);
    m_printing = true;
    DrawPlot(dc, 1);
    DrawCursors(dc, 1);
    m_printing = false;
}

void CPlotControl::DrawPlot(HDC dc, int output)
{
    // All three drawing methods use the tick objects without a test, so nothing is drawn until the
    // horizontal ticks exist.
    if (!m_horzTicks) return;
    switch (GetTileMode()) {
    case kTileOverlapped:
        DrawOverlapped(dc, GetTileActiveChannel(), output);
        break;
    case kTileTiled:
        DrawTiled(dc, output);
        break;
    default:
        DrawAverage(dc, output);
        break;
    }
}

// Draws a tile's background, grid and outline, in that order, so that the fill doesn't wipe the
// grid and the outline covers the grid's ends.
void CPlotControl::DrawTileFrame(HDC dc, const RECT& plot, int output)
{
    // FillRect and Rectangle leave out the right and bottom edges. Adding one makes a plot from 10
    // to 110 include pixel 110, where the frame's right line goes.
    const RECT outline{plot.left, plot.top, plot.right + 1, plot.bottom + 1};
    platform::Brush fill = platform::Brush::Solid(GetKindColor(kCptDataBackground, output));
    ::FillRect(dc, &outline, fill);
    if (m_settings.GetShowGridLines()) {
        m_horzTicks->DrawGrid(dc, plot, output);
        m_vertTicks->DrawGrid(dc, plot, output);
    }
    platform::Pen pen = platform::Pen::Make(PS_SOLID, 1, GetKindColor(kCptDataForeground, output));
    // Declared after the pen, so it is destroyed first and the pen is no longer selected when its
    // own destructor runs.
    platform::ScopedSelectObject usePen(dc, pen);
    // The hollow brush keeps Rectangle from filling the interior over the grid.
    platform::ScopedSelectObject useBrush(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, outline.left, outline.top, outline.right, outline.bottom);
}

// Draws one trace with its legend, points and trend lines, as the line and point mode allows. A
// negative boxWidth means the trace measures its own equation; a caller that has to align several
// traces passes a shared width instead.
void CPlotControl::DrawTrace(HDC dc, CPlotMainTrace* trace, int boxWidth, int output)
{
    if (m_settings.GetShowGradient() && GetShowColorLegend()) trace->DrawColorLegend(dc, output);
    if (m_settings.GetLinePointMode() != kTrendLineOnly) trace->DrawAll(dc, output);
    if (m_settings.GetLinePointMode() != kPointsOnly) trace->DrawAllRegressions(dc, boxWidth < 0 ? trace->GetEquationWidth(dc) : boxWidth, output);
}

// Draws all traces into one area. The others run from last to first and the active one follows, so
// the active trace lies on top, and among the others the earlier traces cover the later ones.
// Points of every trace come before any trend line, so no line is hidden by points.
void CPlotControl::DrawOverlapped(HDC dc, bool activeOnly, int output)
{
    const RECT r = GetTileRect(0);
    CPlotMainTrace* active = GetActiveTraceObject();
    DrawTileFrame(dc, r, output);
    {
        // The clip starts one pixel inside and excludes the right and bottom edges, so points
        // can't paint over the frame. The block ends it before the key, axes and info line, which
        // need room outside the plot.
        platform::ScopedRectClip clip(dc, RECT{r.left + 1, r.top + 1, r.right, r.bottom});
        if (m_settings.GetShowGradient() && GetShowColorLegend() && active) active->DrawColorLegend(dc, output);
        if (m_settings.GetLinePointMode() != kTrendLineOnly) {
            if (!activeOnly) {
                for (auto it = m_traces.rbegin(); it != m_traces.rend(); ++it) {
                    if (it->get() != active) (*it)->DrawAll(dc, output);
                }
            }
            if (active) active->DrawAll(dc, output);
        }
        if (m_settings.GetLinePointMode() != kPointsOnly) {
            // All equations share the widest width so that their boxes line up. With widths 150
            // for the active trace and 180 and 120 for the others, each is drawn with 180. This
            // takes a full pass before the first one is drawn.
            int width = active ? active->GetEquationWidth(dc) : kDefaultEquationWidth;
            if (!activeOnly) {
                for (auto it = m_traces.rbegin(); it != m_traces.rend(); ++it) {
                    if (it->get() != active) width = std::max(width, (*it)->GetEquationWidth(dc));
                }
                for (auto it = m_traces.rbegin(); it != m_traces.rend(); ++it) {
                    if (it->get() != active) (*it)->DrawAllRegressions(dc, width, output);
                }
            }
            if (active) active->DrawAllRegressions(dc, width, output);
        }
    }
    if (GetShowDataLegend()) DrawTileKey(dc, 0, output != 0);
    DrawXAxis(dc, r, output);
    DrawYAxis(dc, r, output);
    DrawInfoLine(dc, r, active, output);
}

void CPlotControl::DrawAverage(HDC dc, int output)
{
    const RECT r = GetTileRect(0);
    // With no traces there is nothing to average, so the average object is ignored even if it
    // exists; the frame and axes are still drawn.
    CPlotAvMainTrace* average = m_traces.empty() ? nullptr : m_average.get();
    DrawTileFrame(dc, r, output);
    if (average) {
        platform::ScopedRectClip clip(dc, RECT{r.left + 1, r.top + 1, r.right, r.bottom});
        DrawTrace(dc, average, -1, output);
    }
    if (GetShowDataLegend()) DrawTileKey(dc, 0, output != 0);
    DrawXAxis(dc, r, output);
    DrawYAxis(dc, r, output);
    DrawInfoLine(dc, r, average, output);
}

void CPlotControl::DrawTiled(HDC dc, int output)
{
    const int tiles = GetTileCount();
    const int columns = std::max(GetColumnCount(), 1);
    // Each tile gets a frame, even one without a trace, but the axes are drawn only along the
    // outer edges of the grid.
    for (int i = 0; i < tiles; ++i) {
        const RECT r = GetTileRect(i);
        CPlotMainTrace* trace = i < GetTraceCount() ? m_traces[i].get() : nullptr;
        DrawTileFrame(dc, r, output);
        if (trace) {
            platform::ScopedRectClip clip(dc, RECT{r.left + 1, r.top + 1, r.right, r.bottom});
            DrawTrace(dc, trace, -1, output);
        }
        if (GetShowDataLegend()) DrawTileKey(dc, i, output != 0);
        // True for tiles with none below them. With 5 tiles in 3 columns the X axis goes under
        // tiles 2, 3 and 4: tile 2 is in the first row, but 2 + 3 = 5 lies past the last tile. The
        // Y axis goes beside tiles 0 and 3.
        if (i + columns >= tiles) DrawXAxis(dc, r, output);
        if (i % columns == 0) DrawYAxis(dc, r, output);
        DrawInfoLine(dc, r, trace, output);
    }
}

void CPlotControl::DrawXAxis(HDC dc, const RECT& plot, int output)
{
    m_horzTicks->Draw(dc, plot.left, plot.bottom, output);
    CChannel* channel = m_x->GetChannel();
    // The ticks above are drawn regardless; only the title needs a channel.
    if (!channel) return;
    RECT client{};
    ::GetClientRect(GetWindow(), &client);
    // The box reaches down to the window's bottom and the text is aligned there, so the title sits
    // five pixels above the client edge however tall the tick labels are.
    RECT box{plot.left, plot.bottom, plot.right, client.bottom - 5};
    platform::ScopedSelectObject font(dc, tdgraph::GetGraphFont(tdgraph::kAxisFont));
    ScopedText text(dc, GetKindColor(kCptForeground, output));
    const tstring title = channel->GetTitle(true);
    ::DrawTextW(dc, title.c_str(), -1, &box, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
}

void CPlotControl::DrawYAxis(HDC dc, const RECT& plot, int output)
{
    m_vertTicks->Draw(dc, plot.left, plot.bottom, output);
}

// Writes the sample count above the plot, followed by a note for linked zoom and one for gating. A
// null trace counts as 0 samples.
void CPlotControl::DrawInfoLine(HDC dc, const RECT& plot, CPlotTrace* trace, int output)
{
    tstring line = FormatResourceString(kSamplesText, trace ? trace->GetValidPointCount() : 0);
    if (GetLinkZoom()) line += L", " + LoadResourceString(kZoomLinkedText);
    if (!GetGatingChannel().empty()) {
        CChannel* gate = m_gating->GetChannel();
        // A gating name whose channel can't be found is shown as stored, so the user still sees
        // that a gate is set.
        const tstring name = gate ? gate->GetTitle(false) : GetGatingChannel();
        line += L", " + FormatResourceString(kGatedText, name.c_str());
    }
    platform::ScopedSelectObject font(dc, GetPlotFont(kInfoLineFont));
    ScopedText text(dc, GetKindColor(kCptForeground, output));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    // Sized from the font's height, so the line ends at the plot's top edge; text wider than the
    // plot ends in an ellipsis.
    RECT box{plot.left, plot.top - metrics.tmHeight - 3, plot.right, plot.top};
    ::DrawTextW(dc, line.c_str(), -1, &box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_WORD_ELLIPSIS);
}

// ---- keys ----

RECT CPlotControl::CalcTileKeyRect(HDC dc, int tile)
{
    // Gives an empty rectangle when there are no traces.
    if (m_traces.empty()) return RECT{0, 0, 0, 0};
    if (GetTileMode() != kTileAverage) return CTiledGraphCtrl::CalcTileKeyRect(dc, tile);
    platform::ScopedSelectObject font(dc, tdgraph::GetGraphFont(tdgraph::kGraphKeyFont));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    const tstring text = GetAverageKeyText();
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.length()), &size);
    const RECT tileRect = GetTileRect(tile);
    // The 16 pixels of padding cover the text margins in DrawTileKey, 11 on the left and 4 on the
    // right, plus one. Text 100 wide in a tile starting at 40 gives a right edge of 156, unless
    // the tile ends sooner.
    return RECT{tileRect.left, tileRect.top, std::min(tileRect.left + size.cx + 16, tileRect.right - 1),
                tileRect.top + metrics.tmHeight + 1};
}

// The average mode draws its own single-line key; the other modes use the base class. The
// background is blended through an alpha buffer and the label drawn afterwards at full strength.
// If the buffer has no DC, the label still appears without a background.
void CPlotControl::DrawTileKey(HDC dc, int tile, bool print)
{
    if (m_traces.empty()) return;
    if (GetTileMode() != kTileAverage) {
        CTiledGraphCtrl::DrawTileKey(dc, tile, print);
        return;
    }
    const int output = print ? 1 : 0;
    const RECT key = CalcTileKeyRect(dc, tile);
    const int width = key.right - key.left, height = key.bottom - key.top;
    if (width > 0 && height > 0) {
        CAlphaBackBuffer back(kKeyAlpha);
        back.Resize(dc, width, height);
        if (HDC backDC = back.GetDC()) {
            platform::Brush fill = platform::Brush::Solid(GetKindColor(kChnlegBackground, output));
            const RECT all{0, 0, width, height};
            ::FillRect(backDC, &all, fill);
            back.Blit(dc, key.left + 1, key.top + 1);
        }
    }
    platform::ScopedSelectObject font(dc, tdgraph::GetGraphFont(tdgraph::kGraphKeyFont));
    ScopedText text(dc, m_average ? m_average->GetColor(output) : GetKindColor(kCptDataForeground, output));
    // When CalcTileKeyRect had to cut the key at the tile's edge, the label no longer fits here
    // and the ellipsis flag shortens it.
    RECT line{key.left + 11, key.top + 1, key.right - 4, key.bottom + 1};
    const tstring label = GetAverageKeyText();
    ::DrawTextW(dc, label.c_str(), -1, &line, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS | DT_NOPREFIX);
}
