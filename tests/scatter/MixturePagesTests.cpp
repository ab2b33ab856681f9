// The mixture map's properties pages driven by real input from a second
// thread: lambda and gear settings in seconds stored in microseconds, the
// gear filter's switch, the units shown, the dialog's "Defaults" on all
// three pages, and the trend line's bin width with its refusal of 0.
#include <gtest/gtest.h>

#include <functional>

#include "../display/TestProfileHost.h"
#include "AnsweredDialog.h"
#include "ModalDialogs.h"
#include "ScatterFixture.h"
#include "display/bands/ManagedBandAxis.h"
#include "scatter/mixture/MixtureMapCtrl.h"

using namespace modal;

namespace {

constexpr wchar_t kTitle[] = L"Mixture Map Properties";

// The label is matched by its full text, so the mnemonic's "&" belongs in it. A missing label
// gives null, which lets callers poll for a page that isn't there yet.
HWND EditRightOf(HWND dialog, const wchar_t* label)
{
    HWND anchor = FindWindowOf(dialog, L"VxlStatic", label);
    return anchor ? RightOf(dialog, anchor, L"VxlEdit") : nullptr;
}

// Clicks the button; the dialog is gone after, or cancelled by the caller.
void Finish(HWND dialog, const wchar_t* button)
{
    Click(Button(dialog, button));
    WaitGone(dialog);
}

// Fixture with one mixture map over a ten-second log of 100 samples, plotting AFR until a test
// changes it.
class MixturePages : public ScatterSheet {
protected:
    void SetUp() override
    {
        ScatterSheet::SetUp();
        host.root = &tree.root;
        host.profile = &profile;
        tree.root.SetHost(&host);
        std::vector<float> rpm, lambda, load;
        // Engine speed climbs 10 per sample from 3000 to 3990, while lambda and load stay
        // constant.
        for (int i = 0; i < 100; ++i) {
            rpm.push_back(3000.0f + i * 10);
            lambda.push_back(0.9f);
            load.push_back(50);
        }
        log.Add("Engine RPM", 10, rpm, 1, 0);
        // Speed carries the same samples as Engine RPM, so the tests tell the two apart by channel
        // name, not by data.
        log.Add("Speed", 10, rpm, 2, 1);
        log.Add("AFR", 10, lambda, 3, 3);
        log.Add("Throttle Pos", 10, load, 4, 0);
        IControl* control = nullptr;
        ASSERT_TRUE(sheet->CreateControl(kMixtureMapTypeName, &control));
        map = dynamic_cast<CMixtureMapCtrl*>(control);
        ASSERT_NE(nullptr, map);
        control->Initialise();
        control->SetGridRect(RECT{0, 0, 60, 50});
        sheet->AddControl(control);
        // Gives up the reference from CreateControl. The plain map pointer is used long after
        // this, so it relies on the sheet keeping the control.
        control->Release();
        ShowRange(log.All());
        map->AddTraceForChannel(L"AFR");
        CGraphPicture picture(map);
    }
    void TearDown() override
    {
        ScatterSheet::TearDown();
        // The host is a member of this class and is destroyed before the inherited tree, so the
        // tree must let go of it here.
        tree.root.SetHost(nullptr);
    }
    // ShowProperties blocks in the modal dialog while answer drives it, and the dialog's result
    // comes back. The answers only record what they see in locals captured by reference; the tests
    // assert on those after Run has returned.
    int Run(const std::function<void(HWND)>& answer)
    {
        return RunAnswered(kTitle, [this] { return map->ShowProperties(map->GetWindow()); }, answer);
    }
    CTestLog log{10e6};
    // Built from the log's source, so log has to stay declared above it: members are initialised
    // in declaration order.
    CResolvingProfile profile{&log.GetSource()};
    CProfileHost host;
    CMixtureMapCtrl* map = nullptr;
};

} // namespace

