// Reference laps: a lap's time-against-distance table in a ".td1" file,
// read back here field by field. Logs of a 4 km and a 12 km lap at a steady
// 40 m/s, logged at 10 Hz with their "Lap Distance" and "Corr Dist".
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "LdTestFile.h"
#include "LogFileTestSupport.h"
#include "ReadInPlace.h"
#include "core/TextConversion.h"
#include "data/DataLayer.h"
#include "data/ldfile/RefLapExporter.h"
#include "core/tpath.h"
#include "data/markers/Range.h"

namespace {

// A ".td1" file read back.
struct RefLapFile {
    explicit RefLapFile(const std::string& bytes) : bytes(bytes) {}
    template <class T>
    T At(size_t offset) const
    {
        T value{};
        if (offset + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
    std::string Text(size_t offset, size_t width) const
    {
        std::string text = bytes.substr(offset, width);
        return text.substr(0, text.find('\0'));
    }
    uint32_t Count() const { return At<uint32_t>(6); }
    int32_t Time(uint32_t i) const { return At<int32_t>(At<uint32_t>(10) + 4 * i); }
    int32_t Distance(uint32_t i) const { return At<int32_t>(At<uint32_t>(22) + 4 * i); }
    std::string bytes;
};

LdTestChannel Metres(int16_t id, const char* name, int samples, int perSample)
{
    LdTestChannel channel;
    channel.id = id;
    channel.name = name;
    channel.unit = "m";
    for (int i = 0; i < samples; ++i) channel.samples.push_back(static_cast<int16_t>(i * perSample));
    return channel;
}

class RefLapExportTest : public LogFileTest {
protected:
    CRange* OpenLap(int metres)
    {
        LdTestLog log;
        log.driver = "Ann Lee";
        log.venue = "Ridge";
        log.venueSection = false;
        const int samples = metres / 4 + 1;
        log.channels = {Metres(1, "Lap Distance", samples, 4), Metres(2, "Corr Dist", samples, 4)};
        CDataSource* source = Open(LdTestFile(log).Bytes(), 0x0C, FromUtf8(std::to_string(metres)) + L".ld");
        CDataLayer* layer = source ? source->GetLayer(tstring()) : nullptr;
        return layer ? layer->GetAllRange() : nullptr;
    }
};

} // namespace

TEST(RefLapStep, TheStepKeepsALapWithinFiveThousandPoints)
{
    const struct {
        double metres;
        int step;
    } cases[] = {{4000, 1}, {5000, 1}, {5001, 2}, {10000, 2}, {12000, 3}, {15001, 4}};
    for (const auto& c : cases) EXPECT_EQ(CRefLapExporter::FitStep(c.metres), c.step) << c.metres;
}

TEST_F(RefLapExportTest, LapsOfFourAndTwelveKilometresReadBack)
{
    for (const int metres : {4000, 12000}) {
        SCOPED_TRACE(metres);
        CRange* lap = OpenLap(metres);
        ASSERT_NE(lap, nullptr);
        CRefLapExporter exporter(lap);
        const std::wstring path = m_folder.File(L"out\\lap.td1");   // the folder is made
        ASSERT_TRUE(exporter.Write(path));
        const RefLapFile file(ReadFileBytes(path));
        const int step = metres == 4000 ? 1 : 3;
        EXPECT_EQ(file.At<uint16_t>(0), 1);
        EXPECT_EQ(file.At<uint32_t>(2), 2048u);
        const uint32_t n = file.Count();
        EXPECT_EQ(file.At<uint32_t>(10), 2048u);
        EXPECT_EQ(file.At<uint32_t>(22), 2048u + 4 * n);
        EXPECT_EQ(file.At<uint32_t>(34), 0u);
        EXPECT_EQ(file.bytes.size(), 2048u + 8 * n);
        EXPECT_EQ(file.Text(104, 64), "Ann Lee");
        EXPECT_EQ(file.Text(296, 64), "Ridge");
        // The lap lasts a sample longer than the logged distance runs: the
        // lap length extrapolated to its end, over which the distances are
        // stretched. About one point a step, the first (0, 0), the last the
        // lap time.
        const double seconds = lap->GetDuration() / 1e6;
        EXPECT_NEAR(exporter.GetLapLength(), 40.0 * seconds, 0.01);
        EXPECT_NEAR(exporter.GetRangeLength(), metres, 0.01);
        // The logged 40 m/s plus the stretch spread over the lap's time.
        const double speed = 40.0 + (exporter.GetLapLength() - exporter.GetRangeLength()) / seconds;
        EXPECT_NEAR(static_cast<double>(n), exporter.GetLapLength() / step + 2, 3.0);
        EXPECT_EQ(file.Time(0), 0);
        EXPECT_EQ(file.Distance(0), 0);
        EXPECT_EQ(file.Time(n - 1), static_cast<int32_t>(lap->GetDuration() * 100 / 1e6));
        EXPECT_EQ(file.At<int32_t>(18), file.Time(n - 1));
        EXPECT_EQ(file.At<int32_t>(30), file.Distance(n - 1));
        // Inside the lap: d metres are reached at d / speed, in whole
        // hundredths.
        for (uint32_t i = 1; i + 1 < n; ++i) {
            ASSERT_GE(file.Time(i), file.Time(i - 1)) << i;
            ASSERT_EQ(file.Distance(i), static_cast<int32_t>(i * step * 10)) << i;
            ASSERT_NEAR(file.Time(i), std::floor(file.Distance(i) / 10.0 / speed * 100.0), 1.0) << i;
        }
    }
}

TEST_F(RefLapExportTest, ExtraLoggedChannelsFollowTheTableAndTheNameComesFromTheVenue)
{
    CRange* lap = OpenLap(4000);
    ASSERT_NE(lap, nullptr);
    CRefLapExporter exporter(lap);
    exporter.SetChannels({lap->FindChannel(L"Lap Distance")});
    const std::wstring path = m_folder.File(L"channels.td1");
    ASSERT_TRUE(exporter.Write(path));
    const RefLapFile file(ReadFileBytes(path));
    const uint32_t n = file.Count();
    const uint32_t records = file.At<uint32_t>(34);
    // A sample for every point: the closing one, whose time lies past the
    // last logged sample, repeats that sample (4000 m).
    ASSERT_EQ(records, 2048u + 8 * n + 2 * n);
    EXPECT_EQ(file.At<int16_t>(2048 + 8 * n + 2 * (n - 1)), 4000);
    EXPECT_EQ(file.At<uint32_t>(records), 0u);
    EXPECT_EQ(file.At<uint32_t>(records + 4), 32u);
    EXPECT_EQ(file.At<uint32_t>(records + 8), 2048u + 8 * n);
    EXPECT_EQ(file.At<uint16_t>(records + 12), 1);
    // The logged sample at each point's time: the raw metres.
    EXPECT_EQ(file.At<int16_t>(2048 + 8 * n + 2 * 100), static_cast<int16_t>(file.Time(100) / 10 * 4));
    EXPECT_EQ(exporter.GetDefaultFileName(L"C:\\Laps"),
              tpath(L"C:\\Laps", FormatString(L"Ridge (%ld-%ld-%ld).td1", static_cast<long>(lap->GetDuration() / 60e6),
                                             static_cast<long>(lap->GetDuration() / 1e6) % 60,
                                             static_cast<long>(lap->GetDuration() / 1e3) % 1000))
                  .GetString());
}

TEST_F(RefLapExportTest, AVenueIsMadeFitForAFileNameAndAFailedWriteIsReported)
{
    CRange* lap = OpenLap(4000);
    ASSERT_NE(lap, nullptr);
    lap->GetDataSource()->GetDetailsLayer()->SetStringDetail(L"Venue", L"..\\Ridge: A/B?", false);
    CRefLapExporter exporter(lap);
    const std::wstring name = exporter.GetDefaultFileName(L"");
    EXPECT_EQ(name.substr(0, name.find(L" (")), L".._Ridge_ A_B_");
    // A folder where the file should be.
    ::CreateDirectoryW(m_folder.File(L"taken.td1").c_str(), nullptr);
    EXPECT_FALSE(exporter.Write(m_folder.File(L"taken.td1")));
    EXPECT_FALSE(exporter.Write(L""));
}

// What a lap lacks for an export: a logged "Lap Distance" and a distance
// channel; a log with only one of them says which.
TEST_F(RefLapExportTest, ALapWithoutItsDistancesSaysWhatItLacks)
{
    using Lack = CRefLapExporter::Lack;
    const struct {
        std::vector<const char*> channels;
        Lack lack;
    } cases[] = {
        {{"Lap Distance", "Corr Dist"}, Lack::Nothing},
        {{"Corr Dist"}, Lack::LapDistance},
        {{"Lap Distance"}, Lack::Distance},
    };
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.channels));
        LdTestLog log;
        log.venueSection = false;
        int16_t id = 1;
        for (const char* name : c.channels) log.channels.push_back(Metres(id++, name, 101, 4));
        CDataSource* source = Open(LdTestFile(log).Bytes(), 0x0C, L"lack" + std::to_wstring(++file) + L".ld");
        ASSERT_NE(source, nullptr);
        CRange* lap = source->GetLayer(tstring())->GetAllRange();
        ASSERT_NE(lap, nullptr);
        EXPECT_EQ(CRefLapExporter(lap).FindLack(), c.lack);
    }
    EXPECT_EQ(CRefLapExporter(nullptr).FindLack(), Lack::LapDistance);
}

