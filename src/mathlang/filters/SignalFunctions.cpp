/*
 * Evaluates the signal functions of the math language: derivatives, smoothing, integration, time
 * shift, and RC and Chebyshev filters. A callback first reads the scalars it needs, then hands a
 * kernel to MapArray, which takes the array in argument 0, creates a result shaped like it and
 * runs the kernel from one span to the other. A null return means there is no result; the filters
 * also leave an error text in the context when an order, cutoff or ripple is refused.
 * FindSignalFunction looks the callbacks up by name in the table at the end.
 */
#include "mathlang/filters/SignalFunctions.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>

#include "MathStrings.h"
#include "data/IDataArray.h"
#include "data/IDataItem.h"
#include "mathlang/filters/IirFilters.h"
#include "mathlang/filters/WindowKernels.h"
#include "mathlang/functions/MathCallContext.h"
#include "mathlang/functions/SignatureRegistration.h"
#include "mathlang/operands/Operand.h"
#include "mathlang/functions/NamedCallbacks.h"
#include "platform/com/ComPtr.h"

namespace {

// Reads one value through the interface Item. The operand must hold an item that offers this
// interface, is valid and delivers its value; otherwise the answer is false and the value must not
// be used. The smart pointer releases the reference that QueryInterface adds.
template <class Item, class Value>
bool ReadScalar(const COperand* operand, Value& value)
{
    if (operand == nullptr || operand->GetItem() == nullptr)
        return false;
    platform::ComPtr<Item> item;
    if (FAILED(operand->GetItem()->QueryInterface(__uuidof(Item), reinterpret_cast<void**>(item.ReleaseAndGetAddressOf()))))
        return false;
    return item->IsValid() && item->GetValue(value);
}

// Leaves value untouched on failure, and an index past the end counts as failure. The item
// delivers a float, so an argument of 0.1 arrives in the double as about 0.1000000015.
bool ReadReal(const MathOperandList& arguments, size_t index, double& value)
{
    float single = 0.0f;
    if (index >= arguments.size() || !ReadScalar<IFloatDataItem>(arguments[index], single))
        return false;
    value = single;
    return true;
}

// Same contract as ReadReal: on false, value still holds what the caller put there.
bool ReadInteger(const MathOperandList& arguments, size_t index, int& value)
{
    int32_t integer = 0;
    if (index >= arguments.size() || !ReadScalar<IIntDataItem>(arguments[index], integer))
        return false;
    value = integer;
    return true;
}

// The HRESULT can be ignored because a failed query leaves the pointer null, so callers need to
// test only the pointer, whether the operand, its array or the interface was absent.
platform::ComPtr<IFloatDataArray> FloatArrayOf(const COperand* operand)
{
    platform::ComPtr<IFloatDataArray> array;
    if (operand != nullptr && operand->GetArray() != nullptr)
        operand->GetArray()->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(array.ReleaseAndGetAddressOf()));
    return array;
}

// A new Real array shaped like x, with its samples' buffers.
struct ResultArray {
    // Owns the result until Release; if that is not called, the destructor frees it.
    std::unique_ptr<CArrayOperand> operand;
    platform::ComPtr<IFloatDataArray> array;
    // Raw pointers obtained from array, so use them only while this object holds its reference.
    SampleSpan span;

    ResultArray(CMathCallContext& context, IFloatDataArray* like)
        : operand(context.CreateArrayResultFrom(GetFloatTypeName(), like))
    {
        if (operand)
            array = FloatArrayOf(operand.get());
        // An operand without a float array is dropped at once, so the bool test covers both a
        // failed creation and an unusable array.
        if (array)
            span = GetSampleSpan(array.Get());
        else
            operand.reset();
    }
    explicit operator bool() const { return operand != nullptr; }
    // Passes ownership to the caller and marks the samples as written first, while the array is
    // known to be filled in. Afterwards this object tests false.
    COperand* Release()
    {
        MarkWritten(array.Get());
        return operand.release();
    }
};

