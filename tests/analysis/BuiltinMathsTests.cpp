// The built-in maths plug-ins: made by the session's factory, installed by
// the profiles, their settings text, and their outputs over logs built here
// against the table of reference/builtin_maths_reference.py.
#include <gtest/gtest.h>

#include "BuiltinMathsTestSession.h"
#include "analysis/builtinmaths/BuiltinMathsFactory.h"
#include "analysis/builtinmaths/CircuitMathsPlugin.h"
#include "analysis/builtinmaths/ClutchSlipMathsPlugin.h"
#include "analysis/builtinmaths/DragMathsPlugin.h"
#include "analysis/builtinmaths/SuspensionMathsPlugin.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataBlock.h"

#include "BuiltinMathsReference.inc"

namespace {

// The count comes first and the names after it, here 11 of them, so a name added or removed needs
// the count changed too. There is no comma at either end; the rows that splice this in supply
// their own.
const wchar_t kDefaultSpeedList[] =
    L"11,Ground Speed,Wheel Speed FL,Wheel Speed FR,Wheel Speed Front,Wheel Speed,Wheel Speed RL,Wheel Speed RR,"
    L"Wheel Speed Rear,Drive Speed,Dig In 1 Speed,Dig In 2 Speed";

// The caller owns the result and gets a null pointer for a name the factory does not know. The
// factory itself is gone by the time the plug-in is used, so the plug-ins in these tests must work
// without it.
std::unique_ptr<CMathPlugin> Make(const char* progId)
{
    CBuiltinMathsFactory factory(nullptr);
    return std::unique_ptr<CMathPlugin>(factory.CreatePlugin(progId));
}

// With active set, the names come from GetChannelNames, which leaves out outputs that the settings
// switch off; otherwise GetOutputNames gives the full set. The order is kept, because callers
// compare whole vectors.
std::vector<std::string> OutputNames(CMathPlugin* plugin, bool active)
{
    std::vector<CQualifiedName> names;
    if (active)
        plugin->GetChannelNames(names);
    else
        plugin->GetOutputNames(names);
    std::vector<std::string> texts;
    for (const CQualifiedName& name : names) texts.push_back(name.GetNameA());
    return texts;
}

}  // namespace

// Letter case is ignored but the version is part of the name: "vexlo.circuitmaths.1.3" makes a
// plug-in, while "Vexlo.CircuitMaths.1.4" and the name with no version make none.
TEST(BuiltinMathsFactory, MakesTheFiveTypesByNameInAnyCase)
{
    struct Row {
        const char* progId;
        // GetProgId must return this spelling whatever case was asked for, so
        // "VEXLO.RALLYMATHS.1.0" comes back as "Vexlo.RallyMaths.1.0".
        const char* madeAs;   // null: nothing is made
        const wchar_t* name;
        const wchar_t* summary;
        std::vector<std::string> outputs;
    };
    const std::vector<Row> rows = {
        {"Vexlo.CircuitMaths.1.3", "Vexlo.CircuitMaths.1.3", L"Vexlo Corrected Speed and Distance [Circuit]",
         L"Generates 'Corrected Speed' and 'Corrected Distance'", {"Corr Dist", "Corr Speed", "Corr Dist (Unstretched)"}},
        {"vexlo.circuitmaths.1.3", "Vexlo.CircuitMaths.1.3", L"Vexlo Corrected Speed and Distance [Circuit]",
         L"Generates 'Corrected Speed' and 'Corrected Distance'", {"Corr Dist", "Corr Speed", "Corr Dist (Unstretched)"}},
        {"VEXLO.RALLYMATHS.1.0", "Vexlo.RallyMaths.1.0", L"Vexlo Corrected Speed and Distance [Circuit]",
         L"Generates 'Corrected Speed' and 'Corrected Distance'", {"Corr Dist", "Corr Speed", "Corr Dist (Unstretched)"}},
        {"Vexlo.DragMaths.1.3", "Vexlo.DragMaths.1.3", L"Vexlo Corrected Speed and Distance [Drags]",
         L"Generates 'Corrected Speed' and 'Corrected Distance'", {"Corr Dist", "Corr Speed"}},
        {"vexlo.SuspensionMaths.1.3", "Vexlo.SuspensionMaths.1.3", L"Vexlo Suspension Speeds",
         L"Generates suspension velocity channels",
         {"Damper Vel FL", "Damper Vel FR", "Damper Vel RL", "Damper Vel RR", "Damper Vel Front", "Damper Vel Rear"}},
        {"Vexlo.ClutchSlipMaths.1.0", "Vexlo.ClutchSlipMaths.1.0", L"Vexlo Clutch Slip",
         L"Generates 'Clutch Slip' and 'Input Shaft RPM'", {"Clutch Slip", "Input Shaft RPM"}},
        {"Vexlo.CircuitMaths.1.4", nullptr, nullptr, nullptr, {}},
        {"Vexlo.CircuitMaths", nullptr, nullptr, nullptr, {}},
        {"", nullptr, nullptr, nullptr, {}},
    };
    for (const Row& row : rows) {
        std::unique_ptr<CMathPlugin> plugin = Make(row.progId);
        if (!row.madeAs) {
            EXPECT_EQ(plugin, nullptr) << row.progId;
            continue;
        }
        // The checks below dereference the plug-in, so a missing one has to end the test here.
        ASSERT_NE(plugin, nullptr) << row.progId;
        EXPECT_EQ(plugin->GetProgId(), row.madeAs);
        EXPECT_EQ(plugin->GetPluginName(), row.name) << row.progId;
        EXPECT_EQ(plugin->GetDisplayText(), row.summary) << row.progId;
        EXPECT_EQ(OutputNames(plugin.get(), false), row.outputs) << row.progId;
        EXPECT_TRUE(plugin->IsEditable()) << row.progId;
        EXPECT_TRUE(plugin->IsLoaded()) << row.progId;
        // A file's ProgId never renames a built-in.
        plugin->SetProgId("Other.Maths");
        EXPECT_EQ(plugin->GetProgId(), row.madeAs);
    }
    // An outside plug-in item is not editable here.
    CMathPlugin outside("Vexlo.Outside.1");
    EXPECT_FALSE(outside.IsEditable());
}

