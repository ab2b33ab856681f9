// The suspension histogram's properties pages driven by real input from a
// second thread: the velocities in the first channel's unit system, their
// defaults, the label step, the bump direction, the gating switch and the
// refused bin width on the channels page; bars and lines on the display
// page. Values are read back from the histogram after OK and Cancel.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "../display/TestProfileHost.h"
#include "../tdgraph/GraphFixture.h"
#include "ChannelTrees.h"
#include "AnsweredDialog.h"
#include "ModalDialogs.h"
#include "core/units/Units.h"
#include "histogram/suspension/SuspensionHistoControl.h"

using namespace modal;

namespace {

// Run finds the dialog by this text, so it has to match the caption shown.
constexpr wchar_t kTitle[] = L"Suspension Histogram Properties";

// Clicks the button; the dialog is gone after, or cancelled by the caller.
void Finish(HWND dialog, const wchar_t* button)
{
    Click(Button(dialog, button));
    WaitGone(dialog);
}

// The edit right of a label of the dialog.
HWND EditRightOf(HWND dialog, const wchar_t* label)
{
    // The label text includes its ampersand, exactly as the dialog has it. A missing label gives
    // null, which callers check before they type.
    HWND anchor = FindWindowOf(dialog, L"VxlStatic", label);
    return anchor ? RightOf(dialog, anchor, L"VxlEdit") : nullptr;
}

// The three velocity edits' texts.
std::wstring Velocities(HWND dialog)
{
    // The order is maximum, bin width, boundary, with a space between them. Comparing the texts
    // rather than numbers also checks the decimals: "200.0 10.0 25.0" in metric, "10.00 0.50 1.00"
    // in inches.
    return TextOf(EditRightOf(dialog, L"&Max :")) + L" " + TextOf(EditRightOf(dialog, L"Bin &Width :")) + L" " +
           TextOf(EditRightOf(dialog, L"Hi/Lo Speed Boundar&y :"));
}

// Puts one suspension histogram on a sheet over two mm/s dampers, one in/s channel and a channel
// without a velocity unit. Each test passes Run the input for the dialog, then compares the
// histogram's own values once Run has returned.
class SuspensionPages : public GraphSheet {
protected:
    void SetUp() override
    {
        GraphSheet::SetUp();
        // Velocity in m/s, mm/s and in/s, as the session's units have it.
        IQuantityMgr* units = nullptr;
        CreateQuantityMgr(&units);
        IQuantity* velocity = units->AddQuantity("m/s", L"Speed", "m.s-1");
        velocity->AddUnit(L"metres per second", "m/s", L"m/s");
        // The factors convert from m/s: 0.025 m/s is 25 mm/s, and 0.0254 m/s is 1 in/s with the
        // factor below.
        velocity->AddUnit(L"millimetres per second", "mm/s", L"mm/s")->SetConversion(1000.0f, 0.0f);
        velocity->AddUnit(L"inches per second", "in/s", L"in/s")->SetConversion(39.370079f, 0.0f);
        profile.SetQuantityMgr(units);
        log.GetSource().SetProfile(&profile);
        host.root = &tree.root;
        host.profile = &profile;
        tree.root.SetHost(&host);
        std::vector<float> damper;
        for (int i = 0; i < 500; ++i) damper.push_back(std::vector<float>{-30, -10, 0, 10, 30}[i % 5]);
        Velocity(log.Add("Damper Vel FL", 100, damper, 3, 1), "mm/s");
        Velocity(log.Add("Damper Vel Rear", 100, std::vector<float>(500, 5.0f), 4, 1), "mm/s");
        Velocity(log.Add("Shock Inches", 100, std::vector<float>(500, 0.5f), 5, 2), "in/s");
        // Gets no velocity unit, unlike the three above: it serves as the gating channel and as
        // the one that must not be offered for adding.
        log.Add("Gate", 100, std::vector<float>(500, 1.0f));

        IControl* control = nullptr;
        ASSERT_TRUE(sheet->CreateControl(kSuspensionHistoTypeName, &control));
        plot = dynamic_cast<CSuspensionHistoControl*>(control);
        ASSERT_NE(nullptr, plot);
        control->Initialise();
        control->SetGridRect(RECT{0, 0, 60, 50});
        sheet->AddControl(control);
        // Gives up the reference from CreateControl. The sheet holds the control from here on, and
        // plot is a plain pointer that is good only as long as it does.
        control->Release();
        data->SetMain({log.All()});
        SetSource();
        // The first update takes the damper channels: Rear, then FL.
        plot->UpdateLayout();
        // The tests count on these two rows: a channel added later lands at index 2.
        ASSERT_EQ(2, plot->GetTraceCount());
    }
    void TearDown() override
    {
        // The sheet goes first, while the host and profile are still attached. The pointers are
        // cleared afterwards because profile is destroyed before log, which would otherwise be
        // left pointing at it.
        GraphSheet::TearDown();
        tree.root.SetHost(nullptr);
        log.GetSource().SetProfile(nullptr);
    }
    // The unit is given by the narrow name it was added under in SetUp, such as "mm/s".
    void Velocity(CTestChannel* channel, const char* unit)
    {
        CChannelDescriptor* descriptor = channel->GetDescriptor();
        descriptor->SetDescriptorBlock(log.All()->GetDataLayer()->GetLoggedDescriptorBlock());
        descriptor->ModifyFlags(CChannelDescriptor::kNoOverride, 0);
        descriptor->SetDisplayUnitName(unit);
    }
    // ShowProperties blocks here until the dialog closes, while the answer works on it from the
    // second thread. The result is the dialog's own, IDOK or IDCANCEL, so tests check it before
    // trusting what the answer recorded.
    int Run(const std::function<void(HWND)>& answer)
    {
        return RunAnswered(kTitle, [this] { return plot->ShowProperties(plot->GetWindow()); }, answer);
    }

