// The drag profile's built-in maths (launch correction, split alignment,
// clutch slip) and the suspension velocities, over logs built here, against
// the table of reference/builtin_maths_reference.py.
#include <gtest/gtest.h>

#include "BuiltinMathsTestSession.h"
#include "analysis/builtinmaths/ClutchSlipMathsPlugin.h"
#include "analysis/builtinmaths/DragMathsPlugin.h"
#include "analysis/builtinmaths/SuspensionMathsPlugin.h"
#include "data/ChannelDescriptor.h"

#include "BuiltinMathsReference.inc"

namespace {

// Markers take their times in microseconds, so a split at 2.0 s is written as 2.0 * kSecond =
// 2000000.
constexpr double kSecond = 1000000.0;
// The nominal split distances the run rule attaches to the split markers.
constexpr float kSplitEnds[] = {18.288f, 100.584f};

// Flips the sign of the raw samples. Unary minus promotes the word to int, so the cast brings it
// back to 16 bits. The input must not hold -32768, whose opposite does not fit: 250 becomes -250,
// but 32768 has no int16_t.
std::vector<int16_t> Negated(const std::vector<int16_t>& words)
{
    std::vector<int16_t> out;
    for (int16_t w : words) out.push_back(static_cast<int16_t>(-w));
    return out;
}

// Both channels run at 20 Hz with two decimals in the raw words, so 1829 stands for 18.29. The
// long G channel is added only when samples are given, because the plug-in takes another path when
// the channel is absent from the log, and an empty channel would not be the same case.
LdTestLog DragLog(const std::vector<int16_t>& speed, const std::vector<int16_t>& longG = {})
{
    LdTestLog log;
    log.channels = {LogChannel(1, "Ground Speed", "m/s", 20, 2, speed)};
    if (!longG.empty()) log.channels.push_back(LogChannel(2, "G Force Long", "m/s/s", 20, 2, longG));
    return log;
}

}  // namespace

class DragMathsTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use maths
    // without checking it. The clutch-slip plug-in is only looked up to prove that the drag
    // profile installed it.
    void SetUp() override
    {
        maths = session.Find<CDragMathsPlugin>(CDragMathsPlugin::kProgId);
        ASSERT_NE(maths, nullptr);
        ASSERT_NE(session.Find<CClutchSlipMathsPlugin>(CClutchSlipMathsPlugin::kProgId), nullptr);
    }
    // The run's two splits, from 1.0 s to 2.0 s and on to 3.5 s.
    CDataLayer* AttachRun(const wchar_t* name, const LdTestLog& log)
    {
        CDataLayer* layer = session.Attach(logs, name, log);
        CDelvarProfile* profile = session.session->GetProfile();
        // The ranges go under the rule group name that the profile derives from its splits group,
        // not under the splits group name itself.
        const tstring group = profile->GetRuleGroupName(profile->GetGroupName(ProfileGroup::Splits));
        const double times[] = {1.0, 2.0, 3.5};
        // Neighbouring splits share a boundary: split 0 uses times[0] and times[1], split 1 uses
        // times[1] and times[2]. At 20 Hz the three times fall on samples 20, 40 and 70, the
        // indices the tests below read.
        for (int split = 0; split < 2; ++split) {
            CRange* range = BuiltinMathsSession::AddRange(layer, group, split ? L"330 ft" : L"60 ft",
                                                          times[split] * kSecond, times[split + 1] * kSecond, true);
            // The marker is given an address, not a number. kSplitEnds lives at namespace scope,
            // so the address stays valid after this function returns, which a local variable would
            // not guarantee.
            range->GetEndMarker()->SetUserData(&kSplitEnds[split]);
        }
        // The layer was attached before it had any splits, so the outputs have to be calculated
        // again now that the ranges and their distances are in place.
        session.Recalculate();
        return layer;
    }
    // Reads the samples first so that the output has been calculated by the time its attachment is
    // fetched. The result is null when the output is missing or carries no drag record, so callers
    // assert on it before use.
    static const CDragStretchInfo* Record(CDataLayer* layer)
    {
        CChannel* distance = BuiltinMathsSession::Output(layer, "Corr Dist");
        OutputValues(distance);
        return distance ? dynamic_cast<const CDragStretchInfo*>(distance->GetAttachment()) : nullptr;
    }

    // The two folders must stay above the session: its initialiser uses the first one, and members
    // are destroyed in reverse order, so the session lets go of its files before the folders go.
    TempFolder folder;
    TempFolder logs;
    BuiltinMathsSession session{folder, L"Drag"};
    CDragMathsPlugin* maths = nullptr;
};

