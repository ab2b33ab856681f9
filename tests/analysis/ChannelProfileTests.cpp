// The session's channel profile over two logs laid out from the log format:
// attaching, the active log, lookups through the main layer, the details and
// the setup sheet, and alias channels re-merged when the aliases change.
#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"
#include "LdTestFile.h"
#include "LdTestUnits.h"
#include "LogFileTestSupport.h"
#include "MessagePump.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/channels/SetupSheetEvents.h"
#include "core/AppContext.h"
#include "core/TextConversion.h"
#include "core/watcher/VxlFileObserver.h"
#include "data/AliasChannel.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/IDataArray.h"
#include "data/ChannelDescriptorAlias.h"
#include "data/DataSource.h"
#include "data/DataTypeRegistry.h"
#include "data/DetailChannel.h"
#include "data/DataLayer.h"
#include "data/ChannelBlock.h"
#include "data/setupsheet/SetupSheetCache.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "markers/rules/MarkerRule.h"
#include "markers/rules/RangeCondition.h"
#include "markers/rules/RangeRule.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/items/MathExpression.h"
#include "mathlang/sources/MathSource.h"
#include "mathlang/sources/MathsDataSource.h"

namespace {

// Fields not set here keep the defaults of LdTestChannel, among them the sample rate. The marker
// rule test counts on that rate being 10 Hz when it works out its crossing time.
LdTestChannel Numeric(int16_t id, const char* name, std::vector<int16_t> samples)
{
    LdTestChannel c;
    c.id = id;
    c.name = name;
    c.samples = std::move(samples);
    return c;
}

// The channel's samples over the whole log; empty without data.
std::vector<float> SamplesOf(CChannel* channel)
{
    std::vector<float> values;
    IDataArray* array = nullptr;
    // A channel that was not found, or one without a layer, has no range to ask for. It yields an
    // empty vector, which a comparison with expected values then reports.
    if (!channel || !channel->GetLayer()) return values;
    channel->GetDataArray(channel->GetLayer()->GetAllRange(), &array);
    if (!array) return values;
    IFloatDataArray* floats = nullptr;
    // QueryInterface adds a reference of its own, so the float view and the array it came from are
    // released separately.
    if (SUCCEEDED(array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&floats)))) {
        for (uint32_t i = 0; i < floats->GetCount(); ++i) {
            float value = 0;
            // A sample that cannot be read becomes -1.0e30 instead of being skipped. The vector
            // keeps its length and later samples keep their positions, so a gap fails the
            // comparison at the right place.
            values.push_back(floats->GetValue(i, value) ? value : -1.0e30f);
        }
        floats->Release();
    }
    array->Release();
    return values;
}

// Maths that makes one channel from a script, with the channel's descriptor:
// a plain one (no setting of its own) or one with a display setting.
enum class OutputDescriptor { Plain, WithSetting };
// The descriptor and the expression are stored in separate blocks and belong together by name, so
// both get the same one. The block owns both afterwards.
void AddMathsChannel(CDataBlock& block, const char* name, const char* script,
                     OutputDescriptor kind = OutputDescriptor::Plain)
{
    auto ownedDescriptor = std::make_unique<CNumericChannelDescriptor>(CQualifiedName(name));
    auto* descriptor = ownedDescriptor.get();
    // Guards the meaning of Plain: if a new descriptor ever began with a property of its own, the
    // tests of plain descriptors would no longer cover that case.
    EXPECT_TRUE(descriptor->GetOwnProperties().IsEmpty());
    if (kind == OutputDescriptor::WithSetting) descriptor->SetDisplayDPS(0);
    block.GetDescriptorBlock()->AddDescriptor(std::move(ownedDescriptor));
    block.GetMathBlock()->GetExpressions().AddItem(std::make_unique<CMathExpression>(CQualifiedName(name), script));
}

std::wstring TextOf(CChannel* channel)
{
    auto* detail = dynamic_cast<CStringDetailChannel*>(channel);
    return detail ? std::wstring(detail->GetValue()) : L"<none>";
}

