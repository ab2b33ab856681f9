// Painting of the histogram: plot backgrounds and grids, bars and lines
// (split by colour band when a colour channel is used), both axes, the
// annotation line, the colour legends and the colour channel's state.
#include "histogram/histo/HistoControl.h"
#include "histogram/histo/HistoTextView.h"
#include "reports/table/ReportTable.h"

#include <cmath>

#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/markers/Range.h"
#include "display/bands/BandAxisLegend.h"
#include "display/colors/ColorScheme.h"
#include "histogram/PlotDrawing.h"
#include "histogram/PlotFonts.h"
#include "histogram/histo/HistoTextView.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/ScopedClip.h"
#include "platform/gdi/WindowDCs.h"
#include "reports/table/ReportTable.h"
#include "tdgraph/traces/XYTrace.h"
#include "ui/window/BackBuffer.h"

namespace {

// The first of three consecutive ids, one for each unit mode from 0 to 2. The code that adds the
// mode clamps it, because 12833 is already a different text. kIdsNoColorBands likewise starts a
// run, used for colour channel states 1 to 3.
constexpr int kIdsSamples = 12830;
constexpr int kIdsSampleCount = 12833;
constexpr int kIdsZoomLinked = 12834;
constexpr int kIdsGatedBy = 12835;
constexpr int kIdsNoColorBands = 12910;

using plot::Line;
using plot::TextScope;
using plot::TextSize;

// Nearest integer, halves to the even neighbour.
int Round(double value)
{
    // nearbyint follows the current rounding mode, which by default sends 2.5 to 2 and 3.5 to 4.
    return static_cast<int>(std::nearbyint(value));
}

// Where bins and values fall in a plot rectangle.
struct PlotGeometry {
    // The plot rectangle, its width and height in pixels, the number of bins, and the value at the
    // top of the plot. X0 divides by n, so it may be called just when there are bins; the loops
    // over bins ensure that.
    RECT r;
    int w, h, n;
    double scale;
    // Each edge is computed from the whole width instead of by adding up rounded bin widths, so
    // errors do not pile up and neighbours share an edge. A width of 100 with 3 bins gives edges
    // at 0, 33, 67 and 100.
    int X0(int e) const { return r.left + Round(static_cast<double>(e) * w / n); }
    int X1(int e) const { return X0(e + 1); }
    // The edges of series j of k side by side in bin e.
    int SlotLeft(int e, int j, int k) const { return X0(e) + Round(static_cast<double>(j) * (X1(e) - X0(e)) / k); }
    // Rectangle leaves out its right edge, so one more pixel makes neighbouring bars share a frame
    // line. In a bin from 0 to 30 with 3 series, slot 0 runs from 0 to 11 and slot 1 from 10 to
    // 21.
    int SlotRight(int e, int j, int k) const { return SlotLeft(e, j + 1, k) + 1; }
    // With a height of 200 and a scale of 100, the value 25 gives 50 pixels. The result is not
    // limited to the plot height; callers cap it or clip.
    int Height(double value) const { return scale > 0 ? Round(h / scale * value) : 0; }
};

void FillRect(HDC dc, const RECT& rect, COLORREF color)
{
    platform::Brush brush = platform::Brush::Solid(color);
    ::FillRect(dc, &rect, brush.Handle());
}

// A bar or segment: filled (or, without fill, outlined only) with the frame pen.
void Bar(HDC dc, int left, int top, int right, int bottom, const COLORREF* fill, COLORREF frame)
{
    platform::Pen pen = platform::Pen::Make(PS_SOLID, 1, frame);
    platform::Brush brush = fill ? platform::Brush::Solid(*fill) : platform::Brush();
    platform::ScopedSelectObject usePen(dc, pen.Handle());
    // The stock null brush keeps what is already painted inside the outline, which is how hidden
    // colour bands and the plot frame are drawn.
    platform::ScopedSelectObject useBrush(dc, fill ? brush.Handle() : ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, left, top, right, bottom);
}

} // namespace

