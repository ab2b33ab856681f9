/*
 * Folds runs of samples into extremes, sums, counts and first positions, 16 samples at a time with
 * SSE2 or AVX2. Sse2 and Avx2 offer the same set of static steps, and the templates ending in With
 * are written once against those steps. The public functions pick an instance by instruction set
 * and by whether flags were passed; null flags mean that all samples are valid. Whole chunks go
 * through vector lanes, and the samples left over are taken one by one afterwards, so no load
 * reaches past the end of a run.
 */
#include "data/SampleReductions.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>

// The AVX2 steps pass 256-bit values between functions that are all inlined
// into one AVX2 function, so no call crosses the two calling conventions.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace dataarray {

namespace {

// Samples per step: one load of 16 flags.
constexpr size_t kChunk = 16;
// GroupExtremes checks its group size against the public constant while the loops step by kChunk,
// so the two have to agree.
static_assert(kChunk == kExtremesChunk);
// Samples whose lanes are combined at once: the block is still in the cache
// when its extremes are then looked for in it.
constexpr size_t kBlock = 4096;

// One instruction set's steps over a chunk of 16 samples held in kVectors
// vectors. Masks have all bits set in the lanes of invalid samples, which
// is what a comparison of the flags with 0 gives.
struct Sse2 {
    // kVectors times kLanes must equal kChunk, here 4 * 4 and in Avx2 2 * 8, because one chunk of
    // flags is spread over exactly that many lanes.
    static constexpr size_t kVectors = 4;
    static constexpr size_t kLanes = 4;
    using I = __m128i;
    using F = __m128;
    struct DoubleSum {
        __m128d a = _mm_setzero_pd(), b = _mm_setzero_pd();
    };
    struct LongSum {
        __m128i a = _mm_setzero_si128(), b = _mm_setzero_si128();
    };

