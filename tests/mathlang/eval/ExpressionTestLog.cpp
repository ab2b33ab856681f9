/*
 * Builds the world the expression tests run in: a small log is written to a temporary file, opened
 * into a data source with a profile and units, and cut into three laps at two beacons. Tests then
 * add expressions, call MergeMaths, look up the computed channel with Output and read it through
 * Samples. Set-up stops at the first failed check, since later steps use what earlier ones
 * produced. Tear-down takes the source and the profile apart before it withdraws the log and
 * preferences managers.
 */
#include "ExpressionTestLog.h"

#include "data/DataLayer.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/RangeBlock.h"
#include "markers/rules/BeaconMarkerRule.h"
#include "mathlang/constants/MathBlock.h"

namespace {

LdTestChannel Channel(int16_t id, const char* name, const char* unit, const std::vector<int16_t>& samples, int16_t rate)
{
    LdTestChannel channel;
    channel.id = id;
    channel.name = name;
    channel.unit = unit;
    channel.rate = rate;
    channel.samples = samples;
    return channel;
}

IQuantityMgr* ExpressionUnits()
{
    IQuantityMgr* manager = nullptr;
    if (!CreateQuantityMgr(&manager)) return nullptr;
    IQuantity* none = manager->AddQuantity("", L"None", "");
    if (none) none->AddUnit(L"None", "", L"");
    IQuantity* rotation = manager->AddQuantity("rpm", L"Rotation", "s-1");
    if (rotation) {
        rotation->AddUnit(L"rpm", "rpm", L"rpm");
        if (IUnit* rps = rotation->AddUnit(L"rps", "rps", L"rps")) rps->SetConversion(1.0f / 60.0f, 0);
    }
    IQuantity* ratio = manager->AddQuantity("%", L"Ratio", "");
    if (ratio) ratio->AddUnit(L"%", "%", L"%");
    IQuantity* speed = manager->AddQuantity("m/s", L"Speed", "m.s-1");
    if (speed) {
        speed->AddUnit(L"m/s", "m/s", L"m/s");
        // Wheel Speed is logged in km/h, so a script asking for it in m/s depends on this factor:
        // 36 km/h is 10 m/s.
        if (IUnit* kmh = speed->AddUnit(L"km/h", "km/h", L"km/h")) kmh->SetConversion(3.6f, 0);
    }
    return manager;
}

// Two lap beacons that the log reader places at 1 s and 2 s (the set-up
// checks the lap lengths).
std::vector<int16_t> LapBeacons()
{
    std::vector<int16_t> words = BeaconWords(1, 1000, 1);
    const std::vector<int16_t> second = BeaconWords(2, 1000, 1);
    words.insert(words.end(), second.begin(), second.end());
    return words;
}

}  // namespace

