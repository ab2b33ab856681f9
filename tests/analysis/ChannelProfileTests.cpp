// The session's channel profile over two logs laid out from the log format:
// attaching, the active log, lookups through the main layer, the details and
// the setup sheet, and alias channels re-merged when the aliases change.
#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"
#include "LdTestFile.h"
#include "LdTestUnits.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "core/AppContext.h"
#include "data/AliasChannel.h"
#include "data/ChannelDescriptorAlias.h"
#include "data/DataSource.h"
#include "data/DataTypeRegistry.h"
#include "data/DetailChannel.h"
#include "data/DataLayer.h"
#include "data/ChannelBlock.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "markers/rules/MarkerRule.h"
#include "markers/rules/RangeCondition.h"
#include "markers/rules/RangeRule.h"

namespace {

LdTestChannel Numeric(int16_t id, const char* name, std::vector<int16_t> samples)
{
    LdTestChannel c;
    c.id = id;
    c.name = name;
    c.samples = std::move(samples);
    return c;
}

std::wstring TextOf(CChannel* channel)
{
    auto* detail = dynamic_cast<CStringDetailChannel*>(channel);
    return detail ? std::wstring(detail->GetValue()) : L"<none>";
}

class ChannelProfileTest : public testing::Test {
protected:
    void SetUp() override
    {
        GetAppContext()->SetDataTypeRegistry(&registry);
        LdTestLog spa;
        spa.venue = "Spa";
        spa.venueSection = false;   // the header's venue, then
        spa.vehicleId = "Car 7";
        spa.channels = {Numeric(1, "Engine Speed", {5000, 5100, 5200}), Numeric(2, "Throttle", {10, 20, 30})};
        LdTestLog monza;
        monza.venue = "Monza";
        monza.venueSection = false;
        monza.channels = {Numeric(1, "RPM", {7000, 7100, 7200})};
        spaPath = logs.WriteFile(L"spa.ld", LdTestFile(spa).Bytes());
        monzaPath = logs.WriteFile(L"monza.ld", LdTestFile(monza).Bytes());
        profile = fixture.session->GetChannelProfile(true);
        profile->SetQuantityMgr(units.Release());
    }
    void TearDown() override
    {
        fixture.session = nullptr;
        PumpMessagesForNotifier();
        GetAppContext()->SetDataTypeRegistry(nullptr);
    }
    CSessionChannelProfile::CLoggedItem* Attach(const std::wstring& path)
    {
        auto* item = new CSessionChannelProfile::CLoggedItem(path, nullptr);
        if (!item->Open(profile->GetQuantityMgr(), profile->GetImportMap(), 0)) {
            delete item;
            return nullptr;
        }
        profile->AddItem(item);
        return item;
    }
    void AddAlias(CChannelDescriptorBlock* block, const char* name, std::vector<const char*> stands)
    {
        auto* alias = new CChannelDescriptorAlias(CQualifiedName(name));
        alias->SetDataTypeName(kFloatTypeName);
        for (const char* s : stands) alias->AddAlias(CQualifiedName(s), -1);
        block->AddDescriptor(alias);
    }
    std::string AliasTarget(const char* name)
    {
        auto* alias = dynamic_cast<CAliasChannel*>(profile->FindChannel(CQualifiedName(name)));
        CChannel* target = alias ? alias->GetTarget() : nullptr;
        return target ? std::string(target->GetDescriptor()->GetId().GetNameA()) : "<none>";
    }

    CDataTypeRegistry registry;
    TempFolder folder;
    TempFolder logs;
    SessionFixture fixture{folder, L"Circuit"};
    LdTestUnits units;
    CSessionChannelProfile* profile = nullptr;
    std::wstring spaPath, monzaPath;
};

} // namespace

