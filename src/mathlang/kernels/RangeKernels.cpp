/*
 * Computes the minimum, maximum or mean of an operand over its range, and chooses between two
 * values by a condition. The statistics turn the range into sample indices with FindSampleWindow,
 * then read those samples in blocks and fold the valid ones into one scalar. Choose gives a scalar
 * when all its arguments are scalars; otherwise it walks the samples of a result array and looks
 * up each argument at that sample's time. In both, a result without valid input is returned with
 * no value written. The kernels index their arguments without checking how many there are.
 */
#include "mathlang/kernels/RangeKernels.h"

#include <cmath>
#include <vector>

#include "data/SampleReductions.h"
#include "mathlang/kernels/KernelShapes.h"

namespace mathkernels {

namespace {

// A fractional index within this of a whole one is that index, so a sample
// lying on a window end is not lost to rounding.
constexpr double kIndexSnap = 1e-6;

// Converts a time to a fractional sample index; the rate counts samples per 1000000 time units. A
// position of 3.0000001 becomes 3, since rounding it up as a window start would otherwise skip
// sample 3.
double SamplePosition(IDataArray* array, double time)
{
    const double position = (time - array->GetStartTime()) * array->GetRate() / 1000000.0;
    const double nearest = std::nearbyint(position);
    return std::fabs(position - nearest) < kIndexSnap ? nearest : position;
}

// One value of a choose argument at a result sample's time.
template <class T>
class ChoicePart {
public:
    // The scalar is read once, here, and only if the operand has no array of type T. m_valid
    // describes that scalar alone; an array reports validity at each lookup.
    explicit ChoicePart(const COperand* operand)
    {
        m_array = Query<typename T::Array>(operand->GetArray());
        if (!m_array) m_valid = ReadScalar<T>(operand, m_scalar);
    }
    bool IsArray() const { return static_cast<bool>(m_array); }
    // The time matters only for an array; a scalar gives the same answer at any time.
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

// Finds the samples lying inside the window, both ends included. With a rate of 100, a start time
// of 0 and a window from 15000 to 42000, the positions are 1.5 and 4.2, giving samples 2 to 4.
SampleWindow FindSampleWindow(IDataArray* array, double start, double end)
{
    SampleWindow window;
    const int count = static_cast<int>(array->GetCount());
    if (count <= 0 || array->GetRate() <= 0) return window;
    const double first = std::ceil(SamplePosition(array, start));
    const double last = std::floor(SamplePosition(array, end));
    // Both ends are clamped while still double, before the cast to int. A window wholly before the
    // data ends as 0 to -1 and one wholly after it as count to count - 1, so loops from first to
    // last run zero times.
    window.first = first < 0 ? 0 : (first >= count ? count : static_cast<int>(first));
    window.last = last >= count ? count - 1 : (last < 0 ? -1 : static_cast<int>(last));
    return window;
}

template <class T, RangeStatistic statistic>
COperand* RangeStatKernel(CMathCallContext& context, const MathOperandList& arguments)
{
    using Value = typename T::Value;
    // A mean is a float even for integers: 1, 2 and 4 give 7 / 3, about 2.33.
    constexpr bool mean = statistic == RangeStatistic::Mean;
    using Result = std::conditional_t<mean, FloatType, T>;
    COperand* result = context.CreateScalarResult(Result::Name());
    auto operand = dynamic_cast<const CArrayOperand*>(arguments[0]);
    if (!operand || !operand->GetArray()) return result;
    const TimeFrame& range = operand->GetRangeFrame();
    const SampleWindow window = FindSampleWindow(operand->GetArray(), range.GetStart(), range.GetEnd());
    InputBlocks<T> input(operand);
    // The count is widened before subtracting, so that an empty input gives -1 instead of wrapping
    // around.
    const int64_t last = std::min<int64_t>(window.last, static_cast<int64_t>(input.Count()) - 1);
    // The window's samples a block at a time.
    auto forEachBlock = [&](auto work) {
        // The work returns false to stop early; an empty block also ends the walk.
        for (int64_t first = window.first; first <= last; first += kKernelBlock) {
            const auto block = input.Read(static_cast<uint32_t>(first), static_cast<uint32_t>(last + 1 - first));
            if (block.count == 0 || !work(block)) return;
        }
    };
    if constexpr (mean) {
        // Floats summed in double by several accumulators, whole numbers
        // exactly.
        double sum = 0;
        int64_t count = 0;
        // The total is 64-bit because int32_t overflows quickly: two samples of 2000000000 already
        // make 4000000000.
        int64_t whole = 0;
        forEachBlock([&](const ValueBlock<Value>& block) {
            if constexpr (std::is_same_v<Value, float>) {
                dataarray::FoldSum(sum, count, block.values, block.flags, block.count);
            } else {
                // Started afresh for each block; only its sum and count are carried over.
                dataarray::RunStatistics<int32_t> taken(INT32_MAX, INT32_MIN, 0);
                dataarray::FoldStatistics(taken, block.values, block.flags, block.count, 0);
                whole += taken.sum;
                count += taken.count;
            }
            return true;
        });
        if constexpr (!std::is_same_v<Value, float>) sum = static_cast<double>(whole);
        // Without a valid sample nothing is written, which also avoids dividing by zero.
        if (count) WriteScalar<FloatType>(result, static_cast<float>(sum / count));
    } else {
        // The first valid sample is taken as it is; a later one replaces it
        // only when lower (higher), so a first value that is not a number
        // stays.
        bool any = false;
        Value low{}, high{};
        forEachBlock([&](const ValueBlock<Value>& block) {
            size_t from = 0;
            if (!any) {
                from = dataarray::FindFirstValid(block.flags, block.count);
                // A block with no valid sample is passed over, and the next one is searched for
                // the starting value.
                if (from == block.count) return true;
                any = true;
                low = high = block.values[from++];
                // Only a NaN differs from itself. Stopping here leaves it in both low and high,
                // and it is written as the result because any is already set.
                if (low != low) return false;
            }
            dataarray::FoldMinMax(low, high, block.values + from, block.flags + from, block.count - from);
            return true;
        });
        if (any) WriteScalar<T>(result, statistic == RangeStatistic::Minimum ? low : high);
    }
    return result;
}

// Expects the condition, the value for non-zero and the value for zero, in that order, none of
// them null.
template <class T>
COperand* ChooseKernel(CMathCallContext& context, const MathOperandList& arguments)
{
    const COperand* condition = arguments[0];
    // A condition of 5 makes the index 1 and so picks arguments[1]; a condition of 0 picks
    // arguments[2].
    const COperand* parts[2] = {arguments[2], arguments[1]};   // indexed by (condition != 0)
    const COperand* firstArray = nullptr;
    for (const COperand* argument : arguments)
        if (!firstArray && argument->GetArray()) firstArray = argument;

    if (!firstArray) {
        COperand* result = context.CreateScalarResult(T::Name());
        int32_t c = 0;
        typename T::Value value{};
        // The condition must be read first, since c selects the part. Only the chosen part is
        // read, so an invalid value in the other one does no harm.
        if (ReadScalar<IntegerType>(condition, c) && ReadScalar<T>(parts[c != 0], value))
            WriteScalar<T>(result, value);
        return result;
    }

    // The first array argument lends its shape if the context cannot create the result.
    CArrayOperand* result = CreateResultOverLog(context, T::Name(), context.GetRate(), firstArray);
    if (!result) return nullptr;
    IDataArray* resultArray = result->GetArray();
    TypedBuffer<T> output(result, kValuesAndFlagsChanged);
    const ChoicePart<IntegerType> conditionPart(condition);
    const ChoicePart<T> choices[2] = {ChoicePart<T>(parts[0]), ChoicePart<T>(parts[1])};
    if (!conditionPart.IsArray()) {
        int32_t c = 0;
        // An unreadable scalar condition leaves every sample unflagged.
        if (!conditionPart.ValueAt(0, c)) return result;
        const ChoicePart<T>& chosen = choices[c != 0];
        for (uint32_t i = 0; i < output.Count(); ++i) {
            // Flags are only ever raised in these loops, so a skipped sample stays invalid only if
            // the buffer's flags start cleared.
            if (!chosen.ValueAt(resultArray->GetSampleTime(i), output.Values()[i])) continue;
            output.Flags()[i] = 1;
        }
        return result;
    }
    for (uint32_t i = 0; i < output.Count(); ++i) {
        // Arguments are looked up by time, not by index, so their rates and start times may differ
        // from the result's.
        const double time = resultArray->GetSampleTime(i);
        int32_t c = 0;
        if (!conditionPart.ValueAt(time, c)) continue;
        if (!choices[c != 0].ValueAt(time, output.Values()[i])) continue;
        output.Flags()[i] = 1;
    }
    return result;
}

// The template bodies live in this source file, so each combination used elsewhere, as in the
// lookup tables, must be instantiated here or linking fails.
template COperand* RangeStatKernel<IntegerType, RangeStatistic::Minimum>(CMathCallContext&, const MathOperandList&);
template COperand* RangeStatKernel<IntegerType, RangeStatistic::Maximum>(CMathCallContext&, const MathOperandList&);
template COperand* RangeStatKernel<IntegerType, RangeStatistic::Mean>(CMathCallContext&, const MathOperandList&);
template COperand* RangeStatKernel<FloatType, RangeStatistic::Minimum>(CMathCallContext&, const MathOperandList&);
template COperand* RangeStatKernel<FloatType, RangeStatistic::Maximum>(CMathCallContext&, const MathOperandList&);
template COperand* RangeStatKernel<FloatType, RangeStatistic::Mean>(CMathCallContext&, const MathOperandList&);
template COperand* ChooseKernel<IntegerType>(CMathCallContext&, const MathOperandList&);
template COperand* ChooseKernel<FloatType>(CMathCallContext&, const MathOperandList&);

}  // namespace mathkernels