    static F Load(const float* p) { return _mm_loadu_ps(p); }
    static I Load(const int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static F Splat(float v) { return _mm_set1_ps(v); }
    static I Splat(int32_t v) { return _mm_set1_epi32(v); }
    static I None() { return _mm_setzero_si128(); }
    static void Invalid(const BYTE* flags, I (&masks)[kVectors])
    {
        // A flag of 0 compares to 0xFF. Interleaving the bytes with themselves widens that to
        // 0xFFFF and then to 0xFFFFFFFF, so masks[0] covers flags 0 to 3 and masks[3] flags 12 to
        // 15.
        const __m128i bytes = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(flags)), _mm_setzero_si128());
        const __m128i low = _mm_unpacklo_epi8(bytes, bytes);
        const __m128i high = _mm_unpackhi_epi8(bytes, bytes);
        masks[0] = _mm_unpacklo_epi16(low, low);
        masks[1] = _mm_unpackhi_epi16(low, low);
        masks[2] = _mm_unpacklo_epi16(high, high);
        masks[3] = _mm_unpackhi_epi16(high, high);
    }
    static I Or(I a, I b) { return _mm_or_si128(a, b); }
    // Lanes that are infinite or not a number.
    static I NotFinite(F v)
    {
        // Clearing the sign bit lets one comparison cover both infinities. "Not less than" is also
        // true for NaN, which a plain "greater or equal" would miss.
        const __m128 magnitude = _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
        return _mm_castps_si128(_mm_cmpnlt_ps(magnitude, _mm_set1_ps(std::numeric_limits<float>::infinity())));
    }
    // An invalid lane becomes not a number, which minps and maxps pass over
    // (they answer their second operand unless the first is below or above).
    static F Lower(F low, F v, I invalid) { return _mm_min_ps(_mm_or_ps(v, _mm_castsi128_ps(invalid)), low); }
    static F Raise(F high, F v, I invalid) { return _mm_max_ps(_mm_or_ps(v, _mm_castsi128_ps(invalid)), high); }
    // SSE2 has no minimum or maximum for signed 32-bit lanes, so these compare and select.
    // Removing the invalid lanes from the comparison makes them keep the old bound.
    static I Lower(I low, I v, I invalid) { return Select(_mm_andnot_si128(invalid, _mm_cmplt_epi32(v, low)), v, low); }
    static I Raise(I high, I v, I invalid) { return Select(_mm_andnot_si128(invalid, _mm_cmpgt_epi32(v, high)), v, high); }
    // Works bit by bit, so each mask lane must be all ones or all zeros; anything else would mix
    // the bits of a and b.
    static I Select(I mask, I a, I b) { return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b)); }
    // Bit k of the result stands for lane k. A NaN matches nothing, while +0 and -0 match each
    // other.
    static int Matches(F v, F target, I invalid)
    {
        return _mm_movemask_ps(_mm_andnot_ps(_mm_castsi128_ps(invalid), _mm_cmpeq_ps(v, target)));
    }
    static void Add(DoubleSum& sum, F v, I invalid)
    {
        // Invalid lanes are cleared to +0 and so add nothing. The conversion to double takes only
        // the two lower lanes, so movehl brings the upper two down for the second half.
        const __m128 kept = _mm_andnot_ps(_mm_castsi128_ps(invalid), v);
        sum.a = _mm_add_pd(sum.a, _mm_cvtps_pd(kept));
        sum.b = _mm_add_pd(sum.b, _mm_cvtps_pd(_mm_movehl_ps(kept, kept)));
    }
    static void Add(LongSum& sum, I v, I invalid)
    {
        const __m128i kept = _mm_andnot_si128(invalid, v);
        // Builds the upper 32 bits of each 64-bit value: -1 for a negative sample, 0 otherwise.
        // For -5 the pair 0xFFFFFFFB and 0xFFFFFFFF reads as -5 again in 64 bits.
        const __m128i sign = _mm_cmplt_epi32(kept, _mm_setzero_si128());
        sum.a = _mm_add_epi64(sum.a, _mm_unpacklo_epi32(kept, sign));
        sum.b = _mm_add_epi64(sum.b, _mm_unpackhi_epi32(kept, sign));
    }
    // Counts the invalid lanes (each mask lane is -1).
    static I Count(I counts, I invalid) { return _mm_sub_epi32(counts, invalid); }
    static void Store(float* p, F v) { _mm_storeu_ps(p, v); }
    static void Store(int32_t* p, I v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    // Writes a before b, so the doubles come out in the order of the samples in the vector: 0 and
    // 1, then 2 and 3.
    static void Store(double* p, const DoubleSum& s)
    {
        _mm_storeu_pd(p, s.a);
        _mm_storeu_pd(p + 2, s.b);
    }
    static void Store(int64_t* p, const LongSum& s)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), s.a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 2), s.b);
    }
    // The least and greatest lane, in every lane.
    static F Least(F v)
    {
        // Compares with the halves swapped, then with neighbours swapped: (4, 1, 3, 2) becomes (3,
        // 1, 3, 1) and then 1 in each lane.
        v = _mm_min_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2)));
        return _mm_min_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
    }
    static F Greatest(F v)
    {
        v = _mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2)));
        return _mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
    }
    static float First(F v) { return _mm_cvtss_f32(v); }
    template <bool kLeast>
    static F Pick(F a, F b)
    {
        return kLeast ? _mm_min_ps(a, b) : _mm_max_ps(a, b);
    }
    // Lane g of the answer: the least (greatest) lane of v[g].
    template <bool kLeast>
    static F EachOf(const F (&v)[kLanes])
    {
        // Interleaving v[0] with v[1] puts their lanes at alternating places, so a holds two
        // candidates for v[0] and two for v[1], and b the same for v[2] and v[3]. The last step
        // sets the lower pairs against the upper pairs, leaving one result per vector in order.
        const F a = Pick<kLeast>(_mm_unpacklo_ps(v[0], v[1]), _mm_unpackhi_ps(v[0], v[1]));
        const F b = Pick<kLeast>(_mm_unpacklo_ps(v[2], v[3]), _mm_unpackhi_ps(v[2], v[3]));
        return Pick<kLeast>(_mm_movelh_ps(a, b), _mm_movehl_ps(b, a));
    }
};

// Allows AVX2 intrinsics in the marked functions without building the whole file for AVX2.
#define VEXLO_AVX2 __attribute__((target("avx2")))

struct Avx2 {
    static constexpr size_t kVectors = 2;
    static constexpr size_t kLanes = 8;
    using I = __m256i;
    using F = __m256;
    // The constructor is written out so that it can carry the target attribute, which the implicit
    // constructor used in Sse2 has no place for.
    struct DoubleSum {
        __m256d a, b;
        VEXLO_AVX2 DoubleSum() : a(_mm256_setzero_pd()), b(_mm256_setzero_pd()) {}
    };
    struct LongSum {
        __m256i a, b;
        VEXLO_AVX2 LongSum() : a(_mm256_setzero_si256()), b(_mm256_setzero_si256()) {}
    };

