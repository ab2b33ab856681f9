// The built-in vocabulary: every step of the table in order, with names,
// flags, argument and result types, argument names and help texts.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "mathlang/functions/BuiltinKernelLookup.h"
#include "mathlang/functions/MathFunctionRegistry.h"
#include "mathlang/functions/MathFunctionDesc.h"
#include "mathlang/functions/SignatureRegistration.h"

namespace {

// One step of the table. shape: "U t" unary over t; "B t r" binary over t
// with results of r; otherwise the descriptors' types, '|' between them,
// each "args>result" with i/r/s for Int/Real/Str scalars and I/R/S arrays.
struct Step {
    const char* name;
    int flags;
    const char* shape;
};

// A name comes back for several operand types, so a row's place, not its name, decides which
// descriptor it is checked against; op_add has rows for i, r and s. An operator's flags are 256
// plus the number FindOperators takes, so op_lt with 269 is operator 13. A shape such as ">i" has
// nothing before the '>' and stands for a function without arguments. A row added, dropped or
// moved shifts the index of those after it, and the count 292 in the tests has to follow.
const std::vector<Step> kSteps = {
    {"op_uminus", 257, "U i"}, {"op_not", 258, "U i"}, {"op_bnot", 259, "U i"}, {"op_add", 260, "B i i"},
    {"op_sub", 261, "B i i"}, {"op_mul", 262, "B i i"}, {"op_div", 263, "B i i"}, {"op_lt", 269, "B i i"},
    {"op_le", 271, "B i i"}, {"op_gt", 270, "B i i"}, {"op_ge", 272, "B i i"}, {"op_eq", 273, "B i i"},
    {"op_ne", 274, "B i i"}, {"op_and", 264, "B i i"}, {"op_or", 265, "B i i"}, {"op_band", 266, "B i i"},
    {"op_bor", 267, "B i i"}, {"op_bxor", 268, "B i i"}, {"op_uminus", 257, "U r"}, {"op_add", 260, "B r r"},
    {"op_sub", 261, "B r r"}, {"op_mul", 262, "B r r"}, {"op_div", 263, "B r r"}, {"op_lt", 269, "B r i"},
    {"op_le", 271, "B r i"}, {"op_gt", 270, "B r i"}, {"op_ge", 272, "B r i"}, {"op_eq", 273, "B r i"},
    {"op_ne", 274, "B r i"}, {"op_add", 260, "B s s"}, {"op_eq", 273, "B s i"}, {"op_ne", 274, "B s i"},
    {"bit_not", 0, "U i"}, {"sgn", 0, "U i"}, {"abs", 0, "U i"}, {"bit_and", 0, "B i i"}, {"bit_or", 0, "B i i"},
    {"bit_xor", 0, "B i i"}, {"min", 0, "B i i"}, {"max", 0, "B i i"}, {"remainder", 0, "B i i"},
    {"sqr", 0, "U i"}, {"sgn", 0, "U r"}, {"abs", 0, "U r"}, {"sin", 0, "U r"}, {"cos", 0, "U r"},
    {"tan", 0, "U r"}, {"asin", 0, "U r"}, {"acos", 0, "U r"}, {"atan", 0, "U r"}, {"sinh", 0, "U r"},
    {"cosh", 0, "U r"}, {"tanh", 0, "U r"}, {"asinh", 0, "U r"}, {"acosh", 0, "U r"}, {"atanh", 0, "U r"},
    {"round_up", 0, "U r"}, {"round_down", 0, "U r"}, {"round", 0, "U r"}, {"int", 0, "U r"},
    {"frac", 0, "U r"}, {"exp", 0, "U r"}, {"ln", 0, "U r"}, {"exp10", 0, "U r"}, {"log", 0, "U r"},
    {"sqrt", 0, "U r"}, {"sqr", 0, "U r"}, {"min", 0, "B r r"}, {"max", 0, "B r r"}, {"hypot", 0, "B r r"},
    {"remainder", 0, "B r r"},
    {"to_int", 512, "r>i|R>I"}, {"to_float", 513, "i>r|I>R"}, {"to_array", 768, "i>I|r>R"},
    {"closest_value", 1024, "I>I|R>R"}, {"previous_value", 1024, "I>I|R>R"}, {"next_value", 1024, "I>I|R>R"},
    {"linear_interpolate", 1024, "I>I|R>R"},
    {"invalid", 0, ">i"}, {"rand_val", 0, ">r"}, {"rand_chan", 0, ">R"},
    {"stat_min", 2, "I>i"}, {"stat_max", 2, "I>i"}, {"stat_mean", 2, "I>r"},
    {"stat_min", 2, "R>r"}, {"stat_max", 2, "R>r"}, {"stat_mean", 2, "R>r"},
    {"integrate", 0, "R>R"}, {"derivative", 1, "R>R|R,r>R|R,i>R"}, {"smooth", 1, "R,i>R|R,r>R"},
    {"power", 0, "i,i>i"}, {"op_power", 275, "i,i>i"}, {"power", 0, "I,i>I"}, {"op_power", 275, "I,i>I"},
    {"power", 0, "r,i>r"}, {"op_power", 275, "r,i>r"}, {"power", 0, "R,i>R"}, {"op_power", 275, "R,i>R"},
    {"power", 0, "r,r>r"}, {"op_power", 275, "r,r>r"}, {"power", 0, "R,r>R"}, {"op_power", 275, "R,r>R"},
    {"choose", 0, "i,i,i>i|i,i,I>I|i,I,i>I|i,I,I>I|I,i,i>I|I,i,I>I|I,I,i>I|I,I,I>I"},
    {"choose", 0, "i,r,r>r|i,r,R>R|i,R,r>R|i,R,R>R|I,r,r>R|I,r,R>R|I,R,r>R|I,R,R>R"},
    {"time_shift", 1, "R,r>R"}, {"filter_lp", 1, "R,r>R|R,r,i>R"}, {"filter_hp", 1, "R,r>R|R,r,i>R"},
    {"filter_cheby_lp", 1, "R,r>R|R,r,i>R|R,r,i,r>R"}, {"filter_cheby_hp", 1, "R,r>R|R,r,i>R|R,r,i,r>R"},
    {"filter_cheby_bp", 1, "R,r,r>R|R,r,r,i>R|R,r,r,i,r>R"}, {"filter_cheby_bs", 1, "R,r,r>R|R,r,r,i>R|R,r,r,i,r>R"},
};

// Keeps empty parts and returns at least one part, so a text without the separator comes back
// whole. For "r>i|R>I" the separator is found at 3, which gives "r>i"; start then moves to 4 and
// the rest, "R>I", is added after the loop.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Turns a shape into one type string per descriptor, in the order the registry must hold them,
// since the caller steps its index once per string.
std::vector<std::string> Expand(const std::string& shape)
{
    // rfind with position 0 can match only at the start of the text, so this is a prefix test. "U
    // i" becomes "i>i" and then "I>I", the scalar form before the array form.
    if (shape.rfind("U ", 0) == 0) {
        const char t = shape[2];
        const char a = static_cast<char>(std::toupper(t));
        return {std::string{t, '>', t}, std::string{a, '>', a}};
    }
    // The order is scalar with scalar, array with array, scalar with array, array with scalar. "B
    // r i", a comparison of reals, gives "r,r>i", "R,R>I", "r,R>I" and "R,r>I": the result is an
    // array as soon as one operand is.
    if (shape.rfind("B ", 0) == 0) {
        const char t = shape[2];
        const char r = shape[4];
        const char ta = static_cast<char>(std::toupper(t));
        const char ra = static_cast<char>(std::toupper(r));
        return {std::string{t, ',', t, '>', r}, std::string{ta, ',', ta, '>', ra}, std::string{t, ',', ta, '>', ra},
                std::string{ta, ',', t, '>', ra}};
    }
    // Shapes written out in full already have their types in the form TypesOf builds, so they need
    // no more than splitting.
    return Split(shape, '|');
}

// Gives the letter the shapes use for a type. A type name that is none of the three stays '?',
// which toupper leaves alone, so it matches no shape and shows up in the failure message.
char TypeCode(const MathValueType& type)
{
    char code = '?';
    if (type.typeName == GetIntegerTypeName())
        code = 'i';
    else if (type.typeName == GetFloatTypeName())
        code = 'r';
    else if (type.typeName == GetStringTypeName())
        code = 's';
    // Dimension 1 marks an array and takes the capital letter; other dimensions read as scalar
    // here.
    return type.dimension == 1 ? static_cast<char>(std::toupper(code)) : code;
}

// Writes a descriptor's types exactly as Expand does, because the two strings are compared as a
// whole: commas between arguments, no spaces, '>' before the result. Three arguments may give
// "R,r,i>R", and no arguments give ">r".
std::string TypesOf(const CMathFunctionDesc* function)
{
    std::string text;
    for (int i = 0; i < function->GetArgumentCount(); ++i) {
        if (i > 0)
            text += ',';
        text += TypeCode(function->GetArgumentType(i));
    }
    return text + '>' + TypeCode(function->GetResultType());
}

class BuiltinTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry is shared by the whole process, so it is dropped and built afresh for each
        // test; otherwise a test would see the state an earlier one left behind.
        DestroyMathFunctionRegistry();
        m_registry = GetMathFunctionRegistry();
        // Descriptors before the table are the machine's outside functions.
        m_first = m_registry->GetCount() - 292;
    }
    // Takes an index within the table, 0 to 291, and skips the descriptors registered ahead of it.
    const CMathFunctionDesc* At(int index) const { return m_registry->GetFunction(m_first + index); }

    // Not deleted by the fixture, and good only until the next DestroyMathFunctionRegistry.
    CMathFunctionRegistry* m_registry = nullptr;
    int m_first = 0;
};

