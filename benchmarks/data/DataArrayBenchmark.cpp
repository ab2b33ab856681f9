// Times the arrays' bulk operations on a 10-million-sample float channel and
// the same work written as the best plain loops over the same data (SSE2
// where it helps, results into storage reused between repetitions), in one
// run; prints each pair with the ratio (array time / loop time) and whether
// their answers agree.
#include <windows.h>
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <functional>
#include <limits>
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

// The loops below step 4, 8 or 16 samples at a time with no tail loop, so this count has to stay a
// multiple of 16 (10,000,000 = 16 * 625,000). It must also divide by the runs of 1,000 used
// further down.
constexpr uint32_t kSamples = 10'000'000;
// Samples per second, while times are in microseconds: at 1000/s one sample lasts 1000
// microseconds.
constexpr double kRate = 1000.0;
constexpr double kResampleRate = 400.0;
constexpr uint32_t kLookups = 1'000'000;
constexpr uint32_t kIrregularSamples = 1'000'000;
constexpr int kRepeats = 5;
constexpr double kMicroseconds = 1000000.0;

// A store to a volatile cannot be dropped, so the compiler must work out the sums written here
// even though nothing reads them.
volatile double g_sink;   // keeps results alive

// The work runs kRepeats times, so each piece passed in must be repeatable and must reset its own
// totals. Results it leaves in captured variables are those of the last round.
double Milliseconds(const std::function<void()>& work)
{
    return BestMilliseconds(work, kRepeats);
}

// A ratio above 1 means the array was slower than the loop. Callers that compare nothing leave
// same at true, so a line without the note proves agreement only where a comparison was passed. A
// difference is only printed; it does not change the exit code.
void Report(const char* name, double arrayMs, double loopMs, bool same = true)
{
    std::printf("%-44s %10.2f ms %10.2f ms %7.2fx%s\n", name, arrayMs, loopMs, arrayMs / loopMs,
                same ? "" : "  (answers differ)");
}

// Compares bits rather than values: 0.0 and -0.0 count as different, and two NaNs with the same
// bits count as equal.
bool Same(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Lane masks (all ones) of the invalid samples among 16 flags.
void InvalidMasks(const uint8_t* flags, __m128 (&masks)[4])
{
    // Each flag equal to 0 becomes a byte of 0xFF and any other flag becomes 0x00. Interleaving
    // the bytes with themselves twice widens each to a 32-bit lane: a zero in flags[5] fills lane
    // 1 of masks[1].
    const __m128i zero = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(flags)), _mm_setzero_si128());
    const __m128i low = _mm_unpacklo_epi8(zero, zero), high = _mm_unpackhi_epi8(zero, zero);
    masks[0] = _mm_castsi128_ps(_mm_unpacklo_epi16(low, low));
    masks[1] = _mm_castsi128_ps(_mm_unpackhi_epi16(low, low));
    masks[2] = _mm_castsi128_ps(_mm_unpacklo_epi16(high, high));
    masks[3] = _mm_castsi128_ps(_mm_unpackhi_epi16(high, high));
}

float Lowest(__m128 v)
{
    // _mm_store_ps needs a 16-byte aligned address, hence the alignas.
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, v);
    return std::min(std::min(lanes[0], lanes[1]), std::min(lanes[2], lanes[3]));
}

float Highest(__m128 v)
{
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, v);
    return std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
}

// SSE2: the extremes, sum and count of the valid samples in one pass, then
// the first index of each extreme in a second (stopping where found). The
// count is a multiple of 16.
struct SseStatistics {
    // The extremes start at the far ends of the float range, so the first valid sample replaces
    // both. With no valid sample they stay that way, low above high, with count and both indices
    // 0.
    float low = 3.4028235e38f, high = -3.4028235e38f;
    size_t lowIndex = 0, highIndex = 0, count = 0;
    double sum = 0;
};

