// The built-in maths in sessions: the profiles install them in the internal
// maths, and their outputs over logs built here match the table of
// reference/builtin_maths_reference.py.
#include <gtest/gtest.h>

#include "BuiltinMathsTestSession.h"
#include "analysis/builtinmaths/CircuitMathsPlugin.h"
#include "analysis/builtinmaths/ClutchSlipMathsPlugin.h"
#include "analysis/builtinmaths/DragMathsPlugin.h"
#include "analysis/builtinmaths/SuspensionMathsPlugin.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataBlock.h"
#include "data/markers/RangeGroup.h"

#include "BuiltinMathsReference.inc"

namespace {

// Turns the lap times, written in seconds, into the microseconds that the markers use.
constexpr double kSecond = 1000000.0;

// The pointer starts as null and stays null for a name that is not registered, which the checks
// after Unregister rely on.
CChannelDescriptor* Descriptor(CMathBlock* maths, const char* name)
{
    CChannelDescriptor* descriptor = nullptr;
    maths->GetDataBlock()->GetDescriptorBlock()->FindDescriptor(CQualifiedName(name), &descriptor);
    return descriptor;
}

// The two wheels are logged at 20 Hz and 10 Hz, so the faster-wheel method has to bring them
// together. Its output has as many samples as the 20 Hz wheel.
LdTestLog CircuitSpeedsLog()
{
    LdTestLog log;
    log.channels = {LogChannel(1, "Wheel Speed FL", "m/s", 20, 2, kCircuitFL),
                    LogChannel(2, "Wheel Speed FR", "m/s", 10, 2, kCircuitFR),
                    LogChannel(3, "G Force Long", "m/s/s", 20, 2, kCircuitLongG)};
    return log;
}

// The venue is the one name TrackProject knows, which gives the laps a track length of 3000 m to
// stretch to. With neither wheel speeds nor long G in the log, the speed comes from the channel
// list, uncorrected.
LdTestLog CircuitLapsLog()
{
    LdTestLog log;
    log.venue = "Test Circuit";
    log.venueName = "Test Circuit";
    log.channels = {LogChannel(1, "Ground Speed", "m/s", 20, 2, kLapGroundSpeed)};
    return log;
}

}  // namespace

class CircuitMathsTest : public testing::Test {
protected:
    void SetUp() override
    {
        maths = session.Find<CCircuitMathsPlugin>(CCircuitMathsPlugin::kProgId);
        ASSERT_NE(maths, nullptr);
        // The correction is switched on explicitly and before a log is attached, so the tests do
        // not depend on the default of the plug-in.
        maths->SetLongGCorrection(true);
    }
    // The laps of the laps log, in the profile's lap group.
    void AddLaps(CDataLayer* layer)
    {
        const tstring group = session.session->GetProfile()->GetLapGroupName();
        const struct {
            const wchar_t* name;
            double start, end;
            // The laps cover different cases: lap 2 is not trusted, and lap 4 lasts only 2 s and
            // so is far shorter than the track. Each lap starts at the very time the one before it
            // ends.
            bool trusted;
        } laps[] = {{L"Lap 1", 2.0, 61.8, true}, {L"Lap 2", 61.8, 121.8, false}, {L"Lap 3", 121.8, 181.8, true},
                    {L"Lap 4", 181.8, 183.8, true}};
        // A product such as 61.8 * 1000000 may land just beside the whole number, so the times are
        // rounded to full microseconds.
        for (const auto& lap : laps)
            BuiltinMathsSession::AddRange(layer, group, lap.name, std::round(lap.start * kSecond),
                                          std::round(lap.end * kSecond), lap.trusted);
        // The outputs know nothing of ranges added after they were calculated, so the laps count
        // only from here on.
        session.Recalculate();
    }
    // The samples are read first so that the attachment belongs to a finished calculation. The
    // result is null when no laps were there to record.
    static const CCircuitStretchInfo* Record(CDataLayer* layer)
    {
        CChannel* distance = BuiltinMathsSession::Output(layer, "Corr Dist");
        OutputValues(distance);
        return distance ? dynamic_cast<const CCircuitStretchInfo*>(distance->GetAttachment()) : nullptr;
    }

    TempFolder folder;
    TempFolder logs;
    // Declared after both folders, so it is destroyed before them, while its files still exist.
    BuiltinMathsSession session{folder, L"Circuit"};
    CCircuitMathsPlugin* maths = nullptr;
};

