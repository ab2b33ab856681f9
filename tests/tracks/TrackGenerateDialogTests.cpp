// The generation dialogs by real input: the lap list, the threshold kept as
// a share of the peak and as a value, and a failed generation shown in
// "Generate Error" with the dialog staying open.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "LapLog.h"
#include "MessageBoxAnswer.h"
#include "ModalDialogs.h"
#include "channels/controls/ChannelEditText.h"
#include "core/TextConversion.h"
#include "tracks/LatGTrackGenerator.h"
#include "tracks/Track.h"
#include "tracks/dialogs/TrackGenerateDialogs.h"
#include "ui/DialogTestWindows.h"
#include "ui/controls/VxlBitmapButton.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlRadioButton.h"

namespace {

using modal::Click;
using modal::ReplaceText;
using SectionDialog = Scripted<CLatGSectionGenerateDlg>;
using TrackDialog = Scripted<CLatGTrackGenerateDlg>;
using LoopedDialog = Scripted<CLatGLoopedTrackGenerateDlg>;

// Samples per second and their number: 400 samples at 20 a second lie at 0 to 19.95 s, as the
// first is at time 0.
constexpr double kRate = 20.0;
constexpr int kSamples = 400;

// A lap of 20 s at 25 m/s whose lateral acceleration peaks at 15 m/s/s.
class DialogLap : public testing::Test {
protected:
    // The lap ends on the last sample, at 399 * 1e6 / 20 = 19950000 microseconds, and not at the
    // full 20 s. Its length is therefore 25 * 19.95 = 498.75 m, which the length checks below work
    // out again.
    DialogLap() : log(0.0, (kSamples - 1) * 1e6 / kRate)
    {
        std::vector<float> lateral(kSamples), distance(kSamples);
        for (int i = 0; i < kSamples; ++i) {
            // One whole sine period over the samples: sample 100 is exactly at the top with 15,
            // and the second half has the same peak with a negative sign.
            lateral[i] = static_cast<float>(15.0 * std::sin(2 * std::numbers::pi * i / kSamples));
            distance[i] = static_cast<float>(25.0 * i / kRate);
        }
        log.Add("G Force Lat", kRate, lateral, log.PerSecondSquared());
        log.Add("Corr Dist (Unstretched)", kRate, distance, log.Metres());
        log.Lap()->SetFlags(CRange::kTrusted);
    }