namespace {

struct RefLapPoint {
    uint32_t index;
    int32_t time, distance;
};

struct RefLapExpected {
    int metres;
    uint32_t count;
    long long timeSum, distanceSum;
    std::vector<RefLapPoint> points;
};

// Worked out by reference/reflap_reference.py from the algorithms alone.
const RefLapExpected kRefLapExpected[] = {
#include "RefLapReference.inc"
};

} // namespace

// The 4 km and 12 km laps' tables point for point against the independent
// reckoning: every point's time and distance through their sums, some
// points themselves, the count and the closing point in the header.
TEST_F(RefLapExportTest, TheTablesOfFourAndTwelveKilometreLapsMatchTheReckoning)
{
    for (const RefLapExpected& expected : kRefLapExpected) {
        SCOPED_TRACE(expected.metres);
        CRange* lap = OpenLap(expected.metres);
        ASSERT_NE(lap, nullptr);
        const std::wstring path = m_folder.File(L"reckoned" + std::to_wstring(expected.metres) + L".td1");
        ASSERT_TRUE(CRefLapExporter(lap).Write(path));
        const RefLapFile file(ReadFileBytes(path));
        ASSERT_EQ(file.Count(), expected.count);
        long long times = 0, distances = 0;
        for (uint32_t i = 0; i < file.Count(); ++i) {
            times += file.Time(i);
            distances += file.Distance(i);
        }
        EXPECT_EQ(times, expected.timeSum);
        EXPECT_EQ(distances, expected.distanceSum);
        for (const RefLapPoint& point : expected.points) {
            EXPECT_EQ(file.Time(point.index), point.time) << point.index;
            EXPECT_EQ(file.Distance(point.index), point.distance) << point.index;
        }
        EXPECT_EQ(file.At<int32_t>(18), expected.points.back().time);
        EXPECT_EQ(file.At<int32_t>(30), expected.points.back().distance);
        // The distances were read where they lie, none decoded whole.
        for (const wchar_t* name : {L"Corr Dist", L"Lap Distance"})
            EXPECT_TRUE(StillReadInPlace(lap->FindChannel(name))) << std::string(name, name + wcslen(name));
    }
}

// A lap that ends with the log: its last "Lap Distance" sample is the
// largest and counts, extrapolated to the lap's end a period later:
// 4100 + (4100 - 3996) = 4204 m.
TEST_F(RefLapExportTest, TheLastLoggedSampleCountsForTheLapLength)
{
    LdTestLog log;
    log.venueSection = false;
    LdTestChannel lapDistance = Metres(1, "Lap Distance", 1001, 4);
    lapDistance.samples.back() = 4100;
    log.channels = {lapDistance, Metres(2, "Corr Dist", 1001, 4)};
    CDataSource* source = Open(LdTestFile(log).Bytes(), 0x0C, L"jump.ld");
    ASSERT_NE(source, nullptr);
    CRange* lap = source->GetLayer(tstring())->GetAllRange();
    ASSERT_NE(lap, nullptr);
    ASSERT_DOUBLE_EQ(lap->GetEndTime(), 100.1e6);
    EXPECT_FLOAT_EQ(CRefLapExporter(lap).GetLapLength(), 4204.0f);
}
