// The registration templates of the built-in overloads.
#include <gtest/gtest.h>

#include "mathlang/functions/SignatureRegistration.h"

namespace {

// Registers overloads through the templates in the shared registry and reads the descriptors back.
// Each family is a type whose static members supply one kernel per scalar or array form, and the
// tests compare the stored callbacks with those members without running them. The fixture notes
// the registry's size first, addresses the new functions relative to it and removes them
// afterwards, so the built-in ones stay untouched.
COperand* Kernel(CMathCallContext&, const MathOperandList&)
{
    return nullptr;
}

// Distinct kernels per member, so the test sees which one each form got.
template <int N>
COperand* Member(CMathCallContext& context, const MathOperandList& arguments)
{
    // N is not used in the body; it only makes each instance a function of its own.
    return Kernel(context, arguments);
}

// The unary template picks its kernels by these member names, so a family must offer both.
struct TestUnaryFamily {
    static COperand* Scalar(CMathCallContext& c, const MathOperandList& a) { return Member<1>(c, a); }
    static COperand* Array(CMathCallContext& c, const MathOperandList& a) { return Member<2>(c, a); }
};

// Four members, one for each pairing of scalar and array, named in the order of x and then y.
struct TestBinaryFamily {
    static COperand* ScalarScalar(CMathCallContext& c, const MathOperandList& a) { return Member<11>(c, a); }
    static COperand* ArrayArray(CMathCallContext& c, const MathOperandList& a) { return Member<12>(c, a); }
    static COperand* ScalarArray(CMathCallContext& c, const MathOperandList& a) { return Member<13>(c, a); }
    static COperand* ArrayScalar(CMathCallContext& c, const MathOperandList& a) { return Member<14>(c, a); }
};

class SignatureRegistration : public ::testing::Test {
protected:
    // Everything from this position on belongs to the running test.
    void SetUp() override { m_first = GetMathFunctionRegistry()->GetCount(); }
    void TearDown() override
    {
        // Removal moves the later functions down, so taking the one at m_first again and again
        // empties the tail.
        CMathFunctionRegistry* registry = GetMathFunctionRegistry();
        while (registry->GetCount() > m_first) registry->RemoveFunction(registry->GetFunction(m_first));
    }
    // Gives null when nothing was added at that index or when it is not a built-in, so callers
    // check before use.
    CMathInternalFuncDesc* Added(int index)
    {
        return dynamic_cast<CMathInternalFuncDesc*>(GetMathFunctionRegistry()->GetFunction(m_first + index));
    }