void ExpressionLogTest::SetUp()
{
    m_log = platform::MakeComObject<TestLogMgr>();
    m_prefs = platform::MakeComObject<TestPrefsMgr>();
    GetAppContext()->SetLogMgr(m_log.Get());
    GetAppContext()->SetPrefsMgr(m_prefs.Get());
    m_profile = std::make_unique<CMathsChannelProfile>();
    // The units have to be in the profile before the log is opened, because Open is given the
    // profile's quantity manager.
    m_profile->SetQuantityMgr(ExpressionUnits());
    m_source = std::make_unique<TestLogSource>();
    m_source->SetProfile(m_profile.get());
    m_profile->SetActiveDataSource(m_source.get());

    LdTestLog log = EveryDetailLog();
    log.channels = {
        Channel(1, "Engine Speed", "rpm", kEngineSpeed, 10),
        Channel(2, "Throttle Pos", "%", kThrottlePos, 10),
        Channel(3, "Wheel Speed", "km/h", kWheelSpeed, 20),
        Channel(4, "Flags", "", kFlagWords, 10),
        Channel(110, "Beacon", "", LapBeacons(), 10),
    };
    log.beaconNumber = 0;
    // Index 3 is Flags by its place in the list above; reordering the list would put these
    // settings on another channel.
    log.channels[3].kind = 0;
    log.channels[3].multiplier = 0x0004;
    log.channels[3].lowest = 0;
    log.channels[3].highest = 8;
    ASSERT_TRUE(m_source->Open(m_folder.WriteFile(L"maths.ld", LdTestFile(log).Bytes()), 0x0C,
                               m_profile->GetQuantityMgr(), nullptr));
    m_layer = m_source->GetLayer(tstring());
    ASSERT_NE(m_layer, nullptr);
    ASSERT_NE(All(), nullptr);
    // The beacons at 1 s and 2 s become lap markers, and the laps lie
    // between the start, the two markers and the end.
    CBeaconMarkerRule beaconRule;
    ASSERT_EQ(beaconRule.Apply(m_layer->GetMarkerBlock()), 2);
    CMarkerGroup* beacons = m_layer->GetMarkerBlock()->FindGroup(L"Beacons");
    ASSERT_NE(beacons, nullptr);
    const std::vector<CMarker*> markers = {All()->GetStartMarker(), beacons->GetMarkers()[0],
                                           beacons->GetMarkers()[1], All()->GetEndMarker()};
    CRangeBlock* ranges = m_layer->GetRangeBlock();
    // Four boundaries give three laps, each ending on the marker where the next begins: index 1
    // makes Lap 2 from markers[1] to markers[2].
    for (int lap = 0; lap < 3; ++lap)
        ranges->AddRange(L"Laps", ranges->CreateRange(FormatString(L"Lap %d", lap + 1), markers[lap], markers[lap + 1]));
    m_laps = ranges->FindRangeGroup(L"Laps");
    ASSERT_NE(m_laps, nullptr);
    ASSERT_EQ(m_laps->GetRanges().size(), 3u);
    // Range times are in microseconds, so this checks that each lap lasts one second.
    for (int lap = 1; lap <= 3; ++lap)
        ASSERT_DOUBLE_EQ(Lap(lap)->GetEndTime() - Lap(lap)->GetStartTime(), 1000000.0) << lap;
}

void ExpressionLogTest::TearDown()
{
    // The source goes first because it was given a plain pointer to the profile.
    m_source.reset();
    m_profile.reset();
    GetAppContext()->SetLogMgr(nullptr);
    GetAppContext()->SetPrefsMgr(nullptr);
    PumpMessages();
}

void ExpressionLogTest::AddDescriptor(const char* name)
{
    m_source->GetDescriptorBlock()->AddDescriptor(std::make_unique<CNumericChannelDescriptor>(CQualifiedName(name)));
}

// The maths block owns the item; the returned pointer is for further settings, such as
// SetSampleRate, and must not be deleted.
CMathExpression* ExpressionLogTest::AddExpression(const char* name, const std::string& script, const char* unit)
{
    AddDescriptor(name);
    auto item = new CMathExpression(CQualifiedName(name), script);
    item->SetUnit(unit);
    m_source->GetMathBlock()->GetExpressions().AddItem(std::unique_ptr<CMathItem>(item));
    return item;
}

// Searches the local block only, so a maths output named like a logged channel is found and not
// the logged one. Null if the block or the channel is absent, or if the channel is not a maths
// channel.
CMathChannel* ExpressionLogTest::Output(const char* name)
{
    CChannelBlock* local = m_layer->GetLocalChannelBlock();
    CChannel* channel = nullptr;
    if (!local || !local->FindChannel(CQualifiedName(name), &channel)) return nullptr;
    return dynamic_cast<CMathChannel*>(channel);
}

std::vector<float> ExpressionLogTest::Samples(CChannel* channel, CRange* range, int* status)
{
    std::vector<float> values;
    IDataArray* array = nullptr;
    // -1 stands for a null channel, so a failed lookup shows up in the status too.
    const int answer = channel ? channel->GetDataArray(range, &array) : -1;
    if (status) *status = answer;
    if (!array) return values;
    IFloatDataArray* floats = nullptr;
    if (SUCCEEDED(array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&floats)))) {
        for (uint32_t i = 0; i < floats->GetCount(); ++i) {
            float value = 0;
            // An invalid sample keeps its place as kInvalid, so indexes still line up with the
            // expected list.
            values.push_back(floats->GetValue(i, value) ? value : kInvalid);
        }
        floats->Release();
    }
    array->Release();
    return values;
}
