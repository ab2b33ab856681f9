/*
 * Turns an implementation name and a form number into a callback that evaluates one maths
 * operation. FindEvaluationKernel tries the table of families first, then, for form 0, the table
 * of single callbacks, and last the two choose names. For a family the form is settled at lookup,
 * while the data type is settled at each call from the first argument. A successful lookup
 * therefore does not promise a result: the callback returns nullptr for a data type its family
 * does not serve. The tables are constant, so lookups share no changing state.
 */
#include "mathlang/kernels/KernelLookup.h"

#include <cstring>
#include <type_traits>

#include "mathlang/kernels/ConversionKernels.h"
#include "mathlang/kernels/ElementRules.h"
#include "mathlang/kernels/KernelShapes.h"
#include "mathlang/kernels/RangeKernels.h"

namespace mathkernels {

namespace {

namespace r = rules;

// Marks a data type a family does not serve.
struct NotServed {};

// The data types a family can tell apart. Other covers an absent first argument as well as an
// unlisted type, and Family::Call answers it with nullptr.
enum class Kind { Other, Integer, Float, String };

// Looks at the first argument only; the types of later arguments are not compared with it here. An
// array operand reports the type name of its elements, so the kind says nothing about scalar or
// array. That distinction comes from the form.
Kind KindOf(const MathOperandList& arguments)
{
    if (arguments.empty() || !arguments[0]) return Kind::Other;
    const std::string type = arguments[0]->GetTypeName();
    if (IsSameTypeName(type, IntegerType::Name())) return Kind::Integer;
    if (IsSameTypeName(type, FloatType::Name())) return Kind::Float;
    if (IsSameTypeName(type, StringType::Name())) return Kind::String;
    return Kind::Other;
}

// Form 0 is the scalar kernel and any other value the array one; Family::Form lets only 0 and 1
// through. The tests must stay "if constexpr": the discarded branches are not compiled, so
// NotServed needs no Scalar or Array member.
template <class Family, int form>
COperand* UnaryForm(CMathCallContext& context, const MathOperandList& arguments)
{
    if constexpr (std::is_same_v<Family, NotServed>)
        return nullptr;
    else if constexpr (form == 0)
        return Family::Scalar(context, arguments);
    else
        return Family::Array(context, arguments);
}

// Fixes the numbering of two-argument forms: 0 scalar with scalar, 1 array with array, 2 scalar
// with array, 3 array with scalar. The last branch takes whatever is left, so the range check in
// Family::Form is what keeps other numbers out.
template <class Family, int form>
COperand* BinaryForm(CMathCallContext& context, const MathOperandList& arguments)
{
    if constexpr (std::is_same_v<Family, NotServed>)
        return nullptr;
    else if constexpr (form == 0)
        return Family::ScalarScalar(context, arguments);
    else if constexpr (form == 1)
        return Family::ArrayArray(context, arguments);
    else if constexpr (form == 2)
        return Family::ScalarArray(context, arguments);
    else
        return Family::ArrayScalar(context, arguments);
}

// One family over the data types it serves, dispatched by the first
// argument's type; Form is UnaryForm or BinaryForm.
template <class IntFamily, class FloatFamily, class StringFamily, bool binary>
struct Family {
    // The form is a template argument so that each Call<n> is a plain function whose address fits
    // MathCallback, with no form to pass at run time.
    template <int form>
    static COperand* Call(CMathCallContext& context, const MathOperandList& arguments)
    {
        // Only the arguments the operation uses are checked for presence. Too few, or a null among
        // them, gives nullptr before a kernel can touch them; further arguments are not looked at.
        const size_t needed = binary ? 2 : 1;
        if (arguments.size() < needed) return nullptr;
        for (size_t i = 0; i < needed; ++i) {
            if (!arguments[i]) return nullptr;
        }
        switch (KindOf(arguments)) {
        case Kind::Integer: return Dispatch<IntFamily, form>(context, arguments);
        case Kind::Float: return Dispatch<FloatFamily, form>(context, arguments);
        case Kind::String: return Dispatch<StringFamily, form>(context, arguments);
        default: return nullptr;
        }
    }
    // Joins the run-time choice of data type to the compile-time choice of form. A NotServed
    // family ends as nullptr here.
    template <class F, int form>
    static COperand* Dispatch(CMathCallContext& context, const MathOperandList& arguments)
    {
        if constexpr (binary)
            return BinaryForm<F, form>(context, arguments);
        else
            return UnaryForm<F, form>(context, arguments);
    }
    // Converts the run-time form number into one of the compiled callbacks, or nullptr when out of
    // range. Form 2, for example, gives Call<2> for a binary family but nullptr for a unary one.
    static MathCallback Form(int form)
    {
        if constexpr (binary) {
            constexpr MathCallback forms[] = {&Call<0>, &Call<1>, &Call<2>, &Call<3>};
            return form >= 0 && form < 4 ? forms[form] : nullptr;
        } else {
            constexpr MathCallback forms[] = {&Call<0>, &Call<1>};
            return form >= 0 && form < 2 ? forms[form] : nullptr;
        }
    }
};

// A void rule marks a data type as not served: Unary<r::IntNot, void> answers an integer argument
// and returns nullptr for a float one.
template <class IntRule, class FloatRule>
using Unary = Family<std::conditional_t<std::is_void_v<IntRule>, NotServed, UnaryKernels<IntegerType, IntegerType, IntRule>>,
                     std::conditional_t<std::is_void_v<FloatRule>, NotServed, UnaryKernels<FloatType, FloatType, FloatRule>>,
                     NotServed, false>;
// An integer argument gets nullptr, not a conversion, so it has to be a float before the call.
template <class Rule>
using FloatOnly = Family<NotServed, UnaryKernels<FloatType, FloatType, Rule>, NotServed, false>;
// The integer rule is required; only the float rule may be void.
template <class IntRule, class FloatRule>
using Arithmetic = Family<BinaryKernels<IntegerType, IntegerType, IntRule>,
                          std::conditional_t<std::is_void_v<FloatRule>, NotServed, BinaryKernels<FloatType, FloatType, FloatRule>>,
                          NotServed, true>;
// Every operand type is paired with IntegerType as second parameter, where Arithmetic repeats the
// operand type. Strings take part only when the flag is set, which the table does for equality and
// inequality but not for the ordering comparisons.
template <class Compare, bool strings>
using Comparison = Family<BinaryKernels<IntegerType, IntegerType, r::Comparison<Compare>>,
                          BinaryKernels<FloatType, IntegerType, r::Comparison<Compare>>,
                          std::conditional_t<strings, BinaryKernels<StringType, IntegerType, r::Comparison<Compare>>, NotServed>,
                          true>;

// The second member is not a callback itself but the function that picks one for a form.
struct FamilyEntry {
    const char* name;
    MathCallback (*form)(int);
};

// The names are lookup keys matched exactly, so changing one breaks whoever asks for it. A new
// family needs only a row here, provided its rules fit one of the aliases above or Family itself.
const FamilyEntry kFamilies[] = {
    {"EvalNegate", &Unary<r::IntNegate, r::FloatNegate>::Form},
    {"EvalNot", &Unary<r::IntNot, void>::Form},
    {"EvalBitNot", &Unary<r::IntComplement, void>::Form},
    {"EvalSgn", &Unary<r::IntSign, r::FloatSign>::Form},
    {"EvalAbs", &Unary<r::IntAbs, r::FloatAbs>::Form},
    {"EvalSqr", &Unary<r::IntSquare, r::FloatSquare>::Form},
    {"EvalSin", &FloatOnly<r::FloatLibrary<r::Sin>>::Form},
    {"EvalCos", &FloatOnly<r::FloatLibrary<r::Cos>>::Form},
    {"EvalTan", &FloatOnly<r::FloatLibrary<r::Tan>>::Form},
    {"EvalAsin", &FloatOnly<r::FloatLibrary<r::Asin>>::Form},
    {"EvalAcos", &FloatOnly<r::FloatLibrary<r::Acos>>::Form},
    {"EvalAtan", &FloatOnly<r::FloatLibrary<r::Atan>>::Form},
    {"EvalSinh", &FloatOnly<r::FloatLibrary<r::Sinh>>::Form},
    {"EvalCosh", &FloatOnly<r::FloatLibrary<r::Cosh>>::Form},
    {"EvalTanh", &FloatOnly<r::FloatLibrary<r::Tanh>>::Form},
    {"EvalAsinh", &FloatOnly<r::FloatAsinh>::Form},
    {"EvalAcosh", &FloatOnly<r::FloatAcosh>::Form},
    {"EvalAtanh", &FloatOnly<r::FloatAtanh>::Form},
    {"EvalRoundUp", &FloatOnly<r::FloatLibrary<r::Ceil>>::Form},
    {"EvalRoundDown", &FloatOnly<r::FloatLibrary<r::Floor>>::Form},
    {"EvalRound", &FloatOnly<r::FloatRound>::Form},
    {"EvalInt", &FloatOnly<r::FloatIntPart>::Form},
    {"EvalFrac", &FloatOnly<r::FloatFracPart>::Form},
    {"EvalExp", &FloatOnly<r::FloatLibrary<r::Exp>>::Form},
    {"EvalLn", &FloatOnly<r::FloatLibrary<r::Ln>>::Form},
    {"EvalExp10", &FloatOnly<r::FloatExp10>::Form},
    {"EvalLog", &FloatOnly<r::FloatLibrary<r::Log10>>::Form},
    {"EvalSqrt", &FloatOnly<r::FloatLibrary<r::Sqrt>>::Form},
    {"EvalAdd", &Arithmetic<r::IntAdd, r::FloatAdd>::Form},
    {"EvalSub", &Arithmetic<r::IntSubtract, r::FloatSubtract>::Form},
    {"EvalMul", &Arithmetic<r::IntMultiply, r::FloatMultiply>::Form},
    {"EvalDiv", &Arithmetic<r::IntDivide, r::FloatDivide>::Form},
    {"EvalRemainder", &Arithmetic<r::IntRemainder, r::FloatRemainder>::Form},
    {"EvalMin", &Arithmetic<r::IntMin, r::FloatMin>::Form},
    {"EvalMax", &Arithmetic<r::IntMax, r::FloatMax>::Form},
    {"EvalAnd", &Arithmetic<r::IntAnd, void>::Form},
    {"EvalOr", &Arithmetic<r::IntOr, void>::Form},
    {"EvalBitAnd", &Arithmetic<r::IntBitAnd, void>::Form},
    {"EvalBitOr", &Arithmetic<r::IntBitOr, void>::Form},
    {"EvalBitXor", &Arithmetic<r::IntBitXor, void>::Form},
    {"EvalHypot", &Family<NotServed, BinaryKernels<FloatType, FloatType, r::FloatHypot>, NotServed, true>::Form},
    {"EvalConcat", &Family<NotServed, NotServed, BinaryKernels<StringType, StringType, r::StringConcat>, true>::Form},
    {"EvalLess", &Comparison<r::Less, false>::Form},
    {"EvalLessEqual", &Comparison<r::LessEqual, false>::Form},
    {"EvalGreater", &Comparison<r::Greater, false>::Form},
    {"EvalGreaterEqual", &Comparison<r::GreaterEqual, false>::Form},
    {"EvalEqual", &Comparison<r::Equal, true>::Form},
    {"EvalNotEqual", &Comparison<r::NotEqual, true>::Form},
};

using IntPowerKernels = BinaryKernels<IntegerType, IntegerType, r::IntPower>;
using FloatIntPowerKernels = MixedBinaryKernels<FloatType, IntegerType, FloatType, r::FloatIntPower>;
using FloatPowerKernels = BinaryKernels<FloatType, FloatType, r::FloatPower>;

// A callback already bound to its data type and shape, with no form left to choose.
struct SingleEntry {
    const char* name;
    MathCallback callback;
};

// These callbacks are handed out directly, so Family's checks for missing arguments and its
// dispatch by type do not apply to them. The power kernels have separate names for a scalar and an
// array first argument, and their second argument is a scalar in both.
const SingleEntry kSingles[] = {
    {"EvalToIntScalar", &EvalToIntScalar},
    {"EvalToIntArray", &EvalToIntArray},
    {"EvalToFloatScalar", &EvalToFloatScalar},
    {"EvalToFloatArray", &EvalToFloatArray},
    {"EvalToArrayInt", &EvalToArray<IntegerType>},
    {"EvalToArrayFloat", &EvalToArray<FloatType>},
    {"EvalClosestValueInt", &EvalStepResample<IntegerType, StepLookup::Closest>},
    {"EvalClosestValueFloat", &EvalStepResample<FloatType, StepLookup::Closest>},
    {"EvalPreviousValueInt", &EvalStepResample<IntegerType, StepLookup::Previous>},
    {"EvalPreviousValueFloat", &EvalStepResample<FloatType, StepLookup::Previous>},
    {"EvalNextValueInt", &EvalStepResample<IntegerType, StepLookup::Next>},
    {"EvalNextValueFloat", &EvalStepResample<FloatType, StepLookup::Next>},
    {"EvalLinearInterpolateInt", &EvalLinearInterpolate<IntegerType>},
    {"EvalLinearInterpolateFloat", &EvalLinearInterpolate<FloatType>},
    {"StatMinIntKernel", &RangeStatKernel<IntegerType, RangeStatistic::Minimum>},
    {"StatMaxIntKernel", &RangeStatKernel<IntegerType, RangeStatistic::Maximum>},
    {"StatMeanIntKernel", &RangeStatKernel<IntegerType, RangeStatistic::Mean>},
    {"StatMinFloatKernel", &RangeStatKernel<FloatType, RangeStatistic::Minimum>},
    {"StatMaxFloatKernel", &RangeStatKernel<FloatType, RangeStatistic::Maximum>},
    {"StatMeanFloatKernel", &RangeStatKernel<FloatType, RangeStatistic::Mean>},
    {"PowerIntKernel", &IntPowerKernels::ScalarScalar},
    {"PowerIntArrayKernel", &IntPowerKernels::ArrayScalar},
    {"PowerFloatIntKernel", &FloatIntPowerKernels::ScalarScalar},
    {"PowerFloatIntArrayKernel", &FloatIntPowerKernels::ArrayScalar},
    {"PowerFloatKernel", &FloatPowerKernels::ScalarScalar},
    {"PowerFloatArrayKernel", &FloatPowerKernels::ArrayScalar},
};

}  // namespace

}  // namespace mathkernels