// Does not check the bin, so callers must stay below the size of the bins vector.
double CHistoControl::BinValue(CHistoTrace* trace, int bin) const
{
    return ToDisplayValue(trace->GetBins()[bin], trace->GetSampleCount(), trace->GetDuration());
}

// Paints the whole frame into the back buffer and copies it over in one go, so half-drawn plots
// never show. Without a buffer DC nothing is painted.
void CHistoControl::DrawFrame(HDC dc)
{
    HDC memory = m_backBuffer->GetDC();
    if (!memory) return;
    CCustomControl::DrawFrame(memory);
    DrawPlots(memory, 0);
    m_backBuffer->Blit(dc, 0, 0);
}

// Prints straight to the target without the back buffer, with output 1 to select the printing
// colours. In text style DrawPlots yields just the heading, so the table is printed separately
// here.
void CHistoControl::PrintFrame(HDC dc)
{
    CCustomControl::PrintFrame(dc);
    DrawPlots(dc, 1);
    if (m_settings.GetStyle() != kText || !m_textView || !m_textView->IsShown()) return;
    // The table prints into the plot area, from its top-left corner.
    const RECT plot = GetPlotRect();
    // Saves the clip region and the viewport origin, both changed for the table, so that the
    // caller gets its DC back as it was.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, plot.left, plot.top, plot.right, plot.bottom);
    ::OffsetViewportOrgEx(dc, plot.left, plot.top, nullptr);
    m_textView->GetTable().Print(dc);
    ::RestoreDC(dc, saved);
}

// Chooses what to paint for the style and the tile mode: the heading in text style, the active
// trace in a single plot for mode 0, or one trace in each tile for mode 1.
void CHistoControl::DrawPlots(HDC dc, int output)
{
    if (m_settings.GetStyle() == kText) {
        DrawTextHeading(dc, output);
        return;
    }
    const bool colors = m_settings.GetUseColors() && CanUseColorBands();
    // An index without a companion, such as -1 for no active trace, gives null, and DrawPlot then
    // falls back to the plain plot.
    auto secondOf = [&](int index) -> CHistoSecondTrace* {
        return index >= 0 && index < static_cast<int>(m_seconds.size()) ? m_seconds[index].get() : nullptr;
    };
    if (GetTileMode() == 0) {
        DrawPlot(dc, 0, GetActiveTraceObject(), secondOf(GetActiveTrace()), colors, output);
    } else if (GetTileMode() == 1) {
        for (int tile = 0; tile < GetTileCount(); ++tile) {
            CHistoTrace* main = tile < GetTraceCount() ? m_traces[tile].get() : nullptr;
            DrawPlot(dc, tile, main, secondOf(tile), colors, output);
        }
    }
}

// The area for the text view and its heading. The margins on the left and at the top leave room
// for the upward title and the caption that DrawTextHeading puts there, and a title bar pushes the
// top down by its own height.
RECT CHistoControl::GetPlotRect()
{
    RECT client{0, 0, 0, 0};
    if (GetWindow()) ::GetClientRect(GetWindow(), &client);
    RECT plot{client.left + 15, client.top + 14, client.right - 5, client.bottom - 5};
    if (GetDisplayTitleBar()) {
        const RECT& caption = GetCaptionRect();
        plot.top = client.top + (caption.bottom - caption.top) + 14;
    }
    return plot;
}