// Every test starts with two log files on disk and a profile with neither attached. The logs share
// no channel name, so finding "Throttle" or "RPM" tells which log answered.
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
        // No vehicle id is set for this log, and the setup sheet tests use that: its sheet path
        // ends in Unknown.xls, and the sheet for "Car 7" must not reach it.
        monza.channels = {Numeric(1, "RPM", {7000, 7100, 7200})};
        spaPath = logs.WriteFile(L"spa.ld", LdTestFile(spa).Bytes());
        monzaPath = logs.WriteFile(L"monza.ld", LdTestFile(monza).Bytes());
        profile = fixture.session->GetChannelProfile(true);
        profile->SetQuantityMgr(units.Release());
    }
    void TearDown() override
    {
        // The order matters. The session goes first, then the messages still queued are handled
        // while the data type registry is in place, and only then is the registry withdrawn,
        // before the member it points to is destroyed.
        fixture.session = nullptr;
        PumpMessages();
        GetAppContext()->SetDataTypeRegistry(nullptr);
    }
    CSessionChannelProfile::CLoggedItem* Attach(const std::wstring& path) { return OpenLogInto(profile, path); }
    // The alias is completed before it joins the block, because adding a descriptor to the
    // profile's own aliases sets off a merge in every attached log, and that merge should see the
    // finished alias.
    void AddAlias(CChannelDescriptorBlock* block, const char* name, std::vector<const char*> stands)
    {
        auto ownedAlias = std::make_unique<CChannelDescriptorAlias>(CQualifiedName(name));
        auto* alias = ownedAlias.get();
        alias->SetDataTypeName(kFloatTypeName);
        for (const char* s : stands) alias->AddAlias(CQualifiedName(s), -1);
        block->AddDescriptor(std::move(ownedAlias));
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
    // Built from the temporary folder, so it has to be declared after it. Members are destroyed in
    // reverse order, which also keeps the folder until the fixture is gone.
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
    // The same name as a detail of the log, with a different value, so that the text returned
    // shows which of the two blocks was searched first.
    source->GetSetupSheetLayer()->SetStringDetail(L"Venue", L"From the setup sheet", false);

    EXPECT_NE(nullptr, profile->FindChannel(CQualifiedName("Throttle")));    // main layer
    EXPECT_EQ(L"Spa", TextOf(profile->FindChannel(CQualifiedName("Venue"))));  // details before setup sheet
    EXPECT_EQ(L"120", TextOf(profile->FindChannel(CQualifiedName("Spring Rate"))));
    EXPECT_EQ(nullptr, profile->FindChannel(CQualifiedName("RPM")));          // only in the other log
    EXPECT_NE(nullptr, profile->FindDescriptor(CQualifiedName("Engine Speed"), nullptr));
    EXPECT_NE(nullptr, profile->FindDescriptor(CQualifiedName("Venue"), nullptr));

    // A block named by the caller is searched first, the fallbacks after it.
    CChannelBlock* setup = source->GetSetupSheetChannelBlock();
    // The same lookup without a block gave "Spa"; naming the setup sheet's block turns the order
    // round.
    EXPECT_EQ(L"From the setup sheet", TextOf(profile->FindChannel(CQualifiedName("Venue"), setup)));
    EXPECT_EQ(L"120", TextOf(profile->FindChannel(CQualifiedName("Spring Rate"), profile->GetChannelBlock())));

    // A block of another log falls back on that log's details and set-up
    // sheet, never on the active log's.
    CDataLayer* otherMain = monza->GetDataSource()->GetLayer(tstring());
    ASSERT_NE(nullptr, otherMain);
    EXPECT_EQ(L"Monza", TextOf(profile->FindChannel(CQualifiedName("Venue"), otherMain->GetChannelBlock())));
    EXPECT_EQ(nullptr, profile->FindChannel(CQualifiedName("Spring Rate"), otherMain->GetChannelBlock()));
    // With no block given, the search uses the active log, which has the setting. The next two
    // lookups name the other log's block and must find nothing, by name or by title.
    EXPECT_NE(nullptr, profile->FindDescriptor(CQualifiedName("Spring Rate"), nullptr));
    EXPECT_EQ(nullptr, profile->FindDescriptor(CQualifiedName("Spring Rate"), otherMain->GetDescriptorBlock()));
    EXPECT_EQ(nullptr, profile->FindDescriptorByTitle(L"Spring Rate", otherMain->GetDescriptorBlock()));

    // Removing the active log makes the next one active.
    std::unique_ptr<CSessionChannelProfile::CItem> removed = profile->RemoveItem(spa);
    ASSERT_EQ(spa, removed.get());
    EXPECT_EQ(monza, profile->GetActiveItem());
    EXPECT_EQ(L"Monza", TextOf(profile->FindChannel(CQualifiedName("Venue"))));
    EXPECT_NE(nullptr, profile->FindChannel(CQualifiedName("RPM")));
    removed.reset();
    removed = profile->RemoveItem(monza);
    ASSERT_EQ(monza, removed.get());
    // With no log left there is no active item, and lookups return null instead of failing.
    EXPECT_EQ(nullptr, profile->GetActiveItem());
    EXPECT_EQ(nullptr, profile->FindChannel(CQualifiedName("Venue")));
}

