#include "data/markers/DistanceSearch.h"

bool FindDistancePosition(const float* values, uint32_t count, float distance, DistancePosition& position)
{
    if (!values) return false;
    return FindDistancePositionOf([values](int64_t i) { return values[i]; }, count, distance, position);
}

bool FindDistanceTime(IDataArray* array, const float* values, uint32_t count, float distance, double& time)
{
    DistancePosition at;
    if (!array || !FindDistancePosition(values, count, distance, at)) return false;
    const double low = array->GetSampleTime(at.low);
    time = at.fraction == 0.0 ? low : low + at.fraction * (array->GetSampleTime(at.high) - low);
    return true;
}