// Runs kernel(in, out) from x into a new result.
template <class Kernel>
COperand* MapArray(CMathCallContext& context, const MathOperandList& arguments, Kernel kernel)
{
    platform::ComPtr<IFloatDataArray> x = arguments.empty() ? nullptr : FloatArrayOf(arguments[0]);
    if (!x)
        return nullptr;
    ResultArray result(context, x.Get());
    if (!result)
        return nullptr;
    const SampleSpan in = GetSampleSpan(x.Get());
    // A kernel that returns false discards the new array: leaving here destroys result without
    // Release, and x is not marked as read.
    if (!kernel(context, in, result.span))
        return nullptr;
    MarkRead(x.Get());
    return result.Release();
}

// One resource id serves twice, as the error code and as the format into which the list of
// accepted orders is inserted.
void ReportFilterOrder(CMathCallContext& context, const wchar_t* accepted)
{
    context.SetError(IDS_MATH_FILTER_ORDER);
    tstring text;
    text.FormatResource(IDS_MATH_FILTER_ORDER, accepted);
    context.AppendErrorText(text);
}

COperand* Derivative(CMathCallContext& context, const MathOperandList& arguments, int n)
{
    return MapArray(context, arguments, [n](CMathCallContext&, const SampleSpan& in, SampleSpan& out) {
        DerivativeOverPoints(in, out, n);
        return true;
    });
}

COperand* Smooth(CMathCallContext& context, const MathOperandList& arguments, int n)
{
    return MapArray(context, arguments, [n](CMathCallContext&, const SampleSpan& in, SampleSpan& out) {
        SmoothOverPoints(in, out, n);
        return true;
    });
}

// Gives 0 when argument 0 is missing or is not a float array; MapArray then refuses the same
// argument, so no result is built on that rate.
float RateOf(const MathOperandList& arguments)
{
    platform::ComPtr<IFloatDataArray> x = arguments.empty() ? nullptr : FloatArrayOf(arguments[0]);
    return x ? static_cast<float>(x->GetRate()) : 0.0f;
}

// Uses a window of 2, the smallest that EvalDerivativePoints lets through.
COperand* EvalDerivative(CMathCallContext& context, const MathOperandList& arguments)
{
    return Derivative(context, arguments, 2);
}

// The window length for the time interval of the second argument; false
// when the interval is invalid.
bool ReadIntervalPoints(const MathOperandList& arguments, int& points)
{
    double interval = 0.0;
    if (!ReadReal(arguments, 1, interval))
        return false;
    // The sign of the interval is dropped, so -0.5 and 0.5 give the same window.
    points = PointsForTimeInterval(static_cast<float>(std::fabs(interval)), RateOf(arguments));
    return true;
}

COperand* EvalDerivativeTime(CMathCallContext& context, const MathOperandList& arguments)
{
    int points = 0;
    return ReadIntervalPoints(arguments, points) ? Derivative(context, arguments, points) : nullptr;
}

COperand* EvalDerivativePoints(CMathCallContext& context, const MathOperandList& arguments)
{
    int points = 0;
    if (!ReadInteger(arguments, 1, points))
        return nullptr;
    // Counts below 2, zero and negative ones included, are raised to 2: -5 becomes 2, while 7
    // stays 7.
    return Derivative(context, arguments, points < 2 ? 2 : points);
}

COperand* EvalSmoothPoints(CMathCallContext& context, const MathOperandList& arguments)
{
    int points = 0;
    if (!ReadInteger(arguments, 1, points))
        return nullptr;
    // The sign is ignored, so -5 smooths like 5. INT_MIN has no positive counterpart in an int and
    // std::abs would overflow on it, hence the separate case.
    return Smooth(context, arguments, points == INT_MIN ? INT_MAX : std::abs(points));
}

COperand* EvalSmoothTime(CMathCallContext& context, const MathOperandList& arguments)
{
    int points = 0;
    return ReadIntervalPoints(arguments, points) ? Smooth(context, arguments, points) : nullptr;
}

