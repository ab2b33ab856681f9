/*
 * Adds, subtracts, multiplies or divides float samples, array with array or array with scalar, in
 * SSE2 or AVX2 loops with a plain loop for the rest. The public functions choose the operand
 * shape, a dispatch function picks the instruction set, and WithStep turns the step into a
 * template argument. Three loops share this path: Run follows validity flags, RunFinished takes
 * operands known to be valid and writes flags, and RunValues writes values alone.
 * FinishFloatValues stands apart and applies flags to values already computed. Where flags are
 * written, a sample flagged 0 holds the value 0.
 */
#include "mathlang/kernels/FloatSteps.h"

#include <immintrin.h>

#include <cstring>
#include <type_traits>

// The AVX2 steps pass 256-bit values between functions that are all inlined
// into one AVX2 function, so no call crosses the two calling conventions.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace mathkernels {

namespace {

// Both instruction sets fill a chunk exactly, as kVectors times kLanes: 4 x 4 for Sse2 and 2 x 8
// for Avx2. Another size would break the pairing of flag bytes with lanes.
constexpr size_t kChunk = 16;   // samples per step: one load of 16 flags

// Where the operands come from: two arrays, or an array and a scalar.
enum class Shape { kArrays, kScalarFirst, kScalarSecond };

// Single-precision steps give the rules' values: each rule works in double
// and rounds once, and for these four operations that rounds the same.
template <FloatStep step, class F, class Isa>
F Combine(F x, F y)
{
    if constexpr (step == FloatStep::kAdd) return Isa::Add(x, y);
    else if constexpr (step == FloatStep::kSubtract) return Isa::Subtract(x, y);
    else if constexpr (step == FloatStep::kMultiply) return Isa::Multiply(x, y);
    else return Isa::Divide(x, y);
}

// Sse2 and Avx2 offer the same members, so a loop written once runs on either. A mask lane is all
// ones or all zeros, and the packing, expanding and masked storing rely on that.
struct Sse2 {
    static constexpr size_t kVectors = 4;
    static constexpr size_t kLanes = 4;
    using F = __m128;

    static F Load(const float* p) { return _mm_loadu_ps(p); }
    static F Splat(float v) { return _mm_set1_ps(v); }
    static F Add(F x, F y) { return _mm_add_ps(x, y); }
    static F Subtract(F x, F y) { return _mm_sub_ps(x, y); }
    static F Multiply(F x, F y) { return _mm_mul_ps(x, y); }
    static F Divide(F x, F y) { return _mm_div_ps(x, y); }
    // Bytes set where the lanes of 16 masks are.
    static __m128i Bytes(const F (&m)[kVectors])
    {
        // Signed saturation keeps -1 as -1 and 0 as 0, so each 32-bit mask shrinks to a byte of
        // 0xFF or 0x00, in sample order.
        const __m128i a = _mm_packs_epi32(_mm_castps_si128(m[0]), _mm_castps_si128(m[1]));
        const __m128i b = _mm_packs_epi32(_mm_castps_si128(m[2]), _mm_castps_si128(m[3]));
        return _mm_packs_epi16(a, b);
    }
    // Bytes set where the lanes of the 16 values are zero.
    static __m128i ZeroBytes(const F (&v)[kVectors])
    {
        const __m128 zero = _mm_setzero_ps();
        // -0.0 compares equal to zero and so counts; a NaN does not.
        const F m[kVectors] = {_mm_cmpeq_ps(v[0], zero), _mm_cmpeq_ps(v[1], zero), _mm_cmpeq_ps(v[2], zero),
                               _mm_cmpeq_ps(v[3], zero)};
        return Bytes(m);
    }
    // Only a NaN is unordered with itself; infinities are not caught.
    static F NotANumber(F v) { return _mm_cmpunord_ps(v, v); }
    // The lanes of 16 byte masks.
    static void Expand(__m128i bytes, F (&masks)[kVectors])
    {
        // Doubling first bytes and then words repeats each byte four times, so 0xFF becomes a full
        // 32-bit mask. masks[0] covers samples 0 to 3, masks[3] samples 12 to 15.
        const __m128i low = _mm_unpacklo_epi8(bytes, bytes);
        const __m128i high = _mm_unpackhi_epi8(bytes, bytes);
        masks[0] = _mm_castsi128_ps(_mm_unpacklo_epi16(low, low));
        masks[1] = _mm_castsi128_ps(_mm_unpackhi_epi16(low, low));
        masks[2] = _mm_castsi128_ps(_mm_unpacklo_epi16(high, high));
        masks[3] = _mm_castsi128_ps(_mm_unpackhi_epi16(high, high));
    }
    // andnot inverts its first operand, so lanes with the mask set are stored as +0.0.
    static void StoreUnless(float* p, F mask, F v) { _mm_storeu_ps(p, _mm_andnot_ps(mask, v)); }
    static void Store(float* p, F v) { _mm_storeu_ps(p, v); }
};

// Lets a single function use AVX2 intrinsics without the whole file being built for AVX2.
#define VEXLO_AVX2 __attribute__((target("avx2")))

struct Avx2 {
    static constexpr size_t kVectors = 2;
    static constexpr size_t kLanes = 8;
    using F = __m256;

