/*
 * Reads range and marker rules from XML with ReadRules and checks both what was kept and what the
 * rules do when applied to a log. The elements are turned into a CRangeRuleSet and a map of marker
 * rules, after which the rules work without the XML document. The first test then places markers
 * in a layer and applies the outer rule, which also runs its child rule. The second shows that a
 * marker rule without a name is not read and, when built by hand, leaves the existing markers
 * alone.
 */
#include <gtest/gtest.h>

#include <libxml/parser.h>

#include <cstring>
#include <string>

#include "MarkerTestLogs.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "markers/rules/BeaconMarkerRule.h"
#include "markers/rules/MarkerRule.h"
#include "markers/rules/RangeCondition.h"
#include "markers/rules/RangeRule.h"
#include "markers/rules/RuleReader.h"
#include "markers/rules/VariableMgr.h"

namespace {

// Mixes elements that are kept with near misses. Neither Other nor Oc may act as a script: setting
// nn to 1 or 2 would break the lap names, which count up from 100. The beacon rule is named twice,
// in different case, and must end as one entry.
const char* const kRules = R"xml(<Rules>
  <Rule Name="Outings">
    <Data><MarkerGroup Group="Pits"/><Markers/></Data>
    <Match Start="OUT" End="IN">
      ou = ou + 1; result = CreateRange("Outing $(ou)", "O$(ou)");
    </Match>
    <Match Start="OUT">no end: ignored</Match>
    <Rule Name="Laps" TrackLength="true">
      <Data><Markers Group="Beacons"/></Data>
      <On_Init>nn = 100;</On_Init>
      <On_Create>ab = ab + 1;</On_Create>
      <Other>nn = 1;</Other>
      <Oc>nn = 2;</Oc>
      <Group Name="beacons">
        <Match Start="BCN" End="BCN">nn = nn + 1; result = CreateOffsetRange("Lap $(nn)", "");</Match>
        <Group><Match Start="X" End="Y">result = 0;</Match></Group>
      </Group>
    </Rule>
  </Rule>
  <Rule Name="Outings"><Match Start="A" End="B">result = 0;</Match></Rule>
  <region Name="Checks"/>
  <Rule TrackLength="true"/>
  <MarkerRule Name="Shifts"><Math Marker="Shift">'Gear' &gt; 2</Math></MarkerRule>
  <InternalMarker Id="beacons"/>
  <InternalRange Id="Runs"/>
  <Imp Id="Beacons"/>
</Rules>)xml";

class RuleReaderTest : public MarkerLogTest {};

