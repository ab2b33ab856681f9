// Drawing of a trace's points and of its cursor mark.
#include <vector>

#include "display/bands/ManagedBandAxis.h"
#include "display/colors/ColorScheme.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "scatter/axes/PixelMapper.h"
#include "scatter/control/PlotControl.h"
#include "scatter/traces/PlotMainTrace.h"
#include "scatter/traces/PointPainter.h"
#include "scatter/traces/PointRaster.h"

using namespace scatter;

namespace {

// Gives the trace whose colour channel sets the band colours: the main trace behind an overlay, or
// the trace itself. The casts are unchecked, so they rely on IsOverlay telling the two kinds
// apart.
CPlotMainTrace* MainOf(CPlotTrace* trace)
{
    if (trace->IsOverlay()) return static_cast<CPlotOverlayTrace*>(trace)->GetMainTrace();
    return static_cast<CPlotMainTrace*>(trace);
}

void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

} // namespace

// Takes one of three routes: one-colour blocks stamped as they are read, held points stamped into
// pixels, or held points drawn with GDI calls. Printing and joining lines need the last route,
// which also serves when the raster is not ready.
void CPlotTrace::Draw(HDC dc, int output)
{
    CPlotControl* control = GetControl();
    const COLORREF traceColor = GetColor(output);
    CEvenWidthBandAxis* bands = control->GetBandAxis();
    // The band axis is shared through the control, so this trace's colours go in before colorOf
    // reads a band's colour.
    bands->SetBandChanColor(MainOf(this)->GetColorChannelColor(output));
    bands->SetAxisChanColor(traceColor);
    // Without the setting, a band or a Z array, byBand is false and colorOf returns before it asks
    // for a Z value.
    const bool byBand = control->GetSettings().GetShowGradient() && bands->GetBandCount() > 0 && GetZData() &&
                        GetZData()->GetDataArray();
    // The colour of a point; CLR_INVALID leaves it out.
    auto colorOf = [&](size_t i) {
        if (!byBand) return traceColor;
        CColorBand* band = bands->FindBand(m_points.Z(i));
        if (!band || !band->GetVisible()) return static_cast<COLORREF>(CLR_INVALID);
        // For an overlay the band decides only whether the point shows; its colour stays the
        // trace's own.
        return IsOverlay() ? traceColor : band->GetColor();
    };
    const AxisPixelMapper h(control->GetHorzTicks()->GetPixelMap());
    const AxisPixelMapper v(control->GetVertTicks()->GetPixelMap());
    const RECT& r = GetRect();
    // Mapped heights count upwards and are subtracted: with r.bottom at 200, a height of 10 lands
    // on row 189.
    const POINT origin{r.left + 1, r.bottom - 1};
    // On the screen, points without joining lines go straight into pixels.
    if (!control->IsPrinting() && !control->GetSettings().GetShowLines()) {
        // When it works on a copy, the raster puts its pixels onto dc in its destructor, so the
        // returns below still leave the points drawn.
        CPointRaster raster(dc, control->GetSettings().GetStyle(), control->GetSettings().GetSize());
        if (raster.IsReady()) {
            // A trend line drawn after the points is fitted to them: they are
            // kept then, rather than read twice.
            const bool fitted = m_regression && control->GetSettings().GetLinePointMode() != kPointsOnly;
            // Points that are already held skip this branch and are drawn from memory instead of
            // being collected again.
            if (!byBand && !fitted && !m_pointsHeld) {
                // In one colour, each block of samples is drawn while it is
                // at hand, and no point is kept.
                m_validCount = static_cast<int>(CollectPainting([&](const float* xs, const float* ys, size_t count) {
                    raster.PaintAll(xs, ys, count, h, v, origin, traceColor);
                }));
                return;
            }
            HoldPoints();
            const size_t count = m_points.Size();
            if (!byBand) {
                raster.PaintAll(m_points.x.data(), m_points.y.data(), count, h, v, origin, traceColor);
                return;
            }
            for (size_t i = 0; i < count; ++i) {
                const COLORREF color = colorOf(i);
                if (color != CLR_INVALID) raster.Paint(origin.x + h(m_points.x[i]), origin.y - v(m_points.y[i]), color);
            }
            return;
        }
    }
    HoldPoints();
    const size_t count = m_points.Size();
    const bool join = control->GetSettings().GetShowLines();
    CPointPainter painter(dc, control->GetSettings().GetStyle(), control->GetSettings().GetSize());
    bool first = true;
    for (size_t i = 0; i < count; ++i) {
        const COLORREF color = colorOf(i);
        // A hidden point leaves the current position alone, so with lines on, its visible
        // neighbours are joined straight across it.
        if (color == CLR_INVALID) continue;
        const POINT at{origin.x + h(m_points.x[i]), origin.y - v(m_points.y[i])};
        // The painter keeps the DC pen selected and LineTo uses it too, so a segment takes the
        // colour of the point it ends at.
        painter.SetColor(color);
        if (join) {
            if (first)
                ::MoveToEx(dc, at.x, at.y, nullptr);
            else
                ::LineTo(dc, at.x, at.y);
        }
        first = false;
        painter.Paint(at.x, at.y);
        // The next segment starts at this point's centre, whatever the painter did to the current
        // position.
        if (join) ::MoveToEx(dc, at.x, at.y, nullptr);
    }
}

void CPlotTrace::DrawCursorMark(HDC dc, CPlotCursor* cursor, int output)
{
    const int style = cursor->GetStyle();
    if (style == kCursorNone) return;
    const double time = IsOverlay() ? cursor->GetCursorTimeIn(GetRange()) : cursor->GetCursorTime();
    float x = 0, y = 0;
    // Where the trace has no X or Y value at the cursor's time, no mark is drawn.
    if (!GetXValue(time, x) || !GetYValue(time, y)) return;
    const POINT at = PixelOf(x, y);
    const COLORREF background = GetControl()->GetKindColor(kCptDataBackground, output);
    const COLORREF color = GetColor(output);
    // Transparent mode leaves the gaps of the dotted pen unfilled, so the background-coloured
    // stroke beneath shows through them.
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    const RECT& r = GetRect();
    if (style == kCursorCrossHairs || style == kCursorDashedCrossHairs) {
        platform::Pen under = platform::Pen::Make(PS_SOLID, 3, background);
        platform::Pen over = platform::Pen::Make(style == kCursorCrossHairs ? PS_SOLID : PS_DOT, 1, color);
        // The wide background pen goes first; in the other order it would cover the coloured line.
        // Widths 3 and 1 leave a rim of one pixel on each side.
        for (HPEN pen : {static_cast<HPEN>(under), static_cast<HPEN>(over)}) {
            platform::ScopedSelectObject use(dc, pen);
            Line(dc, at.x, r.top, at.x, r.bottom);
            Line(dc, r.left, at.y, r.right, at.y);
        }
    } else if (style == kCursorCross) {
        platform::Pen under = platform::Pen::Make(PS_SOLID, 5, background);
        platform::Pen over = platform::Pen::Make(PS_SOLID, 3, color);
        for (HPEN pen : {static_cast<HPEN>(under), static_cast<HPEN>(over)}) {
            platform::ScopedSelectObject use(dc, pen);
            Line(dc, at.x, at.y - 6, at.x, at.y + 6);
            Line(dc, at.x - 6, at.y, at.x + 6, at.y);
        }
    }
    ::SetBkMode(dc, mode);
}