    VEXLO_AVX2 static F Load(const float* p) { return _mm256_loadu_ps(p); }
    VEXLO_AVX2 static F Splat(float v) { return _mm256_set1_ps(v); }
    VEXLO_AVX2 static F Add(F x, F y) { return _mm256_add_ps(x, y); }
    VEXLO_AVX2 static F Subtract(F x, F y) { return _mm256_sub_ps(x, y); }
    VEXLO_AVX2 static F Multiply(F x, F y) { return _mm256_mul_ps(x, y); }
    VEXLO_AVX2 static F Divide(F x, F y) { return _mm256_div_ps(x, y); }
    VEXLO_AVX2 static __m128i Bytes(const F (&m)[kVectors])
    {
        const __m256i first = _mm256_castps_si256(m[0]);
        const __m256i second = _mm256_castps_si256(m[1]);
        // The halves are split and packed with 128-bit instructions, because the 256-bit pack
        // works within each half and would leave the samples out of order.
        const __m128i a = _mm_packs_epi32(_mm256_castsi256_si128(first), _mm256_extracti128_si256(first, 1));
        const __m128i b = _mm_packs_epi32(_mm256_castsi256_si128(second), _mm256_extracti128_si256(second, 1));
        return _mm_packs_epi16(a, b);
    }
    VEXLO_AVX2 static __m128i ZeroBytes(const F (&v)[kVectors])
    {
        const __m256 zero = _mm256_setzero_ps();
        const F m[kVectors] = {_mm256_cmp_ps(v[0], zero, _CMP_EQ_OQ), _mm256_cmp_ps(v[1], zero, _CMP_EQ_OQ)};
        return Bytes(m);
    }
    VEXLO_AVX2 static F NotANumber(F v) { return _mm256_cmp_ps(v, v, _CMP_UNORD_Q); }
    VEXLO_AVX2 static void Expand(__m128i bytes, F (&masks)[kVectors])
    {
        // Sign extension widens 0xFF to 32 ones. It reads only the low 8 bytes, so the upper 8 are
        // moved down for the second mask.
        masks[0] = _mm256_castsi256_ps(_mm256_cvtepi8_epi32(bytes));
        masks[1] = _mm256_castsi256_ps(_mm256_cvtepi8_epi32(_mm_unpackhi_epi64(bytes, bytes)));
    }
    VEXLO_AVX2 static void StoreUnless(float* p, F mask, F v) { _mm256_storeu_ps(p, _mm256_andnot_ps(mask, v)); }
    VEXLO_AVX2 static void Store(float* p, F v) { _mm256_storeu_ps(p, v); }
};

// With scrub, a value that is not a number is made invalid too, as the
// last pass of a result does.
template <class Isa, FloatStep step, Shape shape, bool scrub = false>
void Run(const float* a, const BYTE* aFlags, const float* b, const BYTE* bFlags, float scalar, float* values,
         BYTE* flags, size_t count)
{
    using F = typename Isa::F;
    constexpr size_t kVectors = Isa::kVectors;
    constexpr size_t kLanes = Isa::kLanes;
    const F constant = Isa::Splat(scalar);
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi8(1);
    size_t i = 0;
    // Whole chunks only: 35 samples take two passes and leave 3 for the loop after this one. Each
    // pass loads its inputs before it stores, so values may be the same buffer as a or b, and
    // flags the same as aFlags or bFlags. Buffers that overlap at an offset could be overwritten
    // before they are read.
    for (; i + kChunk <= count; i += kChunk) {
        // A flag byte of 0 turns into 0xFF and other values into 0x00, so a flag of 2 counts as
        // valid too.
        __m128i invalid = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(aFlags + i)), zero);
        if constexpr (shape == Shape::kArrays)
            invalid = _mm_or_si128(invalid, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bFlags + i)), zero));
        F x[kVectors], y[kVectors];
        for (size_t k = 0; k < kVectors; ++k) {
            // The shape is a compile-time constant, so with a scalar operand the load from b,
            // which is then null, is not reached.
            const F array = Isa::Load(a + i + k * kLanes);
            x[k] = shape == Shape::kScalarFirst ? constant : array;
            y[k] = shape == Shape::kArrays ? Isa::Load(b + i + k * kLanes) : (shape == Shape::kScalarFirst ? array : constant);
        }
        // The divisor is y, whichever operand that is: a zero scalar in second place makes each
        // sample invalid. The division below still runs in those lanes, and its result is masked
        // away on storing.
        if constexpr (step == FloatStep::kDivide) invalid = _mm_or_si128(invalid, Isa::ZeroBytes(y));
        F v[kVectors];
        for (size_t k = 0; k < kVectors; ++k) v[k] = Combine<step, F, Isa>(x[k], y[k]);
        if constexpr (scrub) {
            F bad[kVectors];
            // Overflow to infinity stays valid; infinity minus infinity, or 0 times infinity,
            // becomes invalid.
            for (size_t k = 0; k < kVectors; ++k) bad[k] = Isa::NotANumber(v[k]);
            invalid = _mm_or_si128(invalid, Isa::Bytes(bad));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(flags + i), _mm_andnot_si128(invalid, one));
        F masks[kVectors];
        Isa::Expand(invalid, masks);
        for (size_t k = 0; k < kVectors; ++k) Isa::StoreUnless(values + i + k * kLanes, masks[k], v[k]);
    }
    // The rest goes through the rules one sample at a time, with ok carrying the validity that the
    // masks carry above.
    for (; i < count; ++i) {
        const float x = shape == Shape::kScalarFirst ? scalar : a[i];
        const float y = shape == Shape::kArrays ? b[i] : (shape == Shape::kScalarFirst ? a[i] : scalar);
        bool ok = aFlags[i] != 0 && (shape != Shape::kArrays || bFlags[i] != 0);
        float value = 0.0f;
        if constexpr (step == FloatStep::kAdd) value = rules::FloatAdd::Apply(x, y, ok);
        else if constexpr (step == FloatStep::kSubtract) value = rules::FloatSubtract::Apply(x, y, ok);
        else if constexpr (step == FloatStep::kMultiply) value = rules::FloatMultiply::Apply(x, y, ok);
        else value = rules::FloatDivide::Apply(x, y, ok);
        // A NaN is the one value that differs from itself. Options such as -ffast-math would let
        // the compiler drop this test.
        if (scrub && value != value) ok = false;
        values[i] = ok ? value : 0.0f;
        flags[i] = ok ? 1 : 0;
    }
}