    int m_first = 0;
};

TEST_F(SignatureRegistration, UnaryFormsComeScalarFirst)
{
    RegisterUnaryOverloads<TestUnaryFamily>(GetIntegerTypeName(), "sgn", 0, L"sign", L"Sign of x");
    ASSERT_EQ(GetMathFunctionRegistry()->GetCount(), m_first + 2);
    const MathValueType expected[] = {{"Vexlo.Integer", 0}, {"Vexlo.Integer", 1}};
    // In the same order as the expected types, so a swapped pair of kernels would show.
    const MathCallback kernels[] = {&TestUnaryFamily::Scalar, &TestUnaryFamily::Array};
    for (int i = 0; i < 2; ++i) {
        CMathInternalFuncDesc* function = Added(i);
        ASSERT_NE(function, nullptr);
        EXPECT_EQ(function->GetName(), "sgn");
        ASSERT_EQ(function->GetArgumentCount(), 1);
        EXPECT_EQ(function->GetArgumentType(0), expected[i]);
        EXPECT_EQ(function->GetArgumentName(0), tstring(L"x"));
        EXPECT_EQ(function->GetResultType(), expected[i]);
        EXPECT_EQ(function->GetCallback(), kernels[i]);
        EXPECT_EQ(function->GetShortDescription(), tstring(L"sign"));
        EXPECT_EQ(function->GetDescription(), tstring(L"Sign of x"));
    }
}

TEST_F(SignatureRegistration, BinaryFormsFollowTheFixedOrder)
{
    // A comparison over Real with an Integer result.
    RegisterBinaryOverloads<TestBinaryFamily>(GetFloatTypeName(), GetIntegerTypeName(), "op_lt", 0x10D, L"less",
                                              L"");
    ASSERT_EQ(GetMathFunctionRegistry()->GetCount(), m_first + 4);
    struct Form {
        int x;
        int y;
        int result;
        MathCallback kernel;
    };
    // 0 stands for a scalar and 1 for an array. The result is an array as soon as either argument
    // is one.
    const Form forms[] = {
        {0, 0, 0, &TestBinaryFamily::ScalarScalar},
        {1, 1, 1, &TestBinaryFamily::ArrayArray},
        {0, 1, 1, &TestBinaryFamily::ScalarArray},
        {1, 0, 1, &TestBinaryFamily::ArrayScalar},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        CMathInternalFuncDesc* function = Added(i);
        ASSERT_NE(function, nullptr);
        EXPECT_EQ(function->GetName(), "op_lt");
        EXPECT_EQ(function->GetFlags(), 0x10D);
        // 0x10D is category 0x100 plus 13, the number under which the operator is looked up below.
        EXPECT_EQ(function->GetLowFlags(), 13);
        EXPECT_EQ(function->GetArgumentType(0), (MathValueType{"Vexlo.Float", forms[i].x}));
        EXPECT_EQ(function->GetArgumentType(1), (MathValueType{"Vexlo.Float", forms[i].y}));
        EXPECT_EQ(function->GetArgumentName(1), tstring(L"y"));
        // The result type is given apart from the argument type, so a comparison of Reals yields
        // Integers of the form's dimension.
        EXPECT_EQ(function->GetResultType(), (MathValueType{"Vexlo.Integer", forms[i].result}));
        EXPECT_EQ(function->GetCallback(), forms[i].kernel);
        // The long text was passed empty, so the short one stands in.
        EXPECT_EQ(function->GetDescription(), tstring(L"less"));
    }
    // The four forms are found as operator 13, after the built-in ones.
    const MathPositionList operators = GetMathFunctionRegistry()->FindOperators(13);
    // The size is unsigned, so with fewer than four entries the subtraction below would wrap
    // around.
    ASSERT_GE(operators.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(operators[operators.size() - 4 + i], m_first + i);
}

TEST_F(SignatureRegistration, OneFamilyServesTwoNamesIndependently)
{
    // The same family is registered twice, once as operator 10 and once as an ordinary function
    // with flags 0.
    RegisterBinaryOverloads<TestBinaryFamily>(GetIntegerTypeName(), GetIntegerTypeName(), "op_band", 0x10A, L"and", L"");
    RegisterBinaryOverloads<TestBinaryFamily>(GetIntegerTypeName(), GetIntegerTypeName(), "bit_and", 0, L"bitwise and",
                                              L"");
    ASSERT_EQ(GetMathFunctionRegistry()->GetCount(), m_first + 8);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Added(i)->GetName(), "op_band");
        EXPECT_EQ(Added(4 + i)->GetName(), "bit_and");
        EXPECT_EQ(Added(4 + i)->GetFlags(), 0);
        // The kernels are shared, but each name has descriptors of its own, so flags and texts can
        // differ.
        EXPECT_EQ(Added(i)->GetCallback(), Added(4 + i)->GetCallback());
        EXPECT_NE(Added(i), Added(4 + i));
    }
    // Other tests write these names out as literals and depend on the exact spelling.
    EXPECT_EQ(GetIntegerTypeName(), std::string("Vexlo.Integer"));
    EXPECT_EQ(GetFloatTypeName(), std::string("Vexlo.Float"));
    EXPECT_EQ(GetStringTypeName(), std::string("Vexlo.String"));
}

TEST_F(SignatureRegistration, DescriptorsKeepTheirOwnArgumentLists)
{
    MathArgumentList arguments = {{{"Vexlo.Float", 1}, L"x"}, {{"Vexlo.Float", 0}, L"cutoff_freq"}};
    RegisterBuiltinFunction("rc_filter", 0, arguments, {"Vexlo.Float", 1}, &Kernel, L"filter", L"");
    // The list is grown and its first name changed after the first registration. The first
    // descriptor must still show two arguments and the name x, which holds only if it keeps a
    // copy.
    arguments.resize(3);
    arguments[2] = {{"Vexlo.Integer", 0}, L"order"};
    arguments[0].name = L"changed";
    RegisterBuiltinFunction("rc_filter", 0, arguments, {"Vexlo.Float", 1}, &Kernel, L"filter", L"");
    EXPECT_EQ(Added(0)->GetArgumentCount(), 2);
    EXPECT_EQ(Added(0)->GetArgumentName(0), tstring(L"x"));
    EXPECT_EQ(Added(1)->GetArgumentCount(), 3);
    // The second descriptor took the list as it stood at its own registration, with the changed
    // name and the third argument.
    EXPECT_EQ(Added(1)->GetSignature(), tstring(L"rc_filter(changed, cutoff_freq, order)"));
}

}  // namespace
