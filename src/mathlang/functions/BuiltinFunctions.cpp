/*
 * Registers the math language's built-in operators and functions, one call of
 * RegisterBuiltinFunction for each combination of argument types and dimensions. Tables and small
 * helpers build each signature and pass it to Register, while Kernel turns an implementation name
 * into the callback that goes with it. Callbacks are resolved while registering, so a lookup given
 * to SetMathKernelLookup has to be in place before RegisterBuiltinFunctions runs. That lookup is
 * the one piece of state kept here between calls. The rows and loops of a table also fix the form
 * numbers by which kernels are chosen, so signatures and forms must change together.
 */
#include "mathlang/functions/BuiltinKernelLookup.h"

#include <windows.h>
#include <cstring>

#include "mathlang/filters/SignalFunctions.h"
#include "mathlang/functions/BuiltinKernels.h"
#include "mathlang/functions/ConversionFunctions.h"
#include "mathlang/functions/MathFunctionRegistry.h"
#include "mathlang/functions/RandomFunctions.h"
#include "mathlang/functions/SignatureRegistration.h"

namespace {

// Null means that no replacement kernels are on offer. Kernel reads it during registration only,
// on the thread that registers, and nothing here locks it.
MathKernelLookup g_kernelLookup = nullptr;

// typeName: the operand type the element-wise families are chosen by.
MathCallback Kernel(const char* implementation, int form, const char* typeName = nullptr)
{
    // The sources are tried in a fixed order and the first match wins. A name known here never
    // reaches the replacement lookup below, nor do the three names compared next.
    if (MathCallback own = FindSignalFunction(implementation))
        return own;
    // These three have no form or type variants, so the name alone settles the callback.
    if (std::strcmp(implementation, "EvalInvalid") == 0)
        return &EvalInvalid;
    if (std::strcmp(implementation, "EvalRandVal") == 0)
        return &EvalRandVal;
    if (std::strcmp(implementation, "EvalRandChan") == 0)
        return &EvalRandChan;
    // The replacement lookup sees the implementation name and the form, but not typeName. A null
    // answer declines the name, and the search goes on with the built-in kernels, so a lookup may
    // replace just a few of them.
    if (g_kernelLookup) {
        if (MathCallback replaced = g_kernelLookup(implementation, form))
            return replaced;
    }
    // Conversions are found by name alone, because names such as EvalToIntScalar and
    // EvalToIntArray already spell out the variant.
    if (MathCallback conversion = FindConversionFunction(implementation))
        return conversion;
    // The last source, and the only one that uses typeName. Unary and Binary need it because they
    // pass the same name, such as EvalAdd, for integer and real operands; the other helpers leave
    // it null and use names or forms that already differ.
    return FindBuiltinKernel(typeName, implementation, form);
}

// The type names, fetched once per registration run and handed to every group. The members are
// borrowed pointers, and the tables below copy the pointers, not the text.
struct BuiltinTypes {
    const char* integer = GetIntegerTypeName();
    const char* real = GetFloatTypeName();
    const char* text = GetStringTypeName();
};

// One argument of the tables below. Plain pointers, so that the tables hold
// no temporaries with destructors.
struct Arg {
    // One of the names in BuiltinTypes; the struct does not own it.
    const char* type;
    // kMathScalar or kMathArray. RegisterPower uses these values as indexes and RegisterChoose
    // makes them from single bits, so scalar has to be 0 and array 1.
    int dimension;
    const wchar_t* name;
};

// Every helper below ends here, and each call adds exactly one signature. Overloads come from
// calling it again with the same name and other arguments. An empty argument list is allowed, as
// for invalid and rand_val.
void Register(const char* name, int flags, const std::vector<Arg>& arguments, const char* resultType,
              int resultDimension, MathCallback callback, const tstring& shortText, const tstring& longText)
{
    MathArgumentList list;
    list.reserve(arguments.size());
    for (const Arg& argument : arguments) {
        // A fresh description for each argument, since the previous one has been moved into the
        // list.
        MathArgumentDesc desc;
        desc.type.typeName = argument.type;
        desc.type.dimension = argument.dimension;
        desc.name = argument.name;
        list.push_back(std::move(desc));
    }
    // The result is given separately from the arguments because it can differ from them in type,
    // as for comparisons of real values, and in dimension, as for the statistics.
    MathValueType result;
    result.typeName = resultType;
    result.dimension = resultDimension;
    RegisterBuiltinFunction(name, flags, list, result, callback, shortText, longText);
}

// The order of the registration templates: (x) scalar then array.
void Unary(const char* type, const char* name, int flags, const char* family, const tstring& shortText = L"",
           const tstring& longText = L"")
{
    // The dimension serves twice: it is the shape of both x and the result, and it is the form
    // passed to Kernel. Form 0 is therefore the scalar kernel and form 1 the array kernel.
    for (int dimension : {kMathScalar, kMathArray}) {
        Register(name, flags, {{type, dimension, L"x"}}, type, dimension, Kernel(family, dimension, type), shortText,
                 longText);
    }
}

// The order of the registration templates: SS, AA, SA, AS.
void Binary(const char* type, const char* result, const char* name, int flags, const char* family,
            const tstring& shortText = L"", const tstring& longText = L"")
{
    // The row index is the form number given to Kernel, so moving a row would pair a signature
    // with the kernel of another shape. Form 2, for example, takes a scalar x and an array y.
    const int forms[4][2] = {{kMathScalar, kMathScalar}, {kMathArray, kMathArray}, {kMathScalar, kMathArray},
                             {kMathArray, kMathScalar}};
    for (int form = 0; form < 4; ++form) {
        const int x = forms[form][0];
        const int y = forms[form][1];
        // One array operand is enough to make the result an array; only form 0 yields a scalar.
        const int dimension = (x == kMathArray || y == kMathArray) ? kMathArray : kMathScalar;
        Register(name, flags, {{type, x, L"x"}, {type, y, L"y"}}, result, dimension, Kernel(family, form, type),
                 shortText, longText);
    }
}

// Type and dimension of a result in one value, so that calls to Single can write it as a braced
// pair and the window and filter groups can share one.
struct Result {
    const char* type;
    int dimension;
};

// Adds one signature with form 0 and no type name. The implementation name must therefore identify
// the kernel by itself, which is why the integer and real variants, and the scalar and array ones,
// have separate names in the tables.
void Single(const char* name, int flags, const std::vector<Arg>& arguments, Result result,
            const char* implementation, const tstring& shortText = L"", const tstring& longText = L"")
{
    Register(name, flags, arguments, result.type, result.dimension, Kernel(implementation, 0), shortText, longText);
}

// An operator name keeps the same flags value for every operand type: op_add has 260 for integer,
// real and text, and op_eq has 273 for all three. A new overload of an operator should repeat the
// value already used for its name. The values do not follow the order of the calls: op_le has 271
// and op_gt 270.
void RegisterOperators(const BuiltinTypes& t)
{
    // Integer operands support the full set, including the logical and bitwise operators, and
    // every result is an integer.
    Unary(t.integer, "op_uminus", 257, "EvalNegate");
    Unary(t.integer, "op_not", 258, "EvalNot");
    Unary(t.integer, "op_bnot", 259, "EvalBitNot");
    Binary(t.integer, t.integer, "op_add", 260, "EvalAdd");
    Binary(t.integer, t.integer, "op_sub", 261, "EvalSub");
    Binary(t.integer, t.integer, "op_mul", 262, "EvalMul");
    Binary(t.integer, t.integer, "op_div", 263, "EvalDiv");
    Binary(t.integer, t.integer, "op_lt", 269, "EvalLess");
    Binary(t.integer, t.integer, "op_le", 271, "EvalLessEqual");
    Binary(t.integer, t.integer, "op_gt", 270, "EvalGreater");
    Binary(t.integer, t.integer, "op_ge", 272, "EvalGreaterEqual");
    Binary(t.integer, t.integer, "op_eq", 273, "EvalEqual");
    Binary(t.integer, t.integer, "op_ne", 274, "EvalNotEqual");
    Binary(t.integer, t.integer, "op_and", 264, "EvalAnd");
    Binary(t.integer, t.integer, "op_or", 265, "EvalOr");
    Binary(t.integer, t.integer, "op_band", 266, "EvalBitAnd");
    Binary(t.integer, t.integer, "op_bor", 267, "EvalBitOr");
    Binary(t.integer, t.integer, "op_bxor", 268, "EvalBitXor");
    // Real operands get arithmetic and comparisons, but no logical or bitwise operators.
    Unary(t.real, "op_uminus", 257, "EvalNegate");
    Binary(t.real, t.real, "op_add", 260, "EvalAdd");
    Binary(t.real, t.real, "op_sub", 261, "EvalSub");
    Binary(t.real, t.real, "op_mul", 262, "EvalMul");
    Binary(t.real, t.real, "op_div", 263, "EvalDiv");
    // Comparisons of real values give an integer, so their result can serve as the condition of
    // choose or as an operand of op_and, which both take integers.
    Binary(t.real, t.integer, "op_lt", 269, "EvalLess");
    Binary(t.real, t.integer, "op_le", 271, "EvalLessEqual");
    Binary(t.real, t.integer, "op_gt", 270, "EvalGreater");
    Binary(t.real, t.integer, "op_ge", 272, "EvalGreaterEqual");
    Binary(t.real, t.integer, "op_eq", 273, "EvalEqual");
    Binary(t.real, t.integer, "op_ne", 274, "EvalNotEqual");
    // Text shares the name and flags of op_add but uses the EvalConcat family. Like the other
    // binary operators it gets all four scalar and array forms. Equality again gives an integer.
    Binary(t.text, t.text, "op_add", 260, "EvalConcat");
    Binary(t.text, t.integer, "op_eq", 273, "EvalEqual");
    Binary(t.text, t.integer, "op_ne", 274, "EvalNotEqual");
}

// Each Unary call adds two signatures and each Binary call four. A function offered for integer
// and real, such as abs, passes the same family name twice and relies on the type name to reach
// the right kernel. Here, unlike in the comparisons, the result always has the operand type.
void RegisterElementwiseFunctions(const BuiltinTypes& t)
{
    // Texts used by both the integer and the real overload are kept in one place so that the two
    // stay the same.
    const tstring sign = L"Calculates the sign of x, +1 if x > 0, 0 if x = 0, -1 if x < 0";
    const tstring remainder = L"remainder(x,y) returns the remainder of x/y";
    Unary(t.integer, "bit_not", 0, "EvalBitNot", L"bitwise not");
    Unary(t.integer, "sgn", 0, "EvalSgn", L"sign", sign);
    Unary(t.integer, "abs", 0, "EvalAbs", L"absolute value", L"Absolute value of x");
    Binary(t.integer, t.integer, "bit_and", 0, "EvalBitAnd", L"biwise and");
    Binary(t.integer, t.integer, "bit_or", 0, "EvalBitOr", L"bitwise or");
    Binary(t.integer, t.integer, "bit_xor", 0, "EvalBitXor", L"bitwise exclusive or");
    Binary(t.integer, t.integer, "min", 0, "EvalMin", L"minimum value", L"Smaller of x or y");
    Binary(t.integer, t.integer, "max", 0, "EvalMax", L"maximum value", L"Larger of x or y");
    Binary(t.integer, t.integer, "remainder", 0, "EvalRemainder", remainder, L"Remainder f of x divided by y");
    Unary(t.integer, "sqr", 0, "EvalSqr", L"square", L"Square of x");
    // From here on the operands are real. Functions such as sin have no integer overload of their
    // own in this table.
    Unary(t.real, "sgn", 0, "EvalSgn", L"sign", sign);
    Unary(t.real, "abs", 0, "EvalAbs", L"absolute value", L"Absolute value of x");
    Unary(t.real, "sin", 0, "EvalSin", L"sine", L"Sine of x where x is in radians");
    Unary(t.real, "cos", 0, "EvalCos", L"cosine", L"Cosine of x where x is in radians");
    Unary(t.real, "tan", 0, "EvalTan", L"tangent", L"Tangent of x where x is in radians");
    Unary(t.real, "asin", 0, "EvalAsin", L"arcsine", L"Arcsine of x, result in radians");
    Unary(t.real, "acos", 0, "EvalAcos", L"arccosine", L"Arccosine of x, result in radians");
    Unary(t.real, "atan", 0, "EvalAtan", L"arctangent", L"Arctangent of x, result in radians");
    Unary(t.real, "sinh", 0, "EvalSinh", L"hyperbolic sine", L"Hyperbolic sine of x");
    Unary(t.real, "cosh", 0, "EvalCosh", L"hyperbolic cosine", L"Hyperbolic cosine of x");
    Unary(t.real, "tanh", 0, "EvalTanh", L"hyperbolic tangent", L"Hyperbolic tangent of x");
    Unary(t.real, "asinh", 0, "EvalAsinh", L"inverse hyperbolic sine", L"Inverse hyperbolic sine of x");
    Unary(t.real, "acosh", 0, "EvalAcosh", L"inverse hyperbolic cosine", L"Inverse hyperbolic cosine of x");
    Unary(t.real, "atanh", 0, "EvalAtanh", L"inverse hyperbolic tangent", L"Inverse hyperbolic tangent of x");
    Unary(t.real, "round_up", 0, "EvalRoundUp", L"round up to next highest integer",
          L"Rounds to the smallest integer value that is greater than or equal to x");
    Unary(t.real, "round_down", 0, "EvalRoundDown", L"round down to next lowest integer",
          L"Rounds to the largest integer value that is less than or equal to x");
    Unary(t.real, "round", 0, "EvalRound", L"round to nearest integer", L"Rounds x to the nearest integer");
    Unary(t.real, "int", 0, "EvalInt", L"integer part", L"Integer part of x (Rounds the value towards zero)");
    Unary(t.real, "frac", 0, "EvalFrac", L"fractional part", L"Fractional part of x");
    Unary(t.real, "exp", 0, "EvalExp", L"natural antilogarithm", L"Natural antilogarithm of x");
    Unary(t.real, "ln", 0, "EvalLn", L"natural logarithm", L"Natural logarithm of x");
    Unary(t.real, "exp10", 0, "EvalExp10", L"base-10 antilogarithm", L"Base 10 antilogarithm of x");
    Unary(t.real, "log", 0, "EvalLog", L"base-10 logarithm", L"Base 10 logarithm of x");
    Unary(t.real, "sqrt", 0, "EvalSqrt", L"square root", L"Square root of x");
    Unary(t.real, "sqr", 0, "EvalSqr", L"square", L"Square of x");
    Binary(t.real, t.real, "min", 0, "EvalMin", L"minimum value", L"Smaller of x or y");
    Binary(t.real, t.real, "max", 0, "EvalMax", L"maximum value", L"Larger of x or y");
    Binary(t.real, t.real, "hypot", 0, "EvalHypot", L"hypotenuse",
           L"Length of the hypotenuse of a right triangle, given the length of the two sides x and y");
    Binary(t.real, t.real, "remainder", 0, "EvalRemainder", remainder);
}

void RegisterConversionsAndResampling(const BuiltinTypes& t)
{
    // Single always passes form 0, so the scalar and array versions are told apart by the Scalar
    // and Array endings of their implementation names.
    Single("to_int", 512, {{t.real, kMathScalar, L"value"}}, {t.integer, kMathScalar}, "EvalToIntScalar");
    Single("to_int", 512, {{t.real, kMathArray, L"values"}}, {t.integer, kMathArray}, "EvalToIntArray");
    Single("to_float", 513, {{t.integer, kMathScalar, L"value"}}, {t.real, kMathScalar}, "EvalToFloatScalar");
    Single("to_float", 513, {{t.integer, kMathArray, L"values"}}, {t.real, kMathArray}, "EvalToFloatArray");
    // A scalar goes in and an array of the same type comes out; there is no overload that takes an
    // array.
    Single("to_array", 768, {{t.integer, kMathScalar, L"value"}}, {t.integer, kMathArray}, "EvalToArrayInt");
    Single("to_array", 768, {{t.real, kMathScalar, L"value"}}, {t.real, kMathArray}, "EvalToArrayFloat");
    // One resampling function with its two implementations, chosen by the element type of x.
    struct Resampler {
        const char* name;
        const char* integer;
        const char* real;
    };
    // These names also appear, in the same order, in GetInterpolationModeName. A renamed function
    // has to be changed in both places, or that function would return a name that is not
    // registered.
    const Resampler resamplers[] = {
        {"closest_value", "EvalClosestValueInt", "EvalClosestValueFloat"},
        {"previous_value", "EvalPreviousValueInt", "EvalPreviousValueFloat"},
        {"next_value", "EvalNextValueInt", "EvalNextValueFloat"},
        {"linear_interpolate", "EvalLinearInterpolateInt", "EvalLinearInterpolateFloat"},
    };
    // Two overloads per row, integer first, so the four rows give eight signatures. Each keeps the
    // element type of its argument.
    for (const Resampler& r : resamplers) {
        Single(r.name, 1024, {{t.integer, kMathArray, L"x"}}, {t.integer, kMathArray}, r.integer);
        Single(r.name, 1024, {{t.real, kMathArray, L"x"}}, {t.real, kMathArray}, r.real);
    }
}

void RegisterGeneratorsAndStatistics(const BuiltinTypes& t)
{
    // Takes no arguments and is typed as an integer scalar.
    Single("invalid", 0, {}, {t.integer, kMathScalar}, "EvalInvalid", L"invalid value", L"Creates an invalid value");
    // One seed per process, before the random functions can run.
    SeedMathRandom(GetTickCount());
    // Kernel finds both random functions by name before it asks the replacement lookup, so that
    // lookup cannot swap them.
    Single("rand_val", 0, {}, {t.real, kMathScalar}, "EvalRandVal", L"single random value",
           L"Creates a single random value between 0 and 1");
    Single("rand_chan", 0, {}, {t.real, kMathArray}, "EvalRandChan", L"channel of random values",
           L"Creates a series of random values between 0 and 1");
    // A row holds the result type but not the argument type, which follows from the position of
    // the row in the table.
    struct Statistic {
        const char* name;
        const char* resultType;
        const char* implementation;
        const wchar_t* shortText;
        const wchar_t* longText;
    };
    // The first three rows read integer arrays and the last three real arrays. The result type
    // cannot stand in for the argument type, because stat_mean gives a real value for integers
    // too. A row added or moved has to respect this split, together with the limits in the loop
    // below.
    const Statistic statistics[] = {
        {"stat_min", t.integer, "StatMinIntKernel", L"minimum channel value", L"Minimum value over the log file"},
        {"stat_max", t.integer, "StatMaxIntKernel", L"maximum channel value", L"Maximum value over the log file"},
        {"stat_mean", t.real, "StatMeanIntKernel", L"mean channel value", L"Mean value over the log file"},
        {"stat_min", t.real, "StatMinFloatKernel", L"minimum channel value", L"Minimum value over the log file"},
        {"stat_max", t.real, "StatMaxFloatKernel", L"maximum channel value", L"Maximum value over the log file"},
        {"stat_mean", t.real, "StatMeanFloatKernel", L"mean channel value", L"Mean value over the log file"},
    };
    // Row 2 is stat_mean over an integer array with a real result; row 3 is stat_min over a real
    // array.
    for (int i = 0; i < 6; ++i) {
        const Statistic& s = statistics[i];
        // Every statistic reduces an array to one scalar and carries kMathRangeDependent, which no
        // other registration here uses.
        Single(s.name, kMathRangeDependent, {{i < 3 ? t.integer : t.real, kMathArray, L"x"}},
               {s.resultType, kMathScalar}, s.implementation, s.shortText, s.longText);
    }
}

void RegisterWindowFunctions(const BuiltinTypes& t)
{
    // Every function of this group takes a real array first and returns a real array, so both
    // descriptions are shared.
    const Arg x = {t.real, kMathArray, L"x"};
    const Result result = {t.real, kMathArray};
    const tstring derivative =
        L"Derivative of x with respect to time using two points, a time interval or a number of points ";
    const tstring smooth = L"Smooths x by averaging over a number of points or a time interval";
    Single("integrate", 0, {x}, result, "EvalIntegrate", L"integration of data over time",
           L"Integrates x with respect to time");
    // The three overloads share a name and differ in the second argument: none, a real time
    // interval in seconds, or an integer number of points. The type of that argument is thus what
    // separates 0.5 seconds from 5 points.
    Single("derivative", 1, {x}, result, "EvalDerivative", L"differentiation of data over time", derivative);
    Single("derivative", 1, {x, {t.real, kMathScalar, L"time_interval_secs"}}, result, "EvalDerivativeTime",
           L"differentiation of data over time", derivative);
    Single("derivative", 1, {x, {t.integer, kMathScalar, L"sample_points"}}, result, "EvalDerivativePoints",
           L"differentiation of data over time", derivative);
    // The second argument is told apart by type as for derivative, but smooth has no overload
    // without it.
    Single("smooth", 1, {x, {t.integer, kMathScalar, L"sample_points"}}, result, "EvalSmoothPoints",
           L"smoothing of data", smooth);
    Single("smooth", 1, {x, {t.real, kMathScalar, L"time_interval_secs"}}, result, "EvalSmoothTime",
           L"smoothing of data", smooth);
}

// power and op_power share each signature and its kernel: function first,
// then operator; scalar base before array base. The exponent is a scalar.
void RegisterPower(const BuiltinTypes& t)
{
    // One pair of base and exponent types with its two kernels. The result takes the type of the
    // base, so it needs no field.
    struct Signature {
        const char* base;
        const char* exponent;
        // Indexed by dimension, so the order of the two names must match the values of kMathScalar
        // and kMathArray.
        const char* kernels[2];  // scalar base, array base
    };
    const Signature signatures[] = {
        {t.integer, t.integer, {"PowerIntKernel", "PowerIntArrayKernel"}},
        {t.real, t.integer, {"PowerFloatIntKernel", "PowerFloatIntArrayKernel"}},
        {t.real, t.real, {"PowerFloatKernel", "PowerFloatArrayKernel"}},
    };
    for (const Signature& s : signatures) {
        for (int dimension : {kMathScalar, kMathArray}) {
            // Resolved once and given to both names, so power and op_power cannot end up with
            // different kernels. The form stays 0 because the scalar and array kernels have names
            // of their own.
            const MathCallback kernel = Kernel(s.kernels[dimension], 0);
            // Only the name and the flags differ between function and operator. With three
            // signatures and two dimensions this makes twelve registrations. The first pair spells
            // out its type because the element type of the braced list is deduced from it.
            for (const auto& [name, flags] : {std::pair<const char*, int>{"power", 0}, {"op_power", 275}}) {
                Register(name, flags, {{s.base, dimension, L"x"}, {s.exponent, kMathScalar, L"y"}}, s.base, dimension,
                         kernel, L"x to the power of y", L"Raises x to the power of y");
            }
        }
    }
}

// Eight forms per part type: condition, true part and false part each
// scalar or array, counting up with the false part fastest.
void RegisterChoose(const BuiltinTypes& t)
{
    // The two part types use separate kernel families. Both parts must share one type, which is
    // also the type of the result, while the condition is an integer in either case.
    for (const auto& [type, implementation] :
         {std::pair<const char*, const char*>{t.integer, "ChooseIntKernels"}, {t.real, "ChooseFloatKernels"}}) {
        // The form is a three-bit number that Kernel receives unchanged. Form 5 is binary 101: an
        // array condition, a scalar true part and an array false part.
        for (int form = 0; form < 8; ++form) {
            // Each bit is used directly as a dimension, 0 for scalar and 1 for array.
            const int condition = (form >> 2) & 1;
            const int truePart = (form >> 1) & 1;
            const int falsePart = form & 1;
            // Only form 0 has no array among its inputs; any set bit makes the result an array,
            // even if the condition is the only array.
            const int dimension = form == 0 ? kMathScalar : kMathArray;
            Register("choose", 0,
                     {{t.integer, condition, L"condition"}, {type, truePart, L"true_part"},
                      {type, falsePart, L"false_part"}},
                     type, dimension, Kernel(implementation, form), L"condition function",
                     L"Returns true_part if condition is true, otherwise returns false_part");
        }
    }
}

// The filters are overloaded by the number of arguments: optional ones are added at the end, so a
// shorter signature is always the beginning of the longer one. Every registration in this group
// has flags 1 and returns a real array.
void RegisterTimeShiftAndFilters(const BuiltinTypes& t)
{
    // The argument descriptions are shared, so a parameter has the same type and name in every
    // filter that takes it.
    const Arg x = {t.real, kMathArray, L"x"};
    const Result result = {t.real, kMathArray};
    const Arg cutoff = {t.real, kMathScalar, L"cutoff_freq"};
    const Arg lo = {t.real, kMathScalar, L"lo_cutoff_freq"};
    const Arg hi = {t.real, kMathScalar, L"hi_cutoff_freq"};
    const Arg order = {t.integer, kMathScalar, L"order"};
    const Arg ripple = {t.real, kMathScalar, L"percent ripple"};
    Single("time_shift", 1, {x, {t.real, kMathScalar, L"time_offset"}}, result, "EvalTimeShift",
           L"time shift of data", L"Offsets x in time by 'time_offset' seconds");
    Single("filter_lp", 1, {x, cutoff}, result, "EvalFilterLp", L"low pass (RC) filter", L"Low pass (RC) filter");
    Single("filter_lp", 1, {x, cutoff, order}, result, "EvalFilterLpOrder", L"low pass (RC) filter",
           L"Low pass (RC) filter");
    Single("filter_hp", 1, {x, cutoff}, result, "EvalFilterHp", L"high pass (RC) filter", L"High pass (RC) filter");
    Single("filter_hp", 1, {x, cutoff, order}, result, "EvalFilterHpOrder", L"high pass (RC) filter",
           L"High pass (RC) filter");
    // One filter family, which the loop below expands into three overloads.
    struct Chebyshev {
        const char* name;
        const char* implementation;  // followed by "Order" and "Ripple"
        const wchar_t* shortText;
        const wchar_t* longText;
        const wchar_t* rippleShortText;
        // True when the filter takes a lower and an upper cutoff in place of a single one.
        bool band;
    };
    const Chebyshev filters[] = {
        {"filter_cheby_lp", "EvalFilterChebyLp", L"low pass chebyshev filter", L"Low pass chebyshev filter", L"low pass chebyshev filter", false},
        {"filter_cheby_hp", "EvalFilterChebyHp", L"high pass chebyshev filter", L"High pass chebyshev filter", L"high pass chebyshev filter", false},
        {"filter_cheby_bp", "EvalFilterChebyBp", L"band pass chebyshev filter", L"Band pass chebyshev filter", L"band pass chebyshev filter", true},
        {"filter_cheby_bs", "EvalFilterChebyBs", L"band stop chebyshev filter", L"Band stop chebyshev filter", L"Band stop chebyshev filter", true},
    };
    for (const Chebyshev& f : filters) {
        // The list grows through the three registrations. For filter_cheby_bp it holds x and two
        // cutoffs, then also the order, then also the ripple: 3, 4 and 5 arguments. The low pass
        // and high pass filters have 2, 3 and 4.
        std::vector<Arg> arguments = f.band ? std::vector<Arg>{x, lo, hi} : std::vector<Arg>{x, cutoff};
        // A string, so that the endings can be appended. The pointers taken from the joined names
        // last only until the call to Single ends. Kernel needs them just for its search, but a
        // replacement lookup must not keep the pointer it is given.
        const std::string base = f.implementation;
        Single(f.name, 1, arguments, result, base.c_str(), f.shortText, f.longText);
        arguments.push_back(order);
        Single(f.name, 1, arguments, result, (base + "Order").c_str(), f.shortText, f.longText);
        // The ripple is added after the order, so a caller who gives a ripple must give the order
        // as well.
        arguments.push_back(ripple);
        Single(f.name, 1, arguments, result, (base + "Ripple").c_str(), f.rippleShortText, f.longText);
    }
}

}  // namespace