template <class Isa, FloatStep step, Shape shape>
void RunValues(const float* a, const float* b, float scalar, float* values, size_t count)
{
    using F = typename Isa::F;
    constexpr size_t kLanes = Isa::kLanes;
    const F constant = Isa::Splat(scalar);
    size_t i = 0;
    // Steps by one vector and not by a chunk, as there are no flag bytes to line up: 20 samples
    // take five SSE2 passes, or two AVX2 passes and 4 single samples.
    for (; i + kLanes <= count; i += kLanes) {
        const F array = Isa::Load(a + i);
        const F x = shape == Shape::kScalarFirst ? constant : array;
        const F y = shape == Shape::kArrays ? Isa::Load(b + i) : (shape == Shape::kScalarFirst ? array : constant);
        Isa::Store(values + i, Combine<step, F, Isa>(x, y));
    }
    for (; i < count; ++i) {
        const float x = shape == Shape::kScalarFirst ? scalar : a[i];
        const float y = shape == Shape::kArrays ? b[i] : (shape == Shape::kScalarFirst ? a[i] : scalar);
        // The rules ask for an ok flag, which is dropped here as no flags are stored. Division
        // does not use its rule, so that a zero divisor gives what the vector lanes give: infinity
        // for 1 / 0, a NaN for 0 / 0.
        bool ok = true;
        if constexpr (step == FloatStep::kAdd) values[i] = rules::FloatAdd::Apply(x, y, ok);
        else if constexpr (step == FloatStep::kSubtract) values[i] = rules::FloatSubtract::Apply(x, y, ok);
        else if constexpr (step == FloatStep::kMultiply) values[i] = rules::FloatMultiply::Apply(x, y, ok);
        else values[i] = static_cast<float>(static_cast<double>(x) / y);
    }
}

