#include "data/RawSampleView.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "data/InstructionSet.h"
#include "platform/LibrarySingleton.h"
#include "platform/Lock.h"

// The AVX2 steps pass 256-bit values between functions that are all inlined
// into one AVX2 function, so no call crosses the two calling conventions.
#pragma GCC diagnostic ignored "-Wpsabi"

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

CRawIntScaler::CRawIntScaler(const RawSampleBlock& block)
    : m_multiplier(block.multiplier), m_divisor(block.divisor), m_offset(block.offset),
      m_validLowest(block.minimum), m_validHighest(block.maximum)
{
    // Exponents beyond 14 pass the 64 bits of the scaled multiplier or
    // divisor.
    const int exponent = block.decimalExponent;
    if (exponent < -14 || exponent > 14) {
        m_divisor = 0;
        return;
    }
    for (int e = 0; e < (exponent < 0 ? -exponent : exponent); ++e) {
        if (exponent < 0) m_multiplier *= 10;
        else m_divisor *= 10;
    }
    m_wide = m_multiplier > (int64_t{1} << 47) || m_multiplier < -(int64_t{1} << 47);
}

CRawIntScaler CRawIntScaler::Bit(uint16_t mask, int validLowest, int validHighest)
{
    CRawIntScaler scaler;
    scaler.m_bit = true;
    scaler.m_mask = mask;
    scaler.m_validLowest = validLowest;
    scaler.m_validHighest = validHighest;
    return scaler;
}

// Every raw value's whole number under one scaling, worked out by stepping
// through the raw values in exact 128-bit arithmetic: the quotient and
// remainder of the product move by those of the multiplier at each step.
class CIntValueTable {
public:
    explicit CIntValueTable(const CRawIntScaler& scaler) : m_scaler(scaler), m_values(kRawValueCount)
    {
        __int128 multiplier = scaler.m_multiplier;
        __int128 divisor = scaler.m_divisor;
        if (divisor < 0) {
            multiplier = -multiplier;
            divisor = -divisor;
        }
        // Floor quotients: multiplier = whole * divisor + part, 0 <= part < divisor.
        auto floorDivide = [divisor](__int128 value, __int128& quotient, __int128& remainder) {
            quotient = value / divisor;
            remainder = value % divisor;
            if (remainder < 0) {
                remainder += divisor;
                quotient -= 1;
            }
        };
        __int128 whole = 0, part = 0, quotient = 0, remainder = 0;
        floorDivide(multiplier, whole, part);
        floorDivide(multiplier * INT16_MIN, quotient, remainder);
        for (int raw = INT16_MIN; raw <= INT16_MAX; ++raw) {
            // A negative product that is not a whole multiple truncates one
            // above its floor.
            const bool negative = multiplier != 0 && raw != 0 && (multiplier < 0) != (raw < 0);
            const __int128 truncated = quotient + (negative && remainder != 0 ? 1 : 0);
            m_values[raw - INT16_MIN] = CRawIntScaler::Saturate(truncated + scaler.m_offset);
            quotient += whole;
            remainder += part;
            if (remainder >= divisor) {
                remainder -= divisor;
                quotient += 1;
            }
        }
    }

    bool Fits(const CRawIntScaler& scaler) const { return m_scaler == scaler; }
    const int32_t* Lookup() const { return m_values.data() - INT16_MIN; }

private:
    CRawIntScaler m_scaler;
    std::vector<int32_t> m_values;
};