TEST_F(ChannelProfileTest, LookupsGoThroughTheMainLayerTheDetailsAndTheSetupSheet)
{
    auto* spa = Attach(spaPath);
    auto* monza = Attach(monzaPath);
    ASSERT_TRUE(spa && monza);
    EXPECT_EQ(spa, profile->GetActiveItem());   // the first attached log
    EXPECT_EQ(4u, profile->GetItems().size());  // the temporary and internal maths before them

    CDataSource* source = spa->GetDataSource();
    source->GetSetupSheetLayer()->SetStringDetail(L"Spring Rate", L"120", false);
    source->GetSetupSheetLayer()->SetStringDetail(L"Venue", L"From the setup sheet", false);

    EXPECT_NE(nullptr, profile->FindChannel(CQualifiedName("Throttle")));    // main layer
    EXPECT_EQ(L"Spa", TextOf(profile->FindChannel(CQualifiedName("Venue"))));  // details before setup sheet
    EXPECT_EQ(L"120", TextOf(profile->FindChannel(CQualifiedName("Spring Rate"))));
    EXPECT_EQ(nullptr, profile->FindChannel(CQualifiedName("RPM")));          // only in the other log
    EXPECT_NE(nullptr, profile->FindDescriptor(CQualifiedName("Engine Speed"), nullptr));
    EXPECT_NE(nullptr, profile->FindDescriptor(CQualifiedName("Venue"), nullptr));

    // A block named by the caller is searched first, the fallbacks after it.
    CChannelBlock* setup = source->GetSetupSheetChannelBlock();
    EXPECT_EQ(L"From the setup sheet", TextOf(profile->FindChannel(CQualifiedName("Venue"), setup)));
    EXPECT_EQ(L"120", TextOf(profile->FindChannel(CQualifiedName("Spring Rate"), profile->GetChannelBlock())));

    // Removing the active log makes the next one active.
    profile->RemoveItem(spa);
    EXPECT_EQ(monza, profile->GetActiveItem());
    EXPECT_EQ(L"Monza", TextOf(profile->FindChannel(CQualifiedName("Venue"))));
    EXPECT_NE(nullptr, profile->FindChannel(CQualifiedName("RPM")));
    delete spa;
    profile->RemoveItem(monza);
    EXPECT_EQ(nullptr, profile->GetActiveItem());
    EXPECT_EQ(nullptr, profile->FindChannel(CQualifiedName("Venue")));
    delete monza;
}

TEST_F(ChannelProfileTest, EditingTheProfilesAliasesReMergesEveryLogButACloneDoesNot)
{
    auto* spa = Attach(spaPath);
    auto* monza = Attach(monzaPath);
    ASSERT_TRUE(spa && monza);
    const CSessionChannelProfile::MergeCounts before = profile->GetMergeCounts();
    EXPECT_EQ(2, before.globalMaths);
    EXPECT_EQ(2, before.setupSheet);

    AddAlias(profile->GetAliases(), "Speed", {"RPM", "Engine Speed"});
    EXPECT_EQ("Engine Speed", AliasTarget("Speed"));
    EXPECT_EQ(before.aliases + 2, profile->GetMergeCounts().aliases);
    EXPECT_EQ(before.globalMaths + 2, profile->GetMergeCounts().globalMaths);
    EXPECT_EQ(before.localMaths + 2, profile->GetMergeCounts().localMaths);
    EXPECT_EQ(before.setupSheet, profile->GetMergeCounts().setupSheet);   // not re-merged
    profile->SetActiveItem(monza);
    EXPECT_EQ("RPM", AliasTarget("Speed"));

    std::unique_ptr<CChannelProfile::CAliases> copy(profile->GetAliases()->Clone());
    const int merged = profile->GetMergeCounts().aliases;
    AddAlias(copy.get(), "Revs", {"RPM"});
    EXPECT_EQ(merged, profile->GetMergeCounts().aliases);
    EXPECT_EQ("<none>", AliasTarget("Revs"));
}

TEST_F(ChannelProfileTest, ItemsJoinOneProfileAndSetupSheetsAreKeyedByVehicle)
{
    auto* spa = Attach(spaPath);
    ASSERT_NE(nullptr, spa);
    const size_t count = profile->GetItems().size();
    profile->AddItem(spa);   // already in a profile
    EXPECT_EQ(count, profile->GetItems().size());
    EXPECT_TRUE(profile->ContainsFile(tstring(spaPath).ToUpper()));
    EXPECT_EQ(spa, profile->FindItem(spa->GetDataBlock()));

    auto* monza = Attach(monzaPath);
    ASSERT_NE(nullptr, monza);
    const std::wstring sheets = fixture.project->GetSetupSheetsFolder();
    EXPECT_EQ(sheets + L"\\Car 7", profile->GetSetupSheetPath(spa->GetDataSource()->GetDetailsChannelBlock()));
    EXPECT_EQ(sheets + L"\\Unknown", profile->GetSetupSheetPath(monza->GetDataSource()->GetDetailsChannelBlock()));

    CSessionChannelProfile::CLoggedItem missing(logs.File(L"missing.ld"), nullptr);
    EXPECT_FALSE(missing.Open(profile->GetQuantityMgr(), profile->GetImportMap(), 0));
    EXPECT_EQ(nullptr, missing.GetDataBlock());
}