TEST(BuiltinMathsSettings, NewPluginsWriteTheirDefaultsExactly)
{
    struct Row {
        const char* progId;
        std::wstring params;
    };
    // The comparison is on exact text, number format included: 1.5e+06 would not match 1500000. A
    // change to how numbers are written therefore shows up here as well as a changed default.
    const std::vector<Row> rows = {
        {"Vexlo.CircuitMaths.1.3", L"1,1,1,Wheel Speed FL,Wheel Speed FR," + std::wstring(kDefaultSpeedList) +
                                       L",0,G Force Long,-1,0,0.5,Corr Speed,1,5,1,1"},
        {"Vexlo.RallyMaths.1.0", L"1,1,1,Wheel Speed FL,Wheel Speed FR," + std::wstring(kDefaultSpeedList) +
                                     L",0,G Force Long,-1,0,0.5,Corr Speed,1,5,1,1"},
        {"Vexlo.DragMaths.1.3",
         L"1," + std::wstring(kDefaultSpeedList) + L",0,Corr Speed,1,G Force Long,0,9.8,1.5e+06,1"},
        {"Vexlo.SuspensionMaths.1.3", L"1,1,80000,1,1"},
        {"Vexlo.ClutchSlipMaths.1.0", L"1,Engine RPM,Drive Shaft Speed,Gear"},
    };
    // The result of Make is used without a null check, so a row may only name a type the factory
    // makes.
    for (const Row& row : rows) EXPECT_EQ(Make(row.progId)->GetParams(), row.params) << row.progId;
}