    CLapLog log;
    // Declared before the parameters, which are given its address.
    CTrack track{L"Circuit", nullptr};
    CTrackGenParams params{&track};
};

float Value(CVxlFloatEdit* edit)
{
    return edit->GetValue();
}

// A range of no group, or of the user's own ranges, is no lap.
TEST_F(DialogLap, WithoutALapTheDialogSaysSoAndRefusesOk)
{
    // The user's range gets the same trusted flag as the real lap, so its refusal must come from
    // the group it is in and not from a missing flag.
    log.UserRange()->SetFlags(CRange::kTrusted);
    for (CRange* initial : {log.FreeRange(), log.UserRange()}) {
        SCOPED_TRACE(ToUtf8(initial->GetName()));
        TrackDialog dialog(&params, &track, initial, nullptr);
        tstring shown;
        // These start as the opposite of what is expected, so a script that never ran would fail
        // the checks.
        bool comboEnabled = true, okEnabled = true;
        // The controls are read while the dialog is running, and the results are checked after
        // DoModal has returned. The cancel is posted, not sent, so the script finishes before the
        // dialog handles it.
        dialog.script = [&](TrackDialog& running) {
            running.GetRangeCombo()->GetSelectedText(shown);
            comboEnabled = running.GetRangeCombo()->IsEnabled();
            okEnabled = running.GetOkButton()->IsEnabled();
            running.PostMessage(WM_COMMAND, IDCANCEL);
        };
        EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
        EXPECT_STREQ(shown.c_str(), L"No trusted data is available.");
        EXPECT_FALSE(comboEnabled);
        EXPECT_FALSE(okEnabled);
    }
}

TEST_F(DialogLap, AnotherLapShowsItsLengthAndTheResetButtonsFollowTheNames)
{
    // 200 samples end at 199 / 20 = 9.95 s, so this lap is 248.75 m long against 498.75 m for the
    // first.
    CRange* half = log.AddLap(0.0, (kSamples / 2 - 1) * 1e6 / kRate, L"Lap 2");
    half->SetFlags(CRange::kTrusted);
    TrackDialog dialog(&params, &track, log.Lap(), nullptr);
    float halfLength = 0.0f, fullLength = 0.0f;
    bool resetShown = false, resetAfter = true, latGResetSameCase = true, latGResetOther = false;
    dialog.script = [&](TrackDialog& running) {
        running.GetRangeCombo()->SelectItemData(half);
        // The test fires the selection event itself after setting the item, then reads the length
        // and the reset button that depend on it.
        running.GetRangeCombo()->SelChangeEvent.Fire(0, 0, 0);
        halfLength = Value(running.GetLengthEdit());
        resetShown = running.GetRangeResetButton()->IsVisible();
        Click(running.GetRangeResetButton()->GetHwnd());
    };
    // Each step reads what the one before it caused, so an action and the check of its effect lie
    // in different steps.
    dialog.steps = {
        [&](TrackDialog& running) {
            fullLength = Value(running.GetLengthEdit());
            resetAfter = running.GetRangeResetButton()->IsVisible();
            // This differs from the lateral channel's name only in case, which must not count as a
            // change: the reset button stays hidden. The next step sets a really different name,
            // which must show it.
            running.GetLateralGEdit()->SetChannelName(CQualifiedName("g force lat"));
        },
        [&](TrackDialog& running) {
            latGResetSameCase = running.GetLateralGResetButton()->IsVisible();
            running.GetLateralGEdit()->SetChannelName(CQualifiedName("Corr Dist (Unstretched)"));
        },
        [&](TrackDialog& running) {
            latGResetOther = running.GetLateralGResetButton()->IsVisible();
            running.PostMessage(WM_COMMAND, IDCANCEL);
        },
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
    EXPECT_NEAR(halfLength, 25.0f * (kSamples / 2 - 1) / kRate, 0.01f);
    EXPECT_TRUE(resetShown);
    // The full length shows that the reset button brought back the lap the dialog was opened with.
    EXPECT_NEAR(fullLength, 25.0f * (kSamples - 1) / kRate, 0.01f);
    EXPECT_FALSE(resetAfter);
    EXPECT_FALSE(latGResetSameCase);
    EXPECT_TRUE(latGResetOther);
}

TEST_F(DialogLap, ThresholdShowsAsShareOfThePeakAndAsValue)
{
    params.SetUsePercentThreshold(true);
    params.SetCornerPCThreshold(0.5f);
    SectionDialog dialog(&params, &track, log.Lap(), nullptr);
    float peak = 0.0f, absoluteAt40 = 0.0f, percentAt9 = 0.0f;
    dialog.script = [&](SectionDialog& running) {
        peak = running.GetPeak();
        // 40 percent of the peak of 15 is 6, which the next step expects in the absolute edit.
        ReplaceText(running.GetPercentEdit()->GetHwnd(), L"40");
    };
    dialog.steps = {
        [&](SectionDialog& running) {
            absoluteAt40 = Value(running.GetAbsoluteEdit());
            // The absolute threshold is chosen before a value is typed into its edit. The 9 typed
            // then is 9 / 15 of the peak, so the percent edit has to follow with 60.
            Click(running.GetAbsoluteRadio()->GetHwnd());
        },
        [&](SectionDialog& running) { ReplaceText(running.GetAbsoluteEdit()->GetHwnd(), L"9"); },
        [&](SectionDialog& running) {
            percentAt9 = Value(running.GetPercentEdit());
            running.PostMessage(WM_COMMAND, IDCANCEL);
        },
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
    EXPECT_NEAR(peak, 15.0f, 0.01f);
    EXPECT_NEAR(absoluteAt40, 6.0f, 0.01f);
    EXPECT_NEAR(percentAt9, 60.0f, 0.1f);
}

TEST_F(DialogLap, SectionsOkStoresTheThresholdAndGenerates)
{
    SectionDialog dialog(&params, &track, log.Lap(), nullptr);
    dialog.script = [&](SectionDialog& running) {
        // Choosing the absolute threshold here is what must clear the percent flag in the
        // parameters once OK is pressed.
        Click(running.GetAbsoluteRadio()->GetHwnd());
    };
    dialog.steps = {
        [&](SectionDialog& running) { ReplaceText(running.GetAbsoluteEdit()->GetHwnd(), L"7.5"); },
        [&](SectionDialog& running) { running.PostMessage(WM_COMMAND, IDOK); },
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_EQ(dialog.GetSelectedRange(), log.Lap());
    EXPECT_FALSE(params.GetUsePercentThreshold());
    // 7.5 is half the peak, so the lap has samples on both sides of the threshold.
    EXPECT_NEAR(params.GetCornerThreshold(), 7.5f, 1e-4f);
    EXPECT_NE(track.FindSectionCategory(L"Default"), nullptr);
}

TEST_F(DialogLap, FailedGenerationShowsTheErrorAndKeepsTheDialogAndTheTrack)
{
    // The log has no channel of this name, so generation fails when it asks for the data.
    params.SetLateralGChannelName(L"Missing Lat");
    // Both flags are set and the script then chooses the open circuit, so a choice written to the
    // track before generation succeeded would show in the last two checks.
    track.SetClosed(true);
    track.SetXOver(true);
    LoopedDialog dialog(&params, &track, log.Lap(), nullptr);
    // Checked before the dialog runs, because the script clicks through this pointer.
    ASSERT_NE(dialog.GetOpenRadio(), nullptr);
    std::unique_ptr<MessageBoxAnswers> answers;
    bool stayed = false;
    dialog.script = [&](LoopedDialog& running) {
        Click(running.GetOpenRadio()->GetHwnd());
    };
    dialog.steps = {
        [&](LoopedDialog& running) {
            // The answer has to be in place before OK is handled, since the error box would
            // otherwise wait for a user. It is held outside the steps so that the boxes shown can
            // still be read after DoModal.
            answers = std::make_unique<MessageBoxAnswers>(std::deque<int>{IDOK});
            running.PostMessage(WM_COMMAND, IDOK);
        },
        [&](LoopedDialog& running) {
            // By this step the error box has been answered. The dialog must still be on screen,
            // and as the failed OK did not end it, the test has to cancel it.
            stayed = running.GetHwnd() && ::IsWindowVisible(running.GetHwnd());
            running.PostMessage(WM_COMMAND, IDCANCEL);
        },
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
    // The pointer is only set inside a step, so this stops the test before it is used if that step
    // never ran.
    ASSERT_TRUE(answers);
    ASSERT_EQ(answers->Shown().size(), 1u);
    EXPECT_EQ(answers->Shown()[0].caption, L"Generate Error");
    EXPECT_NE(answers->Shown()[0].text.find(L"Track generation failed. Could not get data for the 'Missing Lat' channel."),
              std::wstring::npos)
        << answers->Shown()[0].text;
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(track.IsClosed()) << "the track keeps the shape of its map";
    EXPECT_TRUE(track.IsXOver());
}

TEST_F(DialogLap, LoopedOkWithOpenCircuitLeavesTheTrackOpen)
{
    // Both start as true, so the false values at the end must come from the accepted dialog. This
    // is the counterpart of the failed run, where the same choice leaves them alone.
    track.SetClosed(true);
    track.SetXOver(true);
    LoopedDialog dialog(&params, &track, log.Lap(), nullptr);
    ASSERT_NE(dialog.GetOpenRadio(), nullptr);
    float length = 0.0f;
    dialog.script = [&](LoopedDialog& running) {
        // Read before OK, while the edit still exists.
        length = Value(running.GetLengthEdit());
        Click(running.GetOpenRadio()->GetHwnd());
    };
    dialog.steps = {[&](LoopedDialog& running) { running.PostMessage(WM_COMMAND, IDOK); }};
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_NEAR(length, 25.0f * (kSamples - 1) / kRate, 0.01f) << "the lap's length in metres";
    EXPECT_FALSE(track.IsClosed());
    EXPECT_FALSE(track.IsXOver());
    // Besides the two flags, a successful run must leave the track with a map.
    EXPECT_FALSE(track.HasNoMap());
}

} // namespace
