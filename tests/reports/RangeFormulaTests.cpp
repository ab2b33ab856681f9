// The range formulas over arrays built by the tests: a table from
// formula_table.py (a plain loop over the same samples), ranges at and past
// a log's end from log_end_table.py, the edge cases of the scanning
// formulas, unit conversion and the keys.
#include <gtest/gtest.h>

#include <cmath>

#include "ReportLog.h"
#include "core/units/Units.h"
#include "reports/RangeFormula.h"

namespace {

// At 10 Hz sample i lies at i / 10 s. Sample 5 is invalid, and samples 6 to 8 share the magnitude
// 7.25 with different signs, so the rows also check skipped samples and ties.
const std::vector<float> kSamples = {2.0f, 3.5f, -4.0f, 1.0f, 4.0f, NAN, 7.25f, 7.25f, -7.25f, 0.5f, 2.0f, 6.0f};

// From 0 to 0.4 s the average takes in the end's sample: (2 + 3.5 - 4 + 1 + 4) / 5 = 1.3. The
// deviation leaves it out: 2, 3.5, -4 and 1 have mean 0.625 and squared deviations of 31.6875, and
// the root of 31.6875 / 3 is 3.25.
struct FormulaRow {
    double start, end;   // seconds
    const char* key;
    float value;
    double time;   // seconds; -1 for none
};

// Rows printed by formula_table.py.
const FormulaRow kRows[] = {
    {0.0, 0.4, "rngmaths.float.avg", 1.300000f, -1.0},
    {0.0, 0.4, "rngmaths.float.min", -4.000000f, 0.2},
    {0.0, 0.4, "rngmaths.float.max", 4.000000f, 0.4},
    {0.0, 0.4, "rngmaths.float.absmax", 4.000000f, 0.2},
    {0.0, 0.4, "rngmaths.float.start", 2.000000f, 0.0},
    {0.0, 0.4, "rngmaths.float.end", 4.000000f, 0.4},
    {0.0, 0.4, "rngmaths.float.diff", 2.000000f, -1.0},
    {0.0, 0.4, "rngmaths.float.stddev", 3.250000f, -1.0},
    {0.3, 1.0, "rngmaths.float.avg", 2.107143f, -1.0},
    {0.3, 1.0, "rngmaths.float.min", -7.250000f, 0.8},
    {0.3, 1.0, "rngmaths.float.max", 7.250000f, 0.6},
    {0.3, 1.0, "rngmaths.float.absmax", 7.250000f, 0.6},
    {0.3, 1.0, "rngmaths.float.start", 1.000000f, 0.3},
    {0.3, 1.0, "rngmaths.float.end", 2.000000f, 1.0},
    {0.3, 1.0, "rngmaths.float.diff", 1.000000f, -1.0},
    {0.3, 1.0, "rngmaths.float.stddev", 5.437716f, -1.0},
    {0.6, 1.1, "rngmaths.float.avg", 2.625000f, -1.0},
    {0.6, 1.1, "rngmaths.float.min", -7.250000f, 0.8},
    {0.6, 1.1, "rngmaths.float.max", 7.250000f, 0.6},
    {0.6, 1.1, "rngmaths.float.absmax", 7.250000f, 0.6},
    {0.6, 1.1, "rngmaths.float.start", 7.250000f, 0.6},
    {0.6, 1.1, "rngmaths.float.end", 6.000000f, 1.1},
    {0.6, 1.1, "rngmaths.float.diff", -1.250000f, -1.0},
    {0.6, 1.1, "rngmaths.float.stddev", 5.977562f, -1.0},
};

// 100 samples at 10 Hz whose last, 211.1 at 9.9 s, is the largest.
std::vector<float> PeakAtTheEnd()
{
    std::vector<float> samples(100);
    // These values stay at or below 60 + 49 = 109, far under the last sample, so a result shows at
    // once whether that sample was counted.
    for (int i = 0; i < 99; ++i)
        samples[i] = static_cast<float>(std::round((60.0 * std::sin(0.21 * i) + 0.5 * i) * 10.0) / 10.0);
    samples[99] = 211.1f;
    return samples;
}

// Rows printed by log_end_table.py.
const FormulaRow kLogEndRows[] = {
    {9.5, 10.7, "rngmaths.float.absmax", 211.100006f, 9.9},
    {9.5, 10.7, "rngmaths.float.stddev", 47.141259f, -1.0},
    {9.5, 10.0, "rngmaths.float.absmax", 211.100006f, 9.9},
    {9.5, 10.0, "rngmaths.float.stddev", 47.141259f, -1.0},
    {9.5, 9.9, "rngmaths.float.absmax", 108.400002f, 9.7},
    {9.5, 9.9, "rngmaths.float.stddev", 3.442867f, -1.0},
    {9.9, 12.0, "rngmaths.float.absmax", 211.100006f, 9.9},
    {2.0, 30.0, "rngmaths.float.absmax", 211.100006f, 9.9},
    {2.0, 30.0, "rngmaths.float.stddev", 50.754470f, -1.0},
};

CRangeFloatFormula* AsFloat(const std::unique_ptr<CRangeFormula>& formula)
{
    // Null for an empty pointer or a formula of another kind. The formula stays owned by the
    // unique_ptr, which must outlive the returned pointer.
    return dynamic_cast<CRangeFloatFormula*>(formula.get());
}

// The value and time mean something only when ok is true, and the time only when hasTime is true
// as well. The time is in microseconds, unlike the seconds in the tables.
struct Result {
    bool ok;
    float value;
    double time;
    bool hasTime;
};

// The key must name a float formula, as the cast's result is used without a check. Start and end
// are seconds and may come in either order; without a unit no conversion is asked for.
Result Compute(const char* key, const std::vector<float>& samples, double start, double end, IUnit* unit = nullptr)
{
    auto array = SampledFloats(10.0, samples);
    auto formula = CreateRangeFormula(key);
    Result r{false, 0.0f, -1.0, false};
    r.ok = AsFloat(formula)->ComputeOrdered(array.Get(), unit, Seconds(start), Seconds(end), r.value, r.time, r.hasTime);
    return r;
}

} // namespace