// Keeps four vectors of running extremes, one for each group of four samples in a block of 16, and
// merges them only at the end. That way an operation need not wait for the one just before it.
SseStatistics StatisticsSse2(const float* values, const uint8_t* flags, size_t n)
{
    __m128 low[4], high[4];
    __m128d sums[4];
    __m128i counts = _mm_setzero_si128();
    for (int k = 0; k < 4; ++k) {
        low[k] = _mm_set1_ps(3.4028235e38f);
        high[k] = _mm_set1_ps(-3.4028235e38f);
        sums[k] = _mm_setzero_pd();
    }
    for (size_t i = 0; i < n; i += 16) {
        __m128 invalid[4];
        InvalidMasks(flags + i, invalid);
        for (int k = 0; k < 4; ++k) {
            const __m128 v = _mm_loadu_ps(values + i + 4 * k);
            const __m128 nan = _mm_or_ps(v, invalid[k]);   // invalid lanes: not a number, never an extreme
            // The operand order matters: when either operand is NaN, the SSE minimum and maximum
            // return the second one. With the running extreme second, an invalid lane leaves it
            // unchanged; swapped, the NaN would replace it.
            low[k] = _mm_min_ps(nan, low[k]);
            high[k] = _mm_max_ps(nan, high[k]);
            // Invalid lanes become 0.0 here instead of NaN, since one NaN added to a sum would
            // spoil it for good.
            const __m128 kept = _mm_andnot_ps(invalid[k], v);
            // The conversion to double takes only the two low floats, so the next line moves the
            // upper two down first. Groups 0 and 2 add to sums[0] and sums[2], groups 1 and 3 to
            // sums[1] and sums[3].
            sums[k & 1] = _mm_add_pd(sums[k & 1], _mm_cvtps_pd(kept));
            sums[2 + (k & 1)] = _mm_add_pd(sums[2 + (k & 1)], _mm_cvtps_pd(_mm_movehl_ps(kept, kept)));
            // A mask of all ones is -1 as an integer, so subtracting it adds 1 for each invalid
            // lane.
            counts = _mm_sub_epi32(counts, _mm_castps_si128(invalid[k]));
        }
    }
    SseStatistics s;
    for (int k = 0; k < 4; ++k) {
        s.low = std::min(s.low, Lowest(low[k]));
        s.high = std::max(s.high, Highest(high[k]));
        alignas(16) double lanes[2];
        _mm_store_pd(lanes, sums[k]);
        s.sum += lanes[0] + lanes[1];
    }
    alignas(16) int32_t invalid[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(invalid), counts);
    // counts held the invalid samples, so the valid ones are what is left of n.
    s.count = n - (invalid[0] + invalid[1] + invalid[2] + invalid[3]);
    const __m128 lowTarget = _mm_set1_ps(s.low), highTarget = _mm_set1_ps(s.high);
    bool lowFound = false, highFound = false;
    // The index search waits for the first pass because the extremes are not known until every
    // sample has been seen.
    for (size_t i = 0; i < n && !(lowFound && highFound); i += 4) {
        const __m128 v = _mm_loadu_ps(values + i);
        // One bit per lane, set where the sample is valid. An invalid sample may hold the very
        // value of an extreme and must not be taken for it.
        const int valid = (flags[i] != 0) | (flags[i + 1] != 0) << 1 | (flags[i + 2] != 0) << 2 | (flags[i + 3] != 0) << 3;
        const int lows = _mm_movemask_ps(_mm_cmpeq_ps(v, lowTarget)) & valid;
        const int highs = _mm_movemask_ps(_mm_cmpeq_ps(v, highTarget)) & valid;
        if (!lowFound && lows) {
            // The lowest set bit is the earliest lane: lows = 0b0100 at i = 8 gives index 10. The
            // test for nonzero comes first because __builtin_ctz is undefined for 0.
            s.lowIndex = i + __builtin_ctz(lows);
            lowFound = true;
        }
        if (!highFound && highs) {
            s.highIndex = i + __builtin_ctz(highs);
            highFound = true;
        }
    }
    return s;
}

// The loops' own copy of the channel. The scaling loop in main fills values and flags, and main
// then clears the same flags here as in the array, so both sides work on equal data.
struct PlainChannel {
    std::vector<float> values;
    std::vector<uint8_t> flags;
    double start = 0.0;
    double rate = kRate;