TEST_F(CircuitMathsTest, TheProfileInstallsAndRegistersItsMaths)
{
    CMathBlock* block = session.Maths();
    EXPECT_NE(session.Find<CSuspensionMathsPlugin>(CSuspensionMathsPlugin::kProgId), nullptr);
    // The circuit and suspension plug-ins are the whole list; a count of 3 would mean that one was
    // installed twice.
    EXPECT_EQ(block->GetPlugins().GetCount(), 2);
    CChannelDescriptor* speed = Descriptor(block, "Corr Speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->GetDisplayUnitName(), "km/h");
    EXPECT_EQ(speed->GetDisplayDPS(), 1);
    ASSERT_NE(Descriptor(block, "Corr Dist (Unstretched)"), nullptr);
    // No log is attached in this test, so the descriptors seen here come from registration alone
    // and not from a calculation.
    EXPECT_EQ(Descriptor(block, "Damper Vel RR")->GetDisplayUnitName(), "mm/s");
    // Registering again resets a descriptor that holds other settings.
    speed->ModifyFlags(1, 0);
    speed->SetDisplayUnitName("m/s");
    speed->SetDisplayDPS(3);
    speed->ModifyFlags(0, 1);
    // Proves that the changed settings took hold. Otherwise the checks after Register would pass
    // without anything having been reset.
    ASSERT_EQ(speed->GetDisplayUnitName(), "m/s");
    maths->Register();
    EXPECT_EQ(speed->GetDisplayUnitName(), "km/h");
    EXPECT_EQ(speed->GetDisplayDPS(), 1);
    // Unregister removes the descriptors of this plug-in only; those of the suspension plug-in in
    // the same block must survive.
    maths->Unregister();
    EXPECT_EQ(Descriptor(block, "Corr Speed"), nullptr);
    EXPECT_EQ(Descriptor(block, "Corr Dist"), nullptr);
    EXPECT_NE(Descriptor(block, "Damper Vel FL"), nullptr);
}

TEST_F(CircuitMathsTest, SpeedIsTheFasterWheelCorrectedWhileTheWheelsLock)
{
    CDataLayer* layer = session.Attach(logs, L"speeds.ld", CircuitSpeedsLog());
    ASSERT_NE(layer, nullptr);
    CChannel* speed = BuiltinMathsSession::Output(layer, "Corr Speed");
    ASSERT_NE(speed, nullptr);
    int status = -1;
    ExpectSamples(OutputValues(speed, &status), kExpectedCorrSpeed, 1e-5f, "Corr Speed");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(speed->GetStatusText(), L"OK Using fastest of: 'Wheel Speed FL', 'Wheel Speed FR'.");
    CChannel* unstretched = BuiltinMathsSession::Output(layer, "Corr Dist (Unstretched)");
    ASSERT_NE(unstretched, nullptr);
    // The output is disabled, yet it still calculates when its samples are asked for.
    EXPECT_FALSE(unstretched->IsEnabled());
    ExpectSamples(OutputValues(unstretched), kExpectedCorrSpeedDistance, 1e-5f, "Corr Dist (Unstretched)");
    // No laps: the distance is the plain integral.
    CChannel* distance = BuiltinMathsSession::Output(layer, "Corr Dist");
    ExpectSamples(OutputValues(distance), kExpectedCorrSpeedDistance, 1e-5f, "Corr Dist");
    EXPECT_EQ(distance->GetStatusText(), L"OK No lap beacons, laps not stretched.");
    EXPECT_EQ(distance->GetAttachment(), nullptr);

    // Without the long G correction the faster wheel is kept as it is.
    maths->SetLongGCorrection(false);
    session.Recalculate();
    const std::vector<float> plain = OutputValues(speed);
    ASSERT_EQ(plain.size(), kCircuitFL.size());
    // Sample 70 is at 3.5 s, in the stretch where the wheels lock: the logged speed is down to 5
    // m/s while the corrected one stays above 20. The second check reads the table itself, to be
    // sure that the sample tells the two cases apart.
    EXPECT_NEAR(plain[70], 5.0f, 1e-5f);
    EXPECT_GT(kExpectedCorrSpeed[70], 20.0f);
}

TEST_F(CircuitMathsTest, TheListMethodTakesOverWhenAWheelIsMissing)
{
    CDataLayer* layer = session.Attach(logs, L"laps.ld", CircuitLapsLog());
    CChannel* speed = BuiltinMathsSession::Output(layer, "Corr Speed");
    ASSERT_NE(speed, nullptr);
    int status = -1;
    OutputValues(speed, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(speed->GetStatusText(), L"OK Using 'Ground Speed'.  Long G channel not found, speed is NOT corrected.");

    // With the list no longer allowed as a fallback, the missing wheel pair becomes an error that
    // names both channels, and the output is empty.
    maths->SetUseList(false);
    session.Recalculate();
    EXPECT_TRUE(OutputValues(speed, &status).empty());
    EXPECT_EQ(speed->GetStatusText(), L"Could not find both channels: 'Wheel Speed FL', 'Wheel Speed FR'");
    // The distance outputs report their own missing input.
    EXPECT_EQ(BuiltinMathsSession::Output(layer, "Corr Dist (Unstretched)")->GetStatusText(),
              L"The channel 'Corr Speed' could not be found");

    // UseList is still false here, but the faster-wheel method is now off as well. The message is
    // no longer about the wheel pair but about finding no speed channel, as the list holds only a
    // name the log lacks.
    maths->SetUseFastest(false);
    maths->SetSpeedChannelList({CQualifiedName("Radar Speed")});
    session.Recalculate();
    OutputValues(speed);
    EXPECT_EQ(speed->GetStatusText(), L"Could not find any speed channels");
}

TEST_F(CircuitMathsTest, TrustedLapsStretchToTheTrackLength)
{
    CDataLayer* layer = session.Attach(logs, L"laps.ld", CircuitLapsLog());
    AddLaps(layer);
    CChannel* distance = BuiltinMathsSession::Output(layer, "Corr Dist");
    ASSERT_NE(distance, nullptr);
    const std::vector<float> stretched = OutputValues(distance);
    ExpectSamples(stretched, kExpectedLapStretched, 1e-5f, "Corr Dist");
    EXPECT_EQ(distance->GetStatusText(), L"OK Laps stretched.");
    // The 2990 m lap now measures the track, and what follows moved on by 10 m.
    EXPECT_NEAR(stretched[1236] - stretched[40], 3000.0f, 50.0f * 0.05f + 0.01f);
    ExpectSamples(OutputValues(BuiltinMathsSession::Output(layer, "Corr Dist (Unstretched)")), kExpectedLapUnstretched,
                  1e-5f, "Corr Dist (Unstretched)");
    // The 10 m gained in lap 1 must still be there at the last sample, so a later lap neither
    // loses it nor adds to it.
    EXPECT_NEAR(stretched.back() - kExpectedLapUnstretched.back(), 10.0f, 0.1f);

    const CCircuitStretchInfo* record = Record(layer);
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->GetTrackLength(), 3000.0f);
    ASSERT_EQ(record->GetLaps().size(), kExpectedLaps.size());
    for (size_t i = 0; i < kExpectedLaps.size(); ++i) {
        const CCircuitStretchInfo::Lap& lap = record->GetLaps()[i];
        EXPECT_EQ(lap.name, kExpectedLaps[i].name);
        EXPECT_NEAR(lap.measuredLength, kExpectedLaps[i].measured, 0.05f) << i;
        EXPECT_EQ(lap.status, kExpectedLaps[i].status) << i;
        // Status 0 is the one case in which a lap is stretched, so the flag and the status have to
        // agree for each lap.
        EXPECT_EQ(lap.stretched, kExpectedLaps[i].status == 0) << i;
    }
}

TEST_F(CircuitMathsTest, LapsBeyondTheLimitOrWithStretchingOffKeepTheirDistance)
{
    CDataLayer* layer = session.Attach(logs, L"laps.ld", CircuitLapsLog());
    AddLaps(layer);
    // Lap 1 needs 10 m on 2990 m, about 0.33 %, so a limit of 0.2 % turns it down and the distance
    // stays the plain integral.
    maths->SetMaxStretchPercent(0.2f);
    session.Recalculate();
    CChannel* distance = BuiltinMathsSession::Output(layer, "Corr Dist");
    ExpectSamples(OutputValues(distance), kExpectedLapUnstretched, 1e-5f, "Corr Dist at 0.2 %");
    const CCircuitStretchInfo* record = Record(layer);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->GetLaps().size(), kExpectedLapsTight.size());
    for (size_t i = 0; i < kExpectedLapsTight.size(); ++i)
        EXPECT_EQ(record->GetLaps()[i].status, kExpectedLapsTight[i].status) << i;

    maths->SetStretchLaps(false);
    session.Recalculate();
    ExpectSamples(OutputValues(distance), kExpectedLapUnstretched, 1e-5f, "Corr Dist, stretching off");
    EXPECT_EQ(distance->GetStatusText(), L"OK");
    // The record is fetched again because the recalculation may have replaced the attachment,
    // leaving the earlier pointer stale. With stretching off the laps are still recorded, but with
    // status 1.
    record = Record(layer);
    ASSERT_NE(record, nullptr);
    for (const CCircuitStretchInfo::Lap& lap : record->GetLaps()) EXPECT_EQ(lap.status, 1);
}

