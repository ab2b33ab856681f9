// Times, in one run, the lateral acceleration generator building the steps
// and headings of a one-million-sample lap (a stadium driven at 25 m/s,
// sampled at 20 Hz) beside a plain loop doing the same integration on bare
// vectors with reused storage. Prints the times and the ratio.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "BestTime.h"
#include "FloatArrays.h"
#include "data/DataTypes.h"
#include "platform/com/ComPtr.h"
#include "tracks/LatGTrackGenerator.h"
#include "tracks/Track.h"

namespace {

constexpr int kSamples = 1000000;
constexpr double kRate = 20.0;
constexpr double kSpeed = 25.0;
constexpr int kRepeats = 5;

volatile double g_sink;


// The same integration on bare vectors: distance read at each lateral
// sample's time by linear interpolation, steps of at least 1 m.
void PlainLoop(const std::vector<float>& g, const std::vector<float>& d, std::vector<int>& steps, std::vector<float>& headings)
{
    steps.clear();
    headings.clear();
    const double period = 1e6 / kRate;
    float peak = 0.0f;
    for (float v : g) peak = std::max(peak, std::fabs(v));
    const float threshold = 0.02f * peak;
    double previousTime = 0.0, sum = 0.0;
    float previousDistance = 0.0f, heading = 0.0f;
    int summed = 0;
    const size_t last = g.size() - 1;
    for (size_t i = 1; i < last; ++i) {
        const double t = i * period;
        const double dt = t - previousTime;
        const float s = d[i] - d[0];
        const float ds = s - previousDistance;
        sum += g[i - 1];
        ++summed;
        if (!(ds >= 1.0f && dt >= 1.0)) continue;
        const double a = sum / summed;
        if (std::fabs(a) >= threshold) {
            const double seconds = dt / 1e6;
            heading += static_cast<float>(seconds * seconds * a / ds);
        }
        steps.push_back(static_cast<int>(std::nearbyint(ds * 10000.0)));
        headings.push_back(heading);
        sum = 0.0;
        summed = 0;
        previousTime = t;
        previousDistance = s;
    }
}

}  // namespace

int main()
{
    std::vector<float> g(kSamples), d(kSamples);
    const double lap = kSpeed / kRate * kSamples;
    for (int i = 0; i < kSamples; ++i) {
        const double s = kSpeed / kRate * i;
        d[i] = static_cast<float>(s);
        // Bends on two quarters of the lap.
        const double share = std::fmod(s, lap) / lap;
        g[i] = (share > 0.2 && share < 0.45) || (share > 0.7 && share < 0.95) ? 12.5f : 0.0f;
    }
    platform::ComPtr<IFloatDataArray> lateral = MakeFloatArray(kRate, g), distance = MakeFloatArray(kRate, d);
    CLatGLapData data;
    data.lateralG = lateral.Get();
    data.distance = distance.Get();
    data.startTime = 0.0;
    data.endTime = (kSamples - 1) * 1e6 / kRate;

    CTrack track(L"Benchmark", nullptr);
    track.SetClosed(false);
    CTrackGenParams params(&track);
    CLatGTrackGenerator generator;
    std::vector<int> steps, plainSteps;
    std::vector<float> headings, plainHeadings;
    const double generatorMs = BestMilliseconds(
        [&] {
            int dx, dy;
            float covered;
            generator.BuildSteps(params, data, steps, headings, dx, dy, covered);
            g_sink = headings.empty() ? 0.0 : headings.back();
        },
        kRepeats);
    plainSteps.reserve(kSamples);
    plainHeadings.reserve(kSamples);
    const double loopMs = BestMilliseconds(
        [&] {
            PlainLoop(g, d, plainSteps, plainHeadings);
            g_sink = plainHeadings.empty() ? 0.0 : plainHeadings.back();
        },
        kRepeats);
    std::printf("%-52s %10s %10s %9s\n", "work", "generator", "loop", "ratio");
    std::printf("%-52s %10.3f ms %10.3f ms %9.2fx\n", "steps of a 1,000,000-sample lap", generatorMs, loopMs, generatorMs / loopMs);
    std::printf("steps %zu / %zu, last heading %.4f / %.4f\n", steps.size(), plainSteps.size(),
                headings.empty() ? 0.0 : headings.back(), plainHeadings.empty() ? 0.0 : plainHeadings.back());
    return 0;
}
