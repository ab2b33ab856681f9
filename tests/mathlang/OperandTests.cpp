// Operands and the call context that makes results.
#include <gtest/gtest.h>

#include <memory>

#include "TestErrors.h"

#include "mathlang/functions/MathCallContext.h"
#include "mathlang/operands/Operand.h"

using platform::ComPtr;

namespace {

// The spec is also an output: the constructor writes the count it computed back into spec.count,
// which is why every case builds a new one.
TEST(MathOperands, ArraysFromSpecsComputeTheirCount)
{
    // A count of 0 asks for one derived from the times; any other count in the table is kept.
    struct CountCase {
        double rate;
        double start;
        double end;
        int32_t count;
        int32_t expected;
    };
    // The count is (end - start) * rate / 1000000, with times in microseconds. At 10 Hz, 2000000
    // gives 20. From 1000000 to 3500000 at 1 Hz is 2.5, which goes to 2. The last case would come
    // to 100 but keeps its 7.
    const CountCase cases[] = {
        {10.0, 0.0, 2000000.0, 0, 20},
        {1.0, 0.0, 2500000.0, 0, 2},    // halves go to the even count
        {1.0, 0.0, 3500000.0, 0, 4},
        {1.0, 1000000.0, 3500000.0, 0, 2},
        {100.0, 0.0, 1000000.0, 7, 7},  // a given count stays
    };
    for (const CountCase& test : cases) {
        ArrayOperandSpec spec;
        spec.typeName = "Vexlo.Float";
        spec.rate = test.rate;
        spec.count = test.count;
        spec.dataStart = test.start;
        spec.dataEnd = test.end;
        // The range is stored as given and has no influence on the count.
        spec.rangeStart = 5.0;
        spec.rangeEnd = 6.0;
        CArrayOperand operand(spec);
        EXPECT_EQ(spec.count, test.expected);
        ASSERT_NE(operand.GetArray(), nullptr);
        EXPECT_EQ(operand.GetCount(), static_cast<uint32_t>(test.expected));
        EXPECT_EQ(operand.GetRate(), test.rate);
        EXPECT_EQ(operand.GetDataFrame().GetStart(), test.start);
        EXPECT_EQ(operand.GetDataFrame().GetEnd(), test.end);
        EXPECT_EQ(operand.GetRangeFrame().GetStart(), 5.0);
        EXPECT_EQ(operand.GetRangeFrame().GetEnd(), 6.0);
        EXPECT_EQ(operand.GetRangeFrame().rate, test.rate);
        EXPECT_TRUE(operand.OwnsData());
    }
    // 4.5 goes to 4 and 5.5 to 6. Rounding halves up would give 5 for the first, and cutting off
    // would give 5 for the second, so the pair pins down rounding to even.
    EXPECT_EQ(ComputeSampleCount(0.0, 4500000.0, 1.0), 4);
    EXPECT_EQ(ComputeSampleCount(0.0, 5500000.0, 1.0), 6);
}

TEST(MathOperands, RealArraysInterpolateLinearly)
{
    // The odd spelling "vexlo.FLOAT" shows that neither the type lookup nor the choice of linear
    // interpolation depends on upper and lower case.
    struct ModeCase {
        const char* typeName;
        bool linear;
    };
    for (const ModeCase& test : {ModeCase{"Vexlo.Float", true}, ModeCase{"vexlo.FLOAT", true},
                                 ModeCase{"Vexlo.Integer", false}}) {
        SCOPED_TRACE(test.typeName);
        ArrayOperandSpec spec;
        spec.typeName = test.typeName;
        spec.rate = 10.0;
        spec.dataEnd = 1000000.0;
        CArrayOperand operand(spec);
        ASSERT_NE(operand.GetArray(), nullptr);
        ComPtr<INumericArray> numeric;
        ASSERT_EQ(operand.GetArray()->QueryInterface(__uuidof(INumericArray), reinterpret_cast<void**>(&numeric)), S_OK);
        // An array made straight from the type shows the type's own default. For integers the
        // operand must leave that default as it is, so the test compares with it instead of naming
        // a mode.
        ComPtr<INumericArray> fresh;
        ComPtr<IDataType> type;
        ASSERT_TRUE(FindDataType(test.typeName, &type));
        DataArrayDesc description;
        description.rate = 10.0;
        description.count = 10;
        description.endTime = 1000000.0;
        ComPtr<IDataArray> plain;
        ASSERT_EQ(type->CreateArray(&description, &plain), S_OK);
        ASSERT_EQ(plain->QueryInterface(__uuidof(INumericArray), reinterpret_cast<void**>(&fresh)), S_OK);
        EXPECT_EQ(numeric->GetInterpolation(), test.linear ? kInterpolateLinear : fresh->GetInterpolation());
    }
}

TEST(MathOperands, ArraysAndScalarsOfEveryMathsType)
{
    for (const char* typeName : {"Vexlo.Float", "Vexlo.Integer", "Vexlo.String"}) {
        SCOPED_TRACE(typeName);
        ArrayOperandSpec spec;
        spec.typeName = typeName;
        spec.rate = 4.0;
        spec.dataEnd = 1000000.0;
        CArrayOperand array(spec);
        ASSERT_NE(array.GetArray(), nullptr);
        // The name read back comes out in the same spelling as the one asked for.
        EXPECT_EQ(array.GetTypeName(), typeName);
        EXPECT_EQ(array.GetDimension(), 1);
        CScalarOperand scalar(typeName, "");
        ASSERT_NE(scalar.GetItem(), nullptr);
        EXPECT_EQ(scalar.GetTypeName(), typeName);
    }
}

TEST(MathOperands, ScalarsHoldOneTypedValue)
{
    CScalarOperand parsed("Vexlo.Float", "2.5");
    EXPECT_EQ(parsed.GetTypeName(), "Vexlo.Float");
    EXPECT_EQ(parsed.GetDimension(), 0);
    EXPECT_EQ(parsed.GetArray(), nullptr);
    ComPtr<IFloatDataItem> real;
    ASSERT_EQ(parsed.GetItem()->QueryInterface(__uuidof(IFloatDataItem), reinterpret_cast<void**>(&real)), S_OK);
    float value = 0;
    EXPECT_TRUE(real->GetValue(value));
    EXPECT_FLOAT_EQ(value, 2.5f);

    CScalarOperand empty("Vexlo.Integer", "");
    ComPtr<IIntDataItem> integer;
    ASSERT_EQ(empty.GetItem()->QueryInterface(__uuidof(IIntDataItem), reinterpret_cast<void**>(&integer)), S_OK);
    EXPECT_FALSE(integer->IsValid());

    // Outside values are converted to the declared type.
    VARIANT text;
    VariantInit(&text);
    V_VT(&text) = VT_BSTR;
    V_BSTR(&text) = SysAllocString(L"12");
    CScalarOperand fromText("Vexlo.Integer", text);
    // Clearing the variant frees its string before the item is read, so the operand must have
    // converted the text during construction and cannot depend on it later.
    VariantClear(&text);
    ASSERT_EQ(fromText.GetItem()->QueryInterface(__uuidof(IIntDataItem), reinterpret_cast<void**>(&integer)), S_OK);
    int32_t number = 0;
    EXPECT_TRUE(integer->GetValue(number));
    EXPECT_EQ(number, 12);

    // An unknown type does not stop construction. It shows as a null item and an empty type name,
    // so code that takes a type name from outside has to check the item.
    CScalarOperand unknown("No.Such.Type", "1");
    EXPECT_EQ(unknown.GetItem(), nullptr);
    EXPECT_EQ(unknown.GetTypeName(), "");

    // The dimension is 1 even without an array, so it tells the kind of operand and not whether
    // data is present.
    CArrayOperand wrapped(nullptr, 0.0, 1.0);
    EXPECT_EQ(wrapped.GetItem(), nullptr);
    EXPECT_EQ(wrapped.GetDimension(), 1);
}

TEST(MathOperands, WrapAChannelArrayWithItsFrames)
{
    ComPtr<IDataType> type;
    ASSERT_TRUE(FindDataType("Vexlo.Float", &type));
    DataArrayDesc description;
    // The figures agree with each other: 50 Hz over the 2000000 microseconds between start and end
    // makes 100 samples.
    description.rate = 50.0;
    description.count = 100;
    description.startTime = 1000000.0;
    description.endTime = 3000000.0;
    ComPtr<IDataArray> array;
    ASSERT_EQ(type->CreateArray(&description, &array), S_OK);
    // The data frame comes from the array itself, and the range frame takes the two times given
    // here together with the array's rate. The array is wrapped and not copied, as the pointer
    // comparison below shows.
    CArrayOperand operand(array.Get(), 1500000.0, 2500000.0);
    operand.SetOwnsData(false);
    EXPECT_FALSE(operand.OwnsData());
    EXPECT_EQ(operand.GetArray(), array.Get());
    EXPECT_EQ(operand.GetDataFrame().GetStart(), 1000000.0);
    EXPECT_EQ(operand.GetDataFrame().GetEnd(), 3000000.0);
    EXPECT_EQ(operand.GetRangeFrame().GetStart(), 1500000.0);
    EXPECT_EQ(operand.GetRangeFrame().rate, 50.0);
}

TEST(MathCallContext, GathersErrorsInTheSink)
{
    TestErrors errors;
    CMathEvalContext evaluation;
    CMathCallContext context(evaluation, 20.0, &errors);
    // The first text goes in without a separator. Once the sink holds something, a single space is
    // put between, so "a" and "b" become "a b".
    context.AppendErrorText(L"b");
    EXPECT_EQ(errors.text, tstring(L"b"));
    errors.text = L"a";
    context.AppendErrorText(tstring(L"b"));
    EXPECT_EQ(errors.text, tstring(L"a b"));
    context.SetError(3045);
    // A later code replaces the earlier one and leaves the gathered text alone.
    context.SetError(3046);
    EXPECT_EQ(errors.code, 3046);
    EXPECT_EQ(errors.text, tstring(L"a b"));

    // A context without a sink accepts both calls and drops what they report.
    CMathCallContext silent(evaluation, 20.0, nullptr);
    silent.SetError(1);
    silent.AppendErrorText(L"nowhere");
    EXPECT_EQ(silent.GetRate(), 20.0);
}

TEST(MathCallContext, OutlivesTheEvaluationContextItWasMadeFrom)
{
    // Only the address is kept; the range is never read here.
    int marker = 0;
    CRange* range = reinterpret_cast<CRange*>(&marker);
    auto made = std::make_unique<CMathEvalContext>(nullptr, range);
    CMathCallContext context(*made, 20.0, nullptr);
    // The freed block is likely handed straight back, now holding nothing.
    made.reset();
    // If the context had kept a reference to the first object, it would now probably read this
    // one's null range, and the comparison below would fail.
    auto reused = std::make_unique<CMathEvalContext>(nullptr, nullptr);
    EXPECT_EQ(context.GetEvalContext().GetRange(), range);
    EXPECT_EQ(context.GetEvalContext().GetChannel(), nullptr);

    // The temporary is destroyed at the end of this statement, so the next line can hold just when
    // the context has its own copy.
    CMathCallContext fromTemporary(CMathEvalContext(nullptr, range), 20.0, nullptr);
    EXPECT_EQ(fromTemporary.GetEvalContext().GetRange(), range);
}

TEST(MathCallContext, ShapesResults)
{
    CMathEvalContext evaluation;
    CMathCallContext context(evaluation, 20.0, nullptr);
    ArrayOperandSpec spec;
    spec.typeName = "Vexlo.Float";
    spec.rate = 7.0;
    spec.dataEnd = 10000000.0;
    spec.rangeStart = 2000000.0;
    spec.rangeEnd = 4000000.0;
    CArrayOperand argument(spec);

    // The caller owns the result, hence the unique_ptr. Type and both frames follow the argument
    // but the rate is the context's: 10 seconds at 20 Hz make 200 samples, where the argument's 7
    // Hz would make 70.
    std::unique_ptr<CArrayOperand> like(context.CreateArrayResultLike(&argument));
    ASSERT_NE(like, nullptr);
    EXPECT_EQ(like->GetCount(), 200u);
    EXPECT_EQ(like->GetRate(), 20.0);
    EXPECT_EQ(like->GetTypeName(), "Vexlo.Float");
    EXPECT_EQ(like->GetDataFrame().GetEnd(), 10000000.0);
    EXPECT_EQ(like->GetRangeFrame().GetStart(), 2000000.0);
    EXPECT_EQ(like->GetRangeFrame().GetEnd(), 4000000.0);

    std::unique_ptr<CScalarOperand> scalar(context.CreateScalarResult("Vexlo.Integer"));
    ASSERT_NE(scalar, nullptr);
    EXPECT_EQ(scalar->GetTypeName(), "Vexlo.Integer");

    // Without an evaluation range there is no layer to cover.
    EXPECT_EQ(context.CreateArrayResult("Vexlo.Float"), nullptr);
    EXPECT_EQ(context.CreateArrayResult("Vexlo.Float", 5.0), nullptr);
    // Passing an existing array does not replace the missing range; the result is still null.
    EXPECT_EQ(context.CreateArrayResultFrom("Vexlo.Float", argument.GetArray()), nullptr);
    // A scalar has no array whose shape could be taken over, so callers must be ready for null
    // here too.
    EXPECT_EQ(context.CreateArrayResultLike(scalar.get()), nullptr);
}

}  // namespace
