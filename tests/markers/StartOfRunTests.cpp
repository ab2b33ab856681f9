/*
 * Checks how markers are placed from channel data: by detectors that find the start of a run, and
 * by rules that mark each step of a maths expression to a new non-zero value. The detector tests
 * write a log with one channel, apply a detector to its marker block and compare the start with
 * the time of a sample counted by hand. The rule tests call PlaceMarkers with ready values, or
 * Apply for the whole path through the maths. That path needs a type registry in the application
 * context and a profile tied to the data source before the log is opened.
 */
#include <gtest/gtest.h>

#include <vector>

#include <libxml/tree.h>

#include "MarkerTestLogs.h"
#include "core/xml/XmlAttribute.h"
#include "data/files/XmlDocument.h"
#include "data/Channel.h"
#include "data/IDataArray.h"
#include "core/AppContext.h"
#include "core/TextConversion.h"
#include "data/DataTypeRegistry.h"
#include "interfaces/host/IAppContext.h"
#include "data/ChannelBlock.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "markers/rules/MarkerRule.h"
#include "mathlang/sources/MathsDataSource.h"
#include "markers/rules/StartOfRun.h"
#include "markers/rules/VariableMgr.h"

namespace {

// Each pair is a sample count and a value: {{3, 1}, {2, 0}} gives 1, 1, 1, 0, 0. The indexes in
// the tests follow from adding up the counts.
std::vector<int16_t> Trace(std::initializer_list<std::pair<int, int16_t>> runs)
{
    std::vector<int16_t> samples;
    for (const auto& [count, value] : runs) samples.insert(samples.end(), count, value);
    return samples;
}

class StartOfRunTest : public MarkerLogTest {
protected:
    CMarkerBlock* OpenTrace(const char* name, std::vector<int16_t> samples)
    {
        CDataLayer* layer = MainLayer(OpenLog({TestChannel(1, name, std::move(samples))}));
        return layer ? layer->GetMarkerBlock() : nullptr;
    }
    // Takes the time from the channel itself, so the tests need not know where the log starts, and
    // gives -1 when the channel or its data is missing. GetDataArray hands out a reference, hence
    // the Release.
    static double SampleTime(CMarkerBlock* block, const char* name, uint32_t index)
    {
        CChannel* channel = block->GetDataLayer()->FindChannel(CQualifiedName(name));
        IDataArray* array = nullptr;
        if (!channel || channel->GetDataArray(nullptr, &array) != 0 || !array) return -1;
        const double time = array->GetSampleTime(index);
        array->Release();
        return time;
    }
};

TEST_F(StartOfRunTest, TheRunStartsAtTheLastStandstillBeforeItsPeak)
{
    // 10 samples a second: the quiet length is 3 samples, a run must stay
    // above a tenth of the maximum for more than 5 samples.
    struct Case {
        const char* what;
        std::vector<int16_t> trace;
        int found;
        // In the first case samples 21 to 24 are the standstill and the start is its last sample,
        // 24. In the second the spike of 100 lasts just 5 samples, while the run at 50 lasts 10
        // and stays above a tenth of 100; the zeros before it end at 24. Two blocks hold 2 * 2048
        // = 4096 samples, so index 4096 opens the third and 4095 closes the second.
        uint32_t index;   // of the start, worked out by hand
    } cases[] = {
        {"creep, a standstill of four samples, then the run",
         Trace({{20, 0}, {1, 1}, {4, 0}, {1, 3}, {1, 10}, {1, 30}, {1, 60}, {1, 90}, {10, 100}, {20, 0}}), 1, 24},
        {"a short spike is not the run",
         Trace({{10, 0}, {5, 100}, {10, 0}, {1, 3}, {10, 50}, {20, 0}}), 1, 24},
        {"a spike only", Trace({{10, 0}, {5, 100}, {20, 0}}), 0, 0},
        {"moving from the first sample", Trace({{12, 80}, {20, 0}}), 0, 0},
        // Long logs are read a block of 2,048 samples at a time: the walk
        // back from the peak crosses into the block before.
        {"a standstill opening the third block",
         Trace({{4097, 0}, {1, 3}, {1, 10}, {1, 30}, {1, 60}, {1, 90}, {10, 100}, {20, 0}}), 1, 4096},
        {"a standstill closing the second block",
         Trace({{4096, 0}, {1, 3}, {1, 10}, {1, 30}, {1, 60}, {1, 90}, {10, 100}, {20, 0}}), 1, 4095},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMarkerBlock* block = OpenTrace("Vehicle Speed", c.trace);
        ASSERT_NE(block, nullptr);
        // No channel is named here, and the detector finds Vehicle Speed by itself; the detector
        // called missing further down is given another name.
        CAutoDetectSOR detector(L"Runs");
        EXPECT_EQ(detector.Apply(block), c.found);
        EXPECT_DOUBLE_EQ(detector.GetStartTime(), c.found ? SampleTime(block, "Vehicle Speed", c.index) : 0.0);
    }

    // Limits leave a run outside them alone.
    CMarkerBlock* block = OpenTrace("Vehicle Speed", cases[0].trace);
    CAutoDetectSOR limited(L"Runs");
    // The second SetLimits replaces the first on the same detector: 2e6 with 0 turns the run away,
    // 0 with 5e6 lets it through.
    limited.SetLimits(true, 2e6, 0);
    EXPECT_EQ(limited.Apply(block), 0);
    limited.SetLimits(true, 0, 5e6);
    EXPECT_EQ(limited.Apply(block), 1);
    CAutoDetectSOR missing(L"Runs");
    missing.SetChannelName(L"Drive Shaft Speed");
    EXPECT_EQ(missing.Apply(block), 0);
}

TEST_F(StartOfRunTest, EdgeDetectionTakesTheFirstPositiveSample)
{
    CMarkerBlock* block = OpenTrace("Start", Trace({{5, 0}, {3, 1}, {20, 0}}));
    ASSERT_NE(block, nullptr);
    CEdgeDetectSOR edge(L"Runs");
    edge.SetChannelName(L"Start");
    EXPECT_EQ(edge.Apply(block), 1);
    EXPECT_DOUBLE_EQ(edge.GetStartTime(), SampleTime(block, "Start", 5));

    // Positive from the first sample on, so there is no step from 0 up to a positive value and
    // nothing is found.
    CMarkerBlock* early = OpenTrace("Start", Trace({{3, 1}, {20, 0}}));
    CEdgeDetectSOR none(L"Runs");
    none.SetChannelName(L"Start");
    EXPECT_EQ(none.Apply(early), 0);
}

TEST_F(StartOfRunTest, MarkerRulesLoadAndPlaceStepMarkers)
{
    CMarkerBlock* block = OpenTrace("Speed", Trace({{20, 1}}));
    ASSERT_NE(block, nullptr);
    CXmlDocument document;
    document.CreateNew();
    xmlNodePtr rule = document.CreateRoot("MarkerRule");
    xmlNodePtr first = AddXmlChild(rule, "Math");
    // Blanks around the expression and the pattern are trimmed, so FindCondition below matches the
    // bare text. The second element has that same expression, and the pattern found is still the
    // one of the first.
    xmlNodeSetContent(first, reinterpret_cast<const xmlChar*>("  'Gear' > 2 \n"));
    SetXmlAttribute(first, "Marker", " Shift$(n) ");
    xmlNodePtr same = AddXmlChild(rule, "math");
    xmlNodeSetContent(same, reinterpret_cast<const xmlChar*>("'Gear' > 2"));
    SetXmlAttribute(same, "Marker", "Other");
    AddXmlChild(rule, "Math");   // no pattern: ignored
    xmlNodePtr other = AddXmlChild(rule, "Expression");
    SetXmlAttribute(other, "Marker", "X");

    CMarkerRule markerRule(L"Shifts");
    EXPECT_TRUE(markerRule.Load(rule));
    auto* condition = dynamic_cast<CMathMarkerCondition*>(markerRule.FindCondition(L"'Gear' > 2"));
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->GetPattern(), L"Shift$(n)");
    EXPECT_EQ(markerRule.FindCondition(L""), nullptr);