// Labels the text view with the channel on its left side and the value unit above it. If the
// channel has no descriptor, the plain channel name replaces title and unit. With colour bands in
// use, the colour channel's title goes in front.
void CHistoControl::DrawTextHeading(HDC dc, int output)
{
    CHistoTrace* active = GetActiveTraceObject();
    CChannel* channel = active ? active->GetChannel() : nullptr;
    if (!channel) return;
    const RECT rect = GetPlotRect();
    const COLORREF color = GetKindColor(kCptForeground, output);
    tstring title;
    CChannelDescriptor* descriptor = channel->GetDescriptor();
    if (descriptor) {
        title = channel->GetTitle(false);
        const tstring unit = channel->GetUnitDisplay();
        if (!unit.empty()) title += L" [" + unit + L"]";
    } else {
        active->GetChannelName().GetName(title);
    }
    if (m_settings.GetUseColors() && CanUseColorBands()) {
        const tstring colors = ColorChannelTitle();
        if (!colors.empty()) title = colors + L"  -  " + title;
    }
    {
        TextScope text(dc, color, GetPlotFont(kHistoVerticalAxisFont));
        plot::DrawUpwardTitle(dc, title, 12, rect.top, rect.bottom);
    }
    TextScope text(dc, color, GetPlotFont(kHistoAxisFont));
    const tstring caption = LoadResourceString(kIdsSamples + std::clamp(m_settings.GetYUnitMode(), 0, 2));
    ::TextOutW(dc, (rect.left + rect.right) / 2 - TextSize(dc, caption).cx / 2, rect.top - 10, caption.c_str(),
               static_cast<int>(caption.size()));
}

// Draws one tile, split by colour if that is possible and both the trace and its companion exist,
// plain otherwise. Axes and notes come last, outside the plot rectangle.
void CHistoControl::DrawPlot(HDC dc, int tile, CHistoTrace* main, CHistoSecondTrace* second, bool colors, int output)
{
    const RECT rect = GetTileRect(tile);
    if (colors && main && second) {
        m_colorAxis.SetAxisChanColor(main->GetColor(0));
        m_colorAxis.SetBandChanColor(second->GetColor(0));
        if (m_settings.GetStyle() == kBar)
            DrawColorBarPlot(dc, rect, main, second, tile, output);
        else
            DrawColorLinePlot(dc, rect, second, tile, output);
        // The sample count in the annotation comes from the companion here. The false keeps the
        // colour channel status out of a plot that is already split by colour.
        DrawDecorations(dc, tile, rect, second, false, output);
        return;
    }
    if (m_settings.GetStyle() == kBar)
        DrawBarPlot(dc, rect, main, output);
    else
        DrawLinePlot(dc, rect, main, GetTileMode() == 1, output);
    DrawPlotExtras(dc, rect, output);
    DrawDecorations(dc, tile, rect, main, true, output);
}

void CHistoControl::DrawBackground(HDC dc, const RECT& rect, int output)
{
    FillRect(dc, rect, GetKindColor(kCptDataBackground, output));
    DrawGrid(dc, rect, output);
    Bar(dc, rect.left, rect.top, rect.right, rect.bottom, nullptr, GetKindColor(kCptDataForeground, output));
}

void CHistoControl::DrawGrid(HDC dc, const RECT& rect, int output)
{
    platform::Pen grid = plot::DottedPen(GetKindColor(kCptDataGrid, output));
    platform::ScopedSelectObject pen(dc, grid.Handle());
    const auto& major = m_valueTicks.major;
    // The first and last major ticks get no grid line: with 5 ticks, lines are drawn for 1 to 3.
    // Writing the test as i + 1 < size also keeps it right for an empty list, where size - 1 would
    // wrap around.
    for (size_t i = 1; i + 1 < major.size(); ++i) {
        const int y = rect.bottom - major[i].first;
        Line(dc, rect.left + 1, y, rect.right, y);
    }
    const int n = m_binAxis.GetBandCount();
    const PlotGeometry g{rect, rect.right - rect.left, rect.bottom - rect.top, n, m_settings.GetYScale()};
    for (int e = 1; e < n; ++e) Line(dc, g.X0(e), rect.top + 1, g.X0(e), rect.bottom);
}

