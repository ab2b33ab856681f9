/*
 * Checks fixed-rate and irregular arrays of floats and 32-bit whole numbers through their
 * interfaces, comparing results with hand-worked values or with a plain loop written beside them.
 * Most tests build an array through the fixture's helpers, set flags, unit or interpolation, then
 * read it by index, by time, as statistics or as a buffer. Samples come in by single writes, by
 * raw 16-bit blocks that are scaled and copied, or as a view that reads the raw words in place.
 * Because extremes and statistics are kept between calls, several tests read once, change the
 * array and read again. One test, of large-block storage, works without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <vector>

#include "ArrayTestSupport.h"
#include "TestUnits.h"
#include "data/ArrayStorage.h"
#include "data/DataArrays.h"
#include "data/SampleBlockReader.h"

using platform::ComPtr;

// The arrays are ComPtr locals of the test bodies, so they are released before the registry and
// the units they were made with are destroyed.
class NumericArray : public testing::Test {
protected:
    CDataTypeRegistry registry;
    TestUnits units;

    // Makes an array as long as the list and writes each value singly. Samples of a new array are
    // not valid until written, so this also makes them all valid. At the default rate of 10,
    // sample i lies at i x 100000 microseconds; the times in the tests below are built on that.
    ComPtr<IFloatDataArray> Floats(const std::vector<float>& values, double rate = 10.0)
    {
        auto array = MakeTestArray<IFloatDataArray>(registry, kFloatTypeName, rate, static_cast<int>(values.size()));
        for (size_t i = 0; i < values.size(); ++i) array->SetValue(static_cast<uint32_t>(i), values[i]);
        return array;
    }
    ComPtr<IIntDataArray> Ints(const std::vector<int32_t>& values, double rate = 10.0)
    {
        auto array = MakeTestArray<IIntDataArray>(registry, kIntegerTypeName, rate, static_cast<int>(values.size()));
        for (size_t i = 0; i < values.size(); ++i) array->SetValue(static_cast<uint32_t>(i), values[i]);
        return array;
    }
    // The block borrows the words of the vector and copies none, so the vector must outlive the
    // block and must not be resized meanwhile. The arguments are the limits of the raw value, then
    // the scaling: raw x multiplier / divisor x 10^-exponent + offset.
    static RawSampleBlock Block(const std::vector<int16_t>& raw, int16_t minimum, int16_t maximum, int16_t exponent,
                                int16_t multiplier, int16_t divisor, int16_t offset = 0)
    {
        RawSampleBlock block;
        block.samples = raw.data();
        block.count = static_cast<uint32_t>(raw.size());
        block.minimum = minimum;
        block.maximum = maximum;
        block.decimalExponent = exponent;
        block.multiplier = multiplier;
        block.divisor = divisor;
        block.offset = offset;
        return block;
    }
    // Takes one byte per sample, 0 for not valid and 1 for valid. The new flags replace the old
    // ones and leave the values alone, so a call can also make samples valid again.
    static void Invalidate(IDataArray* array, const std::vector<BYTE>& flags)
    {
        TestSafeArray safe(VT_UI1, static_cast<ULONG>(flags.size()));
        for (LONG i = 0; i < static_cast<LONG>(flags.size()); ++i) safe.Put<BYTE>(i, flags[i]);
        array->SetSampleFlags(safe.Get());
    }
};

TEST_F(NumericArray, ValuesBetweenSamplesFollowTheUpSamplingMode)
{
    // Rate 10: one sample every 100000 microseconds; samples 0 and 1 not valid.
    auto array = Floats({0.0f, 0.0f, 10.0f, 20.0f, 40.0f});
    Invalidate(array.Get(), {0, 0, 1, 1, 1});
    // A time divided by 100000 is the position among the samples. Linear at 225000 is position
    // 2.25, so 10 + 0.25 x 10 = 12.5. Closest at 250000 and 350000 is 2.5 and 3.5, which go to
    // samples 2 and 4. Next at 400001 would need sample 5, which does not exist, so nothing is
    // found.
    struct Case {
        int mode;
        double time;
        bool found;
        float value;
    } cases[] = {
        {kInterpolateLinear, 225000.0, true, 12.5f},
        {kInterpolateLinear, 300000.0, true, 20.0f},
        {kInterpolateLinear, 450000.0, true, 40.0f},   // between the last sample and the end
        {kInterpolateLinear, 500000.0, true, 40.0f},   // exactly at the count
        {kInterpolateLinear, 600000.0, false, 0.0f},
        {kInterpolateLinear, 150000.0, false, 0.0f},   // sample 1 not valid
        {kInterpolateClosest, 250000.0, true, 10.0f},  // halves to the even index
        {kInterpolateClosest, 350000.0, true, 40.0f},
        {kInterpolateClosest, 149999.0, false, 0.0f},
        {kInterpolatePrevious, 299999.6, true, 20.0f}, // within half a microsecond
        {kInterpolatePrevious, 299999.0, true, 10.0f},
        {kInterpolateNext, 200000.4, true, 10.0f},
        {kInterpolateNext, 200001.0, true, 20.0f},
        {kInterpolateNext, 400001.0, false, 0.0f},
        {17, 250000.0, true, 10.0f},                   // unknown modes act as "Closest"
    };
    for (const Case& c : cases) {
        array->SetInterpolation(c.mode);
        float value = -1.0f;
        EXPECT_EQ(array->GetValueAtTime(c.time, value), c.found) << c.mode << " at " << c.time;
        // What the output holds after a failed lookup is left open here; callers must go by the
        // return value.
        if (c.found) {
            EXPECT_FLOAT_EQ(value, c.value) << c.mode << " at " << c.time;
        }
    }
}

TEST_F(NumericArray, IntegerInterpolationTruncatesTheStepTowardsZero)
{
    // The step between the samples is truncated, not the sum. From 10 to 5 a quarter of the step
    // is -1.25, truncated to -1, which gives 9; truncating 8.75 would give 8. The other two cases
    // come out the same either way, so the falling positive case is the one that tells the two
    // rules apart.
    struct Case {
        int32_t low;
        int32_t high;
        int32_t expected;   // at a quarter of the period
    } cases[] = {{10, 15, 11}, {10, 5, 9}, {-10, -15, -11}};
    for (const Case& c : cases) {
        auto array = Ints({c.low, c.high});
        array->SetInterpolation(kInterpolateLinear);
        int32_t value = 0;
        EXPECT_TRUE(array->GetValueAtTime(25000.0, value));
        EXPECT_EQ(value, c.expected) << c.low << " " << c.high;
    }
}

TEST_F(NumericArray, ItemsAtATimeCarryTheInterpolatedValueAndUnit)
{
    // 25000 microseconds is a quarter of the period, so the item holds 10 + 0.25 x 10 = 12.5. The
    // two decimal places set on the array show up in the item's text as 12.50.
    auto array = Floats({10.0f, 20.0f});
    array->SetInterpolation(kInterpolateLinear);
    array->SetUnit(units.Unit("km/h"));
    array->SetDecimalPlaces(2);
    ComPtr<IDataItem> item;
    ASSERT_TRUE(array->GetItemAtTime(25000.0, &item));
    tstring text;
    item->ToString(kItemTextWithUnit, text);
    EXPECT_EQ(text, L"12.50 km/h");
    ComPtr<IDataItem> none;
    // Position 9 is far beyond the two samples. The call fails and the output pointer stays null,
    // so no empty item is handed out.
    EXPECT_FALSE(array->GetItemAtTime(900000.0, &none));
    EXPECT_FALSE(none);
}

TEST_F(NumericArray, MinimumAndMaximumCoverValidSamplesOnly)
{
    auto array = Floats({10.0f, -3.0f, 40.0f});
    float low = 0.0f, high = 0.0f;
    EXPECT_TRUE(array->GetMinMax(low, high));
    EXPECT_EQ(low, -3.0f);
    EXPECT_EQ(high, 40.0f);
    // The extremes have already been read once, so this write has to make the next call look at
    // the samples again.
    array->SetValue(0, 50.0f);
    EXPECT_TRUE(array->GetMinMax(low, high));
    EXPECT_EQ(high, 50.0f);
    // The values are now 50, -3 and 40. With the middle one off, the minimum rises to 40, although
    // -3 is still stored.
    Invalidate(array.Get(), {1, 0, 1});
    EXPECT_TRUE(array->GetMinMax(low, high));
    EXPECT_EQ(low, 40.0f);

    // Without a valid sample there is no range, not an inverted one.
    auto none = MakeTestArray<IFloatDataArray>(registry, kFloatTypeName, 10.0, 100);
    // Starting from 1 shows that the failing call itself writes the zeros. The same is done for
    // the empty whole-number array below.
    low = high = 1.0f;
    EXPECT_FALSE(none->GetMinMax(low, high));
    EXPECT_EQ(low, 0.0f);
    EXPECT_EQ(high, 0.0f);
    auto empty = MakeTestArray<IIntDataArray>(registry, kIntegerTypeName, 10.0, 0);
    int32_t ilow = 1, ihigh = 1;
    EXPECT_FALSE(empty->GetMinMax(ilow, ihigh));
    EXPECT_EQ(ilow, 0);
    EXPECT_EQ(ihigh, 0);

    // Writes through the buffer count once reported.
    auto buffered = Floats({1.0f, 2.0f});
    // This first read makes the array work out its extremes, so that a stale result would show
    // after the write through the buffer.
    buffered->GetMinMax(low, high);
    float* values = nullptr;
    uint32_t count = 0;
    buffered->GetBuffer(&values, nullptr, &count);
    values[1] = 99.0f;
    // The array cannot see a write through the bare pointer. SetModified with kArrayValuesChanged
    // has to follow the last write; without it the maximum could still be the earlier 2.
    buffered->SetModified(values, kArrayValuesChanged);
    buffered->GetMinMax(low, high);
    EXPECT_EQ(high, 99.0f);
}

TEST_F(NumericArray, StatisticsTakeTheEndValuesAtTheRangeTimes)
{
    auto ints = Ints({0, 0, -4, -2, 0});
    IntArrayStatistics stats;
    // The range covers samples 2 and 3, which are -4 and -2, mean -3. The zeros on both sides
    // would raise the maximum to 0 if a neighbour were counted by mistake.
    ASSERT_TRUE(ints->GetStatistics(200000.0, 300000.0, &stats));
    EXPECT_EQ(stats.minimum, -4);
    EXPECT_EQ(stats.maximum, -2);
    EXPECT_EQ(stats.mean, -3);
    EXPECT_EQ(stats.minimumTime, 200000.0);
    EXPECT_EQ(stats.maximumTime, 300000.0);

    // The integer mean is exact, not a running mean truncated at every step.
    ASSERT_TRUE(Ints({1, 1, 1})->GetStatistics(0.0, 200000.0, &stats));
    EXPECT_EQ(stats.mean, 1);
    // The sum is 6000000000, which does not fit in 32 bits, so it has to be built up in a wider
    // type before the division.
    ASSERT_TRUE(Ints({2000000000, 2000000000, 2000000000})->GetStatistics(0.0, 200000.0, &stats));
    EXPECT_EQ(stats.mean, 2000000000);
    ASSERT_TRUE(Ints({-7, 0})->GetStatistics(0.0, 100000.0, &stats));
    EXPECT_EQ(stats.mean, -3);   // -3.5 truncated towards zero

    // The first extreme wins; times are sample times.
    auto floats = Floats({2.0f, 5.0f, 5.0f, 1.0f, 1.0f});
    FloatArrayStatistics fstats;
    // The 1.0 occurs at samples 3 and 4 and the 5.0 at samples 1 and 2, so the times reported are
    // 300000 and 100000. The mean is 14 / 5.
    ASSERT_TRUE(floats->GetStatistics(0.0, 400000.0, &fstats));
    EXPECT_EQ(fstats.minimum, 1.0f);
    EXPECT_EQ(fstats.maximum, 5.0f);
    EXPECT_EQ(fstats.minimumTime, 300000.0);
    EXPECT_EQ(fstats.maximumTime, 100000.0);
    EXPECT_FLOAT_EQ(fstats.mean, 2.8f);

    // Interpolated ends count as the first and last samples.
    floats->SetInterpolation(kInterpolateLinear);
    // Positions 0.5 and 2.5 go to the even samples 0 and 2. Sample 0 counts as 3.5, halfway
    // between 2 and 5, and sample 2 as 3.0, halfway between 5 and 1. Sample 1 keeps its 5.0, so
    // three values are averaged.
    ASSERT_TRUE(floats->GetStatistics(50000.0, 250000.0, &fstats));
    EXPECT_FLOAT_EQ(fstats.minimum, 3.0f);    // 3.5 at 50000 and 3.0 at 250000
    EXPECT_FLOAT_EQ(fstats.mean, (3.5f + 5.0f + 3.0f) / 3.0f);

    Invalidate(floats.Get(), {0, 0, 0, 0, 0});
    // A leftover 7 would show that a failing call had not reset the results.
    fstats.mean = 7.0f;
    EXPECT_FALSE(floats->GetStatistics(0.0, 400000.0, &fstats));
    EXPECT_EQ(fstats.mean, 0.0f);
}

// A range reaching past the samples is clamped to them: the end samples
// count, and a range that meets no sample has no data. Expected values by
// hand: 0.5 + 1.0 + 3.5 + 2.0 + 6.0 = 13, mean 2.6.
TEST_F(NumericArray, StatisticsOfARangeBeyondTheSamplesTakeEverySample)
{
    // Where nothing is found, the values are 0 and both times are the start of the range, for
    // example 2000000 for the range from there to 3000000. Where samples are found, the times are
    // those of samples even if the range starts earlier: from -50000 the minimum is reported at 0.
    // In the linear case ending at 250000, sample 2 counts as 2.75 instead of 3.5 and so becomes
    // the maximum, at 200000.
    struct Case {
        std::vector<float> values;
        int mode;
        double from, to;
        bool found;
        float minimum, maximum, mean;
        double minimumTime, maximumTime;
    } cases[] = {
        {{0.5f, 1.0f, 3.5f, 2.0f, 6.0f}, kInterpolateClosest, -1e6, 1e7, true, 0.5f, 6.0f, 2.6f, 0.0, 400000.0},
        {{0.5f, 1.0f, 3.5f, 2.0f, 6.0f}, kInterpolatePrevious, -1e6, 1e7, true, 0.5f, 6.0f, 2.6f, 0.0, 400000.0},
        {{0.5f, 1.0f, 3.5f, 2.0f, 6.0f}, kInterpolateNext, -1e6, 1e7, true, 0.5f, 6.0f, 2.6f, 0.0, 400000.0},
        {{0.5f, 1.0f, 3.5f, 2.0f, 6.0f}, kInterpolateLinear, -1e6, 1e7, true, 0.5f, 6.0f, 2.6f, 0.0, 400000.0},
        // The array's own span, start to one period past the last sample.
        {{0.5f, 1.0f, 3.5f, 2.0f, 6.0f}, kInterpolateClosest, 0.0, 500000.0, true, 0.5f, 6.0f, 2.6f, 0.0, 400000.0},
        // Linear from before the first sample to halfway between 3.5 and 2.0:
        // 0.5, 1.0 and 2.75, mean 4.25 / 3.
        {{0.5f, 1.0f, 3.5f, 2.0f, 6.0f}, kInterpolateLinear, -50000.0, 250000.0, true, 0.5f, 2.75f, 4.25f / 3.0f, 0.0, 200000.0},
        {{1.0f, 3.0f}, kInterpolateClosest, -1e6, 1e6, true, 1.0f, 3.0f, 2.0f, 0.0, 100000.0},
        {{1.0f, 3.0f}, kInterpolateLinear, -1e6, 1e6, true, 1.0f, 3.0f, 2.0f, 0.0, 100000.0},
        {{1.0f, 3.0f}, kInterpolateClosest, -2e6, -1e6, false, 0.0f, 0.0f, 0.0f, -2e6, -2e6},
        {{1.0f, 3.0f}, kInterpolateClosest, 2e6, 3e6, false, 0.0f, 0.0f, 0.0f, 2e6, 2e6},
        {{}, kInterpolateClosest, -1e6, 1e6, false, 0.0f, 0.0f, 0.0f, -1e6, -1e6},
    };
    for (const Case& c : cases) {
        auto array = Floats(c.values);
        array->SetInterpolation(c.mode);
        FloatArrayStatistics stats;
        // The mean is preset so that the cases without data prove that it is cleared.
        stats.mean = 7.0f;
        const std::string label = std::to_string(c.values.size()) + " samples, mode " + std::to_string(c.mode) +
                                  ", from " + std::to_string(c.from) + " to " + std::to_string(c.to);
        EXPECT_EQ(array->GetStatistics(c.from, c.to, &stats), c.found) << label;
        EXPECT_FLOAT_EQ(stats.minimum, c.minimum) << label;
        EXPECT_FLOAT_EQ(stats.maximum, c.maximum) << label;
        EXPECT_FLOAT_EQ(stats.mean, c.mean) << label;
        EXPECT_EQ(stats.minimumTime, c.minimumTime) << label;
        EXPECT_EQ(stats.maximumTime, c.maximumTime) << label;
    }
}

// Blocks are converted many samples at a time, and long ones through a table
// made for each scaling: every lane of the wide and narrow steps, the tail and
// the table give the value of the formula. Raw 100 x (i - 20) with divisor 10
// and exponent 1 is i - 20, clamped at 15, times the multiplier.
TEST_F(NumericArray, RawBlocksScaleEverySampleInEveryLane)
{
    for (const int16_t multiplier : {1, -1}) {
        // The counts vary so that runs end at different places within the conversion's steps.
        // 70000 is also more than the 65536 different raw words there are.
        for (const uint32_t count : {40u, 23u, 7u, 70000u}) {
            std::vector<int16_t> raw(count);
            // The words repeat every 40 samples, from -2000 to 1900. Those above 1500 are cut to
            // the upper limit: 1900 becomes 1500, and 1500 / 10 x 0.1 is 15. The lower limit of
            // -4000 is not reached.
            for (uint32_t i = 0; i < count; ++i) raw[i] = static_cast<int16_t>(100 * (static_cast<int>(i % 40) - 20));
            const RawSampleBlock block = Block(raw, -4000, 1500, 1, multiplier, 10);
            auto floats = MakeTestArray<IFloatDataArray>(registry, kFloatTypeName, 10.0, static_cast<int>(count));
            ASSERT_TRUE(floats->SetRawSamples(block));
            for (uint32_t i = 0; i < count; ++i) {
                float value = 0.0f;
                ASSERT_TRUE(floats->GetValue(i, value)) << i;
                // The comparison is exact, and an ASSERT stops at the first wrong sample, so a
                // broken step does not report thousands of failures.
                ASSERT_EQ(value, static_cast<float>(multiplier * std::min(static_cast<int>(i % 40) - 20, 15)))
                    << multiplier << ", " << count << " at " << i;
            }
        }
    }
}

// Large sample storage freed by one array is what the next array of that
// size gets, without going back to the system in between.
TEST(ArrayStorage, LargeBlocksAreReused)
{
    const size_t bytes = 3u << 20;
    void* first = dataarray::TakeStorage(bytes);
    ASSERT_NE(first, nullptr);
    // Kept storage is counted for the whole program, and other arrays may have left some behind,
    // so the test compares with this starting figure and not with zero. It is read after the first
    // take, because that take may itself have used up a kept block.
    const size_t kept = dataarray::GetKeptStorage();
    // The size passed when giving storage back is the size it was taken with; the bare pointer
    // does not carry it.
    dataarray::GiveBackStorage(first, bytes);
    EXPECT_EQ(dataarray::GetKeptStorage(), kept + (3u << 20));
    void* second = dataarray::TakeStorage(bytes);
    EXPECT_EQ(second, first);
    EXPECT_EQ(dataarray::GetKeptStorage(), kept);
    static_cast<char*>(second)[bytes - 1] = 1;   // the whole block is usable
    dataarray::GiveBackStorage(second, bytes);

    // Small blocks are the heap's.
    void* small = dataarray::TakeStorage(100);
    ASSERT_NE(small, nullptr);
    dataarray::GiveBackStorage(small, 100);
    // The 3 MB come from the large block given back above. The 100 bytes add nothing to them.
    EXPECT_EQ(dataarray::GetKeptStorage(), kept + (3u << 20));
}

TEST_F(NumericArray, RawSamplesAreScaledClampedOrMarkedNotValid)
{
    const int16_t raw[] = {123, 5000, -7};
    // With limits of -4000 and 4000, the raw 5000 is treated differently by the two kinds. Floats
    // clamp it and keep it valid: 4000 / 10 x 0.1 = 40. Whole numbers scale the unclamped word and
    // mark the sample not valid: 5000 / 2 = 2500. The quotient is truncated before the offset is
    // added: 123 / 2 is 61 and -7 / 2 is -3.
    struct Case {
        bool integer;
        int16_t exponent, multiplier, divisor, offset;
        float expected[3];
        bool valid[3];
    } cases[] = {
        {false, 1, 1, 10, 0, {1.23f, 40.0f, -0.07f}, {true, true, true}},
        {false, 0, 2, 1, 5, {251.0f, 8005.0f, -9.0f}, {true, true, true}},
        {true, 0, 1, 2, 0, {61, 2500, -3}, {true, false, true}},
        {true, 2, 1, 1, 0, {1, 50, 0}, {true, false, true}},
        {true, -1, 1, 1, 1, {1231, 50001, -69}, {true, false, true}},
    };
    for (const Case& c : cases) {
        RawSampleBlock block;
        block.samples = raw;
        block.count = 3;
        block.minimum = -4000;
        block.maximum = 4000;
        block.decimalExponent = c.exponent;
        block.multiplier = c.multiplier;
        block.divisor = c.divisor;
        block.offset = c.offset;
        // Reading both kinds through the float interface lets one loop check them. The view holds
        // its own reference, so the array outlives the pointer of the inner block.
        ComPtr<IFloatDataArray> view;
        if (c.integer) {
            auto ints = MakeTestArray<IIntDataArray>(registry, kIntegerTypeName, 10.0, 3);
            ASSERT_TRUE(ints->SetRawSamples(block));
            ints.As(view);
        } else {
            auto floats = MakeTestArray<IFloatDataArray>(registry, kFloatTypeName, 10.0, 3);
            ASSERT_TRUE(floats->SetRawSamples(block));
            floats.As(view);
        }
        for (uint32_t i = 0; i < 3; ++i) {
            float value = 0.0f;
            EXPECT_EQ(view->GetValue(i, value), c.valid[i]) << c.exponent << " sample " << i;
            // The value is checked for samples that are not valid too: GetValue returns false for
            // them but still hands out what is stored.
            EXPECT_FLOAT_EQ(value, c.expected[i]) << c.exponent << " sample " << i;
        }
    }
}

TEST_F(NumericArray, RawSamplesNeverOverrunOrDivideByZero)
{
    const int16_t raw[] = {1, 2, 3, 4, 5, 6};
    RawSampleBlock block;
    block.samples = raw;
    // The array has room for two samples. The first two words are taken, the rest are ignored, and
    // the call still succeeds.
    block.count = 6;   // more than the array holds
    block.minimum = -100;
    block.maximum = 100;
    auto floats = MakeTestArray<IFloatDataArray>(registry, kFloatTypeName, 10.0, 2);
    EXPECT_TRUE(floats->SetRawSamples(block));
    float value = 0.0f;
    EXPECT_TRUE(floats->GetValue(1, value));
    EXPECT_EQ(value, 2.0f);

    // A divisor of 0 is refused by both kinds before anything is written, so the float array still
    // holds the samples of the first block.
    block.divisor = 0;
    auto ints = MakeTestArray<IIntDataArray>(registry, kIntegerTypeName, 10.0, 2);
    EXPECT_FALSE(ints->SetRawSamples(block));
    EXPECT_FALSE(floats->SetRawSamples(block));
    EXPECT_TRUE(floats->GetValue(1, value));   // unchanged
    EXPECT_EQ(value, 2.0f);

    block.divisor = 1;
    block.samples = nullptr;
    EXPECT_FALSE(floats->SetRawSamples(block));
    auto irregular = MakeTestArray<IFloatDataArray>(registry, kFloatTypeName, 0.0, 0);
    // The divisor and the samples are usable again at this point, so the refusals that follow are
    // due to the array having no fixed rate.
    block.samples = raw;
    EXPECT_FALSE(irregular->SetRawSamples(block));
    EXPECT_FALSE(irregular->SetRawSamplesAlt(block));
}

// Long channels take another path through the conversion: same values.
TEST_F(NumericArray, LongRawBlocksScaleLikeShortOnes)
{
    constexpr uint32_t kCount = 70000;
    std::vector<int16_t> raw(kCount);
    // The product soon leaves the 16-bit range and wraps around in the cast. As 7 is odd, the
    // first 65536 steps pass through every 16-bit value, so both limits are exceeded on the way.
    for (uint32_t i = 0; i < kCount; ++i) raw[i] = static_cast<int16_t>(i * 7 - 30000);
    const RawSampleBlock block = Block(raw, -20000, 25000, 1, 9, 5, 32);
    auto floats = MakeTestArray<IFloatDataArray>(registry, kFloatTypeName, 10.0, kCount);
    ASSERT_TRUE(floats->SetRawSamples(block));
    for (uint32_t i = 0; i < kCount; i += 997) {
        const int clamped = std::clamp<int>(raw[i], -20000, 25000);
        // Sample 0 is -30000, clamped to -20000; times 9 / 5 it is -36000, times 0.1 it is -3600,
        // and with the offset the result is -3568. The clamping comes before the scaling, so the
        // limits are in raw units.
        const float expected = static_cast<float>(9.0 * clamped / 5.0 * 0.1f + 32.0);
        float value = 0.0f;
        EXPECT_TRUE(floats->GetValue(i, value));
        EXPECT_FLOAT_EQ(value, expected) << "sample " << i;
    }
}

// Long runs are decoded by arithmetic fitted to each scaling (or a table):
// every raw value, in long and short runs and in every lane and tail, must
// give the very float of the plain formula, bit for bit. More scalings than
// are kept, twice over, so fitted decoders are also dropped and made again.
TEST_F(NumericArray, FittedDecodeGivesThePlainFormulasFloatsBitForBit)
{
    // The list mixes full and narrow limits, exponents of both signs and zero, and negative
    // multipliers and divisors. Some limits lie inside the range of the words, so clamped values
    // are compared as well.
    struct Scaling {
        int16_t minimum, maximum, exponent, multiplier, divisor, offset;
    } scalings[] = {
        {INT16_MIN, INT16_MAX, 0, 1, 1, 0},   {-20000, 20000, 1, 3, 7, 12},  {INT16_MIN, INT16_MAX, 2, 1, 10, 0},
        {-20000, 25000, -1, 9, 5, 32},        {-5000, 5000, 3, -7, 3, -100}, {INT16_MIN, INT16_MAX, 0, 1, -1, 0},
        {INT16_MIN, INT16_MAX, 4, 13, 1024, 5}, {-100, 30000, 1, 1, 1, 1},   {INT16_MIN, INT16_MAX, 5, 1, 3, 0},
        {0, 1000, 0, 2, 1, -7},
    };
    std::vector<int16_t> every(65536 + 13);  // every raw value, then a tail
    for (size_t i = 0; i < every.size(); ++i) every[i] = static_cast<int16_t>(INT16_MIN + static_cast<int>(i % 65536));
    // A short run of 23 words, 7232 to 7254, goes through the same scalings, so that short and
    // long runs are held to the same result.
    const std::vector<int16_t> few(every.begin() + 40000, every.begin() + 40023);
    for (int pass = 0; pass < 2; ++pass) {
        for (const Scaling& c : scalings) {
            // The power of ten is worked out as a float and then widened. For an exponent of 1 it
            // is 0.1f, not the double 0.1. Taking the double here could change the last bit of
            // some expected values.
            const double scale = powf(10.0f, -static_cast<float>(c.exponent));
            for (const std::vector<int16_t>* raw : {static_cast<const std::vector<int16_t>*>(&every), &few}) {
                const RawSampleBlock block = Block(*raw, c.minimum, c.maximum, c.exponent, c.multiplier, c.divisor,
                                                   c.offset);
                const uint32_t count = static_cast<uint32_t>(raw->size());
                auto floats = MakeTestArray<IFloatDataArray>(registry, kFloatTypeName, 10.0, static_cast<int>(count));
                ASSERT_TRUE(floats->SetRawSamples(block));
                float* values = nullptr;
                uint32_t got = 0;
                floats->GetBuffer(&values, nullptr, &got);
                ASSERT_EQ(got, count);
                for (uint32_t i = 0; i < count; ++i) {
                    const int clamped = std::clamp<int>((*raw)[i], c.minimum, c.maximum);
                    // The order matters for the last bit: product, quotient, scale and offset are
                    // all worked out in double, and the result is rounded to float once at the
                    // end.
                    const float expected =
                        static_cast<float>((static_cast<double>(c.multiplier) * clamped / c.divisor) * scale + c.offset);
                    // Comparing the bits also tells 0.0 from -0.0, which == treats as equal. With
                    // the divisor -1, raw 0 gives -0.0 until the offset of 0 is added, which makes
                    // it 0.0. A decoder that leaves out a zero offset would fail here.
                    ASSERT_EQ(std::bit_cast<uint32_t>(values[i]), std::bit_cast<uint32_t>(expected))
                        << "scaling " << (&c - scalings) << ", raw " << (*raw)[i] << ": " << values[i] << " for "
                        << expected;
                }
                // Nothing was written through the buffer, so no change is reported.
                floats->SetModified(values, 0);
            }
        }
    }
}

// Runs too short for a table of the scaling decode every raw value as the
// scaling's definition does: 128-bit product, truncated quotient, offset,
// saturated to 32 bits. Scalings from a quotient of 1 to divisors near 2^62.
TEST_F(NumericArray, ShortRunsOfIntegerWordsDecodeEveryRawValueExactly)
{
    struct Case {
        int16_t exponent, multiplier, divisor, offset;
    } cases[] = {
        {0, 7, 3, 0},      {0, -7, 3, 5},          {0, 7, -3, 0},    {0, 32767, -32768, -3}, {3, 1, 7, 0},
        {14, 3, 7, 0},     {14, 32767, -32768, 100}, {-4, 12345, 9, 0}, {-10, 999, 7, -32768},  {0, 1, 32767, 0},
        {-9, -32768, 3, 0}, {5, -1, -1, 1},
    };
    std::vector<int16_t> raw(65536);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<int16_t>(static_cast<int>(i) + INT16_MIN);
    // 65536 words make 65 runs of 999 and a last one of 601. Divided into groups of four, they
    // leave three words and one word over.
    constexpr size_t kShortRun = 999;   // leaves tails of fewer than four words
    for (const Case& c : cases) {
        __int128 multiplier = c.multiplier, divisor = c.divisor;
        // A negative exponent multiplies the multiplier by powers of ten and a positive one
        // multiplies the divisor, so the expected value stays a single exact fraction. With
        // exponent 3, 1 / 7 becomes 1 / 7000, and raw 32767 gives 4.
        for (int e = 0; e < std::abs(c.exponent); ++e) (c.exponent < 0 ? multiplier : divisor) *= 10;
        const dataarray::CRawIntScaler scaler(Block(raw, INT16_MIN, INT16_MAX, c.exponent, c.multiplier, c.divisor, c.offset));
        std::vector<int32_t> values(kShortRun);
        for (size_t first = 0; first < raw.size(); first += kShortRun) {
            const size_t count = std::min(kShortRun, raw.size() - first);
            scaler.Decode(raw.data() + first, count, values.data(), nullptr);
            for (size_t i = 0; i < count; ++i) {
                // The offset is added after the quotient has been truncated. For -7 / 3 with
                // offset 5, raw 1 gives -2 + 5 = 3; truncating the sum of -2.33 and 5 would give
                // 2.
                const __int128 exact = multiplier * raw[first + i] / divisor + c.offset;
                // Saturation comes last, after the offset. With exponent -4 and 12345 / 9, raw
                // 32767 comes to about 4.5 x 10^11 and is held at INT32_MAX.
                const int32_t expected = exact < INT32_MIN ? INT32_MIN : exact > INT32_MAX ? INT32_MAX : static_cast<int32_t>(exact);
                ASSERT_EQ(values[i], expected) << c.multiplier << "/" << c.divisor << " e" << c.exponent << " at " << raw[first + i];
            }
        }
    }
}

// Logged integer samples read in place: every read answers from the words
// with validity from each raw word (inside the logged range), and the values
// decoded into memory later are the same. Values worked out by hand: whole
// numbers truncate towards zero and saturate to 32 bits.
TEST_F(NumericArray, IntegerSamplesReadInPlaceAnswerAsDecodedValues)
{
    using dataarray::CRawIntScaler;
    // The arrays below read these words where they lie. The vector is declared before them, so it
    // outlives them, and it must not change size while they are in use.
    const std::vector<int16_t> raw = {-7, 0, 5, 12, 40, -40};
    constexpr int32_t kLow = INT32_MIN;
    constexpr int32_t kHigh = INT32_MAX;
    // Values are expected for all six words, valid or not; the extremes and the mean take the
    // valid ones alone. In the first case -7 gives -21 / 2 = -10, plus 1 is -9, and the mean is
    // (-9 + 1 + 8 + 19) / 4 = 4.75, truncated to 4. In the bit case 4 is a mask: 5 and 12 contain
    // it and give 1, but 12 lies outside 0..8 and so is not valid.
    struct Case {
        const char* name;
        CRawIntScaler scaler;
        int32_t values[6];
        BYTE valid[6];
        int32_t minimum, maximum, mean;
        double minimumTime, maximumTime;
    } cases[] = {
        {"3x/2 + 1 in -10..20", CRawIntScaler(Block(raw, -10, 20, 0, 3, 2, 1)), {-9, 1, 8, 19, 61, -59},
         {1, 1, 1, 1, 0, 0}, -9, 19, 4, 0.0, 300000.0},
        {"-3x/2 + 1 in -10..20", CRawIntScaler(Block(raw, -10, 20, 0, -3, 2, 1)), {11, 1, -6, -17, -59, 61},
         {1, 1, 1, 1, 0, 0}, -17, 11, -2, 300000.0, 0.0},
        {"10x/3", CRawIntScaler(Block(raw, -100, 100, -1, 1, 3)), {-23, 0, 16, 40, 133, -133},
         {1, 1, 1, 1, 1, 1}, -133, 133, 5, 500000.0, 400000.0},
        {"bit 4, valid in 0..8", CRawIntScaler::Bit(4, 0, 8), {0, 0, 1, 1, 0, 0},
         {0, 1, 1, 0, 0, 0}, 0, 1, 0, 100000.0, 200000.0},
        // 10000 * 10^14 * 12 passes 64 bits. Mean: (2 * -2^31 + 3 * (2^31 - 1)) / 6.
        {"10000x * 10^14", CRawIntScaler(Block(raw, -100, 100, -14, 10000, 1)), {kLow, 0, kHigh, kHigh, kHigh, kLow},
         {1, 1, 1, 1, 1, 1}, kLow, kHigh, 357913940, 0.0, 200000.0},
    };
    for (const Case& c : cases) {
        // The array is made with no samples of its own; the view brings the count.
        auto ints = MakeTestArray<IIntDataArray>(registry, kIntegerTypeName, 10.0, 0);
        // ViewRawSamples and GetRawView are called on the concrete class. The cast pointer holds
        // no reference, so it is good only as long as the ComPtr keeps this array.
        auto* logged = dynamic_cast<CIntDataArray*>(ints.Get());
        ASSERT_NE(logged, nullptr);
        ASSERT_TRUE(logged->ViewRawSamples(raw.data(), 6, c.scaler, nullptr)) << c.name;
        ComPtr<IFloatDataArray> floats;
        ASSERT_TRUE(SUCCEEDED(ints.As(floats)));

        ASSERT_EQ(ints->GetCount(), 6u) << c.name;
        for (uint32_t i = 0; i < 6; ++i) {
            int32_t value = 0;
            EXPECT_EQ(ints->GetValue(i, value), c.valid[i] != 0) << c.name << " at " << i;
            EXPECT_EQ(value, c.values[i]) << c.name << " at " << i;
            float asFloat = 0;
            EXPECT_EQ(floats->GetValue(i, asFloat), c.valid[i] != 0) << c.name << " at " << i;
            EXPECT_EQ(asFloat, static_cast<float>(c.values[i])) << c.name << " at " << i;
            value = 0;
            EXPECT_EQ(ints->GetValueAtTime(i * 100000.0, value), c.valid[i] != 0) << c.name << " at " << i;
            // Read by time, a value is compared only where it was found. Read by index, the scaled
            // word is handed out even for a sample that is not valid.
            if (c.valid[i]) {
                EXPECT_EQ(value, c.values[i]) << c.name << " at " << i;
            }
            ComPtr<IDataItem> item;
            EXPECT_EQ(ints->GetItem(i, &item), c.valid[i] != 0) << c.name << " at " << i;
        }
        int32_t value = 0;
        // Index 6 is the first one past the end.
        EXPECT_FALSE(ints->GetValue(6, value));
        int32_t minimum = 0, maximum = 0;
        EXPECT_TRUE(ints->GetMinMax(minimum, maximum)) << c.name;
        EXPECT_EQ(minimum, c.minimum) << c.name;
        EXPECT_EQ(maximum, c.maximum) << c.name;
        IntArrayStatistics stats;
        EXPECT_TRUE(ints->GetStatistics(-1e6, 1e7, &stats)) << c.name;
        EXPECT_EQ(stats.minimum, c.minimum) << c.name;
        EXPECT_EQ(stats.maximum, c.maximum) << c.name;
        EXPECT_EQ(stats.mean, c.mean) << c.name;
        EXPECT_EQ(stats.minimumTime, c.minimumTime) << c.name;
        EXPECT_EQ(stats.maximumTime, c.maximumTime) << c.name;
        int32_t block[8] = {};
        BYTE blockFlags[8] = {};
        // Eight samples are asked for from index 2, but four remain. The return value says how
        // many were copied, and the destination is filled from its beginning.
        ASSERT_EQ(logged->CopyValues(2, 8, block, blockFlags), 4u) << c.name;
        for (uint32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(block[i], c.values[i + 2]) << c.name << " at " << i + 2;
            EXPECT_EQ(blockFlags[i], c.valid[i + 2]) << c.name << " at " << i + 2;
        }
        // This has to be checked before GetBuffer is called below, because that call ends the
        // reading in place.
        EXPECT_NE(logged->GetRawView(), nullptr) << c.name;   // nothing decoded into the array

        // Whole-buffer access decodes the words into values and flags.
        int32_t* values = nullptr;
        BYTE* flags = nullptr;
        uint32_t count = 0;
        // The caller gets plain pointers to whole arrays of values and flags, so the words must
        // now be decoded for good. From here on the array answers from its own memory.
        ints->GetBuffer(&values, &flags, &count);
        ASSERT_EQ(count, 6u);
        ASSERT_NE(values, nullptr);
        ASSERT_NE(flags, nullptr);
        EXPECT_EQ(std::vector<int32_t>(values, values + 6), std::vector<int32_t>(c.values, c.values + 6)) << c.name;
        EXPECT_EQ(std::vector<BYTE>(flags, flags + 6), std::vector<BYTE>(c.valid, c.valid + 6)) << c.name;
        ints->SetModified(values, 0);
        EXPECT_EQ(logged->GetRawView(), nullptr) << c.name;
        // The extremes are asked for again because they now come from the decoded values and must
        // not differ from those of the view.
        EXPECT_TRUE(ints->GetMinMax(minimum, maximum));
        EXPECT_EQ(minimum, c.minimum) << c.name;
    }

    // Up-sampled between samples 1 and 2 (1 and 8): the step truncates.
    auto ints = MakeTestArray<IIntDataArray>(registry, kIntegerTypeName, 10.0, 0);
    auto* logged = dynamic_cast<CIntDataArray*>(ints.Get());
    ASSERT_TRUE(logged->ViewRawSamples(raw.data(), 6, cases[0].scaler, nullptr));
    ints->SetInterpolation(kInterpolateLinear);
    int32_t value = 0;
    // Halfway between 1 and 8 the step is 3.5, truncated to 3, and 1 + 3 = 4.
    EXPECT_TRUE(ints->GetValueAtTime(150000.0, value));
    EXPECT_EQ(value, 4);

    // No sample valid: no range, no statistics.
    ints = MakeTestArray<IIntDataArray>(registry, kIntegerTypeName, 10.0, 0);
    // Assigning a new array to the ComPtr drops its reference to the old one, so the cast pointer
    // has to be fetched again before it is used.
    logged = dynamic_cast<CIntDataArray*>(ints.Get());
    // The words run from -40 to 40, so none lies within 100..200 and no sample is valid.
    ASSERT_TRUE(logged->ViewRawSamples(raw.data(), 6, CRawIntScaler::Bit(4, 100, 200), nullptr));
    int32_t minimum = 1, maximum = 1;
    EXPECT_FALSE(ints->GetMinMax(minimum, maximum));
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 0);
    IntArrayStatistics stats;
    EXPECT_FALSE(ints->GetStatistics(-1e6, 1e7, &stats));
    // A divisor of 0 cannot be viewed.
    ints = MakeTestArray<IIntDataArray>(registry, kIntegerTypeName, 10.0, 0);
    logged = dynamic_cast<CIntDataArray*>(ints.Get());
    EXPECT_FALSE(logged->ViewRawSamples(raw.data(), 6, CRawIntScaler(Block(raw, -10, 20, 0, 1, 0)), nullptr));
    // The refused view leaves the array as it was made, with no samples.
    EXPECT_EQ(ints->GetCount(), 0u);
}

TEST_F(NumericArray, IntegerArraysAlsoAnswerAsFloatArrays)
{
    auto ints = MakeTestArray<IIntDataArray>(registry, kIntegerTypeName, 10.0, 3);
    ComPtr<IFloatDataArray> view;
    ASSERT_EQ(ints.As(view), S_OK);
    // Floats written to a whole-number array are rounded, with halves going to the even number:
    // 2.5 becomes 2, 3.5 becomes 4 and -2.5 becomes -2. This differs from raw scaling and
    // interpolation, which truncate.
    EXPECT_TRUE(view->SetValue(0, 2.5f));
    EXPECT_TRUE(view->SetValue(1, 3.5f));
    EXPECT_TRUE(view->SetValue(2, -2.5f));
    const int32_t expected[] = {2, 4, -2};
    for (uint32_t i = 0; i < 3; ++i) {
        int32_t value = 0;
        EXPECT_TRUE(ints->GetValue(i, value));
        EXPECT_EQ(value, expected[i]);
    }
    float* values = nullptr;
    BYTE* flags = nullptr;
    uint32_t count = 0;
    // A whole-number array has no floats to point at, so this buffer is a converted copy. Writing
    // 99 to it does not reach the array, even after SetModified: sample 0 is still 2. Changes
    // meant for the array have to go through SetValue.
    view->GetBuffer(&values, &flags, &count);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(values[1], 4.0f);
    EXPECT_EQ(flags[1], 1);
    values[0] = 99.0f;
    view->SetModified(values, kArrayValuesChanged);
    int32_t first = 0;
    ints->GetValue(0, first);
    EXPECT_EQ(first, 2);
    float low = 0.0f, high = 0.0f;
    // The range comes from the whole numbers 2, 4 and -2. The 99 written to the copy does not
    // count.
    EXPECT_TRUE(view->GetMinMax(low, high));
    EXPECT_EQ(low, -2.0f);
    EXPECT_EQ(high, 4.0f);
    EXPECT_EQ(view->GetStartTime(), ints->GetStartTime());

    auto irregular = MakeTestArray<IIntDataArray>(registry, kIntegerTypeName, 0.0, 0);
    ComPtr<IFloatDataArray> none;
    // The float interface is offered for whole-number arrays with a fixed rate. An irregular one
    // refuses it, so callers must check the result of As.
    EXPECT_NE(irregular.As(none), S_OK);
}

TEST_F(NumericArray, UnitConversionMakesAConvertedCopy)
{
    auto speed = Floats({36.0f, 0.0f, 72.0f});
    Invalidate(speed.Get(), {1, 0, 1});
    speed->SetUnit(units.Unit("km/h"));
    speed->SetDecimalPlaces(2);
    speed->SetInterpolation(kInterpolateLinear);

    ComPtr<IDataArray> same;
    // For its own unit the array hands out itself and makes no copy. A caller who writes to the
    // result then changes the source.
    ASSERT_TRUE(speed->ConvertToUnit(units.Unit("km/h"), &same));
    EXPECT_EQ(same.Get(), static_cast<IDataArray*>(speed.Get()));
    ComPtr<IDataArray> refused;
    // Speed cannot be turned into pressure, so the call fails and the output stays null.
    EXPECT_FALSE(speed->ConvertToUnit(units.Unit("bar"), &refused));
    EXPECT_FALSE(refused);

    ComPtr<IDataArray> converted;
    ASSERT_TRUE(speed->ConvertToUnit(units.Unit("m/s"), &converted));
    ComPtr<IFloatDataArray> metres;
    converted.As(metres);
    EXPECT_EQ(metres->GetUnit(), units.Unit("m/s"));
    // The copy starts with the default decimal places and interpolation; the 2 and the linear mode
    // set on the source are not carried over.
    EXPECT_EQ(metres->GetDecimalPlaces(), 0);
    EXPECT_EQ(metres->GetInterpolation(), kInterpolateClosest);
    float value = 0.0f;
    // 36 / 3.6 = 10 and 72 / 3.6 = 20. The sample that is not valid in the source is not valid in
    // the copy either.
    EXPECT_TRUE(metres->GetValue(0, value));
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(metres->GetValue(1, value));
    EXPECT_TRUE(metres->GetValue(2, value));
    EXPECT_FLOAT_EQ(value, 20.0f);
    // The source keeps its values; the conversion works on the copy.
    speed->GetValue(0, value);
    EXPECT_EQ(value, 36.0f);

    auto kelvin = MakeTestArray<IIntDataArray>(registry, kIntegerTypeName, 10.0, 1, 0.0, 0.0, units.Unit("K"));
    kelvin->SetValue(0, 300);
    ComPtr<IDataArray> celsius;
    ASSERT_TRUE(kelvin->ConvertToUnit(units.Unit("degC"), &celsius));
    ComPtr<IIntDataArray> degrees;
    celsius.As(degrees);
    int32_t integer = 0;
    degrees->GetValue(0, integer);
    EXPECT_EQ(integer, 26);   // 26.85 truncated
}

TEST_F(NumericArray, ClonesCopyValidSamplesAndIrregularTimes)
{
    auto array = Floats({1.0f, 2.0f, 3.0f});
    Invalidate(array.Get(), {1, 0, 1});
    array->SetDecimalPlaces(2);
    array->SetInterpolation(kInterpolateLinear);
    ComPtr<IDataArray> copy;
    ASSERT_TRUE(array->Clone(&copy));
    ComPtr<IFloatDataArray> clone;
    copy.As(clone);
    EXPECT_NE(clone.Get(), array.Get());
    // As with a unit conversion, the display settings go back to their defaults, while the rate,
    // the values and the valid flags are taken over.
    EXPECT_EQ(clone->GetDecimalPlaces(), 0);
    EXPECT_EQ(clone->GetInterpolation(), kInterpolateClosest);
    EXPECT_EQ(clone->GetRate(), 10.0);
    float value = 0.0f;
    EXPECT_TRUE(clone->GetValue(2, value));
    EXPECT_EQ(value, 3.0f);
    EXPECT_FALSE(clone->GetValue(1, value));
    // Writing to the clone and reading the source shows that the two do not share their samples.
    clone->SetValue(0, 9.0f);
    array->GetValue(0, value);
    EXPECT_EQ(value, 1.0f);

    auto irregular = MakeTestArray<IFloatDataArray>(registry, kFloatTypeName, 0.0, 0, 0.0, 1000.0);
    // With a rate of 0 a sample's time cannot be worked out from its index, so each write carries
    // its own time and the clone has to copy the times too.
    irregular->SetValueAtTime(100.0, 1.0f);
    irregular->SetValueAtTime(700.0, 2.0f);
    ComPtr<IDataArray> irregularCopy;
    ASSERT_TRUE(irregular->Clone(&irregularCopy));
    EXPECT_EQ(irregularCopy->GetSampleTime(1), 700.0);
    ComPtr<IFloatDataArray> typed;
    irregularCopy.As(typed);
    // 650 is nearer to 700 than to 100, so the closest sample is the second.
    EXPECT_TRUE(typed->GetValueAtTime(650.0, value));
    EXPECT_EQ(value, 2.0f);
}

TEST_F(NumericArray, AutomationValuesOnlyForFixedRateArraysOfTheTypesOwnKind)
{
    auto array = Floats({1.0f, 2.0f});
    // The element type must match exactly. Whole numbers are refused by a float array, not
    // converted.
    TestSafeArray wrongType(VT_I4, 2);
    EXPECT_FALSE(array->SetSamples(wrongType.Get()));
    TestSafeArray reals(VT_R4, 2);
    reals.Put<float>(0, 5.0f);
    reals.Put<float>(1, 6.0f);
    ASSERT_TRUE(array->SetSamples(reals.Get()));
    SAFEARRAY* raw = nullptr;
    ASSERT_TRUE(array->GetSamples(&raw));
    TestSafeArray out(raw);
    EXPECT_EQ(out.At<float>(1), 6.0f);
    VARTYPE type = VT_EMPTY;
    // Reading the type back shows that the samples come out as 4-byte reals, the same type that
    // SetSamples accepts.
    SafeArrayGetVartype(out.Get(), &type);
    EXPECT_EQ(type, VT_R4);

    auto irregular = MakeTestArray<IFloatDataArray>(registry, kFloatTypeName, 0.0, 0);
    // The made-up pointer shows that the failing call clears the output. It must not be left in
    // place, since a caller might try to free it.
    SAFEARRAY* none = reinterpret_cast<SAFEARRAY*>(0x1);
    EXPECT_FALSE(irregular->GetSamples(&none));
    EXPECT_EQ(none, nullptr);
    float* values = reinterpret_cast<float*>(0x1);
    uint32_t count = 5;
    irregular->GetBuffer(&values, nullptr, &count);
    // For an irregular array the buffer has no samples. The count is what tells the caller so; the
    // pointer is not checked.
    EXPECT_EQ(count, 0u);
}

// Statistics of long arrays are folded in bulk (blocks, lanes and the
// whole-view result kept by a logged array): for arrays in memory and
// logged words, floats and whole numbers, over the whole span and over
// ranges that start and end on samples, they are those of the samples taken
// one by one in order (the first of equal extremes wins).
TEST_F(NumericArray, StatisticsOfLongArraysAreThoseOfTheSamplesOneByOne)
{
    constexpr uint32_t kCount = 10007;
    std::vector<int16_t> raw(kCount);
    // This spreads the values between -1500 and 1500 in a scrambled but repeatable order.
    for (uint32_t i = 0; i < kCount; ++i) raw[i] = static_cast<int16_t>((i * 7919) % 3001 - 1500);
    raw[5000] = raw[7000] = 2000;     // equal maxima
    raw[6000] = raw[9000] = -2000;    // equal minima
    // The planted 2000 and -2000 lie outside both limits. Scaled in as floats they are clamped,
    // which makes them equal extremes at two places each; as whole numbers they are marked not
    // valid and must be left out.
    const RawSampleBlock floatBlock = Block(raw, -1800, 1900, 1, 3, 7, 5);
    const RawSampleBlock intBlock = Block(raw, -1800, 1900, 0, 3, 7, 5);

    auto floatView = MakeTestArray<IFloatDataArray>(registry, kFloatTypeName, 10.0, 0);
    ASSERT_TRUE(dynamic_cast<CFloatDataArray*>(floatView.Get())->ViewRawSamples(floatBlock, nullptr));
    auto intView = MakeTestArray<IIntDataArray>(registry, kIntegerTypeName, 10.0, 0);
    ASSERT_TRUE(dynamic_cast<CIntDataArray*>(intView.Get())->ViewRawSamples(intBlock, nullptr));
    auto floatMemory = MakeTestArray<IFloatDataArray>(registry, kFloatTypeName, 10.0, kCount);
    ASSERT_TRUE(floatMemory->SetRawSamples(floatBlock));
    // These values, from -100 to -96, lie below everything the scaling can give here, about -72 at
    // the lowest, so the minimum comes from single writes made after the block.
    for (uint32_t i = 0; i < kCount; i += 13) floatMemory->SetValue(i, static_cast<float>(i % 5) - 100.0f);
    std::vector<BYTE> gaps(kCount, 1);
    // Sample 0 also falls in a gap. The first valid -100 is therefore sample 65, which tests the
    // rule of the first extreme together with the skipping of samples.
    for (uint32_t i = 0; i < kCount; i += 11) gaps[i] = 0;
    Invalidate(floatMemory.Get(), gaps);
    auto intMemory = MakeTestArray<IIntDataArray>(registry, kIntegerTypeName, 10.0, kCount);
    ASSERT_TRUE(intMemory->SetRawSamples(intBlock));

    // The statistics argument chooses the result type and also serves as the output. Its minimum
    // has the type of the samples, which the lambda uses for its own reading.
    auto check = [&](auto* array, auto statistics, const char* label) {
        using Value = decltype(statistics.minimum);
        // Both ends are included. The spans are the whole array, all but its end samples, one that
        // holds both equal maxima at 5000 and 7000, and a single sample.
        const std::pair<uint32_t, uint32_t> spans[] = {{0, kCount - 1}, {1, kCount - 2}, {4999, 7001}, {17, 17}};
        for (const auto& [first, last] : spans) {
            // The plain loop over the samples, one at a time.
            bool any = false;
            Value low{}, high{};
            uint32_t lowAt = 0, highAt = 0;
            double sum = 0;
            int64_t whole = 0, count = 0;
            for (uint32_t i = first; i <= last; ++i) {
                Value v{};
                if (!array->GetValue(i, v)) continue;
                // The strict comparison keeps the first of equal values, which the reported times
                // depend on.
                if (!any || v < low) low = v, lowAt = i;
                if (!any || v > high) high = v, highAt = i;
                any = true;
                sum += v;
                whole += static_cast<int64_t>(v);
                ++count;
            }
            const std::string at = std::string(label) + " over " + std::to_string(first) + ".." + std::to_string(last);
            // A span that touches an end of the array is widened by a second on that side, so it
            // must be clamped. The other ends lie exactly on a sample.
            const bool found = array->GetStatistics(first * 100000.0 - (first == 0 ? 1e6 : 0),
                                                    last * 100000.0 + (last == kCount - 1 ? 1e6 : 0), &statistics);
            ASSERT_EQ(found, any) << at;
            EXPECT_EQ(statistics.minimum, low) << at;
            EXPECT_EQ(statistics.maximum, high) << at;
            EXPECT_EQ(statistics.minimumTime, lowAt * 100000.0) << at;
            EXPECT_EQ(statistics.maximumTime, highAt * 100000.0) << at;
            // Float means are summed in double and rounded once; whole-number means use a 64-bit
            // sum and truncate. Both are compared exactly, so a bulk path that adds in float would
            // show up.
            if constexpr (std::is_same_v<Value, float>) EXPECT_EQ(statistics.mean, static_cast<float>(sum / count)) << at;
            else EXPECT_EQ(statistics.mean, static_cast<int32_t>(whole / count)) << at;
        }
    };
    // Twice: the second time the logged arrays answer from what they kept.
    for (int pass = 0; pass < 2; ++pass) {
        check(floatView.Get(), FloatArrayStatistics(), "floats read in place");
        check(intView.Get(), IntArrayStatistics(), "whole numbers read in place");
        check(floatMemory.Get(), FloatArrayStatistics(), "floats in memory");
        check(intMemory.Get(), IntArrayStatistics(), "whole numbers in memory");
    }
    EXPECT_NE(dynamic_cast<CFloatDataArray*>(floatView.Get())->GetRawView(), nullptr);
    EXPECT_NE(dynamic_cast<CIntDataArray*>(intView.Get())->GetRawView(), nullptr);

    // The extremes of spans read block by block as floats: those of the
    // valid samples one by one, logged words still read in place.
    auto checkExtremes = [&](auto* array, const char* label) {
        // Here the second bound is not included. 17..17 is therefore empty, 11..12 is the single
        // sample 11, which is a gap in the float array in memory, and the last span reaches 50
        // past the end and must be cut off.
        const std::pair<uint32_t, uint32_t> spans[] = {{0, kCount}, {1, kCount - 1}, {4999, 7001}, {2047, 4097},
                                                       {17, 17}, {11, 12}, {kCount - 3, kCount + 50}};
        for (const auto& [from, to] : spans) {
            // With the infinities the wrong way round, low stays above high if no valid sample is
            // met. That doubles as the expected answer to whether there is a range.
            float low = INFINITY, high = -INFINITY;
            for (uint32_t i = from; i < std::min(to, kCount); ++i) {
                // The output of GetValue must have the array's own sample type, so whole numbers
                // are read as int32_t and turned into floats afterwards.
                std::conditional_t<std::is_same_v<decltype(array), IIntDataArray*>, int32_t, float> v = 0;
                if (!array->GetValue(i, v)) continue;
                low = std::min(low, static_cast<float>(v));
                high = std::max(high, static_cast<float>(v));
            }
            const std::string at = std::string(label) + " over " + std::to_string(from) + ".." + std::to_string(to);
            float minimum = 0, maximum = 0;
            ASSERT_EQ(ReadSampleExtremes(array, from, to, minimum, maximum), low <= high) << at;
            // Without a valid sample the call returns false, and the two outputs are not checked.
            if (low > high) continue;
            EXPECT_EQ(minimum, low) << at;
            EXPECT_EQ(maximum, high) << at;
        }
    };
    checkExtremes(floatView.Get(), "floats read in place");
    checkExtremes(floatMemory.Get(), "floats in memory");
    checkExtremes(intView.Get(), "whole numbers read in place");
    checkExtremes(intMemory.Get(), "whole numbers in memory");
    EXPECT_NE(dynamic_cast<CFloatDataArray*>(floatView.Get())->GetRawView(), nullptr);
    EXPECT_NE(dynamic_cast<CIntDataArray*>(intView.Get())->GetRawView(), nullptr);
}

// The statistics of a whole array are kept between calls: every way of
// writing values or valid flags must make the next call see the new
// samples, and the cached extremes with them. Each case starts from the
// samples 1, 5, 3, 2 (minimum 1, maximum 5) at 10 per second, read once.
TEST_F(NumericArray, WholeArrayStatisticsFollowEveryWrite)
{
    // The array made by the view maker reads these words in place, so they must stay alive and
    // unchanged through all the cases.
    const std::vector<int16_t> raw{1, 5, 3, 2};
    auto floats = [&] {
        ComPtr<IFloatDataArray> array = Floats({1.0f, 5.0f, 3.0f, 2.0f});
        return array;
    };
    auto ints = [&] {
        ComPtr<IFloatDataArray> array;
        // The temporary whole-number array is released at the end of this statement. The float
        // pointer holds its own reference and keeps the array alive.
        Ints({1, 5, 3, 2}).As(array);
        return array;
    };
    auto view = [&] {
        auto array = MakeTestArray<IFloatDataArray>(registry, kFloatTypeName, 10.0, 0);
        dynamic_cast<CFloatDataArray*>(array.Get())->ViewRawSamples(Block(raw, -100, 100, 0, 1, 1), nullptr);
        return array;
    };
    auto irregular = [&] {
        auto array = MakeTestArray<IFloatDataArray>(registry, kFloatTypeName, 0.0, 0);
        for (int i = 0; i < 4; ++i) array->SetValueAtTime(i * 100000.0, std::vector<float>{1, 5, 3, 2}[i]);
        return array;
    };
    // Changes the first sample only. For the logged channel, GetBuffer first decodes the words
    // into memory, so the write goes there and the raw words shared by the cases stay as they are.
    auto throughBuffer = [](IFloatDataArray* array) {
        float* values = nullptr;
        BYTE* flags = nullptr;
        uint32_t count = 0;
        array->GetBuffer(&values, &flags, &count);
        values[0] = -8.0f;
        array->SetModified(values, kArrayValuesChanged);
    };
    const std::vector<int16_t> rawNew{10, 20, 30, 40};
    // Each maker gives a fresh array, so no write carries over to the next case. The expected
    // extremes follow from 1, 5, 3, 2: with the first flag off, or with all samples moved one
    // period earlier so that the first falls off the start, 5, 3 and 2 remain, minimum 2. Setting
    // the 5 to -6 leaves 3 as the maximum.
    struct Case {
        const char* name;
        std::function<ComPtr<IFloatDataArray>()> make;
        std::function<void(IFloatDataArray*)> write;
        float minimum, maximum;
    } cases[] = {
        {"a value set", floats, [](IFloatDataArray* a) { a->SetValue(2, 9.0f); }, 1.0f, 9.0f},
        {"a value set at a time", floats, [](IFloatDataArray* a) { a->SetValueAtTime(300000.0, -4.0f); }, -4.0f, 5.0f},
        {"a write through the buffer", floats, throughBuffer, -8.0f, 5.0f},
        {"samples set", floats,
         [](IFloatDataArray* a) {
             TestSafeArray reals(VT_R4, 4);
             for (LONG i = 0; i < 4; ++i) reals.Put<float>(i, static_cast<float>(i));
             a->SetSamples(reals.Get());
         },
         0.0f, 3.0f},
        {"flags set", floats, [](IFloatDataArray* a) { Invalidate(a, {0, 1, 1, 1}); }, 2.0f, 5.0f},
        {"samples moved in time", floats, [](IFloatDataArray* a) { a->ShiftTime(-100000.0); }, 2.0f, 5.0f},
        {"raw samples scaled in", floats,
         [&](IFloatDataArray* a) { a->SetRawSamples(Block(rawNew, -100, 100, 0, 1, 1)); }, 10.0f, 40.0f},
        {"a whole number set", ints, [](IFloatDataArray* a) { a->SetValue(1, -6.0f); }, -6.0f, 3.0f},
        {"a logged channel written through its buffer", view, throughBuffer, -8.0f, 5.0f},
        {"a logged channel given values", view, [](IFloatDataArray* a) { a->SetValue(3, 7.0f); }, 1.0f, 7.0f},
        {"an irregular sample added", irregular, [](IFloatDataArray* a) { a->SetValueAtTime(400000.0, 0.5f); }, 0.5f,
         5.0f},
    };
    for (const Case& c : cases) {
        ComPtr<IFloatDataArray> array = c.make();
        FloatArrayStatistics statistics;
        float low = 0.0f, high = 0.0f;
        // This first call is what gives the array something to keep. Without it the call after the
        // write could not return a stale result.
        ASSERT_TRUE(array->GetStatistics(-1e6, 1e9, &statistics)) << c.name;
        EXPECT_EQ(statistics.minimum, 1.0f) << c.name;
        EXPECT_EQ(statistics.maximum, 5.0f) << c.name;
        c.write(array.Get());
        ASSERT_TRUE(array->GetStatistics(-1e6, 1e9, &statistics)) << c.name;
        EXPECT_EQ(statistics.minimum, c.minimum) << c.name;
        EXPECT_EQ(statistics.maximum, c.maximum) << c.name;
        // GetMinMax is checked after the statistics, because both may answer from kept results and
        // have to agree after a write.
        EXPECT_TRUE(array->GetMinMax(low, high)) << c.name;
        EXPECT_EQ(low, c.minimum) << c.name;
        EXPECT_EQ(high, c.maximum) << c.name;
    }
}

// A long span asked for again is answered from what the array kept, for as
// long as its values and the value the span starts with are the same: the
// span from a quarter past sample 1000 to sample 8000 of i % 100 starts with
// sample 1000's 0 when closest, with 0.25 when linear. Expected values by a
// plain loop over the samples in order.
TEST_F(NumericArray, StatisticsOfALongSpanAskedForAgainFollowChanges)
{
    constexpr uint32_t kCount = 10000;
    std::vector<float> values(kCount);
    for (uint32_t i = 0; i < kCount; ++i) values[i] = static_cast<float>(i % 100);
    auto array = Floats(values);
    // Start stands for sample 1000, whose place is taken by the value at the start of the span.
    // The loop adds samples 1001 to 8000, so 7001 values are averaged.
    auto expect = [&](float start, const char* label) {
        double sum = start;
        float low = start, high = start;
        int64_t count = 1;
        for (uint32_t i = 1001; i <= 8000; ++i) {
            sum += values[i];
            low = std::min(low, values[i]);
            high = std::max(high, values[i]);
            ++count;
        }
        FloatArrayStatistics statistics;
        ASSERT_TRUE(array->GetStatistics(1000.25 * 100000.0, 8000 * 100000.0, &statistics)) << label;
        EXPECT_EQ(statistics.minimum, low) << label;
        EXPECT_EQ(statistics.maximum, high) << label;
        EXPECT_EQ(statistics.mean, static_cast<float>(sum / count)) << label;
    };
    expect(0.0f, "closest");
    // The same question with nothing changed in between: the kept answer has to equal the one
    // worked out first.
    expect(0.0f, "closest, asked again");
    // The samples stay the same here, but the value at position 1000.25 moves from 0 to 0.25. The
    // extremes are unaffected, so the mean alone shows whether an answer kept for the old mode was
    // used.
    array->SetInterpolation(kInterpolateLinear);
    expect(0.25f, "linear");
    // The list is changed along with the array because the expected values are worked out from it.
    // The maximum then rises from 99 to 1000.
    values[5000] = 1000.0f;
    array->SetValue(5000, 1000.0f);
    expect(0.25f, "a sample of the span changed");
}
