// The scatter plot's channels page in its properties dialog, driven by real
// clicks from a second thread: a Y channel added through the channel select
// dialog, moved, hidden and removed, with the buttons each row allows; the
// plot takes the list only on OK. The colour page's gradient follows the
// page's first Y channel.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "ChannelTrees.h"
#include "ModalDialogs.h"
#include "ScatterFixture.h"
#include "data/DataLayer.h"
#include "display/bands/ManagedBandAxis.h"
#include "display/colors/ColorScheme.h"
#include "../display/TestProfileHost.h"

using namespace modal;

namespace {

// A visible child of the class and label, once shown.
HWND Shown(HWND dialog, const wchar_t* className, const wchar_t* label)
{
    // The handle is looked up again on each try, because the child may not exist or may still be
    // hidden right after a page switch. If the wait gives up, the result is the last lookup: null,
    // or a child that is not yet visible.
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindWindowOf(dialog, className, label)) && ::IsWindowVisible(found); });
    return found;
}

// Plots B against A and logs Throttle without plotting it, so a test still has a channel to add as
// Y or to use for colour. With one Y channel the dialog's list starts at two rows: the heading at
// 0 and B at 1.
class AxisPage : public ScatterSheet {
protected:
    void SetUp() override
    {
        ScatterSheet::SetUp();
        host.root = &tree.root;
        host.profile = &profile;
        tree.root.SetHost(&host);
        log.Add("A", 10, std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8});
        log.Add("B", 10, std::vector<float>{1, 4, 9, 16, 25, 36, 49, 64});
        log.Add("Throttle", 10, std::vector<float>{8, 7, 6, 5, 4, 3, 2, 1});
        plot = AddPlot();
        plot->SetXChannel(L"A");
        plot->AddTraceForChannel(L"B");
        ShowRange(log.All());
        CGraphPicture picture(plot);
    }
    void TearDown() override
    {
        // The host is a member of this fixture, so the tree has to let go of it before the fixture
        // is destroyed.
        ScatterSheet::TearDown();
        tree.root.SetHost(nullptr);
    }
    // Returns the dialog's result, IDOK or IDCANCEL. The answer works the dialog while it is open,
    // so every path through it has to end by closing the dialog, or this call would not come back.
    int Run(const std::function<void()>& answer) { return RunProperties(plot, answer); }
    // Eight samples at 10 a second last 0.8 s, given here in microseconds. The log is declared
    // before the profile because members are constructed in that order and the profile takes the
    // log's source.
    CTestLog log{0.8e6};
    CResolvingProfile profile{&log.GetSource()};
    CProfileHost host;
    CPlotControl* plot = nullptr;
};

} // namespace

TEST_F(AxisPage, AChannelAddedThroughTheSelectDialogReachesThePlotOnOk)
{
    // Cancel goes first because it leaves the plot with B alone, so the OK round again starts from
    // two rows. The other way round, the second round would wait for two rows and find three.
    for (const wchar_t* button : {L"Cancel", L"&OK"}) {
        // The answer only records what it saw; the expectations run after the dialog has closed. A
        // step that times out leaves its word out, so the final string shows where the sequence
        // broke.
        std::wstring steps;
        bool headingOnlyEdits = false, endsBlockMoves = false;
        const int result = Run([&] {
            HWND dialog = WaitForDialog(L"Scatter Plot Properties");
            // Without the expected title, whatever standard dialog is open is cancelled, so that
            // the modal call can return and the test fails instead of hanging.
            if (!dialog) return CancelIfOpen(FindWindowOf(nullptr, L"#32770"));
            HWND channels = nullptr;
            WaitUntil([&] { return (channels = FindWindowOf(dialog, L"VxlListView")) && RowCount(channels) == 2; });
            if (!channels) return CancelIfOpen(dialog);
            steps += L"shown ";
            // The heading row "(Default Group)" allows no remove or move.
            headingOnlyEdits = RowStartingWith(channels, L"(Default Group)") == 0 &&
                               !::IsWindowEnabled(Button(dialog, L"&Remove")) &&
                               !::IsWindowEnabled(Button(dialog, L"Move &Up"));
            AddThroughSelectDialog(dialog, L"Throttle");
            if (WaitUntil([&] { return RowCount(channels) == 3 && RowStartingWith(channels, L"Throttle") == 2; }))
                steps += L"added ";
            // The new row is selected: the last one moves up, not down.
            endsBlockMoves = WaitUntil([&] {
                return SelectedRow(channels) == 2 && ::IsWindowEnabled(Button(dialog, L"Move &Up")) &&
                       !::IsWindowEnabled(Button(dialog, L"Move &Down"));
            });
            Click(Button(dialog, L"Move &Up"));
            // Throttle goes from row 2 to row 1, above B, which makes it the plot's first trace
            // after OK.
            if (WaitUntil([&] { return RowStartingWith(channels, L"Throttle") == 1; })) steps += L"moved ";
            ClickAndFinish(dialog, button);
        });
        SCOPED_TRACE(testing::Message() << std::string(steps.begin(), steps.end()));
        const bool ok = std::wstring(button) == L"&OK";
        EXPECT_EQ(ok ? IDOK : IDCANCEL, result);
        EXPECT_EQ(L"shown added moved ", steps);
        EXPECT_TRUE(headingOnlyEdits);
        EXPECT_TRUE(endsBlockMoves);
        // Cancel keeps B alone; OK gives Throttle then B, so the count and the first name together
        // show both the addition and the move.
        ASSERT_EQ(ok ? 2 : 1, plot->GetTraceCount());
        EXPECT_EQ(ok ? L"Throttle" : L"B", plot->GetTraceName(0));
    }
    CGraphPicture picture(plot);
    // The first trace is now Throttle, whose eight samples pair with the eight of A.
    EXPECT_EQ(8, plot->GetTraceList().front()->GetValidPointCount());
}

