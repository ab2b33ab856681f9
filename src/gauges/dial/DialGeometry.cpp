/*
 * Works out and paints the face of a dial: ticks, labels, colour bands, pointers or ring-shaped
 * bars, and the value line below. The constructor copies the settings and scale range, Layout
 * turns them into points and rectangles for a given area, and Draw paints from those stored
 * results, so Layout has to run before Draw and again when the area changes. Values become
 * positions in two steps, DialAngle for the angle and DialPoint for the pixel. Painting order
 * matters throughout, since later shapes cover earlier ones: background, overlay, main indicator,
 * then texts.
 */
#include "gauges/DialGauge.h"

#include <algorithm>
#include <cmath>

#include "display/bands/ColorBand.h"
#include "gauges/GaugeDrawing.h"
#include "gauges/GaugeLine.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "platform/gdi/Rgn.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStartDegrees = 225.0;
constexpr double kSweepDegrees = 270.0;
constexpr double kOverTravelDegrees = 5.0;
constexpr int kBarWidth = 10;
constexpr UINT kNotAvailable = 6400;

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

// The ring between two radii about a centre, in device coordinates, each
// ellipse one pixel larger at the right and bottom; null when either cannot
// be made.
platform::Rgn RingRegion(HDC dc, POINT centre, int outer, int inner)
{
    // Clip regions are taken in device units while the drawing calls use logical ones, so the
    // corners are converted first. Without this the ring would miss the dial on a scaled context
    // such as a printer's.
    POINT box[4] = {{centre.x - outer, centre.y - outer}, {centre.x + outer, centre.y + outer},
                    {centre.x - inner, centre.y - inner}, {centre.x + inner, centre.y + inner}};
    ::LPtoDP(dc, box, 4);
    platform::Rgn ring(::CreateEllipticRgn(box[0].x, box[0].y, box[1].x + 1, box[1].y + 1));
    const platform::Rgn hole(::CreateEllipticRgn(box[2].x, box[2].y, box[3].x + 1, box[3].y + 1));
    // The caller has to test the result with IsNull before clipping to it.
    if (ring.IsNull() || hole.IsNull()) return platform::Rgn();
    ::CombineRgn(ring, ring, hole, RGN_DIFF);
    return ring;
}

// Measures with the font currently selected into dc, so the gauge font must be selected first. If
// the call fails the size stays 0 by 0.
SIZE TextSize(HDC dc, const tstring& text)
{
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// Compares the displayed text with a string resource, so it depends on GetValueText producing
// exactly that string.
bool IsNotAvailable(const tstring& text)
{
    return text == LoadResourceString(kNotAvailable);
}

} // namespace

// Maps lo to 225 degrees (lower left) and hi to -45 (lower right), running clockwise over the top;
// angles are counterclockwise from three o'clock. On a 0 to 100 scale, 50 gives 225 - 135 = 90,
// straight up. Values off the scale may go 5 degrees past either end: 110 would give -72 and is
// held at -50. lo and hi must differ, as their difference is the divisor. The result is in
// radians.
double DialAngle(double value, double lo, double hi)
{
    const double degrees = kStartDegrees - kSweepDegrees * (value - lo) / (hi - lo);
    const double limited = std::clamp(degrees, kStartDegrees - kSweepDegrees - kOverTravelDegrees,
                                      kStartDegrees + kOverTravelDegrees);
    return Radians(limited);
}

// The sine is subtracted because y grows downwards on screen while the angle grows
// counterclockwise. Fractions are cut off, so nearby angles can share a pixel.
POINT DialPoint(POINT centre, double radius, double angle)
{
    return {static_cast<LONG>(centre.x + radius * std::cos(angle)), static_cast<LONG>(centre.y - radius * std::sin(angle))};
}

