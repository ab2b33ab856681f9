// Expression channels computed over a log, sample by sample, against values
// computed independently (scripts/reference/expression_values.py), and the
// status texts a calculation leaves.
#include "ExpressionTestLog.h"

#include <cmath>

#include "mathlang/constants/MathBlock.h"
#include "mathlang/items/MathFilter.h"
#include "mathlang/items/MathScaleOffset.h"

namespace {

// Compares two sample lists index by index. The size check is fatal, since the loop reads both
// lists by one index, but it leaves only this helper: the calling test carries on with its next
// case.
void ExpectSamplesNear(const std::vector<float>& actual, const std::vector<float>& expected, const char* name)
{
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i) {
        // An invalid sample must match exactly. The tolerance below grows with the value, and for
        // -1.0e30 it would let through anything within about 2e23.
        if (expected[i] == kInvalid) {
            EXPECT_EQ(actual[i], kInvalid) << name << " sample " << i;
        } else {
            // The slack is a relative part for float rounding plus a small absolute part, so an
            // expected 0 still has some room. For 6000 it is 0.0012 + 0.000001.
            EXPECT_NEAR(actual[i], expected[i], std::fabs(expected[i]) * 2e-7f + 1e-6f) << name << " sample " << i;
        }
    }
}

}  // namespace

TEST_F(ExpressionLogTest, ChannelsHoldTheReferenceValues)
{
    struct Case {
        const char* name;
        const char* script;
        int lap;   // 0: the whole log
        const std::vector<float>& expected;
    };
    // A divisor of zero, of either sign, leaves no sample valid.
    const std::vector<float> noneValid(kExpected_half.size(), kInvalid);
    // Scripts that reach for a neighbouring lap run on lap 2, the only one of the three with a lap
    // on both sides. In the last two rows the large factor can push a product past the float limit
    // of about 3.4e38, and infinity minus infinity is NaN; one row does this per sample, the other
    // on a single mean.
    const Case cases[] = {
        {"Half", "'Engine Speed'[rpm] / 2", 0, kExpected_half},
        {"ByZero", "'Engine Speed' * 2 / 0", 0, noneValid},
        {"ByMinusZero", "('Engine Speed' + 'Throttle Pos') / -0.0", 0, noneValid},
        {"Mix", "('Engine Speed' * 2 + 'Throttle Pos') / 3", 0, kExpected_mix},
        {"Rates", "'Engine Speed' / 60 + 'Wheel Speed'[m/s]", 0, kExpected_rates},
        {"IntReal", "'Flags' * 2.5 + 1", 0, kExpected_intreal},
        {"IntInt", "'Flags' + 1", 0, kExpected_intint},
        {"SincePrevious", "'Engine Speed' - Previous:'Engine Speed'", 2, kExpected_previous},
        {"UntilNext", "Next:'Engine Speed' - 'Engine Speed'", 2, kExpected_next},
        {"FromMean", "'Engine Speed' - stat_mean('Engine Speed')", 2, kExpected_mean},
        {"Ratio", "'Engine Speed' / 'Throttle Pos' * 2 + 1", 0, kExpected_ratio},
        {"Negated", "-'Engine Speed' * 2 - 'Throttle Pos' / 4", 0, kExpected_negated},
        {"Overflow",
         "'Throttle Pos' * 10000000000000000000000000000000000000.0 - "
         "'Throttle Pos' * 10000000000000000000000000000000000000.0",
         0, kExpected_overflow},
        {"NanScalar",
         "stat_mean('Throttle Pos') * 10000000000000000000000000000000000000.0 - "
         "stat_mean('Throttle Pos') * 10000000000000000000000000000000000000.0",
         0, kExpected_nanscalar},
    };
    for (const Case& c : cases) AddExpression(c.name, c.script);
    m_source->MergeMaths();
    for (const Case& c : cases) {
        CMathChannel* channel = Output(c.name);
        ASSERT_NE(channel, nullptr) << c.name;
        int status = 0;
        // Laps count from 1, so 0 is free to mean the whole log; Lap(0) would index before the
        // first range.
        const std::vector<float> values = Samples(channel, c.lap ? Lap(c.lap) : All(), &status);
        // Invalid samples are no failure of the calculation: ByZero has none valid and still has
        // to end with status 0 and the text OK.
        EXPECT_EQ(status, 0) << c.name << ": " << ToUtf8(channel->GetStatusText());
        EXPECT_EQ(channel->GetStatusText(), L"OK") << c.name;
        ExpectSamplesNear(values, c.expected, c.name);
    }
}

