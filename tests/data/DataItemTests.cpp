/*
 * Checks single data items: how they print, parse, travel through variants and convert between
 * units. Each test asks a registry for a type by name, lets that type create an item and narrows
 * it to a typed interface, then changes its state and reads it back. Registry and units belong to
 * the fixture, so each test starts with new ones. An item's validity is a flag kept beside its
 * value, and much of what is checked depends on that flag.
 */
#include <gtest/gtest.h>

#include "TestUnits.h"
#include "data/DataTypeRegistry.h"
#include "data/IDataItem.h"

using platform::ComPtr;

namespace {

template <class I>
ComPtr<I> MakeItem(const CDataTypeRegistry& registry, const char* typeName)
{
    ComPtr<IDataType> type;
    registry.FindType(typeName, &type);
    ComPtr<IDataItem> item;
    type->CreateItem(&item);
    ComPtr<I> typed;
    item.As(typed);
    return typed;
}

// With flags of 0 the unit stays out of the text even when the item has one.
tstring Text(IDataItem* item, DWORD flags = 0)
{
    tstring text;
    item->ToString(flags, text);
    return text;
}

} // namespace

class DataItem : public testing::Test {
protected:
    // Holds the built-in types as soon as it is constructed, so no test registers any.
    CDataTypeRegistry registry;
    TestUnits units;
};

TEST_F(DataItem, NumbersPrintWithTheirDecimalsAndUnitOrNA)
{
    auto item = MakeItem<IFloatDataItem>(registry, kFloatTypeName);
    EXPECT_EQ(item->GetDecimalPlaces(), 3);
    // A new item has no valid value yet, which prints as NA.
    EXPECT_EQ(Text(item.Get()), L"NA");
    item->SetValue(3.14159f);
    item->SetDecimalPlaces(2);
    EXPECT_EQ(Text(item.Get()), L"3.14");
    item->SetUnit(units.Unit("km/h"));
    EXPECT_EQ(Text(item.Get(), kItemTextWithUnit), L"3.14 km/h");
    EXPECT_EQ(Text(item.Get()), L"3.14");
    item->SetValid(false);
    // NA stands alone: the unit is left out although the flag asks for it.
    EXPECT_EQ(Text(item.Get(), kItemTextWithUnit), L"NA");
    float value = 0.0f;
    EXPECT_FALSE(item->GetValue(value));   // the value is still copied out
    EXPECT_EQ(value, 3.14159f);

    auto integer = MakeItem<IIntDataItem>(registry, kIntegerTypeName);
    integer->SetValue(-42);
    EXPECT_EQ(Text(integer.Get()), L"-42");
}

TEST_F(DataItem, ParsingMeasuresTheTokenAfterTheNumber)
{
    // consumed is the offset at which the remaining text starts, blank included: "12.5 km/h" gives
    // four characters plus one space, 5, and "42rpm" gives 2. NA is accepted only in capitals and
    // uses up nothing. A string takes the whole text, and a beacon that fails to parse shows 0
    // instead of NA.
    struct Case {
        const char* type;
        const wchar_t* text;
        bool result;
        int consumed;
        bool valid;
        const wchar_t* shown;
    } cases[] = {
        {kFloatTypeName, L"12.5 km/h", true, 5, true, L"12.500"},
        {kFloatTypeName, L"3", true, 1, true, L"3.000"},
        {kFloatTypeName, L"NA", true, 0, false, L"NA"},
        {kFloatTypeName, L"na", false, 0, false, L"NA"},
        {kFloatTypeName, L"abc", false, 0, false, L"NA"},
        {kIntegerTypeName, L"42", true, 2, true, L"42"},
        {kIntegerTypeName, L"42rpm", true, 2, true, L"42"},
        {kIntegerTypeName, L"rpm", false, 0, false, L"NA"},
        {kStringTypeName, L"Ridge", true, 5, true, L"Ridge"},
        {kBeaconTypeName, L"7", true, 1, true, L"7"},
        {kBeaconTypeName, L"x", false, 0, false, L"0"},
    };
    for (const Case& c : cases) {
        ComPtr<IDataType> type;
        registry.FindType(c.type, &type);
        ComPtr<IDataItem> item;
        type->CreateItem(&item);
        // No case expects -1, so a failed parse that forgot to write its count would be noticed;
        // it must report 0.
        int consumed = -1;
        EXPECT_EQ(item->FromString(c.text, &consumed), c.result) << c.type << " " << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.type << " " << c.text;
        EXPECT_EQ(Text(item.Get()), c.shown) << c.type << " " << c.text;
    }
}

TEST_F(DataItem, TheUnitIsNeverReadFromText)
{
    auto item = MakeItem<IFloatDataItem>(registry, kFloatTypeName);
    item->SetUnit(units.Unit("km/h"));
    // The text's mph is neither stored nor used for a conversion: 12 stays 12 and the item keeps
    // km/h. A caller that does not need the count may pass null.
    EXPECT_TRUE(item->FromString(L"12 mph", nullptr));
    item->SetDecimalPlaces(0);
    EXPECT_EQ(Text(item.Get(), kItemTextWithUnit), L"12 km/h");
}