TEST(RallyMathsTest, RallyDistanceIsNeverStretched)
{
    TempFolder folder, logs;
    BuiltinMathsSession session(folder, L"Rally");
    ASSERT_NE(session.Find<CRallyMathsPlugin>(CRallyMathsPlugin::kProgId), nullptr);
    CDataLayer* layer = session.Attach(logs, L"laps.ld", CircuitLapsLog());
    // This is the first lap of the circuit tests, trusted and in the lap group, where the circuit
    // plug-in would stretch it. The rally plug-in has to give the plain integral and attach no
    // record.
    BuiltinMathsSession::AddRange(layer, session.session->GetProfile()->GetLapGroupName(), L"Stage 1", 2.0 * kSecond,
                                  61.8 * kSecond, true);
    session.Recalculate();
    CChannel* distance = BuiltinMathsSession::Output(layer, "Corr Dist");
    ExpectSamples(OutputValues(distance), kExpectedLapUnstretched, 1e-5f, "rally Corr Dist");
    EXPECT_EQ(distance->GetStatusText(), L"OK");
    EXPECT_EQ(distance->GetAttachment(), nullptr);
}

TEST(CircuitDisplayUnitTest, ASpeedShownInMphShowsTheOutputsInMphAndFeet)
{
    TempFolder folder, logs;
    BuiltinMathsSession session(folder, L"Circuit");
    LdTestLog log = CircuitLapsLog();
    log.channels[0].unit = "mph";
    CDataLayer* layer = session.Attach(logs, L"mph.ld", log);
    CChannel* ground = layer->FindChannel(CQualifiedName("Ground Speed"));
    ASSERT_NE(ground, nullptr);
    // The unit is set in capitals to check that it is recognised in any case: the outputs use the
    // symbol as registered, "mph", while the descriptor of the input keeps its own spelling.
    ground->GetDescriptor()->SetDisplayUnitName("MPH");
    CChannel* speed = BuiltinMathsSession::Output(layer, "Corr Speed");
    OutputValues(speed);
    EXPECT_EQ(ground->GetDescriptor()->GetDisplayUnitName(), "MPH");
    EXPECT_EQ(speed->GetDescriptor()->GetDisplayUnitName(), "mph");
    EXPECT_EQ(BuiltinMathsSession::Output(layer, "Corr Dist")->GetDescriptor()->GetDisplayUnitName(), "ft");
    EXPECT_EQ(BuiltinMathsSession::Output(layer, "Corr Dist (Unstretched)")->GetDescriptor()->GetDisplayUnitName(), "ft");
}