CDialGeometry::CDialGeometry(CDialGauge* dial)
    : m_dial(dial), m_main(dial->GetMainGaugeData()), m_overlay(nullptr),
      m_indicatorColorBands(dial->GetIndicatorColorBands()), m_dialColorBands(dial->GetDialColorBands()),
      m_majorDivisions(dial->GetMajorDivisions()), m_minorDivisions(dial->GetMinorDivisions()),
      m_scaleExponent(dial->GetScaleExponent()), m_indicatorStyle(dial->GetIndicatorStyle()),
      m_colorBandStyle(dial->GetColorBandStyle())
{
    // The overlay is taken only while overlays are shown, so the other methods can use a null
    // m_overlay as their single test. The data pointers are not owned here, which is why a change
    // of the data list or overlays calls for a new geometry.
    if (CMainGaugeData* main = dial->GetMainData(); main && dial->ShowsOverlays()) m_overlay = main->GetFirstOverlay();
    float lo = 0.0f, hi = 0.0f;
    // If no range is available, m_lo and m_hi keep their initial values.
    if (dial->GetScaleRange(lo, hi)) {
        m_lo = lo;
        m_hi = hi;
    }
}

void CDialGeometry::Layout(const RECT& rect)
{
    // A window is needed for a device context to measure the text with; without one the previous
    // layout stays untouched.
    HWND window = m_dial->GetWindow();
    if (!window) return;
    m_ticks.clear();
    m_labels.clear();
    m_bands.clear();
    m_dialRect = rect;
    ::InflateRect(&m_dialRect, -2, -2);
    const int width = m_dialRect.right - m_dialRect.left;
    const int height = m_dialRect.bottom - m_dialRect.top;
    m_centre = {m_dialRect.left + width / 2, m_dialRect.top + height / 2};
    const bool barStyle = m_indicatorStyle == 1;
    const bool overlay = m_overlay != nullptr;
    // Leaves 20 pixels for the ticks outside the radius. Bars take more room: for a 200 by 160
    // dial the radius is 60 with pointers, 48 with one bar and 38 with two. The outer edge of the
    // main bar is then 48 + 15 + 11 = 74, or 38 + 15 + 11 + 10 = 74, so adding an overlay does not
    // make the dial grow.
    m_radius = std::min(width, height) / 2 - 20;
    if (barStyle) {
        if (overlay) m_radius -= kBarWidth;
        m_radius -= kBarWidth * 5 / 4;
    }
    m_tickRadius = m_radius + 15;
    m_barInner = m_tickRadius;
    m_barOuter = m_barInner + kBarWidth + 1;

    platform::ClientDC dc(window);
    platform::ScopedSelectObject font(dc, m_dial->GetGaugeFont(false));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    const int places = m_main ? m_main->GetDecimalPlaces() : 0;
    const double divisor = std::pow(10.0, m_scaleExponent);
    const int majors = std::max(m_majorDivisions, 1);
    const int minors = m_minorDivisions;
    // With two bars the main one lies outside the overlay's, so its ticks are moved out by the
    // width of one bar.
    const int extra = barStyle && overlay ? 10 : 0;
    double previous = m_lo;
    // Runs to majors inclusive, because n intervals need n + 1 ticks: 5 divisions of 0 to 100 give
    // 0, 20, 40, 60, 80 and 100.
    for (int i = 0; i <= majors; ++i) {
        const double value = m_lo + (static_cast<double>(m_hi) - m_lo) * i / majors;
        const double a = DialAngle(value, m_lo, m_hi);
        int outer = m_tickRadius + extra;
        // In bar style the first and last ticks reach the bar's outer edge and so close off its
        // two ends.
        if (barStyle && (i == 0 || i == majors)) outer = m_barOuter + extra;
        m_ticks.push_back({DialPoint(m_centre, m_radius + 5, a), DialPoint(m_centre, outer, a)});

        tstring text;
        text.Format(L"%.*f", places, value / divisor);
        const SIZE size = TextSize(dc, text);
        // The label's centre is pulled inwards by half its own size along each axis, which keeps
        // the text inside the radius: a label at the left edge starts at the radius, and one at
        // the top hangs below it.
        const double halfWidth = (size.cx + metrics.tmOverhang) / 2.0;
        const double halfHeight = size.cy / 2.0;
        const double cx = m_centre.x + (m_radius - halfWidth) * std::cos(a);
        const double cy = m_centre.y - (m_radius - halfHeight) * std::sin(a);
        m_labels.push_back({{static_cast<LONG>(cx - halfWidth), static_cast<LONG>(cy - halfHeight)}, text});

        // Minor ticks fill the interval that ends at this major tick, so the first pass, which has
        // no interval behind it, adds none.
        if (i >= 1 && minors > 0) {
            for (int j = 1; j <= minors - 1; ++j) {
                const double minor = previous + (value - previous) * j / minors;
                int inset = barStyle ? 11 : 10;
                // An even number of intervals has a tick exactly in the middle, which gets its own
                // inset: with 4 minors the ticks are j = 1, 2 and 3, and 2 is the middle one.
                if ((minors - 1) % 2 == 1 && j == minors / 2) inset = barStyle ? 9 : 13;
                const double b = DialAngle(minor, m_lo, m_hi);
                m_ticks.push_back({DialPoint(m_centre, m_radius + inset, b), DialPoint(m_centre, m_tickRadius, b)});
            }
        }
        previous = value;
    }

    const int labelHeight = metrics.tmHeight;
    // Only the vertical extent is known here; DrawValueLine fills in left and right once it has
    // measured the text.
    m_valueLineRect = {0, m_dialRect.bottom - labelHeight - 2, 0, m_dialRect.bottom};

    m_scaleFactorText.clear();
    // Negative exponents need that many decimals to be readable: -2 gives a divisor of 0.01 and
    // the text "x 0.01", while 3 gives "x 1000". Exponent 0 leaves the text empty, and Draw then
    // skips it.
    if (m_scaleExponent != 0)
        m_scaleFactorText.Format(L"x %.*f", m_scaleExponent > 0 ? 0 : -m_scaleExponent, divisor);
    int r = m_tickRadius;
    if (barStyle) r = m_barOuter + extra;
    const POINT minPoint = DialPoint(m_centre, r, DialAngle(m_lo, m_lo, m_hi));
    const POINT maxPoint = DialPoint(m_centre, r, DialAngle(m_hi, m_lo, m_hi));
    const int factorHeight = m_scaleFactorText.empty() ? 0 : TextSize(dc, m_scaleFactorText).cy;
    // The factor is placed in the gap at the bottom of the dial, between the two ends of the scale
    // and resting on the level of the lower left end.
    m_scaleFactorRect = {minPoint.x, minPoint.y - factorHeight, maxPoint.x, minPoint.y};

    AddBandSegments();
    m_dial->Invalidate();
}