    VEXLO_AVX2 static F Load(const float* p) { return _mm256_loadu_ps(p); }
    VEXLO_AVX2 static I Load(const int32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    VEXLO_AVX2 static F Splat(float v) { return _mm256_set1_ps(v); }
    VEXLO_AVX2 static I Splat(int32_t v) { return _mm256_set1_epi32(v); }
    VEXLO_AVX2 static I None() { return _mm256_setzero_si256(); }
    VEXLO_AVX2 static void Invalid(const BYTE* flags, I (&masks)[kVectors])
    {
        const __m128i bytes = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(flags)), _mm_setzero_si128());
        // Sign extension turns a 0xFF byte into a lane of all ones. It reads only the lower eight
        // bytes, so flags 8 to 15 are moved down for the second mask.
        masks[0] = _mm256_cvtepi8_epi32(bytes);
        masks[1] = _mm256_cvtepi8_epi32(_mm_unpackhi_epi64(bytes, bytes));
    }
    VEXLO_AVX2 static I Or(I a, I b) { return _mm256_or_si256(a, b); }
    VEXLO_AVX2 static I NotFinite(F v)
    {
        const __m256 magnitude = _mm256_and_ps(v, _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF)));
        // The unordered predicate answers true for NaN, as the cmpnlt comparison does in Sse2.
        return _mm256_castps_si256(
            _mm256_cmp_ps(magnitude, _mm256_set1_ps(std::numeric_limits<float>::infinity()), _CMP_NLT_UQ));
    }
    VEXLO_AVX2 static F Lower(F low, F v, I invalid)
    {
        return _mm256_min_ps(_mm256_or_ps(v, _mm256_castsi256_ps(invalid)), low);
    }
    VEXLO_AVX2 static F Raise(F high, F v, I invalid)
    {
        return _mm256_max_ps(_mm256_or_ps(v, _mm256_castsi256_ps(invalid)), high);
    }
    VEXLO_AVX2 static I Lower(I low, I v, I invalid)
    {
        // Invalid lanes are replaced by the largest integer, which cannot lower the bound. Raise
        // does the reverse with the smallest.
        return _mm256_min_epi32(_mm256_blendv_epi8(v, _mm256_set1_epi32(INT32_MAX), invalid), low);
    }
    VEXLO_AVX2 static I Raise(I high, I v, I invalid)
    {
        return _mm256_max_epi32(_mm256_blendv_epi8(v, _mm256_set1_epi32(INT32_MIN), invalid), high);
    }
    VEXLO_AVX2 static int Matches(F v, F target, I invalid)
    {
        // The ordered comparison is false for NaN, and the result has one bit for each of the
        // eight lanes.
        return _mm256_movemask_ps(_mm256_andnot_ps(_mm256_castsi256_ps(invalid), _mm256_cmp_ps(v, target, _CMP_EQ_OQ)));
    }
    VEXLO_AVX2 static void Add(DoubleSum& sum, F v, I invalid)
    {
        const __m256 kept = _mm256_andnot_ps(_mm256_castsi256_ps(invalid), v);
        sum.a = _mm256_add_pd(sum.a, _mm256_cvtps_pd(_mm256_castps256_ps128(kept)));
        sum.b = _mm256_add_pd(sum.b, _mm256_cvtps_pd(_mm256_extractf128_ps(kept, 1)));
    }
    VEXLO_AVX2 static void Add(LongSum& sum, I v, I invalid)
    {
        const __m256i kept = _mm256_andnot_si256(invalid, v);
        // The integers are widened with their sign four at a time, the lower half into a and the
        // upper half into b, which is the order Store relies on.
        sum.a = _mm256_add_epi64(sum.a, _mm256_cvtepi32_epi64(_mm256_castsi256_si128(kept)));
        sum.b = _mm256_add_epi64(sum.b, _mm256_cvtepi32_epi64(_mm256_extracti128_si256(kept, 1)));
    }
    VEXLO_AVX2 static I Count(I counts, I invalid) { return _mm256_sub_epi32(counts, invalid); }
    VEXLO_AVX2 static void Store(float* p, F v) { _mm256_storeu_ps(p, v); }
    VEXLO_AVX2 static void Store(int32_t* p, I v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    VEXLO_AVX2 static void Store(double* p, const DoubleSum& s)
    {
        _mm256_storeu_pd(p, s.a);
        _mm256_storeu_pd(p + 4, s.b);
    }
    VEXLO_AVX2 static void Store(int64_t* p, const LongSum& s)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), s.a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 4), s.b);
    }
    VEXLO_AVX2 static F Least(F v)
    {
        // Folds the upper half onto the lower and goes on as in Sse2. The widening cast at the end
        // leaves the upper four lanes undefined, so only the lower ones, such as the one First
        // reads, may be used.
        __m128 m = _mm_min_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
        m = _mm_min_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 0, 3, 2)));
        return _mm256_castps128_ps256(_mm_min_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(2, 3, 0, 1))));
    }
    VEXLO_AVX2 static F Greatest(F v)
    {
        __m128 m = _mm_max_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
        m = _mm_max_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 0, 3, 2)));
        return _mm256_castps128_ps256(_mm_max_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(2, 3, 0, 1))));
    }
    VEXLO_AVX2 static float First(F v) { return _mm256_cvtss_f32(v); }
    template <bool kLeast>
    VEXLO_AVX2 static F Pick(F a, F b)
    {
        return kLeast ? _mm256_min_ps(a, b) : _mm256_max_ps(a, b);
    }
    // Lane g of the answer: the least (greatest) lane of v[g]; pairs of
    // vectors within each half first, then the halves.
    template <bool kLeast>
    VEXLO_AVX2 static F EachOf(const F (&v)[kLanes])
    {
        // The interleaving works within each 128-bit half, so each half of a[k] holds v[2k],
        // v[2k+1], v[2k], v[2k+1] candidates.
        F a[4];
        for (int k = 0; k < 4; ++k)
            a[k] = Pick<kLeast>(_mm256_unpacklo_ps(v[2 * k], v[2 * k + 1]), _mm256_unpackhi_ps(v[2 * k], v[2 * k + 1]));
        F b[2];
        // Now each half of b[0] holds one candidate for each of v[0] to v[3], and b[1] the same
        // for v[4] to v[7].
        for (int k = 0; k < 2; ++k)
            b[k] = Pick<kLeast>(_mm256_shuffle_ps(a[2 * k], a[2 * k + 1], _MM_SHUFFLE(1, 0, 1, 0)),
                                _mm256_shuffle_ps(a[2 * k], a[2 * k + 1], _MM_SHUFFLE(3, 2, 3, 2)));
        // 0x20 joins the two lower halves and 0x31 the two upper ones, so the final comparison
        // leaves v[0] to v[7] in lane order.
        return Pick<kLeast>(_mm256_permute2f128_ps(b[0], b[1], 0x20), _mm256_permute2f128_ps(b[0], b[1], 0x31));
    }
};