namespace {

// The table of the scaling when one is kept, or one made for a run long
// enough to be worth it; null otherwise.
std::shared_ptr<const CIntValueTable> IntValueTableFor(const CRawIntScaler& scaler, size_t length);

// Division truncated towards zero by a divisor fixed beforehand, as a
// multiplication: for a magnitude x below 2^63 and d with 2^(l-1) < d <= 2^l,
// floor(x / d) is the high part of x * ceil(2^(63+l) / d) shifted by 63 + l
// (the multiplier's excess over 2^(63+l)/d is below 1/d per unit of x, too
// little to reach the next whole quotient).
class CTruncatingDivision {
public:
    explicit CTruncatingDivision(int64_t divisor) : m_negative(divisor < 0)
    {
        const uint64_t magnitude = divisor < 0 ? 0 - static_cast<uint64_t>(divisor) : static_cast<uint64_t>(divisor);
        if (magnitude == 0) return;   // no scaling: every quotient 0
        int log = 0;
        while ((uint64_t{1} << log) < magnitude) ++log;
        m_shift = 63 + log;
        const unsigned __int128 power = static_cast<unsigned __int128>(1) << m_shift;
        m_multiplier = static_cast<uint64_t>((power + magnitude - 1) / magnitude);
    }
    // For |numerator| < 2^63.
    int64_t operator()(int64_t numerator) const
    {
        const bool negative = numerator < 0;
        const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(numerator) : static_cast<uint64_t>(numerator);
        const auto quotient = static_cast<int64_t>((static_cast<unsigned __int128>(magnitude) * m_multiplier) >> m_shift);
        return negative != m_negative ? -quotient : quotient;
    }

private:
    bool m_negative;
    int m_shift = 0;
    uint64_t m_multiplier = 0;
};

// Products below 2^53 in magnitude and a divisor held exactly make the
// quotient exact in double: its rounding error stays below the 1/divisor
// that separates a quotient that is not whole from the nearest whole one.
bool ScalesExactlyInDouble(int64_t multiplier, int64_t divisor)
{
    constexpr int64_t kProducts = int64_t{1} << 37;   // times 2^15 at most
    constexpr int64_t kDivisors = int64_t{1} << 53;
    return multiplier > -kProducts && multiplier < kProducts && divisor > -kDivisors && divisor < kDivisors;
}

// Four words at a time: scaled and truncated in double, the offset added and
// the sum saturated there (all exact), then made whole. The words done.
__attribute__((target("avx2"))) size_t DecodeInDoubleAvx2(const int16_t* words, size_t count, int32_t* values,
                                                          double multiplier, double divisor, double offset)
{
    const __m256d times = _mm256_set1_pd(multiplier), over = _mm256_set1_pd(divisor), plus = _mm256_set1_pd(offset);
    const __m256d lowest = _mm256_set1_pd(INT32_MIN), highest = _mm256_set1_pd(INT32_MAX);
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i four = _mm_cvtepi16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(words + i)));
        __m256d value = _mm256_div_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(four), times), over);
        value = _mm256_add_pd(_mm256_round_pd(value, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC), plus);
        value = _mm256_min_pd(_mm256_max_pd(value, lowest), highest);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(values + i), _mm256_cvttpd_epi32(value));
    }
    return i;
}

}  // namespace

void CRawIntScaler::Decode(const int16_t* words, size_t count, int32_t* values, BYTE* flags, size_t run) const
{
    // One loop per kind of scaling, so that none of them tests the kind per
    // sample; the copy of the scaling cannot change through the stores.
    const CRawIntScaler scaler = *this;
    auto each = [&](auto value) {
        for (size_t i = 0; i < count; ++i) values[i] = value(words[i]);
    };
    if (scaler.m_bit) {
        each([&](int raw) { return (static_cast<uint16_t>(raw) & scaler.m_mask) != 0 ? 1 : 0; });
    } else if (!scaler.m_wide && scaler.m_multiplier % scaler.m_divisor == 0) {
        const int64_t slope = scaler.m_multiplier / scaler.m_divisor;
        each([&](int raw) { return Saturate(slope * raw + scaler.m_offset); });
    } else if (const auto kept = IntValueTableFor(scaler, std::max(count, run))) {
        const int32_t* table = kept->Lookup();
        each([&](int raw) { return table[raw]; });
    } else if (!scaler.m_wide) {
        // Too short a run for a table: in double where that is exact, the
        // rest with the division as a multiplication.
        size_t done = 0;
        if (ScalesExactlyInDouble(scaler.m_multiplier, scaler.m_divisor) && HasInstructionSet(InstructionSet::Avx2))
            done = DecodeInDoubleAvx2(words, count, values, static_cast<double>(scaler.m_multiplier),
                                      static_cast<double>(scaler.m_divisor), static_cast<double>(scaler.m_offset));
        const CTruncatingDivision divide(scaler.m_divisor);
        for (size_t i = done; i < count; ++i) values[i] = Saturate(divide(scaler.m_multiplier * words[i]) + scaler.m_offset);
    } else {
        each([&](int raw) { return scaler(raw); });
    }
    if (!flags) return;
    const int lowest = scaler.m_validLowest;
    const int highest = scaler.m_validHighest;
    for (size_t i = 0; i < count; ++i) flags[i] = words[i] >= lowest && words[i] <= highest ? 1 : 0;
}