// Converts each visible band into a pie segment, cut to the scale. Style 0 or an empty range
// yields none, the latter because DialAngle would divide by zero.
void CDialGeometry::AddBandSegments()
{
    if (!m_dialColorBands || m_colorBandStyle == 0 || m_lo == m_hi) return;
    CColorBandGroup* group = m_dial->GetColorBands();
    for (const auto& band : group->GetBands()) {
        if (!band->GetVisible()) continue;
        // A band without a lower or upper limit runs to that end of the scale.
        float lo = band->GetUseMin() ? band->GetMin() : m_lo;
        float hi = band->GetUseMax() ? band->GetMax() : m_hi;
        // Drops bands that lie wholly outside the scale before clamping. On 0 to 100, a band of
        // 100 to 120 is dropped here, while 80 to 120 passes and is cut to 80 to 100.
        if ((lo < m_lo && hi <= m_lo) || (lo >= m_hi && hi > m_hi) || lo >= hi) continue;
        lo = std::clamp(lo, m_lo, m_hi);
        hi = std::clamp(hi, m_lo, m_hi);
        if (lo == hi) continue;
        BandSegment segment;
        segment.square = {m_centre.x - m_tickRadius, m_centre.y - m_tickRadius, m_centre.x + m_tickRadius,
                          m_centre.y + m_tickRadius};
        // Pie runs counterclockwise from start to end, and higher values have smaller angles, so
        // the segment starts at the high end. A band of 0 to 50 runs from 90 degrees to 225;
        // swapped, it would fill the rest of the circle.
        segment.start = DialPoint(m_centre, m_tickRadius, DialAngle(hi, m_lo, m_hi));
        segment.end = DialPoint(m_centre, m_tickRadius, DialAngle(lo, m_lo, m_hi));
        segment.color = band->GetColor();
        // Pie fills the whole ellipse when both points coincide, so a band too narrow to span a
        // pixel must be left out.
        if (segment.start.x == segment.end.x && segment.start.y == segment.end.y) continue;
        m_bands.push_back(segment);
    }
}