// Floats are summed as doubles and integers as 64-bit integers. Over one block an integer lane
// reaches at most 256 * 2^31 = 2^39 in magnitude, far from overflow.
template <class Isa, class Value>
using SumOf = std::conditional_t<std::is_same_v<Value, float>, typename Isa::DoubleSum, typename Isa::LongSum>;

// The lanes of one run of whole chunks: their extremes (started from the
// given bounds), sums and invalid counts, combined when asked.
template <class Isa, class Value, bool kFlags, bool kSums>
struct Lanes {
    static constexpr size_t kVectors = Isa::kVectors;
    static constexpr size_t kLanes = Isa::kLanes;
    using V = decltype(Isa::Load(static_cast<const Value*>(nullptr)));
    using I = typename Isa::I;

    V low[kVectors];
    V high[kVectors];
    SumOf<Isa, Value> sums[kVectors];
    I invalid[kVectors];

    // With the caller's bounds in every lane, Least and Greatest return those same bounds unless a
    // valid sample goes beyond them. The sums start at zero through their own constructors.
    Lanes(Value lowest, Value highest)
    {
        for (size_t k = 0; k < kVectors; ++k) {
            low[k] = Isa::Splat(lowest);
            high[k] = Isa::Splat(highest);
            invalid[k] = Isa::None();
        }
    }
    // Reads exactly 16 values, and 16 flags if kFlags is set, so callers may pass whole chunks
    // only. Without kFlags the flags pointer is not read and may be null.
    void Take(const Value* values, const BYTE* flags)
    {
        I masks[kVectors];
        if constexpr (kFlags) Isa::Invalid(flags, masks);
        for (size_t k = 0; k < kVectors; ++k) {
            if constexpr (!kFlags) masks[k] = Isa::None();
            const V v = Isa::Load(values + k * kLanes);
            low[k] = Isa::Lower(low[k], v, masks[k]);
            high[k] = Isa::Raise(high[k], v, masks[k]);
            if constexpr (kSums) {
                Isa::Add(sums[k], v, masks[k]);
                // Counted only when both kSums and kFlags are set; in other instances InvalidCount
                // stays 0.
                if constexpr (kFlags) invalid[k] = Isa::Count(invalid[k], masks[k]);
            }
        }
    }
    Value Least() const
    {
        Value lanes[kVectors * kLanes];
        for (size_t k = 0; k < kVectors; ++k) Isa::Store(lanes + k * kLanes, low[k]);
        Value least = lanes[0];
        for (Value lane : lanes) least = lane < least ? lane : least;
        return least;
    }
    Value Greatest() const
    {
        Value lanes[kVectors * kLanes];
        for (size_t k = 0; k < kVectors; ++k) Isa::Store(lanes + k * kLanes, high[k]);
        Value greatest = lanes[0];
        for (Value lane : lanes) greatest = lane > greatest ? lane : greatest;
        return greatest;
    }
    // Lanes in order of lane within vector, then vector: the sum's order is
    // fixed for a given instruction set.
    typename RunStatistics<Value>::Sum Sum() const
    {
        using Total = typename RunStatistics<Value>::Sum;
        // Lane j has summed samples j, j + 16, j + 32 and so on. Adding floats in another order
        // could change the rounding of the total.
        Total lanes[kVectors * kLanes];
        for (size_t k = 0; k < kVectors; ++k) Isa::Store(lanes + k * kLanes, sums[k]);
        Total sum = 0;
        for (Total lane : lanes) sum += lane;
        return sum;
    }
    int64_t InvalidCount() const
    {
        int32_t lanes[kVectors * kLanes];
        for (size_t k = 0; k < kVectors; ++k) Isa::Store(lanes + k * kLanes, invalid[k]);
        int64_t count = 0;
        for (int32_t lane : lanes) count += lane;
        return count;
    }
};