    // Returns false and leaves value untouched when there is no valid sample to answer from, which
    // includes an empty channel.
    bool Linear(double time, float& value) const
    {
        // The position is counted in samples: 2500 microseconds at 1000/s is 2.5, halfway between
        // samples 2 and 3.
        const double position = (time - start) * rate / kMicroseconds;
        const int64_t count = static_cast<int64_t>(values.size());
        // Keeps the casts to int64_t below in range. Written as a negated test so that a NaN,
        // which fails every comparison, is rejected too.
        if (!(position > -9e15 && position < 9e15)) return false;
        const int64_t low = static_cast<int64_t>(std::floor(position));
        const int64_t high = static_cast<int64_t>(std::ceil(position));
        // Between two samples both must exist and be valid, so a gap is never bridged. The case
        // high == count is left to the code below, because the last sample has no right neighbour.
        if (low != high && high != count) {
            if (low < 0 || high >= count || !flags[low] || !flags[high]) return false;
            value = static_cast<float>(values[low] + (values[high] - values[low]) * (position - low));
            return true;
        }
        // The last sample holds until the end of its interval: with 10 samples, positions 9.5 and
        // 10 both give index 9, while 10.5 was already refused above. With no samples, position 0
        // gives index -1 and fails the next test.
        const int64_t index = low == count ? count - 1 : low;
        if (index < 0 || index >= count || !flags[index]) return false;
        value = values[index];
        return true;
    }
};