// Picks a colour by precedence. An overlay uses its data's colour or else the foreground. The main
// indicator uses the override colour if that is on, then its data's colour, then the foreground,
// and is last passed to the colour bands if they apply to the indicator.
COLORREF CDialGeometry::IndicatorColor(CGaugeData* data, bool main, float value, bool printing)
{
    const int output = printing ? 1 : 0;
    COLORREF color = m_dial->GetForeColor(output);
    if (!main) {
        // The foreground is assigned again on failure, so the result does not depend on what a
        // failed GetColor left in color.
        if (!data || !data->GetColor(output, color)) color = m_dial->GetForeColor(output);
        return color;
    }
    if (m_dial->GetOverrideColor())
        color = m_dial->GetIndicatorColor();
    else if (!data || !data->GetColor(output, color))
        color = m_dial->GetForeColor(output);
    if (m_indicatorColorBands) m_dial->GetColorBands()->GetColorForValue(value, color);
    return color;
}

// Bands come first so that the ticks and labels stay visible on top of them.
void CDialGeometry::DrawScale(HDC dc, bool printing)
{
    const int output = printing ? 1 : 0;
    for (const BandSegment& band : m_bands) {
        CSolidPenBrush paint(dc, band.color, band.color);
        if (m_colorBandStyle == 2) {
            // Style 2 shows the band as a ring between the radius and the tick ends by clipping
            // the pie; other styles fill the segment down to the centre. The clip is scoped to one
            // band, so it does not cut the ticks drawn later.
            const platform::Rgn ring = RingRegion(dc, m_centre, m_tickRadius, m_radius);
            if (ring.IsNull()) continue;
            platform::ScopedClip clip(dc, ring);
            ::Pie(dc, band.square.left, band.square.top, band.square.right, band.square.bottom, band.start.x, band.start.y,
                  band.end.x, band.end.y);
        } else {
            ::Pie(dc, band.square.left, band.square.top, band.square.right, band.square.bottom, band.start.x, band.start.y,
                  band.end.x, band.end.y);
        }
    }
    const COLORREF fore = m_dial->GetForeColor(output);
    {
        platform::Pen pen(::CreatePen(PS_SOLID, 1, fore));
        platform::ScopedSelectObject select(dc, pen.Handle());
        for (const Tick& tick : m_ticks) {
            ::MoveToEx(dc, tick.from.x, tick.from.y, nullptr);
            ::LineTo(dc, tick.to.x, tick.to.y);
        }
    }
    platform::ScopedSelectObject font(dc, m_dial->GetGaugeFont(false));
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(dc, fore);
    for (const Label& label : m_labels)
        ::TextOutW(dc, label.topLeft.x, label.topLeft.y, label.text.c_str(), static_cast<int>(label.text.size()));
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, mode);
}