TEST_F(ChannelProfileTest, EditingTheProfilesAliasesReMergesEveryLogButACloneDoesNot)
{
    auto* spa = Attach(spaPath);
    auto* monza = Attach(monzaPath);
    ASSERT_TRUE(spa && monza);
    // Each attached log has been merged once, hence 2. The later checks on aliases and maths add
    // to these counts, so they hold however many merges attaching needed.
    const CSessionChannelProfile::MergeCounts before = profile->GetMergeCounts();
    EXPECT_EQ(2, before.globalMaths);
    EXPECT_EQ(2, before.setupSheet);

    AddAlias(profile->GetAliases(), "Speed", {"RPM", "Engine Speed"});
    EXPECT_EQ("Engine Speed", AliasTarget("Speed"));
    // Two more means one merge for each attached log, not one for the active log alone. The maths
    // are merged again too, while the setup sheets are left as they were.
    EXPECT_EQ(before.aliases + 2, profile->GetMergeCounts().aliases);
    EXPECT_EQ(before.globalMaths + 2, profile->GetMergeCounts().globalMaths);
    EXPECT_EQ(before.localMaths + 2, profile->GetMergeCounts().localMaths);
    EXPECT_EQ(before.setupSheet, profile->GetMergeCounts().setupSheet);   // not re-merged
    profile->SetActiveItem(monza);
    EXPECT_EQ("RPM", AliasTarget("Speed"));

    // The clone is a separate block that the profile does not follow: a descriptor added to it
    // starts no merge and cannot be found through the profile.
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
    // The path is upper-cased to show that files are matched without regard to case, so one log
    // cannot count as two through its spelling.
    EXPECT_TRUE(profile->ContainsFile(tstring(spaPath).ToUpper()));
    EXPECT_EQ(spa, profile->FindItem(spa->GetDataBlock()));

    auto* monza = Attach(monzaPath);
    ASSERT_NE(nullptr, monza);
    const std::wstring sheets = fixture.project->GetSetupSheetsFolder();
    // The file name is the vehicle id from the log's details. A log without one gets "Unknown", so
    // such logs share a single sheet path.
    EXPECT_EQ(sheets + L"\\Car 7.xls", profile->GetSetupSheetPath(spa->GetDataSource()->GetDetailsChannelBlock()));
    EXPECT_EQ(sheets + L"\\Unknown.xls", profile->GetSetupSheetPath(monza->GetDataSource()->GetDetailsChannelBlock()));

    // The item is never added to the profile. A failed Open has to leave it without a data block,
    // so callers can test for null instead of meeting a half-opened log.
    CSessionChannelProfile::CLoggedItem missing(logs.File(L"missing.ld"), nullptr);
    EXPECT_FALSE(missing.Open(profile->GetQuantityMgr(), profile->GetImportMap(), 0));
    EXPECT_EQ(nullptr, missing.GetDataBlock());
}

TEST_F(ChannelProfileTest, ACachedSheetWhoseWorkbookWentIsDroppedAndTheSheetsReMerged)
{
    const std::wstring sheets = fixture.project->GetSetupSheetsFolder();
    // Kept has both a workbook and a cache file, Gone only a cache file. Both are in place before
    // the log is attached, so the watcher finds this state at its start.
    WriteFileAt(sheets + L"\\Kept.xls", "workbook");
    WriteFileAt(sheets + L"\\Cache\\Kept.vss", "cache");
    WriteFileAt(sheets + L"\\Cache\\Gone.vss", "cache");
    auto* spa = Attach(spaPath);
    ASSERT_NE(nullptr, spa);
    ASSERT_NE(nullptr, profile->GetSetupSheetObserver());
    // Taken before the loop below pumps messages, as the re-merge is delivered by one; the count
    // is what ends the wait.
    const int merged = profile->GetMergeCounts().setupSheet;
    // The watcher's thread brings the cache up to date; the re-merge comes
    // through the message loop.
    for (int wait = 0; wait < 100 && profile->GetMergeCounts().setupSheet == merged; ++wait) {
        // Returns as soon as a message arrives and after 50 ms at the latest. A hundred rounds of
        // idle waiting thus come to about five seconds before the checks below fail.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        PumpMessages();
    }
    EXPECT_FALSE(Exists(sheets + L"\\Cache\\Gone.vss"));
    EXPECT_TRUE(Exists(sheets + L"\\Cache\\Kept.vss"));
    // Exactly one more: dropping the stale cache file leads to a single merge, and the cache file
    // that was kept causes none of its own.
    EXPECT_EQ(merged + 1, profile->GetMergeCounts().setupSheet);
}