TEST(RangeFormulaTest, ReproducesThePlainLoopsTable)
{
    for (const FormulaRow& row : kRows) {
        const Result r = Compute(row.key, kSamples, row.start, row.end);
        ASSERT_TRUE(r.ok) << row.key << " " << row.start;
        // The invalid sample is left out of the count as well as the sum: from 0.3 to 1.0 s the
        // average is 14.75 / 7 = 2.107143, not a division by the eight indexes.
        EXPECT_NEAR(r.value, row.value, 1e-5) << row.key << " " << row.start;
        EXPECT_EQ(r.hasTime, row.time >= 0) << row.key;
        if (row.time >= 0) {
            // The table holds seconds and the formula returns microseconds; 1 microsecond is
            // allowed for rounding.
            EXPECT_NEAR(r.time, row.time * 1e6, 1.0) << row.key << " " << row.start;
        }
        // The same with the times given the other way round.
        const Result swapped = Compute(row.key, kSamples, row.end, row.start);
        // The times are put in order before use, so even the difference keeps its sign: 0.4 to 0 s
        // still gives 4 - 2 = 2.
        EXPECT_EQ(swapped.value, r.value) << row.key;
    }
}

// The scanning formulas leave out the end's own index. An end of 9.9 s is index 99, so samples 95
// to 98 are scanned and the largest is 108.4; an end of 10.0 s is index 100, so sample 99 counts
// and gives 211.1. Later ends stop at the last sample.
TEST(RangeFormulaTest, ARangeRunningPastTheLogCountsItsLastSample)
{
    const std::vector<float> samples = PeakAtTheEnd();
    for (const FormulaRow& row : kLogEndRows) {
        const Result r = Compute(row.key, samples, row.start, row.end);
        ASSERT_TRUE(r.ok) << row.key << " " << row.start << "-" << row.end;
        EXPECT_NEAR(r.value, row.value, 1e-4) << row.key << " " << row.start << "-" << row.end;
        if (row.time >= 0) {
            EXPECT_NEAR(r.time, row.time * 1e6, 1.0) << row.key << " " << row.start << "-" << row.end;
        }
    }
    // The maximum of the same range counts the last sample too.
    const Result max = Compute("rngmaths.float.max", samples, 9.5, 10.7);
    ASSERT_TRUE(max.ok);
    // Unlike the largest magnitude, the maximum takes in the end's sample even inside the log, as
    // the 4.0 at 0.4 s in the first table shows.
    EXPECT_EQ(211.1f, max.value);
    // One sample's index before the end: no spread; past the samples: no
    // magnitude.
    EXPECT_FALSE(Compute("rngmaths.float.stddev", samples, 9.9, 12.0).ok);
    // Index 105 lies beyond the 100 samples, so nothing is left to scan, whereas 9.9 to 12 s still
    // holds one sample and has a magnitude.
    EXPECT_FALSE(Compute("rngmaths.float.absmax", samples, 10.5, 12.0).ok);
}