// Draws a slim kite with its tip on the radius and its widest part across the centre. data must
// not be null; Draw checks this. Off-scale values use the extra 5 degrees of DialAngle, so the
// needle can rest just past the last tick.
void CDialGeometry::DrawPointer(HDC dc, CGaugeData* data, bool main, bool printing)
{
    float value = 0.0f;
    data->GetValue(value);
    const double a = DialAngle(value, m_lo, m_hi);
    const COLORREF color = IndicatorColor(data, main, value, printing);
    // Half the needle's width follows the dial: a radius of 60 gives 4. The side points are offset
    // at right angles to the pointing direction, so a needle pointing straight up has them
    // directly left and right of the centre.
    const int w = m_radius / 15;
    const double s = std::sin(a), c = std::cos(a);
    POINT points[5] = {m_centre,
                       {static_cast<LONG>(m_centre.x + w * s), static_cast<LONG>(m_centre.y + w * c)},
                       DialPoint(m_centre, m_radius, a),
                       {static_cast<LONG>(m_centre.x - w * s), static_cast<LONG>(m_centre.y - w * c)},
                       m_centre};
    {
        CSolidPenBrush paint(dc, color, color);
        ::Polygon(dc, points, 5);
    }
    const COLORREF fore = m_dial->GetForeColor(printing ? 1 : 0);
    CSolidPenBrush hub(dc, fore, fore);
    // The hub is painted after the needle to cover its base, and is 2 pixels wider on each side.
    const int h = w + 2;
    ::Ellipse(dc, m_centre.x - h, m_centre.y - h, m_centre.x + h, m_centre.y + h);
}

// Fills part of a ring from the low end of the scale to the value. data may be null, in which case
// the value counts as 0.
void CDialGeometry::DrawBar(HDC dc, CGaugeData* data, bool main, bool printing)
{
    float value = 0.0f;
    if (data) data->GetValue(value);
    int inner = m_barInner, outer = m_barOuter;
    // With an overlay the main bar moves to the next ring out, leaving the inner ring to the
    // overlay.
    if (main && m_overlay) {
        inner = m_barOuter;
        outer = m_barOuter + kBarWidth;
    }
    // Unlike the pointer, a bar stops at the ends of the scale. The colour is looked up for the
    // clamped value too, so 120 on a 0 to 100 scale takes the colour that belongs to 100.
    const float clipped = std::clamp(value, std::min(m_lo, m_hi), std::max(m_lo, m_hi));
    const double minAngle = DialAngle(m_lo, m_lo, m_hi);
    const POINT minPoint = DialPoint(m_centre, outer, minAngle);
    const POINT valuePoint = DialPoint(m_centre, outer, DialAngle(clipped, m_lo, m_hi));
    const platform::Rgn ring = RingRegion(dc, m_centre, outer, inner);
    // At the low end, or when the value is less than a pixel away from it, start and end coincide
    // and Pie would fill the entire ring, so nothing is filled.
    if (!ring.IsNull() && clipped > m_lo && (valuePoint.x != minPoint.x || valuePoint.y != minPoint.y)) {
        const COLORREF color = IndicatorColor(data, main, clipped, printing);
        platform::ScopedClip clip(dc, ring);
        CSolidPenBrush paint(dc, color, color);
        ::Pie(dc, m_centre.x - outer, m_centre.y - outer, m_centre.x + outer, m_centre.y + outer, valuePoint.x,
              valuePoint.y, minPoint.x, minPoint.y);
    }
    // The scale is drawn once, with the main bar. Draw paints the overlay's bar earlier, so the
    // ticks end up above both fills.
    if (main) DrawScale(dc, printing);
    const COLORREF fore = m_dial->GetForeColor(printing ? 1 : 0);
    platform::Pen pen(::CreatePen(PS_SOLID, 1, fore));
    platform::ScopedSelectObject select(dc, pen.Handle());
    const double maxAngle = DialAngle(m_hi, m_lo, m_hi);
    // Outlines both edges over the full sweep, whatever the value. Arc also runs counterclockwise,
    // hence from the high end to the low end.
    for (int r : {outer, inner}) {
        const POINT from = DialPoint(m_centre, r, maxAngle);
        const POINT to = DialPoint(m_centre, r, minAngle);
        ::Arc(dc, m_centre.x - r, m_centre.y - r, m_centre.x + r, m_centre.y + r, from.x, from.y, to.x, to.y);
    }
}