COperand* EvalIntegrate(CMathCallContext& context, const MathOperandList& arguments)
{
    return MapArray(context, arguments, [](CMathCallContext&, const SampleSpan& in, SampleSpan& out) {
        IntegrateOverTime(in, out);
        return true;
    });
}

COperand* EvalTimeShift(CMathCallContext& context, const MathOperandList& arguments)
{
    double offset = 0.0;
    if (!ReadReal(arguments, 1, offset))
        return nullptr;
    // The samples are copied unchanged; only the time base of the copy moves, so the input array
    // keeps its own.
    COperand* result = MapArray(context, arguments, [](CMathCallContext&, const SampleSpan& in, SampleSpan& out) {
        CopySamples(in, out);
        return true;
    });
    // The offset is scaled by a million before the call: 0.5 is passed as 500000.
    if (result != nullptr && result->GetArray() != nullptr)
        result->GetArray()->ShiftTime(offset * 1000000.0);
    return result;
}

// A cutoff from 0 up, or from half the rate on, has no filter: the
// designs divide by zero there or fold over.
bool CheckCutoff(CMathCallContext& context, double cutoff, double rate)
{
    // Both ends are excluded: at a rate of 1000, 499 passes but 0 and 500 are refused. A rate of 0
    // refuses every cutoff.
    if (IsCutoffInRange(cutoff, rate)) return true;
    context.SetError(IDS_MATH_FILTER_CUTOFF);
    wchar_t limit[32];
    // The message names the excluded upper limit, for example 125 at a rate of 250. With %g the
    // text stays far below 32 characters.
    swprintf(limit, 32, L"%g", rate / 2.0);
    context.AppendErrorText(FormatResourceString(IDS_MATH_FILTER_CUTOFF, limit));
    return false;
}

// RC filters: an order that is not accepted is reported, and the result is
// returned unfilled; a cutoff without a filter is reported with no result.
COperand* RcFilter(CMathCallContext& context, const MathOperandList& arguments, bool highPass, bool withOrder)
{
    double cutoff = 0.0;
    // The forms without an order keep this 1, which RcPassCode leaves as 1: a single forward pass.
    int order = 1;
    if (!ReadReal(arguments, 1, cutoff) || (withOrder && !ReadInteger(arguments, 2, order)))
        return nullptr;
    // Capturing by reference works because MapArray runs the kernel before it returns, while these
    // locals still exist.
    return MapArray(context, arguments, [&](CMathCallContext& c, const SampleSpan& in, SampleSpan& out) {
        if (!IsRcFilterOrder(order)) {
            ReportFilterOrder(c, L"-2, -1, 1, 2, 3");
            return true;
        }
        if (!CheckCutoff(c, cutoff, in.Rate())) return false;
        const double rate = in.Rate();
        const IirCoefficients filter = highPass ? RcHighPass(cutoff, rate) : RcLowPass(cutoff, rate);
        std::vector<float> values(in.count);
        std::vector<BYTE> flags(in.count);
        // Room for the repeated passes: RunRcFilter copies out into scratch before each further
        // pass, as a pass needs separate input and output. Order 3 filters from in once and from
        // scratch twice. Order -2 becomes pass code -1, one run forward and back, and order -1
        // becomes 0, backward only; neither touches scratch.
        SampleSpan scratch{values.data(), flags.data(), in.count, in.period};
        RunRcFilter(in, out, filter, RcPassCode(order), scratch);
        return true;
    });
}