TEST_F(ChannelProfileTest, AnAttachedLogGetsItsVehiclesCachedSetupSheet)
{
    const std::wstring sheets = fixture.project->GetSetupSheetsFolder();
    setupsheet::CacheContent content;
    setupsheet::CachedValue wing;
    wing.kind = setupsheet::CachedValue::Kind::Text;
    wing.text = "high";
    content.dates.push_back({0.0, {{"Wing", wing}}});
    // The cache file needs its workbook beside it, since a cache file without one is deleted when
    // the watcher brings the folder up to date.
    WriteFileAt(sheets + L"\\Car 7.xls", "workbook");
    ASSERT_TRUE(setupsheet::WriteCacheFile(sheets + L"\\Cache\\Car 7.vss", setupsheet::EncodeCache(content)));

    for (const std::wstring& path : {spaPath, monzaPath}) {
        auto* item = Attach(path);
        ASSERT_NE(nullptr, item);
        CChannel* channel = nullptr;
        const bool found = item->GetDataSource()->GetSetupSheetChannelBlock()->FindChannel(CQualifiedName("Wing"), &channel);
        // Only the log of "Car 7" has the sheet; merging again keeps one value.
        EXPECT_EQ(path == spaPath, found);
        // Merging a second time must replace the sheet's values. Were they appended, the count for
        // "Car 7" would be 2 instead of 1.
        profile->ReloadSetupSheets();
        EXPECT_EQ(path == spaPath ? 1 : 0, item->GetDataSource()->GetSetupSheetChannelBlock()->GetChannelCount());
    }
}

TEST_F(ChannelProfileTest, TheWatcherMergesChangedWorkbooksThroughTheScript)
{
    const std::wstring sheets = fixture.project->GetSetupSheetsFolder();
    WriteFileAt(sheets + L"\\Car 7.xls", "workbook");
    WriteFileAt(sheets + L"\\Car 7.xlsx", "not a workbook of ours");
    // The script leaves early when the checksum in the cache equals the workbook's. Otherwise it
    // adds one value and writes the cache, which is why the first UpdateCache below reports a
    // change and the second does not.
    const std::wstring script = logs.WriteFile(L"SetupSheet.vbs",
        "Sub Merge\r\n"
        "  If SetupSheetFile.MD5 = SetupSheetFile.ExcelFileMD5 Then Exit Sub\r\n"
        "  SetupSheetFile.Add(0).Add(\"Wing\").SetStringValue \"high\"\r\n"
        "  SetupSheetFile.Write\r\n"
        "End Sub\r\n");
    auto* spa = Attach(spaPath);
    ASSERT_NE(nullptr, spa);

    // Used here without a watcher, so UpdateCache runs directly on the test's thread and needs no
    // waiting. Nothing else owns the object, so the test ends it with Delete.
    auto* events = new CSetupSheetFileEvents(profile, sheets, script);
    EXPECT_TRUE(events->UpdateCache());
    EXPECT_TRUE(Exists(sheets + L"\\Cache\\Car 7.vss"));
    EXPECT_FALSE(Exists(sheets + L"\\Cache\\Car 7.xlsx.vss"));
    EXPECT_FALSE(events->UpdateCache());   // the workbook did not change
    events->Delete();

    // UpdateCache only brought the cache file up to date; the attached log sees the new value once
    // the sheets are reloaded.
    profile->ReloadSetupSheets();
    CChannel* channel = nullptr;
    EXPECT_TRUE(spa->GetDataSource()->GetSetupSheetChannelBlock()->FindChannel(CQualifiedName("Wing"), &channel));
}