// A scale-offset item is given no script; it builds one from its name, unit, factor and offset,
// and the output has to follow that formula. A logged 1000 rpm becomes 1000 * 1.5 + 10 = 1510.
TEST_F(ExpressionLogTest, GeneratedScriptsComputeThroughTheirItems)
{
    AddDescriptor("Engine Speed");
    auto scaled = new CMathScaleOffset();
    scaled->SetName(CQualifiedName("Engine Speed"));
    scaled->SetScaleOffset(1.5f, 10.0f, "rpm");
    m_source->GetMathBlock()->GetScaleOffsets().AddItem(std::unique_ptr<CMathItem>(scaled));
    m_source->MergeMaths();
    // The output shares the logged channel's name and reads the logged
    // channel, not itself.
    CMathChannel* channel = Output("Engine Speed");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(scaled->GetScript(), "('Engine Speed'[rpm] * 1.500000) + 10.000000");
    ExpectSamplesNear(Samples(channel, All()), kExpected_scaled, "scaled");
}

TEST_F(ExpressionLogTest, FailuresLeaveTheirStatusAndText)
{
    AddDescriptor("Ghost");   // described, but no channel computes it
    struct Case {
        const char* name;
        const char* script;
        int lap;
        int status;
        const wchar_t* text;   // null: only the status is checked
    };
    // Ghost has a descriptor and Nope has none, hence 3006 for one and 3008 for the other. The
    // order of the last two rows matters: sampling CycleA first calculates CycleB, which meets
    // CycleA still running and fails with 3061, so CycleA ends with 3028 for its missing input.
    // CycleB's own turn then finds its error kept.
    const Case cases[] = {
        {"MissingChannel", "'Ghost' * 2", 0, 3006, L"Unknown channel 'Ghost'."},
        {"UnknownName", "'Nope' + 1", 0, 3008, L"Unknown channel or constant 'Nope'."},
        {"WrongCount", "sqrt('Engine Speed', 2)", 0, 3004, L"Incorrect number of function arguments."},
        {"WrongOperands", "'Engine Speed' + \"x\"", 0, 3002, L"Binary operator does not apply to these operands."},
        {"NoPreviousLap", "Previous:'Engine Speed'", 1, 3032, L"No 'Previous' data is selected."},
        {"Empty", "", 0, 3063, L"The expression is empty."},
        {"Self", "'Self' + 1", 0, 3061, L"Cyclic reference to 'Self'."},
        {"CycleA", "'CycleB' + 1", 0, 3028, L"'CycleB' data missing."},
        {"CycleB", "'CycleA' * 2", 0, 3061, L"Cyclic reference to 'CycleA'."},
    };
    for (const Case& c : cases) AddExpression(c.name, c.script);
    m_source->MergeMaths();
    for (const Case& c : cases) {
        CMathChannel* channel = Output(c.name);
        ASSERT_NE(channel, nullptr) << c.name;
        int status = 0;
        EXPECT_TRUE(Samples(channel, c.lap ? Lap(c.lap) : All(), &status).empty()) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(channel->GetStatus(), c.status) << c.name;
        if (c.text) {
            EXPECT_EQ(channel->GetStatusText(), c.text) << c.name;
        }
    }
    // A failed check is logged as an error.
    EXPECT_EQ(m_log->Count(L"Unknown channel 'Ghost'."), 1);
    // An error stays until the channel is refreshed, without calculating again.
    EXPECT_EQ(Samples(Output("Self"), All()).size(), 0u);
    // The loop above already logged this once for Self. The count staying at 1 after another
    // request shows that nothing was calculated again.
    EXPECT_EQ(m_log->Count(L"Cyclic reference to 'Self'."), 1);
}

