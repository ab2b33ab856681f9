/*
 * Fills an array with the time difference between two laps at equal distance travelled: for each
 * valid main sample it finds when the compared lap had covered as much since its own start.
 */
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
    float* values = nullptr;
    BYTE* flags = nullptr;
    uint32_t count = 0;
    result->GetBuffer(&values, &flags, &count);
    const float mainFrom = DistanceAt(main, mainStart);
    const float comparedFrom = DistanceAt(compared, comparedStart);
    // Samples skipped below, for an invalid distance or one not found in the compared lap, thus
    // stay marked invalid.
    std::fill(flags, flags + count, BYTE{0});
    CSampleBlockReader<float> mainSamples(main);
    const CSampleBlockReader<float> comparedSamples(compared);
    // The same index k addresses main and result, so result must be laid out sample for sample
    // like main.
    ForEachSampleBlock(mainSamples, 0, count, [&](const CSampleBlockReader<float>::Block& block, uint32_t first) {
        for (uint32_t j = 0; j < block.count; ++j) {
            if (!block.flags[j]) continue;
            const uint32_t k = first + j;
            const double mainTime = main->GetSampleTime(k) - mainStart;
            const float travelled = block.values[j] - mainFrom;
            double reached = 0.0;
            if (!FindDistanceTime(compared, comparedSamples, comparedFrom + travelled, reached)) continue;
            // Positive where the compared lap took longer: 10,500,000 against 10,000,000
            // microseconds gives 0.5 seconds.
            values[k] = static_cast<float>(((reached - comparedStart) - mainTime) / kMicroseconds);
            flags[k] = 1;
        }
    });
    result->SetModified(values, kArrayValuesChanged);
}

} // namespace tdgraph
