/*
 * Turns a distance into a time by finding the samples around it and interpolating linearly between
 * their times.
 */
#include "data/markers/DistanceSearch.h"

bool FindDistanceTime(IDataArray* array, const CSampleBlockReader<float>& samples, float distance, double& time)
{
    DistancePosition at;
    auto value = [&samples](int64_t i) { return samples.ValueAt(static_cast<uint32_t>(i)); };
    if (!array || !FindDistancePositionOf(value, samples.GetCount(), distance, at)) return false;
    const double low = array->GetSampleTime(at.low);
    // With fraction 0, at.high is not read.
    time = at.fraction == 0.0 ? low : low + at.fraction * (array->GetSampleTime(at.high) - low);
    return true;
}
