#include "tdgraph/traces/LapVariance.h"

#include <algorithm>

#include "data/markers/DistanceSearch.h"

namespace tdgraph {

namespace {
constexpr double kMicroseconds = 1e6;

// The distance at a time; 0 where the array has no valid value there.
float DistanceAt(IFloatDataArray* array, double time)
{
    float distance = 0.0f;
    return array->GetValueAtTime(time, distance) ? distance : 0.0f;
}
} // namespace

void ComputeLapVariance(IFloatDataArray* main, double mainStart, IFloatDataArray* compared, double comparedStart,
                        IFloatDataArray* result)
{
    float* mainValues = nullptr;
    BYTE* mainFlags = nullptr;
    uint32_t mainCount = 0;
    float* comparedValues = nullptr;
    uint32_t comparedCount = 0;
    float* values = nullptr;
    BYTE* flags = nullptr;
    uint32_t count = 0;
    main->GetBuffer(&mainValues, &mainFlags, &mainCount);
    compared->GetBuffer(&comparedValues, nullptr, &comparedCount);
    result->GetBuffer(&values, &flags, &count);
    const float mainFrom = DistanceAt(main, mainStart);
    const float comparedFrom = DistanceAt(compared, comparedStart);
    std::fill(flags, flags + count, BYTE{0});
    const uint32_t n = std::min(count, mainCount);
    for (uint32_t k = 0; k < n; ++k) {
        if (!mainFlags[k]) continue;
        const double mainTime = main->GetSampleTime(k) - mainStart;
        const float travelled = mainValues[k] - mainFrom;
        double reached = 0.0;
        if (!FindDistanceTime(compared, comparedValues, comparedCount, comparedFrom + travelled, reached)) continue;
        values[k] = static_cast<float>(((reached - comparedStart) - mainTime) / kMicroseconds);
        flags[k] = 1;
    }
    main->SetModified(mainValues, 0);
    compared->SetModified(comparedValues, 0);
    result->SetModified(values, kArrayValuesChanged);
}

} // namespace tdgraph
