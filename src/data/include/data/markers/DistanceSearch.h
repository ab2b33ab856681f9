#pragma once
// Where a distance channel, whose samples rise with time, reaches a given
// distance. One search serves a range's distance-to-time conversion and the
// time/distance graph's lap variance.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/IDataArray.h"
#include "data/SampleBlockReader.h"

// The sample position of a distance: the pair of samples it lies between
// and how far along that pair (0 to 1). A run of samples within 0.0001 of
// the distance (a standstill) gives its last sample, with fraction 0.
struct DistancePosition {
    uint32_t low = 0;
    uint32_t high = 0;
    double fraction = 0.0;
};

// Distances closer than this are the same place.
constexpr float kSameDistanceApart = 0.0001f;

// The search over samples given by value(index): false when the distance
// lies below the first sample, beyond the last, or the samples around it do
// not bracket it.
template <class Values>
bool FindDistancePositionOf(const Values& value, uint32_t count, float d, DistancePosition& position)
{
    if (count == 0 || d < value(0)) return false;
    int64_t lo = 0;
    int64_t hi = static_cast<int64_t>(count) - 1;
    while (lo < hi) {
        int64_t mid = (lo + hi) / 2;
        if (std::fabs(value(mid) - d) < kSameDistanceApart) {
            // A standstill on the distance: its last sample.
            while (mid + 1 < static_cast<int64_t>(count) && std::fabs(value(mid + 1) - d) < kSameDistanceApart) ++mid;
            position = DistancePosition{static_cast<uint32_t>(mid), static_cast<uint32_t>(mid), 0.0};
            return true;
        }
        if (value(mid) > d) {
            if (lo + hi < 2) {
                hi = 0;
                break;
            }
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    int64_t left = 0;
    int64_t right = 0;
    if (lo == hi) {
        if (d > value(lo)) {
            left = lo;
            right = lo + 1;
        } else if (lo > 0) {
            left = lo - 1;
            right = lo;
        }
    } else {
        left = std::min(lo, hi);
        right = left + 1;
    }
    if (left < 0 || right >= static_cast<int64_t>(count)) return false;
    const float vL = value(left);
    const float vR = value(right);
    if (vL > d || vR < d) return false;
    position.low = static_cast<uint32_t>(left);
    position.high = static_cast<uint32_t>(right);
    position.fraction =
        std::fabs(vR - vL) < kSameDistanceApart ? 0.0 : (static_cast<double>(d) - vL) / (static_cast<double>(vR) - vL);
    return true;
}

// The time at which the samples of the array (read by a reader made on it,
// one sample at a time) reach the distance, interpolated linearly between
// sample times.
bool FindDistanceTime(IDataArray* array, const CSampleBlockReader<float>& samples, float distance, double& time);
