#include "data/RawSampleView.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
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

namespace {

// The fitted forms' arithmetic, sixteen words at a time with AVX2 or eight
// with SSE2; each returns how many words it did. No fused multiply-add, so
// every lane rounds the same way in either instruction set.
struct FittedTerms {
    int16_t minimum, maximum;
    float k, o;                  // single precision: x * k + o
    double a, b, c, offset;      // double: ((x * a) * b) * c + offset
};

__attribute__((target("avx2"))) size_t SingleAvx2(const int16_t* words, size_t count, float* values,
                                                  const FittedTerms& t)
{
    const __m256i low = _mm256_set1_epi16(t.minimum);
    const __m256i high = _mm256_set1_epi16(t.maximum);
    const __m256 k = _mm256_set1_ps(t.k);
    const __m256 o = _mm256_set1_ps(t.o);
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + i));
        raw = _mm256_min_epi16(_mm256_max_epi16(raw, low), high);
        const __m256 first = _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm256_castsi256_si128(raw)));
        const __m256 second = _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm256_extracti128_si256(raw, 1)));
        _mm256_storeu_ps(values + i, _mm256_add_ps(_mm256_mul_ps(first, k), o));
        _mm256_storeu_ps(values + i + 8, _mm256_add_ps(_mm256_mul_ps(second, k), o));
    }
    return i;
}

size_t SingleSse2(const int16_t* words, size_t count, float* values, const FittedTerms& t)
{
    const __m128i low = _mm_set1_epi16(t.minimum);
    const __m128i high = _mm_set1_epi16(t.maximum);
    const __m128 k = _mm_set1_ps(t.k);
    const __m128 o = _mm_set1_ps(t.o);
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i));
        raw = _mm_min_epi16(_mm_max_epi16(raw, low), high);
        const __m128 first = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(raw, raw), 16));
        const __m128 second = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(raw, raw), 16));
        _mm_storeu_ps(values + i, _mm_add_ps(_mm_mul_ps(first, k), o));
        _mm_storeu_ps(values + i + 4, _mm_add_ps(_mm_mul_ps(second, k), o));
    }
    return i;
}

__attribute__((target("avx2"))) inline __m128 DoubleFour(__m128i four, const FittedTerms& t)
{
    const __m256d x = _mm256_cvtepi32_pd(four);
    const __m256d scaled = _mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(x, _mm256_set1_pd(t.a)), _mm256_set1_pd(t.b)),
                                         _mm256_set1_pd(t.c));
    return _mm256_cvtpd_ps(_mm256_add_pd(scaled, _mm256_set1_pd(t.offset)));
}

__attribute__((target("avx2"))) size_t DoubleAvx2(const int16_t* words, size_t count, float* values,
                                                  const FittedTerms& t)
{
    const __m256i low = _mm256_set1_epi16(t.minimum);
    const __m256i high = _mm256_set1_epi16(t.maximum);
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + i));
        raw = _mm256_min_epi16(_mm256_max_epi16(raw, low), high);
        const __m256i first = _mm256_cvtepi16_epi32(_mm256_castsi256_si128(raw));
        const __m256i second = _mm256_cvtepi16_epi32(_mm256_extracti128_si256(raw, 1));
        _mm_storeu_ps(values + i, DoubleFour(_mm256_castsi256_si128(first), t));
        _mm_storeu_ps(values + i + 4, DoubleFour(_mm256_extracti128_si256(first, 1), t));
        _mm_storeu_ps(values + i + 8, DoubleFour(_mm256_castsi256_si128(second), t));
        _mm_storeu_ps(values + i + 12, DoubleFour(_mm256_extracti128_si256(second, 1), t));
    }
    return i;
}

size_t DoubleSse2(const int16_t* words, size_t count, float* values, const FittedTerms& t)
{
    const __m128i low = _mm_set1_epi16(t.minimum);
    const __m128i high = _mm_set1_epi16(t.maximum);
    const __m128d a = _mm_set1_pd(t.a), b = _mm_set1_pd(t.b), c = _mm_set1_pd(t.c), o = _mm_set1_pd(t.offset);
    auto two = [&](__m128i raw) {
        return _mm_cvtpd_ps(_mm_add_pd(_mm_mul_pd(_mm_mul_pd(_mm_mul_pd(_mm_cvtepi32_pd(raw), a), b), c), o));
    };
    auto four = [&](__m128i raw) {
        return _mm_movelh_ps(two(raw), two(_mm_shuffle_epi32(raw, _MM_SHUFFLE(1, 0, 3, 2))));
    };
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i));
        raw = _mm_min_epi16(_mm_max_epi16(raw, low), high);
        _mm_storeu_ps(values + i, four(_mm_srai_epi32(_mm_unpacklo_epi16(raw, raw), 16)));
        _mm_storeu_ps(values + i + 4, four(_mm_srai_epi32(_mm_unpackhi_epi16(raw, raw), 16)));
    }
    return i;
}

