// Painting of the FFT plot: plot backgrounds and grids, the traces with the
// active one and its overlays on top, the axes with their titles, the key
// and the info line above each plot.
#include "histogram/fft/FFTControl.h"

#include "display/colors/ColorScheme.h"
#include "histogram/PlotDrawing.h"
#include "histogram/PlotFonts.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "ui/window/BackBuffer.h"

namespace {

constexpr int kIdsFrequencyTitle = 12950;
constexpr int kIdsPowerTitle = 12951;
constexpr int kIdsZoomLinked = 12953;
constexpr int kIdsSingle = 12954;
constexpr int kIdsMulti = 12955;
constexpr int kIdsPoints = 12956;
constexpr int kIdsResolution = 12957;

tstring Label(const CFFTAxis& axis, float value)
{
    tstring text;
    // Every label of an axis gets the same number of decimals, as found by CalcTicks: ticks at 0,
    // 0.5 and 1 read 0.0, 0.5 and 1.0.
    text.Format(L"%.*f", axis.GetDecimalPlaces(), static_cast<double>(value));
    return text;
}

using plot::Line;
using plot::TextScope;
using plot::TextSize;

} // namespace

void CFFTControl::DrawFrame(HDC dc)
{
    // The frame is composed in the back buffer and copied in one go, which avoids flicker. Without
    // a buffer DC nothing is painted.
    HDC memory = m_backBuffer->GetDC();
    if (!memory) return;
    CCustomControl::DrawFrame(memory);
    DrawPlot(memory, 0);
    m_backBuffer->Blit(dc, 0, 0);
}

void CFFTControl::PrintFrame(HDC dc)
{
    CCustomControl::PrintFrame(dc);
    // Printing draws straight to the given DC. The 1 is passed down as output, where it selects
    // the colors and tells the key that this is not the screen.
    DrawPlot(dc, 1);
}

void CFFTControl::DrawPlot(HDC dc, int output)
{
    // Mode 0 puts all traces into the first tile's rectangle; any other mode gives each trace a
    // tile of its own.
    if (GetTileMode() == 0)
        DrawOverlapped(dc, GetTileActiveChannel(), output);
    else
        DrawTiled(dc, output);
}