// Draws the visible series of one trace as bars side by side, all k of them sharing the width of
// the bin.
void CHistoControl::DrawBarPlot(HDC dc, const RECT& rect, CHistoTrace* main, int output)
{
    DrawBackground(dc, rect, output);
    const int n = m_binAxis.GetBandCount();
    const PlotGeometry g{rect, rect.right - rect.left, rect.bottom - rect.top, n, m_settings.GetYScale()};
    const std::vector<CHistoTrace*> series = SeriesOf(main);
    const int k = static_cast<int>(series.size());
    const COLORREF frame = GetKindColor(kCptDataForeground, output);
    for (int j = 0; j < k; ++j) {
        CHistoTrace* trace = series[j];
        const std::vector<int>& bins = trace->GetBins();
        if (trace->GetSampleCount() <= 0) continue;
        // Counts made for other bins than drawn now are not read.
        for (int e = 0; e < n && e < static_cast<int>(bins.size()); ++e) {
            // A bar higher than the scale is cut at the plot height, since this function sets no
            // clip region.
            const int height = std::min(g.h, g.Height(BinValue(trace, e)));
            if (height <= 0) continue;
            // GetBarColor applies to the main trace alone. When that trace is hidden, slot 0 holds
            // an overlay, which keeps its own colour; hence the second test.
            const COLORREF fill = j == 0 && trace == main ? GetBarColor(trace, e, output) : trace->GetColor(output);
            // Rectangle leaves out its bottom edge too, so the extra pixel puts the lower frame
            // line on rect.bottom itself.
            Bar(dc, g.SlotLeft(e, j, k), rect.bottom - height, g.SlotRight(e, j, k), rect.bottom + 1, &fill, frame);
        }
    }
}

// Draws each trace as a line through the middles of its bins. A tile shows one trace with its
// overlays; the single plot shows the visible traces and overlays together.
void CHistoControl::DrawLinePlot(HDC dc, const RECT& rect, CHistoTrace* main, bool tiled, int output)
{
    DrawBackground(dc, rect, output);
    // Line heights are not capped, so the clip region keeps values above the scale inside the
    // frame. It ends with this function and does not cut the axes drawn afterwards.
    platform::ScopedRectClip clip(dc, RECT{rect.left + 1, rect.top + 1, rect.right, rect.bottom});
    const int n = m_binAxis.GetBandCount();
    const PlotGeometry g{rect, rect.right - rect.left, rect.bottom - rect.top, n, m_settings.GetYScale()};
    auto polyline = [&](CHistoTrace* trace) {
        const std::vector<int>& bins = trace->GetBins();
        if (trace->GetSampleCount() <= 0 || bins.empty()) return;
        platform::Pen pen = platform::Pen::Make(PS_SOLID, 1, trace->GetColor(output));
        platform::ScopedSelectObject usePen(dc, pen.Handle());
        for (int e = 0; e < n && e < static_cast<int>(bins.size()); ++e) {
            const int x = (g.X0(e) + g.X1(e)) / 2;
            const int y = rect.bottom - g.Height(BinValue(trace, e));
            // The first bin just moves the pen, so a trace with a single bin draws no line.
            if (e == 0)
                ::MoveToEx(dc, x, y, nullptr);
            else
                ::LineTo(dc, x, y);
        }
    };
    // Runs backwards so that overlays listed earlier are painted later and end up on top. A null
    // argument selects the overlays of every trace.
    auto overlaysOf = [&](CHistoTrace* of) {
        for (auto it = m_overlays.rbegin(); it != m_overlays.rend(); ++it) {
            auto* overlay = static_cast<CHistoOverlayTrace*>(it->get());
            if ((!of || overlay->GetMainTrace() == of) && overlay->IsVisible()) polyline(overlay);
        }
    };
    if (tiled) {
        if (!main) return;
        overlaysOf(main);
        if (main->IsVisible()) polyline(main);
        return;
    }
    // What is painted last lies on top: overlays first, then the other traces in reverse order,
    // and the active trace above them all.
    overlaysOf(nullptr);
    for (auto it = m_traces.rbegin(); it != m_traces.rend(); ++it) {
        if (it->get() != main && (*it)->IsVisible()) polyline(it->get());
    }
    if (main && main->IsVisible()) polyline(main);
}