TEST_F(MixturePages, SecondsAreStoredInMicrosecondsAndTheGearFilterSwitchesItsFieldsOnly)
{
    // Known starting values, which the dialog must show as "0.000" seconds and "3000".
    map->SetLambdaDelay(0);
    map->SetMaxRPMRateThreshold(3000);
    std::vector<std::wstring> shown;
    bool gearOff = false, lambdaOn = false;
    int result = Run([&](HWND dialog) {
        HWND delay = EditRightOf(dialog, L"Lambda &sensor delay :");
        HWND threshold = EditRightOf(dialog, L"Exclude Lam&bda less than :");
        HWND maxRate = EditRightOf(dialog, L"E&xclude when RPM Rate greater than :");
        HWND gear = Choice(dialog, L"Enable Gea&r change filtering");
        if (!delay || !threshold || !maxRate || !gear) return;
        // A lambda channel without a unit reads "LA".
        shown = {TextOf(delay), TextOf(threshold), TextOf(RightOf(dialog, threshold, L"VxlStatic")), TextOf(maxRate)};
        // Typed input arrives asynchronously. The wait keeps the next click from overtaking the
        // text.
        ReplaceText(delay, L"0.15");
        WaitUntil([&] { return TextOf(delay) == L"0.15"; });
        Click(gear);
        // Stays false if the wait runs out before the limit field, the gear group's own button and
        // the formula text are all disabled.
        gearOff = WaitUntil([&] {
            return !::IsWindowEnabled(maxRate) && !::IsWindowEnabled(Button(dialog, L"&Defaults")) &&
                   !::IsWindowEnabled(FindWindowOf(dialog, L"VxlStatic", L"RPM Rate = derivative(Engine RPM, RPM Filter Time)"));
        });
        // Read only after the gear fields have settled, so a lambda field that was wrongly
        // disabled along with them would show up here.
        lambdaOn = ::IsWindowEnabled(threshold) && ::IsWindowEnabled(Button(dialog, L"Defau&lts"));
        Finish(dialog, L"&OK");
    });
    ASSERT_EQ(IDOK, result);
    EXPECT_EQ((std::vector<std::wstring>{L"0.000", L"0.500", L"LA", L"3000"}), shown);
    EXPECT_TRUE(gearOff);
    EXPECT_TRUE(lambdaOn);
    // 0.15 seconds times 1,000,000 is 150000 microseconds.
    EXPECT_DOUBLE_EQ(150000, map->GetLambdaDelay());
    EXPECT_FALSE(map->GetGearChangeFilter());
    EXPECT_FLOAT_EQ(3000, map->GetMaxRPMRateThreshold()) << "a switched-off field is still applied";

    // Opens the dialog a second time to check the way back: 150000 microseconds must read "0.150".
    // Cancel leaves the map as it is.
    std::wstring again;
    result = Run([&](HWND dialog) {
        again = TextOf(EditRightOf(dialog, L"Lambda &sensor delay :"));
        Finish(dialog, L"Cancel");
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(L"0.150", again);
}

TEST_F(MixturePages, DefaultsResetAllThreePagesAndWithoutALambdaChannelTakePlainLambda)
{
    // Each setting is moved off the value expected after the reset, such as 250 against 100 for
    // the bin width and 5 against 2 for the line width. A setting the reset misses therefore fails
    // its check.
    map->SetXChannel(L"Speed");
    map->SetTrendInterval(250);
    map->SetTrendLineWidth(5);
    map->SetLambdaDelay(300000);
    map->SetMinRPMRateThreshold(-1000);
    map->GetSettings().SetShowGradient(false);
    map->SetZChannel(L"Speed");
    map->GetSettings().SetLinePointMode(scatter::kPointsOnly);
    const int result = Run([&](HWND dialog) {
        // The caption without "&" is the button for the whole dialog; "&Defaults" and "Defau&lts"
        // are those of the gear and lambda groups.
        Click(Button(dialog, L"Defaults"));
        // The axis page announces the engine speed to the display page.
        PressKey(VK_TAB, VK_CONTROL);
        PressKey(VK_TAB, VK_CONTROL);
        HWND width = nullptr;
        // The field is looked up again on every poll, because it may not exist before its page
        // does, and it must also be visible to prove that the third page is in front.
        WaitUntil([&] { return (width = EditRightOf(dialog, L"Trend Line &Bin Width :")) && ::IsWindowVisible(width); });
        Finish(dialog, L"&OK");
    });
    ASSERT_EQ(IDOK, result);
    EXPECT_EQ(L"Engine RPM", map->GetXChannel());
    // Asserted, since the next line reads trace 0. The AFR trace from SetUp must be gone, replaced
    // by "Lambda" although the log has no channel of that name.
    ASSERT_EQ(1, map->GetTraceCount());
    EXPECT_EQ(L"Lambda", map->GetTraceName(0));
    EXPECT_EQ(scatter::kScaleManual, map->GetSettings().GetScaleMode(CPlotSettings::Axis::Y));
    EXPECT_FLOAT_EQ(0.7f, map->GetSettings().GetScaleMin(CPlotSettings::Axis::Y));
    EXPECT_FLOAT_EQ(1.2f, map->GetSettings().GetScaleMax(CPlotSettings::Axis::Y));
    EXPECT_DOUBLE_EQ(150000, map->GetLambdaDelay());
    EXPECT_FLOAT_EQ(-2500, map->GetMinRPMRateThreshold());
    EXPECT_FLOAT_EQ(100, map->GetTrendInterval());
    EXPECT_EQ(2, map->GetTrendLineWidth());
    EXPECT_EQ(scatter::kPointsAndTrendLine, map->GetSettings().GetLinePointMode());
    EXPECT_TRUE(map->GetSettings().GetShowGradient());
    EXPECT_EQ(L"Throttle Pos", map->GetZChannel());
    EXPECT_EQ(scatter::kScaleManual, map->GetSettings().GetScaleMode(CPlotSettings::Axis::Z));
    EXPECT_FLOAT_EQ(0, map->GetSettings().GetScaleMin(CPlotSettings::Axis::Z));
    EXPECT_FLOAT_EQ(100, map->GetSettings().GetScaleMax(CPlotSettings::Axis::Z));
    EXPECT_EQ(11, map->GetBandAxis()->GetRegularBandCount());
}

TEST_F(MixturePages, TheTrendBinWidthIsInEngineSpeedUnitsAndZeroIsRefused)
{
    std::wstring units, refusal;
    bool trendOffForPoints = false;
    const int result = Run([&](HWND dialog) {
        PressKey(VK_TAB, VK_CONTROL);
        PressKey(VK_TAB, VK_CONTROL);
        HWND width = nullptr;
        // Without the field there is nothing to drive, so the answer ends with units and refusal
        // still empty.
        if (!WaitUntil([&] { return (width = EditRightOf(dialog, L"Trend Line &Bin Width :")) && ::IsWindowVisible(width); }))
            return;
        units = TextOf(RightOf(dialog, width, L"VxlStatic"));
        // Switches the field off and on again through the mode. Both waits are needed: the first
        // proves the disabling, and the second makes sure the field takes keys again, as a
        // disabled window gets no keyboard input.
        Click(Choice(dialog, L"Points"));
        trendOffForPoints = WaitUntil([&] { return !::IsWindowEnabled(width); });
        Click(Choice(dialog, L"Trend Line"));
        WaitUntil([&] { return ::IsWindowEnabled(width) != FALSE; });
        ReplaceText(width, L"0");
        WaitUntil([&] { return TextOf(width) == L"0"; });
        // A bare Click instead of Finish, because the dialog must stay open behind the warning and
        // waiting for it to go would be wrong here.
        Click(Button(dialog, L"&OK"));
        refusal = AnswerMessageBox(L"Warning", IDOK);
        // The same window handle is used after the warning, so this also shows that the refusal
        // kept the page alive and editable.
        ReplaceText(width, L"50");
        WaitUntil([&] { return TextOf(width) == L"50"; });
        Finish(dialog, L"&OK");
    });
    ASSERT_EQ(IDOK, result);
    // Engine RPM has no unit: the bin width reads "rpm".
    EXPECT_EQ(L"rpm", units);
    EXPECT_TRUE(trendOffForPoints);
    EXPECT_EQ(L"The trend line bin width must be greater than zero.", refusal);
    // The accepted 50 is stored, not the refused 0.
    EXPECT_FLOAT_EQ(50, map->GetTrendInterval());
    EXPECT_EQ(scatter::kTrendLineOnly, map->GetSettings().GetLinePointMode());
}
