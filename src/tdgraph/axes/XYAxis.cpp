/*
 * Maps values to pixels for an axis and works out its ticks. The full range bounds the view range
 * when clamping is on, and each range setter marks the ticks stale when its numbers change. Update
 * rebuilds them once, however many setters ran before it. Scrolling goes through SetViewStart,
 * which ends in SetViewRange.
 */
#include "tdgraph/axes/XYAxis.h"

#include <algorithm>
#include <cmath>

#include "core/NumberHelpers.h"

namespace tdgraph {

// Rounds a raw step to 1, 2, 5 or 10 times a power of ten. For 0.37 the power is 0.1 and m is 3.7,
// which gives 0.5. Without nearest the step is rounded up.
double NiceStep(double raw, bool nearest)
{
    // The negated comparison also catches NaN, which would fail a plain raw <= 0 test.
    if (!(raw > 0.0) || !std::isfinite(raw)) return 1.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double m = raw / power;
    double factor;
    if (nearest)
        factor = m <= 1.5 ? 1.0 : m <= 3.0 ? 2.0 : m <= 7.0 ? 5.0 : 10.0;
    else
        factor = m <= 1.0 ? 1.0 : m <= 2.0 ? 2.0 : m <= 5.0 ? 5.0 : 10.0;
    return power * factor;
}

int RoundHalfEven(double value)
{
    const double r = RoundToNearest(value);
    // Casting a double outside the int range is undefined, so far-off values are pinned first.
    if (r > 2147483647.0) return 2147483647;
    if (r < -2147483647.0) return -2147483647;
    return static_cast<int>(r);
}

} // namespace tdgraph

using namespace tdgraph;

void CXYAxis::Update()
{
    if (m_flags & kAxisTicksStale) {
        CalcTicks();
        m_flags &= ~kAxisTicksStale;
    }
}

void CXYAxis::SetFullRange(double min, double max)
{
    if (!(max > min)) return;
    if (min != m_fullMin || max != m_fullMax) m_flags |= kAxisTicksStale;
    m_fullMin = min;
    m_fullMax = max;
}

void CXYAxis::SetViewRange(double min, double max)
{
    // The view is first shifted with its span intact, so -10 to 30 in a full range of 0 to 100
    // becomes 0 to 40. Only a span wider than the full range is cut by the last two lines.
    if (m_clamp) {
        const double span = max - min;
        if (min < m_fullMin) {
            min = m_fullMin;
            max = min + span;
        }
        if (max > m_fullMax) {
            max = m_fullMax;
            min = max - span;
        }
        min = std::max(min, m_fullMin);
        max = std::min(max, m_fullMax);
    }
    if (!(max > min)) return;
    if (min != m_viewMin || max != m_viewMax) m_flags |= kAxisTicksStale;
    m_viewMin = min;
    m_viewMax = max;
}

void CXYAxis::SetViewStart(double min)
{
    if (m_clamp) {
        min = std::max(min, m_fullMin);
        if (min + GetViewSpan() > m_fullMax) min = m_fullMax - GetViewSpan();
    }
    SetViewRange(min, m_viewMax + (min - m_viewMin));
}

void CXYAxis::ShowValueAtPixel(double value, int pixel)
{
    SetViewStart(value - PixelToValue(pixel) + m_viewMin);
}

int CXYAxis::ValueToPixel(double value) const
{
    const double span = m_viewMax - m_viewMin;
    if (!(span > 0.0)) return 0;
    return RoundHalfEven(GetPixelLength() * (value - m_viewMin) / span);
}

double CXYAxis::PixelToValue(int pixel) const
{
    const int length = GetPixelLength();
    if (length <= 0) return m_viewMin;
    return (m_viewMax - m_viewMin) * pixel / length + m_viewMin;
}

void CXYAxis::CalcTicks()
{
    m_minor.clear();
    m_labels.clear();
    const double span = GetViewSpan();
    if (!(span > 0.0)) return;
    int n = GetLabelSpacing() > 0 ? GetPixelLength() / GetLabelSpacing() : 1;
    if (n <= 0) n = 1;
    const double step = NiceStep(span / n, true);
    const double minorStep = step / 4;
    // A step of 0.5 has a floored logarithm of -1 and needs one decimal; a step of 20 needs none.
    m_decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step))));
    // Steps are counted from the shifted origin: labels keep the shifted value t, while the pixel
    // is taken at t + shift.
    const double shift = m_origin - m_originOffset;
    const double lo = m_viewMin - shift;
    const double hi = m_viewMax - shift;
    // Bounded: a view spans at most a few label spacings' worth of steps.
    const double firstMinor = std::nearbyint(lo / minorStep) * minorStep;
    for (int i = 0; i < 100000; ++i) {
        // Multiplying by i avoids the rounding error that repeated addition would build up.
        const double t = firstMinor + i * minorStep;
        if (t >= hi) break;
        if (t > lo) m_minor.push_back(ValueToPixel(t + shift));
    }
    const double first = std::nearbyint(lo / step) * step;
    for (int i = 0; i < 100000; ++i) {
        const double t = first + i * step;
        if (t >= hi) break;
        if (t > lo) m_labels.push_back({ValueToPixel(t + shift), t});
    }
}