// A step over valid operands and the last pass of a result at once: each
// value stored with the flag 1, or, when scrubbing, 0 with the flag 0 where
// it is not a number.
template <class Isa, FloatStep step, Shape shape, bool scrub>
void RunFinished(const float* a, const float* b, float scalar, float* values, BYTE* flags, size_t count)
{
    using F = typename Isa::F;
    constexpr size_t kVectors = Isa::kVectors;
    constexpr size_t kLanes = Isa::kLanes;
    const F constant = Isa::Splat(scalar);
    const __m128i one = _mm_set1_epi8(1);
    size_t i = 0;
    // The divisor is not tested, in contrast to Run: 1 / 0 is stored as infinity with the flag 1,
    // and 0 / 0 becomes 0 with the flag 0 only when scrubbing.
    for (; i + kChunk <= count; i += kChunk) {
        F v[kVectors];
        for (size_t k = 0; k < kVectors; ++k) {
            const F array = Isa::Load(a + i + k * kLanes);
            const F x = shape == Shape::kScalarFirst ? constant : array;
            const F y = shape == Shape::kArrays ? Isa::Load(b + i + k * kLanes) : (shape == Shape::kScalarFirst ? array : constant);
            v[k] = Combine<step, F, Isa>(x, y);
        }
        if constexpr (scrub) {
            F bad[kVectors];
            for (size_t k = 0; k < kVectors; ++k) bad[k] = Isa::NotANumber(v[k]);
            // The NaN masks serve twice: packed to bytes for the flags, and as they are for the
            // values.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(flags + i), _mm_andnot_si128(Isa::Bytes(bad), one));
            for (size_t k = 0; k < kVectors; ++k) Isa::StoreUnless(values + i + k * kLanes, bad[k], v[k]);
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(flags + i), one);
            for (size_t k = 0; k < kVectors; ++k) Isa::Store(values + i + k * kLanes, v[k]);
        }
    }
    if (i < count) {
        // RunValues computes the remaining values, and the loop below then scrubs and flags them
        // in place. b is null in the scalar shapes, so no offset is added to it there.
        RunValues<Isa, step, shape>(a + i, shape == Shape::kArrays ? b + i : nullptr, scalar, values + i, count - i);
        for (; i < count; ++i) {
            const bool ok = !scrub || values[i] == values[i];
            values[i] = ok ? values[i] : 0.0f;
            flags[i] = ok ? 1 : 0;
        }
    }
}

template <FloatStep step, Shape shape, bool scrub>
__attribute__((target("avx2"), flatten)) void RunFinishedAvx2(const float* a, const float* b, float scalar,
                                                                 float* values, BYTE* flags, size_t count)
{
    RunFinished<Avx2, step, shape, scrub>(a, b, scalar, values, flags, count);
}

template <FloatStep step, Shape shape>
__attribute__((target("avx2"), flatten)) void RunValuesAvx2(const float* a, const float* b, float scalar,
                                                               float* values, size_t count)
{
    RunValues<Avx2, step, shape>(a, b, scalar, values, count);
}

// The AVX2 instance is compiled for AVX2 as a whole (flatten inlines every
// step into it); it runs only where the processor has it.
template <FloatStep step, Shape shape, bool scrub>
__attribute__((target("avx2"), flatten)) void RunAvx2(const float* a, const BYTE* aFlags, const float* b,
                                                         const BYTE* bFlags, float scalar, float* values, BYTE* flags,
                                                         size_t count)
{
    Run<Avx2, step, shape, scrub>(a, aFlags, b, bFlags, scalar, values, flags, count);
}

