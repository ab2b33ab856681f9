// ('Engine Speed' * 2 + 'Throttle Pos') / 3 and a range mean over 10 million
// samples through the kernels, beside the same computation as a hand loop
// into reused result buffers; prints the times and the ratios.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "BestTime.h"
#include "core/AppContext.h"
#include "data/DataTypeRegistry.h"
#include "mathlang/kernels/ElementRules.h"
#include "mathlang/kernels/KernelShapes.h"
#include "mathlang/kernels/RangeKernels.h"

using namespace mathkernels;
namespace r = mathkernels::rules;

namespace {

constexpr uint32_t kSamples = 10000000;
constexpr double kRate = 1000.0;
constexpr int kRepeats = 5;

std::unique_ptr<COperand> MakeChannel(float scale)
{
    ArrayOperandSpec spec;
    spec.typeName = FloatType::Name();
    spec.rate = kRate;
    spec.count = kSamples;
    spec.dataEnd = kSamples * 1000000.0 / kRate;
    spec.rangeEnd = spec.dataEnd;
    auto operand = std::make_unique<CArrayOperand>(spec);
    TypedBuffer<FloatType> buffer(operand.get(), kValuesAndFlagsChanged);
    for (uint32_t i = 0; i < buffer.Count(); ++i) {
        buffer.Values()[i] = scale * static_cast<float>(i % 9000);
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

}  // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CDataTypeRegistry types;
    GetAppContext()->SetDataTypeRegistry(&types);
    {
        auto speed = MakeChannel(1.0f), throttle = MakeChannel(0.01f);
        auto two = Scalar(2.0f), three = Scalar(3.0f);
        CMathEvalContext evaluation;
        CMathCallContext context(evaluation, kRate, nullptr);
        volatile float sink = 0;

        const double kernels = BestMilliseconds(
            [&] {
                std::unique_ptr<COperand> doubled(BinaryKernels<FloatType, FloatType, r::FloatMultiply>::ArrayScalar(
                    context, {speed.get(), two.get()}));
                std::unique_ptr<COperand> sum(BinaryKernels<FloatType, FloatType, r::FloatAdd>::ArrayArray(
                    context, {doubled.get(), throttle.get()}));
                std::unique_ptr<COperand> result(BinaryKernels<FloatType, FloatType, r::FloatDivide>::ArrayScalar(
                    context, {sum.get(), three.get()}));
                TypedBuffer<FloatType> out(result.get(), kReadOnly);
                sink = out.Values()[1];
            },
            kRepeats);
        TypedBuffer<FloatType> a(speed.get(), kReadOnly), b(throttle.get(), kReadOnly);
        // Result buffers reused across runs: the tightest baseline (fresh ones pay page faults).
        std::vector<float> values(kSamples);
        std::vector<BYTE> flags(kSamples);
        const double loop = BestMilliseconds(
            [&] {
                std::fill(flags.begin(), flags.end(), BYTE(0));
                for (uint32_t i = 0; i < kSamples; ++i) {
                    if (!a.Flags()[i] || !b.Flags()[i]) continue;
                    values[i] = (a.Values()[i] * 2.0f + b.Values()[i]) / 3.0f;
                    flags[i] = 1;
                }
                sink = values[1];
            },
            kRepeats);
        std::printf("expression over %u samples: kernels %.1f ms, hand loop %.1f ms, ratio %.2f\n", kSamples, kernels,
                    loop, kernels / loop);

        const double statistic = BestMilliseconds(
            [&] {
                std::unique_ptr<COperand> mean(
                    RangeStatKernel<FloatType, RangeStatistic::Mean>(context, {speed.get()}));
                float value = 0;
                ReadScalar<FloatType>(mean.get(), value);
                sink = value;
            },
            kRepeats);
        const double meanLoop = BestMilliseconds(
            [&] {
                double total = 0;
                uint32_t count = 0;
                for (uint32_t i = 0; i < kSamples; ++i) {
                    if (!a.Flags()[i]) continue;
                    total += a.Values()[i];
                    ++count;
                }
                sink = static_cast<float>(total / count);
            },
            kRepeats);
        std::printf("range mean over %u samples: kernel %.1f ms, hand loop %.1f ms, ratio %.2f\n", kSamples, statistic,
                    meanLoop, statistic / meanLoop);
    }
    GetAppContext()->SetDataTypeRegistry(nullptr);
    CoUninitialize();
    return 0;
}