    // Must stay ahead of profile, which takes the address of this log's source when it is
    // constructed.
    CTestLog log{5e6};
    CResolvingProfile profile{&log.GetSource()};
    CProfileHost host;
    CSuspensionHistoControl* plot = nullptr;
};

} // namespace

TEST_F(SuspensionPages, MetricVelocitiesLabelStepAndBumpDirectionReachTheHistogramOnOK)
{
    // The automatic label step the histogram gives bins of 20 over +-200.
    CEvenWidthBandAxis wider;
    // Works on a copy, so the histogram keeps its bins of 10 until the dialog changes them. The
    // expected step is asked of the histogram instead of being written down as a number.
    wider.CopyFrom(*plot->GetBinAxis());
    wider.SetBandWidth(20);
    const std::wstring autoStep = std::to_wstring(plot->GetAutoBinLabelStep(wider));
    std::wstring before, stepShown;
    bool labelEditOff = false;
    const int result = Run([&](HWND dialog) {
        HWND max = EditRightOf(dialog, L"&Max :"), width = EditRightOf(dialog, L"Bin &Width :");
        HWND boundary = EditRightOf(dialog, L"Hi/Lo Speed Boundar&y :");
        HWND step = EditRightOf(dialog, L"La&bel every :");
        if (!max || !width || !boundary || !step) return;
        // Read before anything is typed, so it holds what a new histogram shows.
        before = Velocities(dialog) + L" step " + TextOf(step);
        ReplaceText(max, L"195");
        ReplaceText(boundary, L"30");
        WaitUntil([&] { return TextOf(boundary) == L"30"; });
        // Automatic is chosen before the width is typed; the step shown must then follow the new
        // width while the dialog is still open.
        Click(Choice(dialog, L"Au&to"));
        labelEditOff = WaitUntil([&] { return !::IsWindowEnabled(step); });
        ReplaceText(width, L"20");
        WaitUntil([&] { return TextOf(step) == autoStep; });
        stepShown = TextOf(step);
        Click(Choice(dialog, L"Rebound &values are positive"));
        WaitUntil([&] { return Checked(Choice(dialog, L"Rebound &values are positive")); });
        Finish(dialog, L"&OK");
    });
    ASSERT_EQ(IDOK, result);
    // A new one: metric defaults, one decimal, labels every 5 bins.
    EXPECT_EQ(L"200.0 10.0 25.0 step 5", before);
    EXPECT_TRUE(labelEditOff);
    EXPECT_EQ(autoStep, stepShown) << "the automatic step follows the bin width at once";
    // The setting keeps the number as typed and only the axis goes out to whole bins: 195 / 20 is
    // 9.75, which becomes ten bins, or 200, on either side.
    EXPECT_FLOAT_EQ(195, plot->GetMaxSpeedMm());
    EXPECT_FLOAT_EQ(20, plot->GetBinWidthMm());
    EXPECT_FLOAT_EQ(30, plot->GetHiLoSpeedMm());
    EXPECT_FLOAT_EQ(CSuspensionHistoControl::kMaxSpeedIn, plot->GetMaxSpeedIn()) << "the other system is kept";
    EXPECT_FALSE(plot->GetBumpPositive());
    // An automatic step is stored as -1, not as the number the edit showed.
    EXPECT_EQ(-1, plot->GetSettings().GetBinLabelStep());
    EXPECT_EQ(1, plot->GetSettings().GetXScaleMode());
    // 195 in bins of 20 reaches 200.
    EXPECT_FLOAT_EQ(200, plot->GetBinAxis()->GetDataMax());
    EXPECT_FLOAT_EQ(-200, plot->GetBinAxis()->GetDataMin());
    EXPECT_FLOAT_EQ(20, plot->GetBinAxis()->GetBandWidth());
}