// Calls run with the step as a compile-time constant.
template <class Run>
void WithStep(FloatStep step, Run run)
{
    // The constant travels in the argument's type, so a generic lambda is instantiated once for
    // each step. A value outside the four calls nothing and leaves the outputs untouched.
    switch (step) {
    case FloatStep::kAdd:
        return run(std::integral_constant<FloatStep, FloatStep::kAdd>());
    case FloatStep::kSubtract:
        return run(std::integral_constant<FloatStep, FloatStep::kSubtract>());
    case FloatStep::kMultiply:
        return run(std::integral_constant<FloatStep, FloatStep::kMultiply>());
    case FloatStep::kDivide:
        return run(std::integral_constant<FloatStep, FloatStep::kDivide>());
    }
}

template <Shape shape>
void Dispatch(FloatStep step, const float* a, const BYTE* aFlags, const float* b, const BYTE* bFlags, float scalar,
              bool scrub, float* values, BYTE* flags, size_t count, dataarray::InstructionSet set)
{
    const bool avx2 = dataarray::UseAvx2(set);
    auto run = [&](auto stepConstant) {
        // Taken from the type and not from the parameter, which makes it usable as a template
        // argument.
        constexpr FloatStep kStep = decltype(stepConstant)::value;
        if (avx2) {
            // Four steps, two instruction sets and scrub on or off make 16 compiled loops for each
            // shape.
            if (scrub) RunAvx2<kStep, shape, true>(a, aFlags, b, bFlags, scalar, values, flags, count);
            else RunAvx2<kStep, shape, false>(a, aFlags, b, bFlags, scalar, values, flags, count);
        } else if (scrub) {
            Run<Sse2, kStep, shape, true>(a, aFlags, b, bFlags, scalar, values, flags, count);
        } else {
            Run<Sse2, kStep, shape, false>(a, aFlags, b, bFlags, scalar, values, flags, count);
        }
    };
    WithStep(step, run);
}

template <Shape shape>
void DispatchValues(FloatStep step, const float* a, const float* b, float scalar, float* values, size_t count,
                    dataarray::InstructionSet set)
{
    const bool avx2 = dataarray::UseAvx2(set);
    auto run = [&](auto stepConstant) {
        constexpr FloatStep kStep = decltype(stepConstant)::value;
        if (avx2) RunValuesAvx2<kStep, shape>(a, b, scalar, values, count);
        else RunValues<Sse2, kStep, shape>(a, b, scalar, values, count);
    };
    WithStep(step, run);
}

template <Shape shape>
void DispatchFinished(FloatStep step, const float* a, const float* b, float scalar, bool scrub, float* values,
                      BYTE* flags, size_t count, dataarray::InstructionSet set)
{
    const bool avx2 = dataarray::UseAvx2(set);
    auto run = [&](auto stepConstant) {
        constexpr FloatStep kStep = decltype(stepConstant)::value;
        if (avx2) {
            if (scrub) RunFinishedAvx2<kStep, shape, true>(a, b, scalar, values, flags, count);
            else RunFinishedAvx2<kStep, shape, false>(a, b, scalar, values, flags, count);
        } else if (scrub) {
            RunFinished<Sse2, kStep, shape, true>(a, b, scalar, values, flags, count);
        } else {
            RunFinished<Sse2, kStep, shape, false>(a, b, scalar, values, flags, count);
        }
    };
    WithStep(step, run);
}

}  // namespace

void ApplyFinishedFloatValues(FloatStep step, const float* a, const float* b, float scalar, bool scalarFirst,
                              bool scrub, float* values, BYTE* flags, size_t count, dataarray::InstructionSet set)
{
    // A non-null b selects the array shape, and scalar and scalarFirst are then ignored. The order
    // matters for subtraction and division: with scalar 10 and a sample of 4, subtraction gives 6
    // when scalarFirst is set and -6 when it is not. The operands must be known to be valid, since
    // no flags come in.
    if (b) DispatchFinished<Shape::kArrays>(step, a, b, scalar, scrub, values, flags, count, set);
    else if (scalarFirst) DispatchFinished<Shape::kScalarFirst>(step, a, nullptr, scalar, scrub, values, flags, count, set);
    else DispatchFinished<Shape::kScalarSecond>(step, a, nullptr, scalar, scrub, values, flags, count, set);
}