namespace {

// The bulk of the search 32 words at a time (AVX2): the words it did, and
// the extremes of those within the range (the starting values where none).
template <bool Ranged>
__attribute__((target("avx2"))) size_t MinMaxWithinAvx2(const int16_t* words, size_t count, int16_t& lowest,
                                                          int16_t& highest, int16_t bottom, int16_t top)
{
    const __m256i bottoms = _mm256_set1_epi16(bottom);
    const __m256i tops = _mm256_set1_epi16(top);
    const __m256i largest = _mm256_set1_epi16(INT16_MAX);
    const __m256i smallest = _mm256_set1_epi16(INT16_MIN);
    __m256i low = largest;
    __m256i high = smallest;
    size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + i));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + i + 16));
        __m256i aLow = a, bLow = b;
        if constexpr (Ranged) {
            const __m256i aOut = _mm256_or_si256(_mm256_cmpgt_epi16(bottoms, a), _mm256_cmpgt_epi16(a, tops));
            const __m256i bOut = _mm256_or_si256(_mm256_cmpgt_epi16(bottoms, b), _mm256_cmpgt_epi16(b, tops));
            aLow = _mm256_blendv_epi8(a, largest, aOut);
            bLow = _mm256_blendv_epi8(b, largest, bOut);
            a = _mm256_blendv_epi8(a, smallest, aOut);
            b = _mm256_blendv_epi8(b, smallest, bOut);
        }
        low = _mm256_min_epi16(low, _mm256_min_epi16(aLow, bLow));
        high = _mm256_max_epi16(high, _mm256_max_epi16(a, b));
    }
    alignas(32) int16_t lows[16];
    alignas(32) int16_t highs[16];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lows), low);
    _mm256_store_si256(reinterpret_cast<__m256i*>(highs), high);
    lowest = *std::min_element(lows, lows + 16);
    highest = *std::max_element(highs, highs + 16);
    return i;
}

template <bool Ranged>
bool MinMaxWithin(const int16_t* words, size_t count, int16_t& lowest, int16_t& highest, int16_t bottom, int16_t top)
{
    const __m128i bottoms = _mm_set1_epi16(bottom);
    const __m128i tops = _mm_set1_epi16(top);
    const __m128i largest = _mm_set1_epi16(INT16_MAX);
    const __m128i smallest = _mm_set1_epi16(INT16_MIN);
    // Words outside the range stand in as the search's starting values.
    auto outside = [&](__m128i words) {
        if constexpr (!Ranged) return _mm_setzero_si128();
        return _mm_or_si128(_mm_cmplt_epi16(words, bottoms), _mm_cmpgt_epi16(words, tops));
    };
    auto within = [&](__m128i words, __m128i out, __m128i standIn) {
        if constexpr (!Ranged) return words;
        return _mm_or_si128(_mm_andnot_si128(out, words), _mm_and_si128(out, standIn));
    };
    __m128i low = largest;
    __m128i high = smallest;
    size_t i = 0;
    if (HasInstructionSet(InstructionSet::Avx2)) {
        int16_t bulkLow = INT16_MAX;
        int16_t bulkHigh = INT16_MIN;
        i = MinMaxWithinAvx2<Ranged>(words, count, bulkLow, bulkHigh, bottom, top);
        low = _mm_set1_epi16(bulkLow);
        high = _mm_set1_epi16(bulkHigh);
    }
    for (; i + 16 <= count; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i + 8));
        const __m128i aOut = outside(a);
        const __m128i bOut = outside(b);
        low = _mm_min_epi16(low, _mm_min_epi16(within(a, aOut, largest), within(b, bOut, largest)));
        high = _mm_max_epi16(high, _mm_max_epi16(within(a, aOut, smallest), within(b, bOut, smallest)));
    }
    alignas(16) int16_t lows[8];
    alignas(16) int16_t highs[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lows), low);
    _mm_store_si128(reinterpret_cast<__m128i*>(highs), high);
    int16_t a = *std::min_element(lows, lows + 8);
    int16_t b = *std::max_element(highs, highs + 8);
    bool any = i > 0 && (!Ranged || a <= b);
    for (; i < count; ++i) {
        if (Ranged && (words[i] < bottom || words[i] > top)) continue;
        a = std::min(a, words[i]);
        b = std::max(b, words[i]);
        any = true;
    }
    lowest = a;
    highest = b;
    return any;
}

}  // namespace