// Returns null when no array was created or when it has no IFloatDataArray. The integer type is
// asked for through the same interface, and the caller then casts to the concrete class. Callers
// pass rate 0.0 for irregular samples and count 0 when the samples come later.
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
    // 10,000,000 samples at 1000/s last 10,000 seconds, so span is 1e10 microseconds.
    const double span = kSamples * kMicroseconds / kRate;

    // The fixed seed repeats the same samples and lookup times from run to run, so timings can be
    // compared.
    std::mt19937 random(12345);
    std::vector<int16_t> raw(kSamples);
    // Wider than the limits of -20000 to 20000 set below, so about a third of the words lie
    // outside them and the limit handling is timed as well.
    std::uniform_int_distribution<int> rawDistribution(-30000, 30000);
    for (int16_t& r : raw) r = static_cast<int16_t>(rawDistribution(random));
    // Describes the scaling (r * 3 / 7) * 0.1 + 12 with r held to the limits: 7000 gives 3000 *
    // 0.1 + 12 = 312. The block only points at raw, which must stay alive and unmoved while the
    // block is in use.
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
    // Sized before any timing, so the loops never pay for allocation.
    plain.values.resize(kSamples);
    plain.flags.resize(kSamples);

    std::printf("%-44s %13s %13s %8s\n", "operation (10,000,000 float samples)", "array", "plain loop", "ratio");

    // Raw 16-bit samples to engineering values, beside the plain formula in
    // SSE2 double arithmetic (two lanes) into reused storage.
    const double rawArray = Milliseconds([&] { channel->SetRawSamples(block); });
    const double rawLoop = Milliseconds([&] {
        // The power is computed in float and then widened, so the factor is 0.1f and not the
        // double 0.1. Another constant would change low bits, and the results are compared byte
        // for byte afterwards.
        const __m128d scale = _mm_set1_pd(powf(10.0f, -static_cast<float>(block.decimalExponent)));
        const __m128d multiplier = _mm_set1_pd(block.multiplier), divisor = _mm_set1_pd(block.divisor);
        const __m128d offset = _mm_set1_pd(block.offset);
        const __m128i minimum = _mm_set1_epi16(block.minimum), maximum = _mm_set1_epi16(block.maximum);
        const int16_t* samples = raw.data();
        float* out = plain.values.data();
        for (uint32_t i = 0; i < kSamples; i += 8) {
            __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + i));
            // Words beyond the limits are clamped, not dropped: 30000 is scaled as 20000. That is
            // why every flag is set to 1 after the loop.
            r = _mm_min_epi16(_mm_max_epi16(r, minimum), maximum);
            // Pairing each word with itself puts it in the upper half of a 32-bit lane, and the
            // arithmetic shift brings it down with its sign: -5 becomes 0xFFFBFFFB and then
            // 0xFFFFFFFB, still -5.
            const __m128i halves[2] = {_mm_srai_epi32(_mm_unpacklo_epi16(r, r), 16), _mm_srai_epi32(_mm_unpackhi_epi16(r, r), 16)};
            for (int h = 0; h < 2; ++h) {
                for (int q = 0; q < 2; ++q) {
                    // Only the two low lanes are converted, so for q = 1 the shuffle swaps the
                    // upper pair down.
                    const __m128d x = _mm_cvtepi32_pd(q ? _mm_shuffle_epi32(halves[h], _MM_SHUFFLE(1, 0, 3, 2)) : halves[h]);
                    // Multiply, divide, scale, offset: each step rounds, so another order could
                    // give other last bits and fail the comparison below.
                    const __m128d v = _mm_add_pd(_mm_mul_pd(_mm_div_pd(_mm_mul_pd(x, multiplier), divisor), scale), offset);
                    // Stores two floats. With h = 1 and q = 0 they land at i + 4, which keeps the
                    // samples in order.
                    _mm_storel_pi(reinterpret_cast<__m64*>(out + i + 4 * h + 2 * q), _mm_cvtpd_ps(v));
                }
            }
        }
        std::memset(plain.flags.data(), 1, kSamples);
    });
    {
        float* decoded = nullptr;
        uint32_t decodedCount = 0;
        channel->GetBuffer(&decoded, nullptr, &decodedCount);
        const bool same = decodedCount == kSamples &&
                          std::memcmp(decoded, plain.values.data(), kSamples * sizeof(float)) == 0;
        // Passes 0 instead of kArrayValuesChanged because the buffer was only read.
        channel->SetModified(decoded, 0);
        Report("raw-sample scaling of 16-bit samples", rawArray, rawLoop, same);
    }

    float* values = nullptr;
    BYTE* flags = nullptr;
    uint32_t count = 0;
    channel->GetBuffer(&values, &flags, &count);
    // Clears the same 103,093 flags on both sides, sample 0 among them. As 97 is odd, the gaps
    // move through all 16 places of a block instead of always hitting the same lane.
    for (uint32_t i = 0; i < kSamples; i += 97) flags[i] = plain.flags[i] = 0;   // some gaps
    channel->SetModified(values, kArrayValuesChanged);

    // Interpolation at random times.
    std::vector<double> times(kLookups);
    // The times are drawn before timing and shared by the array and the loop, so neither pays for
    // the generator. They stay below span, within the channel.
    std::uniform_real_distribution<double> timeDistribution(0.0, span);
    for (double& t : times) t = timeDistribution(random);
    const double lookupArray = Milliseconds([&] {
        double sum = 0.0;
        for (double t : times) {
            float v;
            // v is set only on success, so times that fall on or beside a gap must not be added.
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
    // ViewRawSamples is called on the concrete class, so the interface pointer is cast first. If
    // the cast or the view fails, this comparison is left out and prints no line.
    auto* viewing = dynamic_cast<CFloatDataArray*>(viewed.Get());
    // The words are read where they lie, so raw must outlive the view. It does, being declared
    // earlier in main and so destroyed later.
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
            // Scales a single word with the same steps as the loop above and rounds it to float,
            // so that interpolation starts from the float samples.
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
                // Skips times after the last sample, where there is no right neighbour to read. No
                // test for negative positions is needed, as the times start at 0.
                if (high >= static_cast<int64_t>(kSamples)) continue;
                const float a = at(low);
                sum += static_cast<float>(a + (at(high) - a) * (position - low));
            }
            g_sink = sum;
        });
        Report("the same over logged words read in place", viewedArray, viewedLoop);
    }

    // Integer samples read in place (whole-number scaling 3/7; words beyond
    // the logged range not valid): minimum, maximum and statistics, beside
    // SSE2 loops over the words. The extremes use the scaling's order: they
    // are the numbers (from a table of every word's number made beforehand)
    // of the extreme valid words, found first where a word of the extreme's
    // number lies; the mean scales every valid word in SSE2.
    ComPtr<IFloatDataArray> integerArray = MakeFloatArray(registry, kRate, 0, span, kIntegerTypeName);
    auto* integers = dynamic_cast<CIntDataArray*>(integerArray.Get());
    RawSampleBlock integerBlock = block;
    // Without the power of ten the scaling is r * 3 / 7 + 12 in whole numbers.
    integerBlock.decimalExponent = 0;
    if (integers && integers->ViewRawSamples(integerBlock, nullptr)) {
        std::vector<int32_t> table(65536);
        // r is an int because an int16_t could never exceed INT16_MAX and the loop would not end.
        // Division truncates toward zero before the offset is added: 5 gives 15 / 7 = 2 and then
        // 14, -5 gives -2 and then 10.
        for (int r = INT16_MIN; r <= INT16_MAX; ++r)
            table[r - INT16_MIN] = static_cast<int32_t>(int64_t{integerBlock.multiplier} * r / integerBlock.divisor +
                                                        integerBlock.offset);
        // Shifts the start by 32768 so that a signed word is the index itself: number[-32768] is
        // table[0].
        const int32_t* number = table.data() - INT16_MIN;
        const __m128i minimum = _mm_set1_epi16(integerBlock.minimum), maximum = _mm_set1_epi16(integerBlock.maximum);
        // The lowest and highest valid words.
        auto wordExtremes = [&](int16_t& lowWord, int16_t& highWord) {
            const __m128i largest = _mm_set1_epi16(INT16_MAX), smallest = _mm_set1_epi16(INT16_MIN);
            __m128i low = largest, high = smallest;
            for (uint32_t i = 0; i + 8 <= kSamples; i += 8) {
                const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raw.data() + i));
                const __m128i out = _mm_or_si128(_mm_cmplt_epi16(r, minimum), _mm_cmpgt_epi16(r, maximum));
                // Words out of range are replaced by 32767, which can never lower the minimum. The
                // next line does the opposite with -32768 for the maximum.
                low = _mm_min_epi16(low, _mm_or_si128(_mm_andnot_si128(out, r), _mm_and_si128(out, largest)));
                high = _mm_max_epi16(high, _mm_or_si128(_mm_andnot_si128(out, r), _mm_and_si128(out, smallest)));
            }
            alignas(16) int16_t lows[8], highs[8];
            _mm_store_si128(reinterpret_cast<__m128i*>(lows), low);
            _mm_store_si128(reinterpret_cast<__m128i*>(highs), high);
            lowWord = *std::min_element(lows, lows + 8);
            highWord = *std::max_element(highs, highs + 8);
        };
        // The first index of a word in [from, to].
        auto findWord = [&](int from, int to) {
            const __m128i bottom = _mm_set1_epi16(static_cast<int16_t>(from)), top = _mm_set1_epi16(static_cast<int16_t>(to));
            for (uint32_t i = 0; i + 8 <= kSamples; i += 8) {
                const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raw.data() + i));
                const __m128i out = _mm_or_si128(_mm_cmplt_epi16(r, bottom), _mm_cmpgt_epi16(r, top));
                // The byte mask has two bits per word, inverted so that set bits mean in range. in
                // = 0x0030 has its first bit at 4, and 4 / 2 is word 2.
                const int in = ~_mm_movemask_epi8(out) & 0xFFFF;
                if (in) return i + __builtin_ctz(in) / 2;
            }
            // One past the last index when no word lies in the range.
            return kSamples;
        };

        int32_t arrayLow = 0, arrayHigh = 0, loopLow = 0, loopHigh = 0;
        const double integerMinMaxArray = Milliseconds([&] {
            // Marks the values as changed so that each round works out the extremes again instead
            // of returning kept ones. The pointer is null because no buffer was fetched.
            integerArray->SetModified(nullptr, kArrayValuesChanged);
            integers->GetMinMax(arrayLow, arrayHigh);
        });
        const double integerMinMaxLoop = Milliseconds([&] {
            int16_t lowWord = 0, highWord = 0;
            wordExtremes(lowWord, highWord);
            // Looking up only the extreme words is enough because 3/7 is positive, so a larger
            // word never has a smaller number. A negative scaling would swap the two ends.
            loopLow = number[lowWord];
            loopHigh = number[highWord];
        });
        Report("integer words read in place: min and max", integerMinMaxArray, integerMinMaxLoop,
               arrayLow == loopLow && arrayHigh == loopHigh);

        IntArrayStatistics arrayStats;
        int32_t loopMean = 0;
        size_t loopLowIndex = 0, loopHighIndex = 0;
        const double integerStatsArray = Milliseconds([&] {
            integerArray->SetModified(nullptr, kArrayValuesChanged);   // worked out again each time
            integers->GetStatistics(0.0, span, &arrayStats);
        });
        const double integerStatsLoop = Milliseconds([&] {
            int16_t lowWord = 0, highWord = 0;
            wordExtremes(lowWord, highWord);
            loopLow = number[lowWord];
            loopHigh = number[highWord];
            // The words of the extremes' numbers.
            int lowTo = lowWord, highFrom = highWord;
            while (lowTo < integerBlock.maximum && number[lowTo + 1] == loopLow) ++lowTo;
            while (highFrom > integerBlock.minimum && number[highFrom - 1] == loopHigh) --highFrom;
            // Truncation gives neighbouring words the same number: -20000 and -19999 both become
            // -8571 + 12 = -8559. If -20000 is the lowest word, the first of either one marks the
            // minimum, so the search covers the whole range.
            loopLowIndex = findWord(lowWord, lowTo);
            loopHighIndex = findWord(highFrom, highWord);
            // The valid words' numbers summed in SSE2: words beyond the range
            // count as 0 (whose number less the offset is 0), each scaled in
            // double and truncated (exact: the quotient of two small whole
            // numbers never rounds across a whole number), the sums kept in
            // double (exact below 2^53) and the offset added once per word.
            const __m128d multiplier = _mm_set1_pd(integerBlock.multiplier);
            const __m128d divisor = _mm_set1_pd(integerBlock.divisor);
            __m128d sums[2] = {_mm_setzero_pd(), _mm_setzero_pd()};
            int64_t invalid = 0;
            for (uint32_t i = 0; i < kSamples; i += 8) {
                const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raw.data() + i));
                const __m128i out = _mm_or_si128(_mm_cmplt_epi16(r, minimum), _mm_cmpgt_epi16(r, maximum));
                const __m128i kept = _mm_andnot_si128(out, r);
                // Each invalid word sets two bits of the byte mask, so this counts double and is
                // halved when taken is worked out.
                invalid += __builtin_popcount(_mm_movemask_epi8(out));
                const __m128i halves[2] = {_mm_srai_epi32(_mm_unpacklo_epi16(kept, kept), 16),
                                           _mm_srai_epi32(_mm_unpackhi_epi16(kept, kept), 16)};
                for (int h = 0; h < 2; ++h) {
                    for (int q = 0; q < 2; ++q) {
                        const __m128i two = q ? _mm_shuffle_epi32(halves[h], _MM_SHUFFLE(1, 0, 3, 2)) : halves[h];
                        const __m128d scaled = _mm_div_pd(_mm_mul_pd(_mm_cvtepi32_pd(two), multiplier), divisor);
                        // The truncating conversion matches whole-number division for negative
                        // words too: -15 / 7 becomes -2, where rounding down would give -3.
                        sums[q] = _mm_add_pd(sums[q], _mm_cvtepi32_pd(_mm_cvttpd_epi32(scaled)));
                    }
                }
            }
            alignas(16) double lanes[4];
            _mm_store_pd(lanes, sums[0]);
            _mm_store_pd(lanes + 2, sums[1]);
            const int64_t taken = kSamples - invalid / 2;
            // The sums hold the scaled words without the offset, and the words out of range added
            // 0, so the offset is added only for the taken words.
            const int64_t sum = static_cast<int64_t>(lanes[0] + lanes[1] + lanes[2] + lanes[3]) + taken * integerBlock.offset;
            // Whole-number division, so the mean is cut toward zero. It needs at least one valid
            // word.
            loopMean = static_cast<int32_t>(sum / taken);
        });
        // An index becomes a time by counting 1000 microseconds per sample: index 5 is 5000.
        Report("integer words read in place: statistics", integerStatsArray, integerStatsLoop,
               arrayStats.minimum == loopLow && arrayStats.maximum == loopHigh && arrayStats.mean == loopMean &&
                   arrayStats.minimumTime == loopLowIndex * kMicroseconds / kRate &&
                   arrayStats.maximumTime == loopHighIndex * kMicroseconds / kRate);
    }

    // Integer words decoded in runs of 1,000, too short to be worth a table
    // of the scaling (5/9, used nowhere else here, so none is kept), beside
    // an SSE2 loop that scales in double and truncates (exact for quotients
    // of such small whole numbers), into reused storage.
    {
        RawSampleBlock shortBlock = block;
        shortBlock.decimalExponent = 0;
        shortBlock.multiplier = 5;
        shortBlock.divisor = 9;
        // Built once outside the timing, so only the decoding of the runs is measured.
        const dataarray::CRawIntScaler scaler(shortBlock);
        constexpr uint32_t kRun = 1000;
        std::vector<int32_t> arrayValues(kSamples), loopValues(kSamples);
        const double shortArray = Milliseconds([&] {
            // Every run is a separate call, 10,000 of them in a round, so the fixed cost of a call
            // counts as well.
            for (uint32_t first = 0; first < kSamples; first += kRun)
                scaler.Decode(raw.data() + first, kRun, arrayValues.data() + first, nullptr);
        });
        const double shortLoop = Milliseconds([&] {
            const __m128d multiplier = _mm_set1_pd(shortBlock.multiplier), divisor = _mm_set1_pd(shortBlock.divisor);
            const __m128i offset = _mm_set1_epi32(shortBlock.offset);
            for (uint32_t i = 0; i < kSamples; i += 8) {
                // The words are not held to the limits here: 30000 gives 150000 / 9 = 16666 and
                // then 16678.
                const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raw.data() + i));
                const __m128i halves[2] = {_mm_srai_epi32(_mm_unpacklo_epi16(r, r), 16), _mm_srai_epi32(_mm_unpackhi_epi16(r, r), 16)};
                for (int h = 0; h < 2; ++h) {
                    const __m128d low = _mm_div_pd(_mm_mul_pd(_mm_cvtepi32_pd(halves[h]), multiplier), divisor);
                    const __m128d high = _mm_div_pd(
                        _mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(halves[h], _MM_SHUFFLE(1, 0, 3, 2))), multiplier), divisor);
                    // Each conversion leaves its two results in the low half, so joining the low
                    // halves gives four numbers in sample order.
                    const __m128i whole = _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high));
                    // The offset is added after truncation: -5 gives -25 / 9 = -2 and then 10.
                    // Added before, 9.22 would be cut to 9.
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(loopValues.data() + i + 4 * h), _mm_add_epi32(whole, offset));
                }
            }
        });
        Report("integer words in runs of 1,000, no table", shortArray, shortLoop, arrayValues == loopValues);
    }

    // Minimum and maximum over every valid sample (the cache made stale
    // first), beside an SSE2 loop.
    float arrayLow = 0, arrayHigh = 0;
    const double minMaxArray = Milliseconds([&] {
        channel->SetModified(values, kArrayValuesChanged);
        channel->GetMinMax(arrayLow, arrayHigh);
    });
    float loopLow = 0, loopHigh = 0;
    // The same masking as StatisticsSse2 but with no sums or indices, so the array's simpler query
    // is not set against a loop that does more work. The running extreme again stays the second
    // operand.
    const double minMaxLoop = Milliseconds([&] {
        __m128 low[4], high[4];
        for (int k = 0; k < 4; ++k) {
            low[k] = _mm_set1_ps(3.4028235e38f);
            high[k] = _mm_set1_ps(-3.4028235e38f);
        }
        const float* v = plain.values.data();
        for (uint32_t i = 0; i < kSamples; i += 16) {
            __m128 invalid[4];
            InvalidMasks(plain.flags.data() + i, invalid);
            for (int k = 0; k < 4; ++k) {
                const __m128 nan = _mm_or_ps(_mm_loadu_ps(v + i + 4 * k), invalid[k]);
                low[k] = _mm_min_ps(nan, low[k]);
                high[k] = _mm_max_ps(nan, high[k]);
            }
        }
        loopLow = std::min(std::min(Lowest(low[0]), Lowest(low[1])), std::min(Lowest(low[2]), Lowest(low[3])));
        loopHigh = std::max(std::max(Highest(high[0]), Highest(high[1])), std::max(Highest(high[2]), Highest(high[3])));
    });
    Report("minimum and maximum", minMaxArray, minMaxLoop, Same(arrayLow, loopLow) && Same(arrayHigh, loopHigh));

    // Statistics over the whole span (the kept whole-array statistics made
    // stale first, so that each round computes them), beside the SSE2 loop.
    FloatArrayStatistics stats;
    const double statsArray = Milliseconds([&] {
        channel->SetModified(values, kArrayValuesChanged);
        channel->GetStatistics(0.0, span, &stats);
    });
    SseStatistics loopStats;
    // Timed with both passes, since the array's statistics include the times of the extremes.
    const double statsLoop = Milliseconds([&] { loopStats = StatisticsSse2(plain.values.data(), plain.flags.data(), kSamples); });
    // The loop's mean is cut to float before the comparison. The last bits of a double sum depend
    // on the order of adding, and narrowing normally hides that.
    Report("statistics (min, max, their times, mean)", statsArray, statsLoop,
           Same(stats.minimum, loopStats.low) && Same(stats.maximum, loopStats.high) &&
               Same(stats.mean, static_cast<float>(loopStats.sum / loopStats.count)) &&
               stats.minimumTime == loopStats.lowIndex * kMicroseconds / kRate &&
               stats.maximumTime == loopStats.highIndex * kMicroseconds / kRate);

    // Resampling to another rate, as the writers do: a new array at the new
    // rate, each sample the channel's value at its time.
    const uint32_t resampled = static_cast<uint32_t>(std::lround(kResampleRate * span / kMicroseconds));
    // 400 samples a second over 10,000 seconds make 4,000,000. Creating the new array is part of
    // the timed work, while the loop writes to vectors made once.
    const double resampleArray = Milliseconds([&] {
        ComPtr<IFloatDataArray> out = MakeFloatArray(registry, kResampleRate, resampled, span);
        float* outValues = nullptr;
        BYTE* outFlags = nullptr;
        uint32_t outCount = 0;
        out->GetBuffer(&outValues, &outFlags, &outCount);
        for (uint32_t i = 0; i < outCount; ++i) {
            float v;
            // Samples are 2500 microseconds apart, or 2.5 source samples: even ones fall on a
            // source sample, odd ones halfway between two. Where the source has no value the flag
            // is 0 and the number is not written.
            outFlags[i] = channel->GetValueAtTime(out->GetSampleTime(i), v) ? 1 : 0;
            if (outFlags[i]) outValues[i] = v;
        }
        out->SetModified(outValues, kArrayValuesChanged);
        g_sink = outValues[outCount / 2];
    });
    std::vector<float> outValues(resampled);
    std::vector<uint8_t> outFlags(resampled);
    const double resampleLoop = Milliseconds([&] {
        for (uint32_t i = 0; i < resampled; ++i) {
            float v = 0;
            outFlags[i] = plain.Linear(i * kMicroseconds / kResampleRate, v) ? 1 : 0;
            if (outFlags[i]) outValues[i] = v;
        }
        g_sink = outValues[resampled / 2];
    });
    Report("resampling 1000/s to 400/s", resampleArray, resampleLoop);

    // Fixed-rate copy of an irregular channel (one million samples).
    ComPtr<IFloatDataArray> irregular = MakeFloatArray(registry, 0.0, 0, span);
    // Rate 0.0 above makes the channel irregular, so each sample brings its own time. The plain
    // loop reads these two vectors instead.
    std::vector<double> irregularTimes(kIrregularSamples);
    std::vector<float> irregularValues(kIrregularSamples);
    for (uint32_t i = 0; i < kIrregularSamples; ++i) {
        // One sample every 10,000 microseconds, moved by 0 to 18. The shift is far smaller than
        // the spacing, so the times still rise strictly, which the plain loop's single pass relies
        // on.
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
        // The mean rate is 1,000,000 samples over 10,000 seconds, or 100 a second.
        const double mean = kIrregularSamples * kMicroseconds / span;
        double rate = mean;
        for (double nominal : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0}) {
            // Takes the first nominal rate strictly above the mean: 100 is not above 100, so the
            // copy runs at 200. If the mean were 1000 or more, none would match and the mean
            // itself would be used.
            if (nominal > mean) {
                rate = nominal;
                break;
            }
        }
        const size_t n = static_cast<size_t>(std::lround(rate * span / kMicroseconds));
        // At 200/s n is 2,000,000, fewer than the resampling above left here, so the vectors
        // shrink without allocating again.
        outValues.resize(n);
        outFlags.resize(n);
        // Kept across the whole loop and only moved forward: both sets of times rise, so one pass
        // over each is enough.
        size_t j = 0;
        for (size_t i = 0; i < n; ++i) {
            const double t = i * (span / n);
            while (j + 1 < kIrregularSamples && t >= irregularTimes[j + 1]) ++j;
            // Holds the latest sample at or before t instead of interpolating. For i = 3, t is
            // 15000, between the samples at 10003 and 20006, so the value is that of sample 1.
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
    // The product wraps when narrowed to 16 bits. As 13 is odd, any 65,536 steps in a row visit
    // every word once, so 200,000 of them cover all words at least three times.
    for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<int16_t>(i * 13);
    std::vector<float> decoded(words.size());
    auto fitOnThread = [&] {
        // Joined before the lambda returns, so only one thread at a time writes to decoded, and
        // the thread has ended before memory is measured.
        std::thread([&] {
            // Forty divisors make forty different scalings, more than the 32 a thread keeps, so
            // replacing kept ones is exercised as well.
            for (int16_t divisor = 1; divisor <= 40; ++divisor) {
                RawSampleBlock scaling = block;
                scaling.divisor = divisor;
                dataarray::DecodeRaw(dataarray::CRawScaler(scaling), words.data(), words.size(), decoded.data());
            }
        }).join();
    };
    fitOnThread();   // the heap's and runtime's own first use
    // Taken after the first thread, so that one-time costs are not counted against the twenty that
    // follow.
    const uint64_t before = PrivateBytes();
    for (int i = 0; i < 20; ++i) fitOnThread();
    std::printf("%-44s %10.2f MB\n", "private memory left by 20 decoding threads", (PrivateBytes() - before) / 1048576.0);
    return 0;
}
