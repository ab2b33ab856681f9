/*
 * Feeds hand-made telemetry records to a PluginProcessor and checks the stints it collects: when
 * one starts, which records it keeps, and how it is numbered and named. The fixture writes the
 * settings file before entering realtime, and the tests then flip the global logging switch
 * directly. A flip takes effect when the next record is fed, so each change is followed by a Feed.
 * Checks mostly look at the newest stint, which may still be empty.
 */
#include <gtest/gtest.h>

#include "TelvaneTestSupport.h"
#include "telvane/plugin/PluginProcessor.h"

namespace {

using namespace telemetry;

class StintTest : public testing::Test {
protected:
    void SetUp() override
    {
        SettingsFile().Clear();
        Settings() = GlobalSettings();
        // Both log outputs are off so that leaving realtime writes no logs. No sample rate is
        // given, which leaves the default of 10 a second.
        WriteBytes("Telvane.ini",
                   "[Logging Options]\r\nLogging Active On Startup=1\r\nWait For Vehicle To Move=1\r\n"
                   "Write LD File=0\r\nWrite LDX File=0\r\n");
        m_processor.EnterRealtime();
    }
    void TearDown() override
    {
        // Realtime ends while the test's settings are still in place; they are cleared only
        // afterwards.
        m_processor.ExitRealtime();
        SettingsFile().Clear();
        Settings() = GlobalSettings();
    }

    // A record that counts as moving by default. Passing gear 0 makes it a standing car, which
    // starts no stint while the settings wait for movement.
    static Record Moving(float step, int lap = 0, float lapStart = 0, int gear = 1)
    {
        return RecordBuilder()
            .Float(kDeltaTime, step)
            .Int(kLapNumber, lap)
            .Float(kLapStartTime, lapStart)
            .Int(kGear, gear)
            .Float(kEngineRpm, 3000)
            .Float(kClutchRpm, 2900)
            .Text(kTrackName, "Oval")
            .Get();
    }
    void Feed(const Record& record) { m_processor.UpdateTelemetry(record.data()); }
    // A stint must already exist, since back() on an empty container is undefined.
    const Stint& Last() const { return m_processor.Stints().back(); }