bool RawMinMax(const int16_t* words, size_t count, int16_t& lowest, int16_t& highest, int low, int high)
{
    low = std::max(low, INT16_MIN);
    high = std::min(high, INT16_MAX);
    if (low > high) return false;
    if (low == INT16_MIN && high == INT16_MAX) return MinMaxWithin<false>(words, count, lowest, highest, INT16_MIN, INT16_MAX);
    return MinMaxWithin<true>(words, count, lowest, highest, static_cast<int16_t>(low), static_cast<int16_t>(high));
}

namespace {

// The arithmetic of a decode, each step rounded as written (no fused
// multiply-add, so every lane rounds the same way in either instruction
// set): single precision x * k + o, or double ((x * a) * b) * c + offset,
// or ((x * a) / b) * c + offset, the plain formula.
enum class Form { Single, Multiply, Divide };

struct Terms {
    int16_t minimum, maximum;    // raw values are clamped into these
    float k, o;
    double a, b, c, offset;
};

// One instruction set's steps: load a run of words, clamp them, and store
// their values.
struct Sse2 {
    static constexpr size_t kWords = 8;
    using Words = __m128i;

    static Words Load(const int16_t* words) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(words)); }
    static Words Clamp(Words raw, const Terms& t)
    {
        return _mm_min_epi16(_mm_max_epi16(raw, _mm_set1_epi16(t.minimum)), _mm_set1_epi16(t.maximum));
    }
    template <Form F>
    static void Store(float* values, Words raw, const Terms& t)
    {
        _mm_storeu_ps(values, Four<F>(_mm_srai_epi32(_mm_unpacklo_epi16(raw, raw), 16), t));
        _mm_storeu_ps(values + 4, Four<F>(_mm_srai_epi32(_mm_unpackhi_epi16(raw, raw), 16), t));
    }
    template <Form F>
    static __m128 Four(__m128i x, const Terms& t)
    {
        if constexpr (F == Form::Single)
            return _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(x), _mm_set1_ps(t.k)), _mm_set1_ps(t.o));
        else return _mm_movelh_ps(Two<F>(x, t), Two<F>(_mm_shuffle_epi32(x, _MM_SHUFFLE(1, 0, 3, 2)), t));
    }
    template <Form F>
    static __m128 Two(__m128i x, const Terms& t)
    {
        const __m128d product = _mm_mul_pd(_mm_cvtepi32_pd(x), _mm_set1_pd(t.a));
        const __m128d b = _mm_set1_pd(t.b);
        const __m128d scaled = F == Form::Divide ? _mm_div_pd(product, b) : _mm_mul_pd(product, b);
        return _mm_cvtpd_ps(_mm_add_pd(_mm_mul_pd(scaled, _mm_set1_pd(t.c)), _mm_set1_pd(t.offset)));
    }
};

struct Avx2 {
    static constexpr size_t kWords = 16;
    using Words = __m256i;

    __attribute__((target("avx2"))) static Words Load(const int16_t* words)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words));
    }
    __attribute__((target("avx2"))) static Words Clamp(Words raw, const Terms& t)
    {
        return _mm256_min_epi16(_mm256_max_epi16(raw, _mm256_set1_epi16(t.minimum)), _mm256_set1_epi16(t.maximum));
    }
    template <Form F>
    __attribute__((target("avx2"))) static void Store(float* values, Words raw, const Terms& t)
    {
        _mm256_storeu_ps(values, Eight<F>(_mm256_cvtepi16_epi32(_mm256_castsi256_si128(raw)), t));
        _mm256_storeu_ps(values + 8, Eight<F>(_mm256_cvtepi16_epi32(_mm256_extracti128_si256(raw, 1)), t));
    }
    template <Form F>
    __attribute__((target("avx2"))) static __m256 Eight(__m256i x, const Terms& t)
    {
        if constexpr (F == Form::Single)
            return _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(x), _mm256_set1_ps(t.k)), _mm256_set1_ps(t.o));
        else return _mm256_set_m128(Four<F>(_mm256_extracti128_si256(x, 1), t), Four<F>(_mm256_castsi256_si128(x), t));
    }
    template <Form F>
    __attribute__((target("avx2"))) static __m128 Four(__m128i x, const Terms& t)
    {
        const __m256d product = _mm256_mul_pd(_mm256_cvtepi32_pd(x), _mm256_set1_pd(t.a));
        const __m256d b = _mm256_set1_pd(t.b);
        const __m256d scaled = F == Form::Divide ? _mm256_div_pd(product, b) : _mm256_mul_pd(product, b);
        return _mm256_cvtpd_ps(_mm256_add_pd(_mm256_mul_pd(scaled, _mm256_set1_pd(t.c)), _mm256_set1_pd(t.offset)));
    }
};