    // Values 0, 1, 1, 0, 2, 3, 0 step to a new non-zero value three times.
    markerRule.GetVariableMgr()->SetVariable(L"n", L"7", true);
    const std::vector<double> times = {0, 1e6, 2e6, 3e6, 4e6, 5e6, 6e6};
    // The steps are 0 to 1, 0 to 2 and 2 to 3, at 1e6, 4e6 and 5e6; the repeated 1 and both
    // returns to 0 place nothing.
    EXPECT_EQ(condition->PlaceMarkers(block, times, {0, 1, 1, 0, 2, 3, 0}), 3);
    CMarkerGroup* group = block->FindGroup(L"Shifts");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetMarkers().size(), 3u);
    const double expected[] = {1e6, 4e6, 5e6};
    for (size_t i = 0; i < 3; ++i) {
        CMarker* marker = group->GetMarkers()[i];
        double t = 0;
        marker->GetAbsoluteTime(t);
        EXPECT_DOUBLE_EQ(t, expected[i]);
        EXPECT_EQ(marker->GetName(), std::to_wstring(i + 1));
        EXPECT_EQ(marker->GetClassName(), L"Shift7");
    }
    // A value non-zero from the first sample, or constant, makes nothing.
    EXPECT_EQ(condition->PlaceMarkers(block, {0, 1e6, 2e6}, {5, 5, 5}), 0);
    // The rule empties its group before its conditions run.
    EXPECT_EQ(markerRule.Apply(block), 0);
    EXPECT_TRUE(group->GetMarkers().empty());
}

