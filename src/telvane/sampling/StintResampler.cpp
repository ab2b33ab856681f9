/*
 * Turns the raw samples of a stint, whose spacing varies, into records at a fixed interval.
 * ResampleStint walks the raw pairs, blends each output record with InterpolateSample and appends
 * it to resampled, with lap distance and damper velocities in derived at the same index. It needs
 * at least two raw samples; with fewer, both lists come out empty.
 */
#include "telvane/sampling/StintResampler.h"

#include <cmath>

using namespace telemetry;

namespace {

void InterpolateFloats(const uint8_t* earlier, const uint8_t* later, float fraction, uint8_t* output, size_t from,
                       size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const size_t offset = from + 4 * i;
        const float a = GetFloat(earlier, offset);
        const float b = GetFloat(later, offset);
        SetFloat(output, offset, a + (b - a) * fraction);
    }
}

void CopyNearer(const uint8_t* earlier, const uint8_t* later, float fraction, uint8_t* output, size_t from,
                size_t count)
{
    // These bytes are taken whole from one sample, never blended; from a fraction of 0.5 up the
    // later one wins.
    const uint8_t* nearer = fraction >= 0.5f ? later : earlier;
    std::memcpy(output + from, nearer + from, count);
}

float Speed(const uint8_t* record)
{
    const float x = GetFloat(record, kVelocity);
    const float y = GetFloat(record, kVelocity + 4);
    const float z = GetFloat(record, kVelocity + 8);
    return std::sqrt(x * x + y * y + z * z);
}

}  // namespace

void InterpolateSample(const uint8_t* earlier, const uint8_t* later, float fraction, uint8_t* output)
{
    // Bytes outside these ranges keep what the caller put in output; ResampleStint passes a copy
    // of the later sample.
    InterpolateFloats(earlier, later, fraction, output, 140, 24);
    CopyNearer(earlier, later, fraction, output, 236, 4);
    InterpolateFloats(earlier, later, fraction, output, 240, 10);
    CopyNearer(earlier, later, fraction, output, 285, 1);
    for (size_t wheel = 0; wheel < 4; ++wheel) {
        const size_t base = kWheels + kWheelSize * wheel;
        InterpolateFloats(earlier, later, fraction, output, base, 12);
        CopyNearer(earlier, later, fraction, output, base + 64, 3);
    }
}

void ResampleStint(Stint& stint)
{
    const float interval = stint.sampleInterval;
    stint.resampled.clear();
    stint.derived.clear();
    if (interval <= 0) return;   // a zero step would never advance
    float previousTime = 0;
    float nextOutput = 0;
    float lapDistance = 0;
    size_t beacon = 0;
    for (size_t i = 1; i < stint.rawSamples.size(); ++i) {
        const uint8_t* earlier = stint.rawSamples[i - 1].data();
        const uint8_t* later = stint.rawSamples[i].data();
        const float dt = GetFloat(later, kDeltaTime);
        const float laterTime = previousTime + dt;
        while (nextOutput <= laterTime) {
            // With raw times 0 and 0.12, an output at 0.09 gets fraction 0.75. A zero dt would
            // divide by zero, and the clamp absorbs rounding in the summed times.
            float fraction = dt > 0 ? (nextOutput - previousTime) / dt : 0.0f;
            fraction = fraction < 0 ? 0 : fraction > 1 ? 1 : fraction;
            Record output = stint.rawSamples[i];
            InterpolateSample(earlier, later, fraction, output.data());
            // In the output this field holds the time since the stint began, no longer a step.
            SetFloat(output.data(), kDeltaTime, nextOutput);

            // The distance restarts at the output just before the beacon: for 42.55 and an
            // interval of 0.1 that is 42.5.
            if (beacon < stint.beaconTimes.size() && stint.beaconTimes[beacon] <= nextOutput + interval) {
                lapDistance = 0;
                ++beacon;
            } else if (!stint.resampled.empty()) {
                const float speed = Speed(output.data());
                const float previousSpeed = Speed(stint.resampled.back().data());
                lapDistance += (speed + previousSpeed) / 2 * interval;
            }

            DerivedRecord derived;
            derived.lapDistance = lapDistance;
            for (size_t wheel = 0; wheel < 4; ++wheel) {
                const size_t offset = kWheels + kWheelSize * wheel + kWheelDeflection;
                float v = 0;
                if (!stint.resampled.empty()) {
                    v = (GetFloat(output.data(), offset) - GetFloat(stint.resampled.back().data(), offset)) / interval;
                }
                if (!stint.derived.empty()) {
                    // Averaging with the following step centres the slope: deflections 0, 0.01 and
                    // 0.04 at intervals of 0.1 give steps of 0.1 and 0.3, so the middle entry
                    // becomes 0.2. The last entry keeps its one-sided value.
                    float& previous = stint.derived.back().damperVelocity[wheel];
                    previous = (previous + v) / 2;
                }
                derived.damperVelocity[wheel] = v;
            }
            stint.resampled.push_back(output);
            stint.derived.push_back(derived);
            nextOutput += interval;
        }
        previousTime += dt;
    }
}
