#include "scatter/mixture/MixtureBins.h"

#include <cmath>

void DropLeanReadings(std::vector<PlotPoint>& points, float threshold)
{
    for (PlotPoint& point : points)
        if (point.y < threshold) point.valid = 0;
}

void DropGearChanges(std::vector<PlotPoint>& points, const GearChangeFilter& filter,
                     const std::function<RateAtTime(double time)>& rateAt)
{
    double excludedUntil = 0;
    for (PlotPoint& point : points) {
        if (point.time < excludedUntil) {
            point.valid = 0;
            continue;
        }
        const RateAtTime at = rateAt(point.time);
        if (at.edge) continue;
        if (!at.rate) {
            point.valid = 0;
            continue;
        }
        if (*at.rate < filter.minimumRate || *at.rate > filter.maximumRate) {
            point.valid = 0;
            excludedUntil = point.time + filter.delay;
        }
    }
}

MixtureRows BuildMixtureBins(const std::vector<PlotPoint>& points, float minimum, float maximum, float interval,
                             int rows, const std::function<int(const PlotPoint&)>& rowOf)
{
    MixtureRows bins;
    if (points.empty() || rows < 1 || !(interval > 0) || !(maximum > minimum) || !std::isfinite(interval)) return bins;
    // The bin centred on the maximum itself counts too.
    const double columns = std::floor((static_cast<double>(maximum) - minimum) / interval + 0.5) + 1;
    if (!(columns <= kMaxMixtureBins)) return bins;
    bins.assign(static_cast<size_t>(rows), std::vector<MixtureBin>(static_cast<size_t>(columns)));
    for (const PlotPoint& point : points) {
        if (!point.valid) continue;
        const int row = rowOf(point);
        // Halves to even, as the current rounding mode does.
        const double column = std::nearbyint((static_cast<double>(point.x) - minimum) / interval);
        if (row < 0 || row >= rows || column < 0 || column >= columns) continue;
        MixtureBin& bin = bins[static_cast<size_t>(row)][static_cast<size_t>(column)];
        bin.sum += point.y;
        ++bin.count;
    }
    return bins;
}