TEST(BuiltinMathsSettings, PartialAndDamagedStringsReadAsDefaultsWhereFieldsLack)
{
    // What follows the speed list when the given text stops before it. It starts with a comma so
    // that it can be joined straight to the list or to a shortened one.
    const std::wstring circuitTail = L",0,G Force Long,-1,0,0.5,Corr Speed,1,-1,1,1";
    struct Row {
        const char* progId;
        std::wstring given;
        std::wstring written;
    };
    // In "1,0,0,A,B,2,X,,1,G,-2" the count 2 cuts the default list to its first two names, X
    // replaces the first, and the empty entry leaves the second, Wheel Speed FL. Reading goes on
    // with 1, G and -2, and the remaining fields take their defaults. An empty count keeps all 11
    // default names, while -5 gives an empty list, as does the drag row's 4000000000.
    const std::vector<Row> rows = {
        // Empty: every field's settings default (the limit -1, not 5).
        {"Vexlo.CircuitMaths.1.3", L"", L"1,1,1,Wheel Speed FL,Wheel Speed FR," + std::wstring(kDefaultSpeedList) + circuitTail},
        // An empty list entry keeps what the resized list holds there.
        {"Vexlo.CircuitMaths.1.3", L"1,0,0,A,B,2,X,,1,G,-2",
         L"1,0,0,A,B,2,X,Wheel Speed FL,1,G,-2,0,0.5,Corr Speed,1,-1,1,1"},
        // A count beyond the fields present reads only those.
        {"Vexlo.CircuitMaths.1.3", L"1,1,1,A,B,99999,X,Y", L"1,1,1,A,B,2,X,Y" + circuitTail},
        {"Vexlo.CircuitMaths.1.3", L"1,1,1,A,B,-5", L"1,1,1,A,B,0" + circuitTail},
        // Text where a number belongs reads as 0.
        {"Vexlo.CircuitMaths.1.3", L"1,yes,1,,,,0,,x",
         L"1,0,1,Wheel Speed FL,Wheel Speed FR," + std::wstring(kDefaultSpeedList) +
             L",0,G Force Long,0,0,0.5,Corr Speed,1,-1,1,1"},
        {"Vexlo.CircuitMaths.1.3",
         L"1,1,1,FL,FR,1,GPS Speed,1,Long G,-0.8,20000,1.5,Corr Speed,0,2.5,0,1",
         L"1,1,1,FL,FR,1,GPS Speed,1,Long G,-0.8,20000,1.5,Corr Speed,0,2.5,0,1"},
        // The drag correction is off when its field is missing.
        {"Vexlo.DragMaths.1.3", L"", L"1," + std::wstring(kDefaultSpeedList) + L",0,Corr Speed,0,G Force Long,0,9.8,1.5e+06,1"},
        {"Vexlo.DragMaths.1.3", L"1,1,Radar,1,Corr Speed,1,G,250000,5,2e+06,0",
         L"1,1,Radar,1,Corr Speed,1,G,250000,5,2e+06,0"},
        {"Vexlo.DragMaths.1.3", L"1,4000000000", L"1,0,0,Corr Speed,0,G Force Long,0,9.8,1.5e+06,1"},
        {"Vexlo.SuspensionMaths.1.3", L"", L"1,1,80000,1,1"},
        {"Vexlo.SuspensionMaths.1.3", L"1,0,1,Damper Pos FL,0,,0,,0,,0,,0,,50000,0.6,0.7",
         L"1,0,1,Damper Pos FL,0,,0,,0,,0,,0,,50000,0.6,0.7"},
        // Empty enabled fields enable their corners.
        {"Vexlo.SuspensionMaths.1.3", L"1,0,,A,,B", L"1,0,1,A,1,B,1,,1,,1,,1,,80000,1,1"},
        {"Vexlo.ClutchSlipMaths.1.0", L"1,,,", L"1,Engine RPM,Drive Shaft Speed,Gear"},
        {"Vexlo.ClutchSlipMaths.1.0", L"1,Motor", L"1,Motor,Drive Shaft Speed,Gear"},
    };
    for (const Row& row : rows) {
        std::unique_ptr<CMathPlugin> plugin = Make(row.progId);
        plugin->SetParams(row.given);
        EXPECT_EQ(plugin->GetParams(), row.written) << row.progId << " given " << ToUtf8(row.given);
        // Another instance reads back what this one wrote.
        std::unique_ptr<CMathPlugin> other = Make(row.progId);
        // Written text has to be stable: reading it back and writing it again gives the same
        // string, even when the first input was damaged.
        other->SetParams(plugin->GetParams());
        EXPECT_EQ(other->GetParams(), row.written) << row.progId;
    }
}

TEST(BuiltinMathsSettings, SuspensionSettingsSetTheFields)
{
    CSuspensionMathsPlugin plugin;
    // After the auto-select flag 0 come six pairs of enabled flag and position channel, then the
    // filter time and the front and rear motion ratios. With the flag at 1 the pairs are not
    // written at all, as in the default "1,1,80000,1,1".
    plugin.SetParams(L"1,0,1,Damper Pos FL,0,,0,,0,,0,,0,,50000,0.6,0.7");
    EXPECT_FALSE(plugin.GetAutoSelect());
    EXPECT_TRUE(plugin.IsCornerEnabled(0));
    EXPECT_EQ(plugin.GetPositionChannel(0), CQualifiedName("Damper Pos FL"));
    for (int corner = 1; corner < CSuspensionMathsPlugin::kCornerCount; ++corner) EXPECT_FALSE(plugin.IsCornerEnabled(corner));
    EXPECT_DOUBLE_EQ(plugin.GetFilterTime(), 50000.0);
    float front = 0, rear = 0;
    plugin.GetMotionRatios(front, rear);
    EXPECT_FLOAT_EQ(front, 0.6f);
    EXPECT_FLOAT_EQ(rear, 0.7f);
    // Only the first corner is enabled, so only its velocity channel is offered, although
    // GetOutputNames would list six.
    EXPECT_EQ(OutputNames(&plugin, true), std::vector<std::string>{"Damper Vel FL"});
}

// One is subtracted before rounding, and the order matters. Gear 2.5 becomes 1.5 and rounds to the
// even 2; rounding first would give 2 and then index 1. Likewise 1.5 becomes 0.5 and gives 0.
TEST(BuiltinMathsSettings, ClutchGearIndexRoundsHalfWayToEven)
{
    // Gear 0 gives -1, so a caller that uses the result as an array index has to check for a
    // negative value first.
    const std::vector<std::pair<float, int>> rows = {{0.5f, 0}, {1.5f, 0}, {2.5f, 2}, {2.4f, 1}, {2.6f, 2}, {3.5f, 2}, {0.0f, -1}};
    for (const auto& [gear, index] : rows) EXPECT_EQ(CClutchSlipMathsPlugin::GearIndex(gear), index) << gear;
}
