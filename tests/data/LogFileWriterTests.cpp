/*
 * These tests open generated logs as data sources, export channels of them over a time range, and
 * compare the result with the source or with fixed bytes and text. Log exports are checked in two
 * ways: reopened through the reader, which shows that details and samples survive, and byte by
 * byte, which catches errors that a reader and writer could share. CSV exports are compared as
 * text. The exporters borrow their channels, range and markers from the open source, so that
 * source must stay open until the export is done. Times are in microseconds throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "FileBytes.h"
#include "LdTestFile.h"
#include "DetailText.h"
#include "LogFileTestSupport.h"
#include "core/TextConversion.h"
#include "core/tpath.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/files/DataExporterCSV.h"
#include "data/ldfile/DataExporterLD.h"
#include "data/DataLayer.h"
#include "data/DetailChannel.h"
#include "data/IDataType.h"
#include "data/ldfile/LogFileReader.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"

namespace {

// Collects the failure texts of an export, so a test can check both that Export returned false and
// what was reported. A successful export is expected to leave the list empty.
class TestExporterLD : public CDataExporterLD {
public:
    using CDataExporterLD::CDataExporterLD;
    std::vector<tstring> failures;

protected:
    void ReportFailure(const tstring& text) override { failures.push_back(text); }
};

// A channel computed by the analysis: its values come from an array of its own.
class ComputedChannel : public CChannel {
public:
    // Takes over the caller's reference to the array: nothing is added here, and the destructor
    // releases it. An array that the caller also releases would be freed too early.
    ComputedChannel(CChannelDescriptor* descriptor, IDataArray* array) : CChannel(descriptor), m_array(array)
    {
        m_status = 0;
    }
    ~ComputedChannel() override { m_array->Release(); }
    // Hands out the whole array whatever range is asked for. The reference added here belongs to
    // the caller, who must release it, while the channel keeps its own.
    int GetDataArray(CRange*, IDataArray** array) override
    {
        m_array->AddRef();
        *array = m_array;
        return 0;
    }
    double GetRate() override { return m_array->GetRate(); }

private:
    IDataArray* m_array;
};

CChannel* Find(CDataSource* source, const char* name)
{
    return source->GetLayer(tstring())->FindChannel(CQualifiedName(name));
}

// The two blocks are gathered one after the other, so the sort by index is what puts logged and
// status channels into one sequence. The byte tests count on that order, since records are written
// in the order of this list. The pointers stay owned by the source.
std::vector<CChannel*> LoggedChannels(CDataSource* source)
{
    std::vector<CChannel*> channels;
    CDataLayer* main = source->GetLayer(tstring());
    for (CChannelBlock* block : {main->GetLoggedChannelBlock(), main->GetStatusChannelBlock()}) {
        for (auto& [id, channel] : block->GetChannelMap()) channels.push_back(channel.get());
    }
    // Indexes are taken to be distinct; std::sort keeps no order between equal ones.
    std::sort(channels.begin(), channels.end(), [](CChannel* a, CChannel* b) { return a->GetIndex() < b->GetIndex(); });
    return channels;
}

// Reads four bytes, lowest first, and needs at + 3 to lie inside the string. Each byte goes
// through uint8_t because char may be signed: 1762 is stored as E2 06 00 00, and a negative E2
// would fill the upper bits with ones. The top byte is widened to uint32_t before its shift, as
// 0x80 or more moved up by 24 does not fit an int.
uint32_t U32(const std::string& bytes, size_t at)
{
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
           static_cast<uint8_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

// The signed counterpart for two-byte fields: FF FF gives -1, as the exponent check below needs.
int16_t I16(const std::string& bytes, size_t at)
{
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

LdTestLog DetailedLog()
{
    LdTestLog log = EveryDetailLog();
    LdTestChannel oil{1, 1, 10, 0, 1, 1, 1, "Oil Pres", "kPa", -32768, 32767, 0, 2, {1234, 1240, -5, 0, 17, 18}};
    // The fifth number acts as a bit mask here, so samples read as 1 or 0: raw 5 and 4 contain bit
    // 4 and give 1, raw 3 does not and gives 0. Raw 9 lies above the upper limit of 8 and reads as
    // not valid.
    LdTestChannel flags{2, 0, 10, 0, 0x0004, 1, 0, "Flags", "", 0, 8, 0, 2, {5, 3, 4, 9, 4, 0}};
    std::vector<int16_t> words = BeaconWords(5, 200, 2);
    // Padded with zero words to the six samples of the other channels, so that all three cover the
    // same 0.6 s at 10 Hz.
    words.resize(6, 0);
    LdTestChannel beacon{110, 1, 10, 0, 1, 1, 0, "Beacon", "", -32768, 32767, 0, 2, words};
    log.channels = {oil, flags, beacon};
    return log;
}

TEST_F(LogFileTest, WrittenLogsReadBackWithTheirDetailsAndValues)
{
    CDataSource* source = Open(LdTestFile(DetailedLog()).Bytes(), 0x0C, L"source.ld");
    ASSERT_NE(source, nullptr);
    // Exports the whole span with the vehicle details and the beacons switched on, since the
    // checks below cover vehicle details and the beacon channel as well.
    TestExporterLD exporter(LoggedChannels(source), source->GetLayer(tstring())->GetAllRange(),
                            CDataExporterLD::kWriteVehicle, CDataExporterLD::kProfileBeacons);
    const std::wstring target = m_folder.File(L"exported.ld");
    ASSERT_TRUE(exporter.Export(target));
    EXPECT_TRUE(exporter.failures.empty());

    CDataSource* copy = OpenPath(target);
    ASSERT_NE(copy, nullptr);
    // Both sides go through the same reader, so this shows that nothing changed on the way, not
    // that the reader shows the right text.
    for (const char* name : {"Driver", "Venue", "Session", "Short Comment", "Event", "Long Comment", "Venue Type",
                             "Venue Length", "Venue Best Lap", "Vehicle Id", "Engine Id", "Vehicle Weight",
                             "Fuel Tank Capacity", "Diff Ratio", "Gear 1", "Vehicle Track", "Vehicle Laps/Tank", "Sky",
                             "Air Temp", "Wind Speed", "Log Date", "Log Time", "Device Type", "Device Serial",
                             "Device Version"}) {
        EXPECT_EQ(DetailText(copy, name), DetailText(source, name)) << name;
    }
    // Comparing copy with source would also succeed if a detail were missing from both, so one is
    // pinned to its exact text.
    EXPECT_EQ(DetailText(copy, "Venue Length"), L"2638.000 [m]");
    // The time keeps its seconds though the detail shows none.
    const std::string bytes = ReadFileBytes(target);
    // The header starts at byte 64 and holds the time text 62 bytes in. The explicit length of 9
    // keeps the closing zero in the expected string, which would otherwise end before it.
    EXPECT_EQ(bytes.substr(64 + 62, 9), std::string("14:05:59\0", 9));

    // Whole vectors can be compared here because no sample is NaN; a single one would make the
    // comparison fail even between identical channels.
    EXPECT_EQ(ChannelValues(Find(copy, "Oil Pres")), ChannelValues(Find(source, "Oil Pres")));
    EXPECT_EQ(Find(copy, "Oil Pres")->GetDescriptor()->GetDisplayUnitName(), "kPa");
    // Checked sample by sample for that reason: the fourth one is NaN, which is unequal to itself.
    const std::vector<float> flags = ChannelValues(Find(copy, "Flags"));
    ASSERT_EQ(flags.size(), 6u);
    EXPECT_EQ(flags[0], 1.0f);
    EXPECT_EQ(flags[1], 0.0f);
    EXPECT_TRUE(std::isnan(flags[3]));   // not valid in the source, not valid in the copy
    EXPECT_EQ(flags[4], 1.0f);
    EXPECT_EQ(ChannelValues(Find(copy, "Beacon")), ChannelValues(Find(source, "Beacon")));
    // This channel has one sample for each beacon, not one for each word, so the six words of the
    // log give a count of 1. Its time is the 200 ms passed to BeaconWords, in microseconds.
    CChannel* beacon = Find(copy, "Beacon (Internal)");
    ASSERT_NE(beacon, nullptr);
    IDataArray* array = nullptr;
    ASSERT_EQ(beacon->GetDataArray(nullptr, &array), 0);
    ASSERT_EQ(array->GetCount(), 1u);
    EXPECT_EQ(array->GetSampleTime(0), 200000.0);
    array->Release();
    // The end is the sample count over the rate, 6 / 10 Hz = 0.6 s, one period after the last
    // sample at 0.5 s.
    EXPECT_EQ(copy->GetLayer(tstring())->GetAllRange()->GetEndTime(), 600000.0);
    // The message is streamed only when the check fails, so messages[0] is not read from an empty
    // list.
    EXPECT_TRUE(m_log->messages.empty()) << m_log->messages[0].text;
}

TEST_F(LogFileTest, SectionsSitWhereTheFormatPutsThem)
{
    LdTestLog log;
    // A marker text that must come out again 350 bytes into the header, which shows that the
    // writer carries this area over from the source.
    log.reserved350 = "kept";
    log.channels = {{1, 1, 10, 0, 1, 1, 0, "A", "", -32768, 32767, 0, 2, {1, 2, 3}},
                    {2, 1, 10, 0, 1, 1, 0, "B", "", -32768, 32767, 0, 2, {4, 5, 6}}};
    log.channels[0].multiplier = 9;
    log.channels[0].divisor = 5;
    log.channels[0].offset = 32;
    // The exponent counts the powers of ten to divide by, so -1 multiplies by 10. Raw 2 stands for
    // 2 x 9 / 5 x 10 + 32 = 68, and the writer has to turn that back into raw 2.
    log.channels[0].exponent = -1;
    log.channels[0].name = "Water Temperature Radiator Out A";   // 32 characters
    log.channels[0].unit = "C";
    CDataSource* source = Open(LdTestFile(log).Bytes(), 0x0C, L"plain.ld");
    ASSERT_NE(source, nullptr);
    const std::wstring target = m_folder.File(L"plain-out.ld");
    ASSERT_TRUE(TestExporterLD(LoggedChannels(source), source->GetLayer(tstring())->GetAllRange(), 0, 0).Export(target));
    std::string bytes = ReadFileBytes(target);
    EXPECT_EQ(U32(bytes, 0), 64u);
    EXPECT_EQ(U32(bytes, 36), 1762u);
    // Bytes 8 and 12 point to the first channel record and to the first sample. Records take 124
    // bytes each, so with two of them the samples start at 8020 + 2 x 124 = 8268.
    EXPECT_EQ(U32(bytes, 8), 8020u);
    EXPECT_EQ(U32(bytes, 12), 8268u);
    EXPECT_EQ(U32(bytes, 1762 + 1152), 4918u);
    EXPECT_EQ(U32(bytes, 1762 + 1156), 0u);   // no weather section
    // The records form a doubly linked list: the first word points back and the second one
    // forward, with 0 at either end. A reader that follows the links depends on both being right.
    EXPECT_EQ(U32(bytes, 8020 + 4), 8144u);
    EXPECT_EQ(U32(bytes, 8144), 8020u);
    EXPECT_EQ(U32(bytes, 8144 + 4), 0u);
    EXPECT_EQ(U32(bytes, 8144 + 8), 8274u);   // after the three samples of A
    // Six samples of two bytes end the file; nothing follows them.
    EXPECT_EQ(bytes.size(), 8268u + 12);
    EXPECT_EQ(I16(bytes, 64 + 26), 10);       // highest and lowest rate
    EXPECT_EQ(I16(bytes, 64 + 28), 10);
    EXPECT_EQ(U32(bytes, 64 + 2), 1000000u);  // clock rate
    EXPECT_EQ(I16(bytes, 64 + 22), 2);        // record count
    EXPECT_EQ(bytes.substr(64 + 350, 5), std::string("kept\0", 5));
    EXPECT_EQ(U32(bytes, 64 + 1586), 0u);

    // The first record, field by field: scaling copied, limits the raw forms
    // of the extreme values, name cut to 31 characters and 7 for the short one.
    const size_t a = 8020;
    EXPECT_EQ(U32(bytes, a), 0u);
    EXPECT_EQ(U32(bytes, a + 8), 8268u);
    EXPECT_EQ(U32(bytes, a + 12), 3u);
    EXPECT_EQ(I16(bytes, a + 16), 1);
    EXPECT_EQ(I16(bytes, a + 18), 1);
    EXPECT_EQ(I16(bytes, a + 20), 2);
    EXPECT_EQ(I16(bytes, a + 22), 10);
    EXPECT_EQ(I16(bytes, a + 24), 32);
    EXPECT_EQ(I16(bytes, a + 26), 9);
    EXPECT_EQ(I16(bytes, a + 28), 5);
    EXPECT_EQ(I16(bytes, a + 30), -1);
    EXPECT_EQ(bytes.substr(a + 32, 32), std::string("Water Temperature Radiator Out \0", 32));
    EXPECT_EQ(bytes.substr(a + 64, 8), std::string("Water T\0", 8));
    EXPECT_EQ(bytes.substr(a + 72, 2), std::string("C\0", 2));
    // The higher limit comes first, and both are signed 32-bit numbers. The extreme values 86 and
    // 50 go back to raw 3 and 1, so the -32768 to 32767 declared in the source is not copied.
    EXPECT_EQ(static_cast<int32_t>(U32(bytes, a + 84)), 3);
    EXPECT_EQ(static_cast<int32_t>(U32(bytes, a + 88)), 1);
    EXPECT_EQ(U32(bytes, a + 112), 0u);
    // Raw 1, 2, 3 back from 1 x 9 / 5 x 10 + 32 = 50 and so on.
    EXPECT_EQ(I16(bytes, 8268), 1);
    EXPECT_EQ(I16(bytes, 8270), 2);
    EXPECT_EQ(I16(bytes, 8272), 3);

    // With the vehicle option and a weight the vehicle section comes first.
    source->GetDetailsLayer()->SetNumericDetail(L"Vehicle Weight", 650.0f, "kg", true);
    ASSERT_TRUE(TestExporterLD(LoggedChannels(source), source->GetLayer(tstring())->GetAllRange(),
                               CDataExporterLD::kWriteVehicle, 0)
                    .Export(target));
    bytes = ReadFileBytes(target);
    // The vehicle section takes the place at 8020 where the channel records stood, and the records
    // move back by its 3316 bytes to 11336. Pointers computed before this section is counted in
    // would be wrong.
    EXPECT_EQ(U32(bytes, 4918 + 1098), 8020u);
    EXPECT_EQ(I16(bytes, 8020 + 192), 650);
    EXPECT_EQ(U32(bytes, 8), 8020u + 3316);
}

// Builds a float array through the registered data type and returns it with one reference, which
// the caller owns. The rate must not be zero, as the end time is divided by it: 80 values at 40 Hz
// from 0 end at 2000000.
IDataArray* FloatArray(double rate, double start, std::vector<float> values)
{
    IDataType* type = nullptr;
    GetAppContext()->GetDataTypeRegistry()->FindType(kFloatTypeName, &type);
    DataArrayDesc description;
    description.rate = rate;
    description.count = static_cast<int32_t>(values.size());
    description.startTime = start;
    description.endTime = start + values.size() * 1000000.0 / rate;
    IDataArray* array = nullptr;
    type->CreateArray(&description, &array);
    type->Release();
    IFloatDataArray* floats = nullptr;
    array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&floats));
    for (size_t i = 0; i < values.size(); ++i) floats->SetValue(static_cast<uint32_t>(i), values[i]);
    // Gives back only the reference QueryInterface added; the one from CreateArray goes to the
    // caller.
    floats->Release();
    return array;
}

TEST_F(LogFileTest, ComputedChannelsGetAScalingOfTheirOwn)
{
    LdTestLog log;
    log.channels = {{1, 1, 10, 0, 1, 1, 0, "Base", "", -32768, 32767, 0, 2, std::vector<int16_t>(20, 1)}};
    CDataSource* source = Open(LdTestFile(log).Bytes(), 0x0C, L"maths.ld");
    ASSERT_NE(source, nullptr);
    CDataLayer* main = source->GetLayer(tstring());
    // The expected step is multiplier / 10^exponent, the exponent starting at the display places.
    // Wide needs 40000 x 100 / multiplier to fit 16 bits: 100 still gives 40000, 1000 gives 4000.
    // Huge would need 100000, too large for the 16-bit multiplier field, so its exponent drops to
    // 1 and 10000 gives raw 30000.
    struct Case { const char* name; std::vector<float> values; double rate; int dps; int multiplier; int exponent; int fileRate; } cases[] = {
        {"Wide", {-5, 40000, 12345.67f, 0}, 2, 2, 1000, 2, 2},
        {"Huge", {30000000, 1}, 1, 2, 10000, 1, 1},
        {"Fine", std::vector<float>(80, 1.25f), 40, 2, 1, 2, 50},   // 40 Hz: written at 50 Hz, resampled
    };
    std::vector<CChannel*> channels;
    for (const auto& c : cases) {
        auto descriptor = std::make_unique<CChannelDescriptor>(CQualifiedName(c.name));
        descriptor->SetDataTypeName(kFloatTypeName);
        descriptor->SetDisplayDPS(c.dps);
        // The plain pointer is taken before the move, because the block owns the descriptor
        // afterwards and the channel still has to refer to it.
        CChannelDescriptor* added = descriptor.get();
        main->GetMathsDescriptorBlock()->AddDescriptor(std::move(descriptor));
        auto channel = std::make_unique<ComputedChannel>(added, FloatArray(c.rate, 0.0, c.values));
        channels.push_back(AddOwned(main->GetMathsChannelBlock(), &CChannelBlock::AddChannel, std::move(channel)));
    }
    const std::wstring target = m_folder.File(L"maths-out.ld");
    ASSERT_TRUE(TestExporterLD(channels, main->GetAllRange(), 0, 0).Export(target));
    const std::string bytes = ReadFileBytes(target);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const size_t record = 8020 + 124 * i;
        // Computed channels are numbered from 20101 in the order they are exported, and the 3 in
        // the next field sets them apart from the logged channels of the other tests, which have 1
        // there.
        EXPECT_EQ(I16(bytes, record + 16), static_cast<int16_t>(20101 + i)) << cases[i].name;
        EXPECT_EQ(I16(bytes, record + 18), 3) << cases[i].name;
        EXPECT_EQ(I16(bytes, record + 26), cases[i].multiplier) << cases[i].name;
        EXPECT_EQ(I16(bytes, record + 30), cases[i].exponent) << cases[i].name;
        EXPECT_EQ(I16(bytes, record + 22), cases[i].fileRate) << cases[i].name;
    }
    CDataSource* copy = OpenPath(target);
    ASSERT_NE(copy, nullptr);
    const std::vector<float> wide = ChannelValues(Find(copy, "Wide"));
    ASSERT_EQ(wide.size(), 4u);
    // Raw samples of 10 units: within one step of the value.
    EXPECT_NEAR(wide[1], 40000.0f, 10.0f);
    EXPECT_NEAR(wide[2], 12345.67f, 10.0f);
    // -5 is half a step of 10, so it comes back as 0 or as -10 depending on the rounding; the
    // tolerance accepts both.
    EXPECT_NEAR(wide[0], -5.0f, 10.0f);
    const std::vector<float> fine = ChannelValues(Find(copy, "Fine"));
    EXPECT_EQ(fine.size(), 100u);   // 2 s at 50 Hz
    // Exact equality is right here: 1.25 at two places is raw 125, and resampling a constant
    // channel leaves it constant.
    EXPECT_EQ(fine[50], 1.25f);
}

TEST_F(LogFileTest, ExportsNeverLoseTheSourceOrAnOlderFile)
{
    LdTestLog log;
    log.channels = {{1, 1, 10, 0, 1, 1, 0, "A", "", -32768, 32767, 0, 2, {1, 2, 3}}};
    const std::string original = LdTestFile(log).Bytes();
    // The side file is written before the log is opened, so that it already lies beside the log
    // when the export is refused.
    m_folder.WriteFile(L"log.ldx", "<LDXFile Version=\"1.5\"/>");
    CDataSource* source = Open(original, 0x0C, L"log.ld");
    ASSERT_NE(source, nullptr);
    CRange* all = source->GetLayer(tstring())->GetAllRange();

    // Onto the open log itself: refused, the log and its side file stay.
    TestExporterLD onto(LoggedChannels(source), all, 0, 0);
    // The name differs from the open log only in case. Windows treats both as the same file, so a
    // plain text comparison of the paths would miss it and overwrite the source.
    EXPECT_FALSE(onto.Export(m_folder.File(L"LOG.LD")));
    ASSERT_EQ(onto.failures.size(), 1u);
    EXPECT_NE(onto.failures[0].find(L"is the log being exported"), tstring::npos);
    EXPECT_EQ(ReadFileBytes(m_folder.File(L"log.ld")), original);
    EXPECT_TRUE(tpath(m_folder.File(L"log.ldx")).Exists());

    // Into a folder that does not exist yet; an older side file of the
    // target goes once the new file is written.
    const std::wstring nested = m_folder.File(L"new\\folder\\copy.ld");
    EXPECT_TRUE(TestExporterLD(LoggedChannels(source), all, 0, 0).Export(nested));
    EXPECT_NE(OpenPath(nested), nullptr);
    const std::wstring older = m_folder.WriteFile(L"older.ld", "old");
    m_folder.WriteFile(L"older.ldx", "<LDXFile Version=\"1.5\"/>");
    EXPECT_TRUE(TestExporterLD(LoggedChannels(source), all, 0, 0).Export(older));
    EXPECT_FALSE(tpath(m_folder.File(L"older.ldx")).Exists());

    // A target that cannot be replaced keeps its content and its side file.
    const std::wstring locked = m_folder.WriteFile(L"locked.ld", "old");
    m_folder.WriteFile(L"locked.ldx", "side");
    // The read-only attribute makes replacing the file fail on purpose. It is taken off again
    // below, since Windows does not delete a read-only file.
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY);
    TestExporterLD failing(LoggedChannels(source), all, 0, 0);
    EXPECT_FALSE(failing.Export(locked));
    ASSERT_EQ(failing.failures.size(), 1u);
    EXPECT_EQ(failing.failures[0], L"Could not write to the file '" + locked + L"'.");
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadFileBytes(locked), "old");
    EXPECT_EQ(ReadFileBytes(m_folder.File(L"locked.ldx")), "side");
}

TEST_F(LogFileTest, PartialExportsKeepBeaconGroupsWhole)
{
    std::vector<int16_t> words(10, 0);
    const std::vector<int16_t> group = BeaconWords(3, 100, 1);
    // At 10 Hz the group covers 400000 to 600000. The words around it stay zero, which leaves an
    // untagged word on each side.
    std::copy(group.begin(), group.end(), words.begin() + 4);   // tagged words at 4, 5 and 6
    LdTestLog log;
    log.channels = {{1, 1, 10, 0, 1, 1, 0, "A", "", -32768, 32767, 0, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                    {110, 1, 10, 0, 1, 1, 0, "Beacon", "", -32768, 32767, 0, 2, words}};
    CDataSource* source = Open(LdTestFile(log).Bytes(), 0x0C, L"beacons.ld");
    ASSERT_NE(source, nullptr);
    CDataLayer* main = source->GetLayer(tstring());
    CMarker* origin = source->GetOriginMarker();
    // The range holds plain pointers to both markers. They are declared before it and so outlive
    // it.
    std::unique_ptr<CMarker> start(origin->CreateChild(500000));   // inside the group
    std::unique_ptr<CMarker> end(origin->CreateChild(900000));
    start->SetChannelBlock(main->GetLoggedChannelBlock());
    CRange selection(start.get(), end.get(), L"Selection");
    // Only A is asked for; the beacon words come along through kProfileBeacons. The start is
    // already settled once the exporter is constructed, as GetStartTime is read before Export:
    // 500000 falls on the middle word of the group, so it moves back to sample 3.
    TestExporterLD exporter({Find(source, "A")}, &selection, 0, CDataExporterLD::kProfileBeacons);
    EXPECT_EQ(exporter.GetStartTime(), 300000.0);   // the untagged word before the group
    const std::wstring target = m_folder.File(L"part.ld");
    ASSERT_TRUE(exporter.Export(target));
    CDataSource* copy = OpenPath(target);
    ASSERT_NE(copy, nullptr);
    // A moves back with the beacons and starts at sample 3. The end is exclusive in a log export:
    // the sample at 900000 is left out, so six values remain.
    EXPECT_EQ(ChannelValues(Find(copy, "A")), (std::vector<float>{3, 4, 5, 6, 7, 8}));
    CChannel* beacon = Find(copy, "Beacon (Internal)");
    ASSERT_NE(beacon, nullptr);
    IDataArray* array = nullptr;
    ASSERT_EQ(beacon->GetDataArray(nullptr, &array), 0);
    // A group cut at 500000 would have lost its first word; the one beacon found shows that it was
    // written whole.
    EXPECT_EQ(array->GetCount(), 1u);
    array->Release();
}

class TestExporterCSV : public CDataExporterCSV {
public:
    using CDataExporterCSV::CDataExporterCSV;
    std::vector<tstring> failures;

protected:
    void ReportFailure(const tstring& text) override { failures.push_back(text); }
};

// A selection of the log between two times (microseconds).
class Selection {
public:
    // Takes the times as they are, without ordering them, so a test can also build a range that
    // ends before it starts. The markers are children of the source's origin, so the source must
    // outlive the selection.
    Selection(CDataSource* source, double from, double to, const wchar_t* name = L"Selection")
    {
        CMarker* origin = source->GetOriginMarker();
        m_start = origin->CreateChild(from);
        m_end = origin->CreateChild(to);
        m_start->SetChannelBlock(source->GetLayer(tstring())->GetLoggedChannelBlock());
        m_range = std::make_unique<CRange>(m_start.get(), m_end.get(), name);
    }
    CRange* Get() const { return m_range.get(); }

private:
    // Members are destroyed in reverse order, so the range goes before the two markers it points
    // to. Moving it above them would leave it with dangling pointers.
    std::unique_ptr<CMarker> m_start;
    std::unique_ptr<CMarker> m_end;
    std::unique_ptr<CRange> m_range;
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    // Only text closed by a line end counts as a line: blank lines are kept as empty strings, and
    // a remainder without \r\n is dropped. A missing final line end therefore shows up as a
    // missing row.
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) lines.push_back(text.substr(at, end - at));
    return lines;
}

TEST_F(LogFileTest, CsvExportWritesDetailsNamesUnitsAndRows)
{
    LdTestLog log;
    log.driver = "A. \"Fast\" Driver";
    log.venue = "Silverstone";
    log.session = "Practice";
    log.shortComment = "Shakedown";
    log.event = false;
    // Oil has one decimal place, so raw 10 is exported as 1.0. Corr Dist is not in the exported
    // list below; it feeds the distance column and the two distances in the heading.
    log.channels = {{1, 1, 10, 0, 1, 1, 1, "Oil", "", -32768, 32767, 0, 2, {10, 20, 30, 40}},
                    {2, 1, 10, 0, 1, 1, 0, "Pres", "kPa", -32768, 32767, 0, 2, {100, 200, 300, 400}},
                    {3, 1, 10, 0, 1, 1, 0, "Corr Dist", "m", -32768, 32767, 0, 2, {5, 15, 25, 35}}};
    CDataSource* source = Open(LdTestFile(log).Bytes(), 0x0C, L"csv.ld");
    ASSERT_NE(source, nullptr);
    // Both ends count in a CSV export, so 0 to 200000 at 10 Hz gives three rows and leaves out the
    // sample at 300000.
    Selection lap(source, 0, 200000);
    // The 0 requests no rate of its own, and the export takes that of its fastest channel, 10 Hz.
    // The quotes in the range name must come out doubled, like those of the driver.
    TestExporterCSV exporter({Find(source, "Oil"), Find(source, "Pres")}, lap.Get(), L"Lap \"2\"", L"Book",
                             L"Sheet", 0, CDataExporterCSV::kTimeColumn | CDataExporterCSV::kDistanceColumn);
    const std::wstring target = m_folder.File(L"lap.csv");
    ASSERT_TRUE(exporter.Export(target));
    const std::string date = ToUtf8(DetailText(source, "Log Date"));
    const std::string time = ToUtf8(DetailText(source, "Log Time"));
    // The distances in the heading are absolute, 5 and 25 m, while the column counts from the
    // start of the range: 5 - 5 = 0, then 10 and 20. Empty fields are left without quotes. The
    // heading takes 17 lines, so rows start at index 17, which the next two tests rely on.
    const std::string expected =
        "\"Format\",\"Vexlo CSV\",,,\"Workbook\",\"Book\"\r\n"
        "\"Venue\",\"Silverstone\",,,\"Worksheet\",\"Sheet\"\r\n"
        "\"Vehicle\",,,,\"Vehicle Desc\",\r\n"
        "\"Driver\",\"A. \"\"Fast\"\" Driver\",,,\"Engine ID\",\r\n"
        "\"Device\",\"" + ToUtf8(DetailText(source, "Device Type")) + "\"\r\n"
        "\"Comment\",\"Shakedown\",,,\"Session\",\"Practice\"\r\n"
        "\"Log Date\",\"" + date + "\",,,\"Origin Time\",\"0.000\",\"s\"\r\n"
        "\"Log Time\",\"" + time + "\",,,\"Start Time\",\"0.000\",\"s\"\r\n"
        "\"Sample Rate\",\"10.000\",\"Hz\",,\"End Time\",\"0.200\",\"s\"\r\n"
        "\"Duration\",\"0.200\",\"s\",,\"Start Distance\",\"5\",\"m\"\r\n"
        "\"Range\",\"Lap \"\"2\"\"\",,,\"End Distance\",\"25\",\"m\"\r\n"
        "\r\n"
        "\"Time\",\"Distance\",\"Oil\",\"Pres\"\r\n"
        "\"Time\",\"Distance\",\"Oil\",\"Pres\"\r\n"
        "\"s\",\"m\",,\"kPa\"\r\n"
        "\r\n"
        "\r\n"
        "\"0.000\",\"0\",\"1.0\",\"100\"\r\n"
        "\"0.100\",\"10\",\"2.0\",\"200\"\r\n"
        "\"0.200\",\"20\",\"3.0\",\"300\"\r\n";
    EXPECT_EQ(ReadFileBytes(target), expected);
    EXPECT_TRUE(exporter.failures.empty());
}

TEST_F(LogFileTest, CsvValuesAndDistancesInTheirDisplayUnits)
{
    LdTestLog log;
    log.event = false;
    log.channels = {{1, 1, 10, 0, 1, 1, 0, "Pres", "kPa", -32768, 32767, 0, 2, {100, 250, 300}},
                    {2, 1, 10, 0, 1, 1, 0, "Corr Dist", "m", -32768, 32767, 0, 2, {20, 30, 1020}}};
    CDataSource* source = Open(LdTestFile(log).Bytes(), 0x0C, L"units.ld");
    ASSERT_NE(source, nullptr);
    CChannel* pressure = Find(source, "Pres");
    // Only the display unit and places change; the samples stay in kPa and m, so the exporter has
    // to convert each value as it writes it.
    pressure->GetDescriptor()->SetDisplayUnitName("bar");
    pressure->GetDescriptor()->SetDisplayDPS(3);
    CChannelDescriptor* distance = Find(source, "Corr Dist")->GetDescriptor();
    distance->SetDisplayUnitName("km");
    distance->SetDisplayDPS(2);
    Selection lap(source, 0, 200000);
    TestExporterCSV exporter({pressure}, lap.Get(), L"Lap", L"", L"", 0,
                             CDataExporterCSV::kTimeColumn | CDataExporterCSV::kDistanceColumn);
    const std::wstring target = m_folder.File(L"units.csv");
    ASSERT_TRUE(exporter.Export(target));
    const std::vector<std::string> lines = Lines(ReadFileBytes(target));
    // 17 heading lines and three rows. Asserted first because the checks below index up to 19.
    ASSERT_EQ(lines.size(), 20u);
    // 20 m and 1020 m are 0.02 km and 1.02 km (two places); 100 kPa is 1 bar.
    EXPECT_EQ(lines[9], "\"Duration\",\"0.200\",\"s\",,\"Start Distance\",\"0.02\",\"km\"");
    EXPECT_EQ(lines[10], "\"Range\",\"Lap\",,,\"End Distance\",\"1.02\",\"km\"");
    EXPECT_EQ(lines[14], "\"s\",\"km\",\"bar\"");
    EXPECT_EQ(lines[17], "\"0.000\",\"0.00\",\"1.000\"");
    // The column is taken relative to the start before it is rounded: 30 - 20 = 10 m, which is
    // 0.01 km.
    EXPECT_EQ(lines[18], "\"0.100\",\"0.01\",\"2.500\"");
    EXPECT_EQ(lines[19], "\"0.200\",\"1.00\",\"3.000\"");
}

TEST_F(LogFileTest, CsvRowsFollowTheRateAndTheSpan)
{
    // Each sample equals its own index, so a cell tells which sample was read: at 1 s the slow
    // channel shows 10 and the fast one 100.
    std::vector<int16_t> slow(11), fast(101);
    for (int i = 0; i < 11; ++i) slow[i] = static_cast<int16_t>(i);
    for (int i = 0; i < 101; ++i) fast[i] = static_cast<int16_t>(i);
    LdTestLog log;
    log.channels = {{1, 1, 10, 0, 1, 1, 0, "Slow", "", -32768, 32767, 0, 2, slow},
                    {2, 1, 100, 0, 1, 1, 0, "Fast", "", -32768, 32767, 0, 2, fast},
                    {3, 1, 5, 0, 1, 1, 0, "Late", "", -32768, 32767, 500000, 2, {2, 2, 2, 2}}};
    CDataSource* source = Open(LdTestFile(log).Bytes(), 0x0C, L"rates.ld");
    ASSERT_NE(source, nullptr);
    CChannel* slowChannel = Find(source, "Slow");
    CChannel* fastChannel = Find(source, "Fast");
    CChannel* lateChannel = Find(source, "Late");
    const unsigned timeOnly = CDataExporterCSV::kTimeColumn;
    // The row count is span x rate + 1, since both ends are included: 1 s at 100 Hz gives 101
    // rows, one instant gives 1, and a start after the end gives none. Without channels the rate
    // is 0 and a single row remains. Late starts at 500000, so its cell in the first row is empty.
    const struct {
        const char* name;
        double from, to;
        int rate;
        std::vector<CChannel*> channels;
        unsigned columns;
        const char* sampleRate;
        size_t rows;
        const char* firstRow;
        const char* lastRow;
    } cases[] = {
        {"fastest channel", 0, 1000000, 0, {slowChannel, fastChannel}, timeOnly, "100.000", 101, "\"0.000\",\"0\",\"0\"",
         "\"1.000\",\"10\",\"100\""},
        {"requested rate", 0, 1000000, 20, {slowChannel}, timeOnly, "20.000", 21, "\"0.000\",\"0\"", "\"1.000\",\"10\""},
        {"one instant", 500000, 500000, 0, {slowChannel}, timeOnly, "10.000", 1, "\"0.000\",\"5\"", "\"0.000\",\"5\""},
        {"start after end", 600000, 500000, 0, {slowChannel}, timeOnly, "10.000", 0, "", ""},
        {"no channels", 0, 1000000, 0, {}, timeOnly, "0.000", 1, "\"0.000\"", "\"0.000\""},
        {"no value yet", 0, 1000000, 0, {lateChannel, slowChannel}, 0, "10.000", 11, ",\"0\"", "\"2\",\"10\""},
    };
    for (const auto& c : cases) {
        Selection range(source, c.from, c.to);
        TestExporterCSV exporter(c.channels, range.Get(), L"R", L"", L"", c.rate, c.columns);
        const std::wstring target = m_folder.File(L"rates.csv");
        ASSERT_TRUE(exporter.Export(target)) << c.name;
        const std::vector<std::string> lines = Lines(ReadFileBytes(target));
        // Keeps the unsigned subtraction below from wrapping round when the heading is short.
        ASSERT_GE(lines.size(), 17u) << c.name;
        // Cuts the line before the unit, so that only the label and the rate are compared and the
        // end time beside them may differ between cases.
        EXPECT_EQ(lines[8].substr(0, lines[8].find(",\"Hz\"")), std::string("\"Sample Rate\",\"") + c.sampleRate + "\"")
            << c.name;
        ASSERT_EQ(lines.size() - 17, c.rows) << c.name;
        if (c.rows == 0) continue;
        EXPECT_EQ(lines[17], c.firstRow) << c.name;
        EXPECT_EQ(lines.back(), c.lastRow) << c.name;
    }
}

}  // namespace