    CurrentFolder m_current;   // before the processor: its settings file lives here
    PluginProcessor m_processor;
};

TEST_F(StintTest, AStintStartsWhenTheCarMovesAndSamplesAtTheRate)
{
    Feed(Moving(0.05f, 0, 0, 0));   // engine running in neutral
    EXPECT_TRUE(Last().rawSamples.empty());
    Feed(Moving(0.05f));
    ASSERT_EQ(Last().rawSamples.size(), 1u);
    // The record carried 0.05 s, but the first sample's step is set to zero so that the stint's
    // time starts at 0.
    EXPECT_EQ(GetFloat(Last().rawSamples[0].data(), kDeltaTime), 0.0f);
    EXPECT_EQ(Last().trackName, "Oval");
    EXPECT_EQ(Last().number, 1);
    // A file without a rate samples 10 times a second: 0.05 s steps store
    // every second record.
    for (int i = 0; i < 4; ++i) Feed(Moving(0.05f));
    // The interval is 0.0977 s, so one step of 0.05 s is too short and two are enough: four more
    // records add two samples to the first.
    EXPECT_EQ(Last().rawSamples.size(), 3u);
    // A lap crossing between periodic samples adds a sample and a beacon at
    // the time since the stint started; the next periodic sample carries
    // only the step since the lap-crossing sample.
    Feed(Moving(0.05f, 1, 100.25f));
    ASSERT_EQ(Last().beaconTimes.size(), 1u);
    // Five steps of 0.05 s since the first sample. The simulator's own lap start of 100.25 does
    // not enter into this first beacon.
    EXPECT_FLOAT_EQ(Last().beaconTimes[0], 0.25f);
    EXPECT_FLOAT_EQ(GetFloat(Last().rawSamples.back().data(), kDeltaTime), 0.05f);
    Feed(Moving(0.05f, 1, 100.25f));
    // The lap crossing did not restart the periodic interval: 0.1 s have passed since the last
    // periodic sample, so this record is stored although the crossing was only 0.05 s ago.
    EXPECT_EQ(Last().rawSamples.size(), 5u);
    EXPECT_FLOAT_EQ(GetFloat(Last().rawSamples.back().data(), kDeltaTime), 0.05f);
    Feed(Moving(0.05f, 2, 101.75f));
    EXPECT_FLOAT_EQ(Last().beaconTimes[1], 1.75f);   // 101.75 - 100.25 + 0.25
}

TEST_F(StintTest, SwitchingLoggingOffAndOnMakesNumberedStints)
{
    Feed(Moving(0.1f));
    // Switching off closes the stint at the next record, and an empty one is added behind it for
    // later use. That is why two stints exist after a single run.
    Settings().loggingActive = false;
    Feed(Moving(0.1f));
    ASSERT_EQ(m_processor.Stints().size(), 2u);
    Settings().loggingActive = true;
    Feed(Moving(0.1f, 0, 0, 0));   // not moving: no samples
    Settings().loggingActive = false;
    Feed(Moving(0.1f));
    Settings().loggingActive = true;
    Feed(Moving(0.1f));
    Settings().loggingActive = false;
    Feed(Moving(0.1f));
    ASSERT_EQ(m_processor.Stints().size(), 3u);   // the empty stint was reused
    EXPECT_EQ(m_processor.Stints().front().number, 1);
    EXPECT_EQ(std::next(m_processor.Stints().begin())->number, 2);
    EXPECT_EQ(Last().number, 3);
}

TEST_F(StintTest, SessionRecordsNameTheDriverOnlyBetweenStints)
{
    std::vector<uint8_t> session(200, 0);
    // Copies no NUL; the zero-filled buffer ends the name. "Other" below has the same length, so
    // it replaces the name completely.
    std::memcpy(session.data() + 100, "First", 5);
    m_processor.UpdateSessionRecord(session.data());
    EXPECT_EQ(m_processor.DriverName(), "First");
    Feed(Moving(0.1f));
    std::memcpy(session.data() + 100, "Other", 5);
    m_processor.UpdateSessionRecord(session.data());
    // The running stint keeps the driver it started with, so a session record arriving now is
    // ignored.
    EXPECT_EQ(m_processor.DriverName(), "First");
    EXPECT_EQ(Last().driverName, "First");
    // A name without its NUL ends at the field.
    std::fill(session.begin() + 100, session.end(), 'x');
    // The stint has to end before a new name is accepted, and that takes a record as well as the
    // switch.
    Settings().loggingActive = false;
    Feed(Moving(0.1f));
    m_processor.UpdateSessionRecord(session.data());
    // The buffer holds 100 bytes of 'x' from the name onwards, but only the 32 of the field are
    // taken.
    EXPECT_EQ(m_processor.DriverName(), std::string(32, 'x'));
}

// The old layout has shorter wheel records, so each wheel must be moved to its new offset and the
// added bytes left zero.
TEST_F(StintTest, OlderRecordsAreWidened)
{
    std::vector<uint8_t> old(kOldRecordSize, 0);
    const Record current = Moving(0.1f);
    std::memcpy(old.data(), current.data(), kOldVehiclePartSize);
    for (size_t wheel = 0; wheel < 4; ++wheel) {
        // Each wheel gets its own value, 0x40 to 0x43, so a wheel copied to the wrong place shows
        // up.
        for (size_t i = 0; i < kOldWheelSize; ++i) old[kOldVehiclePartSize + kOldWheelSize * wheel + i] = 0x40 + wheel;
    }
    m_processor.UpdateTelemetryOldLayout(old.data());
    ASSERT_EQ(Last().rawSamples.size(), 1u);
    const Record& stored = Last().rawSamples[0];
    for (size_t wheel = 0; wheel < 4; ++wheel) {
        // Byte 43 is the last one an old wheel record fills.
        EXPECT_EQ(stored[kWheels + kWheelSize * wheel + 43], 0x40 + wheel) << wheel;
        EXPECT_EQ(stored[kWheels + kWheelSize * wheel + 44], 0) << wheel;   // beyond the old wheel record
    }
    EXPECT_EQ(GetFloat(stored.data(), kEngineRpm), 3000.0f);
}

}  // namespace