using FittedBody = size_t (*)(const int16_t*, size_t, float*, const FittedTerms&);

// The last few words go through the same body from a padded copy, so the
// arithmetic checked over every raw value is the only one used.
void RunFitted(FittedBody body, const FittedTerms& terms, const int16_t* words, size_t count, float* values)
{
    const size_t done = body(words, count, values, terms);
    if (done == count) return;
    int16_t paddedWords[16] = {};
    float paddedValues[16];
    std::copy(words + done, words + count, paddedWords);
    body(paddedWords, 16, paddedValues, terms);
    std::copy(paddedValues, paddedValues + (count - done), values + done);
}

const std::vector<int16_t>& EveryRawValue()
{
    thread_local std::vector<int16_t> every;
    if (every.empty()) {
        every.resize(kRawValueCount);
        for (int raw = INT16_MIN; raw <= INT16_MAX; ++raw) every[raw - INT16_MIN] = static_cast<int16_t>(raw);
    }
    return every;
}

}  // namespace

// One scaling's decoder, chosen once by decoding every raw value both ways.
class CFittedDecoder {
public:
    explicit CFittedDecoder(const CRawScaler& scaler) : m_scaler(scaler)
    {
        const std::vector<int16_t>& every = EveryRawValue();
        thread_local std::vector<float> reference(kRawValueCount);
        thread_local std::vector<float> candidate(kRawValueCount);
        scaler.Decode(every.data(), kRawValueCount, reference.data());
        const double slope = scaler.m_multiplier / scaler.m_divisor * scaler.m_scale;
        m_terms = {static_cast<int16_t>(scaler.m_minimum), static_cast<int16_t>(scaler.m_maximum),
                   static_cast<float>(slope), static_cast<float>(scaler.m_offset), slope, 1.0, 1.0, scaler.m_offset};
        const bool avx2 = HasAvx2();
        const FittedTerms reciprocal = [&] {
            FittedTerms t = m_terms;
            t.a = scaler.m_multiplier;
            t.b = 1.0 / scaler.m_divisor;
            t.c = scaler.m_scale;
            return t;
        }();
        const std::pair<FittedBody, FittedTerms> forms[] = {
            {avx2 ? SingleAvx2 : SingleSse2, m_terms},
            {avx2 ? DoubleAvx2 : DoubleSse2, m_terms},
            {avx2 ? DoubleAvx2 : DoubleSse2, reciprocal},
        };
        for (const auto& [body, terms] : forms) {
            RunFitted(body, terms, every.data(), kRawValueCount, candidate.data());
            if (std::memcmp(candidate.data(), reference.data(), kRawValueCount * sizeof(float)) == 0) {
                m_body = body;
                m_terms = terms;
                return;
            }
        }
        m_table = reference;
    }

    bool Fits(const CRawScaler& scaler) const { return m_scaler == scaler; }

    void Decode(const int16_t* words, size_t count, float* values) const
    {
        if (m_body) {
            RunFitted(m_body, m_terms, words, count, values);
            return;
        }
        const float* lookup = m_table.data() - INT16_MIN;
        for (size_t i = 0; i < count; ++i) values[i] = lookup[words[i]];
    }

private:
    CRawScaler m_scaler;
    FittedBody m_body = nullptr;
    FittedTerms m_terms{};
    std::vector<float> m_table;   // every raw value's float, where no arithmetic fits
};

void DecodeRaw(const CRawScaler& scaler, const int16_t* words, size_t count, float* values, size_t run)
{
    constexpr size_t kFittedKept = 32;
    thread_local std::vector<std::unique_ptr<CFittedDecoder>> fitted;
    auto found = std::find_if(fitted.begin(), fitted.end(), [&](const auto& d) { return d->Fits(scaler); });
    if (found == fitted.end()) {
        if (std::max(count, run) <= kRawValueCount) {
            scaler.Decode(words, count, values);
            return;
        }
        if (fitted.size() == kFittedKept) fitted.pop_back();
        fitted.insert(fitted.begin(), std::make_unique<CFittedDecoder>(scaler));
    } else {
        std::rotate(fitted.begin(), found, found + 1);
    }
    fitted.front()->Decode(words, count, values);
}

} // namespace dataarray