namespace {

// An item whose own inputs are still being calculated: its channels stay
// without a result.
class PendingExpression : public CMathExpression {
public:
    using CMathExpression::CMathExpression;
    bool Calculate(const CMathEvalContext& context) override
    {
        // Marks the results in the layer of the channel being asked for, so a reader sees "no
        // result yet" instead of an error code.
        for (CMathChannel* channel : GetResults(context.GetChannel()->GetLayer())) channel->SetStatus(kMathNoResult);
        ++calculations;
        return false;
    }
    int calculations = 0;
};

}  // namespace

TEST_F(ExpressionLogTest, AnInputStillBeingCalculatedLeavesTheOutputPending)
{
    AddDescriptor("Inner");
    // Added by hand because AddExpression would create a plain CMathExpression; the descriptor
    // above is the other half of what it does.
    auto inner = new PendingExpression(CQualifiedName("Inner"), "'Engine Speed'");
    m_source->GetMathBlock()->GetExpressions().AddItem(std::unique_ptr<CMathItem>(inner));
    AddExpression("Outer", "'Inner' + 1");
    m_source->MergeMaths();
    int status = 0;
    EXPECT_TRUE(Samples(Output("Outer"), All(), &status).empty());
    EXPECT_EQ(status, kMathNoResult);
    EXPECT_EQ(Output("Outer")->GetStatusText(), L"'Inner' data pending.");
    EXPECT_EQ(inner->calculations, 1);
    // Pending is not final: the next request calculates again.
    Samples(Output("Outer"), All());
    EXPECT_EQ(inner->calculations, 2);
}

TEST_F(ExpressionLogTest, ResultsAreCopiesKeptUntilRefreshed)
{
    AddExpression("Copy", "'Engine Speed'");
    AddExpression("Unranged", "'Engine Speed'");
    m_source->MergeMaths();
    // Asked without a range, a channel is calculated over the whole log.
    EXPECT_EQ(Samples(Output("Unranged"), nullptr).size(), kEngineSpeed.size());
    CMathChannel* copy = Output("Copy");
    IDataArray* result = nullptr;
    ASSERT_EQ(copy->GetDataArray(All(), &result), 0);
    IDataArray* logged = nullptr;
    ASSERT_EQ(m_layer->FindChannel(CQualifiedName("Engine Speed"))->GetDataArray(All(), &logged), 0);
    // Even a script that is just a channel name gets an array of its own instead of sharing the
    // logged one.
    EXPECT_NE(result, logged);
    EXPECT_EQ(result->GetCount(), logged->GetCount());
    // One result serves every range.
    IDataArray* again = nullptr;
    ASSERT_EQ(copy->GetDataArray(Lap(2), &again), 0);
    EXPECT_EQ(again, result);
    // Each GetDataArray call handed over one reference. result and again are the same object,
    // which is therefore released twice.
    for (IDataArray* array : {result, logged, again}) array->Release();
    copy->Refresh(false);
    EXPECT_EQ(copy->GetStatus(), kMathNoResult);
}

TEST_F(ExpressionLogTest, RangeNamesResolveThroughTheLayersRangeGroups)
{
    // Names match without regard to case, as PREVIOUS shows, and Default gives back the context's
    // own range. Previous on lap 1 and Next on lap 3 run off the end of the group and find
    // nothing.
    struct Case {
        int lap;
        const char* name;
        int expected;   // lap number; 0: the whole log; -1: none
    } cases[] = {
        {2, "next", 3}, {2, "PREVIOUS", 1}, {2, "Default", 2}, {2, "", 2}, {1, "Previous", -1},
        {3, "Next", -1}, {1, "Lap 3", 3}, {3, "all", 0}, {1, "Nope", -1},
    };
    for (const Case& c : cases) {
        // A bad starting pointer that is never dereferenced: a failed lookup has to overwrite it
        // with null, or the comparison with expected fails.
        CRange* range = reinterpret_cast<CRange*>(1);
        const bool found = ResolveEvalRange(CMathEvalContext(nullptr, Lap(c.lap)), c.name, &range);
        CRange* expected = c.expected < 0 ? nullptr : c.expected == 0 ? All() : Lap(c.expected);
        EXPECT_EQ(found, expected != nullptr) << c.lap << " " << c.name;
        EXPECT_EQ(range, expected) << c.lap << " " << c.name;
    }
}