TEST_F(RuleReaderTest, RulesConditionsAndScriptsFromTheProfileFile)
{
    xmlDocPtr document = xmlReadMemory(kRules, static_cast<int>(std::strlen(kRules)), "rules.xml", nullptr, 0);
    ASSERT_NE(document, nullptr);
    CRangeRuleSet rangeRules;
    MarkerRuleMap markerRules;
    ReadRules(xmlDocGetRootElement(document), rangeRules, markerRules);
    // The document is freed before the rules are used, so they have to hold their own copies of
    // names, expressions and scripts.
    xmlFreeDoc(document);

    ASSERT_EQ(rangeRules.GetRules().size(), 2u);   // Checks and Outings
    CRangeRule* outings = rangeRules.FindRule(L"Outings");
    ASSERT_NE(outings, nullptr);
    EXPECT_NE(rangeRules.FindRule(L"Checks"), nullptr);
    EXPECT_EQ(outings->GetConditions().size(), 1u);
    EXPECT_NE(outings->FindCondition(L"OUT:IN"), nullptr);
    EXPECT_EQ(outings->FindCondition(L"A:B"), nullptr);   // the second "Outings" was dropped
    CRangeRule* laps = rangeRules.FindRule(L"Laps");
    ASSERT_NE(laps, nullptr);
    EXPECT_EQ(laps->GetParent(), outings);
    EXPECT_TRUE(laps->GetTrackLength());
    ASSERT_NE(laps->FindCondition(L"BCN:BCN"), nullptr);
    EXPECT_EQ(laps->FindCondition(L"BCN:BCN")->GetGroupName(), L"beacons");
    EXPECT_EQ(laps->FindCondition(L"X:Y"), nullptr);   // a group without a name is skipped

    ASSERT_EQ(markerRules.size(), 2u);
    // Conditions are found by their text, in which the XML parser has already turned the escaped
    // sign into a plain >.
    EXPECT_NE(markerRules.at(L"Shifts")->FindCondition(L"'Gear' > 2"), nullptr);
    EXPECT_NE(dynamic_cast<CBeaconMarkerRule*>(markerRules.at(L"Beacons").get()), nullptr);

    // Run on a log: the start script sets the lap count, the after-range
    // script counts the laps into the outing's variables.
    CDataLayer* layer = MainLayer(OpenLog());
    ASSERT_NE(layer, nullptr);
    Place(layer->GetMarkerBlock(), {{L"OUT", 1, L"Pits"},
                                    {L"BCN", 2},
                                    {L"BCN", 5},
                                    {L"BCN", 8},
                                    {L"IN", 9, L"Pits"}});
    // One outing runs from OUT at 1 to IN at 9, and laps run from 2 to 5 and from 5 to 8, as the
    // middle BCN ends one lap and starts the next: 1 + 2 = 3.
    EXPECT_EQ(outings->Apply(layer->GetRangeBlock(), nullptr, L"Log", L"Log"), 3);
    CRangeGroup* lapGroup = layer->GetRangeBlock()->FindRangeGroup(L"Outings:Laps");
    ASSERT_NE(lapGroup, nullptr);
    ASSERT_EQ(lapGroup->GetRanges().size(), 2u);
    // On_Init sets nn to 100 once and each lap adds 1 before its name is expanded, which gives
    // 101, then 102.
    EXPECT_EQ(lapGroup->GetRanges()[0]->GetName(), L"Lap 101");
    EXPECT_EQ(lapGroup->GetRanges()[1]->GetName(), L"Lap 102");
    tstring count;
    EXPECT_TRUE(laps->GetVariableMgr()->GetVariable(L"ab", count));
    EXPECT_EQ(count, L"2");
    EXPECT_EQ(layer->GetRangeBlock()->FindRangeGroup(L"Outings")->GetRanges()[0]->GetLabel(), L"O1");
}

// A marker rule's name is its marker group's; the group without a name
// holds the log's own limits, which no rule may empty.
TEST_F(RuleReaderTest, AMarkerRuleWithoutANameIsRefused)
{
    const char* const rules = R"xml(<Rules>
  <Marker Name=""><MathMarker Marker="X">1</MathMarker></Marker>
  <Marker Name="Kept"><MathMarker Marker="K">1</MathMarker></Marker>
</Rules>)xml";
    xmlDocPtr document = xmlReadMemory(rules, static_cast<int>(std::strlen(rules)), "rules.xml", nullptr, 0);
    ASSERT_NE(document, nullptr);
    CRangeRuleSet rangeRules;
    MarkerRuleMap markerRules;
    tstring warnings;
    ReadRules(xmlDocGetRootElement(document), rangeRules, markerRules, nullptr, &warnings);
    EXPECT_EQ(markerRules.size(), 1u);
    EXPECT_EQ(markerRules.count(L"Kept"), 1u);
    EXPECT_EQ(warnings, L"A marker rule without a name was not read.");

    CDataLayer* layer = MainLayer(OpenLog());
    ASSERT_NE(layer, nullptr);
    CMarkerGroup* limits = layer->GetMarkerBlock()->FindGroup(L"");
    ASSERT_NE(limits, nullptr);
    const auto listed = limits->GetMarkers();
    // Copied so that the comparison after Apply has the state from before; an empty group would
    // prove nothing, hence the check that follows.
    const std::vector<CMarker*> before(listed.begin(), listed.end());
    ASSERT_FALSE(before.empty());
    CMarkerRule unnamed(L"");
    // With parse options of 0 the line break before the first element is a text node of its own,
    // so next leads to the Marker element with the empty name.
    ASSERT_TRUE(unnamed.Load(xmlDocGetRootElement(document)->children->next));
    EXPECT_EQ(unnamed.Apply(layer->GetMarkerBlock()), 0);
    EXPECT_TRUE(std::ranges::equal(limits->GetMarkers(), before));
    xmlFreeDoc(document);
}

}  // namespace
