#include "data/markers/DistanceSearch.h"

#include <algorithm>
#include <cmath>

namespace {
// Distances closer than this are the same place.
constexpr float kSameDistance = 0.0001f;
} // namespace

bool FindDistancePosition(const float* v, uint32_t count, float d, DistancePosition& position)
{
    if (!v || count == 0 || d < v[0]) return false;
    int64_t lo = 0;
    int64_t hi = static_cast<int64_t>(count) - 1;
    while (lo < hi) {
        int64_t mid = (lo + hi) / 2;
        if (std::fabs(v[mid] - d) < kSameDistance) {
            // A standstill on the distance: its last sample.
            while (mid + 1 < static_cast<int64_t>(count) && std::fabs(v[mid + 1] - d) < kSameDistance) ++mid;
            position = DistancePosition{static_cast<uint32_t>(mid), static_cast<uint32_t>(mid), 0.0};
            return true;
        }
        if (v[mid] > d) {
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
        if (d > v[lo]) {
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
    const float vL = v[left];
    const float vR = v[right];
    if (vL > d || vR < d) return false;
    position.low = static_cast<uint32_t>(left);
    position.high = static_cast<uint32_t>(right);
    position.fraction = std::fabs(vR - vL) < kSameDistance ? 0.0 : (static_cast<double>(d) - vL) / (static_cast<double>(vR) - vL);
    return true;
}

bool FindDistanceTime(IDataArray* array, const float* values, uint32_t count, float distance, double& time)
{
    DistancePosition at;
    if (!array || !FindDistancePosition(values, count, distance, at)) return false;
    const double low = array->GetSampleTime(at.low);
    time = at.fraction == 0.0 ? low : low + at.fraction * (array->GetSampleTime(at.high) - low);
    return true;
}