TEST_F(DragMathsTest, TheLaunchIsCorrectedWhileTheWheelIsLifted)
{
    CDataLayer* layer = AttachRun(L"launch.ld", DragLog(kDragGroundSpeed));
    CChannel* speed = BuiltinMathsSession::Output(layer, "Corr Speed");
    ASSERT_NE(speed, nullptr);
    ExpectSamples(OutputValues(speed), kExpectedDragSpeed, 1e-5f, "Corr Speed");
    EXPECT_EQ(speed->GetStatusText(), L"OK Using 'Ground Speed'.");
    CChannel* distance = BuiltinMathsSession::Output(layer, "Corr Dist");
    ExpectSamples(OutputValues(distance), kExpectedDragDistance, 1e-5f, "Corr Dist");
    EXPECT_EQ(distance->GetStatusText(), L"OK");
    // Not aligned: the record still holds the measured splits.
    const CDragStretchInfo* record = Record(layer);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->GetAligned());
    // The sizes are asserted before the loop because it indexes the record by the length of the
    // expected table.
    ASSERT_EQ(record->GetSplits().size(), kExpectedSplits.size());
    for (size_t i = 0; i < kExpectedSplits.size(); ++i) {
        EXPECT_NEAR(record->GetSplits()[i].startDistance, kExpectedSplits[i].start, 1e-4f) << i;
        EXPECT_NEAR(record->GetSplits()[i].endDistance, kExpectedSplits[i].end, 1e-4f) << i;
        EXPECT_NEAR(record->GetSplits()[i].measuredLength, kExpectedSplits[i].measured, 1e-3f) << i;
    }
}

TEST_F(DragMathsTest, AWheelThatStaysLiftedRisesByTheStraightLineUntilTheTimeLimit)
{
    CDataLayer* layer = AttachRun(L"still.ld", DragLog(kDragStillSpeed));
    const std::vector<float> speed = OutputValues(BuiltinMathsSession::Output(layer, "Corr Speed"));
    ExpectSamples(speed, kExpectedDragStill, 1e-5f, "Corr Speed");
    // The checks below read up to sample 51, so a shorter output has to stop the test here.
    ASSERT_GT(speed.size(), 52u);
    // One sample lasts 0.05 s, and the run starts at 1.0 s, which is sample 20. The step into
    // sample 20 adds 0.05 m/s, a slope of 1 m/s/s, and the step into sample 21 adds 0.10 m/s, a
    // slope of 2 m/s/s.
    EXPECT_NEAR(speed[20] - speed[19], 1.0f * 0.05f, 1e-6f);
    EXPECT_NEAR(speed[21] - speed[20], 2.0f * 0.05f, 1e-6f);
    // 1.5 s after the run's start the wheel is read as logged again.
    EXPECT_FLOAT_EQ(speed[51], 1.0f);
}

// Two logs in one session differ only in the sign of the long G words and are held against the
// same table, so the correction must not depend on which way the logger counts acceleration as
// positive.
TEST_F(DragMathsTest, AMirroredLongGGivesTheSameSpeed)
{
    CDataLayer* plus = AttachRun(L"plus.ld", DragLog(kDragGroundSpeed, kDragLongG));
    CDataLayer* minus = AttachRun(L"minus.ld", DragLog(kDragGroundSpeed, Negated(kDragLongG)));
    ExpectSamples(OutputValues(BuiltinMathsSession::Output(plus, "Corr Speed")), kExpectedDragSpeedWithG, 1e-5f, "plus");
    ExpectSamples(OutputValues(BuiltinMathsSession::Output(minus, "Corr Speed")), kExpectedDragSpeedWithG, 1e-5f, "minus");
}

