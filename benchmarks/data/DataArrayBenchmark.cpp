// Times the arrays' bulk operations on a 10-million-sample float channel and
// the same work written as plain loops over std::vector, in one run, and
// prints each pair with the ratio (array time / loop time).
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "BestTime.h"
#include "PrivateBytes.h"
#include "data/DataArrays.h"
#include "data/DataTypeRegistry.h"
#include "data/IDataArray.h"

using platform::ComPtr;

namespace {

constexpr uint32_t kSamples = 10'000'000;
constexpr double kRate = 1000.0;
constexpr double kResampleRate = 400.0;
constexpr uint32_t kLookups = 1'000'000;
constexpr uint32_t kIrregularSamples = 1'000'000;
constexpr int kRepeats = 5;
constexpr double kMicroseconds = 1000000.0;

volatile double g_sink;   // keeps results alive

double Milliseconds(const std::function<void()>& work)
{
    return BestMilliseconds(work, kRepeats);
}

void Report(const char* name, double arrayMs, double loopMs)
{
    std::printf("%-44s %10.2f ms %10.2f ms %7.2fx\n", name, arrayMs, loopMs, arrayMs / loopMs);
}

struct PlainChannel {
    std::vector<float> values;
    std::vector<uint8_t> flags;
    double start = 0.0;
    double rate = kRate;

