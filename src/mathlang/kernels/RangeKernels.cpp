#include "mathlang/kernels/RangeKernels.h"

#include <cmath>
#include <vector>

#include "mathlang/kernels/KernelShapes.h"

namespace mathkernels {

namespace {

// A fractional index within this of a whole one is that index, so a sample
// lying on a window end is not lost to rounding.
constexpr double kIndexSnap = 1e-6;

double SamplePosition(IDataArray* array, double time)
{
    const double position = (time - array->GetStartTime()) * array->GetRate() / 1000000.0;
    const double nearest = std::nearbyint(position);
    return std::fabs(position - nearest) < kIndexSnap ? nearest : position;
}

template <class T, RangeStatistic statistic>
struct Accumulator {
    typename T::Value current{};
    bool any = false;
    void Add(typename T::Value value)
    {
        if (!any) {
            current = value;
            any = true;
        } else if (statistic == RangeStatistic::Minimum ? value < current : value > current) {
            current = value;
        }
    }
};

// One value of a choose argument at a result sample's time.
template <class T>
class ChoicePart {
public:
    explicit ChoicePart(const COperand* operand)
    {
        m_array = Query<typename T::Array>(operand->GetArray());
        if (!m_array) m_valid = ReadScalar<T>(operand, m_scalar);
    }
    bool IsArray() const { return static_cast<bool>(m_array); }
    bool ValueAt(double time, typename T::Value& value) const
    {
        if (m_array) return m_array->GetValueAtTime(time, value);
        value = m_scalar;
        return m_valid;
    }

private:
    platform::ComPtr<typename T::Array> m_array;
    typename T::Value m_scalar{};
    bool m_valid = false;
};

}  // namespace

SampleWindow FindSampleWindow(IDataArray* array, double start, double end)
{
    SampleWindow window;
    const int count = static_cast<int>(array->GetCount());
    if (count <= 0 || array->GetRate() <= 0) return window;
    const double first = std::ceil(SamplePosition(array, start));
    const double last = std::floor(SamplePosition(array, end));
    window.first = first < 0 ? 0 : (first >= count ? count : static_cast<int>(first));
    window.last = last >= count ? count - 1 : (last < 0 ? -1 : static_cast<int>(last));
    return window;
}

template <class T, RangeStatistic statistic>
COperand* RangeStatKernel(CMathCallContext& context, const MathOperandList& arguments)
{
    constexpr bool mean = statistic == RangeStatistic::Mean;
    using Result = std::conditional_t<mean, FloatType, T>;
    COperand* result = context.CreateScalarResult(Result::Name());
    auto operand = dynamic_cast<const CArrayOperand*>(arguments[0]);
    if (!operand || !operand->GetArray()) return result;
    const TimeFrame& range = operand->GetRangeFrame();
    const SampleWindow window = FindSampleWindow(operand->GetArray(), range.GetStart(), range.GetEnd());
    TypedBuffer<T> input(operand, kReadOnly);
    const int last = window.last < static_cast<int>(input.Count()) ? window.last : static_cast<int>(input.Count()) - 1;
    if constexpr (mean) {
        double sum = 0;
        int count = 0;
        for (int i = window.first; i <= last; ++i) {
            if (!input.Flags()[i]) continue;
            sum += static_cast<double>(input.Values()[i]);
            ++count;
        }
        if (count) WriteScalar<FloatType>(result, static_cast<float>(sum / count));
    } else {
        Accumulator<T, statistic> accumulator;
        for (int i = window.first; i <= last; ++i)
            if (input.Flags()[i]) accumulator.Add(input.Values()[i]);
        if (accumulator.any) WriteScalar<T>(result, accumulator.current);
    }
    return result;
}

template <class T>
COperand* ChooseKernel(CMathCallContext& context, const MathOperandList& arguments)
{
    const COperand* condition = arguments[0];
    const COperand* parts[2] = {arguments[2], arguments[1]};   // indexed by (condition != 0)
    const COperand* firstArray = nullptr;
    for (const COperand* argument : arguments)
        if (!firstArray && argument->GetArray()) firstArray = argument;

    if (!firstArray) {
        COperand* result = context.CreateScalarResult(T::Name());
        int32_t c = 0;
        typename T::Value value{};
        if (ReadScalar<IntegerType>(condition, c) && ReadScalar<T>(parts[c != 0], value))
            WriteScalar<T>(result, value);
        return result;
    }

    CArrayOperand* result = CreateResultOverLog(context, T::Name(), context.GetRate(), firstArray);
    if (!result) return nullptr;
    IDataArray* resultArray = result->GetArray();
    TypedBuffer<T> output(result, kValuesAndFlagsChanged);
    const ChoicePart<IntegerType> conditionPart(condition);
    const ChoicePart<T> choices[2] = {ChoicePart<T>(parts[0]), ChoicePart<T>(parts[1])};
    if (!conditionPart.IsArray()) {
        int32_t c = 0;
        if (!conditionPart.ValueAt(0, c)) return result;
        const ChoicePart<T>& chosen = choices[c != 0];
        for (uint32_t i = 0; i < output.Count(); ++i) {
            if (!chosen.ValueAt(resultArray->GetSampleTime(i), output.Values()[i])) continue;
            output.Flags()[i] = 1;
        }
        return result;
    }
    for (uint32_t i = 0; i < output.Count(); ++i) {
        const double time = resultArray->GetSampleTime(i);
        int32_t c = 0;
        if (!conditionPart.ValueAt(time, c)) continue;
        if (!choices[c != 0].ValueAt(time, output.Values()[i])) continue;
        output.Flags()[i] = 1;
    }
    return result;
}

template COperand* RangeStatKernel<IntegerType, RangeStatistic::Minimum>(CMathCallContext&, const MathOperandList&);
template COperand* RangeStatKernel<IntegerType, RangeStatistic::Maximum>(CMathCallContext&, const MathOperandList&);
template COperand* RangeStatKernel<IntegerType, RangeStatistic::Mean>(CMathCallContext&, const MathOperandList&);
template COperand* RangeStatKernel<FloatType, RangeStatistic::Minimum>(CMathCallContext&, const MathOperandList&);
template COperand* RangeStatKernel<FloatType, RangeStatistic::Maximum>(CMathCallContext&, const MathOperandList&);
template COperand* RangeStatKernel<FloatType, RangeStatistic::Mean>(CMathCallContext&, const MathOperandList&);
template COperand* ChooseKernel<IntegerType>(CMathCallContext&, const MathOperandList&);
template COperand* ChooseKernel<FloatType>(CMathCallContext&, const MathOperandList&);

}  // namespace mathkernels