TEST(RangeFormulaTest, AnEndInsideTheLogOnAnInvalidSampleHasNoValue)
{
    // A status channel whose sample 30 (3.0 s) is invalid; the last, 9.9 s,
    // is 7.
    std::vector<float> samples(100, 1.0f);
    // The value at 3.05 s depends on this sample and so does not exist; 3.15 s is clear of it. No
    // earlier valid sample is used instead, as the fallback to the last sample is only for ends
    // past the log.
    samples[30] = NAN;
    samples[99] = 7.0f;
    struct Row {
        double start, end;
        const char* key;
        bool ok;
        float value;
    } rows[] = {
        {2.1, 3.05, "rngmaths.float.end", false, 0.0f},
        {2.1, 3.05, "rngmaths.float.diff", false, 0.0f},
        {-3.0, -1.0, "rngmaths.float.end", false, 0.0f},   // before the log
        {2.1, 3.15, "rngmaths.float.end", true, 1.0f},
        {2.1, 9.9, "rngmaths.float.end", true, 7.0f},
        {2.1, 12.0, "rngmaths.float.end", true, 7.0f},     // past it: the last sample
        {2.1, 12.0, "rngmaths.float.diff", true, 6.0f},
    };
    for (const Row& row : rows) {
        const Result r = Compute(row.key, samples, row.start, row.end);
        EXPECT_EQ(row.ok, r.ok) << row.key << " " << row.start << "-" << row.end;
        // Without a result the value has no meaning, so it is compared only when one was both
        // expected and returned.
        if (row.ok && r.ok) {
            EXPECT_EQ(row.value, r.value) << row.key << " " << row.start << "-" << row.end;
        }
    }
}

// Each case uses a few samples at 10 Hz, so the expected figure can be worked out by hand.
TEST(RangeFormulaTest, ScanningEdgeCases)
{
    // One sample of -3.5: its magnitude at its time.
    Result r = Compute("rngmaths.float.absmax", {1.0f, -3.5f, 2.0f}, 0.1, 0.1);
    ASSERT_TRUE(r.ok);
    // Start and end share index 1 here. Leaving out the end's index would empty the range, yet its
    // single sample is still scanned.
    EXPECT_EQ(r.value, 3.5f);
    EXPECT_NEAR(r.time, 0.1e6, 1.0);
    // 1, -4, 4: the first of equal magnitudes.
    r = Compute("rngmaths.float.absmax", {1.0f, -4.0f, 4.0f, 0.0f}, 0.0, 0.3);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.value, 4.0f);
    // The sample at 0.2 s has the same magnitude, so a later one must be strictly larger to take
    // over the time.
    EXPECT_NEAR(r.time, 0.1e6, 1.0);
    // Two samples 1 and 3: sqrt(2) with n - 1.
    r = Compute("rngmaths.float.stddev", {1.0f, 3.0f, 9.0f}, 0.0, 0.2);
    ASSERT_TRUE(r.ok);
    // Index 2 is the end's and its 9 is left out. The mean of 1 and 3 is 2, the squared deviations
    // add up to 2, and 2 / (2 - 1) leaves the root of 2.
    EXPECT_NEAR(r.value, std::sqrt(2.0f), 1e-6);
    // Fewer than two sample indexes: no spread.
    EXPECT_FALSE(Compute("rngmaths.float.stddev", {1.0f, 3.0f, 9.0f}, 0.0, 0.1).ok);
    // Past the last sample the end value falls back to the last sample.
    r = Compute("rngmaths.float.end", {1.0f, 3.0f, 9.0f}, 0.0, 5.0);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.value, 9.0f);
    // The time is the requested end, 5 s, and not the 0.2 s at which the last sample lies.
    EXPECT_NEAR(r.time, 5.0e6, 1.0);
    // ... unless that sample is invalid.
    EXPECT_FALSE(Compute("rngmaths.float.end", {1.0f, 3.0f, NAN}, 0.0, 5.0).ok);
    // No array: no value.
    auto formula = CreateRangeFormula("rngmaths.float.avg");
    float value = 0;
    double time = 0;
    bool hasTime = false;
    // A missing array is reported by the return value, so callers may pass null.
    EXPECT_FALSE(AsFloat(formula)->ComputeOrdered(nullptr, nullptr, 0, 1, value, time, hasTime));
}

