/*
 * Sorts velocity samples by sign and by a speed boundary, and turns the tallies into averages and
 * percentages. Both ComputeSuspensionStats overloads, for a plain array and for a block reader,
 * pass their samples through TallyStretch, which drops invalid and gated-out ones, and finish in
 * StatsOf. The last two functions serve the bars: one decides whether a bin lies beyond the
 * boundary, the other lightens its colour.
 */
#include "histogram/suspension/SuspensionStats.h"

#include <shlwapi.h>

#include "data/IDataArray.h"

namespace {

struct Tally {
    double negativeSum = 0, positiveSum = 0;
    long long negativeCount = 0, positiveCount = 0;
    long long negativeHigh = 0, negativeLow = 0, positiveLow = 0, positiveHigh = 0;

    void Add(float v, float boundary)
    {
        // The boundary itself counts as high: with 50, both -50 and 50 are high, -49 and 49 low.
        // Zero belongs to the positive side, here and in the average.
        if (v <= -boundary) ++negativeHigh;
        else if (v < 0) ++negativeLow;
        else if (v < boundary) ++positiveLow;
        else ++positiveHigh;
        if (v < 0) {
            negativeSum += v;
            ++negativeCount;
        } else {
            positiveSum += v;
            ++positiveCount;
        }
    }
};

// The samples of one stretch, [first, first + count) of the array, added in.
void TallyStretch(Tally& tally, const float* values, const BYTE* valid, int first, int count, float boundary,
                  IFloatDataArray* data, IFloatDataArray* gate)
{
    if (!gate || !data) {
        // The common case, one pass without per-sample tests it does not need.
        if (valid) {
            for (int j = 0; j < count; ++j)
                if (valid[j]) tally.Add(values[j], boundary);
        } else {
            for (int j = 0; j < count; ++j) tally.Add(values[j], boundary);
        }
        return;
    }
    for (int j = 0; j < count; ++j) {
        if (valid && !valid[j]) continue;
        float open = 0;
        // The gate is looked up by time, not index, so its samples need not line up with the
        // data's. A sample counts only if the gate has a value there and it is above 0.
        if (!gate->GetValueAtTime(data->GetSampleTime(static_cast<uint32_t>(first + j)), open) || open <= 0) continue;
        tally.Add(values[j], boundary);
    }
}

SuspensionStats StatsOf(const Tally& tally, int indexes)
{
    SuspensionStats stats;
    if (tally.negativeCount) stats.negativeAverage = static_cast<float>(tally.negativeSum / tally.negativeCount);
    if (tally.positiveCount) stats.positiveAverage = static_cast<float>(tally.positiveSum / tally.positiveCount);
    // Shares are of the whole span, rejected samples included, so the four may add up to less than
    // 100: 30 of 200 samples make 15 percent, even if 50 others were dropped. Callers make sure
    // indexes is above 0.
    const double share = 100.0 / indexes;
    stats.negativeHigh = static_cast<float>(tally.negativeHigh * share);
    stats.negativeLow = static_cast<float>(tally.negativeLow * share);
    stats.positiveLow = static_cast<float>(tally.positiveLow * share);
    stats.positiveHigh = static_cast<float>(tally.positiveHigh * share);
    return stats;
}

} // namespace

SuspensionStats ComputeSuspensionStats(const float* values, const BYTE* valid, SampleSpan span, float boundary,
                                       IFloatDataArray* data, IFloatDataArray* gate)
{
    const int n = span.Count();
    if (n <= 0 || !values) return {};
    Tally tally;
    // The pointers are moved to the start of the span, while span.first goes along separately
    // because sample times need the index in the full array.
    TallyStretch(tally, values + span.first, valid ? valid + span.first : nullptr, span.first, n, boundary, data,
                 gate);
    return StatsOf(tally, n);
}

SuspensionStats ComputeSuspensionStats(CSampleBlockReader<float>& reader, SampleSpan span, float boundary,
                                       IFloatDataArray* data, IFloatDataArray* gate)
{
    const int n = span.Count();
    if (n <= 0) return {};
    Tally tally;
    // The span includes its last sample, but the block loop takes an exclusive end, hence the + 1.
    ForEachSampleBlock(reader, static_cast<uint32_t>(span.first), static_cast<uint32_t>(span.last) + 1,
                       [&](const CSampleBlockReader<float>::Block& block, uint32_t first) {
                           TallyStretch(tally, block.values, block.allValid ? nullptr : block.flags,
                                        static_cast<int>(first), static_cast<int>(block.count), boundary, data, gate);
                       });
    return StatsOf(tally, n);
}

bool IsHighSpeedBin(float low, float high, float boundary)
{
    const float centre = (low + high) / 2, width = high - low;
    // The margin of a hundredth of a bin keeps float rounding from deciding when a centre falls on
    // the boundary. With 50, the bin 40 to 60 is low and 60 to 80 high; a bin centred on zero is
    // never high.
    return (centre > 0 && boundary <= centre - 0.01f * width) || (centre < 0 && -boundary >= centre + 0.01f * width);
}

COLORREF LightenedBinColour(COLORREF colour)
{
    WORD hue = 0, lightness = 0, saturation = 0;
    ::ColorRGBToHLS(colour, &hue, &lightness, &saturation);
    // Moves lightness two thirds of the way to 240, the top of the shlwapi scale: 120 becomes 200,
    // and 240 stays.
    lightness = static_cast<WORD>(lightness + 2 * (240 - lightness) / 3);
    return ::ColorHLSToRGB(hue, lightness, saturation);
}