// The one decode loop; returns how many words it did (whole runs only).
template <class Isa, Form F>
inline size_t RunWords(const int16_t* words, size_t count, float* values, const Terms& terms)
{
    // A copy the stores cannot reach, so that its broadcasts leave the loop.
    const Terms t = terms;
    size_t i = 0;
    for (; i + Isa::kWords <= count; i += Isa::kWords)
        Isa::template Store<F>(values + i, Isa::Clamp(Isa::Load(words + i), t), t);
    return i;
}

// The AVX2 instances are compiled for AVX2 as a whole (flatten inlines
// every step into them); they run only where the processor has it.
template <Form F>
__attribute__((target("avx2"), flatten)) size_t RunAvx2(const int16_t* words, size_t count, float* values,
                                                         const Terms& t)
{
    return RunWords<Avx2, F>(words, count, values, t);
}

template <Form F>
size_t RunSse2(const int16_t* words, size_t count, float* values, const Terms& t)
{
    return RunWords<Sse2, F>(words, count, values, t);
}

using Body = size_t (*)(const int16_t*, size_t, float*, const Terms&);

Body BodyFor(Form form)
{
    const bool avx2 = HasInstructionSet(InstructionSet::Avx2);
    switch (form) {
    case Form::Single:
        return avx2 ? RunAvx2<Form::Single> : RunSse2<Form::Single>;
    case Form::Multiply:
        return avx2 ? RunAvx2<Form::Multiply> : RunSse2<Form::Multiply>;
    default:
        return avx2 ? RunAvx2<Form::Divide> : RunSse2<Form::Divide>;
    }
}

// The last few words go through the same body from a padded copy, so no
// other arithmetic than the body's is ever used.
void Run(Body body, const Terms& terms, const int16_t* words, size_t count, float* values)
{
    const size_t done = body(words, count, values, terms);
    if (done == count) return;
    int16_t paddedWords[16] = {};
    float paddedValues[16];
    std::copy(words + done, words + count, paddedWords);
    body(paddedWords, 16, paddedValues, terms);
    std::copy(paddedValues, paddedValues + (count - done), values + done);
}

// Every raw value in order, made once (no destructor: nothing runs when the
// module unloads).
const int16_t* EveryRawValue()
{
    static const std::array<int16_t, kRawValueCount> every = [] {
        std::array<int16_t, kRawValueCount> values{};
        for (int raw = INT16_MIN; raw <= INT16_MAX; ++raw) values[raw - INT16_MIN] = static_cast<int16_t>(raw);
        return values;
    }();
    return every.data();
}

}  // namespace

void CRawScaler::Decode(const int16_t* words, size_t count, float* values) const
{
    const Terms plain = {static_cast<int16_t>(m_minimum), static_cast<int16_t>(m_maximum), 0.0f, 0.0f,
                         m_multiplier, m_divisor, m_scale, m_offset};
    Run(BodyFor(Form::Divide), plain, words, count, values);
}

// One scaling's decoder, chosen once by decoding every raw value both ways.
class CFittedDecoder {
public:
    explicit CFittedDecoder(const CRawScaler& scaler) : m_scaler(scaler)
    {
        const int16_t* every = EveryRawValue();
        std::vector<float> reference(kRawValueCount);
        std::vector<float> candidate(kRawValueCount);
        scaler.Decode(every, kRawValueCount, reference.data());
        const double slope = scaler.m_multiplier / scaler.m_divisor * scaler.m_scale;
        m_terms = {static_cast<int16_t>(scaler.m_minimum), static_cast<int16_t>(scaler.m_maximum),
                   static_cast<float>(slope), static_cast<float>(scaler.m_offset), slope, 1.0, 1.0, scaler.m_offset};
        const Terms reciprocal = [&] {
            Terms t = m_terms;
            t.a = scaler.m_multiplier;
            t.b = 1.0 / scaler.m_divisor;
            t.c = scaler.m_scale;
            return t;
        }();
        const std::pair<Body, Terms> forms[] = {
            {BodyFor(Form::Single), m_terms},
            {BodyFor(Form::Multiply), m_terms},
            {BodyFor(Form::Multiply), reciprocal},
        };
        for (const auto& [body, terms] : forms) {
            Run(body, terms, every, kRawValueCount, candidate.data());
            if (std::memcmp(candidate.data(), reference.data(), kRawValueCount * sizeof(float)) == 0) {
                m_body = body;
                m_terms = terms;
                return;
            }
        }
        m_table = std::move(reference);
    }