TEST_F(DataItem, BeaconsParseOnlyTheirFirstNumber)
{
    auto beacon = MakeItem<IBeaconDataItem>(registry, kBeaconTypeName);
    // The second number is set beforehand to show that parsing "7" replaces the 1 and leaves the
    // 99.
    beacon->SetValue(BeaconPair{1, 99});
    EXPECT_TRUE(beacon->FromString(L"7", nullptr));
    BeaconPair pair;
    EXPECT_TRUE(beacon->GetValue(pair));
    EXPECT_EQ(pair, (BeaconPair{7, 99}));
    VARIANT variant;
    VariantInit(&variant);
    // A beacon has no variant form in either direction, so both calls return false.
    EXPECT_FALSE(beacon->GetVariant(&variant));
    EXPECT_FALSE(beacon->SetVariant(variant));
}

TEST_F(DataItem, VariantsCarryTheTypeOrEmptyWhenNotValid)
{
    auto number = MakeItem<IFloatDataItem>(registry, kFloatTypeName);
    VARIANT variant;
    VariantInit(&variant);
    // The call also succeeds for a value that is not valid; a caller has to look at vt to tell the
    // two apart.
    EXPECT_TRUE(number->GetVariant(&variant));
    EXPECT_EQ(variant.vt, VT_EMPTY);
    number->SetValue(1.5f);
    EXPECT_TRUE(number->GetVariant(&variant));
    EXPECT_EQ(variant.vt, VT_R4);
    EXPECT_EQ(variant.fltVal, 1.5f);

    auto integer = MakeItem<IIntDataItem>(registry, kIntegerTypeName);
    VARIANT twentyFive;
    VariantInit(&twentyFive);
    twentyFive.vt = VT_I4;
    twentyFive.lVal = 25;
    // Setting from a variant also makes a new item valid, since GetValue returns true afterwards.
    EXPECT_TRUE(integer->SetVariant(twentyFive));
    int32_t value = 0;
    EXPECT_TRUE(integer->GetValue(value));
    EXPECT_EQ(value, 25);

    auto text = MakeItem<IStringDataItem>(registry, kStringTypeName);
    text->SetValue(L"Ridge");
    // Unlike numbers, a string that is not valid still gives its text, both printed and as a
    // variant.
    text->SetValid(false);
    EXPECT_EQ(Text(text.Get()), L"Ridge");
    VARIANT bstr;
    VariantInit(&bstr);
    EXPECT_TRUE(text->GetVariant(&bstr));
    EXPECT_EQ(bstr.vt, VT_BSTR);
    EXPECT_STREQ(bstr.bstrVal, L"Ridge");
    // The BSTR belongs to the caller and has to be freed; the numeric variants above own nothing.
    VariantClear(&bstr);
}

TEST_F(DataItem, UnitConversionGoesThroughSIWithinOneQuantity)
{
    auto speed = MakeItem<IFloatDataItem>(registry, kFloatTypeName);
    speed->SetValue(36.0f);
    speed->SetUnit(units.Unit("km/h"));
    EXPECT_TRUE(speed->ConvertToUnit(units.Unit("m/s")));
    float value = 0.0f;
    speed->GetValue(value);
    EXPECT_FLOAT_EQ(value, 10.0f);   // 36 / 3.6
    EXPECT_EQ(speed->GetUnit(), units.Unit("m/s"));

    // Speed and pressure are different quantities. The refusal must leave value and unit
    // untouched, so that they still belong together.
    EXPECT_FALSE(speed->ConvertToUnit(units.Unit("bar")));
    speed->GetValue(value);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(speed->GetUnit(), units.Unit("m/s"));

    // An item that is not valid is refused as well and keeps its unit.
    speed->SetValid(false);
    EXPECT_FALSE(speed->ConvertToUnit(units.Unit("km/h")));
    EXPECT_TRUE(speed->GetUnit() == units.Unit("m/s"));

    auto noUnit = MakeItem<IFloatDataItem>(registry, kFloatTypeName);
    noUnit->SetValue(1.0f);
    EXPECT_FALSE(noUnit->ConvertToUnit(units.Unit("m/s")));
}

TEST_F(DataItem, IntegerConversionTruncatesTowardsZero)
{
    // Dividing by 1000 gives 3.999 and -3.999, cut to 3 and -3, where rounding down would give -4.
    // The exact 4000 guards against a floating-point result just below 4 being cut to 3.
    struct Case {
        int32_t millimetres;
        int32_t metres;
    } cases[] = {{3999, 3}, {-3999, -3}, {4000, 4}};
    for (const Case& c : cases) {
        auto item = MakeItem<IIntDataItem>(registry, kIntegerTypeName);
        item->SetValue(c.millimetres);
        item->SetUnit(units.Unit("mm"));
        EXPECT_TRUE(item->ConvertToUnit(units.Unit("m")));
        int32_t value = 0;
        item->GetValue(value);
        EXPECT_EQ(value, c.metres) << c.millimetres;
    }
}
