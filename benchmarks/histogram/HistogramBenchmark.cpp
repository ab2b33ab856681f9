// Counting 10 million samples of a float array into the 50 bins of a band
// axis, as the histogram counts a trace, beside a fair binning loop over
// the same samples giving the same bins (four count arrays, reused).
#include <windows.h>

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "../data/BestTime.h"
#include "NoisySamples.h"
#include "data/DataTypes.h"
#include "histogram/histo/HistoCounting.h"
#include "platform/com/ComPtr.h"

namespace {

constexpr int kSamples = 10'000'000;
constexpr int kBins = 50;
constexpr int kRepeats = 10;

} // namespace

int main()
{
    const NoisySamples samples(kSamples, 0.0f, 100.0f);
    const std::vector<float>& values = samples.values;
    const std::vector<BYTE>& valid = samples.valid;
    CEvenWidthBandAxis axis;
    axis.SetLessMinBand(false);
    axis.SetGreaterMaxBand(false);
    axis.SetBandMode(1);
    axis.SetBandCount(kBins);
    axis.SetDataRange(0, 100);
    const CBandIndexer indexer(axis);

    // The samples in a float array, as a trace's channel hands them over.
    DataArrayDesc description;
    description.rate = 1000;
    description.count = kSamples;
    description.endTime = kSamples * 1e3;
    IDataArray* created = nullptr;
    platform::MakeComObject<CFloatDataType>()->CreateArray(&description, &created);
    platform::ComPtr<IDataArray> owned;
    owned.Attach(created);
    platform::ComPtr<IFloatDataArray> array;
    owned.As(array);
    float* buffer = nullptr;
    BYTE* flags = nullptr;
    uint32_t count = 0;
    array->GetBuffer(&buffer, &flags, &count);
    std::copy(values.begin(), values.end(), buffer);
    std::copy(valid.begin(), valid.end(), flags);
    array->SetModified(buffer, kArrayValuesChanged);

    std::vector<int> bins(kBins);
    SampleSpan span{0, kSamples - 1};
    const double countMs = BestMilliseconds(
        [&] {
            std::fill(bins.begin(), bins.end(), 0);
            CountSamplesIntoBins(array.Get(), span, indexer, nullptr, bins);
        },
        kRepeats);

    // The fair loop: each valid sample's bin found as the axis finds it
    // (the value less the minimum, times the bins per unit, in double, then
    // rounded to single precision and truncated; the top border in the last
    // bin), four samples at a time in SSE2, counted into four arrays in turn
    // (one spare count each for the samples in no bin), reused between
    // repetitions.
    std::vector<int> plain(kBins);
    constexpr int kStride = kBins + 1;
    std::vector<int> lanes(4 * kStride);
    const double plainMs = BestMilliseconds(
        [&] {
            std::fill(lanes.begin(), lanes.end(), 0);
            int* counts[4] = {lanes.data(), lanes.data() + kStride, lanes.data() + 2 * kStride, lanes.data() + 3 * kStride};
            const __m128d lo = _mm_set1_pd(0.0), scale = _mm_set1_pd(kBins / 100.0);
            const __m128 zero = _mm_setzero_ps(), bins = _mm_set1_ps(static_cast<float>(kBins)),
                         top = _mm_set1_ps(100.0f);
            const __m128i spare = _mm_set1_epi32(kBins), last = _mm_set1_epi32(kBins - 1);
            alignas(16) int32_t k[4];
            for (int i = 0; i < kSamples; i += 4) {
                const __m128 v = _mm_loadu_ps(values.data() + i);
                const __m128d low = _mm_mul_pd(_mm_sub_pd(_mm_cvtps_pd(v), lo), scale);
                const __m128d high = _mm_mul_pd(_mm_sub_pd(_mm_cvtps_pd(_mm_movehl_ps(v, v)), lo), scale);
                const __m128 scaled = _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
                const __m128i flags = _mm_cvtsi32_si128(valid[i] | valid[i + 1] << 8 | valid[i + 2] << 16 | valid[i + 3] << 24);
                const __m128i counted = _mm_andnot_si128(
                    _mm_cmpeq_epi32(_mm_unpacklo_epi16(_mm_unpacklo_epi8(flags, _mm_setzero_si128()), _mm_setzero_si128()),
                                    _mm_setzero_si128()),
                    _mm_castps_si128(_mm_and_ps(_mm_cmpge_ps(scaled, zero), _mm_cmplt_ps(scaled, bins))));
                const __m128i atTop = _mm_castps_si128(_mm_cmpeq_ps(v, top));
                __m128i bin = _mm_or_si128(_mm_and_si128(counted, _mm_cvttps_epi32(scaled)), _mm_andnot_si128(counted, spare));
                bin = _mm_or_si128(_mm_and_si128(atTop, last), _mm_andnot_si128(atTop, bin));
                _mm_store_si128(reinterpret_cast<__m128i*>(k), bin);
                ++counts[0][k[0]];
                ++counts[1][k[1]];
                ++counts[2][k[2]];
                ++counts[3][k[3]];
            }
            for (int b = 0; b < kBins; ++b) plain[b] = counts[0][b] + counts[1][b] + counts[2][b] + counts[3][b];
        },
        kRepeats);

    long long total = 0, differences = 0;
    for (int k = 0; k < kBins; ++k) {
        total += bins[k];
        differences += std::llabs(static_cast<long long>(bins[k]) - plain[k]);
    }
    std::printf("%d samples into %d bins (%lld counted)\n", kSamples, kBins, total);
    std::printf("histogram counting:  %8.2f ms\n", countMs);
    std::printf("fair loop (SSE2, four count arrays): %8.2f ms\n", plainMs);
    std::printf("ratio: %.2f (goal within 1.5); bins differing from the fair loop's by %lld samples\n",
                countMs / plainMs, differences);
    return differences == 0 && countMs / plainMs <= 1.5 ? 0 : 1;
}