template <class Isa>
size_t FindFirstEqualWith(const float* values, const BYTE* flags, size_t count, float value)
{
    constexpr size_t kVectors = Isa::kVectors;
    constexpr size_t kLanes = Isa::kLanes;
    const typename Isa::F target = Isa::Splat(value);
    size_t i = 0;
    // Chunks are searched in order and the search stops at the first with a match. Comparing i +
    // kChunk with count, instead of subtracting, avoids a wrap when count is below 16.
    for (; i + kChunk <= count; i += kChunk) {
        typename Isa::I masks[kVectors];
        if (flags) Isa::Invalid(flags + i, masks);
        else std::fill_n(masks, kVectors, Isa::None());
        // Collects one bit per sample of the chunk. With four lanes, a match in lane 1 of vector 2
        // sets bit 2 * 4 + 1 = 9, and the lowest set bit is the earliest sample.
        unsigned bits = 0;
        for (size_t k = 0; k < kVectors; ++k)
            bits |= static_cast<unsigned>(Isa::Matches(Isa::Load(values + i + k * kLanes), target, masks[k])) << (k * kLanes);
        if (bits) return i + static_cast<size_t>(__builtin_ctz(bits));
    }
    for (; i < count; ++i) {
        if ((!flags || flags[i]) && values[i] == value) return i;
    }
    // Returning count means that nothing matched, which is also the answer for an empty run or a
    // NaN value.
    return count;
}

template <class Value>
size_t FindFirstEqualScalar(const Value* values, const BYTE* flags, size_t count, Value value)
{
    for (size_t i = 0; i < count; ++i) {
        if ((!flags || flags[i]) && values[i] == value) return i;
    }
    return count;
}

// Matches exists for float vectors only, so integers are searched with the plain loop.
template <class Isa, class Value>
size_t FindFirstEqualOf(const Value* values, const BYTE* flags, size_t count, Value value)
{
    if constexpr (std::is_same_v<Value, float>) return FindFirstEqualWith<Isa>(values, flags, count, value);
    else return FindFirstEqualScalar(values, flags, count, value);
}

// Block by block: the whole chunks in lanes; a block whose lanes pass the
// extremes found so far is searched (still in the cache) for the first
// sample equal to the new extreme, which is the one the plain loop keeps.
template <class Isa, class Value, bool kFlags>
void FoldStatisticsWith(RunStatistics<Value>& s, const Value* values, const BYTE* flags, size_t count, int64_t first)
{
    for (size_t start = 0; start < count; start += kBlock) {
        const size_t n = std::min(kBlock, count - start);
        // For 4100 samples the second block has n = 4 and whole = 0. Its lanes then return their
        // starting values, change nothing, and the loop at the end takes all four samples.
        const size_t whole = n / kChunk * kChunk;
        const Value* v = values + start;
        const BYTE* f = kFlags ? flags + start : nullptr;
        // Starting from the extremes so far means that a block which only equals them triggers no
        // search, so the earlier index is kept.
        Lanes<Isa, Value, kFlags, true> lanes(s.minimum, s.maximum);
        for (size_t i = 0; i < whole; i += kChunk) lanes.Take(v + i, kFlags ? f + i : nullptr);
        s.sum += lanes.Sum();
        // Invalid samples are subtracted from the whole chunks: 4096 samples with 96 invalid add
        // 4000.
        s.count += static_cast<int64_t>(whole) - lanes.InvalidCount();
        const Value least = lanes.Least();
        if (least < s.minimum) {
            // The search must succeed, since a lane can only pass s.minimum by taking a valid
            // sample from these chunks. The value is read back from v[at] because a zero found
            // there may have the other sign than least.
            const size_t at = FindFirstEqualOf<Isa>(v, f, whole, least);
            s.minimum = v[at];
            s.minimumIndex = first + static_cast<int64_t>(start + at);
        }
        const Value greatest = lanes.Greatest();
        if (greatest > s.maximum) {
            const size_t at = FindFirstEqualOf<Isa>(v, f, whole, greatest);
            s.maximum = v[at];
            s.maximumIndex = first + static_cast<int64_t>(start + at);
        }
        // These samples are in neither the lanes' sum nor their count. They come last so that they
        // meet extremes that already cover the samples before them.
        for (size_t i = whole; i < n; ++i) {
            if (!kFlags || f[i]) s.Take(first + static_cast<int64_t>(start + i), v[i]);
        }
    }
}

