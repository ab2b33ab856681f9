// The histogram's and the FFT plot's properties dialogs driven by real
// input from a second thread: the channels page's ranges and its bin-axis
// dialog with its refusals, channels added and removed, the display and
// colour pages' shared switch and forced stacking, and the FFT display
// page's columns. Nothing reaches the plot before OK.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "../display/TestProfileHost.h"
#include "../tdgraph/GraphFixture.h"
#include "ChannelTrees.h"
#include "Installation.h"
#include "LabelFit.h"
#include "ModalDialogs.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "histogram/fft/FFTControl.h"
#include "histogram/histo/HistoControl.h"
#include "histogram/histo/HistoTextView.h"
#include "histogram/pages/HistoPageRanges.h"
#include "reports/table/ReportTable.h"

using namespace modal;

namespace {

constexpr double kRate = 100;

// -5 .. 54.9 over 1000 samples.
std::vector<float> Spread()
{
    std::vector<float> values(1000);
    // Because 7 and 600 share no factor, the first 600 samples take each tenth from -5.0 to 54.9
    // once, in scattered order, and the last 400 repeat the first 400. Sample 0 gives -5.0; sample
    // 257 gives 1799 % 600 = 599, hence 54.9. Both ends are thus in the data, and the tests below
    // rely on them.
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>((i * 7 % 600) / 10.0 - 5);
    return values;
}

// Ten values, each held by 100 of the 1000 samples, from low to low + 9 * step: Steps(1, 1) runs 1
// .. 10, Steps(0, 10) runs 0 .. 90 and Steps(-1, 0.25f) runs -1 .. 1.25. One value is therefore 10
// % of a channel, which the percent table below counts on.
std::vector<float> Steps(float low, float step)
{
    std::vector<float> values(1000);
    for (size_t i = 0; i < values.size(); ++i) values[i] = low + step * static_cast<float>(i % 10);
    return values;
}

// A visible child of the class and label, once shown.
HWND Shown(HWND dialog, const wchar_t* className, const wchar_t* label)
{
    HWND found = nullptr;
    // The outcome of the wait is dropped because the lambda leaves its last find in the variable:
    // a wait that gives up returns null, so callers have to test the result.
    WaitUntil([&] { return (found = FindWindowOf(dialog, className, label)) != nullptr; });
    return found;
}

// The channels page's list once it shows that many rows; null without.
HWND ChannelList(HWND dialog, int rows)
{
    HWND list = nullptr;
    if (dialog) WaitUntil([&] { return (list = FindWindowOf(dialog, L"VxlListView")) && RowCount(list) == rows; });
    // The row count is asked again because the lambda stores the list even when its count is
    // wrong; without this a caller could go on with a list that is not filled yet.
    return list && RowCount(list) == rows ? list : nullptr;
}

// Common ground of the dialog tests: a log of four channels with known values, and Run, which
// opens a properties dialog here while a second thread operates it.
class PlotPages : public GraphSheet {
protected:
    void SetUp() override
    {
        GraphSheet::SetUp();
        host.root = &tree.root;
        host.profile = &profile;
        // The host gets its root and profile before the root gets the host, so whoever reaches the
        // host through the root finds it filled in.
        tree.root.SetHost(&host);
        speed = log.Add("Speed", kRate, Spread(), 3, 1);
        log.Add("Gear", kRate, Steps(1, 1), 4, 0);
        log.Add("Throttle", kRate, Steps(0, 10), 5, 0);
        log.Add("Lateral", kRate, Steps(-1, 0.25f), 6, 2);
    }
    // The plot takes the log once it is on the sheet.
    void ShowLog()
    {
        data->SetMain({log.All()});
        SetSource();
    }
    void TearDown() override
    {
        // The host is a member of this class and is destroyed before the inherited members, so the
        // root has to let go of it here, after the base has taken the sheet down.
        GraphSheet::TearDown();
        tree.root.SetHost(nullptr);
    }
    // A histogram on the sheet, then the log shown.
    CHistoControl* AddShownHistogram()
    {
        auto* histogram = AddPlot<CHistoControl>(kHistoTypeName);
        ShowLog();
        return histogram;
    }
    // Shows the dialog on this thread and its answers on another, since ShowProperties returns
    // only when the dialog is closed. The answer must therefore close the dialog on each of its
    // paths, or the test hangs. It writes into locals of the test, which may be read only after
    // the join; for that reason the answers record what they see and the expectations follow Run.
    int Run(CCustomControl* plot, const std::function<void()>& answer)
    {
        std::thread answering(answer);
        const int result = plot->ShowProperties(plot->GetWindow());
        answering.join();
        return result;
    }
    CTestLog log{20e6};
    // Takes an address from the log, so it has to be declared after it: members are built in the
    // order of declaration.
    CResolvingProfile profile{&log.GetSource()};
    CProfileHost host;
    CTestChannel* speed = nullptr;
};

// A histogram with the single trace Speed. Its channels list therefore opens with two rows, the
// default group's heading at 0 and Speed at 1.
class HistoPages : public PlotPages {
protected:
    void SetUp() override
    {
        PlotPages::SetUp();
        plot = AddShownHistogram();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use the plot
        // without checking it again.
        ASSERT_NE(nullptr, plot);
        plot->DropChannel(speed);
        plot->UpdateLayout();
    }
    CHistoControl* plot = nullptr;
};

} // namespace

