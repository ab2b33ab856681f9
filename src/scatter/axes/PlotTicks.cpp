/*
 * Works out tick positions and label precision for a plot axis and draws the axis, its labels and
 * its grid lines. The owner sets the range and the pixel length and then calls Compute, which
 * fills the minor and major tick lists and the number of decimals. Draw and DrawGrid merely read
 * those results, so Compute has to run again after a change of range or length. The horizontal and
 * vertical classes share this and differ in how they turn a tick into a pixel and in the margin
 * they ask for.
 */
#include "scatter/axes/PlotTicks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "display/colors/ColorScheme.h"
#include "display/window/CustomControl.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "tdgraph/control/GraphFonts.h"

namespace {

// The steps of one tick list from the first multiple of the step at or below
// the minimum up to the maximum. The count is bounded by what the range can
// hold, so that a step lost in the rounding of a far-off minimum still ends.
void ListTicks(double minimum, double maximum, double step, std::vector<float>& ticks)
{
    const double first = std::floor(minimum / step);
    // The cast is limited to the int range because converting a larger double to int is undefined.
    // With minimum 3.7 and step 2, first is 1 and base is 2; the loop then skips 2 and starts the
    // list at 4.
    const double base = (first >= INT_MIN && first <= INT_MAX) ? static_cast<double>(static_cast<int>(first)) * step
                                                                : first * step;
    const double limit = std::floor((maximum - minimum) / step) + 3;
    for (double i = 0; i <= limit; ++i) {
        // Each value is computed from base rather than from the one before, so rounding errors do
        // not pile up along the axis.
        const double value = base + i * step;
        if (value > maximum) break;
        if (value >= minimum) ticks.push_back(static_cast<float>(value));
    }
}

// Zeros at the end of a value printed with six decimals.
int TrailingZeros(float value)
{
    char text[400];
    std::snprintf(text, sizeof(text), "%.6f", static_cast<double>(value));
    int zeros = 0;
    // The count stops at the decimal point at the latest, so "10.000000" gives 6 and "0.500000"
    // gives 5.
    for (size_t end = std::strlen(text); end > 0 && text[end - 1] == '0'; --end) ++zeros;
    return zeros;
}

// Background mode and text colour for a scope of label drawing.
class ScopedTextColors {
public:
    ScopedTextColors(HDC dc, COLORREF color)
        : m_dc(dc), m_mode(::SetBkMode(dc, TRANSPARENT)), m_color(::SetTextColor(dc, color))
    {}
    ~ScopedTextColors()
    {
        ::SetTextColor(m_dc, m_color);
        ::SetBkMode(m_dc, m_mode);
    }
    ScopedTextColors(const ScopedTextColors&) = delete;
    ScopedTextColors& operator=(const ScopedTextColors&) = delete;

private:
    HDC m_dc;   // not owned
    int m_mode;
    COLORREF m_color;
};

// Pen, font, text colour and background mode of an axis for a scope.
class AxisPaint {
public:
    AxisPaint(HDC dc, COLORREF color, HFONT font)
        : m_pen(platform::Pen::Make(PS_SOLID, 1, color)), m_usePen(dc, m_pen), m_useFont(dc, font), m_text(dc, color)
    {}

private:
    // Declared before m_usePen so that it is destroyed after it: a pen must be out of the DC
    // before it is deleted.
    platform::Pen m_pen;
    platform::ScopedSelectObject m_usePen;
    platform::ScopedSelectObject m_useFont;
    ScopedTextColors m_text;
};

// LineTo leaves out the end pixel, which is why callers pass an end one past the last pixel they
// want.
void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

platform::Pen GridPen(COLORREF color)
{
    // PS_ALTERNATE sets every other pixel and is valid for cosmetic pens only, whose width must be
    // 1.
    LOGBRUSH brush{BS_SOLID, color, 0};
    return platform::Pen::MakeExtended(PS_COSMETIC | PS_ALTERNATE, 1, brush);
}

} // namespace

void CPlotTicks::SetVisible(bool visible)
{
    if (visible == m_visible) return;
    m_visible = visible;
    if (m_control) m_control->Invalidate();
}

void CPlotTicks::Compute()
{
    m_decimals = 0;
    m_minor.clear();
    m_major.clear();
    const double minimum = m_minimum;
    const double maximum = m_maximum;
    const double span = maximum - minimum;
    // An unusable range has no ticks; the search below would never end.
    if (!std::isfinite(span) || span < 0) return;
    int steps = m_length / scatter::kMinTickSpacing;
    if (steps == 0) steps = 1;
    const double target = span / steps;
    double unit = 0.01;
    double major = 0;
    // Tries 0.01, 0.02, 0.05, 0.1 and so on until a step is at least the target. A span of 7 over
    // 4 steps gives a target of 1.75, so major becomes 2 and the minor step 0.4. A span of zero
    // takes 0.01 at once.
    for (;;) {
        for (double multiplier : {1.0, 2.0, 5.0}) {
            if (unit * multiplier >= target) {
                major = unit * multiplier;
                break;
            }
        }
        if (major > 0) break;
        unit *= 10;
    }
    ListTicks(minimum, maximum, major / 5, m_minor);
    ListTicks(minimum, maximum, major, m_major);
    if (m_major.empty()) return;
    int best = 6;
    // The tick that needs the most decimals decides for all labels. Ticks 0.5 and 1 have 5 and 6
    // trailing zeros, so best is 5 and both are shown with one decimal.
    for (float tick : m_major) best = std::min(best, TrailingZeros(tick));
    m_decimals = 6 - best;
}