    bool Linear(double time, float& value) const
    {
        const double position = (time - start) * rate / kMicroseconds;
        const int64_t count = static_cast<int64_t>(values.size());
        if (!(position > -9e15 && position < 9e15)) return false;
        const int64_t low = static_cast<int64_t>(std::floor(position));
        const int64_t high = static_cast<int64_t>(std::ceil(position));
        if (low != high && high != count) {
            if (low < 0 || high >= count || !flags[low] || !flags[high]) return false;
            value = static_cast<float>(values[low] + (values[high] - values[low]) * (position - low));
            return true;
        }
        const int64_t index = low == count ? count - 1 : low;
        if (index < 0 || index >= count || !flags[index]) return false;
        value = values[index];
        return true;
    }
};

ComPtr<IFloatDataArray> MakeFloatArray(const CDataTypeRegistry& registry, double rate, uint32_t count, double end,
                                       const char* typeName = kFloatTypeName)
{
    ComPtr<IDataType> type;
    registry.FindType(typeName, &type);
    DataArrayDesc description;
    description.rate = rate;
    description.count = static_cast<int32_t>(count);
    description.startTime = 0.0;
    description.endTime = end;
    ComPtr<IDataArray> array;
    type->CreateArray(&description, &array);
    ComPtr<IFloatDataArray> typed;
    if (array) array.As(typed);
    return typed;
}

} // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CDataTypeRegistry registry;
    const double span = kSamples * kMicroseconds / kRate;

    std::mt19937 random(12345);
    std::vector<int16_t> raw(kSamples);
    std::uniform_int_distribution<int> rawDistribution(-30000, 30000);
    for (int16_t& r : raw) r = static_cast<int16_t>(rawDistribution(random));
    RawSampleBlock block;
    block.samples = raw.data();
    block.count = kSamples;
    block.minimum = -20000;
    block.maximum = 20000;
    block.decimalExponent = 1;
    block.multiplier = 3;
    block.divisor = 7;
    block.offset = 12;

    ComPtr<IFloatDataArray> channel = MakeFloatArray(registry, kRate, kSamples, span);
    channel->SetInterpolation(kInterpolateLinear);
    PlainChannel plain;
    plain.values.resize(kSamples);
    plain.flags.resize(kSamples);

    std::printf("%-44s %13s %13s %8s\n", "operation (10,000,000 float samples)", "array", "plain loop", "ratio");

    // Raw 16-bit samples to engineering values.
    const double rawArray = Milliseconds([&] { channel->SetRawSamples(block); });
    const double rawLoop = Milliseconds([&] {
        const double scale = powf(10.0f, -static_cast<float>(block.decimalExponent));
        const double multiplier = block.multiplier, divisor = block.divisor, offset = block.offset;
        const int minimum = block.minimum, maximum = block.maximum;
        const int16_t* samples = raw.data();
        float* out = plain.values.data();
        uint8_t* outFlags = plain.flags.data();
        for (uint32_t i = 0; i < kSamples; ++i) {
            int r = samples[i];
            r = r < minimum ? minimum : r;
            r = r > maximum ? maximum : r;
            out[i] = static_cast<float>((multiplier * r / divisor) * scale + offset);
            outFlags[i] = 1;
        }
    });
    Report("raw-sample scaling of 16-bit samples", rawArray, rawLoop);

    float* values = nullptr;
    BYTE* flags = nullptr;
    uint32_t count = 0;
    channel->GetBuffer(&values, &flags, &count);
    for (uint32_t i = 0; i < kSamples; i += 97) flags[i] = plain.flags[i] = 0;   // some gaps
    channel->SetModified(values, kArrayValuesChanged);

    // Interpolation at random times.
    std::vector<double> times(kLookups);
    std::uniform_real_distribution<double> timeDistribution(0.0, span);
    for (double& t : times) t = timeDistribution(random);
    const double lookupArray = Milliseconds([&] {
        double sum = 0.0;
        for (double t : times) {
            float v;
            if (channel->GetValueAtTime(t, v)) sum += v;
        }
        g_sink = sum;
    });
    const double lookupLoop = Milliseconds([&] {
        double sum = 0.0;
        for (double t : times) {
            float v;
            if (plain.Linear(t, v)) sum += v;
        }
        g_sink = sum;
    });
    Report("linear interpolation at 1,000,000 times", lookupArray, lookupLoop);

    // The same over logged words read in place, beside a plain loop over the
    // words that scales the two samples it reads.
    ComPtr<IFloatDataArray> viewed = MakeFloatArray(registry, kRate, 0, span);
    auto* viewing = dynamic_cast<CFloatDataArray*>(viewed.Get());
    if (viewing && viewing->ViewRawSamples(block, nullptr)) {
        viewed->SetInterpolation(kInterpolateLinear);
        const double viewedArray = Milliseconds([&] {
            double sum = 0.0;
            for (double t : times) {
                float v;
                if (viewed->GetValueAtTime(t, v)) sum += v;
            }
            g_sink = sum;
        });
        const double viewedLoop = Milliseconds([&] {
            const double scale = powf(10.0f, -static_cast<float>(block.decimalExponent));
            auto at = [&](int64_t i) {
                const int r = std::clamp<int>(raw[i], block.minimum, block.maximum);
                return static_cast<float>((static_cast<double>(block.multiplier) * r / block.divisor) * scale +
                                          block.offset);
            };
            double sum = 0.0;
            for (double t : times) {
                const double position = t * kRate / kMicroseconds;
                const int64_t low = static_cast<int64_t>(std::floor(position));
                const int64_t high = static_cast<int64_t>(std::ceil(position));
                if (high >= static_cast<int64_t>(kSamples)) continue;
                const float a = at(low);
                sum += static_cast<float>(a + (at(high) - a) * (position - low));
            }
            g_sink = sum;
        });
        Report("the same over logged words read in place", viewedArray, viewedLoop);
    }

    // Integer samples read in place (whole-number scaling; words beyond the
    // logged range not valid): minimum, maximum and statistics, beside plain
    // loops over the words that scale the samples they keep.
    ComPtr<IFloatDataArray> integerArray = MakeFloatArray(registry, kRate, 0, span, kIntegerTypeName);
    auto* integers = dynamic_cast<CIntDataArray*>(integerArray.Get());
    RawSampleBlock integerBlock = block;
    integerBlock.decimalExponent = 0;
    if (integers && integers->ViewRawSamples(integerBlock, nullptr)) {
        const int64_t multiplier = integerBlock.multiplier, divisor = integerBlock.divisor, offset = integerBlock.offset;
        auto scaled = [&](int r) {
            return static_cast<int32_t>(std::clamp<int64_t>(multiplier * r / divisor + offset, INT32_MIN, INT32_MAX));
        };
        const double integerMinMaxArray = Milliseconds([&] {
            integerArray->SetModified(nullptr, kArrayValuesChanged);
            int32_t low, high;
            integers->GetMinMax(low, high);
            g_sink = low + high;
        });
        const double integerMinMaxLoop = Milliseconds([&] {
            int32_t low = INT32_MAX, high = INT32_MIN;
            for (uint32_t i = 0; i < kSamples; ++i) {
                const int r = raw[i];
                if (r < integerBlock.minimum || r > integerBlock.maximum) continue;
                const int32_t v = scaled(r);
                low = std::min(low, v);
                high = std::max(high, v);
            }
            g_sink = low + high;
        });
        Report("integer words read in place: min and max", integerMinMaxArray, integerMinMaxLoop);
        const double integerStatsArray = Milliseconds([&] {
            IntArrayStatistics stats;
            integers->GetStatistics(0.0, span, &stats);
            g_sink = stats.mean + stats.minimumTime;
        });
        const double integerStatsLoop = Milliseconds([&] {
            int32_t low = INT32_MAX, high = INT32_MIN;
            size_t lowIndex = 0, highIndex = 0, n = 0;
            int64_t sum = 0;
            for (uint32_t i = 0; i < kSamples; ++i) {
                const int r = raw[i];
                if (r < integerBlock.minimum || r > integerBlock.maximum) continue;
                const int32_t v = scaled(r);
                if (v > high) {
                    high = v;
                    highIndex = i;
                }
                if (v < low) {
                    low = v;
                    lowIndex = i;
                }
                sum += v;
                ++n;
            }
            g_sink = static_cast<double>(sum / static_cast<int64_t>(n)) + lowIndex * kMicroseconds / kRate + highIndex;
        });
        Report("integer words read in place: statistics", integerStatsArray, integerStatsLoop);
    }

    // Minimum and maximum over every valid sample (the cache made stale first).
    const double minMaxArray = Milliseconds([&] {
        channel->SetModified(values, kArrayValuesChanged);
        float low, high;
        channel->GetMinMax(low, high);
        g_sink = low + high;
    });
    const double minMaxLoop = Milliseconds([&] {
        float low = 3.4028235e38f, high = -3.4028235e38f;
        for (uint32_t i = 0; i < kSamples; ++i) {
            if (!plain.flags[i]) continue;
            const float v = plain.values[i];
            if (v > high) high = v;
            if (v < low) low = v;
        }
        g_sink = low + high;
    });
    Report("minimum and maximum", minMaxArray, minMaxLoop);

    // Statistics over the whole span.
    const double statsArray = Milliseconds([&] {
        FloatArrayStatistics stats;
        channel->GetStatistics(0.0, span, &stats);
        g_sink = stats.mean + stats.minimumTime;
    });
    const double statsLoop = Milliseconds([&] {
        float low = 3.4028235e38f, high = -3.4028235e38f;
        size_t lowIndex = 0, highIndex = 0, n = 0;
        double sum = 0.0;
        for (uint32_t i = 0; i < kSamples; ++i) {
            if (!plain.flags[i]) continue;
            const float v = plain.values[i];
            if (v > high) {
                high = v;
                highIndex = i;
            }
            if (v < low) {
                low = v;
                lowIndex = i;
            }
            sum += v;
            ++n;
        }
        g_sink = sum / n + lowIndex * kMicroseconds / kRate + highIndex;
    });
    Report("statistics (min, max, their times, mean)", statsArray, statsLoop);

    // Resampling to another rate, as the writers do: a new array at the new
    // rate, each sample the channel's value at its time.
    const uint32_t resampled = static_cast<uint32_t>(std::lround(kResampleRate * span / kMicroseconds));
    const double resampleArray = Milliseconds([&] {
        ComPtr<IFloatDataArray> out = MakeFloatArray(registry, kResampleRate, resampled, span);
        float* outValues = nullptr;
        BYTE* outFlags = nullptr;
        uint32_t outCount = 0;
        out->GetBuffer(&outValues, &outFlags, &outCount);
        for (uint32_t i = 0; i < outCount; ++i) {
            float v;
            outFlags[i] = channel->GetValueAtTime(out->GetSampleTime(i), v) ? 1 : 0;
            if (outFlags[i]) outValues[i] = v;
        }
        out->SetModified(outValues, kArrayValuesChanged);
        g_sink = outValues[outCount / 2];
    });
    const double resampleLoop = Milliseconds([&] {
        std::vector<float> outValues(resampled);
        std::vector<uint8_t> outFlags(resampled);
        for (uint32_t i = 0; i < resampled; ++i) {
            float v;
            outFlags[i] = plain.Linear(i * kMicroseconds / kResampleRate, v) ? 1 : 0;
            if (outFlags[i]) outValues[i] = v;
        }
        g_sink = outValues[resampled / 2];
    });
    Report("resampling 1000/s to 400/s", resampleArray, resampleLoop);

    // Fixed-rate copy of an irregular channel (one million samples).
    ComPtr<IFloatDataArray> irregular = MakeFloatArray(registry, 0.0, 0, span);
    std::vector<double> irregularTimes(kIrregularSamples);
    std::vector<float> irregularValues(kIrregularSamples);
    for (uint32_t i = 0; i < kIrregularSamples; ++i) {
        irregularTimes[i] = span * i / kIrregularSamples + (i % 7) * 3.0;
        irregularValues[i] = static_cast<float>(i % 1000);
        irregular->SetValueAtTime(irregularTimes[i], irregularValues[i]);
    }
    const double copyArray = Milliseconds([&] {
        ComPtr<IDataArray> fixed;
        irregular->GetDataArray(&fixed);
        g_sink = fixed->GetCount();
    });
    const double copyLoop = Milliseconds([&] {
        const double mean = kIrregularSamples * kMicroseconds / span;
        double rate = mean;
        for (double nominal : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0}) {
            if (nominal > mean) {
                rate = nominal;
                break;
            }
        }
        const size_t n = static_cast<size_t>(std::lround(rate * span / kMicroseconds));
        std::vector<float> outValues(n);
        std::vector<uint8_t> outFlags(n);
        size_t j = 0;
        for (size_t i = 0; i < n; ++i) {
            const double t = i * (span / n);
            while (j + 1 < kIrregularSamples && t >= irregularTimes[j + 1]) ++j;
            outValues[i] = irregularValues[j];
            outFlags[i] = 1;
        }
        g_sink = outValues[n / 2];
    });
    Report("fixed-rate copy of 1,000,000 irregular samples", copyArray, copyLoop);

    CoUninitialize();
    // Decoders are fitted and kept per thread (the last 32 scalings, and
    // the storage the fitting uses); threads that have finished must leave
    // none of it behind.
    std::vector<int16_t> words(200000);
    for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<int16_t>(i * 13);
    std::vector<float> decoded(words.size());
    auto fitOnThread = [&] {
        std::thread([&] {
            for (int16_t divisor = 1; divisor <= 40; ++divisor) {
                RawSampleBlock scaling = block;
                scaling.divisor = divisor;
                dataarray::DecodeRaw(dataarray::CRawScaler(scaling), words.data(), words.size(), decoded.data());
            }
        }).join();
    };
    fitOnThread();   // the heap's and runtime's own first use
    const uint64_t before = PrivateBytes();
    for (int i = 0; i < 20; ++i) fitOnThread();
    std::printf("%-44s %10.2f MB\n", "private memory left by 20 decoding threads", (PrivateBytes() - before) / 1048576.0);
    return 0;
}
