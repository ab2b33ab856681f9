#include "data/RawSampleView.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace dataarray {

namespace {

constexpr size_t kRawValueCount = 65536;

}  // namespace

CRawScaler::CRawScaler(const RawSampleBlock& block)
    // The reference runtime has no wider type than double on this platform.
    : m_scale(powf(10.0f, -static_cast<float>(block.decimalExponent))),
      m_multiplier(block.multiplier),
      m_divisor(block.divisor),
      m_offset(block.offset),
      m_minimum(block.minimum),
      m_maximum(block.maximum)
{
}

void RawMinMax(const int16_t* words, size_t count, int16_t& lowest, int16_t& highest)
{
    __m128i low = _mm_set1_epi16(INT16_MAX);
    __m128i high = _mm_set1_epi16(INT16_MIN);
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i + 8));
        low = _mm_min_epi16(low, _mm_min_epi16(a, b));
        high = _mm_max_epi16(high, _mm_max_epi16(a, b));
    }
    alignas(16) int16_t lows[8];
    alignas(16) int16_t highs[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lows), low);
    _mm_store_si128(reinterpret_cast<__m128i*>(highs), high);
    int16_t a = *std::min_element(lows, lows + 8);
    int16_t b = *std::max_element(highs, highs + 8);
    for (; i < count; ++i) {
        a = std::min(a, words[i]);
        b = std::max(b, words[i]);
    }
    lowest = a;
    highest = b;
}

namespace {

__attribute__((target("avx2"))) inline __m128 ConvertFour(__m128i four, __m256d m, __m256d d, __m256d s, __m256d o)
{
    const __m256d x = _mm256_cvtepi32_pd(four);
    return _mm256_cvtpd_ps(_mm256_add_pd(_mm256_mul_pd(_mm256_div_pd(_mm256_mul_pd(m, x), d), s), o));
}

// Sixteen words at a time where the processor has AVX2 (no fused
// multiply-add: each operation rounds as the one-sample form does).
__attribute__((target("avx2"))) size_t DecodeAvx2(const int16_t* words, size_t count, float* values, int minimum,
                                                  int maximum, double multiplier, double divisor, double scale,
                                                  double offset)
{
    const __m256i low = _mm256_set1_epi16(static_cast<int16_t>(minimum));
    const __m256i high = _mm256_set1_epi16(static_cast<int16_t>(maximum));
    const __m256d m = _mm256_set1_pd(multiplier);
    const __m256d d = _mm256_set1_pd(divisor);
    const __m256d s = _mm256_set1_pd(scale);
    const __m256d o = _mm256_set1_pd(offset);
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + i));
        raw = _mm256_min_epi16(_mm256_max_epi16(raw, low), high);
        const __m256i first = _mm256_cvtepi16_epi32(_mm256_castsi256_si128(raw));
        const __m256i second = _mm256_cvtepi16_epi32(_mm256_extracti128_si256(raw, 1));
        _mm_storeu_ps(values + i, ConvertFour(_mm256_castsi256_si128(first), m, d, s, o));
        _mm_storeu_ps(values + i + 4, ConvertFour(_mm256_extracti128_si256(first, 1), m, d, s, o));
        _mm_storeu_ps(values + i + 8, ConvertFour(_mm256_castsi256_si128(second), m, d, s, o));
        _mm_storeu_ps(values + i + 12, ConvertFour(_mm256_extracti128_si256(second, 1), m, d, s, o));
    }
    return i;
}

bool HasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

}  // namespace

void CRawScaler::Decode(const int16_t* words, size_t count, float* values) const
{
    if (HasAvx2()) {
        const size_t done =
            DecodeAvx2(words, count, values, m_minimum, m_maximum, m_multiplier, m_divisor, m_scale, m_offset);
        words += done;
        values += done;
        count -= done;
    }
    const __m128i minimum = _mm_set1_epi16(static_cast<int16_t>(m_minimum));
    const __m128i maximum = _mm_set1_epi16(static_cast<int16_t>(m_maximum));
    const __m128d multiplier = _mm_set1_pd(m_multiplier);
    const __m128d divisor = _mm_set1_pd(m_divisor);
    const __m128d scale = _mm_set1_pd(m_scale);
    const __m128d offset = _mm_set1_pd(m_offset);
    auto convert = [&](__m128i raw) {
        const __m128d low = _mm_cvtepi32_pd(raw);
        const __m128d high = _mm_cvtepi32_pd(_mm_shuffle_epi32(raw, _MM_SHUFFLE(1, 0, 3, 2)));
        const __m128d a = _mm_add_pd(_mm_mul_pd(_mm_div_pd(_mm_mul_pd(multiplier, low), divisor), scale), offset);
        const __m128d b = _mm_add_pd(_mm_mul_pd(_mm_div_pd(_mm_mul_pd(multiplier, high), divisor), scale), offset);
        return _mm_movelh_ps(_mm_cvtpd_ps(a), _mm_cvtpd_ps(b));
    };
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i));
        raw = _mm_min_epi16(_mm_max_epi16(raw, minimum), maximum);
        _mm_storeu_ps(values + i, convert(_mm_srai_epi32(_mm_unpacklo_epi16(raw, raw), 16)));
        _mm_storeu_ps(values + i + 4, convert(_mm_srai_epi32(_mm_unpackhi_epi16(raw, raw), 16)));
    }
    for (; i < count; ++i) values[i] = (*this)(words[i]);
}

void DecodeRaw(const CRawScaler& scaler, const int16_t* words, size_t count, float* values, size_t run)
{
    if (std::max(count, run) <= kRawValueCount) {
        scaler.Decode(words, count, values);
        return;
    }
    // Reused storage: a fresh table would cost its pages' first touches.
    thread_local std::vector<int16_t> every;
    thread_local std::vector<float> table;
    thread_local std::optional<CRawScaler> tabled;
    if (every.empty()) {
        every.resize(kRawValueCount);
        for (int raw = INT16_MIN; raw <= INT16_MAX; ++raw) every[raw - INT16_MIN] = static_cast<int16_t>(raw);
        table.resize(kRawValueCount);
    }
    if (!tabled || !(*tabled == scaler)) {
        scaler.Decode(every.data(), kRawValueCount, table.data());
        tabled = scaler;
    }
    const float* lookup = table.data() - INT16_MIN;
    for (size_t i = 0; i < count; ++i) values[i] = lookup[words[i]];
}

} // namespace dataarray