void CHistoControl::DrawColorBarPlot(HDC dc, const RECT& rect, CHistoTrace* main, CHistoSecondTrace* second, int tile,
                                     int output)
{
    DrawBackground(dc, rect, output);
    // The legend is painted before the bars, so a tall bar near the right edge can cover it.
    if (GetShowColorLegend()) DrawColorLegend(dc, rect, tile, output);
    const int n = m_binAxis.GetBandCount();
    const PlotGeometry g{rect, rect.right - rect.left, rect.bottom - rect.top, n, m_settings.GetYScale()};
    const std::vector<CHistoTrace*> series = SeriesOf(main);
    // At least 1, because the stacked bar below divides by k even when no series is visible.
    const int k = std::max(1, static_cast<int>(series.size()));
    const COLORREF frame = GetKindColor(kCptDataForeground, output);
    for (int j = 1; j < static_cast<int>(series.size()); ++j) {
        CHistoTrace* trace = series[j];
        const std::vector<int>& bins = trace->GetBins();
        if (trace->GetSampleCount() <= 0) continue;
        for (int e = 0; e < n && e < static_cast<int>(bins.size()); ++e) {
            const int height = std::min(g.h, g.Height(BinValue(trace, e)));
            if (height <= 0) continue;
            const COLORREF fill = trace->GetColor(output);
            Bar(dc, g.SlotLeft(e, j, k), rect.bottom - height, g.SlotRight(e, j, k), rect.bottom + 1, &fill, frame);
        }
    }
    if (!second->IsVisible() || second->GetSampleCount() <= 0) return;
    const auto& colorBins = second->GetColorBins();
    const int m = m_colorAxis.GetBandCount();
    for (int e = 0; e < n && e < static_cast<int>(colorBins.size()); ++e) {
        const int left = g.X0(e);
        // The stacked bar takes the first of the k slots in the bin, with the same extra pixel for
        // the shared frame line as in SlotRight.
        const int right = g.X0(e) + Round(static_cast<double>(g.X1(e) - g.X0(e)) / k) + 1;
        double total = 0;
        int previousTop = rect.bottom;
        for (int step = 0; step < m && step < static_cast<int>(colorBins[e].size()); ++step) {
            const int band = m_settings.GetInvertColors() ? m - 1 - step : step;
            // Tops come from the running total, not from adding up rounded segment heights, so the
            // stack ends where a plain bar of the same total would. With a bottom of 200, 2 pixels
            // per unit and bands worth 10 and 20, the tops are 180 and 140.
            total += ToDisplayValue(colorBins[e][band], second->GetSampleCount(), second->GetDuration());
            const int height = g.Height(total);
            if (height <= 0) continue;
            // Once the total passes the scale, the top stays at the upper edge of the plot.
            const int top = std::max(static_cast<int>(rect.top), static_cast<int>(rect.bottom) - height);
            CColorBand* colorBand = m_colorAxis.GetBand(band);
            const COLORREF fill = colorBand ? colorBand->GetColor() : frame;
            // A hidden band still adds to the total and keeps its place as an empty outline, so
            // the bands above it do not move when it is switched off.
            const bool shown = colorBand && colorBand->GetVisible();
            Bar(dc, left, top, right, previousTop + 1, shown ? &fill : nullptr, frame);
            previousTop = top;
        }
    }
}

