// The float operator kernels, the chain of them for
// ('Engine Speed' * 2 + 'Throttle Pos') / 3, and a range mean over 10 million
// samples, each beside the best plain loop over the same buffers: SSE2,
// without a branch per sample, results into storage reused between
// repetitions. Prints the times, the ratios and whether the answers agree
// bit for bit.
#include <windows.h>
#include <emmintrin.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "BestTime.h"
#include "core/AppContext.h"
#include "data/DataTypeRegistry.h"
#include "mathlang/eval/FusedArithmetic.h"
#include "mathlang/kernels/ElementRules.h"
#include "mathlang/kernels/KernelShapes.h"
#include "mathlang/kernels/RangeKernels.h"

using namespace mathkernels;
namespace r = mathkernels::rules;

namespace {

// The SSE2 loops take 16 samples a step and have no loop for a remainder, so this must stay a
// multiple of 16 (10,000,000 / 16 = 625,000 steps). With any other count the last step would read
// and write past the ends of the buffers. The heading printed by main spells the number out and
// has to be changed with it.
constexpr uint32_t kSamples = 10000000;
constexpr double kRate = 1000.0;
constexpr int kRepeats = 5;

std::unique_ptr<COperand> MakeChannel(float scale)
{
    ArrayOperandSpec spec;
    spec.typeName = FloatType::Name();
    spec.rate = kRate;
    spec.count = kSamples;
    // The factor 1000000.0 makes the product a double; in uint32_t it would overflow. At 1000
    // samples a second each sample spans 1000 time units, so the data ends at 10,000,000,000.
    spec.dataEnd = kSamples * 1000000.0 / kRate;
    spec.rangeEnd = spec.dataEnd;
    auto operand = std::make_unique<CArrayOperand>(spec);
    TypedBuffer<FloatType> buffer(operand.get(), kValuesAndFlagsChanged);
    for (uint32_t i = 0; i < buffer.Count(); ++i) {
        // The ramp restarts every 9000 samples, so a zero comes back at 0, 9000, 18000 and so on.
        // These are the zero divisors of the divide test. With scale 0.01 the values run from 0 to
        // about 89.99.
        buffer.Values()[i] = scale * static_cast<float>(i % 9000);
        // Samples 0, 97, 194 and so on are invalid. As 97 is 6 x 16 + 1, the invalid sample moves
        // one place along the 16-sample step each time, so every lane of the SSE2 loops gets its
        // share.
        buffer.Flags()[i] = (i % 97) != 0;
    }
    return operand;
}

std::unique_ptr<COperand> Scalar(float value)
{
    auto operand = std::make_unique<CScalarOperand>(FloatType::Name(), std::string());
    WriteScalar<FloatType>(operand.get(), value);
    return operand;
}

// Result storage reused by every repetition of the plain loops.
struct Plain {
    // Building the vectors writes zeros to all of both, so their pages are already in memory when
    // the first timed pass starts.
    std::vector<float> values = std::vector<float>(kSamples);
    std::vector<BYTE> flags = std::vector<BYTE>(kSamples);
};

// One SSE2 pass: out = step(a, b) where both flags are set (and, when
// asked, b is not zero), else 0 with flag 0. A null b.flags: b is a scalar.
template <class Step>
void SsePass(const float* a, const BYTE* aFlags, const float* b, const BYTE* bFlags, float scalar, bool divisor,
             Plain& out, Step step)
{
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi8(1);
    const __m128 constant = _mm_set1_ps(scalar);
    for (uint32_t i = 0; i < kSamples; i += 16) {
        // Comparing with zero gives 0xFF for a flag of 0 and 0x00 for any other flag value, so the
        // mask marks the samples to drop.
        __m128i invalid = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(aFlags + i)), zero);
        if (bFlags) invalid = _mm_or_si128(invalid, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bFlags + i)), zero));
        __m128 y[4];
        // Four vectors of four floats match the 16 flags of this step. In the scalar case b is not
        // read at all, which is why callers may pass null for both b pointers.
        for (int k = 0; k < 4; ++k) y[k] = bFlags ? _mm_loadu_ps(b + i + 4 * k) : constant;
        if (divisor) {
            const __m128 z = _mm_setzero_ps();
            // A comparison leaves each 32-bit lane at 0 or -1, and packing with signed saturation
            // keeps both values while it narrows them. Two rounds of packing turn 16 lanes into 16
            // bytes in sample order, ready to join the flag mask. Negative zero counts as zero
            // here too.
            const __m128i low = _mm_packs_epi32(_mm_castps_si128(_mm_cmpeq_ps(y[0], z)), _mm_castps_si128(_mm_cmpeq_ps(y[1], z)));
            const __m128i high = _mm_packs_epi32(_mm_castps_si128(_mm_cmpeq_ps(y[2], z)), _mm_castps_si128(_mm_cmpeq_ps(y[3], z)));
            invalid = _mm_or_si128(invalid, _mm_packs_epi16(low, high));
        }
        // Computes (not invalid) and 1, so a flag comes out as exactly 0 or 1 whatever nonzero
        // value came in. SameAs compares the flag bytes, so another nonzero value would count as a
        // difference.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.flags.data() + i), _mm_andnot_si128(invalid, one));
        // Interleaving the mask with itself doubles each byte, and doing it again makes four
        // copies, a full 32-bit mask per sample. Byte 5, for instance, becomes lane 1 of masks[1],
        // beside the float of sample 5.
        const __m128i bytesLow = _mm_unpacklo_epi8(invalid, invalid), bytesHigh = _mm_unpackhi_epi8(invalid, invalid);
        const __m128i masks[4] = {_mm_unpacklo_epi16(bytesLow, bytesLow), _mm_unpackhi_epi16(bytesLow, bytesLow),
                                  _mm_unpacklo_epi16(bytesHigh, bytesHigh), _mm_unpackhi_epi16(bytesHigh, bytesHigh)};
        for (int k = 0; k < 4; ++k) {
            // The step runs on invalid lanes as well. A division by zero there gives an infinity
            // or NaN, which the mask then clears to +0, so no branch is needed.
            const __m128 v = step(_mm_loadu_ps(a + i + 4 * k), y[k]);
            _mm_storeu_ps(out.values.data() + i + 4 * k, _mm_andnot_ps(_mm_castsi128_ps(masks[k]), v));
        }
    }
}