    bool Fits(const CRawScaler& scaler) const { return m_scaler == scaler; }

    void Decode(const int16_t* words, size_t count, float* values) const
    {
        if (m_body) {
            Run(m_body, m_terms, words, count, values);
            return;
        }
        const float* lookup = m_table.data() - INT16_MIN;
        for (size_t i = 0; i < count; ++i) values[i] = lookup[words[i]];
    }

private:
    CRawScaler m_scaler;
    Body m_body = nullptr;
    Terms m_terms{};
    std::vector<float> m_table;   // every raw value's float, where no arithmetic fits
};

namespace {

// What was made for the scalings used last, most recent first, shared by
// the UI thread and the maths worker: a decoder in use stays alive while another thread replaces
// it. Made outside the lock (making one takes a while); two threads that make
// the same one keep the first.
template <class Made, class Scaler>
class CKeptForScalings {
public:
    explicit CKeptForScalings(size_t most) : m_most(most) {}

    std::shared_ptr<const Made> Find(const Scaler& scaler)
    {
        platform::LockGuard guard(m_lock);
        const auto found = std::find_if(m_kept.begin(), m_kept.end(), [&](const auto& made) { return made->Fits(scaler); });
        if (found == m_kept.end()) return nullptr;
        std::rotate(m_kept.begin(), found, found + 1);
        return m_kept.front();
    }
    std::shared_ptr<const Made> Keep(std::shared_ptr<const Made> made, const Scaler& scaler)
    {
        platform::LockGuard guard(m_lock);
        const auto found = std::find_if(m_kept.begin(), m_kept.end(), [&](const auto& kept) { return kept->Fits(scaler); });
        if (found != m_kept.end()) return *found;
        try {
            if (m_kept.size() == m_most) m_kept.pop_back();
            m_kept.insert(m_kept.begin(), made);
        } catch (const std::bad_alloc&) {
            // Not kept: made again next time.
        }
        return made;
    }

private:
    platform::Lock m_lock;
    const size_t m_most;
    std::vector<std::shared_ptr<const Made>> m_kept;
};

struct KeptDecoders {
    CKeptForScalings<CFittedDecoder, CRawScaler> fitted{32};
    CKeptForScalings<CIntValueTable, CRawIntScaler> tables{8};
};

// Made on first use, freed by the library's finalisation.
constinit platform::LibrarySingleton<KeptDecoders> g_decoders;

std::shared_ptr<const CIntValueTable> IntValueTableFor(const CRawIntScaler& scaler, size_t length)
{
    constexpr size_t kWorthATable = 4096;
    auto& tables = g_decoders.Get().tables;
    if (auto kept = tables.Find(scaler)) return kept;
    if (length < kWorthATable) return nullptr;
    return tables.Keep(std::make_shared<const CIntValueTable>(scaler), scaler);
}

}  // namespace

void DecodeRaw(const CRawScaler& scaler, const int16_t* words, size_t count, float* values, size_t run)
{
    auto& fitted = g_decoders.Get().fitted;
    std::shared_ptr<const CFittedDecoder> decoder = fitted.Find(scaler);
    if (!decoder) {
        if (std::max(count, run) <= kRawValueCount) {
            scaler.Decode(words, count, values);
            return;
        }
        decoder = fitted.Keep(std::make_shared<const CFittedDecoder>(scaler), scaler);
    }
    decoder->Decode(words, count, values);
}

void DecodeView(const RawSampleView& view, size_t first, size_t count, float* values, BYTE* flags)
{
    DecodeRaw(view.scaler, view.words + first, count, values, view.count);
    if (flags) std::memset(flags, 1, count);
}

void DecodeView(const RawIntSampleView& view, size_t first, size_t count, int32_t* values, BYTE* flags)
{
    view.scaler.Decode(view.words + first, count, values, flags, view.count);
}

} // namespace dataarray

namespace data_detail {
void FreeDecoders()
{
    dataarray::g_decoders.Destroy();
}
}  // namespace data_detail