// Maps a pixel offset linearly onto the range: with 10 to 20 over 200 pixels, offset 50 gives
// 12.5. A zero length returns the minimum instead of dividing by zero.
double CPlotTicks::PixelToValue(double offset) const
{
    if (m_length == 0) return m_minimum;
    return m_minimum + offset * (static_cast<double>(m_maximum) - m_minimum) / m_length;
}

HFONT CPlotTicks::GetFont() const
{
    return tdgraph::GetGraphFont(tdgraph::kAxisFont);
}

bool CPlotTicks::GetFontMetrics(TEXTMETRICW& metrics) const
{
    HWND window = m_control ? m_control->GetWindow() : nullptr;
    if (!window) return false;
    platform::ClientDC dc(window);
    // The metrics describe the font selected in the DC, so the axis font has to be selected first.
    platform::ScopedSelectObject useFont(dc, GetFont());
    return ::GetTextMetricsW(dc, &metrics) != FALSE;
}

tstring CPlotTicks::FormatLabel(float value) const
{
    tstring text;
    text.Format(L"%.*f", m_decimals < 0 ? 0 : m_decimals, static_cast<double>(value));
    return text;
}

COLORREF CPlotTicks::Color(int kind, int output) const
{
    CColorSchemeEntryRef* entry = m_control ? m_control->GetColorRef(kind) : nullptr;
    return entry ? entry->GetColor(output) : RGB(0, 0, 0);
}

void CPlotHorzTicks::Draw(HDC dc, int x, int y, int output)
{
    if (!IsVisible()) return;
    AxisPaint paint(dc, Color(kCptForeground, output), GetFont());
    Line(dc, x, y, x + 1 + GetLength(), y);
    for (float tick : GetMinorTicks()) {
        // The first pixel inside the axis is x + 1. DrawGrid adds the same 1 to plot.left, and the
        // two must agree or grid lines miss their ticks.
        const int px = x + 1 + ValueToPixel(tick);
        Line(dc, px, y, px, y + 3);
    }
    for (float tick : GetMajorTicks()) {
        const int px = x + 1 + ValueToPixel(tick);
        Line(dc, px, y, px, y + 4);
        tstring label = FormatLabel(tick);
        SIZE size{};
        ::GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.length()), &size);
        // Halving loses a pixel for odd widths: 15 gives a box of 14. DT_NOCLIP keeps the label
        // whole all the same.
        RECT box{px - size.cx / 2, y + 4, px + size.cx / 2, y + 18};
        ::DrawTextW(dc, label.c_str(), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
}

void CPlotHorzTicks::DrawGrid(HDC dc, const RECT& plot, int output)
{
    if (!IsVisible()) return;
    platform::Pen pen = GridPen(Color(kCptDataGrid, output));
    platform::ScopedSelectObject usePen(dc, pen);
    for (float tick : GetMajorTicks()) {
        const int px = ValueToPixel(tick) + plot.left + 1;
        Line(dc, px, plot.top, px, plot.bottom);
    }
}

// Room for two text lines with 4 pixels each, plus 3; a text height of 16 gives 43. The fixed 39
// serves while there is no window to measure in.
int CPlotHorzTicks::GetHeight() const
{
    TEXTMETRICW metrics{};
    if (!GetFontMetrics(metrics)) return 39;
    return (metrics.tmHeight + 4) * 2 + 3;
}

void CPlotVertTicks::Draw(HDC dc, int x, int y, int output)
{
    if (!IsVisible()) return;
    AxisPaint paint(dc, Color(kCptForeground, output), GetFont());
    Line(dc, x, y - GetLength() - 1, x, y + 1);
    for (float tick : GetMinorTicks()) {
        // Screen y grows downwards, so larger values are subtracted from the bottom; DrawGrid does
        // the same from plot.bottom.
        const int py = y - ValueToPixel(tick) - 1;
        Line(dc, x - 2, py, x, py);
    }
    for (float tick : GetMajorTicks()) {
        const int py = y - ValueToPixel(tick) - 1;
        Line(dc, x - 4, py, x, py);
        tstring label = FormatLabel(tick);
        // The label is right-aligned to end 8 pixels left of the axis, clear of the 4-pixel tick,
        // and centred on it in a box 32 pixels high.
        RECT box{0, py - 16, x - 8, py + 16};
        ::DrawTextW(dc, label.c_str(), -1, &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void CPlotVertTicks::DrawGrid(HDC dc, const RECT& plot, int output)
{
    if (!IsVisible()) return;
    platform::Pen pen = GridPen(Color(kCptDataGrid, output));
    platform::ScopedSelectObject usePen(dc, pen);
    for (float tick : GetMajorTicks()) {
        const int py = plot.bottom - ValueToPixel(tick) - 1;
        Line(dc, plot.left, py, plot.right, py);
    }
}

int CPlotVertTicks::GetWidth() const
{
    TEXTMETRICW metrics{};
    if (!GetFontMetrics(metrics)) return 75;
    return metrics.tmAveCharWidth * 9 + 3;
}