TEST_F(ChannelProfileTest, TheWatchersScriptErrorsReachTheLogOnTheUIThread)
{
    // The log manager belongs to the UI thread; the merge runs on the watcher's.
    const std::wstring sheets = fixture.project->GetSetupSheetsFolder();
    WriteFileAt(sheets + L"\\Car 7.xls", "workbook");
    // The error is raised on the script's second line, which is the number expected in the message
    // as "SetupSheet.vbs(2): ".
    const std::wstring script = logs.WriteFile(L"SetupSheet.vbs", "Sub Merge\r\n  Err.Raise 5\r\nEnd Sub\r\n");
    platform::ComPtr<TestLogMgr> log = platform::MakeComObject<TestLogMgr>();
    GetAppContext()->SetLogMgr(log.Get());
    {
        // The watcher lives in an inner scope so that it is destroyed while the log manager is
        // still set. No log is attached; the workbook in the folder is enough to run the script.
        CVxlFileObserver watcher(new CSetupSheetFileEvents(profile, sheets, script));
        watcher.SetSettleDelay(100);
        watcher.AddFolder(sheets, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE);
        // Waiting has to pump messages, because the error travels from the watcher's thread to
        // this one through the message loop. A plain sleep would never see it.
        EXPECT_TRUE(PumpUntil([&] { return !log->messages.empty(); }, 20000));
    }
    GetAppContext()->SetLogMgr(nullptr);
    // One failed merge gives one message; the text and the thread are checked on that entry, so an
    // empty list must stop the test first.
    ASSERT_EQ(1u, log->messages.size());
    EXPECT_NE(std::wstring::npos, log->messages[0].text.find(L"SetupSheet.vbs(2): ")) << ToUtf8(log->messages[0].text);
    EXPECT_EQ(GetCurrentThreadId(), log->messages[0].thread);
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
    shifts->AddCondition(std::make_unique<CMathMarkerCondition>(shifts, L"'Engine Speed' > 5050", L"Shift"));
    (*rules->GetMarkerRules())[L"Shifts"].reset(shifts);
    // A name with no rule returns false, which sets it apart from a rule that ran.
    EXPECT_FALSE(rules->ApplyMarkerRule(L"Missing", layer->GetMarkerBlock()));
    EXPECT_TRUE(rules->ApplyMarkerRule(L"Shifts", layer->GetMarkerBlock()));
    CMarkerGroup* group = layer->GetMarkerBlock()->FindGroup(L"Shifts");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetMarkers().size(), 1u);
    double time = 0;
    group->GetMarkers()[0]->GetAbsoluteTime(time);
    // Times are in microseconds: the second sample at 10 Hz lies at 0.1 s, which is 1e5. The
    // tolerance is one microsecond.
    EXPECT_NEAR(time, 1e5, 1.0);

    // The whole log as one range owned by "Log Date, Driver, Venue", the
    // details as the log reader gives them.
    auto whole = std::make_unique<CRangeRule>(L"Whole");
    // The range runs from the marker SOL to the marker EOL, and the script makes one range between
    // them. Its second argument is empty, yet the range is expected to have an owner name made
    // from the log's details.
    ASSERT_NE(whole->AddCondition(std::make_unique<CMarkersRangeCondition>(
                  L"SOL", L"EOL", L"result = CreateRange(\"All\", \"\");")),
              nullptr);
    ASSERT_NE(rules->GetRangeRules()->AddRule(std::move(whole)), nullptr);
    rules->ApplyRangeRules(layer->GetRangeBlock());
    CRangeGroup* made = nullptr;
    for (const auto& [name, g] : layer->GetRangeBlock()->GetRangeGroups())
        if (name == L"Whole") made = g.get();
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->GetRanges().size(), 1u);
    CChannelBlock* details = spa->GetDataSource()->GetDetailsChannelBlock();
    // Date and driver are read from the log rather than written out here, so the expected text
    // follows the test log's defaults. Only the venue is fixed by this test.
    auto detail = [&](const char* name) {
        CChannel* channel = nullptr;
        return details->FindChannel(CQualifiedName(name), &channel) ? TextOf(channel) : std::wstring();
    };
    EXPECT_EQ(made->GetRanges().front()->GetOwnerName(), detail("Log Date") + L", " + detail("Driver") + L", Spa");
}

