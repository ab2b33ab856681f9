/*
 * Checks the data arrays of each type: how a time maps to a sample, how a fixed-rate copy is
 * derived from irregular samples, and how values, flags and items go in and out. Arrays come from
 * the registry by type name; a rate of 0 gives an irregular one, which stores a time with each
 * sample. Times are in microseconds and rates in samples a second. Most tests run a table of cases
 * and print the case that failed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ArrayTestSupport.h"

using platform::ComPtr;

class DataArray : public testing::Test {
protected:
    CDataTypeRegistry registry;

    // An irregular float array over [start, end] with the given sample times.
    ComPtr<IFloatDataArray> Irregular(double start, double end, const std::vector<double>& times)
    {
        auto array = MakeTestArray<IFloatDataArray>(registry, kFloatTypeName, 0.0, 0, start, end);
        // Each value is its position plus one, so a copied value tells which source sample it came
        // from.
        for (size_t i = 0; i < times.size(); ++i) array->SetValueAtTime(times[i], static_cast<float>(i + 1));
        return array;
    }
};

TEST_F(DataArray, FixedRateTimesAndIndexesFollowTheRate)
{
    auto array = MakeTestArray<IFloatDataArray>(registry, kFloatTypeName, 10.0, 5);
    EXPECT_EQ(array->GetSampleTime(3), 300000.0);
    EXPECT_EQ(array->GetPeriod(), 0.1);
    // At rate 10 a sample lasts 100000, so time 250000 lies at position 2.5. The index rounds
    // down, the index after rounds up, and the nearest sends a tie to the even number: 2.5 gives 2
    // and 3.5 gives 4. Results are not limited to the array: -1 and 100 come back although it
    // holds 5 samples.
    struct Case {
        double time;
        int index;
        int nearest;
        int after;
        double position;
    } cases[] = {
        {250000.0, 2, 2, 3, 2.5},
        {350000.0, 3, 4, 4, 3.5},
        {300000.0, 3, 3, 3, 3.0},
        {-1.0, -1, 0, 0, -0.00001},
        {1.0e7, 100, 100, 100, 100.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(array->GetSampleIndex(c.time), c.index) << c.time;
        EXPECT_EQ(array->GetNearestSampleIndex(c.time), c.nearest) << c.time;
        EXPECT_EQ(array->GetSampleIndexAfter(c.time), c.after) << c.time;
        EXPECT_DOUBLE_EQ(array->GetSamplePosition(c.time), c.position) << c.time;
    }
    ComPtr<IDataArray> same;
    EXPECT_TRUE(array->GetDataArray(&same));
    // An array that already has a fixed rate hands out itself, not a copy.
    EXPECT_EQ(same.Get(), static_cast<IDataArray*>(array.Get()));
}

TEST_F(DataArray, IrregularArraysFindTheNearestSampleAndOnlyAppend)
{
    auto array = Irregular(0.0, 300.0, {0.0, 100.0, 300.0});
    EXPECT_EQ(array->GetRate(), 0.0);
    EXPECT_EQ(array->GetPeriod(), 0.0);
    // The nearest sample wins and a tie goes to the later one: 200 is 100 away from both 100 and
    // 300 and gives index 2, as 50 gives 1 where 49 gives 0. Times outside the samples give the
    // first or last.
    struct Case {
        double time;
        int index;
    } cases[] = {{150.0, 1}, {200.0, 2}, {1000.0, 2}, {-5.0, 0}, {100.0, 1}, {49.0, 0}, {50.0, 1}};
    for (const Case& c : cases) EXPECT_EQ(array->GetSampleIndex(c.time), c.index) << c.time;
    EXPECT_EQ(array->GetSampleTime(2), 300.0);
    // An index past the end gives time 0, which cannot be told from a real sample at 0.
    EXPECT_EQ(array->GetSampleTime(3), 0.0);

    // The fixed-rate index operations have no rate to work with.
    EXPECT_EQ(array->GetNearestSampleIndex(250.0), 0);
    EXPECT_EQ(array->GetSampleIndexAfter(250.0), 0);
    EXPECT_EQ(array->GetSamplePosition(250.0), 0.0);

    // A time equal to the last one is accepted, an earlier one is refused, so the times never go
    // down.
    EXPECT_TRUE(array->SetValueAtTime(300.0, 9.0f));
    EXPECT_FALSE(array->SetValueAtTime(250.0, 9.0f));
    EXPECT_EQ(array->GetCount(), 4u);
    EXPECT_EQ(array->GetEndTime(), 300.0);   // appending leaves the span

    auto empty = MakeTestArray<IFloatDataArray>(registry, kFloatTypeName, 0.0, 0);
    // Index 0 is also the answer of an empty array, so callers need the count to know whether
    // there is a sample.
    EXPECT_EQ(empty->GetSampleIndex(5.0), 0);
}

TEST_F(DataArray, FixedRateCopyUsesTheRoundedNominalRate)
{
    // The average rate is raised to a nominal one: 4 samples a second give 5, and 9 give 10. An
    // average that already sits on 5 or 10 moves on to the next step, 10 or 20, while 1500 stays
    // as it is. One sample in five seconds gives the lowest rate here, 1. The count is rate times
    // span, so 1 over 5 seconds gives 5, and a span of zero gives no samples.
    struct Case {
        double span;
        int samples;
        double rate;
        uint32_t count;
    } cases[] = {
        {1.0e6, 10, 20.0, 20}, {1.0e6, 9, 10.0, 10}, {1.0e6, 5, 10.0, 10}, {1.0e6, 4, 5.0, 5},
        {0.0, 3, 1.0, 0}, {5.0e6, 1, 1.0, 5}, {1.0e6, 1500, 1500.0, 1500},
    };
    for (const Case& c : cases) {
        std::vector<double> times;
        for (int i = 0; i < c.samples; ++i) times.push_back(c.span * i / c.samples);
        auto array = Irregular(0.0, c.span, times);
        ComPtr<IDataArray> fixed;
        ASSERT_TRUE(array->GetDataArray(&fixed)) << c.samples;
        EXPECT_EQ(fixed->GetRate(), c.rate) << c.span << " " << c.samples;
        EXPECT_EQ(fixed->GetCount(), c.count) << c.span << " " << c.samples;
        EXPECT_EQ(fixed->GetStartTime(), 0.0);
        EXPECT_EQ(fixed->GetEndTime(), c.span);
    }
}

TEST_F(DataArray, FixedRateCopyTakesTheLatestSampleAndItsValidity)
{
    // A burst of four samples, then one late sample; the first is not valid.
    auto array = Irregular(0.0, 1.0e6, {0.0, 10.0, 20.0, 30.0, 900000.0});
    TestSafeArray flags(VT_UI1, 5);
    const BYTE valid[] = {0, 1, 1, 1, 1};
    for (LONG i = 0; i < 5; ++i) flags.Put<BYTE>(i, valid[i]);
    ASSERT_TRUE(array->SetSampleFlags(flags.Get()));

    ComPtr<IDataArray> copy;
    ASSERT_TRUE(array->GetDataArray(&copy));
    ComPtr<IFloatDataArray> fixed;
    copy.As(fixed);
    // The copy has samples at 0, 100000 and so on up to 900000, and each takes the last source
    // sample at or before its time. Sample 0 takes the first source sample, which is not valid;
    // samples 1 to 8 take the fourth, at 30; sample 9 meets the late one exactly.
    ASSERT_EQ(fixed->GetCount(), 10u);   // 5 samples a second: rate 10
    float value = 0.0f;
    EXPECT_FALSE(fixed->GetValue(0, value));
    for (uint32_t i = 1; i < 9; ++i) {
        EXPECT_TRUE(fixed->GetValue(i, value)) << i;
        EXPECT_EQ(value, 4.0f) << i;
    }
    EXPECT_TRUE(fixed->GetValue(9, value));
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(fixed->GetDecimalPlaces(), 3);
    EXPECT_EQ(fixed->GetInterpolation(), kInterpolateClosest);

    auto beacons = MakeTestArray<IIntDataArray>(registry, kIntegerTypeName, 0.0, 0, 0.0, 1.0e6);
    beacons->SetValueAtTime(0.0, 7);
    beacons->SetValueAtTime(600000.0, 8);
    ComPtr<IDataArray> integers;
    ASSERT_TRUE(beacons->GetDataArray(&integers));
    ComPtr<IIntDataArray> fixedIntegers;
    ASSERT_EQ(integers.As(fixedIntegers), S_OK);
    ASSERT_EQ(fixedIntegers->GetCount(), 5u);   // 2 samples a second: rate 5
    // At rate 5 the samples lie 200000 apart, so the one at 600000, index 3, is the first to see
    // the 8.
    const int32_t expected[] = {7, 7, 7, 8, 8};
    for (uint32_t i = 0; i < 5; ++i) {
        int32_t value = 0;
        EXPECT_TRUE(fixedIntegers->GetValue(i, value));
        EXPECT_EQ(value, expected[i]) << i;
    }
}

TEST_F(DataArray, FixedRateCopyOfAnEmptyArrayHasNoValidSample)
{
    auto array = Irregular(0.0, 100.0e6, {});
    ComPtr<IDataArray> copy;
    ASSERT_TRUE(array->GetDataArray(&copy));
    ComPtr<IFloatDataArray> fixed;
    copy.As(fixed);
    // With nothing to average the rate falls back to 1, and 100 seconds still give 100 samples,
    // none of them valid.
    EXPECT_EQ(fixed->GetRate(), 1.0);
    ASSERT_EQ(fixed->GetCount(), 100u);
    float value;
    for (uint32_t i = 0; i < 100; ++i) EXPECT_FALSE(fixed->GetValue(i, value));
}

TEST_F(DataArray, ItemsAreMadeThroughTheTypeOnlyForValidSamples)
{
    auto array = MakeTestArray<IFloatDataArray>(registry, kFloatTypeName, 10.0, 3);
    array->SetDecimalPlaces(1);
    array->SetValue(1, 2.5f);
    ComPtr<IDataItem> item;
    // Sample 0 was never set and sample 3 is past the end; neither yields an item, and the pointer
    // stays empty.
    EXPECT_FALSE(array->GetItem(0, &item));
    EXPECT_FALSE(item);
    EXPECT_FALSE(array->GetItem(3, &item));
    ASSERT_TRUE(array->GetItem(1, &item));
    tstring text;
    item->ToString(0, text);
    EXPECT_EQ(text, L"2.5");
    EXPECT_STREQ(item->GetDataType()->GetName(), kFloatTypeName);

    // Items answer back into arrays; text items do not fit a float array.
    EXPECT_TRUE(array->SetItem(2, item.Get()));
    float value = 0.0f;
    EXPECT_TRUE(array->GetValue(2, value));
    EXPECT_EQ(value, 2.5f);
    auto strings = MakeTestArray<IStringDataArray>(registry, kStringTypeName, 0.0, 0);
    strings->SetValueAtTime(0.0, L"Ridge");
    ComPtr<IDataItem> textItem;
    ASSERT_TRUE(strings->GetItem(0, &textItem));
    EXPECT_FALSE(array->SetItem(0, textItem.Get()));
    // The refused text item leaves the sample not valid, as it was before.
    EXPECT_FALSE(array->GetValue(0, value));
}

TEST_F(DataArray, SampleFlagsAreExchangedOnlyInTheExactShape)
{
    auto array = MakeTestArray<IIntDataArray>(registry, kIntegerTypeName, 10.0, 3);
    // The first three cases each break one condition: the count, the lower bound and the element
    // type. The accepted case comes last, because the checks after the loop read the flags it set.
    struct Case {
        VARTYPE type;
        ULONG count;
        LONG lowerBound;
        bool accepted;
    } cases[] = {{VT_UI1, 4, 0, false}, {VT_UI1, 3, 1, false}, {VT_I4, 3, 0, false}, {VT_UI1, 3, 0, true}};
    for (const Case& c : cases) {
        TestSafeArray flags(c.type, c.count, c.lowerBound);
        for (LONG i = 0; i < static_cast<LONG>(c.count); ++i) {
            // SafeArrayPutElement copies as many bytes as the array's element type has, so the
            // value passed must be of that width.
            if (c.type == VT_UI1) flags.Put<BYTE>(i + c.lowerBound, static_cast<BYTE>(i));
            else flags.Put<LONG>(i + c.lowerBound, i);
        }
        EXPECT_EQ(array->SetSampleFlags(flags.Get()), c.accepted) << c.type << " " << c.count;
    }
    EXPECT_FALSE(array->SetSampleFlags(nullptr));
    int32_t value;
    // The accepted flags were 0, 1 and 2. Zero means not valid and any other value tested means
    // valid, even though no value was ever set.
    EXPECT_FALSE(array->GetValue(0, value));
    EXPECT_TRUE(array->GetValue(1, value));
    SAFEARRAY* raw = nullptr;
    ASSERT_TRUE(array->GetSampleFlags(&raw));
    TestSafeArray out(raw);
    EXPECT_EQ(out.At<BYTE>(0), 0);
    // The byte comes back as it was given, not reduced to 1.
    EXPECT_EQ(out.At<BYTE>(2), 2);
}

TEST_F(DataArray, ShiftingMovesWholePeriodsAndKeepsTheStartWithinOnePeriod)
{
    // One period is 100000. A shift of 250000 moves the values up by two samples and leaves 50000
    // as the new start; the emptied samples are not valid. Whole periods in the old start are
    // worked off even when the shift is 0, as the third case shows. Six periods push all five
    // samples out.
    struct Case {
        double start;
        double delta;
        double newStart;
        std::vector<int> values;   // -1: empty and not valid
    } cases[] = {
        {0.0, 250000.0, 50000.0, {-1, -1, 0, 1, 2}},
        {0.0, -100000.0, 0.0, {1, 2, 3, 4, -1}},
        {250000.0, 0.0, 50000.0, {-1, -1, 0, 1, 2}},
        {0.0, 600000.0, 0.0, {-1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        auto array = MakeTestArray<IIntDataArray>(registry, kIntegerTypeName, 10.0, 5, c.start, c.start + 500000.0);
        for (uint32_t i = 0; i < 5; ++i) array->SetValue(i, static_cast<int32_t>(i));
        array->ShiftTime(c.delta);
        EXPECT_NEAR(array->GetStartTime(), c.newStart, 1e-6) << c.start << " " << c.delta;
        EXPECT_NEAR(array->GetEndTime() - array->GetStartTime(), 500000.0, 1e-6);
        for (uint32_t i = 0; i < 5; ++i) {
            // Starts as -7 to show that GetValue writes 0 when the sample is not valid, instead of
            // leaving the variable alone.
            int32_t value = -7;
            const bool valid = array->GetValue(i, value);
            EXPECT_EQ(valid, c.values[i] >= 0) << c.delta << " sample " << i;
            EXPECT_EQ(value, valid ? c.values[i] : 0) << c.delta << " sample " << i;
        }
    }
}

TEST_F(DataArray, ShiftingAnIrregularArrayMovesItsSampleTimes)
{
    auto array = Irregular(0.0, 300.0, {0.0, 100.0, 300.0});
    // No rate means no periods to move by, so the start, the end and each sample time go up by the
    // full 50.
    array->ShiftTime(50.0);
    EXPECT_EQ(array->GetStartTime(), 50.0);
    EXPECT_EQ(array->GetEndTime(), 350.0);
    EXPECT_EQ(array->GetSampleTime(2), 350.0);
    EXPECT_EQ(array->GetSampleIndex(340.0), 2);
}

TEST_F(DataArray, TextArraysExchangeTheirSamplesAsBstrs)
{
    auto array = MakeTestArray<IStringDataArray>(registry, kStringTypeName, 0.0, 0);
    EXPECT_TRUE(array->SetValueAtTime(0.0, L"Ridge"));
    EXPECT_TRUE(array->SetValueAtTime(10.0, L"Hill"));
    TestSafeArray texts(VT_BSTR, 2);
    BSTR a = SysAllocString(L"One");
    BSTR b = SysAllocString(L"Two");
    texts.Put<BSTR>(0, a);
    texts.Put<BSTR>(1, b);
    // SafeArrayPutElement stores its own copy of a BSTR, so the originals are freed at once.
    SysFreeString(a);
    SysFreeString(b);
    ASSERT_TRUE(array->SetSamples(texts.Get()));
    tstring value;
    // SetSamples replaces the texts but keeps the sample times 0 and 10, so 9 is nearest to the
    // second.
    EXPECT_TRUE(array->GetValueAtTime(9.0, value));
    EXPECT_EQ(value, L"Two");
    SAFEARRAY* raw = nullptr;
    ASSERT_TRUE(array->GetSamples(&raw));
    TestSafeArray out(raw);
    BSTR first = out.At<BSTR>(0);
    EXPECT_STREQ(first, L"One");
    SysFreeString(first);

    ComPtr<IDataArray> clone;
    // Text arrays refuse to be cloned and leave the result empty, yet a fixed-rate copy of them
    // can be made.
    EXPECT_FALSE(array->Clone(&clone));
    EXPECT_FALSE(clone);

    ComPtr<IDataArray> fixed;
    ASSERT_TRUE(array->GetDataArray(&fixed));
    ComPtr<IStringDataArray> fixedText;
    ASSERT_EQ(fixed.As(fixedText), S_OK);
    tstring* values = nullptr;
    uint32_t count = 0;
    fixedText->GetBuffer(&values, nullptr, &count);
    EXPECT_EQ(count, fixed->GetCount());
}

TEST_F(DataArray, BeaconArraysHoldPairsButNoAutomationValues)
{
    auto array = MakeTestArray<IBeaconDataArray>(registry, kBeaconTypeName, 25.0, 0, 0.0, 1.0e6);
    // The rate of 25 asked for is not taken over: a beacon array is irregular whatever the
    // description says.
    EXPECT_EQ(array->GetRate(), 0.0);
    EXPECT_TRUE(array->SetValueAtTime(1000.0, BeaconPair{3, 17}));
    BeaconPair pair;
    EXPECT_TRUE(array->GetValueAtTime(1200.0, pair));
    EXPECT_EQ(pair, (BeaconPair{3, 17}));
    // Starts as a pointer that is not null, to show that a refused call clears it.
    SAFEARRAY* raw = reinterpret_cast<SAFEARRAY*>(0x1);
    EXPECT_FALSE(array->GetSamples(&raw));
    EXPECT_EQ(raw, nullptr);
    // Starts as 7 so that a count left untouched would show. The buffer reports 0 although the
    // array holds one pair, and null is accepted for the outputs not wanted.
    uint32_t count = 7;
    array->GetBuffer(nullptr, nullptr, &count);
    EXPECT_EQ(count, 0u);
}