void ApplyFloatValues(FloatStep step, const float* a, const float* b, float scalar, bool scalarFirst, float* values,
                      size_t count, dataarray::InstructionSet set)
{
    // The shape is chosen as in ApplyFinishedFloatValues, but NaN and infinity stay in the results
    // unmarked; FinishFloatValues can flag and scrub them afterwards.
    if (b) DispatchValues<Shape::kArrays>(step, a, b, scalar, values, count, set);
    else if (scalarFirst) DispatchValues<Shape::kScalarFirst>(step, a, nullptr, scalar, values, count, set);
    else DispatchValues<Shape::kScalarSecond>(step, a, nullptr, scalar, values, count, set);
}

void ApplyFloatStep(FloatStep step, const float* a, const BYTE* aFlags, const float* b, const BYTE* bFlags,
                    float* values, BYTE* flags, size_t count, dataarray::InstructionSet set, bool scrub)
{
    Dispatch<Shape::kArrays>(step, a, aFlags, b, bFlags, 0.0f, scrub, values, flags, count, set);
}

void ApplyFloatStep(FloatStep step, const float* a, const BYTE* aFlags, float scalar, bool scalarFirst, float* values,
                    BYTE* flags, size_t count, dataarray::InstructionSet set, bool scrub)
{
    // The scalar has no flag and is taken as valid, so an invalid one must be dealt with before
    // the call.
    if (scalarFirst)
        Dispatch<Shape::kScalarFirst>(step, a, aFlags, nullptr, nullptr, scalar, scrub, values, flags, count, set);
    else
        Dispatch<Shape::kScalarSecond>(step, a, aFlags, nullptr, nullptr, scalar, scrub, values, flags, count, set);
}

// Works in place on values and writes matching flags. A sample is kept when its valid byte is not
// 0, a null valid keeping them all, and, with scrub, when it is not a NaN. Values 5, NaN, 7 with
// valid 1, 1, 0 and scrub come out as 5, 0, 0 with flags 1, 0, 0.
void FinishFloatValues(float* values, const BYTE* valid, bool scrub, BYTE* flags, size_t count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi8(1);
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        // All ones in the bytes of the samples kept.
        const __m128i kept =
            valid ? _mm_xor_si128(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(valid + i)), zero),
                                  _mm_set1_epi8(-1))
                  : _mm_set1_epi8(-1);
        const __m128i low = _mm_unpacklo_epi8(kept, kept);
        const __m128i high = _mm_unpackhi_epi8(kept, kept);
        const __m128i masks[4] = {_mm_unpacklo_epi16(low, low), _mm_unpackhi_epi16(low, low),
                                  _mm_unpacklo_epi16(high, high), _mm_unpackhi_epi16(high, high)};
        __m128i lanes[4];
        for (int k = 0; k < 4; ++k) {
            const __m128 v = _mm_loadu_ps(values + i + 4 * k);
            // Ones mean keep here, the opposite of the invalid masks in Run, so a plain and takes
            // the place of andnot.
            __m128 ok = _mm_castsi128_ps(masks[k]);
            if (scrub) ok = _mm_and_ps(ok, _mm_cmpord_ps(v, v));
            _mm_storeu_ps(values + i + 4 * k, _mm_and_ps(v, ok));
            lanes[k] = _mm_castps_si128(ok);
        }
        // Packed only after scrubbing, so a dropped NaN clears its flag as well as its value.
        const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(lanes[0], lanes[1]), _mm_packs_epi32(lanes[2], lanes[3]));
        // The valid bytes of this pass are already loaded, so flags may be the same buffer as
        // valid.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(flags + i), _mm_and_si128(bytes, one));
    }
    for (; i < count; ++i) {
        const float value = values[i];
        const bool ok = (!valid || valid[i] != 0) && (!scrub || value == value);
        values[i] = ok ? value : 0.0f;
        flags[i] = ok ? 1 : 0;
    }
}

}  // namespace mathkernels