template <class Isa, class Value, bool kFlags>
void FoldMinMaxWith(Value& low, Value& high, const Value* values, const BYTE* flags, size_t count)
{
    // No split into blocks is needed here: no index is kept and no invalid samples are counted, so
    // one set of lanes can serve the whole run.
    const size_t whole = count / kChunk * kChunk;
    Lanes<Isa, Value, kFlags, false> lanes(low, high);
    for (size_t i = 0; i < whole; i += kChunk) lanes.Take(values + i, kFlags ? flags + i : nullptr);
    const Value least = lanes.Least();
    const Value greatest = lanes.Greatest();
    // Equal extremes differ only in the sign of a zero: the plain loop keeps
    // the first one.
    auto kept = [&](Value extreme) {
        if constexpr (std::is_same_v<Value, float>) {
            // With +0 in one lane and -0 in another, either may come out of the lanes. The search
            // returns the first valid zero, and it finds one because kept is called only when a
            // sample has passed the old bound.
            if (extreme == 0) return values[FindFirstEqualWith<Isa>(values, flags, whole, extreme)];
        }
        return extreme;
    };
    // The strict comparisons leave the caller's bounds untouched for an empty run, or one with
    // only invalid samples.
    if (least < low) low = kept(least);
    if (greatest > high) high = kept(greatest);
    for (size_t i = whole; i < count; ++i) {
        if (kFlags && !flags[i]) continue;
        const Value v = values[i];
        // A NaN fails both comparisons and so changes neither bound, as in the lanes.
        if (v < low) low = v;
        if (v > high) high = v;
    }
}

template <class Isa, bool kFlags>
void FoldSumWith(double& sum, int64_t& taken, const float* values, const BYTE* flags, size_t count)
{
    constexpr size_t kVectors = Isa::kVectors;
    constexpr size_t kLanes = Isa::kLanes;
    // Lanes and counters are started afresh for each block, which keeps the 32-bit counts small
    // and adds each block's subtotal to sum before the next begins.
    for (size_t start = 0; start < count; start += kBlock) {
        const size_t n = std::min(kBlock, count - start);
        const size_t whole = n / kChunk * kChunk;
        typename Isa::DoubleSum sums[kVectors];
        typename Isa::I invalid[kVectors];
        std::fill_n(invalid, kVectors, Isa::None());
        for (size_t i = start; i < start + whole; i += kChunk) {
            typename Isa::I masks[kVectors];
            if constexpr (kFlags) Isa::Invalid(flags + i, masks);
            for (size_t k = 0; k < kVectors; ++k) {
                if constexpr (!kFlags) masks[k] = Isa::None();
                // Only invalid samples are left out. A valid NaN or infinity enters the sum and
                // carries through to the result.
                Isa::Add(sums[k], Isa::Load(values + i + k * kLanes), masks[k]);
                if constexpr (kFlags) invalid[k] = Isa::Count(invalid[k], masks[k]);
            }
        }
        double lanes[kVectors * kLanes];
        int32_t counts[kVectors * kLanes];
        for (size_t k = 0; k < kVectors; ++k) {
            Isa::Store(lanes + k * kLanes, sums[k]);
            Isa::Store(counts + k * kLanes, invalid[k]);
        }
        // Takes all samples of the whole chunks as valid first, then subtracts the invalid ones
        // lane by lane.
        taken += static_cast<int64_t>(whole);
        for (size_t lane = 0; lane < kVectors * kLanes; ++lane) {
            sum += lanes[lane];
            taken -= counts[lane];
        }
        for (size_t i = start + whole; i < start + n; ++i) {
            if (kFlags && !flags[i]) continue;
            sum += values[i];
            ++taken;
        }
    }
}