// Checks order, cutoff and ripple in that sequence and reports the first that fails, so the design
// runs only on accepted values. On false the error is already set and the caller just has to give
// up its result.
bool ChebyshevPass(CMathCallContext& context, const SampleSpan& in, SampleSpan& out, double cutoff, int kind,
                   int order, double ripple)
{
    if (!IsChebyshevFilterOrder(order)) {
        ReportFilterOrder(context, L"-4, -8, -12, 2, 4, 6");
        return false;
    }
    if (!CheckCutoff(context, cutoff, in.Rate())) return false;
    // The design takes the root of a negative number from a ripple of 100 up.
    if (!IsRippleInRange(ripple)) {
        context.SetError(IDS_MATH_FILTER_RIPPLE);
        context.AppendErrorText(FormatResourceString(IDS_MATH_FILTER_RIPPLE));
        return false;
    }
    // A negative order filters forward and then backward, so each direction gets half the poles:
    // -8 means 4 poles run twice, 4 means 4 poles run once. The accepted orders thus lead to 2, 4
    // or 6 poles.
    const int poles = order > 0 ? order : -order / 2;
    // The design takes the cutoff as a fraction of the rate: 50 at a rate of 1000 gives 0.05, and
    // the check above keeps it between 0 and 0.5. A ripple of 0 or less skips the ripple
    // correction.
    const IirCoefficients filter = DesignChebyshevFilter(cutoff / in.Rate(), kind, ripple, poles);
    // False means a sum in the recursion was not a number, which is reported here as an unstable
    // filter.
    if (RunIirFilter(in, out, filter, order < 0))
        return true;
    context.SetError(IDS_MATH_FILTER_UNSTABLE);
    context.AppendErrorText(FormatResourceString(IDS_MATH_FILTER_UNSTABLE));
    return false;
}

// Scalars after x: one or two cutoffs, then optionally order and ripple.
bool ReadChebyshevArguments(const MathOperandList& arguments, int cutoffs, double cutoff[2], int& order,
                            double& ripple)
{
    // Defaults for the short forms; they stand only if the call has no such argument.
    order = 2;
    ripple = 0.0;
    for (int i = 0; i < cutoffs; ++i) {
        if (!ReadReal(arguments, 1 + i, cutoff[i]))
            return false;
    }
    // Order follows the last cutoff and ripple follows order: arguments 2 and 3 after one cutoff,
    // 3 and 4 after two.
    const size_t next = 1 + cutoffs;
    // An absent argument keeps its default, but one that is present and unreadable fails the whole
    // call.
    if (arguments.size() > next && !ReadInteger(arguments, next, order))
        return false;
    if (arguments.size() > next + 1 && !ReadReal(arguments, next + 1, ripple))
        return false;
    return true;
}

COperand* ChebyshevFilter(CMathCallContext& context, const MathOperandList& arguments, int kind)
{
    // Sized for the shared reader; with a single cutoff only the first element is filled and used.
    double cutoff[2] = {};
    int order = 2;
    double ripple = 0.0;
    if (!ReadChebyshevArguments(arguments, 1, cutoff, order, ripple))
        return nullptr;
    return MapArray(context, arguments, [&](CMathCallContext& c, const SampleSpan& in, SampleSpan& out) {
        return ChebyshevPass(c, in, out, cutoff[0], kind, order, ripple);
    });
}

// Builds a band filter from a low pass and a high pass, each with the full order and ripple. The
// band pass chains them through a buffer; the band stop runs them side by side on the same input
// and adds the outputs.
COperand* ChebyshevBand(CMathCallContext& context, const MathOperandList& arguments, bool stop)
{
    double cutoff[2] = {};
    int order = 2;
    double ripple = 0.0;
    if (!ReadChebyshevArguments(arguments, 2, cutoff, order, ripple))
        return nullptr;
    return MapArray(context, arguments, [&](CMathCallContext& c, const SampleSpan& in, SampleSpan& out) {
        std::vector<float> firstValues(in.count);
        std::vector<BYTE> firstFlags(in.count);
        // Borrows the two vectors, which therefore have to live until the last pass has read them.
        SampleSpan first{firstValues.data(), firstFlags.data(), in.count, in.period};
        if (!stop) {
            // Low pass at the upper cutoff, then high pass at the lower one.
            return ChebyshevPass(c, in, first, cutoff[1], kChebyshevLowPass, order, ripple) &&
                   ChebyshevPass(c, first, out, cutoff[0], kChebyshevHighPass, order, ripple);
        }
        // What is kept lies below the lower cutoff or above the upper one, so both filters read in
        // and neither sees the other's output.
        std::vector<float> secondValues(in.count);
        std::vector<BYTE> secondFlags(in.count);
        SampleSpan second{secondValues.data(), secondFlags.data(), in.count, in.period};
        if (!ChebyshevPass(c, in, first, cutoff[0], kChebyshevLowPass, order, ripple) ||
            !ChebyshevPass(c, in, second, cutoff[1], kChebyshevHighPass, order, ripple))
            return false;
        for (uint32_t i = 0; i < out.count && i < in.count; ++i) {
            // A sum needs both parts, so a sample that either filter marked invalid is invalid
            // here and gets the value 0.
            out.flags[i] = (first.flags[i] != 0 && second.flags[i] != 0) ? 1 : 0;
            out.values[i] = out.flags[i] != 0 ? static_cast<float>(double(first.values[i]) + second.values[i]) : 0.0f;
        }
        return true;
    });
}