// Returns nullptr for a null or unknown name and for a form the named entry does not offer. For
// example, "EvalLess" with form 3 gives the array-with-scalar callback, which on a float array
// then runs the float comparison.
MathCallback FindEvaluationKernel(const char* implementation, int form)
{
    using namespace mathkernels;
    if (!implementation) return nullptr;
    for (const FamilyEntry& family : kFamilies) {
        // A matching name ends the search even if the form is refused, so a family name never
        // falls through to the tables below.
        if (std::strcmp(family.name, implementation) == 0) return family.form(form);
    }
    // Single entries have no forms, so any number but 0 finds nothing among them.
    if (form == 0) {
        for (const SingleEntry& single : kSingles) {
            if (std::strcmp(single.name, implementation) == 0) return single.callback;
        }
    }
    // One kernel serves every scalar/array form of choose: it looks at each
    // argument's kind.
    if (form >= 0 && form < 8) {
        // Three arguments, each a scalar or an array, make 2 * 2 * 2 = 8 forms, numbered 0 to 7.
        if (std::strcmp(implementation, "ChooseIntKernels") == 0) return &ChooseKernel<IntegerType>;
        if (std::strcmp(implementation, "ChooseFloatKernels") == 0) return &ChooseKernel<FloatType>;
    }
    return nullptr;
}
