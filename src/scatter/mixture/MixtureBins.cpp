/*
 * Flags unwanted points of a scatter set as invalid, then gathers the rest into a sum and a count
 * of Y for each row and X bin. The two filters remove nothing, so indices and times stay in place.
 * They have to run before the binning, which skips flagged points.
 */
#include "scatter/mixture/MixtureBins.h"

#include <cmath>

void DropLeanReadings(PlotPointSet& points, float threshold)
{
    for (size_t i = 0; i < points.Size(); ++i)
        if (points.y[i] < threshold) points.Invalidate(i);
}

void DropGearChanges(PlotPointSet& points, const GearChangeFilter& filter,
                     const std::function<RateAtTime(double time)>& rateAt)
{
    double excludedUntil = 0;
    for (size_t i = 0; i < points.Size(); ++i) {
        const double time = points.Time(i);
        // Relies on ascending times. A rate out of range at 2000000 with a delay of 500000 also
        // drops the points before 2500000; their own rates are not looked up, so they cannot
        // lengthen the window.
        if (time < excludedUntil) {
            points.Invalidate(i);
            continue;
        }
        const RateAtTime at = rateAt(time);
        if (at.edge) continue;
        if (!at.rate) {
            points.Invalidate(i);
            continue;
        }
        if (*at.rate < filter.minimumRate || *at.rate > filter.maximumRate) {
            points.Invalidate(i);
            excludedUntil = time + filter.delay;
        }
    }
}

MixtureRows BuildMixtureBins(const PlotPointSet& points, float minimum, float maximum, float interval,
                             int rows, const std::function<int(const PlotPoint&)>& rowOf)
{
    MixtureRows bins;
    if (points.Empty() || rows < 1 || !(interval > 0) || !(maximum > minimum) || !std::isfinite(interval)) return bins;
    // The bin centred on the maximum itself counts too.
    const double columns = std::floor((static_cast<double>(maximum) - minimum) / interval + 0.5) + 1;
    // From 0 to 1000 by 250 gives floor(4.5) + 1 = 5 columns. An excessive count ends here, before
    // the allocation.
    if (!(columns <= kMaxMixtureBins)) return bins;
    bins.assign(static_cast<size_t>(rows), std::vector<MixtureBin>(static_cast<size_t>(columns)));
    for (size_t i = 0; i < points.Size(); ++i) {
        if (!points.IsValid(i)) continue;
        const PlotPoint point = points.At(i);
        const int row = rowOf(point);
        // Halves to even, as the current rounding mode does.
        const double column = std::nearbyint((static_cast<double>(point.x) - minimum) / interval);
        // A column of -0.4 has become -0, which is not below 0, so a point just under the minimum
        // still counts in column 0.
        if (row < 0 || row >= rows || column < 0 || column >= columns) continue;
        MixtureBin& bin = bins[static_cast<size_t>(row)][static_cast<size_t>(column)];
        bin.sum += point.y;
        ++bin.count;
    }
    return bins;
}