// Puts the registry that was set back.
struct RegistryRestorer {
    IAppContext* context;
    IDataTypeRegistry* previous;
    ~RegistryRestorer() { context->SetDataTypeRegistry(previous); }
};

TEST_F(StartOfRunTest, MathsConditionsPlaceMarkersWhereTheExpressionSteps)
{
    // Gear 0, 1, 1, 0, 2, 3, 0 at 10 Hz: steps at samples 1, 4 and 5, that is
    // 0.1 s, 0.4 s and 0.5 s; "'Gear' > 1" steps once, at 0.4 s.
    // The maths types, as the plug-in registers them at start.
    CDataTypeRegistry types;
    IAppContext* context = GetAppContext();
    // The restorer also runs when a failed ASSERT leaves the test early. Declared after types, it
    // is destroyed first, so the context lets go of types while that object still exists.
    RegistryRestorer restore{context, context->GetDataTypeRegistry()};
    if (!restore.previous) context->SetDataTypeRegistry(&types);
    // The log under a channel profile that finds the log's channels by name,
    // as the session's profile does.
    CMathsChannelProfile profile;
    profile.SetQuantityMgr(LdTestUnits().Release());
    CMathsDataSource source;
    source.SetProfile(&profile);
    profile.SetActiveDataSource(&source);
    LdTestLog log;
    log.channels = {TestChannel(3, "Gear", {0, 1, 1, 0, 2, 3, 0})};
    ASSERT_TRUE(source.Open(m_folder.WriteFile(L"gears.ld", LdTestFile(log).Bytes()), 0x0C, profile.GetQuantityMgr(),
                            nullptr));
    CDataLayer* layer = MainLayer(&source);
    ASSERT_NE(layer, nullptr);
    CMarkerBlock* block = layer->GetMarkerBlock();
    const struct {
        const wchar_t* expression;
        std::vector<double> times;   // microseconds
    } cases[] = {
        {L"'Gear'", {1e5, 4e5, 5e5}},
        {L"'Gear' > 1", {4e5}},
        {L"'Gear' * 0", {}},
        {L"'No Such Channel'", {}},
        {L"1 +", {}},
    };
    for (const auto& c : cases) {
        // Each rule uses the group Shifts again, so the count also shows that Apply removed the
        // markers of the case before: 3 for the first expression, then 1.
        CMarkerRule rule(L"Shifts");
        ASSERT_NE(rule.AddCondition(std::make_unique<CMathMarkerCondition>(&rule, c.expression, L"Shift")), nullptr);
        EXPECT_EQ(rule.Apply(block), static_cast<int>(c.times.size())) << ToUtf8(c.expression);
        CMarkerGroup* group = block->FindGroup(L"Shifts");
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->GetMarkers().size(), c.times.size()) << ToUtf8(c.expression);
        for (size_t i = 0; i < c.times.size(); ++i) {
            double t = 0;
            group->GetMarkers()[i]->GetAbsoluteTime(t);
            EXPECT_NEAR(t, c.times[i], 1.0) << ToUtf8(c.expression) << " marker " << i;
            EXPECT_EQ(group->GetMarkers()[i]->GetName(), std::to_wstring(i + 1));
        }
        // The maths channel was only lent to the layer.
        CChannel* left = nullptr;
        EXPECT_FALSE(layer->GetChannelBlock()->FindChannel(CQualifiedName(""), &left));
    }
}

}  // namespace