// Writes the main value, followed by the overlay's 4 pixels further right, as one centred line. On
// a 200 pixel dial, widths of 60 and 36 make 100 and start 50 pixels in; a line wider than the
// dial starts at its left edge.
void CDialGeometry::DrawValueLine(HDC dc, bool printing)
{
    if (!m_main) return;
    const int output = printing ? 1 : 0;
    platform::ScopedSelectObject font(dc, m_dial->GetGaugeFont(false));
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    tstring text;
    m_main->GetValueText(text);
    const CGaugeLine main(dc, m_main, text);
    tstring overlayText;
    if (m_overlay) m_overlay->GetValueText(overlayText);
    const CGaugeLine overlay(dc, m_overlay, overlayText);
    int width = main.Width();
    if (m_overlay) width += 4 + overlay.Width();
    const int dialWidth = m_dialRect.right - m_dialRect.left;
    const int left = width < dialWidth ? m_dialRect.left + (dialWidth - width) / 2 : m_dialRect.left;
    m_valueLineRect.left = left;
    m_valueLineRect.right = left + width;
    const int top = m_valueLineRect.top;
    float value = 0.0f;
    m_main->GetValue(value);
    COLORREF old = ::SetTextColor(dc, IndicatorColor(m_main, true, value, printing));
    const int end = main.Draw(dc, left, top, top, output);
    if (m_overlay) {
        ::SetTextColor(dc, IndicatorColor(m_overlay, false, 0.0f, printing));
        overlay.Draw(dc, end + 4, top, top, output);
    }
    ::SetTextColor(dc, old);
    ::SetBkMode(dc, mode);
}

void CDialGeometry::Draw(HDC dc, bool printing)
{
    const int output = printing ? 1 : 0;
    {
        const COLORREF fill = m_dial->GetFillColor(output);
        CSolidPenBrush paint(dc, fill, fill);
        ::Rectangle(dc, m_dialRect.left, m_dialRect.top, m_dialRect.right, m_dialRect.bottom);
    }
    tstring mainText;
    if (m_main) m_main->GetValueText(mainText);
    // With an empty range there is no angle to compute, so only the background and the texts are
    // drawn.
    if (m_lo != m_hi) {
        if (m_indicatorStyle == 1) {
            if (m_overlay) DrawBar(dc, m_overlay, false, printing);
            DrawBar(dc, m_main, true, printing);
        } else {
            DrawScale(dc, printing);
            // The overlay's pointer goes first so that the main one lies on top. A pointer is left
            // out when its value text is the not-available string.
            if (m_overlay) {
                tstring overlayText;
                m_overlay->GetValueText(overlayText);
                if (!IsNotAvailable(overlayText)) DrawPointer(dc, m_overlay, false, printing);
            }
            if (m_main && !IsNotAvailable(mainText)) DrawPointer(dc, m_main, true, printing);
        }
    }
    if (!m_scaleFactorText.empty()) {
        platform::ScopedSelectObject font(dc, m_dial->GetGaugeFont(false));
        const int mode = ::SetBkMode(dc, TRANSPARENT);
        const COLORREF old = ::SetTextColor(dc, m_dial->GetForeColor(output));
        // A copy is passed because DrawTextW takes a writable rectangle, and the stored one must
        // last until the next layout.
        RECT r = m_scaleFactorRect;
        ::DrawTextW(dc, m_scaleFactorText.c_str(), static_cast<int>(m_scaleFactorText.size()), &r,
                    DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        ::SetTextColor(dc, old);
        ::SetBkMode(dc, mode);
    }
    DrawValueLine(dc, printing);
}