// A maths file of the session is global maths: every log gets its channels
// in a block named after the file. A log's own maths (from its side file)
// stay with that log. Each channel is calculated from the inputs of its own
// log, whichever log is active. Output descriptors without a setting of
// their own survive the side file and the maths file. A maths file that
// leaves the profile takes its channels with it at the next merge.
TEST_F(ChannelProfileTest, GlobalMathsReachEveryLogAndLocalMathsStayWithTheirOwn)
{
    {
        // The inner scope closes this data source before the same log is attached below, where the
        // saved maths are read back from the side file.
        CMathsDataSource spa;
        ASSERT_TRUE(spa.Open(spaPath, 0x0C, profile->GetQuantityMgr(), nullptr));
        AddMathsChannel(spa, "Revs Plus", "'Engine Speed' + 1");
        ASSERT_TRUE(spa.Save());   // into spa.ldx
    }
    const std::wstring doublesPath = logs.File(L"Doubles.xml");
    {
        CMathSource doubles;
        AddMathsChannel(doubles, "Double Throttle", "'Throttle' * 2", OutputDescriptor::WithSetting);
        AddMathsChannel(doubles, "Double RPM", "'RPM' * 2");
        ASSERT_TRUE(doubles.Export(doublesPath));
    }
    auto made = std::make_unique<CSessionChannelProfile::CMathItem>(doublesPath);
    // AddItem takes ownership, so the plain pointer is kept for the checks and for the removal at
    // the end. It is valid while the profile, or the removed item, holds the object.
    CSessionChannelProfile::CMathItem* doubles = made.get();
    profile->AddItem(std::move(made));
    ASSERT_EQ(doubles->GetMathBlock()->GetParent(), profile->GetMaths());
    // The block is named after the file without folder or extension, and the same name is looked
    // up later under each log's maths.
    EXPECT_EQ(L"Doubles", doubles->GetMathBlock()->GetName());

    auto* spa = Attach(spaPath);
    auto* monza = Attach(monzaPath);
    ASSERT_TRUE(spa && monza);
    CDataLayer* spaLayer = spa->GetDataSource()->GetLayer(tstring());
    CDataLayer* monzaLayer = monza->GetDataSource()->GetLayer(tstring());
    ASSERT_TRUE(spaLayer && monzaLayer);

    // The values follow from the logged samples: RPM 7000 doubled is 14000, Engine Speed 5000 plus
    // one is 5001, Throttle 10 doubled is 20. The last row checks that one log's own maths are
    // absent from the other.
    const struct {
        CDataLayer* layer;
        const wchar_t* block;   // its block under the layer's "Maths", none when absent
        const char* name;
        std::vector<float> values;
    } cases[] = {
        {monzaLayer, L"Doubles", "Double RPM", {14000, 14200, 14400}},
        {spaLayer, L"Local", "Revs Plus", {5001, 5101, 5201}},
        {spaLayer, L"Doubles", "Double Throttle", {20, 40, 60}},
        {monzaLayer, nullptr, "Revs Plus", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The other log is the active one: the inputs still come from the
        // channel's own log.
        profile->SetActiveItem(c.layer == spaLayer ? static_cast<CSessionChannelProfile::CItem*>(monza) : spa);
        // The channel is looked up twice, from the layer's top block and inside the named maths
        // block. Both must give the same object, so the channel is reachable by name and also sits
        // in the right block.
        CChannel* channel = nullptr;
        c.layer->GetChannelBlock()->FindChannel(CQualifiedName(c.name), &channel);
        if (!c.block) {
            EXPECT_EQ(nullptr, channel);
            continue;
        }
        CChannelBlock* block = nullptr;
        ASSERT_TRUE(c.layer->GetMathsChannelBlock()->FindBlock(c.block, &block));
        CChannel* inBlock = nullptr;
        ASSERT_TRUE(block->FindChannel(CQualifiedName(c.name), &inBlock));
        EXPECT_EQ(channel, inBlock);
        EXPECT_EQ(c.values, SamplesOf(channel));
    }
    // The profile's lookups answer from the active log.
    profile->SetActiveItem(spa);
    EXPECT_NE(nullptr, profile->FindChannel(CQualifiedName("Double Throttle")));
    EXPECT_NE(nullptr, profile->FindChannel(CQualifiedName("Revs Plus")));

    // The removed item is held until the merge is done, because the logs still carry channels made
    // from its maths. MergeAll takes those out, and only then is the item destroyed.
    std::unique_ptr<CSessionChannelProfile::CItem> removed = profile->RemoveItem(doubles);
    EXPECT_EQ(2u, profile->GetMaths()->GetChildren().size());   // the session's temporary and internal maths
    profile->MergeAll();
    removed.reset();
    EXPECT_EQ(nullptr, profile->FindChannel(CQualifiedName("Double Throttle")));
    CChannelBlock* gone = nullptr;
    EXPECT_FALSE(monzaLayer->GetMathsChannelBlock()->FindBlock(L"Doubles", &gone));
    // The full merge must also leave the log's own maths in place and still calculating, though
    // the global maths beside them are gone.
    EXPECT_EQ((std::vector<float>{5001, 5101, 5201}), SamplesOf(profile->FindChannel(CQualifiedName("Revs Plus"))));
}
