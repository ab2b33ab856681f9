/*
 * Works out the histogram's axis numbers: a rounded top for the value scale, its ticks, and the
 * places and spacing of the bin labels. Results depend on the arguments alone. The automatic label
 * step is 0 when nothing fits, and the label layout answers such a step with an empty list.
 */
#include "histogram/histo/HistoScales.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Keeps the shortest run of trailing zeros over the values: 0.25 prints as 0.250000, four zeros,
// so two decimals. The decimal point ends the run, so 10 counts six zeros. An empty list gives 0.
int LabelDecimals(const std::vector<double>& values)
{
    int fewestZeros = 6;
    for (double value : values) {
        char text[400];
        std::snprintf(text, sizeof(text), "%.6f", value);
        int zeros = 0;
        for (size_t end = std::strlen(text); end > 0 && text[end - 1] == '0'; --end) ++zeros;
        if (zeros < fewestZeros) fewestZeros = zeros;
    }
    return 6 - fewestZeros;
}

double HistoNiceScale(int unitMode, double peakCount, double peakPercent, double peakTime)
{
    double v = 1;
    if (unitMode == 0)
        v = std::max(peakCount, 1.0);
    else
        v = unitMode == 1 ? peakPercent : peakTime;
    // Written as a negation so that NaN is caught too; log10 needs a positive finite value.
    if (!(v > 0) || !std::isfinite(v)) v = 1;
    // Leaves two leading digits in e: 137 has unit 10, so e is 14, then 15, and the result is 150.
    const double unit = std::pow(10.0, std::floor(std::log10(v)) - 1);
    double e = std::ceil(v / unit);
    if (e > 25)
        e = std::ceil(e / 10) * 10;
    else if (e > 12)
        e = std::ceil(e / 5) * 5;
    return e * unit;
}

HistoValueTicks CalcHistoValueTicks(int height, double maximum)
{
    HistoValueTicks ticks;
    if (height <= 0 || !(maximum > 0) || !std::isfinite(maximum)) return ticks;
    const int divisions = std::max(1, height / 32);
    const double target = maximum / divisions;
    double major = 0;
    // Finds the smallest 1, 2, 5 step, from 0.01 up, that reaches the target. Height 200 and
    // maximum 150 give 6 divisions, target 25, major 50 and minor 10.
    for (double base = 0.01; major == 0; base *= 10) {
        for (double factor : {1.0, 2.0, 5.0}) {
            if (base * factor >= target) {
                major = base * factor;
                break;
            }
        }
    }
    const double minor = major / 5;
    double lastMinor = 0, lastMajor = 0;
    for (int q = 0; q < height; ++q) {
        const double b = q * maximum / height;
        if (q == 0) {
            ticks.minor.push_back(0);
            ticks.major.emplace_back(0, 0.0);
            continue;
        }
        if (b - lastMinor >= minor) {
            // Remembers the exact multiple, not the pixel's value, so pixel rounding does not add
            // up from tick to tick.
            lastMinor = static_cast<double>(ticks.minor.size()) * minor;
            ticks.minor.push_back(q);
        }
        if (b - lastMajor >= major) {
            lastMajor = static_cast<double>(ticks.major.size()) * major;
            ticks.major.emplace_back(q, lastMajor);
        }
    }
    ticks.major.emplace_back(height, maximum);
    std::vector<double> values;
    for (const auto& tick : ticks.major) values.push_back(tick.second);
    ticks.decimals = LabelDecimals(values);
    return ticks;
}

std::vector<std::pair<double, double>> LayoutHistoBinLabels(const HistoBinAxisShape& axis, int step)
{
    std::vector<std::pair<double, double>> labels;
    const double span = axis.highest - axis.lowest;
    if (!(span > 0) || axis.regularBands < 1 || step < 1) return labels;
    const int last = axis.centred ? axis.regularBands - 1 : axis.regularBands;
    const double half = axis.centred ? 0.5 : 0.0;
    for (int i = 0; i <= last; i += step) {
        // For 0 to 100 in 10 bands, step 5, not centred and with a band below, the pairs are (1,
        // 0), (6, 50) and (11, 100).
        labels.emplace_back(i + (axis.belowBand ? 1 : 0) + half, (i + half) * span / axis.regularBands + axis.lowest);
    }
    return labels;
}

int AutoHistoBinLabelStep(const HistoBinAxisShape& axis, int plotWidth)
{
    const int n = axis.regularBands;
    if (n < 1) return 0;
    const int bands = n + (axis.belowBand ? 1 : 0) + (axis.aboveBand ? 1 : 0);
    int width = plotWidth;
    if (bands != n) width = static_cast<int>(std::nearbyint(static_cast<double>(plotWidth) * n / bands));
    const int perLabel = width / 48;
    if (perLabel < 1) return 0; // narrower than one label
    // Rounded up, then moved to a round step: 100 bands at width 700 fit 14 labels, which gives 8
    // and so 10. Above 12 the nearest ten is taken: 14 becomes 10, 15 becomes 20.
    int r = (n + perLabel - 1) / perLabel;
    if (r == 6 || r == 7)
        r = 5;
    else if (r >= 8 && r <= 12)
        r = 10;
    else if (r > 12)
        r = ((r - 5) / 10 + 1) * 10;
    return r;
}