bool SameAs(COperand* result, const Plain& plain)
{
    TypedBuffer<FloatType> out(result, kReadOnly);
    // The count is tested first, so a result of another length is never read by memcmp. Comparing
    // bytes is stricter than comparing floats: 0.0 and -0.0 differ here.
    return out.Count() == kSamples && std::memcmp(out.Values(), plain.values.data(), kSamples * sizeof(float)) == 0 &&
           std::memcmp(out.Flags(), plain.flags.data(), kSamples) == 0;
}

void Report(const char* name, double kernel, double loop, bool same)
{
    // The ratio is kernel time over loop time, so 12 ms beside 8 ms prints 1.50x and a figure
    // below 1 means that the kernel was faster.
    std::printf("%-46s %9.2f ms %9.2f ms %7.2fx%s\n", name, kernel, loop, kernel / loop, same ? "" : "  (answers differ)");
}

}  // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Only the fused pass can clear this and so change the exit code at the end; the other rows
    // just print their outcome.
    bool met = true;
    CDataTypeRegistry types;
    GetAppContext()->SetDataTypeRegistry(&types);
    {
        auto speed = MakeChannel(1.0f), throttle = MakeChannel(0.01f);
        auto two = Scalar(2.0f), three = Scalar(3.0f);
        CMathEvalContext evaluation;
        CMathCallContext context(evaluation, kRate, nullptr);
        TypedBuffer<FloatType> a(speed.get(), kReadOnly), b(throttle.get(), kReadOnly);
        // All the SSE2 array loops write into this one object. Each comparison must therefore come
        // after its own loop and before the next one overwrites the answers.
        Plain plain;
        std::printf("%-46s %12s %12s %8s\n", "10,000,000 float samples", "kernel", "SSE2 loop", "ratio");

        // One kernel at a time; the last result is kept for the comparison.
        auto timeKernel = [&](auto kernel, const MathOperandList& arguments, std::unique_ptr<COperand>& kept) {
            return BestMilliseconds(
                [&] {
                    kept.reset();   // the result goes before the next is made, as in a calculation
                    // The kernel returns a raw pointer that kept takes over. The result of the
                    // last repetition stays alive for SameAs.
                    kept.reset(kernel(context, arguments));
                },
                kRepeats);
        };
        std::unique_ptr<COperand> result;
        const double multiply = timeKernel(BinaryKernels<FloatType, FloatType, r::FloatMultiply>::ArrayScalar,
                                           {speed.get(), two.get()}, result);
        const double multiplyLoop = BestMilliseconds(
            [&] { SsePass(a.Values(), a.Flags(), nullptr, nullptr, 2.0f, false, plain, [](__m128 x, __m128 y) { return _mm_mul_ps(x, y); }); }, kRepeats);
        Report("multiply: array x scalar", multiply, multiplyLoop, SameAs(result.get(), plain));

        const double add = timeKernel(BinaryKernels<FloatType, FloatType, r::FloatAdd>::ArrayArray,
                                      {speed.get(), throttle.get()}, result);
        const double addLoop = BestMilliseconds(
            [&] { SsePass(a.Values(), a.Flags(), b.Values(), b.Flags(), 0.0f, false, plain, [](__m128 x, __m128 y) { return _mm_add_ps(x, y); }); }, kRepeats);
        Report("add: array + array", add, addLoop, SameAs(result.get(), plain));

        const double divide = timeKernel(BinaryKernels<FloatType, FloatType, r::FloatDivide>::ArrayArray,
                                         {speed.get(), throttle.get()}, result);
        // The divisor test matters where both inputs are valid but b is zero. At sample 9000 (9000
        // % 97 = 76, so valid) the division is 0 / 0, and the loop stores value 0 with flag 0
        // instead of a NaN.
        const double divideLoop = BestMilliseconds(
            [&] { SsePass(a.Values(), a.Flags(), b.Values(), b.Flags(), 0.0f, true, plain, [](__m128 x, __m128 y) { return _mm_div_ps(x, y); }); }, kRepeats);
        Report("divide: array / array (zero divisors)", divide, divideLoop, SameAs(result.get(), plain));

        // The chain of three kernels beside one pass for the whole expression.
        std::unique_ptr<COperand> chained;
        const double chain = BestMilliseconds(
            [&] {
                chained.reset();
                // The two intermediate results live until the end of the repetition, so the time
                // includes making and freeing them. That is the cost a single pass avoids.
                std::unique_ptr<COperand> doubled(BinaryKernels<FloatType, FloatType, r::FloatMultiply>::ArrayScalar(
                    context, {speed.get(), two.get()}));
                std::unique_ptr<COperand> sum(BinaryKernels<FloatType, FloatType, r::FloatAdd>::ArrayArray(
                    context, {doubled.get(), throttle.get()}));
                chained.reset(BinaryKernels<FloatType, FloatType, r::FloatDivide>::ArrayScalar(context, {sum.get(), three.get()}));
            },
            kRepeats);
        const double chainLoop = BestMilliseconds(
            [&] {
                // The steps keep the order and single-precision rounding of the separate kernels.
                // Multiplying by 1/3 instead of dividing by 3 could change the last bit and break
                // the comparison. At sample 100 the inputs are 100 and about 1, giving (200 + 1) /
                // 3 = 67.
                SsePass(a.Values(), a.Flags(), b.Values(), b.Flags(), 0.0f, false, plain, [](__m128 x, __m128 y) {
                    return _mm_div_ps(_mm_add_ps(_mm_mul_ps(x, _mm_set1_ps(2.0f)), y), _mm_set1_ps(3.0f));
                });
            },
            kRepeats);
        Report("(a * 2 + b) / 3: three kernels / one pass", chain, chainLoop, SameAs(chained.get(), plain));

        // The same expression as a calculation evaluates it: its steps held
        // back and computed together in one pass over blocks.
        auto shared = [&](const std::unique_ptr<COperand>& channel) -> std::unique_ptr<COperand> {
            // Gives the expression an operand of its own over the channel's array, because combine
            // takes ownership of what it is passed while speed and throttle must stay here for the
            // views a and b.
            return std::make_unique<CArrayOperand>(channel->GetArray(), 0.0, kSamples * 1000000.0 / kRate);
        };
        auto combine = [&](std::unique_ptr<COperand> left, std::unique_ptr<COperand> right, CFusedArithmetic::Step step) {
            std::unique_ptr<COperand> combined = CFusedArithmetic::Combine(left, right, step, evaluation);
            return combined;
        };
        // Read from the inside out: speed * 2, then + throttle, then / 3. Each combined operand
        // becomes the left side of the next step.
        std::unique_ptr<COperand> expression = combine(
            combine(combine(shared(speed), Scalar(2.0f), CFusedArithmetic::Step::kMultiply), shared(throttle),
                    CFusedArithmetic::Step::kAdd),
            Scalar(3.0f), CFusedArithmetic::Step::kDivide);
        // The cast gives null when the outermost operand is not a CFusedArithmetic, and Compute
        // could not then be called. The pointer owns nothing; expression must outlive its use.
        auto* fused = dynamic_cast<CFusedArithmetic*>(expression.get());
        if (!fused) {
            std::printf("the expression's steps were not held back\n");
            return 1;
        }
        std::unique_ptr<CArrayOperand> computed;
        const double fusedMs = BestMilliseconds(
            [&] {
                computed.reset();
                computed = fused->Compute(context, false);
            },
            kRepeats);
        // A null result counts as a wrong answer. The plain buffer still holds the output of the
        // one-pass chain loop, the last to write there.
        const bool fusedSame = computed && SameAs(computed.get(), plain);
        Report("(a * 2 + b) / 3: one fused pass / one pass", fusedMs, chainLoop, fusedSame);
        // Passing takes equal bits and at most one and a half times the loop's time: 12 ms beside
        // 10 ms passes, 16 ms does not.
        met = met && fusedSame && fusedMs / chainLoop <= 1.5;

        // The range mean beside one SSE2 pass summing in double.
        float mean = 0, loopMean = 0;
        const double statistic = BestMilliseconds(
            [&] {
                std::unique_ptr<COperand> value(RangeStatKernel<FloatType, RangeStatistic::Mean>(context, {speed.get()}));
                ReadScalar<FloatType>(value.get(), mean);
            },
            kRepeats);
        const double meanLoop = BestMilliseconds(
            [&] {
                // Four separate accumulators let additions overlap instead of each waiting for the
                // one before. The split does not change the answer: the samples are whole numbers
                // up to 8999, so every partial sum stays below 2^53 and is exact in a double.
                __m128d sums[4] = {_mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd()};
                uint32_t valid = 0;
                const __m128i zero = _mm_setzero_si128();
                for (uint32_t i = 0; i < kSamples; i += 16) {
                    const __m128i invalid = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a.Flags() + i)), zero);
                    // The mask gives one bit per invalid sample. In the first step only sample 0
                    // is invalid, so 16 - 1 = 15 is added.
                    valid += 16 - __builtin_popcount(_mm_movemask_epi8(invalid));
                    const __m128i low = _mm_unpacklo_epi8(invalid, invalid), high = _mm_unpackhi_epi8(invalid, invalid);
                    const __m128i masks[4] = {_mm_unpacklo_epi16(low, low), _mm_unpackhi_epi16(low, low),
                                              _mm_unpacklo_epi16(high, high), _mm_unpackhi_epi16(high, high)};
                    for (int k = 0; k < 4; ++k) {
                        // Invalid samples become +0 and add nothing to the sums; valid leaves them
                        // out of the divisor.
                        const __m128 v = _mm_andnot_ps(_mm_castsi128_ps(masks[k]), _mm_loadu_ps(a.Values() + i + 4 * k));
                        sums[k & 1] = _mm_add_pd(sums[k & 1], _mm_cvtps_pd(v));
                        // The conversion widens only the two low floats, so movehl first brings
                        // the two high ones down.
                        sums[2 + (k & 1)] = _mm_add_pd(sums[2 + (k & 1)], _mm_cvtps_pd(_mm_movehl_ps(v, v)));
                    }
                }
                // _mm_store_pd needs an address aligned to 16 bytes.
                alignas(16) double lanes[8];
                for (int k = 0; k < 4; ++k) _mm_store_pd(lanes + 2 * k, sums[k]);
                double sum = 0;
                for (double lane : lanes) sum += lane;
                loopMean = static_cast<float>(sum / valid);
            },
            kRepeats);
        Report("range mean (sum in double)", statistic, meanLoop, mean == loopMean);
    }
    // The context was given the address of a local object, so it is cleared before that object
    // goes. The operands were already destroyed at the end of the block above, with the registry
    // still set.
    GetAppContext()->SetDataTypeRegistry(nullptr);
    CoUninitialize();
    return met ? 0 : 1;
}