TEST(RangeFormulaTest, KeysNamesAndTheTimeSpan)
{
    ASSERT_TRUE(CreateRangeFormula("RNGMATHS.FLOAT.AVG"));
    // Keys match in any case, but the formula reports its name in lower case.
    EXPECT_EQ(CreateRangeFormula("RNGMATHS.FLOAT.AVG")->GetName(), "rngmaths.float.avg");
    // An unknown key gives an empty pointer, which callers have to check before use.
    EXPECT_FALSE(CreateRangeFormula("rngmaths.float.sum"));
    auto max = CreateRangeFormula("rngmaths.float.max");
    EXPECT_EQ(max->GetLongName(), L"Maximum");
    EXPECT_EQ(max->GetShortName(), L"Max");
    EXPECT_TRUE(max->HasTime());
    EXPECT_EQ(max->GetNoteMarker(), 2);
    auto span = CreateRangeFormula("rngmaths.time.span");
    // The kind is asserted first because the static_cast below does no check of its own.
    ASSERT_EQ(span->GetKind(), CRangeFormula::kTime);
    double value = 0;
    ASSERT_TRUE(static_cast<CRangeTimeFormula*>(span.get())->Compute(60.0e6, 61.234e6, value));
    // The span is in microseconds like its inputs: 61.234 s - 60 s = 1,234,000.
    EXPECT_NEAR(value, 1234000.0, 0.01);
    const std::vector<std::string> standard = {"rngmaths.float.avg",   "rngmaths.float.min",   "rngmaths.float.max",
                                               "rngmaths.float.absmax", "rngmaths.float.start", "rngmaths.float.end",
                                               "rngmaths.float.diff",  "rngmaths.float.stddev"};
    // The order counts in this comparison, and the time span is not among the standard keys.
    EXPECT_EQ(GetStandardFormulaKeys(), standard);
}

TEST(RangeFormulaTest, ValuesConvertAbsolutelyAndDifferencesByTheScaleAlone)
{
    IQuantityMgr* manager = nullptr;
    ASSERT_TRUE(CreateQuantityMgr(&manager));
    IQuantity* temperature = manager->AddQuantity("K", L"Temperature", "K");
    ASSERT_TRUE(temperature);
    IUnit* kelvin = temperature->AddUnit(L"Kelvin", "K", L"K");
    IUnit* celsius = temperature->AddUnit(L"Celsius", "C", L"C");
    IUnit* fahrenheit = temperature->AddUnit(L"Fahrenheit", "F", L"F");
    ASSERT_TRUE(kelvin && celsius && fahrenheit);
    celsius->SetConversion(1.0f, -273.15f);
    fahrenheit->SetConversion(1.8f, -459.67f);
    // 20, 24, 28 C over 0 to 0.2 s: the values and extremes are temperatures,
    // the change (8 C) and the spread of 20 and 24 (sqrt(8) C) differences.
    struct Row {
        const char* key;
        IUnit* target;
        float value;
    } rows[] = {
        {"rngmaths.float.avg", kelvin, 24.0f + 273.15f},
        {"rngmaths.float.max", kelvin, 28.0f + 273.15f},
        {"rngmaths.float.start", kelvin, 20.0f + 273.15f},
        {"rngmaths.float.diff", kelvin, 8.0f},
        {"rngmaths.float.stddev", kelvin, 2.8284271f},
        {"rngmaths.float.avg", fahrenheit, 75.2f},
        {"rngmaths.float.diff", fahrenheit, 14.4f},
        {"rngmaths.float.stddev", fahrenheit, 5.0911688f},
        {"rngmaths.float.diff", celsius, 8.0f},
    };
    auto array = SampledFloats(10.0, {20.0f, 24.0f, 28.0f});
    // The samples are marked as Celsius, the unit the conversions start from. A change of 8 C
    // becomes 8 K or 14.4 F by the scales alone; with the offset it would wrongly come out as
    // 281.15 K.
    array->SetUnit(celsius);
    for (const Row& row : rows) {
        auto formula = CreateRangeFormula(row.key);
        float value = 0;
        double time = 0;
        bool hasTime = false;
        ASSERT_TRUE(AsFloat(formula)->ComputeOrdered(array.Get(), row.target, 0.0, 0.2e6, value, time, hasTime)) << row.key;
        // The tolerance is wider than in the table test because the conversions work in floats
        // with values in the hundreds.
        EXPECT_NEAR(row.value, value, 2e-3) << row.key << " in " << row.target->GetSymbol();
    }
    // The units were obtained through the manager, so its reference is given up only after the
    // last conversion.
    manager->Release();
}