// The answer keeps a trail of words in steps, one for each stage reached. When a stage fails, the
// comparison at the end shows how far the dialog got.
TEST_F(HistoPages, TheBinAxisRowShowsRangesAndItsDialogRefusesAManualScaleThatIsNotAscending)
{
    std::wstring steps, refusal, calculated;
    std::vector<std::wstring> before, after;
    bool headingOnlyEdits = false;
    const int result = Run(plot, [&] {
        HWND dialog = WaitForDialog(L"Histogram Properties");
        HWND list = ChannelList(dialog, 2);
        // #32770 is the window class of standard Windows dialogs. If the expected title never came
        // up, whatever dialog is open is cancelled instead, so that ShowProperties returns and the
        // test fails by its expectations rather than by hanging.
        if (!list) return CancelIfOpen(dialog ? dialog : FindWindowOf(nullptr, L"#32770"));
        before = {ListText(list, 0, 0), ListText(list, 0, 1), ListText(list, 0, 2), ListText(list, 1, 0),
                  ListText(list, 1, 2), ListText(list, 1, 3)};
        // The heading is selected on opening. It is a group, not a trace, so it can be edited but
        // neither removed nor moved.
        headingOnlyEdits = SelectedRow(list) == 0 && !::IsWindowEnabled(Button(dialog, L"&Remove")) &&
                           !::IsWindowEnabled(Button(dialog, L"Move &Up")) &&
                           !::IsWindowEnabled(Button(dialog, L"Move &Down")) &&
                           ::IsWindowEnabled(Button(dialog, L"&Edit..."));
        Click(Button(dialog, L"&Edit..."));
        HWND group = WaitForDialog(L"Group Properties");
        if (!group) return CancelIfOpen(dialog);
        steps += L"opened ";
        // The mode combo has the focus: Down picks "Manual Scale".
        HWND calculate = FindWindowOf(group, L"VxlButton", L"C&alculate");
        // The key goes to the window that has the focus, so it must not be sent before the combo
        // has it.
        WaitUntil([&] { return FocusOf(group) && ClassOf(FocusOf(group)) == L"VxlComboBox"; });
        PressKey(VK_DOWN);
        // Calculate becomes enabled with the manual mode, which makes it the visible sign that the
        // key has arrived.
        if (WaitUntil([&] { return calculate && ::IsWindowEnabled(calculate); })) steps += L"manual ";
        std::vector<HWND> edits = ChildrenOfClass(group, L"VxlEdit");
        // The comma runs from left to right: the group dialog is closed before the properties
        // dialog that opened it.
        if (edits.size() < 2) return CancelIfOpen(group), CancelIfOpen(dialog);
        Click(calculate);
        // The first edit is the minimum, the second the maximum. 54.9 is the top of Speed's data,
        // so its arrival shows that Calculate has filled the fields.
        WaitUntil([&] { return TextOf(edits[1]) == L"54.9"; });
        calculated = TextOf(edits[0]) + L" " + TextOf(edits[1]);
        // 60 lies above the calculated maximum of 54.9, so OK has to refuse the scale.
        ReplaceText(edits[0], L"60");
        WaitUntil([&] { return TextOf(edits[0]) == L"60"; });
        Click(Button(group, L"&OK"));
        refusal = AnswerMessageBox(L"Scale Error", IDOK);
        if (::IsWindowVisible(group)) steps += L"kept ";
        ReplaceText(edits[0], L"0");
        ReplaceText(edits[1], L"50");
        WaitUntil([&] { return TextOf(edits[1]) == L"50"; });
        ClickAndFinish(group, L"&OK");
        WaitUntil([&] { return ListText(list, 0, 1) == L"Manual"; });
        // The last cell is Speed's own minimum, (-5.0) at the start and blank once the group's
        // manual range applies.
        after = {ListText(list, 0, 1), ListText(list, 0, 2), ListText(list, 0, 3), ListText(list, 1, 2)};
        ClickAndFinish(dialog, L"&OK");
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(L"opened manual kept ", steps);
    EXPECT_TRUE(headingOnlyEdits);
    // Speed has no display range: its ends come from the data, bracketed,
    // with its one display decimal; the heading shows none outside Manual.
    EXPECT_EQ((std::vector<std::wstring>{L"(Default Group)", L"Channel/Auto", L"", L"Speed", L"(-5.0)", L"(54.9)"}),
              before);
    EXPECT_EQ(L"-5.0 54.9", calculated);
    EXPECT_EQ(L"The Scale Minimum must be less than the Scale Maximum.", refusal);
    EXPECT_EQ((std::vector<std::wstring>{L"Manual", L"0.0", L"50.0", L""}), after);
    EXPECT_EQ(1, plot->GetSettings().GetXScaleMode());
    EXPECT_FLOAT_EQ(0.0f, plot->GetBinAxis()->GetDataMin());
    EXPECT_FLOAT_EQ(50.0f, plot->GetBinAxis()->GetDataMax());
}

// The text is compared as well as the stored count: a page that took over or rewrote the field
// after 1 or 12 would spoil one of them.
TEST_F(HistoPages, ABinCountTypedDigitByDigitIsTakenWhole)
{
    plot->GetBinAxis()->SetBandMode(1);
    std::wstring typed;
    const int result = Run(plot, [&] {
        HWND dialog = WaitForDialog(L"Histogram Properties");
        // The edit is found by its place to the right of its choice. A missing dialog gives null
        // here too, so one test below covers both failures.
        HWND count = dialog ? RightOf(dialog, Choice(dialog, L"Speci&fy bin count :"), L"VxlEdit") : nullptr;
        if (!count) return CancelIfOpen(dialog ? dialog : FindWindowOf(nullptr, L"#32770"));
        ReplaceText(count, L"125");
        WaitUntil([&] { return TextOf(count) == L"125"; });
        typed = TextOf(count);
        ClickAndFinish(dialog, L"&OK");
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(L"125", typed);
    EXPECT_EQ(125, plot->GetBinAxis()->GetRegularBandCount());
}

TEST_F(HistoPages, ChannelsAddedTwiceAndRemovedReachThePlotOnlyOnOk)
{
    // Cancel has to come first. It leaves the plot with Speed alone, so the second pass again
    // starts from two rows; after OK there would be three.
    for (const wchar_t* button : {L"Cancel", L"&OK"}) {
        std::wstring steps;
        const int result = Run(plot, [&] {
            HWND dialog = WaitForDialog(L"Histogram Properties");
            HWND list = ChannelList(dialog, 2);
            if (!list) return CancelIfOpen(dialog ? dialog : FindWindowOf(nullptr, L"#32770"));
            // The list grows from heading and Speed to heading, Speed, Gear, Gear: four rows, with
            // the second Gear current at index 3.
            AddThroughSelectDialog(dialog, L"Gear");
            AddThroughSelectDialog(dialog, L"Gear");
            // A channel already listed is listed again; the last added is current.
            if (WaitUntil([&] { return RowCount(list) == 4 && SelectedRow(list) == 3; })) steps += L"added ";
            if (!::IsWindowEnabled(Button(dialog, L"Move &Down")) && ::IsWindowEnabled(Button(dialog, L"Move &Up")))
                steps += L"last ";
            // Removing the last trace makes the new last one current.
            Click(Button(dialog, L"&Remove"));
            if (WaitUntil([&] { return RowCount(list) == 3 && SelectedRow(list) == 2; })) steps += L"removed ";
            Click(Button(dialog, L"Move &Up"));
            // Row 1 is the first place below the heading, so Gear now stands before Speed. After
            // OK this order is the plot's: trace 0 is Gear and trace 1 is Speed.
            if (WaitUntil([&] { return RowStartingWith(list, L"Gear") == 1; })) steps += L"moved ";
            ClickAndFinish(dialog, button);
        });
        const bool ok = std::wstring(button) == L"&OK";
        EXPECT_EQ(ok ? IDOK : IDCANCEL, result);
        EXPECT_EQ(L"added last removed moved ", steps);
        ASSERT_EQ(ok ? 2 : 1, plot->GetTraceCount());
        EXPECT_EQ(ok ? L"Gear" : L"Speed", plot->GetTraceName(0));
    }
    // The plot counts its new channels.
    plot->UpdateLayout();
    // Each of Gear's 1000 samples is in a bin. The layout above has to run first, as OK alone has
    // only changed the traces.
    EXPECT_EQ(1000, plot->GetTraces()[0]->GetBinTotal());
}

// Walks from the colour page to the display page, then through the styles bar, line and text. Each
// style adds one entry to seen, so a false at an index names the style that went wrong; entry 0 is
// the shared switch.
TEST_F(HistoPages, TheColourSwitchIsSharedAndBarsForceStackingWhileTheTableTurnsLayoutOff)
{
    plot->GetSettings().SetStyle(CHistoControl::kBar);
    // The channel is named but colours are not yet switched on; the click on the page does that,
    // and the name has to survive until after OK.
    plot->SetColorChannelName(CQualifiedName("Lateral"));
    plot->GetColorAxis()->SetReverseGradient(true);
    std::vector<bool> seen;
    bool relabelled = false;
    std::wstring blended;
    std::vector<std::wstring> cut;
    const int result = Run(plot, [&] {
        HWND dialog = WaitForDialog(L"Histogram Properties");
        if (!dialog) return CancelIfOpen(FindWindowOf(nullptr, L"#32770"));
        PressKey(VK_TAB, VK_CONTROL); // the Colour Channel page
        HWND enable = Shown(dialog, L"VxlCheckableButton", L"&Enable Colour Channel");
        if (!enable) return CancelIfOpen(dialog);
        Click(enable);
        WaitUntil([&] { return Checked(enable); });
        // A gradient's axis channel is the first listed channel here.
        for (HWND choice : ChildrenOfClass(dialog, L"VxlCheckableButton"))
            relabelled = relabelled || TextOf(choice) == L"U&se Trace Channel";
        // Blend with the reverse flag: red to blue.
        HWND blend = Shown(dialog, L"VxlCheckableButton", L"&Blend");
        if (WaitUntil([&] { return blend && ::IsWindowEnabled(blend); })) blended += L"enabled ";
        Click(blend);
        if (WaitUntil([&] { return Checked(blend); })) blended += L"checked ";
        cut = label_fit::CutLabels(dialog);
        PressKey(VK_TAB, VK_CONTROL); // the Display page
        // The same switch as on the colour page, but its label has another access key, E&nable
        // instead of &Enable. The text searched for has to include the ampersand in the right
        // place.
        HWND shared = Shown(dialog, L"VxlCheckableButton", L"E&nable Colour Channel");
        HWND stack = FindWindowOf(dialog, L"VxlCheckableButton", L"Stac&k");
        HWND invert = FindWindowOf(dialog, L"VxlCheckableButton", L"&Invert Stacking");
        HWND tiled = FindWindowOf(dialog, L"VxlCheckableButton", L"Tile&d");
        if (!shared || !stack || !invert || !tiled) return CancelIfOpen(dialog);
        WaitUntil([&] { return Checked(shared); });
        // Bars: stacked, not to be changed; inversion offered.
        seen.push_back(Checked(shared));
        seen.push_back(Checked(stack) && !::IsWindowEnabled(stack) && ::IsWindowEnabled(invert));
        Click(FindWindowOf(dialog, L"VxlCheckableButton", L"&Line"));
        WaitUntil([&] { return ::IsWindowEnabled(stack) != FALSE; });
        // Going from bars to lines frees the box but leaves it ticked, so this click unticks it.
        // That also makes GetStackLines false after OK.
        Click(stack);
        WaitUntil([&] { return !Checked(stack); });
        // Lines: the user's choice, inversion only while stacked.
        seen.push_back(::IsWindowEnabled(stack) && !Checked(stack) && !::IsWindowEnabled(invert));
        Click(FindWindowOf(dialog, L"VxlCheckableButton", L"Te&xt"));
        WaitUntil([&] { return !::IsWindowEnabled(tiled); });
        // The table: unstacked, and the layout choices off.
        seen.push_back(!Checked(stack) && !::IsWindowEnabled(stack) && !::IsWindowEnabled(tiled));
        ClickAndFinish(dialog, L"&OK");
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ((std::vector<bool>{true, true, true, true}), seen);
    EXPECT_TRUE(plot->GetSettings().GetUseColors());
    EXPECT_EQ(CHistoControl::kText, plot->GetSettings().GetStyle());
    EXPECT_FALSE(plot->GetSettings().GetStackLines());
    EXPECT_EQ(L"Lateral", std::wstring(FromUtf8(plot->GetColorChannelName().GetNameA())));
    EXPECT_TRUE(relabelled);
    EXPECT_EQ(L"enabled checked ", blended);
    EXPECT_EQ(cut, std::vector<std::wstring>{}) << "labels of the colour channel page cut short";
    // The ticked Blend arrives as palette mode 1, and the reverse flag set before the dialog
    // opened puts red first and blue second.
    EXPECT_EQ(1, plot->GetColorAxis()->GetPaletteMode());
    EXPECT_EQ(RGB(255, 64, 64), plot->GetColorAxis()->GetColor1());
    EXPECT_EQ(RGB(64, 64, 255), plot->GetColorAxis()->GetColor2());
}

namespace {

// An FFT plot with three traces, overlapped and with automatic columns, so that the test has to
// switch on both tiling and manual columns through the page.
class FFTDisplayPage : public PlotPages {
protected:
    void SetUp() override
    {
        PlotPages::SetUp();
        plot = AddPlot<CFFTControl>(kFFTTypeName);
        ASSERT_NE(nullptr, plot);
        ShowLog();
        for (const char* name : {"Speed", "Gear", "Throttle"}) plot->AddTraceForChannel(FromUtf8(name));
        plot->SetTileMode(0);
        plot->SetAutoColumns(true);
    }
    CFFTControl* plot = nullptr;
};

} // namespace

TEST_F(FFTDisplayPage, CountsTwoAutomaticColumnsForThreeChannelsAndAppliesManualOnes)
{
    std::wstring steps;
    const int result = Run(plot, [&] {
        HWND dialog = WaitForDialog(L"FFT Properties");
        if (!dialog) return CancelIfOpen(FindWindowOf(nullptr, L"#32770"));
        PressKey(VK_TAB, VK_CONTROL); // the Display page
        HWND tiled = Shown(dialog, L"VxlCheckableButton", L"Tile&d");
        HWND manual = FindWindowOf(dialog, L"VxlCheckableButton", L"&Manual");
        HWND active = FindWindowOf(dialog, L"VxlCheckableButton", L"Sho&w Active Channel Only");
        HWND columnsLabel = FindWindowOf(dialog, L"VxlStatic", L"&Number of Columns :");
        if (!tiled || !manual || !active || !columnsLabel) return CancelIfOpen(dialog);
        HWND columns = RightOf(dialog, columnsLabel, L"VxlEdit");
        if (!columns) return CancelIfOpen(dialog);
        // The automatic count of 2 is already shown while the plots are overlapped, although
        // Manual is off. Showing the active channel alone is offered just in this state; tiling
        // swaps the two.
        if (TextOf(columns) == L"2" && !::IsWindowEnabled(manual) && ::IsWindowEnabled(active)) steps += L"overlapped ";
        Click(tiled);
        if (WaitUntil([&] { return ::IsWindowEnabled(manual) && !::IsWindowEnabled(active); })) steps += L"tiled ";
        Click(manual);
        // The field opens only after Manual is chosen, and a disabled edit takes no typing, so the
        // wait has to come before the text.
        WaitUntil([&] { return ::IsWindowEnabled(columns) != FALSE; });
        ReplaceText(columns, L"3");
        if (WaitUntil([&] { return TextOf(columns) == L"3"; })) steps += L"typed ";
        ClickAndFinish(dialog, L"&OK");
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(L"overlapped tiled typed ", steps);
    EXPECT_EQ(1, plot->GetTileMode());
    EXPECT_FALSE(plot->GetAutoColumns());
    EXPECT_EQ(3, plot->GetColumnCount());
    EXPECT_EQ(3, plot->GetTraceCount());
}

namespace {

// The Text style: Gear (1 .. 10, each a tenth of the samples) and Throttle
// (0 .. 90 in steps of 10) on ten bins of width 1 over 0 .. 10.
class HistoText : public PlotPages {
protected:
    void SetUp() override
    {
        PlotPages::SetUp();
        plot = AddShownHistogram();
        ASSERT_NE(nullptr, plot);
        plot->AddTraceForChannel(L"Throttle");
        plot->AddTraceForChannel(L"Gear"); // the last added is active
        // The manual mode holds the axis at the range set below, 0 .. 10, whichever channel is
        // active.
        plot->GetSettings().SetXScaleMode(1);
        CEvenWidthBandAxis* axis = plot->GetBinAxis();
        // Without the two outer bands the table has exactly ten columns, and samples beyond 0 ..
        // 10, such as Throttle's 20 .. 90, appear in none.
        axis->SetLessMinBand(false);
        axis->SetGreaterMaxBand(false);
        axis->SetBandMode(1);
        axis->SetBandCount(10);
        axis->SetDataRange(0, 10);
        // The axis was changed directly, so the plot is told of it before it is laid out.
        plot->OnAxisChanged();
        // Mode 1 gives percent. The share is of all the channel's samples, also those outside the
        // axis: Throttle's 100 zeros are 10.00 though 80 % of its samples fall in no bin.
        plot->GetSettings().SetYUnitMode(1);
        plot->GetSettings().SetStyle(CHistoControl::kText);
        plot->UpdateLayout();
    }
    // The first row's cells, one per column.
    std::vector<std::wstring> FirstRow()
    {
        CVxlReportTable& table = plot->GetTextView()->GetTable();
        std::vector<CRptTblHeaderCell*> columns;
        table.GetColumnLeafCells(columns);
        std::vector<std::wstring> cells;
        // Asked before front(), which is undefined on an empty vector; a table without rows gives
        // an empty result.
        if (table.GetRowHeaderCells().empty()) return cells;
        CRptTblHeaderCell* row = table.GetRowHeaderCells().front().get();
        for (CRptTblHeaderCell* column : columns) {
            tstring text;
            // A bin without a body cell still adds an empty string, so that the index in the
            // result remains the column's index.
            if (CRptTblBodyCell* cell = table.FindBodyCell(row, column)) cell->GetText(text);
            cells.push_back(text);
        }
        return cells;
    }
    CHistoControl* plot = nullptr;
};

} // namespace

TEST_F(HistoText, TheTableListsTheActiveChannelsPercentPerBinAndATabSwitchesChannel)
{
    ASSERT_NE(nullptr, plot->GetTextView());
    HWND tabs = plot->GetTextView()->GetTabWindow();
    ASSERT_TRUE(::IsWindowVisible(tabs));
    ASSERT_EQ(2, TabCtrl_GetItemCount(tabs));
    // One tab for each trace in the order of adding, so the selected tab 1 is Gear.
    EXPECT_EQ(1, TabCtrl_GetCurSel(tabs));
    std::vector<CRptTblHeaderCell*> columns;
    plot->GetTextView()->GetTable().GetColumnLeafCells(columns);
    ASSERT_EQ(10u, columns.size());
    tstring first, last;
    columns.front()->GetText(first);
    columns.back()->GetText(last);
    // Bins take their lower border and leave the upper one to the next; the last bin, having no
    // next, takes both.
    EXPECT_EQ(L"0...<1", first);
    EXPECT_EQ(L"9...<=10", last);
    // 1 .. 9 a tenth each; 10 (the top border) joins 9 in the last bin;
    // nothing below 1 leaves the first cell empty.
    EXPECT_EQ((std::vector<std::wstring>{L"", L"10.00", L"10.00", L"10.00", L"10.00", L"10.00", L"10.00", L"10.00",
                                         L"10.00", L"20.00"}),
              FirstRow());

    // A click on the first tab shows Throttle: only 0 (10 %) falls in 0 .. 10,
    // the top border 10 (10 %) in the last bin.
    RECT tab{};
    TabCtrl_GetItemRect(tabs, 0, &tab);
    ClickAt(tabs, POINT{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
    // No dialog runs a message loop here, so the test has to pump the click through itself, laying
    // out the plot on each try until trace 0 is active.
    ASSERT_TRUE(PumpUntil([&] {
        plot->UpdateLayout();
        return plot->GetActiveTrace() == 0;
    }));
    EXPECT_EQ((std::vector<std::wstring>{L"10.00", L"", L"", L"", L"", L"", L"", L"", L"", L"10.00"}), FirstRow());

    // The next trace: Gear again, its tab selected.
    plot->SelectNextTrace();
    plot->UpdateLayout();
    EXPECT_EQ(1, TabCtrl_GetCurSel(tabs));
    EXPECT_EQ(L"20.00", FirstRow().back());

    // Printed, the table is drawn into the plot area: its grid and numbers
    // darken pixels that the component's own paint leaves alone (on screen
    // the table is a window of its own).
    auto darkPixels = [](const CGraphPicture& picture) {
        int dark = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const COLORREF c = picture.At(x, y);
                // Dark means a sum below 200 out of 765: a grey of 66 counts with 198, one of 67
                // with 201 does not.
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) ++dark;
            }
        return dark;
    };
    const int screenDark = darkPixels(CGraphPicture(plot));
    const CGraphPicture printed(plot, true);
    // The plot's own dark pixels, such as those in its screen picture, are no proof of a table, so
    // the printed picture has to exceed them by a clear margin.
    EXPECT_GT(darkPixels(printed), screenDark + 100);
    EXPECT_TRUE(printed.Save((TestProgramFolder() + L"\\histogram-text-print.bmp").c_str()));

    // The graph styles hide the table.
    plot->GetSettings().SetStyle(CHistoControl::kBar);
    plot->UpdateLayout();
    EXPECT_FALSE(::IsWindowVisible(tabs));
}

namespace {

// Counts the events a subject told it.
class CEventCounter : public IObserver {
public:
    void OnNotify(ISubject* subject, DWORD events) override
    {
        // The type is asked during the notification, so this also shows that the subject can still
        // answer while it reports its end.
        typeId = subject->GetTypeId();
        // The events are a bit mask, so the end is counted even if it comes together with others.
        if (events & kNotifyDestroyed) ++destroyed;
    }
    int typeId = 0;
    int destroyed = 0;
};

} // namespace

TEST_F(PlotPages, BothPlotsTellTheirObserversOfTheirEndOnce)
{
    const struct {
        const char* type;
        int typeId;
    } cases[] = {{kHistoTypeName, 134}, {kFFTTypeName, 136}};
    for (const auto& c : cases) {
        auto* plot = AddPlot<CTiledGraphCtrl>(c.type);
        ASSERT_NE(nullptr, plot) << c.type;
        // The cast goes from the tiled base, which both plots share, to the subject interface, and
        // gives null if a plot does not have it.
        auto* subject = dynamic_cast<ISubject*>(plot);
        ASSERT_NE(nullptr, subject) << c.type;
        CEventCounter observer;
        subject->Subscribe(&observer, kNotifyDestroyed);
        plot->Terminate();
        // The second call must pass without another notification: the count below has to stay at
        // 1.
        plot->Terminate();
        EXPECT_EQ(1, observer.destroyed) << c.type;
        EXPECT_EQ(c.typeId, observer.typeId) << c.type;
        sheet->RemoveControl(plot);
    }
}

// The ranges the pages show and Calculate fills in: the channel's display
// limits where it has them (flags 4, 8), the data's for the rest (flags 1, 2);
// the data alone in the automatic mode.
TEST_F(HistoPages, ChannelRangesTakeDisplayLimitsWhereThereAreSomeAndTheDataElsewhere)
{
    CChannel* throttle = plot->GetTraces()[0]->GetRange()->FindChannel(L"Throttle");
    CChannel* lateral = plot->GetTraces()[0]->GetRange()->FindChannel(L"Lateral");
    ASSERT_TRUE(throttle && lateral);
    // Throttle gets a minimum only, so its two ends come from different sources: -10 from the
    // display limit (4) and 90 from the data (2), together flags 6.
    throttle->GetDescriptor()->SetDisplayMin(-10);
    lateral->GetDescriptor()->SetDisplayMin(-5);
    lateral->GetDescriptor()->SetDisplayMax(200);
    const struct {
        const char* channel;
        int mode;
        double minimum, maximum;
        int flags;
    } cases[] = {
        {"Gear", 0, 1, 10, 1 | 2},          // no limits: the data's
        {"Throttle", 0, -10, 90, 4 | 2},    // the display minimum, the data's maximum
        {"Lateral", 0, -5, 200, 4 | 8},     // both limits
        {"Lateral", 2, -1, 1.25, 1 | 2},    // automatic: the data only
    };
    for (const auto& c : cases) {
        // Reset for each case, so that values left by the case before cannot pass for a result.
        double minimum = 0, maximum = 0;
        int flags = 0;
        ASSERT_TRUE(histo::ChannelScaleRange(plot, CQualifiedName(c.channel), c.mode, false, CQualifiedName(), minimum,
                                             maximum, flags))
            << c.channel;
        EXPECT_DOUBLE_EQ(c.minimum, minimum) << c.channel << c.mode;
        EXPECT_DOUBLE_EQ(c.maximum, maximum) << c.channel << c.mode;
        EXPECT_EQ(c.flags, flags) << c.channel << c.mode;
    }
    double minimum = 0, maximum = 0;
    int flags = 0;
    // A channel that is not in the log is reported by the return value, so callers have to test it
    // before using the ranges.
    EXPECT_FALSE(histo::ChannelScaleRange(plot, CQualifiedName("Missing"), 0, false, CQualifiedName(), minimum, maximum,
                                          flags));
}