// Replaces any earlier lookup, and null turns replacement off. Functions already registered keep
// their callbacks, because this stores the pointer and resolves nothing again.
void SetMathKernelLookup(MathKernelLookup lookup)
{
    g_kernelLookup = lookup;
}

// Maps modes 0 to 3 to the names under which the resampling functions are registered: mode 3 gives
// linear_interpolate. Any other value gives an empty string and not null, and since mode is
// unsigned, a negative number converted to it is also caught by the upper bound.
const char* GetInterpolationModeName(unsigned int mode)
{
    // Static and made of literals, so the returned pointer stays valid and the caller must not
    // free it.
    static const char* const names[] = {"closest_value", "previous_value", "next_value", "linear_interpolate"};
    return mode < 4 ? names[mode] : "";
}

// Runs every group once, in a fixed order. Nothing here guards against a second call, which would
// submit all signatures again and also reseed the random functions.
void RegisterBuiltinFunctions()
{
    // Local to this call: the groups borrow it by reference and finish before it goes out of
    // scope.
    const BuiltinTypes types;
    RegisterOperators(types);
    RegisterElementwiseFunctions(types);
    RegisterConversionsAndResampling(types);
    RegisterGeneratorsAndStatistics(types);
    RegisterWindowFunctions(types);
    RegisterPower(types);
    RegisterChoose(types);
    RegisterTimeShiftAndFilters(types);
}