TEST_F(SuspensionPages, AnInchChannelMovedFirstSwitchesTheEditsToInchesAndItsDefaults)
{
    // Added last, so it is row 2 in the dialog and the metric Rear damper is still first when the
    // dialog opens.
    plot->AddChannel(L"Shock Inches");
    std::vector<std::wstring> shown;
    const int result = Run([&](HWND dialog) {
        HWND list = FindWindowOf(dialog, L"VxlListView");
        HWND max = EditRightOf(dialog, L"&Max :"), boundary = EditRightOf(dialog, L"Hi/Lo Speed Boundar&y :");
        if (!list || !max || !boundary || RowCount(list) != 3) return;
        shown.push_back(Velocities(dialog));
        // The inch channel's row, clicked on its title, then moved up twice.
        RECT row{LVIR_LABEL};
        ::SendMessageW(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
        // LVM_GETITEMRECT reads the wanted part from row.left and then writes the rectangle over
        // it, so row now holds the label's bounds in the list's client coordinates.
        ClickAt(list, POINT{row.left + 60, (row.top + row.bottom) / 2});
        WaitUntil([&] { return SelectedRow(list) == 2; });
        Click(Button(dialog, L"Move &Up"));
        // The selection travels with the moved row, from 2 to 1. Waiting for it keeps the second
        // click from arriving before the first move is done.
        WaitUntil([&] { return SelectedRow(list) == 1; });
        Click(Button(dialog, L"Move &Up"));
        // The text turning to 10.00 is the sign that the row has become first and the edits have
        // changed to inches.
        WaitUntil([&] { return TextOf(max) == L"10.00"; });
        shown.push_back(Velocities(dialog));
        // 12 and 3 differ from the defaults, so that the buttons below have something to put back.
        ReplaceText(max, L"12");
        ReplaceText(boundary, L"3");
        WaitUntil([&] { return TextOf(boundary) == L"3"; });
        // Two buttons whose captions differ only in the place of the ampersand. After both, the
        // maximum is back from 12 to 10.00 and the boundary from 3 to 1.00.
        Click(Button(dialog, L"Defa&ults"));
        Click(Button(dialog, L"De&faults"));
        WaitUntil([&] { return TextOf(boundary) == L"1.00"; });
        shown.push_back(Velocities(dialog));
        ReplaceText(max, L"8");
        WaitUntil([&] { return TextOf(max) == L"8"; });
        Finish(dialog, L"&OK");
    });
    ASSERT_EQ(IDOK, result);
    EXPECT_EQ((std::vector<std::wstring>{L"200.0 10.0 25.0", L"10.00 0.50 1.00", L"10.00 0.50 1.00"}), shown);
    ASSERT_EQ(3, plot->GetTraceCount());
    EXPECT_EQ(L"Shock Inches", plot->GetTraceName(0));
    EXPECT_TRUE(plot->IsImperial());
    EXPECT_FLOAT_EQ(8, plot->GetMaxSpeedIn());
    // The 8 went to the inch setting alone; each unit system keeps its own maximum.
    EXPECT_FLOAT_EQ(CSuspensionHistoControl::kMaxSpeedMm, plot->GetMaxSpeedMm());
    // 8 in bins of 0.5.
    EXPECT_FLOAT_EQ(8, plot->GetBinAxis()->GetDataMax());
    EXPECT_FLOAT_EQ(0.5f, plot->GetBinAxis()->GetBandWidth());
}

TEST_F(SuspensionPages, ABinWidthOfZeroIsRefusedCancelKeepsAllAndUncheckedGatingIsCleared)
{
    // Set ahead of both dialogs: the first must leave it alone on Cancel, and the second must open
    // with gating checked.
    plot->SetGatingChannelName(CQualifiedName("Gate"));
    std::wstring refusal;
    bool kept = false;
    int result = Run([&](HWND dialog) {
        HWND width = EditRightOf(dialog, L"Bin &Width :");
        if (!width) return;
        ReplaceText(width, L"0");
        WaitUntil([&] { return TextOf(width) == L"0"; });
        Click(Button(dialog, L"&OK"));
        refusal = AnswerMessageBox(L"Warning", IDOK);
        // Read once the message box is answered, to show that the refusal left the properties
        // dialog open.
        kept = ::IsWindowVisible(dialog) != FALSE;
        // Ends on the rebound choice, the opposite of the histogram's setting, so Cancel has a
        // changed direction to discard besides the width of 0.
        Click(Choice(dialog, L"Bum&p values are positive"));
        Click(Choice(dialog, L"Rebound &values are positive"));
        Finish(dialog, L"Cancel");
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(L"The bin width must be greater than zero.", refusal);
    EXPECT_TRUE(kept);
    EXPECT_FLOAT_EQ(10, plot->GetBinWidthMm());
    EXPECT_TRUE(plot->GetBumpPositive());
    EXPECT_TRUE(plot->GetGatingChannelName().IsValid());

    bool wasChecked = false;
    result = Run([&](HWND dialog) {
        HWND gating = Choice(dialog, L"&Enable Gating");
        wasChecked = Checked(gating);
        Click(gating);
        WaitUntil([&] { return !Checked(gating); });
        Finish(dialog, L"&OK");
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(wasChecked);
    // Unchecking the box empties the channel name itself; no name is kept for switching gating on
    // again.
    EXPECT_FALSE(plot->GetGatingChannelName().IsValid());
}

TEST_F(SuspensionPages, TheDisplayPageOffersBarsAndLinesOnly)
{
    // Hidden, the plot takes up the change at no paint before it is read.
    ::ShowWindow(plot->GetWindow(), SW_HIDE);
    bool noTable = false;
    const int result = Run([&](HWND dialog) {
        PressKey(VK_TAB, VK_CONTROL);   // the Display page
        HWND line = nullptr;
        // Looks the button up again on each try, since the page may not be there right after the
        // key press, and keeps the handle for the click.
        if (!WaitUntil([&] { return (line = Choice(dialog, L"&Line")) && ::IsWindowVisible(line); })) return;
        // Only meaningful once the page is visible: before that, a null could just mean that its
        // controls do not exist yet.
        noTable = Choice(dialog, L"Te&xt") == nullptr && Choice(dialog, L"E&nable Colour Channel") == nullptr;
        Click(line);
        WaitUntil([&] { return Checked(line); });
        Finish(dialog, L"&OK");
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(noTable);
    EXPECT_EQ(CHistoControl::kLine, plot->GetSettings().GetStyle());
    EXPECT_NE(0u, plot->GetUpdateFlags() & kHistoRecount) << "the statistics are measured again";
}

TEST_F(SuspensionPages, OnlyVelocityChannelsCanBeAdded)
{
    // Both start at the failing value, so an answer that returns early cannot pass the test.
    bool gateOffered = true, inchesAdded = false;
    const int result = Run([&](HWND dialog) {
        HWND list = FindWindowOf(dialog, L"VxlListView");
        if (!list) return;
        gateOffered = AddThroughSelectDialog(dialog, L"Gate");
        // Three rows are the two dampers and the new channel; waiting for them makes sure the list
        // has it before OK.
        inchesAdded = AddThroughSelectDialog(dialog, L"Shock Inches") && WaitUntil([&] { return RowCount(list) == 3; });
        Finish(dialog, L"&OK");
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_FALSE(gateOffered) << "a channel that is no velocity was offered";
    EXPECT_TRUE(inchesAdded);
    ASSERT_EQ(3, plot->GetTraceCount());
    EXPECT_EQ(L"Shock Inches", plot->GetTraceName(2));
}
