/*
 * Checks the files that the telemetry writers produce, and with them the channel table, the
 * resampler, the hot-key toggle and the readers of the simulator's memory. The writer tests build
 * a small stint, choose channels by switching table rows on and off, write into a temporary folder
 * and compare the file with numbers worked out by hand. The channel rows, the last write error,
 * the current stint and the process memory reader outlive a single test, so the order of setting,
 * using and resetting them matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "TelvaneTestSupport.h"
#include "telvane/channels/ChannelTable.h"
#include "telvane/display/ActivationToggle.h"
#include "telvane/memory/ProcVar.h"
#include "telvane/output/LogWriters.h"
#include "telvane/output/WriteError.h"
#include "telvane/sampling/StintResampler.h"

namespace {

// Copies the bytes instead of casting the pointer, because fields sit at odd offsets such as
// 11999. No bounds are checked: at + 4 must stay within the string.
uint32_t U32(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}
uint16_t U16(const std::string& bytes, size_t at)
{
    uint16_t v = 0;
    std::memcpy(&v, bytes.data() + at, 2);
    return v;
}

// Enables only the named rows of the channel table while it lives.
class OnlyChannels {
public:
    // Clears each row, then sets it again when one of the names matches, so the order of the names
    // has no effect and a name that is in no row is ignored. A second guard built while the first
    // lives replaces its selection.
    explicit OnlyChannels(std::initializer_list<const char*> names)
    {
        for (size_t c = 0; c < kChannelCount; ++c) {
            ChannelInfo& row = ChannelTable()[c];
            row.enabled = false;
            for (const char* name : names) row.enabled = row.enabled || row.name == name;
        }
    }
    // Switches every row on instead of restoring what was enabled before, even while another guard
    // still lives.
    ~OnlyChannels()
    {
        for (size_t c = 0; c < kChannelCount; ++c) ChannelTable()[c].enabled = true;
    }
};

// Makes one record per rpm value, with the value at 0xF0 and a default derived record beside it so
// that both lists keep the same length. The interval of 1000 / 10240 = 0.09765625 s gives the
// 10.24 Hz on which the beacon positions below are based.
Stint RpmStint(std::vector<float> rpm, std::vector<float> beacons = {})
{
    Stint stint;
    stint.sampleInterval = 1000.0f / (10 * 1024.0f);
    stint.startDate = "03/03/2007";
    stint.startClockTime = "14:05:09";
    stint.driverName = "Driver";
    stint.vehicleName = "Car";
    stint.trackName = "Oval";
    stint.beaconTimes = std::move(beacons);
    for (float v : rpm) {
        stint.resampled.push_back(RecordBuilder().Float(0xF0, v).Get());
        stint.derived.push_back(DerivedRecord());
    }
    return stint;
}

// Time is enabled as well but adds no samples: two bytes for each of two records put the lap block
// at 12024 + 4 = 12028, and 51 + 12 + 4 more bytes end the file at 12095.
TEST(LdWriter, TwoRecordsOfOneChannel)
{
    TempFolder folder;
    const std::string path = Narrow(folder.File(L"a.ld"));
    OnlyChannels only({"Time", "Engine RPM"});
    ASSERT_TRUE(WriteLdFile(path, RpmStint({1234.4f, 2000.0f})));
    const std::string b = ReadBytes(path);
    // 12024 + 2 x 1 channel x 2 records, then the lap block without beacons.
    const uint32_t p0 = 12028;
    ASSERT_EQ(b.size(), p0 + 51 + 12 + 4);
    // Samples are stored as 16-bit integers scaled by a power of ten. The largest value, 2000,
    // goes 16 times into 32767, so one decimal place fits: 1234.4 becomes 12344 and 2000 becomes
    // 20000, and the channel record holds that 1 at its offset 30. The first record's scaled value
    // appears there too, at offset 84.
    struct Field { size_t at; uint32_t value; int width; } fields[] = {
        {0, 64, 4}, {8, 2000, 4}, {12, 12000, 4}, {20, ~p0, 4}, {66, 1024000, 4}, {70, 12007, 4},
        {82, 420, 2}, {84, 128, 2}, {86, 2, 2}, {88, 2, 2}, {90, 10, 2}, {92, 10, 2}, {1650, 2000, 4},
        // the channel record
        {2000 + 4, 0, 4}, {2000 + 8, 11999, 4}, {2000 + 12, 2, 4}, {2000 + 16, 1, 2}, {2000 + 18, 3, 2},
        {2000 + 20, 2, 2}, {2000 + 22, 10, 2}, {2000 + 26, 1, 2}, {2000 + 28, 1, 2}, {2000 + 30, 1, 2},
        {2000 + 84, 12344, 4}, {2000 + 88, 12344, 4},
        // samples: a zero word, record 0, then record 1 of the last channel
        {11999, 0, 2}, {12001, 12344, 2}, {12003, 20000, 2},
        // lap block
        {p0 + 5, p0 + 51, 4}, {p0 + 9, p0 + 59, 4}, {p0 + 13, 0, 2}, {p0 + 15, 0, 2}, {p0 + 17, 0, 4},
    };
    for (const Field& f : fields) {
        EXPECT_EQ(f.width == 2 ? U16(b, f.at) : U32(b, f.at), f.value) << "offset " << f.at;
    }
    EXPECT_EQ(b.substr(74, 8), "Kesh    ");
    EXPECT_EQ(b.substr(94, 32), "03/03/2007" + std::string(22, ' '));
    EXPECT_EQ(b.substr(158, 6), "Driver");
    EXPECT_EQ(b.substr(350, 4), "Oval");
    EXPECT_EQ(b.substr(1502, 4), std::string("\x22\x08\xD2\x00", 4));
    EXPECT_EQ(b.substr(2000 + 32, 32), "Engine RPM" + std::string(22, ' '));
    EXPECT_EQ(b.substr(2000 + 64, 8), "RPM     ");
    EXPECT_EQ(b.substr(2000 + 72, 8), "rpm     ");
    // The last sample ends at 12005 and the lap block starts at 12028; the 23 bytes between them
    // are zero.
    EXPECT_EQ(b.substr(12005, 23), std::string(23, '\0'));
}

TEST(LdWriter, LapBlockFromBeaconsAndFailures)
{
    TempFolder folder;
    const std::string path = Narrow(folder.File(L"laps.ld"));
    OnlyChannels only({"Engine RPM"});
    ASSERT_TRUE(WriteLdFile(path, RpmStint({1, 2, 3}, {2.0f, 3.5f})));
    const std::string b = ReadBytes(path);
    const uint32_t p0 = 12024 + 2 * 3;
    // Two beacons: the count, the fastest lap (1.5 s) numbered from 1,
    // the lap times, the complement of the last beacon, the positions.
    const uint32_t expected[] = {p0 + 51, p0 + 63};
    EXPECT_EQ(U32(b, p0 + 5), expected[0]);
    EXPECT_EQ(U32(b, p0 + 9), expected[1]);
    EXPECT_EQ(U16(b, p0 + 13), 2);
    EXPECT_EQ(U16(b, p0 + 15), 1);
    EXPECT_EQ(U32(b, p0 + 17), 1500u);
    // Times are in milliseconds: 2000 up to the first beacon, 1500 between the two, then the
    // complement of 3500. Positions are rounded to the nearest whole number, and a zero closes the
    // list.
    const uint32_t list[] = {2000, 1500, ~3500u, 41, 72, 0};   // 2.0 x 10.24 x 2 = 40.96; 3.5 -> 71.68
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(U32(b, p0 + 51 + 4 * i), list[i]) << i;
    EXPECT_EQ(b.size(), p0 + 51 + 24);

    // The first two stints are refused before a file exists. The third has an interval of 1000 /
    // 25600 s, a rate of 25.6 Hz, and is refused only after the file was created, which leaves it
    // empty.
    struct Failure { Stint stint; int code; bool fileLeft; } failures[] = {
        {RpmStint({1}), kWriteNoData, false},
        {[] { Stint s = RpmStint({1, 2}); s.sampleInterval = 0; return s; }(), kWriteBadInterval, false},
        {[] { Stint s = RpmStint({1, 2}); s.sampleInterval = 1000.0f / (25 * 1024.0f); return s; }(), kWriteBadRate, true},
    };
    for (Failure& f : failures) {
        // Removes the file of the previous write and clears the error, so that no check can pass
        // on a leftover.
        DeleteFileA(path.c_str());
        lastWriteError = 0;
        EXPECT_FALSE(WriteLdFile(path, f.stint));
        EXPECT_EQ(lastWriteError, f.code);
        EXPECT_EQ(FileExists(path), f.fileLeft);
        if (f.fileLeft) {
            EXPECT_EQ(ReadBytes(path).size(), 0u);
        }
    }
    OnlyChannels none({"Time"});   // id -1 only: nothing to write
    EXPECT_FALSE(WriteLdFile(path, RpmStint({1, 2})));
    EXPECT_EQ(lastWriteError, kWriteNoData);
}

TEST(LdWriter, RangesStartAfreshForEachFile)
{
    TempFolder folder;
    const std::string path = Narrow(folder.File(L"r.ld"));
    OnlyChannels only({"Engine RPM"});
    // The first stint peaks at 30000, which leaves no room for a decimal place (32767 / 30000 is
    // just over 1). If that peak were carried over, the second file would be written with 0 places
    // instead of 4.
    ASSERT_TRUE(WriteLdFile(path, RpmStint({30000, 1})));
    ASSERT_TRUE(WriteLdFile(path, RpmStint({3, 1})));
    const std::string b = ReadBytes(path);
    EXPECT_EQ(U16(b, 2000 + 30), 4);   // 32767 / 3 -> 4 decimal places, not those of the earlier stint
    EXPECT_EQ(U32(b, 2000 + 84), 30000u);
}

TEST(LdxWriter, FastestLapTextsAndEscapedVehicle)
{
    TempFolder folder;
    const std::string path = Narrow(folder.File(L"a.ldx"));
    // A fastest lap needs two beacons, because only the time between two of them counts; the total
    // is one more than the number of beacons. In the third case 129.9996 - 10 = 119.9996 s is
    // rounded to milliseconds before it is split, giving 2:0.000 and not 1:60.000. The last case
    // compares 80 s with 65.5 s and picks lap 2; seconds are not padded to two digits.
    struct Case { std::vector<float> beacons; const char* fastest; int lap; int total; } cases[] = {
        {{}, "0:0.000", 0, 1},
        {{12.5f}, "0:0.000", 0, 2},
        {{10.0f, 129.9996f}, "2:0.000", 1, 3},
        {{10.0f, 93.25f, 200.0f}, "1:23.250", 1, 4},
        {{10.0f, 90.0f, 155.5f}, "1:5.500", 2, 4},
    };
    for (const Case& c : cases) {
        Stint stint = RpmStint({1, 2}, c.beacons);
        stint.vehicleName = "A&B <\"C\">";
        stint.trackWidth1 = 1.5;
        stint.trackWidth2 = 1.6;
        ASSERT_TRUE(WriteLdxFile(path, stint));
        const std::string x = ReadBytes(path);
        EXPECT_NE(x.find(std::string("<String Id=\"Fastest Time\" Value=\"") + c.fastest + "\"/>\r\n"), std::string::npos) << x;
        EXPECT_NE(x.find("<String Id=\"Fastest Lap\" Value=\"" + std::to_string(c.lap) + "\"/>"), std::string::npos) << x;
        EXPECT_NE(x.find("<String Id=\"Total Laps\" Value=\"" + std::to_string(c.total) + "\"/>"), std::string::npos);
        EXPECT_NE(x.find("<MarkerGroup Name=\"Beacons\" Index=\"" + std::to_string(c.total) + "\">"), std::string::npos);
        EXPECT_NE(x.find("Value=\"A&amp;B &lt;&quot;C&quot;&gt;\""), std::string::npos);
        EXPECT_NE(x.find("<Numeric Id=\"Vehicle Track\" Value=\"1.55\" Unit=\"m\"/>"), std::string::npos);
    }
    Stint one = RpmStint({1, 2}, {12.5f});
    ASSERT_TRUE(WriteLdxFile(path, one));
    EXPECT_NE(ReadBytes(path).find("Flags=\"77\" Time=\"12500000.000000\"/>"), std::string::npos);
}

TEST(CsvWriter, ColumnsRowsAndFailures)
{
    TempFolder folder;
    const std::string path = Narrow(folder.File(L"a.csv"));
    OnlyChannels only({"Time", "Gear", "Engine RPM"});
    Stint stint = RpmStint({1000, 1500.4f}, {1.0f});
    stint.vehicleName = "Car \"7\", red";
    // Reverse is stored as -1 but prints as 1, while the first record keeps 0. The time is one
    // sample interval and prints as 0.0977.
    telemetry::SetInt(stint.resampled[1].data(), 0xEC, -1);
    telemetry::SetFloat(stint.resampled[1].data(), 0, 0.09765625f);
    ASSERT_TRUE(WriteCsvFile(path, stint));
    // The whole file is compared, so separators and line ends count too: quotes inside a value are
    // doubled, and the column headings and data rows end in a comma.
    const std::string expected =
        "\"Format\",\"Vexlo CSV File\"\r\n\"Venue\",\"Oval\"\r\n\"Vehicle\",\"Car \"\"7\"\", red\"\r\n"
        "\"User\",\"Driver\"\r\n\"Data Source\",\"Vexlo Kesh 2\"\r\n\"Comment\",\"\"\r\n"
        "\"Date\",\"03/03/2007\"\r\n\"Time\",\"14:05:09\"\r\n\"Sample Rate\",\"10.2400\"\r\n"
        "\"Segment\",\"Session\"\r\n\"Beacon Markers\",\"1.000\"\r\n\r\n"
        "\"\",\"Gear\",\"RPM\",\r\n\"Time\",\"Gear\",\"Engine RPM\",\r\n\"sec\",\"\",\"rpm\",\r\n\"\",\"124\",\"1\",\r\n\r\n"
        "\"0.0000\",\"0\",\"1000\",\r\n\"0.0977\",\"1\",\"1500\",\r\n";
    EXPECT_EQ(ReadBytes(path), expected);

    DeleteFileA(path.c_str());
    EXPECT_FALSE(WriteCsvFile(path, RpmStint({1})));
    EXPECT_EQ(lastWriteError, kWriteNoData);
    Stint zero = RpmStint({1, 2});
    zero.sampleInterval = 0;
    EXPECT_FALSE(WriteCsvFile(path, zero));
    EXPECT_EQ(lastWriteError, kWriteBadInterval);
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(WriteCsvFile(Narrow(folder.File(L"no\\such\\a.csv")), RpmStint({1, 2})));
    EXPECT_EQ(lastWriteError, kWriteOpenFailed);
}

TEST(ChannelTable, RowsAndGetters)
{
    const ChannelInfo* t = ChannelTable();
    EXPECT_EQ(t[0].name, "Time");
    EXPECT_EQ(t[86].name, "Rotation Z");
    EXPECT_EQ(t[86].id, 7514);
    Stint stint;
    stint.steeringLock = 0.5;
    // The stored values are converted on reading: 9.80665 / 9.80665 is 1 g, velocities 3 and 4
    // combine to 5 m/s and so 18 km/h, 373.15 K is 100 degrees C, 0.25 becomes (1 - 0.25) x 100 =
    // 75, the byte 7 reads as 1, and -12 loses its sign.
    stint.resampled.push_back(RecordBuilder()
                                  .Int(0xEC, -1)
                                  .Float(0xA4, 9.80665f)
                                  .Float(0x98, 3)
                                  .Float(0x9C, 4)
                                  .Float(0x108, 0.5f)
                                  .Float(0x194, 373.15f)
                                  .Float(0x190, 0.25f)
                                  .Byte(0x11D, 7)
                                  .Byte(0x1BC, 3)
                                  .Float(0x17C, -12)
                                  .Get());
    DerivedRecord derived;
    derived.lapDistance = 42;
    derived.damperVelocity[2] = 0.125f;
    stint.derived.push_back(derived);
    SetCurrentStint(&stint);
    struct Case { const char* name; float value; } cases[] = {
        {"Gear", 1},                    // reverse reads 1
        {"G Force Lat", 1},
        {"Ground Speed", 18},
        {"Steering Wheel Pct", 50},
        {"Steered Angle", static_cast<float>(0.5 * 0.5 * 180.0 / 3.14159)},
        {"Brake Temp FL", 100},
        {"Slide Pct - FL", 75},
        {"Engine Overheating", 1},
        {"Surface Type - FL", 3},
        {"Wheel Rot Speed FL", 12},
        {"Lap Distance", 42},
        {"Damper Velocity RL", 125},
    };
    for (const Case& c : cases) {
        const ChannelInfo* row = nullptr;
        for (size_t i = 0; i < kChannelCount; ++i) {
            if (t[i].name == c.name) row = &t[i];
        }
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_NEAR(ChannelValue(*row, stint, 0), c.value, 1e-3) << c.name;
    }
    stint.derived.clear();
    EXPECT_EQ(ChannelValue(t[21], stint, 0), 0.0f);   // no derived record: 0
    // The stint is a local, so the shared pointer to it is cleared before it goes out of scope.
    SetCurrentStint(nullptr);
}

float OutputFloat(const Stint& s, size_t i, size_t offset)
{
    return telemetry::GetFloat(s.resampled[i].data(), offset);
}

TEST(StintResampler, InterpolatesAndDerivesLapDistanceAndDamperVelocities)
{
    Stint stint;
    stint.sampleInterval = 0.1f;
    stint.beaconTimes = {0.15f};
    stint.rawSamples.push_back(
        RecordBuilder().Float(0, 0).Int(4, 7).Int(236, 2).Float(240, 1000).Float(152, 10).Float(384, 0).Byte(444, 1).Get());
    stint.rawSamples.push_back(
        RecordBuilder().Float(0, 0.2f).Int(4, 8).Int(236, 3).Float(240, 2000).Float(152, 20).Float(384, 0.02f).Byte(444, 2).Get());
    ResampleStint(stint);
    ASSERT_EQ(stint.resampled.size(), 3u);
    ASSERT_EQ(stint.derived.size(), 3u);
    // The samples lie at 0 and 0.2 s, so an interval of 0.1 s gives three records, the middle one
    // halfway. Speed then runs 10, 15, 20, and the last step covers (15 + 20) / 2 x 0.1 = 1.75 m;
    // the 1.25 m of the first step is dropped by the beacon. The damper moves 0.02 in 0.2 s, a
    // steady 0.1, of which the first record reports half.
    const float times[] = {0, 0.1f, 0.2f};
    const float rpm[] = {1000, 1500, 2000};
    const int gear[] = {2, 3, 3};          // the nearer sample; a half counts as the later
    const uint8_t surface[] = {1, 2, 2};
    const float distance[] = {0, 0, 1.75f};   // the beacon at 0.15 s resets it at 0.1 s
    const float damper[] = {0.05f, 0.1f, 0.1f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(OutputFloat(stint, i, 0), times[i]) << i;
        EXPECT_FLOAT_EQ(OutputFloat(stint, i, 240), rpm[i]) << i;
        EXPECT_EQ(telemetry::GetInt(stint.resampled[i].data(), 236), gear[i]) << i;
        EXPECT_EQ(telemetry::GetInt(stint.resampled[i].data(), 4), 8) << i;   // copied from the later sample
        EXPECT_EQ(stint.resampled[i][444], surface[i]) << i;
        EXPECT_NEAR(stint.derived[i].lapDistance, distance[i], 1e-5) << i;
        EXPECT_NEAR(stint.derived[i].damperVelocity[0], damper[i], 1e-5) << i;
    }

    Stint still;
    still.sampleInterval = 0.1f;
    still.rawSamples.push_back(RecordBuilder().Float(240, 5).Get());
    still.rawSamples.push_back(RecordBuilder().Float(0, 0).Float(240, 9).Get());
    ResampleStint(still);
    ASSERT_EQ(still.resampled.size(), 1u);
    EXPECT_EQ(OutputFloat(still, 0, 240), 5.0f);   // dt 0: the earlier sample's value
}

TEST(ActivationToggle, HoldTimeAndModifiers)
{
    const unsigned ctrlM = 0x200 + 'M';
    struct Step { KeyMessage key; int64_t now; ActivationToggle::Action action; };
    const KeyMessage down{'M', false, false, true, false};
    const KeyMessage up{'M', true, false, true, false};
    const KeyMessage upWithoutControl{'M', true, false, false, false};
    const KeyMessage shiftedDown{'M', false, true, true, false};
    // With no hold time the first press toggles, and its repeats are ignored until the release.
    // With a hold time of 2 the press must last longer than that: started at 100, it does nothing
    // at 102 and toggles at 103. A release counts even if control was let go first, and an extra
    // shift keeps the press from matching.
    struct Case { int holdTime; std::vector<Step> steps; } cases[] = {
        {0, {{down, 100, ActivationToggle::kToggle}, {down, 105, ActivationToggle::kNone},
             {up, 106, ActivationToggle::kRestartShowTime}, {down, 107, ActivationToggle::kToggle}}},
        {2, {{down, 100, ActivationToggle::kNone}, {down, 101, ActivationToggle::kNone},
             {up, 101, ActivationToggle::kRestartShowTime}}},
        {2, {{down, 100, ActivationToggle::kNone}, {down, 102, ActivationToggle::kNone},
             {down, 103, ActivationToggle::kToggle}, {upWithoutControl, 104, ActivationToggle::kRestartShowTime}}},
        {0, {{shiftedDown, 100, ActivationToggle::kNone}}},
    };
    for (const Case& c : cases) {
        ActivationToggle toggle;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(toggle.OnKey(c.steps[i].key, c.steps[i].now, ctrlM, c.holdTime), c.steps[i].action)
                << "hold " << c.holdTime << " step " << i;
        }
    }
}

// Memory of the simulator's process at its 32-bit addresses, played by the
// test; each address may change between reads.
class TestMemory : public IProcessMemoryReader {
public:
    // An address without a value fails and is not counted. At most the stored bytes are copied,
    // leaving the rest of a larger destination untouched. With changing set, the first byte is
    // altered after the copy, so successive reads differ; a value must therefore hold at least one
    // byte.
    bool Read(uint32_t address, void* destination, size_t size) override
    {
        auto found = values.find(address);
        if (found == values.end()) return false;
        ++reads;
        std::vector<uint8_t>& bytes = found->second;
        std::memcpy(destination, bytes.data(), std::min(size, bytes.size()));
        if (changing) bytes[0]++;
        return true;
    }
    std::map<uint32_t, std::vector<uint8_t>> values;
    bool changing = false;
    int reads = 0;
};

std::vector<uint8_t> DoubleBytes(double value)
{
    std::vector<uint8_t> bytes(8);
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
}

TEST(ProcVar, ConsistentReadsVersionsAndDriverNames)
{
    TestMemory memory;
    SetProcessMemoryReader(&memory);
    memory.values[0x1000] = DoubleBytes(1.25);
    ProcVar value(0x1000, 8);
    EXPECT_TRUE(value.ReadValue());
    EXPECT_EQ(value.Value(), 1.25);
    EXPECT_EQ(memory.reads, 2);   // two reads agreed
    // Now no two reads in a row match: the variable is read eight times in all, and then failure
    // is reported instead of a value that may be half updated.
    memory.changing = true;
    memory.reads = 0;
    EXPECT_FALSE(value.ReadValue());
    EXPECT_EQ(memory.reads, 8);
    memory.changing = false;
    EXPECT_FALSE(ProcVar(0x2000, 8).ReadValue());
    EXPECT_FALSE(LastProcessReadSucceeded());
    memory.reads = 0;
    // With false as the third argument a single read is accepted, without a second one to confirm
    // it.
    EXPECT_TRUE(ProcVar(0x1000, 8, false).ReadValue());
    EXPECT_EQ(memory.reads, 1);

    // A path that fills its 260 bytes without a NUL stays inside them.
    memory.values[0x3000] = std::vector<uint8_t>(300, 'a');
    ProcVar text(0x3000, 260);
    EXPECT_TRUE(text.ReadText());
    EXPECT_EQ(text.Text().size(), 260u);

    EXPECT_EQ(NormaliseProductVersion("1, 1, 5, 0"), "1.1.5.0");
    EXPECT_EQ(NormaliseProductVersion("1.2.5.0"), "1.2.5.0");
    struct Version { const char* product; int code; bool playerFile; } versions[] = {
        {"1.2.5.0", 4, false}, {"1.1.5.0", 3, true}, {"1.1.4.0", 2, true}, {"1.0.7.0", 1, true}, {"1.1.5.1", 0, false},
    };
    for (const Version& v : versions) {
        ProcessValueReaders readers;
        DetectSimulatorVersion(v.product, readers);
        EXPECT_EQ(readers.versionCode, v.code) << v.product;
        EXPECT_EQ(readers.playerFile != nullptr, v.playerFile) << v.product;
        EXPECT_EQ(readers.values[4] != nullptr, v.code != 0) << v.product;
    }
    // The driver's name is what stands between the last slash of either kind and the extension,
    // which may be in upper or lower case. If nothing is left, as in /.plr, the result is Unknown
    // Driver.
    struct Name { const char* path; const char* driver; } names[] = {
        {"UserData\\Joe Bloggs\\Bloggsy.PLR", "Bloggsy"},   // eleven characters keep seven
        {"C:/x/.plr", "Unknown Driver"},
        {"UserData/Joe/Joe Bloggs.PLR", "Joe Bloggs"},
        {"Alone.plr", "Alone"},
    };
    for (const Name& n : names) EXPECT_EQ(DriverNameFromPlayerFile(n.path), n.driver) << n.path;
    // Null brings back the real reader, which the rest of the test relies on, and drops the
    // pointer to the local memory object.
    SetProcessMemoryReader(nullptr);

    // The real reader, over this process's own memory.
    void* low = VirtualAlloc(reinterpret_cast<void*>(0x00A00000), 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (low == reinterpret_cast<void*>(0x00A00000)) {
        *static_cast<double*>(low) = 2.5;
        ProcVar real(0x00A00000, 8);
        EXPECT_TRUE(real.ReadValue());
        EXPECT_EQ(real.Value(), 2.5);
        VirtualFree(low, 0, MEM_RELEASE);
    }
    EXPECT_FALSE(ProcVar(0x10, 8).ReadValue());   // an unreadable address fails quietly
}

}  // namespace