TEST_F(ChannelProfileTest, ACachedSheetWhoseWorkbookWentIsDroppedAndTheSheetsReMerged)
{
    const std::wstring sheets = fixture.project->GetSetupSheetsFolder();
    WriteFileAt(sheets + L"\\Kept.xls", "workbook");
    WriteFileAt(sheets + L"\\Cache\\Kept.vss", "cache");
    WriteFileAt(sheets + L"\\Cache\\Gone.vss", "cache");
    auto* spa = Attach(spaPath);
    ASSERT_NE(nullptr, spa);
    ASSERT_NE(nullptr, profile->GetSetupSheetObserver());
    const int merged = profile->GetMergeCounts().setupSheet;
    // The watcher's thread brings the cache up to date; the re-merge comes
    // through the message loop.
    for (int wait = 0; wait < 100 && profile->GetMergeCounts().setupSheet == merged; ++wait) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        PumpMessagesForNotifier();
    }
    EXPECT_FALSE(Exists(sheets + L"\\Cache\\Gone.vss"));
    EXPECT_TRUE(Exists(sheets + L"\\Cache\\Kept.vss"));
    EXPECT_EQ(merged + 1, profile->GetMergeCounts().setupSheet);
}

TEST_F(ChannelProfileTest, TheProfilesRulesRunOnAnAttachedLog)
{
    auto* spa = Attach(spaPath);
    ASSERT_NE(spa, nullptr);
    CDataLayer* layer = spa->GetDataSource()->GetLayer(tstring());
    ASSERT_NE(layer, nullptr);
    CDelvarProfile* rules = fixture.session->GetProfile();

    // Engine Speed 5000, 5100, 5200 at 10 Hz crosses 5050 once, at 0.1 s.
    auto* shifts = new CMarkerRule(L"Shifts");
    shifts->AddCondition(new CMathMarkerCondition(shifts, L"'Engine Speed' > 5050", L"Shift"));
    (*rules->GetMarkerRules())[L"Shifts"].reset(shifts);
    EXPECT_FALSE(rules->ApplyMarkerRule(L"Missing", layer->GetMarkerBlock()));
    EXPECT_TRUE(rules->ApplyMarkerRule(L"Shifts", layer->GetMarkerBlock()));
    CMarkerGroup* group = layer->GetMarkerBlock()->FindGroup(L"Shifts");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetMarkers().size(), 1u);
    double time = 0;
    group->GetMarkers()[0]->GetAbsoluteTime(time);
    EXPECT_NEAR(time, 1e5, 1.0);

    // The whole log as one range owned by "Log Date, Driver, Venue", the
    // details as the log reader gives them.
    auto* whole = new CRangeRule(L"Whole");
    auto* condition = new CMarkersRangeCondition(L"SOL", L"EOL", L"result = CreateRange(\"All\", \"\");");
    ASSERT_TRUE(whole->AddCondition(condition));
    ASSERT_TRUE(rules->GetRangeRules()->AddRule(whole));
    rules->ApplyRangeRules(layer->GetRangeBlock());
    CRangeGroup* made = nullptr;
    for (const auto& [name, g] : layer->GetRangeBlock()->GetRangeGroups())
        if (name == L"Whole") made = g;
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->GetRanges().size(), 1u);
    CChannelBlock* details = spa->GetDataSource()->GetDetailsChannelBlock();
    auto detail = [&](const char* name) {
        CChannel* channel = nullptr;
        return details->FindChannel(CQualifiedName(name), &channel) ? TextOf(channel) : std::wstring();
    };
    EXPECT_EQ(made->GetRanges().front()->GetOwnerName(), detail("Log Date") + L", " + detail("Driver") + L", Spa");
}