template <class Isa, bool kFlags>
void GroupExtremesWith(const float* values, const BYTE* flags, size_t count, size_t size, float* minima,
                       float* maxima)
{
    constexpr size_t kVectors = Isa::kVectors;
    constexpr size_t kLanes = Isa::kLanes;
    constexpr float kNone = std::numeric_limits<float>::infinity();
    const typename Isa::F none = Isa::Splat(kNone);
    const typename Isa::F negativeNone = Isa::Splat(-kNone);
    // The lanes of the extremes of the chunks [at, end).
    auto lanesOf = [&](size_t at, size_t end, typename Isa::F& low, typename Isa::F& high) {
        low = none;
        high = negativeNone;
        for (; at < end; at += kChunk) {
            typename Isa::I masks[kVectors];
            if constexpr (kFlags) Isa::Invalid(flags + at, masks);
            else std::fill_n(masks, kVectors, Isa::None());
            for (size_t k = 0; k < kVectors; ++k) {
                const typename Isa::F v = Isa::Load(values + at + k * kLanes);
                // Infinities and NaN are treated like invalid samples, otherwise a single infinity
                // would become the extreme of its group.
                const typename Isa::I skipped = Isa::Or(masks[k], Isa::NotFinite(v));
                low = Isa::Lower(low, v, skipped);
                high = Isa::Raise(high, v, skipped);
            }
        }
    };
    size_t group = 0;
    size_t i = 0;
    // As many groups at once as a vector has lanes, their extremes stored
    // together.
    for (; i + size * kLanes <= count; i += size * kLanes, group += kLanes) {
        typename Isa::F lows[kLanes];
        typename Isa::F highs[kLanes];
        // The chunk loop stops only at or past the end of a group, so size must be a multiple of
        // 16, or a group would take in samples of the next. GroupExtremes checks this beforehand.
        for (size_t g = 0; g < kLanes; ++g) lanesOf(i + g * size, i + (g + 1) * size, lows[g], highs[g]);
        Isa::Store(minima + group, Isa::template EachOf<true>(lows));
        Isa::Store(maxima + group, Isa::template EachOf<false>(highs));
    }
    // The rest a group at a time; the last group's samples beyond its whole
    // chunks one at a time.
    for (; i < count; i += size, ++group) {
        // Only the last group can be short. For 200 samples in groups of 16, AVX2 does 8 groups
        // together, then 4 full ones and one of 8 samples: 13 results, which is the room minima
        // and maxima need.
        const size_t end = std::min(i + size, count);
        const size_t whole = i + (end - i) / kChunk * kChunk;
        typename Isa::F lows, highs;
        lanesOf(i, whole, lows, highs);
        float low = Isa::First(Isa::Least(lows));
        float high = Isa::First(Isa::Greatest(highs));
        for (size_t j = whole; j < end; ++j) {
            const float v = values[j];
            if ((kFlags && !flags[j]) || !std::isfinite(v)) continue;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // A group without a finite valid sample gets infinity as minimum and -infinity as maximum;
        // a minimum above the maximum thus marks it as empty.
        minima[group] = low;
        maxima[group] = high;
    }
}

// The AVX2 instances are compiled for AVX2 as a whole (flatten inlines
// every step into them); they run only where the processor has it.
template <class Value, bool kFlags>
__attribute__((target("avx2"), flatten)) void FoldStatisticsAvx2(RunStatistics<Value>& s, const Value* values,
                                                                    const BYTE* flags, size_t count, int64_t first)
{
    FoldStatisticsWith<Avx2, Value, kFlags>(s, values, flags, count, first);
}

template <class Value, bool kFlags>
__attribute__((target("avx2"), flatten)) void FoldMinMaxAvx2(Value& low, Value& high, const Value* values,
                                                                const BYTE* flags, size_t count)
{
    FoldMinMaxWith<Avx2, Value, kFlags>(low, high, values, flags, count);
}

template <bool kFlags>
__attribute__((target("avx2"), flatten)) void FoldSumAvx2(double& sum, int64_t& taken, const float* values,
                                                             const BYTE* flags, size_t count)
{
    FoldSumWith<Avx2, kFlags>(sum, taken, values, flags, count);
}

template <bool kFlags>
__attribute__((target("avx2"), flatten)) void GroupExtremesAvx2(const float* values, const BYTE* flags, size_t count,
                                                                   size_t size, float* minima, float* maxima)
{
    GroupExtremesWith<Avx2, kFlags>(values, flags, count, size, minima, maxima);
}

__attribute__((target("avx2"), flatten)) size_t FindFirstEqualAvx2(const float* values, const BYTE* flags,
                                                                      size_t count, float value)
{
    return FindFirstEqualWith<Avx2>(values, flags, count, value);
}

template <class Value>
void FoldStatisticsOf(RunStatistics<Value>& s, const Value* values, const BYTE* flags, size_t count, int64_t first,
                      InstructionSet set)
{
    // Flags all set change nothing but cost a mask per chunk: a run with no
    // invalid sample (the common case) is folded as one without flags.
    if (flags && FindFirstInvalid(flags, count) == count) flags = nullptr;
    // The flags pointer and the kFlags argument must agree: an instance with kFlags set loads from
    // flags without a null check.
    if (UseAvx2(set)) {
        if (flags) FoldStatisticsAvx2<Value, true>(s, values, flags, count, first);
        else FoldStatisticsAvx2<Value, false>(s, values, flags, count, first);
    } else if (flags) {
        FoldStatisticsWith<Sse2, Value, true>(s, values, flags, count, first);
    } else {
        FoldStatisticsWith<Sse2, Value, false>(s, values, flags, count, first);
    }
}

// Unlike FoldStatisticsOf, this does not look for flags that are all set; such a run goes through
// the masked instance and gives the same bounds.
template <class Value>
void FoldMinMaxOf(Value& low, Value& high, const Value* values, const BYTE* flags, size_t count, InstructionSet set)
{
    if (UseAvx2(set)) {
        if (flags) FoldMinMaxAvx2<Value, true>(low, high, values, flags, count);
        else FoldMinMaxAvx2<Value, false>(low, high, values, flags, count);
    } else if (flags) {
        FoldMinMaxWith<Sse2, Value, true>(low, high, values, flags, count);
    } else {
        FoldMinMaxWith<Sse2, Value, false>(low, high, values, flags, count);
    }
}

}  // namespace