TEST_F(DragMathsTest, WithoutLongGOrStraightLineTheSpeedIsNotCorrected)
{
    // Set before the log is attached, so that the recalculation at the end of AttachRun already
    // works with it. With no long G channel and no straight line there is nothing left to correct
    // with.
    maths->SetStraightLineWithoutG(false);
    CDataLayer* layer = AttachRun(L"launch.ld", DragLog(kDragGroundSpeed));
    CChannel* speed = BuiltinMathsSession::Output(layer, "Corr Speed");
    const std::vector<float> values = OutputValues(speed);
    ASSERT_EQ(values.size(), kDragGroundSpeed.size());
    // Uncorrected means equal to the logged words, which carry two decimals: a raw 1829 has to
    // come out as 18.29 m/s.
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], kDragGroundSpeed[i] / 100.0f, 1e-5f) << i;
    EXPECT_EQ(speed->GetStatusText(), L"OK Using 'Ground Speed'.  Long G channel not found, speed is NOT corrected.");
}

TEST_F(DragMathsTest, AlignedSplitsMeasureTheirNominalDistances)
{
    maths->SetAlignSplits(true);
    CDataLayer* layer = AttachRun(L"launch.ld", DragLog(kDragGroundSpeed));
    CChannel* distance = BuiltinMathsSession::Output(layer, "Corr Dist");
    const std::vector<float> aligned = OutputValues(distance);
    ExpectSamples(aligned, kExpectedDragAligned, 1e-5f, "Corr Dist");
    EXPECT_EQ(distance->GetStatusText(), L"OK Distance aligned with splits.");
    // Samples 20, 40 and 70 are the starts and ends of the splits. Both nominal distances count
    // from the start of the run, so the second split itself covers 100.584 - 18.288 = 82.296 m.
    EXPECT_NEAR(aligned[40] - aligned[20], 18.288f, 1e-3f);
    EXPECT_NEAR(aligned[70] - aligned[20], 100.584f, 1e-3f);
    const CDragStretchInfo* record = Record(layer);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->GetAligned());
    ASSERT_EQ(record->GetSplits().size(), 2u);
    // The record counts from the start of the run as well: the second split starts where the first
    // one ends, at 18.288 m and not at zero.
    EXPECT_FLOAT_EQ(record->GetSplits()[1].startDistance, 18.288f);
    EXPECT_FLOAT_EQ(record->GetSplits()[1].endDistance, 100.584f);
}

TEST_F(DragMathsTest, ClutchSlipUsesTheGearRatiosOfTheDetails)
{
    LdTestLog log = DragLog(kDragGroundSpeed);
    // Without the vehicle section the log gives the plug-in no gear ratios, which is the case the
    // bare log below checks.
    log.vehicleSection = true;
    for (size_t gear = 0; gear < kClutchRatios.size(); ++gear) log.gears[gear] = kClutchRatios[gear];
    // The two rpm channels have exponent 0, so their words are whole rpm. Gear has exponent 1, so
    // a raw 30 is gear 3.0.
    log.channels.push_back(LogChannel(3, "Engine RPM", "rpm", 20, 0, kClutchEngine));
    log.channels.push_back(LogChannel(4, "Drive Shaft Speed", "rpm", 20, 0, kClutchShaft));
    log.channels.push_back(LogChannel(5, "Gear", "", 20, 1, kClutchGear));
    CDataLayer* layer = session.Attach(logs, L"clutch.ld", log);
    CChannel* shaft = BuiltinMathsSession::Output(layer, "Input Shaft RPM");
    ASSERT_NE(shaft, nullptr);
    ExpectSamples(OutputValues(shaft), kExpectedInputShaft, 1e-5f, "Input Shaft RPM");
    EXPECT_EQ(shaft->GetStatusText(), L"OK");
    ExpectSamples(OutputValues(BuiltinMathsSession::Output(layer, "Clutch Slip")), kExpectedClutchSlip, 1e-5f,
                  "Clutch Slip");

    // This log has neither vehicle details nor the rpm channels. Each output reports the first
    // thing it misses by itself: the input shaft names the gear ratios, the slip names the engine
    // channel.
    CDataLayer* bare = session.Attach(logs, L"bare.ld", DragLog(kDragGroundSpeed));
    CChannel* none = BuiltinMathsSession::Output(bare, "Input Shaft RPM");
    EXPECT_TRUE(OutputValues(none).empty());
    EXPECT_EQ(none->GetStatusText(), L"No gear ratios were found in the vehicle details");
    EXPECT_EQ(BuiltinMathsSession::Output(bare, "Clutch Slip")->GetStatusText(),
              L"The channel 'Engine RPM' could not be found");
}

