#pragma once
// Where a distance channel, whose samples rise with time, reaches a given
// distance. One search serves a range's distance-to-time conversion and the
// time/distance graph's lap variance.
#include <windows.h>

#include <cstdint>

#include "data/IDataArray.h"

// The sample position of a distance: the pair of samples it lies between
// and how far along that pair (0 to 1). A run of samples within 0.0001 of
// the distance (a standstill) gives its last sample, with fraction 0.
struct DistancePosition {
    uint32_t low = 0;
    uint32_t high = 0;
    double fraction = 0.0;
};

// False when the distance lies below the first sample, beyond the last, or
// the samples around it do not bracket it.
bool FindDistancePosition(const float* values, uint32_t count, float distance, DistancePosition& position);

// The time at which the samples of the array (its buffer given as values)
// reach the distance, interpolated linearly between sample times.
bool FindDistanceTime(IDataArray* array, const float* values, uint32_t count, float distance, double& time);
