/*
 * Converts between axis values and pixel offsets, on a linear or a decimal log scale, and works
 * out the tick marks for an axis of a given pixel length. The ticks and their decimal places are
 * stored, so CalcTicks must run again after a change of limits, log mode or length. Without a
 * usable scale the conversions fall back and the tick lists stay empty.
 */
#include "histogram/fft/FFTAxis.h"

#include <cmath>
#include <cstdio>
#include <cstring>

bool CFFTAxis::HasScale() const
{
    if (!std::isfinite(m_min) || !std::isfinite(m_max) || !(m_max > m_min)) return false;
    return !m_log || m_min > 0;
}

bool CFFTAxis::ValueToPixel(float value, int length, int* offset) const
{
    if (!HasScale()) return false;
    double position;
    if (m_log) {
        if (!(value > 0)) return false;
        // Pixels per decade times decades above the minimum. With 0.1 to 1000 on 400 pixels there
        // are 4 decades of 100 pixels, so the value 10 lands at 200.
        position = std::log10(static_cast<double>(value) / m_min) * (length / std::log10(static_cast<double>(m_max) / m_min));
    } else {
        position = (static_cast<double>(value) - m_min) * (length / (static_cast<double>(m_max) - m_min));
    }
    // The bound keeps the cast to int in range. Values outside the limits still convert, giving
    // offsets below 0 or beyond length.
    if (!std::isfinite(position) || std::fabs(position) > 1e8) return false;
    *offset = static_cast<int>(std::rint(position));
    return true;
}

float CFFTAxis::PixelToValue(int offset, int length) const
{
    if (!HasScale() || length <= 0) return m_min;
    if (m_log)
        return static_cast<float>(m_min * std::pow(10.0, offset / (length / std::log10(static_cast<double>(m_max) / m_min))));
    return static_cast<float>(m_min + offset / (length / (static_cast<double>(m_max) - m_min)));
}

void CFFTAxis::CalcTicks(int length)
{
    m_decimals = 0;
    m_minor.clear();
    m_major.clear();
    if (!HasScale() || length <= 0) return;
    if (m_log)
        CalcLogTicks(length);
    else
        CalcLinearTicks(length);
    // The tick with the fewest trailing zeros sets the precision for the whole axis: 0.5 prints as
    // 0.500000, has 5 zeros and asks for 1 decimal. With no ticks the result is 0.
    int fewestZeros = 6;
    for (const FFTMajorTick& tick : m_major) {
        char text[64];
        std::snprintf(text, sizeof(text), "%.6f", tick.value);
        int zeros = 0;
        for (size_t end = std::strlen(text); end > 0 && text[end - 1] == '0'; --end) ++zeros;
        if (zeros < fewestZeros) fewestZeros = zeros;
    }
    m_decimals = 6 - fewestZeros;
}

void CFFTAxis::AddMinor(double offset, int length)
{
    const int p = static_cast<int>(std::rint(offset));
    if (p > 0 && p < length) m_minor.push_back(p);
}

void CFFTAxis::CalcLinearTicks(int length)
{
    const double min = m_min, max = m_max;
    int divisions = length / 32;
    if (divisions < 1) divisions = 1;
    // Aims at one major tick per 32 pixels or more: 0 to 90 on 320 pixels gives a target of 9, so
    // the step becomes 10 and the minor step 2.
    const double target = (max - min) / divisions;
    double step = 0;
    // The span is finite and positive, so a step is found within a few hundred decades.
    for (double base = 1e-6; step == 0 && base < 1e300; base *= 10) {
        for (double factor : {1.0, 2.0, 5.0}) {
            if (base * factor >= target) {
                step = base * factor;
                break;
            }
        }
    }
    if (step == 0) return;
    const double minor = step / 5;
    const double scale = length / (max - min);
    const double first = std::ceil(min / step) * step;
    // Fills the gap between the minimum and the first major tick; AddMinor drops what falls
    // outside the axis.
    for (int i = 1; i <= 4; ++i) AddMinor((first - i * minor - min) * scale, length);
    for (int count = 0;; ++count) {
        const double v = first + count * step;
        if (!(v < max)) break;
        for (int i = 1; i <= 4; ++i) AddMinor(scale * (v + i * minor - min), length);
        m_major.push_back({static_cast<int>(std::rint((v - min) * scale)), static_cast<float>(v)});
    }
}

void CFFTAxis::CalcLogTicks(int length)
{
    const double min = m_min, max = m_max;
    const double per = length / std::log10(max / min);
    // The first labelled decade is the one at or just above the minimum; the
    // tolerance keeps a float minimum such as 0.1f on its own decade, and an
    // exact decade such as 10 is labelled too.
    const double first = std::pow(10.0, std::ceil(std::log10(min) - 1e-4));
    // Minor ticks of the partial decade below the first label: a minimum of 0.5 gives first = 1
    // and keeps 0.6 to 0.9.
    for (int i = 2; i <= 9; ++i) AddMinor(std::log10(first * 0.1 * i / min) * per, length);
    for (double v = first; v < max; v *= 10) {
        for (int j = 2; j <= 9; ++j) AddMinor(std::log10(v * j / min) * per, length);
        m_major.push_back({static_cast<int>(std::rint(std::log10(v / min) * per)), static_cast<float>(v)});
    }
}