// The two flags are highPass and withOrder.
COperand* EvalFilterLp(CMathCallContext& c, const MathOperandList& a) { return RcFilter(c, a, false, false); }
COperand* EvalFilterLpOrder(CMathCallContext& c, const MathOperandList& a) { return RcFilter(c, a, false, true); }
COperand* EvalFilterHp(CMathCallContext& c, const MathOperandList& a) { return RcFilter(c, a, true, false); }
COperand* EvalFilterHpOrder(CMathCallContext& c, const MathOperandList& a) { return RcFilter(c, a, true, true); }
COperand* EvalFilterChebyLp(CMathCallContext& c, const MathOperandList& a)
{
    return ChebyshevFilter(c, a, kChebyshevLowPass);
}
COperand* EvalFilterChebyHp(CMathCallContext& c, const MathOperandList& a)
{
    return ChebyshevFilter(c, a, kChebyshevHighPass);
}
// The flag chooses between band pass (false) and band stop (true).
COperand* EvalFilterChebyBp(CMathCallContext& c, const MathOperandList& a) { return ChebyshevBand(c, a, false); }
COperand* EvalFilterChebyBs(CMathCallContext& c, const MathOperandList& a) { return ChebyshevBand(c, a, true); }

// The optional order and ripple are read from the argument count, so the
// three forms of a Chebyshev filter share one callback.
const NamedCallback kSignalFunctions[] = {
    {"EvalIntegrate", &EvalIntegrate},
    {"EvalDerivative", &EvalDerivative},
    {"EvalDerivativeTime", &EvalDerivativeTime},
    {"EvalDerivativePoints", &EvalDerivativePoints},
    {"EvalSmoothPoints", &EvalSmoothPoints},
    {"EvalSmoothTime", &EvalSmoothTime},
    {"EvalTimeShift", &EvalTimeShift},
    {"EvalFilterLp", &EvalFilterLp},
    {"EvalFilterLpOrder", &EvalFilterLpOrder},
    {"EvalFilterHp", &EvalFilterHp},
    {"EvalFilterHpOrder", &EvalFilterHpOrder},
    {"EvalFilterChebyLp", &EvalFilterChebyLp},
    {"EvalFilterChebyLpOrder", &EvalFilterChebyLp},
    {"EvalFilterChebyLpRipple", &EvalFilterChebyLp},
    {"EvalFilterChebyHp", &EvalFilterChebyHp},
    {"EvalFilterChebyHpOrder", &EvalFilterChebyHp},
    {"EvalFilterChebyHpRipple", &EvalFilterChebyHp},
    {"EvalFilterChebyBp", &EvalFilterChebyBp},
    {"EvalFilterChebyBpOrder", &EvalFilterChebyBp},
    {"EvalFilterChebyBpRipple", &EvalFilterChebyBp},
    {"EvalFilterChebyBs", &EvalFilterChebyBs},
    {"EvalFilterChebyBsOrder", &EvalFilterChebyBs},
    {"EvalFilterChebyBsRipple", &EvalFilterChebyBs},
};

}  // namespace

// The key is the string in the table, which can differ from the function's own name:
// EvalFilterChebyLpRipple leads to EvalFilterChebyLp.
MathCallback FindSignalFunction(const char* implementation)
{
    return FindNamedCallback(kSignalFunctions, implementation);
}