// Draws a line for each visible colour band through the middles of the bins. Unstacked, a line
// shows the band's own count. Stacked, it shows a running total from the first band, or from the
// last band when the colours are inverted.
void CHistoControl::DrawColorLinePlot(HDC dc, const RECT& rect, CHistoSecondTrace* second, int tile, int output)
{
    DrawBackground(dc, rect, output);
    platform::ScopedRectClip clip(dc, RECT{rect.left + 1, rect.top + 1, rect.right, rect.bottom});
    if (GetShowColorLegend()) DrawColorLegend(dc, rect, tile, output);
    if (!second->IsVisible() || second->GetSampleCount() <= 0) return;
    const int n = m_binAxis.GetBandCount();
    const PlotGeometry g{rect, rect.right - rect.left, rect.bottom - rect.top, n, m_settings.GetYScale()};
    const auto& colorBins = second->GetColorBins();
    const int bins = std::min(n, static_cast<int>(colorBins.size()));
    const int m = m_colorAxis.GetBandCount();
    // Stacking runs on counts; the running total of each bin.
    std::vector<long long> running(static_cast<size_t>(bins), 0);
    const bool stack = m_settings.GetStackLines(), fromLast = stack && m_settings.GetInvertColors();
    // Stacking from the last band starts with the full total of each bin, and each band then takes
    // its own count away. Counts of 2, 3 and 5 give 10, 8 and 5; stacking from the first band
    // gives 2, 5 and 10.
    if (fromLast) {
        for (int e = 0; e < bins; ++e) {
            for (int count : colorBins[e]) running[e] += count;
        }
    }
    for (int band = 0; band < m; ++band) {
        CColorBand* colorBand = m_colorAxis.GetBand(band);
        const bool shown = colorBand && colorBand->GetVisible();
        platform::Pen pen = platform::Pen::Make(PS_SOLID, 1, colorBand ? colorBand->GetColor() : 0);
        platform::ScopedSelectObject usePen(dc, pen.Handle());
        for (int e = 0; e < bins; ++e) {
            // A bin with fewer colour bands than the axis has now counts as 0 for the rest instead
            // of being read past its end.
            const int count = band < static_cast<int>(colorBins[e].size()) ? colorBins[e][band] : 0;
            long long value = count;
            if (fromLast) {
                value = running[e];
                running[e] -= count;
            } else if (stack) {
                running[e] += count;
                value = running[e];
            }
            // Hidden bands are skipped after the running total is updated, so the lines of the
            // others stay where they are.
            if (!shown) continue;
            const int x = (g.X0(e) + g.X1(e)) / 2;
            const int y = rect.bottom - g.Height(ToDisplayValue(static_cast<double>(value), second->GetSampleCount(),
                                                                second->GetDuration()));
            if (e == 0)
                ::MoveToEx(dc, x, y, nullptr);
            else
                ::LineTo(dc, x, y);
        }
    }
}

// Adds what surrounds a plot: key, axes, annotation and, on plain plots, the state of the colour
// channel.
void CHistoControl::DrawDecorations(HDC dc, int tile, const RECT& rect, CHistoTrace* annotated, bool plain, int output)
{
    const bool tiled = GetTileMode() == 1;
    const int columns = std::max(1, GetColumnCount());
    if (GetShowDataLegend()) DrawTileKey(dc, tile, output != 0);
    // Tiles share their axes. The value axis appears in the first column and the bin axis under
    // tiles with no tile below them. With 5 tiles in 3 columns, tiles 0 and 3 get the value axis,
    // and tiles 2, 3 and 4 the bin axis.
    if (!tiled || tile % columns == 0) DrawValueAxis(dc, rect, output);
    if (!tiled || tile + columns >= GetTileCount()) DrawBinAxis(dc, rect, output);
    DrawAnnotation(dc, rect, annotated, output);
    // Colours are wanted but the plot was drawn plain, so the user is told which channel is meant
    // and what keeps it from being used.
    if (plain && m_settings.GetUseColors()) DrawColorChannelStatus(dc, rect, output);
}