TEST_F(BuiltinTableTest, EveryStepInOrderWithItsTypes)
{
    // A registry with fewer than 292 descriptors would make m_first negative, and At would then
    // ask for positions before the start.
    ASSERT_GE(m_first, 0);
    int index = 0;
    for (size_t step = 0; step < kSteps.size(); ++step) {
        for (const std::string& types : Expand(kSteps[step].shape)) {
            // The step number in the trace counts from 1 and the type string names the overload,
            // which tells apart rows that share a name.
            SCOPED_TRACE("step " + std::to_string(step + 1) + " " + kSteps[step].name + " " + types);
            // Stops before At reads past the end when the shapes expand to more strings than the
            // table has descriptors.
            ASSERT_LT(index, 292);
            const CMathFunctionDesc* function = At(index++);
            EXPECT_EQ(kSteps[step].name, function->GetName());
            EXPECT_EQ(kSteps[step].flags, function->GetFlags());
            EXPECT_EQ(types, TypesOf(function));
            // The callback is reached through the internal descriptor class, so the cast must
            // succeed before it can be read; the ASSERT below ends the test instead of following a
            // null pointer.
            auto internal = dynamic_cast<const CMathInternalFuncDesc*>(function);
            ASSERT_NE(internal, nullptr);
            EXPECT_NE(internal->GetCallback(), nullptr) << "no implementation";
        }
    }
    // The loop alone would pass if the shapes covered too few descriptors; the total shows that
    // none was left over at the end.
    EXPECT_EQ(292, index);
    // A second request builds nothing more.
    EXPECT_EQ(m_first + 292, GetMathFunctionRegistry()->GetCount());
}

