/*
 * Builds logs field by field, opens them and checks what the reader makes of them: details,
 * channels, sample values, times, the fix-ups for certain devices, and the arrays that hold the
 * samples. Most tests fill a log description, turn it into bytes, open it and ask the resulting
 * source. The open flags decide what is read: 0x08 the channels, 0x10 the lap information, 0x20
 * the drag run. Times are in microseconds. Arrays from GetDataArray come with a reference that the
 * test must release, and they may outlive their source.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LdTestFile.h"
#include "DetailText.h"
#include "LogFileTestSupport.h"
#include "core/TextConversion.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/DataArrays.h"
#include "data/DataLayer.h"
#include "data/DetailChannel.h"
#include "data/IDataType.h"
#include "data/files/ImportMap.h"
#include "data/ldfile/LdTextFields.h"
#include "data/ldfile/LogFileReader.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"

namespace {

using vxlver0::CLogFileReader;

// Gives null both for a channel that is absent and for a log without a main layer, so tests can
// check for absence without guarding first.
CChannel* Channel(CDataSource* source, const char* name)
{
    CDataLayer* main = source->GetLayer(tstring());
    return main ? main->FindChannel(CQualifiedName(name)) : nullptr;
}

// Leaves the remaining fields at their defaults: a measured channel with neutral scaling, no time
// offset and the full 16-bit range as valid, so the values read equal the words given.
LdTestChannel Numeric(int16_t id, const char* name, const char* unit, std::vector<int16_t> samples, int16_t rate = 10)
{
    LdTestChannel c;
    c.id = id;
    c.name = name;
    c.unit = unit;
    c.rate = rate;
    c.samples = std::move(samples);
    return c;
}

// Id 110 is what makes the record a beacon. The reader renames it "Beacon (Internal)" and, on a
// read of the channels, adds an integer companion named "Beacon".
LdTestChannel Beacon(std::vector<int16_t> words, int16_t rate = 10)
{
    LdTestChannel c = Numeric(110, "Beacon", "", std::move(words), rate);
    return c;
}

// Every section detail plus one scaled channel and one beacon. The beacon group says count 5, 500
// ms and id 2, which later tests look for.
LdTestLog FullLog()
{
    LdTestLog log = EveryDetailLog();
    log.channels = {
        Numeric(1, "Oil (Pres)", "kPa", {1234, 1240, -5, 0}),
        Beacon(BeaconWords(5, 500, 2)),
    };
    // One decimal place: the word 1234 reads as 123.4.
    log.channels[0].exponent = 1;
    return log;
}

TEST_F(LogFileTest, FullReadGivesEveryDetail)
{
    CDataSource* source = Open(LdTestFile(FullLog()).Bytes());
    ASSERT_NE(source, nullptr);
    struct Case { const wchar_t* name; tstring text; } cases[] = {
        {L"File Name", L"test.ld"},
        {L"Driver", L"A. Driver"},
        {L"Vehicle Id", L"Car 7b"},        // the vehicle section is read after the header
        {L"Engine Id", L"E2"},
        {L"Session", L"Practice 1"},       // the event section decides
        {L"Venue", L"Silverstone"},
        {L"Log Date", FormatLogDate("23/07/2006")},
        {L"Log Time", FormatLogTime("14:05:59")},
        {L"Log Time And Date", FormatLogDate("23/07/2006") + L"  " + FormatLogTime("14:05:59")},
        {L"Short Comment", L"Shakedown"},
        {L"Device Type", L"Kesh"},
        {L"Device Serial", L"12345"},
        {L"Device Version", L"1.50"},
        {L"Event", L"Test Day"},
        {L"Long Comment", L"Dry, \u00e9t\u00e9"},
        {L"Venue Comment", L"National"},
        {L"Venue Type", L"Cross Over"},
        {L"Venue Length", L"2638.000 [m]"},
        {L"Venue Best Lap", L"61.234 [s]"},
        {L"Vehicle Desc", L"Formula"},
        {L"Vehicle Weight", L"650.000 [kg]"},
        {L"Fuel Tank Capacity", L"70.5 [l]"},
        {L"Vehicle Type", L"Single seater"},
        {L"Vehicle Drive Type", L"RWD"},
        {L"Diff Ratio", L"3.500"},
        {L"Gear 1", L"2.917"},
        {L"Gear 2", L"<none>"},            // a field of 0 gives no detail
        {L"Vehicle Track", L"1500.00 [mm]"},
        {L"Vehicle Wheelbase", L"<none>"},
        {L"Vehicle Laps/Tank", L"30"},
        {L"Sky", L"Sunny"},
        {L"Air Temp", L"21.5 [C]"},
        {L"Track Temp", L"<none>"},        // not a number
        {L"Wind Speed", L"3.0 [m/s]"},
        {L"Run Name", L"<none>"},          // drag runs only on request
    };
    for (const auto& c : cases) EXPECT_EQ(DetailText(source, c.name), c.text) << c.name;
    // No device fix-up applies to this log, so its times stay unscaled.
    EXPECT_EQ(source->GetTimeScale(), 1.0f);
    // The title is put together from venue, driver, date and time, short comment and the file name
    // in brackets.
    EXPECT_EQ(source->GetName(),
              L"Silverstone, A. Driver, " + FormatLogDate("23/07/2006") + L" " + FormatLogTime("14:05:59") + L", Shakedown [test.ld]");
}

TEST_F(LogFileTest, MeasuredChannelsLoadTheirSamplesOnDemand)
{
    LdTestLog log = FullLog();
    LdTestChannel status = Numeric(2, "Flags", "", {5, 3, 4, 9}, 10);
    status.kind = 0;
    // For a status channel the multiplier is the mask: a sample is 1 when bit 0x0004 is set in its
    // word.
    status.multiplier = 0x0004;
    status.lowest = 0;
    // Words above 8 are not valid, which the last sample, 9, puts to use.
    status.highest = 8;
    // Goes in between the two existing channels, so the beacon moves from index 1 to index 2.
    log.channels.insert(log.channels.begin() + 1, status);
    log.channels[0].timeOffset = 50000;
    log.channels[2].timeOffset = 20000;   // the beacon's
    CDataSource* source = Open(LdTestFile(log).Bytes());
    ASSERT_NE(source, nullptr);

    // The name is cleaned of apostrophes; "(" and ")" are not.
    CChannel* oil = Channel(source, "Oil (Pres)");
    ASSERT_NE(oil, nullptr);
    EXPECT_EQ(oil->GetStatus(), 0);
    EXPECT_EQ(oil->GetRate(), 10.0);
    EXPECT_EQ(oil->GetDescriptor()->GetDataTypeName(), "Vexlo.Float");
    EXPECT_EQ(oil->GetDescriptor()->GetDisplayUnitName(), "kPa");
    EXPECT_EQ(oil->GetDescriptor()->GetDisplayDPS(), 1);
    // Mode 3 is what a measured channel gets when no table entry says otherwise; the tests of the
    // channel map and the bit table show other modes.
    EXPECT_EQ(oil->GetDescriptor()->GetInterpolationMode(), 3);
    const std::vector<float> values = ChannelValues(oil);
    ASSERT_EQ(values.size(), 4u);
    // Words divided by 10 because of the exponent 1, hence the comparison with a float tolerance.
    EXPECT_FLOAT_EQ(values[0], 123.4f);
    EXPECT_FLOAT_EQ(values[1], 124.0f);
    EXPECT_FLOAT_EQ(values[2], -0.5f);
    IDataArray* array = nullptr;
    ASSERT_EQ(oil->GetDataArray(nullptr, &array), 0);
    EXPECT_EQ(array->GetStartTime(), 50000.0);   // the record's time offset
    EXPECT_EQ(array->GetEndTime(), 450000.0);    // 4 samples at 10 Hz from the log start
    array->Release();

    CDataLayer* main = source->GetLayer(tstring());
    // Checks the status block first, so that a log without status channels ends in the null check
    // below.
    CChannel* flags = main->GetStatusChannelBlock()->GetChannelCount() ? main->FindChannel(CQualifiedName("Flags")) : nullptr;
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags->GetChannelBlock(), main->GetStatusChannelBlock());
    EXPECT_EQ(flags->GetDescriptor()->GetDataTypeName(), "Vexlo.Integer");
    // Samples that are not valid come back from this helper as NaN.
    const std::vector<float> bits = ChannelValues(flags);
    ASSERT_EQ(bits.size(), 4u);
    EXPECT_EQ(bits[0], 1.0f);   // 5 & 4
    EXPECT_EQ(bits[1], 0.0f);   // 3 & 4
    EXPECT_EQ(bits[2], 1.0f);
    EXPECT_TRUE(std::isnan(bits[3]));   // 9 lies beyond the highest raw value
    EXPECT_TRUE(static_cast<CBitChannel*>(flags)->IsActive());

    // The beacon channel and its integer companion.
    CChannel* beacon = Channel(source, "Beacon (Internal)");
    ASSERT_NE(beacon, nullptr);
    // The renamed beacon channel starts out disabled; its companion below carries the plain words.
    EXPECT_FALSE(beacon->IsEnabled());
    ASSERT_EQ(beacon->GetDataArray(nullptr, &array), 0);
    EXPECT_EQ(array->GetStartTime(), 20000.0);   // the log's span moved by the record's time offset
    EXPECT_EQ(array->GetEndTime(), 420000.0);
    IBeaconDataArray* beacons = nullptr;
    // QueryInterface adds a reference of its own, so the beacon interface and the array are each
    // released once below.
    ASSERT_TRUE(SUCCEEDED(array->QueryInterface(__uuidof(IBeaconDataArray), reinterpret_cast<void**>(&beacons))));
    ASSERT_EQ(beacons->GetCount(), 1u);
    BeaconPair pair;
    beacons->GetValue(0, pair);
    // The pair is the beacon's count and its id, 5 and 2 as built in FullLog.
    EXPECT_EQ(pair, BeaconPair(5, 2));
    // The 500 ms from the beacon's own words. The record's time offset of 20000 moves the array's
    // span but not this time.
    EXPECT_EQ(beacons->GetSampleTime(0), 500000.0);
    beacons->Release();
    array->Release();
    CChannel* companion = Channel(source, "Beacon");
    ASSERT_NE(companion, nullptr);
    EXPECT_EQ(companion->GetDescriptor()->GetDataTypeName(), "Vexlo.Integer");
    // One value for each of the four words of the beacon group, not one for each beacon.
    EXPECT_EQ(ChannelValues(companion).size(), 4u);

    // The start and end of the log come from the first channel that is not
    // the beacon.
    CRange* all = main->GetAllRange();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->GetStartMarker()->GetClassName(), L"SOL");
    EXPECT_EQ(all->GetEndMarker()->GetClassName(), L"EOL");
    EXPECT_TRUE(all->GetEndMarker()->IsEndLimit());
    // Four samples at 10 Hz. The oil channel's own offset of 50000 does not lengthen the log.
    EXPECT_EQ(all->GetEndTime(), 400000.0);
    // A well-formed log must not cause a single message; the conditional avoids reading the first
    // message of an empty list.
    EXPECT_EQ(m_log->messages.size(), 0u) << (m_log->messages.empty() ? L"" : m_log->messages[0].text);
}

// An exported lap's samples begin a little after its own start: there the
// distance is its first sample's (not its last), and past the data its last.
TEST_F(LogFileTest, DistancesOutsideTheSamplesAreTheNearestSamples)
{
    LdTestLog log;
    // The speed channel comes first and starts at 0, so it sets the length of the log: 10 samples
    // at 10 Hz are 1,000,000 microseconds.
    log.channels = {Numeric(1, "Speed", "km/h", std::vector<int16_t>(10, 100)),
                    Numeric(2, "Corr Dist", "m", {0, 10, 20, 30, 40, 50, 60, 70, 80, 90})};
    // Puts distance sample i at 50000 + i * 100000, so nothing is known before 50000.
    log.channels[1].timeOffset = 50000;
    CDataSource* source = Open(LdTestFile(log).Bytes());
    ASSERT_NE(source, nullptr);
    CRange* all = source->GetLayer(tstring())->GetAllRange();
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->GetEndTime(), 1e6);
    const struct {
        double time;
        float distance;
    } cases[] = {{0.0, 0.0f}, {25000.0, 0.0f}, {50000.0, 0.0f}, {150000.0, 10.0f}, {950000.0, 90.0f}, {2e6, 90.0f}};
    // 150000 is the time of sample 1 and gives 10; 950000 is that of sample 9, the last, and gives
    // 90. The times before 50000 and after the end take the nearest of these samples.
    for (const auto& c : cases) {
        // Starts at a value no case expects, so a call that leaves it untouched is noticed.
        float distance = -1.0f;
        EXPECT_TRUE(all->TimeToDistance(c.time, distance)) << c.time;
        EXPECT_FLOAT_EQ(distance, c.distance) << c.time;
    }
    EXPECT_FLOAT_EQ(all->GetStartDistance(), 0.0f);
}

TEST_F(LogFileTest, LapInformationOnlyReadsTheBeacon)
{
    // The flag 0x10 alone asks for the lap information: details still come from some of the
    // sections, but ordinary channels are left out.
    CDataSource* source = Open(LdTestFile(FullLog()).Bytes(), 0x10);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(DetailText(source, L"Driver"), L"A. Driver");
    EXPECT_EQ(DetailText(source, L"Sky"), L"Sunny");
    EXPECT_EQ(DetailText(source, L"Vehicle Id"), L"Car 7b");
    EXPECT_EQ(DetailText(source, L"Venue Comment"), L"<none>");
    // The header's own text. In the full read another section replaces it with "Silverstone", but
    // that step is not part of this request.
    EXPECT_EQ(DetailText(source, L"Venue"), L"Header Venue");
    EXPECT_EQ(DetailText(source, L"Vehicle Weight"), L"<none>");
    EXPECT_EQ(Channel(source, "Oil (Pres)"), nullptr);
    EXPECT_NE(Channel(source, "Beacon (Internal)"), nullptr);
    // The companion belongs to a read of the channels, so here the beacon stands alone.
    EXPECT_EQ(Channel(source, "Beacon"), nullptr);
    ASSERT_NE(source->GetLayer(tstring())->GetAllRange(), nullptr);
    // Both records in the file hold 4 samples at 10 Hz, so the length equals that of a full read.
    EXPECT_EQ(source->GetLayer(tstring())->GetAllRange()->GetEndTime(), 400000.0);

    // Without 0x08 and 0x10 no record is read at all.
    source = Open(LdTestFile(FullLog()).Bytes(), 0x04, L"none.ld");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(Channel(source, "Beacon (Internal)"), nullptr);
    // Without a channel record there is nothing to take the length of the log from, so there is no
    // range.
    EXPECT_EQ(source->GetLayer(tstring())->GetAllRange(), nullptr);
}

TEST_F(LogFileTest, LapSummaryAndDragRun)
{
    LdTestLog log = FullLog();
    // Negative offsets are a valid way to place the summary, so the reader has to convert them and
    // not refuse them.
    log.lapSummaryOffset = -100;   // stands for offset 104
    log.lapCount = 4;
    log.fastestLap = 2;
    log.fastestTimeMs = 83456;
    log.dragRunSection = true;
    log.runName = "Run 1";
    log.t60 = "1.234";
    log.speed1320 = {"201.25", " km/h "};   // unit texts lose their blanks like every text
    LdTestFile file(log);
    // Asks for the lap information and the drag run, but not for the channels.
    CDataSource* source = Open(file.Bytes(), 0x10 | 0x20);
    ASSERT_NE(source, nullptr);
    // One more than the stored lap count of 4.
    EXPECT_EQ(DetailText(source, L"Total Laps"), L"5");
    EXPECT_EQ(DetailText(source, L"Fastest Lap"), L"2");
    // 83456 ms are 1 minute and 23.456 seconds.
    EXPECT_EQ(DetailText(source, L"Fastest Time"), L"1:23.456");
    // A summary with a count clears the lap-information request.
    EXPECT_EQ(Channel(source, "Beacon (Internal)"), nullptr);
    EXPECT_EQ(DetailText(source, L"Run Name"), L"Run 1");
    EXPECT_EQ(DetailText(source, L"Time 60 ft"), L"1.234");
    // Shown with one decimal, so 201.25 becomes 201.3.
    EXPECT_EQ(DetailText(source, L"Speed 1320 ft"), L"201.3 [km/h]");
}

TEST_F(LogFileTest, DeviceFixUps)
{
    // Rates and sample times in double: 10 Hz logged on a clock fixed up to
    // 1,024,000 ticks is 10 x 1.024 = 10.24 Hz, and sample 1 lies at
    // 1,000,000 / 10.24 = 97,656.25 microseconds.
    struct Case { const char* type; int16_t version; int32_t serial; const wchar_t* shownType; const wchar_t* shownVersion; float scale; int warnings; double rate; double secondSample; } cases[] = {
        {"Uvo", 150, 2, L"Zorvik", L"1.50", 1.0f, 0, 10.0, 100000.0},
        {"Kesh", 1050, 2, L"Lesh", L"0.50", 1.0f, 0, 10.0, 100000.0},
        {"kesh", 125, 2, L"kesh", L"1.25", static_cast<float>(1000000.0 / 1024000.0), 1, 10.24, 97656.25},
        {"Kesh", 125, 1, L"Kesh", L"1.25", 1.0f, 0, 10.0, 100000.0},
        {"Kesh", 130, 2, L"Kesh", L"1.30", 1.0f, 0, 10.0, 100000.0},
    };
    int n = 0;
    // The clock fix-up needs the type "Kesh" in either case of the letters, together with version
    // 1.25 and serial 2: the same device with serial 1 or with version 1.30 keeps its rate. Uvo
    // and version 1050 change only what is shown, so 1050 becomes a Lesh of version 0.50.
    for (const auto& c : cases) {
        LdTestLog log;
        log.deviceType = c.type;
        log.version = c.version;
        log.serial = c.serial;
        log.channels = {Numeric(1, "Speed", "m/s", {1, 2, 3})};
        m_log->messages.clear();
        CDataSource* source = Open(LdTestFile(log).Bytes(), 0x0C, L"device" + std::to_wstring(n++) + L".ld");
        ASSERT_NE(source, nullptr) << c.type;
        EXPECT_EQ(DetailText(source, L"Device Type"), c.shownType) << c.type << c.version;
        EXPECT_EQ(DetailText(source, L"Device Version"), c.shownVersion) << c.type << c.version;
        // 1000000 / 1024000 is 0.9765625, which a float holds exactly, so the comparison can be
        // exact.
        EXPECT_EQ(source->GetTimeScale(), c.scale) << c.type << c.version;
        EXPECT_EQ(m_log->Count(L"Rate correction fixup from '1000000' to '1024000'"), c.warnings) << c.type;
        CChannel* speed = Channel(source, "Speed");
        ASSERT_NE(speed, nullptr) << c.type;
        // The channel and its array must agree on the corrected rate; otherwise sample times and
        // channel length would drift apart.
        EXPECT_EQ(speed->GetRate(), c.rate) << c.type << c.version;
        IDataArray* array = nullptr;
        ASSERT_EQ(speed->GetDataArray(nullptr, &array), 0) << c.type;
        EXPECT_EQ(array->GetRate(), c.rate) << c.type << c.version;
        EXPECT_DOUBLE_EQ(array->GetSampleTime(1), c.secondSample) << c.type << c.version;
        array->Release();
    }
}

TEST_F(LogFileTest, ZorvLogsFollowAtMostTheRecordCount)
{
    LdTestLog log;
    log.deviceType = "Wexa";
    // The chain links three records, but the header admits two. For this device the header's count
    // ends the walk, so C is not reached.
    log.recordCount = 2;
    log.channels = {Numeric(1, "A", "", {1}), Numeric(2, "B", "", {1}), Numeric(3, "C", "", {1})};
    CDataSource* source = Open(LdTestFile(log).Bytes());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(DetailText(source, L"Device Type"), L"Zorv");
    EXPECT_NE(Channel(source, "B"), nullptr);
    EXPECT_EQ(Channel(source, "C"), nullptr);
}

TEST_F(LogFileTest, LogChannelMapAndImportMap)
{
    // The same id 22 is logged in all cases; what differs is whether the device is mapped by
    // number alone, by number as long as the user has not renamed the channel, or by name.
    struct Case { const char* type; int16_t version; const char* field; const char* expected; } cases[] = {
        {"Uvo", 320, "Anything", "Oil Press"},           // by number alone before 3.21
        {"Uvo", 330, "User Channel 1", "Oil Press"},
        {"Uvo", 330, "Oil Temp", "Oil Temp"},            // renamed by the user in the logger
        {"Kesh", 150, "User Channel 1", "Oil Press"},    // other devices: by name
        {"Kesh", 150, "Anything", "Anything"},
    };
    int n = 0;
    for (const auto& c : cases) {
        LdTestLog log;
        log.deviceType = c.type;
        log.version = c.version;
        // Has no unit, so the unit checks are left to the second half of the test.
        log.channels = {Numeric(22, c.field, "", {1, 2})};
        CDataSource* source = Open(LdTestFile(log).Bytes(), 0x0C, L"map" + std::to_wstring(n++) + L".ld");
        ASSERT_NE(source, nullptr);
        EXPECT_NE(Channel(source, c.expected), nullptr) << c.type << " " << c.version << " " << c.field;
    }

    // XUnit and XUpSample for number-mapped devices; the import map renames
    // and gives a unit to a channel logged without one.
    LdTestLog log;
    // Version 3.00 lies below 3.21, so this logger's channels are mapped by their number.
    log.deviceType = "Uvo";
    log.version = 300;
    // The unit "rev" is unknown to the quantity manager. The reader treats the channel as
    // unitless, which is what lets the import map give it a unit.
    log.channels = {Numeric(22, "User Channel 1", "", {1}), Numeric(30, "Lambda", "", {1}), Numeric(8, "RPM", "rev", {1}),
                    Numeric(9, "Speed", "km/h", {1})};
    CImportMap map;
    // Written in small letters while the channel is logged as "RPM": the lookup ignores case.
    CImportMapItem* rpm = map.FindOrAdd("rpm");
    rpm->to = "Engine Speed";
    rpm->unit = "kPa";
    CImportMapItem* speed = map.FindOrAdd("Speed");
    speed->unit = "m/s";   // unitless only: the logged unit stays
    CDataSource* source = Open(LdTestFile(log).Bytes(), 0x0C, L"units.ld", &map);
    ASSERT_NE(source, nullptr);
    CChannel* oil = Channel(source, "Oil Press");
    ASSERT_NE(oil, nullptr);
    // The channel was logged without a unit, so "bar" comes from the map entry for its number.
    EXPECT_EQ(oil->GetDescriptor()->GetDisplayUnitName(), "bar");
    CChannel* lambda = Channel(source, "Lambda 1");
    ASSERT_NE(lambda, nullptr);
    // Differs from the mode 3 that the ordinary channel further down gets, so the map entry
    // decides here too.
    EXPECT_EQ(lambda->GetDescriptor()->GetInterpolationMode(), 0);
    CChannel* engine = Channel(source, "Engine Speed");
    ASSERT_NE(engine, nullptr);
    // Renaming changes the name the channel is found by, while the name from the logger is kept in
    // the descriptor.
    EXPECT_EQ(engine->GetDescriptor()->GetLoggedName(), L"RPM");
    // Comes from the import map, after the unknown "rev" was dropped.
    EXPECT_EQ(engine->GetDescriptor()->GetDisplayUnitName(), "kPa");
    EXPECT_EQ(engine->GetDescriptor()->GetInterpolationMode(), 3);
    CChannel* kmh = Channel(source, "Speed");
    ASSERT_NE(kmh, nullptr);
    EXPECT_EQ(kmh->GetDescriptor()->GetDisplayUnitName(), "km/h");
    EXPECT_EQ(m_log->Count(L"units.ld: Unknown unit 'rev' for 'RPM' channel. Assuming unitless."), 1);
}

TEST_F(LogFileTest, BitChannelTable)
{
    LdTestLog log;
    // The words combine two flags, 0x0001 and 0x0004: together they are 5, so the second sample
    // sets both.
    log.channels = {Numeric(40, "Switches", "", {0x0001, 0x0005, 0x0004, 0})};
    log.channels[0].offset = 7;
    CDataSource* source = Open(LdTestFile(log).Bytes());
    ASSERT_NE(source, nullptr);
    CChannel* switches = Channel(source, "Switches");
    ASSERT_NE(switches, nullptr);
    // A channel listed in the bit table becomes an integer channel, since scaling its words would
    // destroy the flags.
    EXPECT_EQ(switches->GetDescriptor()->GetDataTypeName(), "Vexlo.Integer");
    EXPECT_EQ(switches->GetDescriptor()->GetInterpolationMode(), 1);
    EXPECT_EQ(ChannelValues(switches), (std::vector<float>{1, 5, 4, 0}));   // offset dropped
    CDataLayer* main = source->GetLayer(tstring());
    EXPECT_EQ(main->GetStatusChannelBlock()->GetChannelCount(), 2);
    // Follows bit 0x0001 of the parent's words, and the channel below follows bit 0x0004: the word
    // 5 turns on both, the word 4 just the second.
    EXPECT_EQ(ChannelValues(Channel(source, "Launch Active")), (std::vector<float>{1, 1, 0, 0}));
    EXPECT_EQ(ChannelValues(Channel(source, "Pit Limiter")), (std::vector<float>{0, 1, 1, 0}));

    // Version "1.13" is 113: beyond an entry for versions up to 1.12.
    log.deviceType = "Uvo";
    log.version = 113;
    log.channels = {Numeric(41, "Status", "", {10})};
    source = Open(LdTestFile(log).Bytes(), 0x0C, L"zorvik.ld");
    ASSERT_NE(source, nullptr);
    // The entry that ends at 1.12 must not apply, while the one for later versions must. Compared
    // as a decimal fraction or as text, nearby versions could fall on the wrong side.
    EXPECT_EQ(Channel(source, "Old Bit"), nullptr);
    EXPECT_NE(Channel(source, "New Bit"), nullptr);
}

TEST_F(LogFileTest, StatusValidityByDevice)
{
    // The word 100 is far beyond the highest valid value of 8, yet it has bit 4 set, so if it
    // counts as valid it reads as 1.
    LdTestChannel status = Numeric(2, "Flags", "", {4, 100});
    status.kind = 0;
    status.multiplier = 4;
    status.lowest = 0;
    status.highest = 8;
    LdTestLog log;
    log.deviceType = "Pell";
    log.channels = {status};
    CDataSource* source = Open(LdTestFile(log).Bytes());
    ASSERT_NE(source, nullptr);
    // On the Kesh device of the earlier test the word beyond the limit gave NaN; here the limits
    // are not applied.
    EXPECT_EQ(ChannelValues(Channel(source, "Flags")), (std::vector<float>{1, 1}));   // "Quaz": every sample valid
}

// Channels logged without a unit, measured or status, get the unit with the
// empty symbol, and with it a quantity.
TEST_F(LogFileTest, ChannelsWithoutAUnitGetTheEmptySymbolsUnit)
{
    LdTestChannel status = Numeric(2, "Flags", "", {4, 0});
    status.kind = 0;
    status.multiplier = 4;
    LdTestLog log;
    log.channels = {Numeric(1, "Gear", "", {1, 2}), status};
    CDataSource* source = Open(LdTestFile(log).Bytes());
    ASSERT_NE(source, nullptr);
    // The pointers are compared below, so the channels must share the manager's own unit object
    // and not hold an equal copy.
    IUnit* none = m_profile.GetQuantityMgr()->FindUnit("");
    ASSERT_NE(none, nullptr);
    for (const char* name : {"Gear", "Flags"}) {
        CChannel* channel = Channel(source, name);
        ASSERT_NE(channel, nullptr) << name;
        EXPECT_EQ(channel->GetDescriptor()->GetUnit(), none) << name;
        EXPECT_EQ(channel->GetDescriptor()->GetQuantity(), none->GetQuantity()) << name;
        EXPECT_EQ(channel->GetTitle(true), FromUtf8(name)) << name;   // no "[]" for an empty unit
        IDataArray* array = nullptr;
        ASSERT_EQ(channel->GetDataArray(nullptr, &array), 0) << name;
        platform::ComPtr<INumericArray> numeric;
        ASSERT_TRUE(SUCCEEDED(array->QueryInterface(__uuidof(INumericArray), reinterpret_cast<void**>(&numeric))));
        // The sample array has to carry the same unit as the descriptor, since code that works on
        // arrays alone has no other source for it.
        EXPECT_EQ(numeric->GetUnit(), none) << name;
        array->Release();
    }
}

// Status channels up-sample as their descriptor says: "Previous" for the
// logged status words, so a flag holds until the next sample.
TEST_F(LogFileTest, StatusChannelsFollowTheDescriptorsInterpolation)
{
    // At 10 Hz the samples lie at 0, 100000 and 200000, and with the mask 4 they read 1, 0 and 1.
    LdTestChannel status = Numeric(2, "Flags", "", {4, 0, 4});
    status.kind = 0;
    status.multiplier = 4;
    LdTestLog log;
    log.channels = {Numeric(1, "Speed", "m/s", {1, 2, 3}), status};
    CDataSource* source = Open(LdTestFile(log).Bytes());
    ASSERT_NE(source, nullptr);
    CChannel* flags = Channel(source, "Flags");
    ASSERT_NE(flags, nullptr);
    ASSERT_EQ(flags->GetDescriptor()->GetInterpolationMode(), kInterpolatePrevious);
    struct Case { double time; int32_t value; } cases[] = {
        {60000.0, 1},    // closest would take sample 1 (0)
        {160000.0, 0},
        {250000.0, 1},   // the last half period
    };
    IDataArray* array = nullptr;
    ASSERT_EQ(flags->GetDataArray(nullptr, &array), 0);
    platform::ComPtr<IIntDataArray> ints;
    // This interface holds its own reference, so it remains usable after the array is released
    // below.
    ASSERT_TRUE(SUCCEEDED(array->QueryInterface(__uuidof(IIntDataArray), reinterpret_cast<void**>(&ints))));
    EXPECT_EQ(ints->GetInterpolation(), kInterpolatePrevious);
    for (const Case& c : cases) {
        // Neither 0 nor 1, so an untouched result cannot pass for a flag.
        int32_t value = -1;
        EXPECT_TRUE(ints->GetValueAtTime(c.time, value)) << c.time;
        EXPECT_EQ(value, c.value) << c.time;
    }
    array->Release();

    // A later change of the descriptor reaches the array at the next request.
    flags->GetDescriptor()->SetIntProperty(kPropInterpolationMode, kInterpolateClosest);
    ASSERT_EQ(flags->GetDataArray(nullptr, &array), 0);
    // Read through the interface obtained earlier: the second request gave the same array object
    // with its mode brought up to date, not a new one.
    EXPECT_EQ(ints->GetInterpolation(), kInterpolateClosest);
    array->Release();
}

TEST_F(LogFileTest, SkippedRecords)
{
    LdTestLog log;
    // The id 0 is skipped without a word and the empty name with a message, so the total at the
    // end is two messages and not three.
    log.channels = {Numeric(0, "Empty", "", {1}), Numeric(5, "", "", {1}), Numeric(6, "Cut", "", {1, 2}),
                    Numeric(7, "Last", "", {3})};
    LdTestFile file(log);
    // The samples of "Last" end exactly at the end of the file; those of
    // "Cut" are moved to end one byte past it.
    const uint32_t end = file.Layout().samples[3] + 2;
    // Guards the calculation above: if the builder placed something after the last samples, the
    // one-byte overrun below would no longer be one.
    ASSERT_EQ(file.Image().Size(), end);
    // Offset 8 of a record locates its samples. Two samples take 4 bytes, so starting at end - 3
    // they finish at end + 1.
    file.Image().U32(file.Layout().records[2] + 8, end - 3);
    CDataSource* source = Open(file.Bytes());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(Channel(source, "Empty"), nullptr);
    EXPECT_EQ(m_log->Count(L"test.ld: Ignoring log entry id=5."), 1);
    EXPECT_EQ(Channel(source, "Cut"), nullptr);
    EXPECT_EQ(m_log->Count(L"test.ld: Missing data (truncated file ?) for log entry id=Cut."), 1);
    // Samples that end exactly at the end of the file are complete, so the limit check must accept
    // equality.
    EXPECT_EQ(ChannelValues(Channel(source, "Last")), (std::vector<float>{3}));
    EXPECT_EQ(m_log->messages.size(), 2u);
}

// Logged numeric samples are read where they lie in the file: every answer
// is the one of the decoded values, the array outlives its data source, and
// writing into it works on values of its own. Values by hand: exponent 1
// divides the raw words by 10; a multiplier of -1 turns them round.
TEST_F(LogFileTest, LoggedSamplesReadInPlaceAnswerAsDecodedValues)
{
    // With exponent 1 the words 1234, 1240, -5 and 0 read 123.4, 124, -0.5 and 0: the mean is
    // 246.9 / 4 = 61.725, and halfway between samples 1 and 2 lies (124 - 0.5) / 2 = 61.75. The
    // negative multiplier also swaps which word gives the minimum, so a minimum taken from the raw
    // words would be wrong.
    struct Case {
        int16_t multiplier;
        float values[4];
        float minimum, maximum, mean;
        float linear;   // at 150,000 us, halfway between samples 1 and 2
    } cases[] = {
        {1, {123.4f, 124.0f, -0.5f, 0.0f}, -0.5f, 124.0f, 61.725f, 61.75f},
        {-1, {-123.4f, -124.0f, 0.5f, 0.0f}, -124.0f, 0.5f, -61.725f, -61.75f},
    };
    int n = 0;
    for (const Case& c : cases) {
        LdTestLog log;
        log.channels = {Numeric(1, "Oil Pres", "kPa", {1234, 1240, -5, 0})};
        log.channels[0].exponent = 1;
        log.channels[0].multiplier = c.multiplier;
        CDataSource* source = Open(LdTestFile(log).Bytes(), 0x0C, L"inplace" + std::to_wstring(n++) + L".ld");
        ASSERT_NE(source, nullptr);
        IDataArray* array = nullptr;
        ASSERT_EQ(Channel(source, "Oil Pres")->GetDataArray(nullptr, &array), 0);
        platform::ComPtr<IFloatDataArray> floats;
        // From here on this pointer keeps the array alive; the plain reference is released right
        // after.
        ASSERT_TRUE(SUCCEEDED(array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&floats))));
        array->Release();
        // The source goes first: the samples stay readable through the array.
        m_sources.clear();

        ASSERT_EQ(floats->GetCount(), 4u) << c.multiplier;
        for (uint32_t i = 0; i < 4; ++i) {
            float value = 0;
            EXPECT_TRUE(floats->GetValue(i, value)) << c.multiplier << " at " << i;
            EXPECT_FLOAT_EQ(value, c.values[i]) << c.multiplier << " at " << i;
        }
        float value = 0;
        // Index 4 is one past the last sample and must be refused, not read from the bytes that
        // follow in the file.
        EXPECT_FALSE(floats->GetValue(4, value));
        float minimum = 0, maximum = 0;
        EXPECT_TRUE(floats->GetMinMax(minimum, maximum));
        EXPECT_FLOAT_EQ(minimum, c.minimum) << c.multiplier;
        EXPECT_FLOAT_EQ(maximum, c.maximum) << c.multiplier;
        FloatArrayStatistics stats;
        // The interval runs from before the first sample to well past the last, so the statistics
        // cover all four samples.
        EXPECT_TRUE(floats->GetStatistics(-1e6, 1e7, &stats));
        EXPECT_FLOAT_EQ(stats.mean, c.mean) << c.multiplier;
        EXPECT_FLOAT_EQ(stats.minimum, c.minimum) << c.multiplier;
        floats->SetInterpolation(kInterpolateLinear);
        // The samples around this time lie at 100000 and 200000.
        EXPECT_TRUE(floats->GetValueAtTime(150000.0, value));
        EXPECT_FLOAT_EQ(value, c.linear) << c.multiplier;
        // Block reads from the words into the caller's storage.
        auto* logged = dynamic_cast<CFloatDataArray*>(floats.Get());
        ASSERT_NE(logged, nullptr);
        // A raw view means the array still reads the words in the file. It is checked again after
        // the block reads to show that they left it in place.
        ASSERT_NE(logged->GetRawView(), nullptr);
        float block[8] = {};
        BYTE blockFlags[8] = {};
        // Eight values are asked for from index 1, but just three follow; the call returns how
        // many it wrote.
        ASSERT_EQ(logged->CopyValues(1, 8, block, blockFlags), 3u);
        for (uint32_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(block[i], c.values[i + 1]) << c.multiplier << " at " << i + 1;
            EXPECT_EQ(blockFlags[i], 1) << i;
        }
        // Starting at the count itself gives 0 values and is no error.
        EXPECT_EQ(logged->CopyValues(4, 8, block, blockFlags), 0u);
        EXPECT_NE(logged->GetRawView(), nullptr);   // nothing decoded into the array

        platform::ComPtr<IDataArray> copy;
        // Cloned before the writes below, while the samples are still read in place.
        ASSERT_TRUE(floats->Clone(&copy));
        EXPECT_EQ(copy->GetCount(), 4u);

        // Whole-buffer access and writes decode the samples into values.
        float* values = nullptr;
        BYTE* flags = nullptr;
        uint32_t count = 0;
        // The caller gets pointers to writable values, which the words in the file cannot provide,
        // so this call makes the array decode them.
        floats->GetBuffer(&values, &flags, &count);
        ASSERT_EQ(count, 4u);
        ASSERT_NE(values, nullptr);
        ASSERT_NE(flags, nullptr);
        for (uint32_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(values[i], c.values[i]) << c.multiplier << " at " << i;
            EXPECT_EQ(flags[i], 1) << i;
        }
        floats->SetModified(values, 0);
        EXPECT_TRUE(floats->SetValue(1, 500.0f));
        // The minimum and maximum were already asked for above, so the write must discard any
        // result worked out earlier.
        EXPECT_TRUE(floats->GetMinMax(minimum, maximum));
        EXPECT_FLOAT_EQ(maximum, 500.0f) << c.multiplier;
        // The neighbouring sample must keep its decoded value when another one is written.
        EXPECT_TRUE(floats->GetValue(0, value));
        EXPECT_FLOAT_EQ(value, c.values[0]) << c.multiplier;
    }
}

// Status words, the bits of a bit table and its parent, and the beacon's
// integer companion are read in place too: validity comes from each word,
// and the arrays stay readable after their source has gone.
TEST_F(LogFileTest, LoggedIntegerSamplesReadInPlace)
{
    // Marks a sample in the expected values that GetValue must refuse; since NaN equals nothing,
    // it is tested with isnan and not compared.
    const float kNotValid = std::nanf("");
    LdTestLog log;
    LdTestChannel status = Numeric(2, "Flags", "", {5, 3, 4, 9});
    status.kind = 0;
    status.multiplier = 4;
    status.lowest = 0;
    status.highest = 8;
    // The offset of 7 must not show in the values, as the channel is in the bit table and its
    // words are taken as they are.
    LdTestChannel switches = Numeric(40, "Switches", "", {0x0001, 0x0005, 0x0004, 0});
    switches.offset = 7;
    log.channels = {Numeric(1, "Oil Pres", "kPa", {1, 2, 3, 4}), status, switches, Beacon(BeaconWords(5, 500, 2))};
    CDataSource* source = Open(LdTestFile(log).Bytes());
    ASSERT_NE(source, nullptr);
    struct Case {
        const char* name;
        std::vector<float> values;
    } cases[] = {
        {"Flags", {1, 0, 1, kNotValid}},   // 9 lies beyond the highest raw value
        {"Switches", {1, 5, 4, 0}},
        {"Launch Active", {1, 1, 0, 0}},
        {"Pit Limiter", {0, 1, 1, 0}},
        {"Beacon", {-16379, -32768, 16884, 2}},   // the words themselves
    };
    // Holds one reference for each array, so they survive when the sources are dropped between the
    // two loops.
    std::vector<platform::ComPtr<IFloatDataArray>> arrays;
    for (const Case& c : cases) {
        CChannel* channel = Channel(source, c.name);
        ASSERT_NE(channel, nullptr) << c.name;
        IDataArray* array = nullptr;
        ASSERT_EQ(channel->GetDataArray(nullptr, &array), 0) << c.name;
        // Checks the concrete class to reach the raw view; the values are later read through the
        // float interface, which these integer arrays also offer.
        auto* integers = dynamic_cast<CIntDataArray*>(array);
        ASSERT_NE(integers, nullptr) << c.name;
        EXPECT_NE(integers->GetRawView(), nullptr) << c.name;
        arrays.emplace_back();
        ASSERT_TRUE(SUCCEEDED(array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&arrays.back()))));
        array->Release();
    }
    m_sources.clear();
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        IFloatDataArray* floats = arrays[k].Get();
        ASSERT_EQ(floats->GetCount(), c.values.size()) << c.name;
        // Worked out from the valid samples alone, so the word 9 of "Flags" must not take part in
        // the array's own minimum and maximum either.
        float lowest = INFINITY, highest = -INFINITY;
        for (uint32_t i = 0; i < floats->GetCount(); ++i) {
            float value = 0;
            const bool valid = floats->GetValue(i, value);
            // Validity is judged for each word as it is read, because there are no decoded flags
            // to look it up in.
            EXPECT_EQ(valid, !std::isnan(c.values[i])) << c.name << " at " << i;
            if (!valid) continue;
            EXPECT_EQ(value, c.values[i]) << c.name << " at " << i;
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        float minimum = 0, maximum = 0;
        EXPECT_TRUE(floats->GetMinMax(minimum, maximum)) << c.name;
        EXPECT_EQ(minimum, lowest) << c.name;
        EXPECT_EQ(maximum, highest) << c.name;
    }
}

TEST_F(LogFileTest, TwoBeaconRecords)
{
    LdTestLog log;
    std::vector<int16_t> words = BeaconWords(2, 1, 1);
    // Pads the four beacon words with zeros to 19, a length that does not fit the log at the
    // stated rate.
    words.resize(19, 0);
    // The speed channel fixes the length of the log: 100 samples at 10 Hz are 10 s.
    log.channels = {Numeric(1, "Speed", "", std::vector<int16_t>(100, 1), 10), Beacon(BeaconWords(1, 1, 1), 1),
                    Beacon(words, 1)};
    log.channels[2].name = "Beacon 2";
    CDataSource* source = Open(LdTestFile(log).Bytes());
    ASSERT_NE(source, nullptr);
    // The log lasts 10 s; the 19 words at 1 Hz do not: the later beacon is
    // corrected to (19 + 1) / 10 s.
    EXPECT_EQ(m_log->Count(L"test.ld: Log rate fixup for 'Beacon (Internal)' channel."), 1);
    auto* beacon = dynamic_cast<CLogFileReader::CMeasuredBeaconChannel*>(Channel(source, "Beacon (Internal)"));
    ASSERT_NE(beacon, nullptr);
    // Of the two beacon records the later one is kept: the first has just 4 words.
    EXPECT_EQ(beacon->GetRecord().GetSampleCount(), 19);
    // (19 + 1) / 10 s gives 2 Hz in place of the stated 1 Hz.
    EXPECT_EQ(beacon->GetLoggedRate(), 2);
    auto* companion = dynamic_cast<CLogFileReader::CMeasuredChannel*>(Channel(source, "Beacon"));
    ASSERT_NE(companion, nullptr);
    // The companion reads the same words, so it must take over both the corrected rate and the
    // later record.
    EXPECT_EQ(companion->GetLoggedRate(), 2);
    EXPECT_EQ(companion->GetSampleCount(), 19);
}

}  // namespace

// The statistics of logged float channels are worked out while the log
// opens and kept for the process: the same file opened again unchanged (same
// path, size and last write) is not read for them again, a changed one is.
// A file written moments before it was read could be written again without
// its time moving, so its statistics are never kept. Expected values by hand
// from the words (exponent 1: a tenth each).
TEST_F(LogFileTest, StatisticsOfAnUnchangedLogAreKeptForTheProcess)
{
    LdTestLog log;
    log.channels = {Numeric(1, "Oil Pres", "kPa", {1234, 1240, -5, 0})};
    log.channels[0].exponent = 1;
    const LdTestFile file(log);
    const std::wstring path = m_folder.WriteFile(L"kept.ld", file.Bytes());
    // Where the words lie in the file, so that rewrite can replace them without touching anything
    // else.
    const uint32_t samplesAt = file.Layout().samples[0];
    // Asks the file system for the last write, since the stored time may be rounded and differ
    // from the one that was set.
    auto written = [&] {
        FILETIME time{};
        HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        GetFileTime(handle, nullptr, nullptr, &time);
        CloseHandle(handle);
        return time;
    };
    // New words of the same count, then the last write set as given.
    auto rewrite = [&](std::vector<int16_t> words, FILETIME time) {
        m_sources.clear();   // their mappings hold the file open
        HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        // An assertion inside a lambda leaves just the lambda, so after a failed open the test
        // itself would go on.
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        SetFilePointer(handle, static_cast<LONG>(samplesAt), nullptr, FILE_BEGIN);
        DWORD done = 0;
        // Two bytes for each word. The new words must be as many as the old ones to keep the
        // file's size unchanged.
        WriteFile(handle, words.data(), static_cast<DWORD>(words.size() * 2), &done, nullptr);
        // Comes after the write, which would otherwise set the time to now.
        SetFileTime(handle, nullptr, nullptr, &time);
        CloseHandle(handle);
    };
    auto hoursAgo = [](int hours) {
        FILETIME now{};
        GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER ticks{{now.dwLowDateTime, now.dwHighDateTime}};
        // File times count in steps of 100 ns, so an hour is 3600 * 10,000,000 = 36,000,000,000
        // steps.
        ticks.QuadPart -= hours * 36000000000ull;
        return FILETIME{ticks.LowPart, ticks.HighPart};
    };
    struct Expected {
        float minimum, maximum, mean;
        double minimumTime, maximumTime;
    };
    // Opens the log anew each time and leaves the source open; the next rewrite closes it by
    // clearing the sources.
    auto check = [&](const Expected& e, const char* label) {
        CDataSource* source = OpenPath(path);
        ASSERT_NE(source, nullptr) << label;
        platform::ComPtr<IDataArray> array;
        ASSERT_EQ(Channel(source, "Oil Pres")->GetDataArray(nullptr, &array), 0) << label;
        platform::ComPtr<IFloatDataArray> floats;
        ASSERT_TRUE(SUCCEEDED(array.As(floats))) << label;
        FloatArrayStatistics stats;
        // Asks for the whole channel, the request that kept statistics can answer without reading
        // the samples.
        ASSERT_TRUE(floats->GetStatistics(-1e6, 1e7, &stats)) << label;
        EXPECT_FLOAT_EQ(stats.minimum, e.minimum) << label;
        EXPECT_FLOAT_EQ(stats.maximum, e.maximum) << label;
        EXPECT_FLOAT_EQ(stats.mean, e.mean) << label;
        EXPECT_EQ(stats.minimumTime, e.minimumTime) << label;
        EXPECT_EQ(stats.maximumTime, e.maximumTime) << label;
        float minimum = 0, maximum = 0;
        EXPECT_TRUE(floats->GetMinMax(minimum, maximum)) << label;
        EXPECT_FLOAT_EQ(minimum, e.minimum) << label;
        EXPECT_FLOAT_EQ(maximum, e.maximum) << label;
    };

    // Stored once and used for two rewrites, so that both give the file exactly the same last
    // write.
    const FILETIME hourAgo = hoursAgo(1);
    rewrite({1234, 1240, -5, 0}, hourAgo);
    check({-0.5f, 124.0f, 61.725f, 200000.0, 100000.0}, "first open");
    rewrite({10, 20, 30, 40}, hourAgo);
    // The words have changed, but size and time have not, so the old statistics are expected on
    // purpose: that is how the test sees that they were kept.
    check({-0.5f, 124.0f, 61.725f, 200000.0, 100000.0}, "same size and time: kept");
    rewrite({10, 20, 30, 40}, hoursAgo(2));
    // The same words as before, now seen: 10 to 40 read as 1.0 to 4.0, with the maximum at sample
    // 3, 300000 microseconds.
    check({1.0f, 4.0f, 2.5f, 0.0, 300000.0}, "another time: read again");

    rewrite({50, 60, 70, 80}, hoursAgo(0));
    // The exact time is needed again below to give the second set of words the same last write.
    const FILETIME justNow = written();
    check({5.0f, 8.0f, 6.5f, 0.0, 300000.0}, "written just now");
    rewrite({4, 3, 2, 1}, justNow);
    // Path, size and time match the previous open, yet the new words must show, because statistics
    // of a file this fresh are not kept.
    check({0.1f, 0.4f, 0.25f, 300000.0, 0.0}, "written just now, again: read again");
}
