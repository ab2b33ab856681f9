#pragma once
// The mixture map's cleaning and averaging of collected points: lambda
// below a threshold dropped, points during and shortly after a gear change
// (an engine-speed rate beyond its limits) dropped, then lambda averaged in
// engine-speed bins, one row of bins per load band.
#include <functional>
#include <optional>
#include <vector>

#include "scatter/traces/PlotPoints.h"

struct MixtureBin {
    float sum = 0;
    int count = 0;
};
using MixtureRows = std::vector<std::vector<MixtureBin>>;

// The engine-speed rate at a point's time: none when it cannot be read;
// edge set when the nearest sample is the first or last of the array
// (points there are kept).
struct RateAtTime {
    std::optional<float> rate;
    bool edge = false;
};

struct GearChangeFilter {
    float minimumRate = -2500;   // in the engine-speed channel's unit per second
    float maximumRate = 2500;
    double delay = 500000;       // microseconds excluded after a gear change
};

// Points whose lambda (y) is below the threshold become invalid.
void DropLeanReadings(PlotPointSet& points, float threshold);
// Points, in collection order, during a gear change and for the delay after
// it become invalid.
void DropGearChanges(PlotPointSet& points, const GearChangeFilter& filter,
                     const std::function<RateAtTime(double time)>& rateAt);

// The most bins a row may have: a trend interval far below the axis range
// would ask for millions.
constexpr int kMaxMixtureBins = 100000;
// Bins of the interval's width centred on minimum + k x interval, from the
// minimum up to and including the maximum; rowOf answers a point's row or
// -1. Empty when the interval is not above 0, the range is empty or it
// would need more than kMaxMixtureBins bins.
MixtureRows BuildMixtureBins(const PlotPointSet& points, float minimum, float maximum, float interval,
                             int rows, const std::function<int(const PlotPoint&)>& rowOf);