TEST_F(BuiltinTableTest, ArgumentNamesAndHelpTexts)
{
    struct Case {
        const char* name;
        int overload;  // among the name's descriptors
        const wchar_t* signature;
        const wchar_t* shortText;
        const wchar_t* longText;
    };
    // Overloads count from 0 in table order across all rows of a name. "remainder" 4 is therefore
    // the first Real form, after four Int forms, and "choose" 15 is the last of its sixteen,
    // "I,R,R>R". The texts are compared letter for letter, including odd spellings and trailing
    // spaces.
    const Case cases[] = {
        {"op_add", 0, L"op_add(x, y)", L"", L""},
        {"bit_and", 0, L"bit_and(x, y)", L"biwise and", L""},
        {"sgn", 1, L"sgn(x)", L"sign", L"Calculates the sign of x, +1 if x > 0, 0 if x = 0, -1 if x < 0"},
        {"remainder", 4, L"remainder(x, y)", L"remainder(x,y) returns the remainder of x/y", L""},
        {"to_int", 1, L"to_int(values)", L"", L""},
        {"to_array", 0, L"to_array(value)", L"", L""},
        {"rand_chan", 0, L"rand_chan()", L"channel of random values",
         L"Creates a series of random values between 0 and 1"},
        {"derivative", 1, L"derivative(x, time_interval_secs)", L"differentiation of data over time",
         L"Derivative of x with respect to time using two points, a time interval or a number of points "},
        {"smooth", 0, L"smooth(x, sample_points)", L"smoothing of data",
         L"Smooths x by averaging over a number of points or a time interval"},
        {"op_power", 0, L"op_power(x, y)", L"x to the power of y", L"Raises x to the power of y"},
        {"choose", 15, L"choose(condition, true_part, false_part)", L"condition function",
         L"Returns true_part if condition is true, otherwise returns false_part"},
        {"time_shift", 0, L"time_shift(x, time_offset)", L"time shift of data",
         L"Offsets x in time by 'time_offset' seconds"},
        {"filter_cheby_lp", 2, L"filter_cheby_lp(x, cutoff_freq, order, percent ripple)",
         L"low pass chebyshev filter", L"Low pass chebyshev filter"},
        {"filter_cheby_bs", 1, L"filter_cheby_bs(x, lo_cutoff_freq, hi_cutoff_freq, order)",
         L"band stop chebyshev filter", L"Band stop chebyshev filter"},
        {"filter_cheby_bs", 2, L"filter_cheby_bs(x, lo_cutoff_freq, hi_cutoff_freq, order, percent ripple)",
         L"Band stop chebyshev filter", L"Band stop chebyshev filter"},
        {"stat_mean", 0, L"stat_mean(x)", L"mean channel value", L"Mean value over the log file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MathPositionList positions = m_registry->FindByName(c.name);
        // Must hold before the subscript below; a missing overload ends the test here.
        ASSERT_GT(positions.size(), static_cast<size_t>(c.overload));
        const CMathFunctionDesc* function = m_registry->GetFunction(positions[c.overload]);
        EXPECT_EQ(c.signature, function->GetSignature());
        EXPECT_EQ(c.shortText, function->GetShortDescription());
        // The explanation falls back on the short text where there is no long one.
        EXPECT_EQ(*c.longText != 0 ? c.longText : c.shortText, function->GetDescription());
    }
}

TEST_F(BuiltinTableTest, LookupsOverTheTable)
{
    // Finds the name in other capitals, and gets two positions: the scalar and the array form of
    // sin.
    EXPECT_EQ(2u, m_registry->FindByName("SIN").size());
    // Four resampling names with two forms each make 8. Conversion counts to_int and to_float, two
    // forms each, and promotion the two forms of to_array.
    EXPECT_EQ(8u, m_registry->FindByCategory(kMathCategoryResampling).size());
    EXPECT_EQ(4u, m_registry->FindByCategory(kMathCategoryConversion).size());
    EXPECT_EQ(2u, m_registry->FindByCategory(kMathCategoryPromotion).size());
    // Comparisons: Int and Real, four forms each; op_power six.
    EXPECT_EQ(8u, m_registry->FindOperators(13).size());
    EXPECT_EQ(6u, m_registry->FindOperators(19).size());
    // Operator 17 is op_eq (273 - 256), which also has a row for strings: three operand types with
    // four forms make 12.
    EXPECT_EQ(12u, m_registry->FindOperators(17).size());

    tstring text;
    m_registry->GetDescription("bit_and", text);
    EXPECT_EQ(L"biwise and", text);
    // Emptied so that the next comparison sees nothing of the first answer.
    text.clear();
    m_registry->GetDescription("remainder", text);
    // This differs from the help text of "remainder" overload 4 tested above, so a lookup by name
    // does not answer with that Real form's text.
    EXPECT_EQ(L"Remainder f of x divided by y", text);
}

COperand* ScalarPower(CMathCallContext&, const MathOperandList&) { return nullptr; }
COperand* ArrayPower(CMathCallContext&, const MathOperandList&) { return nullptr; }
COperand* ChooseForm5(CMathCallContext&, const MathOperandList&) { return nullptr; }

// Answers for three kernels and returns null for the rest, which leaves the table's own kernel in
// place. The form matters for the choose family, where one implementation name covers eight forms.
MathCallback TestKernels(const char* implementation, int form)
{
    // Copied into a string so that == compares the letters and not the pointers.
    const std::string name = implementation;
    if (name == "PowerIntKernel")
        return &ScalarPower;
    if (name == "PowerIntArrayKernel")
        return &ArrayPower;
    if (name == "ChooseFloatKernels" && form == 5)
        return &ChooseForm5;
    return nullptr;
}

TEST(BuiltinTable, ImplementationsComeFromTheKernelLookup)
{
    // Installed before the registry is dropped and rebuilt, so that the new table is built with
    // this lookup in place.
    SetMathKernelLookup(&TestKernels);
    DestroyMathFunctionRegistry();
    CMathFunctionRegistry* registry = GetMathFunctionRegistry();
    // Gives null both for an overload that does not exist and for a descriptor of another class,
    // so a lookup that goes wrong fails the comparisons with a kernel instead of crashing.
    auto callback = [&](const char* name, size_t overload) {
        const MathPositionList positions = registry->FindByName(name);
        auto function = positions.size() > overload
                            ? dynamic_cast<CMathInternalFuncDesc*>(registry->GetFunction(positions[overload]))
                            : nullptr;
        return function ? function->GetCallback() : nullptr;
    };
    // power and op_power share the kernel of each signature.
    EXPECT_EQ(&ScalarPower, callback("power", 0));
    EXPECT_EQ(&ScalarPower, callback("op_power", 0));
    EXPECT_EQ(&ArrayPower, callback("power", 1));
    EXPECT_EQ(&ArrayPower, callback("op_power", 1));
    // Names the lookup does not answer keep the table's own kernels.
    EXPECT_NE(nullptr, callback("power", 2));
    // Overload 12 is form 4 of the Real choose, since the eight Int forms come first. It has the
    // same implementation name as form 5, so this shows that the form is passed on and respected.
    EXPECT_NE(&ChooseForm5, callback("choose", 12));
    // Real parts: array condition, scalar true part, array false part.
    EXPECT_EQ(&ChooseForm5, callback("choose", 13));
    // The signal functions are the table's own.
    EXPECT_NE(nullptr, callback("filter_cheby_bs", 2));
    // Both steps are needed: the lookup is taken away, and the registry holding the test kernels
    // is dropped, so that later tests build a table without them.
    SetMathKernelLookup(nullptr);
    DestroyMathFunctionRegistry();
}

// Modes 0 to 3 follow the order of the resampling rows in kSteps. A mode beyond them gives an
// empty text and not null, which EXPECT_STREQ tells apart.
TEST(BuiltinTable, InterpolationModeNames)
{
    EXPECT_STREQ("closest_value", GetInterpolationModeName(0));
    EXPECT_STREQ("previous_value", GetInterpolationModeName(1));
    EXPECT_STREQ("next_value", GetInterpolationModeName(2));
    EXPECT_STREQ("linear_interpolate", GetInterpolationModeName(3));
    EXPECT_STREQ("", GetInterpolationModeName(4));
    // The largest 32-bit value would be -1 if the range check treated the mode as signed.
    EXPECT_STREQ("", GetInterpolationModeName(0xFFFFFFFFu));
}

}  // namespace