void CFFTControl::DrawPlotBackground(HDC dc, const RECT& rect, int output)
{
    // FillRect and Rectangle leave out the right and bottom edge, so one pixel is added to make
    // the border fall on rect.right and rect.bottom.
    const RECT area{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
    platform::Brush fill = platform::Brush::Solid(GetKindColor(kCptDataBackground, output));
    ::FillRect(dc, &area, fill.Handle());
    DrawGrid(dc, rect, output);
    platform::Pen border = platform::Pen::Make(PS_SOLID, 1, GetKindColor(kCptDataForeground, output));
    platform::ScopedSelectObject pen(dc, border.Handle());
    // The empty brush keeps Rectangle from painting over the background and grid drawn just
    // before.
    platform::ScopedSelectObject brush(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, area.left, area.top, area.right, area.bottom);
}

void CFFTControl::DrawOverlapped(HDC dc, bool activeOnly, int output)
{
    const RECT rect = GetTileRect(0);
    DrawPlotBackground(dc, rect, output);
    CFFTTrace* active = GetActiveTraceObject();
    auto drawOverlays = [&](bool ofActive) {
        // Walks backwards so that the first entry is painted last and lies on top. With no active
        // trace no overlay counts as belonging to it.
        for (auto it = m_overlays.rbegin(); it != m_overlays.rend(); ++it) {
            // The list also holds the reference traces, so this cast relies on their class
            // deriving from CFFTOverlayTrace.
            auto* overlay = static_cast<CFFTOverlayTrace*>(it->get());
            if (overlay->IsVisible() && (overlay->GetMainTrace() == active) == ofActive) overlay->Draw(dc, rect, output);
        }
    };
    // Later drawing covers earlier: overlays of other traces, overlays of the active one, the
    // other traces, and last the active trace. With activeOnly just the second and last of these
    // steps remain.
    if (!activeOnly) drawOverlays(false);
    drawOverlays(true);
    if (!activeOnly) {
        for (auto it = m_traces.rbegin(); it != m_traces.rend(); ++it) {
            if (it->get() != active && (*it)->IsVisible()) (*it)->Draw(dc, rect, output);
        }
    }
    if (active && active->IsVisible()) active->Draw(dc, rect, output);
    if (GetShowDataLegend()) DrawTileKey(dc, 0, output != 0);
    DrawYAxis(dc, rect, output);
    DrawXAxis(dc, rect, output);
    DrawInfoLine(dc, rect, active, output);
}

void CFFTControl::DrawTiled(HDC dc, int output)
{
    const int tiles = GetTileCount();
    // At least 1, because the column count is used as a divisor below.
    const int columns = std::max(1, GetColumnCount());
    for (int i = 0; i < tiles; ++i) {
        const RECT rect = GetTileRect(i);
        DrawPlotBackground(dc, rect, output);
        // There can be more tiles than traces. A spare tile still gets its background, key, axes
        // and info line, but no curve.
        CFFTTrace* trace = i < GetTraceCount() ? m_traces[i].get() : nullptr;
        if (trace) {
            for (auto it = m_overlays.rbegin(); it != m_overlays.rend(); ++it) {
                auto* overlay = static_cast<CFFTOverlayTrace*>(it->get());
                if (overlay->GetMainTrace() == trace && overlay->IsVisible()) overlay->Draw(dc, rect, output);
            }
            if (trace->IsVisible()) trace->Draw(dc, rect, output);
        }
        if (GetShowDataLegend()) DrawTileKey(dc, i, output != 0);
        // Draws the X axis only where no tile lies below, and the Y axis only in the first column.
        // With 5 tiles in 2 columns, tiles 3 and 4 get an X axis and tiles 0, 2 and 4 a Y axis.
        if (i + columns >= tiles) DrawXAxis(dc, rect, output);
        if (i % columns == 0) DrawYAxis(dc, rect, output);
        DrawInfoLine(dc, rect, trace, output);
    }
}

void CFFTControl::DrawGrid(HDC dc, const RECT& rect, int output)
{
    platform::Pen grid = plot::DottedPen(GetKindColor(kCptDataGrid, output));
    platform::ScopedSelectObject pen(dc, grid.Handle());
    auto horizontal = [&](int p) {
        // Offsets count upwards from the bottom while y grows downwards. Lines that would fall on
        // the border are left out.
        const int y = rect.bottom - p;
        if (rect.top < y && y < rect.bottom) Line(dc, rect.left + 1, y, rect.right, y);
    };
    auto vertical = [&](int p) {
        // The extra pixel matches the width less 2 for which UpdateLayout computes the X ticks;
        // DrawXAxis adds the same one, so grid and tick marks line up.
        const int x = rect.left + p + 1;
        if (rect.left < x && x < rect.right) Line(dc, x, rect.top + 1, x, rect.bottom);
    };
    for (const FFTMajorTick& tick : m_yAxis.GetMajorTicks()) horizontal(tick.offset);
    // Minor grid lines appear on log scales only; on a linear scale the minor ticks show just as
    // marks beside the axis.
    if (m_yAxis.IsLog()) {
        for (int p : m_yAxis.GetMinorTicks()) horizontal(p);
    }
    for (const FFTMajorTick& tick : m_xAxis.GetMajorTicks()) vertical(tick.offset);
    if (m_xAxis.IsLog()) {
        for (int p : m_xAxis.GetMinorTicks()) vertical(p);
    }
}

void CFFTControl::DrawYAxis(HDC dc, const RECT& rect, int output)
{
    const COLORREF color = GetKindColor(kCptForeground, output);
    platform::Pen solid = platform::Pen::Make(PS_SOLID, 1, color);
    platform::ScopedSelectObject pen(dc, solid.Handle());
    for (int p : m_yAxis.GetMinorTicks()) Line(dc, rect.left - 2, rect.bottom - p, rect.left, rect.bottom - p);
    {
        TextScope text(dc, color, GetPlotFont(kFFTAxisFont));
        for (const FFTMajorTick& tick : m_yAxis.GetMajorTicks()) {
            const int y = rect.bottom - tick.offset;
            Line(dc, rect.left - 3, y, rect.left, y);
            tstring label = Label(m_yAxis, tick.value);
            // The box is 32 pixels high and centered on the tick, and ends 6 pixels before the
            // plot to clear the tick marks. It can start at 0 because only tiles in the first
            // column draw this axis.
            RECT box{0, y - 16, rect.left - 6, y + 16};
            ::DrawTextW(dc, label.c_str(), -1, &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    // The scope with the label font has ended here, so the two text settings do not overlap.
    TextScope text(dc, color, GetPlotFont(kFFTVerticalAxisFont));
    plot::DrawUpwardTitle(dc, LoadResourceString(kIdsPowerTitle), 12, rect.top, rect.bottom);
}

void CFFTControl::DrawXAxis(HDC dc, const RECT& rect, int output)
{
    const COLORREF color = GetKindColor(kCptForeground, output);
    platform::Pen solid = platform::Pen::Make(PS_SOLID, 1, color);
    platform::ScopedSelectObject pen(dc, solid.Handle());
    for (int p : m_xAxis.GetMinorTicks()) Line(dc, rect.left + p + 1, rect.bottom, rect.left + p + 1, rect.bottom + 3);
    TextScope text(dc, color, GetPlotFont(kFFTAxisFont));
    for (const FFTMajorTick& tick : m_xAxis.GetMajorTicks()) {
        const int x = rect.left + tick.offset + 1;
        Line(dc, x, rect.bottom, x, rect.bottom + 4);
        tstring label = Label(m_xAxis, tick.value);
        const int w = TextSize(dc, label).cx;
        // Centers the label on its tick. The added pixel makes up for the halves lost in the
        // division: a width of 15 spans x - 7 to x + 8, just 15 pixels.
        RECT box{x - w / 2, rect.bottom + 3, x + w / 2 + 1, rect.bottom + 19};
        ::DrawTextW(dc, label.c_str(), -1, &box, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    const tstring title = LoadResourceString(kIdsFrequencyTitle);
    const SIZE size = TextSize(dc, title);
    ::TextOutW(dc, (rect.left + rect.right) / 2 - size.cx / 2, rect.bottom + 17, title.c_str(),
               static_cast<int>(title.size()));
}

tstring CFFTControl::FormatInfoLine(CFFTTrace* trace)
{
    tstring line;
    if (GetLinkZoom()) line += LoadResourceString(kIdsZoomLinked) + L", ";
    if (m_windowMode == 1) {
        line += LoadResourceString(kIdsSingle) + L", ";
        // A window name is shown only in mode 1 and only for types 1 and 2; other types add
        // nothing.
        if (m_windowType == 1) line += L"Hanning, ";
        if (m_windowType == 2) line += L"Hamming, ";
    } else if (m_windowMode == 2) {
        tstring multi;
        multi.Format(LoadResourceString(kIdsMulti).c_str(), 0);
        line += multi + L", ";
    }
    // Null for a spare tile or when no trace is active; the line then holds just the settings of
    // the control.
    if (trace) {
        tstring points, resolution;
        points.Format(LoadResourceString(kIdsPoints).c_str(), trace->GetSampleCount());
        resolution.Format(LoadResourceString(kIdsResolution).c_str(), static_cast<double>(trace->GetFrequencyStep()));
        line += points + L", " + resolution;
    }
    return line;
}

void CFFTControl::DrawInfoLine(HDC dc, const RECT& rect, CFFTTrace* trace, int output)
{
    const tstring line = FormatInfoLine(trace);
    TextScope text(dc, GetKindColor(kCptForeground, output), GetPlotFont(kFFTAxisFont));
    // Measured after the font is selected, as the height depends on it. The box sits right above
    // the plot with 3 spare pixels, and a line too long for the tile ends in an ellipsis.
    const int height = TextSize(dc, L"X").cy;
    RECT box{rect.left, rect.top - height - 3, rect.right, rect.top};
    ::DrawTextW(dc, line.c_str(), -1, &box, DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_NOPREFIX);
}