// The internal maths file names its plug-ins in another letter case: the
// next session reads them as the built-ins, adds no second copy, and writes
// the same settings back.
TEST(BuiltinMathsFile, TypeNamesInAnyCaseLoadTheBuiltInsWithTheirSettings)
{
    TempFolder folder;
    tstring path;
    const tstring params = L"1,0,1,FL,FR,1,GPS Speed,1,Long G,-0.8,20000,1.5,Corr Speed,0,2.5,1,1";
    {
        // The inner block ends the first session before its file is altered, so nothing of it is
        // left to write over the change.
        BuiltinMathsSession first(folder, L"Circuit");
        auto* maths = first.Find<CCircuitMathsPlugin>(CCircuitMathsPlugin::kProgId);
        ASSERT_NE(maths, nullptr);
        // The string is compared as a whole at the end, so each field has to survive saving and
        // loading in exactly this form.
        maths->SetParams(params);
        path = tpath(first.session->GetSessionFolder(), L"Internal Maths.xml").GetString();
        CSessionChannelProfile::CItem* item = first.profile->FindItem(first.session->GetInternalMaths());
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->Save());
    }
    std::string bytes = ReadBytes(path);
    const size_t at = bytes.find("Vexlo.CircuitMaths.1.3");
    ASSERT_NE(at, std::string::npos) << bytes;
    // The name is 22 characters long in both spellings, so the replacement changes letters only
    // and leaves the rest of the XML where it was.
    bytes.replace(at, 22, "VEXLO.circuitmaths.1.3");
    WriteFileAt(path, bytes);

    // Opened over the same folder, so it reads the file that was just altered.
    BuiltinMathsSession second(folder, L"Circuit");
    CMathBlock* block = second.Maths();
    // Two plug-ins again: the altered name was matched to the built-in, otherwise the profile
    // would have added its own copy beside it.
    EXPECT_EQ(block->GetPlugins().GetCount(), 2);
    auto* maths = dynamic_cast<CCircuitMathsPlugin*>(block->FindPlugin(CCircuitMathsPlugin::kProgId));
    ASSERT_NE(maths, nullptr);
    // The plug-in reports the standard spelling, not the one found in the file.
    EXPECT_EQ(maths->GetProgId(), "Vexlo.CircuitMaths.1.3");
    EXPECT_EQ(maths->GetParams(), params);
    CSessionChannelProfile::CItem* item = second.profile->FindItem(second.session->GetInternalMaths());
    ASSERT_TRUE(item->Save());
    const std::string written = ReadBytes(path);
    // The settings hold no character that XML would escape, so they can be searched for word for
    // word in the UTF-8 bytes.
    EXPECT_NE(written.find(ToUtf8(params)), std::string::npos) << written;
}
