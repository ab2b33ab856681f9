/*
 * Opens damaged logs and checks that what is still usable is kept, that the rest is left out, and
 * that the damage is reported. Some logs are checked-in files; others are built in memory, damaged
 * at one known place through the builder's layout offsets and then opened. A typical test clears
 * the message log, opens the file, counts the channels, loads them and then compares the warnings,
 * since loading can add messages too. Even a file without a readable head gives a source; only a
 * missing file gives none.
 */
#include <gtest/gtest.h>

#include <climits>

#include "LdTestFile.h"
#include "LogFileTestSupport.h"
#include "data/ChannelBlock.h"
#include "data/DataLayer.h"
#include "data/DetailChannel.h"

namespace {

// Adds measured and status channels, which live in separate blocks of the main layer. A log whose
// head could not be read has no main layer and counts as 0.
int ChannelCount(CDataSource* source)
{
    CDataLayer* main = source->GetLayer(tstring());
    return main ? main->GetLoggedChannelBlock()->GetChannelCount() + main->GetStatusChannelBlock()->GetChannelCount() : 0;
}

TEST_F(LogFileTest, CheckedInMalformedFiles)
{
    // The two numbers differ when a channel exists but has no usable data: offsets.ld keeps its
    // 'Zero Div' channel, which then fails to load. Offset 4294967280 is 2^32 - 16, so record
    // offsets are taken as unsigned.
    struct Case { const wchar_t* file; int channels; int loaded; std::vector<std::wstring> warnings; } cases[] = {
        {L"truncated.ld", 1, 1, {L"Missing data (truncated file ?) for log entry id=Throttle."}},
        {L"looping.ld", 3, 3, {L"The channel records loop back to offset 1762."}},
        {L"offsets.ld", 1, 0,
         {L"Invalid logger clock rate 0. Assuming 1000000.", L"The lap summary section lies outside the file",
          L"The event section lies outside the file", L"The channel record at offset 4294967280 lies outside the file",
          L"Invalid scaling for 'Zero Div' channel"}},
    };
    for (const auto& c : cases) {
        m_log->messages.clear();
        CDataSource* source = OpenPath(TestDataPath(std::wstring(L"malformed\\") + c.file));
        ASSERT_NE(source, nullptr) << c.file;
        EXPECT_EQ(ChannelCount(source), c.channels) << c.file;
        // Has to run before the messages are counted, because loading samples may report problems
        // of its own.
        EXPECT_EQ(LoadEveryChannel(source), c.loaded) << c.file;
        for (const std::wstring& warning : c.warnings) EXPECT_EQ(m_log->Count(warning), 1) << c.file << " " << warning;
        // Together with the single count of each expected warning, this rules out further
        // messages.
        EXPECT_EQ(m_log->messages.size(), c.warnings.size()) << c.file;
        for (const LoggedMessage& m : m_log->messages) EXPECT_EQ(m.level, LogLevel::Warning) << m.text;
    }
}

// A log built from the format, then damaged at one place.
struct Damage {
    // Names the case in failure output.
    const char* what;
    // A plain function pointer, so the lambdas in the table must not capture anything; what they
    // need comes from the file's image and layout.
    void (*apply)(LdTestFile& file);
    // Expected both as the number of channels present and as the number that load.
    int channels;
    // A part of the message is enough, as with the loop warning, whose offset is left off.
    const wchar_t* warning;
};

TEST_F(LogFileTest, DamagedFieldsAreReportedAndLeftOut)
{
    // The damage goes straight to fixed places. In the head, offset 0 locates the header and
    // offset 20 the lap summary. In a channel record, offset 4 locates the next record and offset
    // 12 holds the sample count. 0xFFFFFF00 is the 4294967040 of the expected text. INT_MIN is a
    // special case because negative lap summary offsets have a meaning, and this one has no
    // positive counterpart in 32 bits.
    const Damage cases[] = {
        {"header beyond the end", [](LdTestFile& f) { f.Image().U32(0, 0x7FFFFFFF); }, 0, L"The header section lies outside the file"},
        {"header cut short", [](LdTestFile& f) { f.Image().U32(0, static_cast<uint32_t>(f.Image().Size() - 100)); }, 0,
         L"The header section lies outside the file"},
        {"venue beyond the end", [](LdTestFile& f) { f.Image().U32(f.Layout().event + 1152, 0xFFFFFFFF); }, 2,
         L"The venue section lies outside the file"},
        {"lap summary at the most negative offset", [](LdTestFile& f) { f.Image().I32(20, INT_MIN); }, 2,
         L"The lap summary section lies outside the file"},
        {"record chain looping onto itself",
         [](LdTestFile& f) { f.Image().U32(f.Layout().records[1] + 4, f.Layout().records[1]); }, 2,
         L"The channel records loop back to offset"},
        {"first record beyond the end", [](LdTestFile& f) { f.Image().U32(f.Layout().header + 1586, 0xFFFFFF00); }, 0,
         L"The channel record at offset 4294967040 lies outside the file"},
        {"sample count beyond the file", [](LdTestFile& f) { f.Image().I32(f.Layout().records[0] + 12, 0x7FFFFFFF); }, 1,
         L"Missing data (truncated file ?) for log entry id=Speed."},
        {"negative clock rate", [](LdTestFile& f) { f.Image().I32(f.Layout().header + 2, -5); }, 2,
         L"Invalid logger clock rate -5. Assuming 1000000."},
    };
    int n = 0;
    for (const Damage& c : cases) {
        LdTestLog log;
        log.channels.push_back({1, 1, 10, 0, 1, 1, 0, "Speed", "", -32768, 32767, 0, 2, {1, 2, 3}});
        log.channels.push_back({2, 1, 10, 0, 1, 1, 0, "Throttle", "", -32768, 32767, 0, 2, {4, 5, 6}});
        // Built anew for each case, so that one damage does not carry over into the next.
        LdTestFile file(log);
        c.apply(file);
        m_log->messages.clear();
        CDataSource* source = Open(file.Bytes(), 0x0C, L"damaged" + std::to_wstring(n++) + L".ld");
        ASSERT_NE(source, nullptr) << c.what;
        EXPECT_EQ(ChannelCount(source), c.channels) << c.what;
        EXPECT_EQ(LoadEveryChannel(source), c.channels) << c.what;
        EXPECT_EQ(m_log->Count(c.warning), 1) << c.what;
        // Holds for the negative clock rate as well, because the assumed 1000000 needs no scaling.
        EXPECT_EQ(source->GetTimeScale(), 1.0f) << c.what;
    }
}

// Channels whose records are readable but whose numbers make no sense stay visible in the log;
// asking for their data fails with status -1.
TEST_F(LogFileTest, UnusableScalingGivesChannelsWithoutData)
{
    LdTestLog log;
    // The third value is the rate and the sixth the divisor: this channel has rate 0, the next one
    // divisor 0, the third no samples, and the beacon rate 0 again.
    log.channels.push_back({1, 1, 0, 0, 1, 1, 0, "No Rate", "", -32768, 32767, 0, 2, {1, 2}});
    log.channels.push_back({2, 1, 10, 0, 1, 0, 0, "No Divisor", "", -32768, 32767, 0, 2, {1, 2}});
    log.channels.push_back({3, 1, 10, 0, 1, 1, 0, "No Samples", "", -32768, 32767, 0, 2, {}});
    log.channels.push_back({110, 1, 0, 0, 1, 1, 0, "Beacon", "", -32768, 32767, 0, 2, BeaconWords(1, 1, 1)});
    CDataSource* source = Open(LdTestFile(log).Bytes());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(ChannelCount(source), 5);   // with the beacon's companion
    EXPECT_EQ(LoadEveryChannel(source), 0);
    CDataLayer* main = source->GetLayer(tstring());
    for (const char* name : {"No Rate", "No Divisor", "No Samples", "Beacon (Internal)", "Beacon"}) {
        CChannel* channel = main->FindChannel(CQualifiedName(name));
        ASSERT_NE(channel, nullptr) << name;
        // Set by the failed load above, and it covers the beacon's companion along with the four
        // logged records.
        EXPECT_EQ(channel->GetStatus(), -1) << name;
    }
    EXPECT_EQ(m_log->Count(L"Invalid sample rate 0 for 'No Rate' channel."), 1);
    EXPECT_EQ(m_log->Count(L"Invalid scaling for 'No Divisor' channel"), 1);
    // One message for the beacon record, although its companion fails with it.
    EXPECT_EQ(m_log->Count(L"Invalid sample rate 0 for 'Beacon (Internal)' channel."), 1);
    // A second request repeats no message.
    const size_t before = m_log->messages.size();
    // The channels have already failed once; asking again must not fill the log with the same
    // warnings.
    LoadEveryChannel(source);
    EXPECT_EQ(m_log->messages.size(), before);
}

TEST_F(LogFileTest, FilesThatCannotBeOpenedOrHoldNothing)
{
    // A file that does not exist gives no source, in contrast to the empty and ten-byte files
    // below, which open with a warning.
    EXPECT_EQ(OpenPath(m_folder.File(L"missing.ld")), nullptr);
    for (const std::string& bytes : {std::string(), std::string(10, '\x7f')}) {
        m_log->messages.clear();
        CDataSource* source = Open(bytes, 0x0C, L"short.ld");
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(m_log->Count(L"short.ld: The head section lies outside the file"), 1);
        // Without a head there is no main layer, so callers have to expect null here; the details
        // layer still exists and holds the file name.
        EXPECT_EQ(source->GetLayer(tstring()), nullptr);
        auto* name = dynamic_cast<CStringDetailChannel*>(source->GetDetailsLayer()->FindChannel(CQualifiedName("File Name")));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->GetValue(), L"short.ld");
    }
}

