/*
 * Maps a type name, an implementation name and a form number to the function that computes a maths
 * operation on scalars or arrays. Unary and Binary combine an element rule with the shape kernels
 * and record the resulting addresses in a Family row; BuildFamilies collects the rows and
 * g_families holds them. FindBuiltinKernel first tries a fixed table whose entries are known by
 * name alone, then scans the rows for a match on implementation and type. A null answer means that
 * no kernel fits the request.
 */
#include "mathlang/functions/BuiltinKernels.h"

#include <cstring>
#include <vector>

#include "mathlang/functions/NamedCallbacks.h"
#include "mathlang/kernels/ElementRules.h"
#include "mathlang/kernels/KernelShapes.h"
#include "mathlang/kernels/RangeKernels.h"
#include "platform/LibrarySingleton.h"

namespace {

using namespace mathkernels;
namespace r = mathkernels::rules;

using Int = IntegerType;
using Real = FloatType;
using Text = StringType;

// Kernels by form: unary 0 scalar, 1 array; binary SS, AA, SA, AS.
struct Family {
    // Only the pointers are kept, so the strings behind typeName and implementation must outlive
    // the table.
    const char* typeName;
    const char* implementation;
    MathCallback forms[4];
};

// The rule and both types are fixed at compile time, so a row costs one template instance per form
// and no dispatch on the type while a kernel runs.
template <class In, class Out, class Rule>
Family Unary(const char* implementation)
{
    using K = UnaryKernels<In, Out, Rule>;
    // Slots 2 and 3 stay null, so asking a unary family for either gives the caller the same null
    // as an unknown name.
    return {In::Name(), implementation, {&K::Scalar, &K::Array, nullptr, nullptr}};
}

// The row is filed under the input type, not the result type: a comparison of two Real operands
// yields Int but is found under the name of Real.
template <class In, class Out, class Rule>
Family Binary(const char* implementation)
{
    using K = BinaryKernels<In, Out, Rule>;
    // The position in this list is the form number. Swapping the last two entries would make form
    // 2, a scalar with an array, run the kernel for an array with a scalar, which matters for
    // operations such as subtraction.
    return {In::Name(), implementation, {&K::ScalarScalar, &K::ArrayArray, &K::ScalarArray, &K::ArrayScalar}};
}

// The result type is Int whatever In is. Call this only for operand types that have an ordering.
template <class In>
void AddComparisons(std::vector<Family>& families)
{
    families.push_back(Binary<In, Int, r::Comparison<r::Less>>("EvalLess"));
    families.push_back(Binary<In, Int, r::Comparison<r::LessEqual>>("EvalLessEqual"));
    families.push_back(Binary<In, Int, r::Comparison<r::Greater>>("EvalGreater"));
    families.push_back(Binary<In, Int, r::Comparison<r::GreaterEqual>>("EvalGreaterEqual"));
    families.push_back(Binary<In, Int, r::Comparison<r::Equal>>("EvalEqual"));
    families.push_back(Binary<In, Int, r::Comparison<r::NotEqual>>("EvalNotEqual"));
}

std::vector<Family> BuildFamilies()
{
    // An implementation name may repeat across types, as "EvalAdd" does for Int and Real, so only
    // the pair of type and name identifies a row. If a pair were listed twice, the earlier row
    // would hide the later one.
    std::vector<Family> f = {
        Unary<Int, Int, r::IntNegate>("EvalNegate"),
        Unary<Int, Int, r::IntNot>("EvalNot"),
        Unary<Int, Int, r::IntComplement>("EvalBitNot"),
        Unary<Int, Int, r::IntSign>("EvalSgn"),
        Unary<Int, Int, r::IntAbs>("EvalAbs"),
        Unary<Int, Int, r::IntSquare>("EvalSqr"),
        Binary<Int, Int, r::IntAdd>("EvalAdd"),
        Binary<Int, Int, r::IntSubtract>("EvalSub"),
        Binary<Int, Int, r::IntMultiply>("EvalMul"),
        Binary<Int, Int, r::IntDivide>("EvalDiv"),
        Binary<Int, Int, r::IntRemainder>("EvalRemainder"),
        Binary<Int, Int, r::IntAnd>("EvalAnd"),
        Binary<Int, Int, r::IntOr>("EvalOr"),
        Binary<Int, Int, r::IntBitAnd>("EvalBitAnd"),
        Binary<Int, Int, r::IntBitOr>("EvalBitOr"),
        Binary<Int, Int, r::IntBitXor>("EvalBitXor"),
        Binary<Int, Int, r::IntMin>("EvalMin"),
        Binary<Int, Int, r::IntMax>("EvalMax"),
        Unary<Real, Real, r::FloatNegate>("EvalNegate"),
        Unary<Real, Real, r::FloatSign>("EvalSgn"),
        Unary<Real, Real, r::FloatAbs>("EvalAbs"),
        Unary<Real, Real, r::FloatLibrary<&r::Sin>>("EvalSin"),
        Unary<Real, Real, r::FloatLibrary<&r::Cos>>("EvalCos"),
        Unary<Real, Real, r::FloatLibrary<&r::Tan>>("EvalTan"),
        Unary<Real, Real, r::FloatLibrary<&r::Asin>>("EvalAsin"),
        Unary<Real, Real, r::FloatLibrary<&r::Acos>>("EvalAcos"),
        Unary<Real, Real, r::FloatLibrary<&r::Atan>>("EvalAtan"),
        Unary<Real, Real, r::FloatLibrary<&r::Sinh>>("EvalSinh"),
        Unary<Real, Real, r::FloatLibrary<&r::Cosh>>("EvalCosh"),
        Unary<Real, Real, r::FloatLibrary<&r::Tanh>>("EvalTanh"),
        Unary<Real, Real, r::FloatAsinh>("EvalAsinh"),
        Unary<Real, Real, r::FloatAcosh>("EvalAcosh"),
        Unary<Real, Real, r::FloatAtanh>("EvalAtanh"),
        Unary<Real, Real, r::FloatLibrary<&r::Ceil>>("EvalRoundUp"),
        Unary<Real, Real, r::FloatLibrary<&r::Floor>>("EvalRoundDown"),
        Unary<Real, Real, r::FloatRound>("EvalRound"),
        Unary<Real, Real, r::FloatIntPart>("EvalInt"),
        Unary<Real, Real, r::FloatFracPart>("EvalFrac"),
        Unary<Real, Real, r::FloatLibrary<&r::Exp>>("EvalExp"),
        Unary<Real, Real, r::FloatLibrary<&r::Ln>>("EvalLn"),
        Unary<Real, Real, r::FloatExp10>("EvalExp10"),
        Unary<Real, Real, r::FloatLibrary<&r::Log10>>("EvalLog"),
        Unary<Real, Real, r::FloatLibrary<&r::Sqrt>>("EvalSqrt"),
        Unary<Real, Real, r::FloatSquare>("EvalSqr"),
        Binary<Real, Real, r::FloatAdd>("EvalAdd"),
        Binary<Real, Real, r::FloatSubtract>("EvalSub"),
        Binary<Real, Real, r::FloatMultiply>("EvalMul"),
        Binary<Real, Real, r::FloatDivide>("EvalDiv"),
        Binary<Real, Real, r::FloatMin>("EvalMin"),
        Binary<Real, Real, r::FloatMax>("EvalMax"),
        Binary<Real, Real, r::FloatHypot>("EvalHypot"),
        Binary<Real, Real, r::FloatRemainder>("EvalRemainder"),
        Binary<Text, Text, r::StringConcat>("EvalConcat"),
    };
    AddComparisons<Int>(f);
    AddComparisons<Real>(f);
    // Text gets equality and inequality only, so looking up "EvalLess" for Text finds no row and
    // ends in null.
    f.push_back(Binary<Text, Int, r::Comparison<r::Equal>>("EvalEqual"));
    f.push_back(Binary<Text, Int, r::Comparison<r::NotEqual>>("EvalNotEqual"));
    return f;
}

using IntPowerKernels = BinaryKernels<Int, Int, r::IntPower>;
using FloatIntPowerKernels = MixedBinaryKernels<Real, Int, Real, r::FloatIntPower>;
using FloatPowerKernels = BinaryKernels<Real, Real, r::FloatPower>;

// The exponent is always a scalar: a scalar base is the scalar-scalar form,
// an array base the array-scalar form.
const NamedCallback kSingleKernels[] = {
    {"PowerIntKernel", &IntPowerKernels::ScalarScalar},
    {"PowerIntArrayKernel", &IntPowerKernels::ArrayScalar},
    {"PowerFloatIntKernel", &FloatIntPowerKernels::ScalarScalar},
    {"PowerFloatIntArrayKernel", &FloatIntPowerKernels::ArrayScalar},
    {"PowerFloatKernel", &FloatPowerKernels::ScalarScalar},
    {"PowerFloatArrayKernel", &FloatPowerKernels::ArrayScalar},
    // One choose kernel looks at each argument's dimension itself.
    {"ChooseIntKernels", &ChooseKernel<Int>},
    {"ChooseFloatKernels", &ChooseKernel<Real>},
    {"StatMinIntKernel", &RangeStatKernel<Int, RangeStatistic::Minimum>},
    {"StatMaxIntKernel", &RangeStatKernel<Int, RangeStatistic::Maximum>},
    {"StatMeanIntKernel", &RangeStatKernel<Int, RangeStatistic::Mean>},
    {"StatMinFloatKernel", &RangeStatKernel<Real, RangeStatistic::Minimum>},
    {"StatMaxFloatKernel", &RangeStatKernel<Real, RangeStatistic::Maximum>},
    {"StatMeanFloatKernel", &RangeStatKernel<Real, RangeStatistic::Mean>},
};

// Default construction fills the rows, so whoever creates this object gets a complete table at
// once.
struct Families {
    std::vector<Family> rows = BuildFamilies();
};

// constinit makes the compiler reject this definition if it needed initialisation at run time, so
// the holder is usable whatever order other static objects are set up in.
constinit platform::LibrarySingleton<Families> g_families;

}  // namespace

// The pointer implementation must refer to a real string, since strcmp reads it. The pointer
// typeName may be null, which rules out the family rows but not the single kernels.
MathCallback FindBuiltinKernel(const char* typeName, const char* implementation, int form)
{
    // This comes before the checks on form and type because the names in this table already settle
    // both: "PowerIntKernel" is found even with form -1 and no type name.
    if (MathCallback single = FindNamedCallback(kSingleKernels, implementation)) return single;
    // Keeps form within the four slots of Family::forms, which is indexed without a further check
    // below.
    if (form < 0 || form > 3 || !typeName) return nullptr;
    for (const Family& family : g_families.Get().rows) {
        // The implementation must match exactly, while type names follow the rule of
        // IsSameTypeName. Testing strcmp first also avoids building the two std::string arguments
        // for rows that cannot match.
        if (std::strcmp(family.implementation, implementation) == 0 && IsSameTypeName(family.typeName, typeName))
            return family.forms[form];
    }
    return nullptr;
}

void DestroyBuiltinKernels()
{
    // Callbacks already handed out do not depend on the rows, because they are addresses of
    // functions and not pointers into the table.
    g_families.Destroy();
}