TEST(SuspensionMathsTest, DamperVelocitiesOfTheCornersFound)
{
    TempFolder folder, logs;
    BuiltinMathsSession session(folder, L"Circuit");
    auto* maths = session.Find<CSuspensionMathsPlugin>(CSuspensionMathsPlugin::kProgId);
    ASSERT_NE(maths, nullptr);
    // The ratios scale the front and rear velocities. The front position moves 0.5 mm per 0.05 s,
    // so 10 mm/s times 0.5 gives 0.005 m/s, and the rear 20 mm/s times 1.0 gives 0.02 m/s.
    maths->SetMotionRatios(0.5f, 1.0f);
    std::vector<int16_t> front, rear;
    for (int16_t k = 0; k < 60; ++k) {
        front.push_back(static_cast<int16_t>(5 * k));   // 10 mm/s
        rear.push_back(static_cast<int16_t>(10 * k));   // 20 mm/s
    }
    LdTestLog log;
    // FL is logged under two names with different slopes, so the result tells which was used: the
    // second name would give 20 mm/s times 0.5 = 0.01 m/s. FR and the front axle have no channel,
    // hence no output.
    log.channels = {LogChannel(1, "Damper Pos FL", "mm", 20, 1, front), LogChannel(2, "Susp Pos FL", "mm", 20, 1, rear),
                    LogChannel(3, "Susp Pos RR", "mm", 20, 1, rear)};
    CDataLayer* layer = session.Attach(logs, L"damper.ld", log);
    EXPECT_EQ(BuiltinMathsSession::Output(layer, "Damper Vel FR"), nullptr);
    EXPECT_EQ(BuiltinMathsSession::Output(layer, "Damper Vel Front"), nullptr);
    CChannel* fl = BuiltinMathsSession::Output(layer, "Damper Vel FL");
    CChannel* rr = BuiltinMathsSession::Output(layer, "Damper Vel RR");
    ASSERT_NE(fl, nullptr);
    ASSERT_NE(rr, nullptr);
    const std::vector<float> left = OutputValues(fl);
    const std::vector<float> right = OutputValues(rr);
    ASSERT_EQ(left.size(), 60u);
    // Five samples at each end are left out. Between them the positions are straight lines, so the
    // velocity must be the same constant at each sample.
    for (size_t i = 5; i < 55; ++i) {
        EXPECT_NEAR(left[i], 0.005f, 1e-6f) << i;   // "Damper Pos FL", not "Susp Pos FL"
        EXPECT_NEAR(right[i], 0.02f, 1e-6f) << i;
    }
    EXPECT_EQ(fl->GetStatusText(), L"OK");
    EXPECT_EQ(fl->GetDescriptor()->GetDisplayUnitName(), "mm/s");
    EXPECT_EQ(fl->GetDescriptor()->GetDisplayDPS(), 1);

    LdTestLog inches;
    inches.channels = {LogChannel(1, "Damper Pos FL", "in", 20, 1, front)};
    CDataLayer* other = session.Attach(logs, L"inches.ld", inches);
    // The display unit is written in capitals on purpose: the output still has to find the inch
    // and answer with the lower-case "in/s".
    other->FindChannel(CQualifiedName("Damper Pos FL"))->GetDescriptor()->SetDisplayUnitName("IN");
    CChannel* velocity = BuiltinMathsSession::Output(other, "Damper Vel FL");
    ASSERT_NE(velocity, nullptr);
    // The samples are not needed here. Reading them makes sure the output has been calculated
    // before its display unit and decimals are checked.
    OutputValues(velocity);
    EXPECT_EQ(velocity->GetDescriptor()->GetDisplayUnitName(), "in/s");
    EXPECT_EQ(velocity->GetDescriptor()->GetDisplayDPS(), 2);
}