// Adds to what statistics already holds, so a long series can be folded in consecutive calls. The
// argument first is the index of values[0]: with first 10000, a new minimum at position 4103 of
// the run is recorded as 14103.
void FoldStatistics(RunStatistics<float>& statistics, const float* values, const BYTE* flags, size_t count,
                    int64_t first, InstructionSet set)
{
    FoldStatisticsOf(statistics, values, flags, count, first, set);
}

void FoldStatistics(RunStatistics<int32_t>& statistics, const int32_t* values, const BYTE* flags, size_t count,
                    int64_t first, InstructionSet set)
{
    FoldStatisticsOf(statistics, values, flags, count, first, set);
}

// Both low and high are input and output: they only ever widen. Infinite samples count here,
// unlike in GroupExtremes.
void FoldMinMax(float& low, float& high, const float* values, const BYTE* flags, size_t count, InstructionSet set)
{
    FoldMinMaxOf(low, high, values, flags, count, set);
}

void FoldMinMax(int32_t& low, int32_t& high, const int32_t* values, const BYTE* flags, size_t count,
                InstructionSet set)
{
    FoldMinMaxOf(low, high, values, flags, count, set);
}

// Both sum and taken are added to and not reset, so the caller sets their starting values. A run
// without valid samples leaves taken as it was, which matters to anyone dividing by it.
void FoldSum(double& sum, int64_t& taken, const float* values, const BYTE* flags, size_t count, InstructionSet set)
{
    if (UseAvx2(set)) {
        if (flags) FoldSumAvx2<true>(sum, taken, values, flags, count);
        else FoldSumAvx2<false>(sum, taken, values, flags, count);
    } else if (flags) {
        FoldSumWith<Sse2, true>(sum, taken, values, flags, count);
    } else {
        FoldSumWith<Sse2, false>(sum, taken, values, flags, count);
    }
}

// The result is a position within values, or count if no valid sample is equal.
size_t FindFirstEqual(const float* values, const BYTE* flags, size_t count, float value, InstructionSet set)
{
    return UseAvx2(set) ? FindFirstEqualAvx2(values, flags, count, value)
                        : FindFirstEqualWith<Sse2>(values, flags, count, value);
}

namespace {

// The index of the first flag that is set (kSet) or clear, or count.
template <bool kSet>
size_t FindFirstFlag(const BYTE* flags, size_t count)
{
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(flags + i));
        const unsigned zero = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
        // Inverting sets the upper 16 bits as well, so they are masked off. Without that, 16 clear
        // flags would give 0xFFFF0000 and report a match at position 16 of the chunk.
        const unsigned found = kSet ? ~zero & 0xFFFFu : zero;
        if (found) return i + static_cast<size_t>(__builtin_ctz(found));
    }
    for (; i < count; ++i) {
        // Any nonzero byte counts as set, which matches the comparison with 0 in the vector loop.
        if ((flags[i] != 0) == kSet) return i;
    }
    return count;
}

} // namespace

size_t FindFirstValid(const BYTE* flags, size_t count) { return FindFirstFlag<true>(flags, count); }

// A result equal to count means that all flags are set; FoldStatisticsOf uses this to drop the
// flags.
size_t FindFirstInvalid(const BYTE* flags, size_t count) { return FindFirstFlag<false>(flags, count); }

void GroupExtremes(const float* values, const BYTE* flags, size_t count, size_t size, float* minima, float* maxima,
                   InstructionSet set)
{
    // On such a size nothing is written to minima or maxima. Zero is tested by itself because 0 %
    // kExtremesChunk is 0 and would pass the second test, and the group loops would then not
    // advance.
    if (size == 0 || size % kExtremesChunk != 0) return;
    if (UseAvx2(set)) {
        if (flags) GroupExtremesAvx2<true>(values, flags, count, size, minima, maxima);
        else GroupExtremesAvx2<false>(values, flags, count, size, minima, maxima);
    } else if (flags) {
        GroupExtremesWith<Sse2, true>(values, flags, count, size, minima, maxima);
    } else {
        GroupExtremesWith<Sse2, false>(values, flags, count, size, minima, maxima);
    }
}

} // namespace dataarray