void CHistoControl::DrawValueAxis(HDC dc, const RECT& rect, int output)
{
    const COLORREF color = GetKindColor(kCptForeground, output);
    platform::Pen solid = platform::Pen::Make(PS_SOLID, 1, color);
    platform::ScopedSelectObject pen(dc, solid.Handle());
    // Minor ticks are bare pixel distances from the bottom; major ones below pair such a distance
    // with the value to print.
    for (int p : m_valueTicks.minor) Line(dc, rect.left - 2, rect.bottom - p, rect.left, rect.bottom - p);
    {
        TextScope text(dc, color, GetPlotFont(kHistoAxisFont));
        for (const auto& tick : m_valueTicks.major) {
            const int y = rect.bottom - tick.first;
            Line(dc, rect.left - 3, y, rect.left, y);
            tstring label;
            label.Format(L"%.*f", m_valueTicks.decimals, tick.second);
            // The box reaches 16 pixels above and below the tick, so DT_VCENTER centres the text
            // on it, and it ends 6 pixels left of the plot to clear the tick marks.
            RECT box{0, y - 16, rect.left - 6, y + 16};
            ::DrawTextW(dc, label.c_str(), -1, &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    TextScope text(dc, color, GetPlotFont(kHistoVerticalAxisFont));
    const tstring unit = LoadResourceString(kIdsSamples + std::clamp(m_settings.GetYUnitMode(), 0, 2));
    plot::DrawUpwardTitle(dc, unit, rect.left - 35, rect.top, rect.bottom);
}

void CHistoControl::DrawBinAxis(HDC dc, const RECT& rect, int output)
{
    const int n = m_binAxis.GetBandCount();
    // The position of a label is divided by the number of bins below.
    if (n <= 0) return;
    const COLORREF color = GetKindColor(kCptForeground, output);
    platform::Pen solid = platform::Pen::Make(PS_SOLID, 1, color);
    platform::ScopedSelectObject pen(dc, solid.Handle());
    TextScope text(dc, color, GetPlotFont(kHistoAxisFont));
    const int decimals = GetBinDecimals();
    const double w = rect.right - rect.left;
    for (const auto& [position, value] : m_binLabels) {
        // Label positions are measured in bins, not pixels, and may be fractional: in a plot 300
        // wide with 10 bins, position 2.5 lies 75 pixels from the left.
        const int x = rect.left + Round(w / n * position);
        Line(dc, x, rect.bottom, x, rect.bottom + 4);
        tstring label;
        label.Format(L"%.*f", decimals, value);
        const int half = TextSize(dc, label).cx / 2;
        RECT box{x - half, rect.bottom + 3, x + half + 1, rect.bottom + 19};
        ::DrawTextW(dc, label.c_str(), -1, &box, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

// Writes one line above the plot: the number of samples in the bins, then notes on linked zoom and
// on the gating channel if they apply. A missing trace counts as 0 samples.
void CHistoControl::DrawAnnotation(HDC dc, const RECT& rect, CHistoTrace* trace, int output)
{
    tstring line;
    line.Format(LoadResourceString(kIdsSampleCount).c_str(), trace ? trace->GetBinTotal() : 0);
    if (GetLinkZoom()) line += L", " + LoadResourceString(kIdsZoomLinked);
    if (m_gatingChannel.IsValid()) {
        tstring title;
        CRange* range = GetWorkingRange();
        // The gate may be set without being present in the current range; its stored name is shown
        // then, so the user still sees that a gate is set.
        CChannel* gate = range ? range->FindChannel(tdgraph::StoredChannelName(m_gatingChannel)) : nullptr;
        if (gate)
            title = gate->GetTitle(false);
        else
            m_gatingChannel.GetName(title);
        tstring gated;
        gated.Format(LoadResourceString(kIdsGatedBy).c_str(), title.c_str());
        line += L", " + gated;
    }
    TextScope text(dc, GetKindColor(kCptForeground, output), GetPlotFont(kHistoAxisFont));
    const int height = TextSize(dc, L"X").cy;
    RECT box{rect.left, rect.top - height - 3, rect.right, rect.top};
    ::DrawTextW(dc, line.c_str(), -1, &box, DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_NOPREFIX);
}

// Prefers the title of the channel found in the working range and falls back to the stored name
// when there is no range, channel or descriptor. The result may be empty, which DrawTextHeading
// tests for.
tstring CHistoControl::ColorChannelTitle()
{
    CRange* range = GetWorkingRange();
    CChannel* channel = range && m_colorChannel.IsValid() ? range->FindChannel(tdgraph::StoredChannelName(m_colorChannel)) : nullptr;
    if (channel && channel->GetDescriptor()) return channel->GetTitle(true);
    tstring name;
    m_colorChannel.GetName(name);
    return name;
}

void CHistoControl::DrawColorChannelStatus(HDC dc, const RECT& rect, int output)
{
    const int state = GetColorChannelState();
    TextScope text(dc, GetKindColor(kCptDataForeground, output), GetPlotFont(kHistoColorBandsFont));
    const tstring title = ColorChannelTitle();
    const SIZE titleSize = TextSize(dc, title);
    ::TextOutW(dc, rect.right - titleSize.cx - 3, rect.top + 2, title.c_str(), static_cast<int>(title.size()));
    if (state == 0) return;
    const tstring status = LoadResourceString(kIdsNoColorBands + state - 1);
    const SIZE size = TextSize(dc, status);
    ::TextOutW(dc, rect.right - size.cx - 3, rect.top + 2 + titleSize.cy, status.c_str(), static_cast<int>(status.size()));
}

// Draws the colour channel's title at the top right and below it the legend laid out by
// BuildColorLegends. Tiles use the legend with their own index, and the single plot that of the
// active trace. The title appears even if the index has no legend.
void CHistoControl::DrawColorLegend(HDC dc, const RECT& rect, int tile, int output)
{
    if (m_legends.empty()) return;
    platform::ScopedRectClip clip(dc, RECT{rect.left + 1, rect.top + 1, rect.right, rect.bottom});
    {
        TextScope text(dc, GetKindColor(kCptDataForeground, output), GetPlotFont(kHistoColorBandsFont));
        const tstring title = ColorChannelTitle();
        ::TextOutW(dc, rect.right - TextSize(dc, title).cx - 3, rect.top + 2, title.c_str(), static_cast<int>(title.size()));
    }
    const int index = GetTileMode() == 1 ? tile : GetActiveTrace();
    if (index < 0 || index >= static_cast<int>(m_legends.size())) return;
    platform::ScopedSelectObject font(dc, GetPlotFont(kHistoColorBandsFont));
    m_legends[index]->Draw(dc, GetKindColor(kCptDataBackground, output), GetKindColor(kCptDataForeground, output));
}

// Makes one legend per companion, so an index into m_legends is also a trace index. It must run
// after counting, because the legends copy the sample counts. In a single plot the legends lie on
// top of each other in tile 0, and DrawColorLegend picks the one to show.
void CHistoControl::BuildColorLegends()
{
    m_legends.clear();
    if (!m_settings.GetUseColors()) return;
    // Text has to be measured outside painting, so the screen DC is used with the same font that
    // DrawColorLegend selects later.
    const platform::ClientDC screen(nullptr);
    platform::ScopedSelectObject font(screen, GetPlotFont(kHistoColorBandsFont));
    CRange* range = GetWorkingRange();
    CChannel* channel = range && m_colorChannel.IsValid() ? range->FindChannel(tdgraph::StoredChannelName(m_colorChannel)) : nullptr;
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    const int decimals = descriptor ? std::clamp(descriptor->GetDisplayDPS(), 0, 10) : 2;
    const int titleHeight = descriptor ? TextSize(screen, channel->GetTitle(true)).cy : 0;
    const int bands = m_colorAxis.GetBandCount();
    for (size_t j = 0; j < m_seconds.size(); ++j) {
        const RECT rect = GetTileRect(GetTileMode() == 1 ? static_cast<int>(j) : 0);
        auto legend = std::make_unique<CBandAxisLegend>(&m_colorAxis);
        if (m_settings.GetShowColorBinSamples()) {
            // Adds up each colour band over all bins. Bins holding 2, 3 and 4, 1 give counts of 6
            // and 4.
            std::vector<int> counts(static_cast<size_t>(std::max(0, bands)), 0);
            for (const auto& bin : m_seconds[j]->GetColorBins()) {
                for (size_t c = 0; c < bin.size() && c < counts.size(); ++c) counts[c] += bin[c];
            }
            legend->SetSampleCounts(counts);
        }
        legend->SetPrecision(decimals);
        // The width is known just after CalcLayout, so the legend is laid out from 0 and then
        // moved to the right edge. With a tile ending at 400 and a width of 80 it spans 317 to
        // 397.
        legend->Rect().left = 0;
        legend->Rect().top = rect.top + titleHeight + 4;
        legend->CalcLayout(screen);
        const int width = legend->Rect().right - legend->Rect().left;
        legend->Rect().left = rect.right - width - 3;
        legend->Rect().right = rect.right - 3;
        m_legends.push_back(std::move(legend));
    }
}