TEST_F(LogFileTest, AFileCutShortAfterOpeningLoadsNoSamples)
{
    LdTestLog log;
    // Three samples of 2 bytes each. The cut below keeps 3 of these 6 bytes, one and a half
    // samples, and not even the whole one is loaded.
    log.channels.push_back({1, 1, 10, 0, 1, 1, 0, "Speed", "", -32768, 32767, 0, 2, {1, 2, 3}});
    LdTestFile file(log);
    const std::wstring path = m_folder.WriteFile(L"shrinking.ld", file.Bytes());
    CDataSource* source = OpenPath(path);
    ASSERT_NE(source, nullptr);
    // Samples are mapped on first use: by then the file has lost its end.
    m_folder.WriteFile(L"shrinking.ld", file.Bytes().substr(0, file.Layout().samples[0] + 3));
    EXPECT_EQ(LoadEveryChannel(source), 0);
    EXPECT_EQ(m_log->Count(L"Missing data (truncated file ?) for log entry id=Speed."), 1);
}

}  // namespace

// Beacon records are renamed on reading and bring a companion channel, so
// names in the file can clash with those; every combination opens, keeps one
// beacon channel and loads it.
TEST_F(LogFileTest, BeaconRecordsWhoseNamesClash)
{
    // Id 110 marks a beacon record and id 5 an ordinary measured channel. The order inside a case
    // matters, because whichever record comes first takes the name first.
    struct Case { const char* what; std::vector<std::pair<int16_t, const char*>> records; } cases[] = {
        {"two beacons, second named Beacon", {{110, "Lap"}, {110, "Beacon"}}},
        {"two beacons, first named Beacon", {{110, "Beacon"}, {110, "Lap"}}},
        {"two beacons, same name", {{110, "Lap"}, {110, "Lap"}}},
        {"measured Beacon then beacon", {{5, "Beacon"}, {110, "Lap"}}},
        {"beacon then measured Beacon", {{110, "Lap"}, {5, "Beacon"}}},
        {"measured internal name then beacon", {{5, "Beacon (Internal)"}, {110, "Lap"}}},
        {"beacon then measured internal name", {{110, "Lap"}, {5, "Beacon (Internal)"}}},
        {"measured name shared with beacon", {{5, "Lap"}, {110, "Lap"}}},
        {"three beacons", {{110, "A"}, {110, "Beacon"}, {110, "Beacon (Internal)"}}},
    };
    int file = 0;
    for (unsigned flags : {0x0Cu, 0x14u}) {   // every channel; the lap information only
        for (const Case& c : cases) {
            LdTestLog log;
            for (auto& [id, name] : c.records) {
                LdTestChannel channel{id, 1, 10, 0, 1, 1, 0, name, "", -32768, 32767, 0, 2, {}};
                // Both kinds get 4 words at 10 Hz, so the length of the log is the same whichever
                // record comes first.
                channel.samples = id == 110 ? BeaconWords(1, 1, 1) : std::vector<int16_t>{1, 2, 3, 4};
                log.channels.push_back(channel);
            }
            CDataSource* source = Open(LdTestFile(log).Bytes(), flags, FormatString(L"clash%d.ld", ++file));
            ASSERT_NE(source, nullptr) << c.what;
            // The name a beacon record is given on reading, whatever it was called in the file.
            CChannel* beacon = source->GetLayer(tstring())->FindChannel(CQualifiedName("Beacon (Internal)"));
            ASSERT_NE(beacon, nullptr) << c.what;
            IDataArray* array = nullptr;
            // The channel found must also deliver data, not merely exist under the name.
            EXPECT_EQ(beacon->GetDataArray(nullptr, &array), 0) << c.what;
            if (array) array->Release();
            // The exact number depends on the case and the flags, so only a lower bound is
            // checked.
            EXPECT_GE(LoadEveryChannel(source), 1) << c.what;
        }
    }
}