TEST_F(AxisPage, TheHeadingRowEditsTheCommonYScaleInItsGroupDialog)
{
    // Set before the dialog opens, so the heading row has limits to show: -3 appears as "-3.00".
    plot->GetSettings().SetScaleMode(CPlotSettings::Axis::Y, scatter::kScaleManual);
    plot->GetSettings().SetScaleMin(CPlotSettings::Axis::Y, -3);
    plot->GetSettings().SetScaleMax(CPlotSettings::Axis::Y, 70);
    std::wstring steps;
    const int result = Run([&] {
        HWND dialog = WaitForDialog(L"Scatter Plot Properties");
        if (!dialog) return CancelIfOpen(FindWindowOf(nullptr, L"#32770"));
        HWND channels = nullptr;
        WaitUntil([&] { return (channels = FindWindowOf(dialog, L"VxlListView")) && RowCount(channels) == 2; });
        // The heading shows the manual limits; the channel rows show none.
        if (channels && ListText(channels, 0, 1) == L"Manual" && ListText(channels, 0, 2) == L"-3.00" &&
            ListText(channels, 1, 2).empty())
            steps += L"manual ";
        if (WaitUntil([&] { return ::IsWindowEnabled(Button(dialog, L"&Edit...")) != FALSE; })) steps += L"editable ";
        // The Edit button and a double-click on the row open it alike.
        for (const bool doubleClick : {false, true}) {
            if (doubleClick) ClickRow(channels, 0, true);
            else Click(Button(dialog, L"&Edit..."));
            HWND group = WaitForDialog(L"Group Properties");
            // A group dialog that fails to open skips only its own round; the sheet is still
            // closed below, and the missing "opened" fails the test.
            if (!group) continue;
            steps += L"opened ";
            ClickAndFinish(group, L"&OK");
        }
        ClickAndFinish(dialog, L"&OK");
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(L"manual editable opened opened ", steps);
    // Nothing was edited, so two OKs in the group dialog and one in the sheet must hand back the
    // same mode and limits.
    EXPECT_EQ(scatter::kScaleManual, plot->GetSettings().GetScaleMode(CPlotSettings::Axis::Y));
    EXPECT_FLOAT_EQ(-3, plot->GetSettings().GetScaleMin(CPlotSettings::Axis::Y));
    EXPECT_FLOAT_EQ(70, plot->GetSettings().GetScaleMax(CPlotSettings::Axis::Y));
}

TEST_F(AxisPage, TheColourPageBlendsRedToBlueWithReverseAndItsAxisColourFollowsTheYChannels)
{
    plot->SetZChannel(L"Throttle");
    plot->GetSettings().SetShowGradient(true);
    CEvenWidthBandAxis* axis = plot->GetBandAxis();
    // Starts at 0 so that the 1 expected at the end can only come from the click on Blend.
    axis->SetPaletteMode(0);
    axis->SetReverseGradient(true);
    // An arbitrary marker colour: if it were still there after OK, the axis colour would not have
    // been recomputed.
    constexpr COLORREF kStale = RGB(1, 2, 3);
    axis->SetAxisChanColor(kStale);
    std::wstring steps;
    const int result = Run([&] {
        HWND dialog = WaitForDialog(L"Scatter Plot Properties");
        if (!dialog) return CancelIfOpen(FindWindowOf(nullptr, L"#32770"));
        HWND channels = nullptr;
        WaitUntil([&] { return (channels = FindWindowOf(dialog, L"VxlListView")) && RowCount(channels) == 2; });
        if (!channels) return CancelIfOpen(dialog);
        // The only Y channel goes: the gradient's axis channel has none left.
        ClickRow(channels, 1);
        if (WaitUntil([&] { return ::IsWindowEnabled(Button(dialog, L"&Remove")) != FALSE; })) steps += L"selected ";
        Click(Button(dialog, L"&Remove"));
        if (WaitUntil([&] { return RowCount(channels) == 1; })) steps += L"removed ";
        PressKey(VK_TAB, VK_CONTROL);   // the Colour Channel page
        if (Shown(dialog, L"VxlCheckableButton", L"Use Y Axis Channel")) steps += L"relabelled ";
        HWND blend = Shown(dialog, L"VxlCheckableButton", L"&Blend");
        // The button can be visible before it is enabled, and a click on a disabled button does
        // nothing, so the click waits for both.
        if (WaitUntil([&] { return blend && ::IsWindowEnabled(blend); })) steps += L"enabled ";
        Click(blend);
        if (WaitUntil([&] { return Checked(blend); })) steps += L"blend ";
        ClickAndFinish(dialog, L"&OK");
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(L"selected removed relabelled enabled blend ", steps);
    EXPECT_EQ(0, plot->GetTraceCount());
    EXPECT_EQ(1, axis->GetPaletteMode());
    // With reverse on, the first colour is the red end and the second the blue.
    EXPECT_EQ(RGB(255, 64, 64), axis->GetColor1());
    EXPECT_EQ(RGB(64, 64, 255), axis->GetColor2());
    // Without a Y channel the axis colour is the plot's data colour.
    EXPECT_EQ(plot->GetKindColor(kCptDataForeground, 0), axis->GetAxisChanColor());
}
