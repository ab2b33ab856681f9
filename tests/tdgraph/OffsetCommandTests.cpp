// The offset commands of the time/distance graph by real keys and menu
// commands, the offset dialog answered by real input, and the default zoom
// that makes the lap under the cursor the main one.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "GraphFixture.h"
#include "ModalDialogs.h"
#include "data/markers/OffsetRange.h"
#include "tdgraph/dialogs/OffsetDialog.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/VxlEdit.h"

namespace {

constexpr double kLogEnd = 10e6;

// Lap 2 (3 s to 6 s) as an offset range is the Main range, over a
// "Corr Dist" of 1000 m a second.
class OffsetGraph : public GraphSheet {
protected:
    void SetUp() override
    {
        GraphSheet::SetUp();
        std::vector<float> metres(1001);
        for (size_t i = 0; i < metres.size(); ++i) metres[i] = static_cast<float>(i * 10);
        log.Add("Corr Dist", 100, metres);
        log.GetSource().GetOriginMarker()->SetDistanceProvider(log.All());
        log.Add("Speed", 100, std::vector<float>(1001, 1.0f));
        graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
        ASSERT_NE(nullptr, graph);
        graph->AddGraph()->AddChannel(CQualifiedName("Speed"));
        ShowMain(graph, {&lap});
        // Focused and laid out: being the active component decides the
        // offset axis once.
        graph->SetFocus();
        Pump();
        CGraphPicture painted(graph);
    }
    void TearDown() override
    {
        log.GetSource().GetOriginMarker()->SetDistanceProvider(nullptr);
        GraphSheet::TearDown();
    }
    bool Checked(int id) { return graph->GetActions()->FindAction(id)->IsChecked(); }

    CTestLog log{kLogEnd};
    CRange* plain = log.Lap(3e6, 6e6, L"Lap 2");
    COffsetRange lap{plain->GetStartMarker(), plain->GetEndMarker(), L"Lap 2"};
    CXYControl* graph = nullptr;
};

// Answers the offset dialog of the caption, given its time and distance
// edits, on a second thread while opening it runs its modal loop here.
void AnswerOffsetDialog(const wchar_t* caption, const std::function<void()>& open,
                        const std::function<void(HWND, const std::vector<HWND>&)>& answer)
{
    modal::Answerer user([&] {
        modal::CancelLeftOver guard(caption);
        HWND dialog = modal::WaitForDialog(caption);
        const std::vector<HWND> edits = dialog ? modal::ChildrenOfClass(dialog, L"VxlEdit") : std::vector<HWND>{};
        if (edits.size() == 2) answer(dialog, edits);
    });
    open();
    EXPECT_TRUE(user.Finish());
}

} // namespace

TEST_F(OffsetGraph, OShowsTheOffsetAxisAndHidingItAsksBeforeZeroingTheOffset)
{
    PressKeys({'O'});
    ASSERT_TRUE(PumpKeysUntil([&] { return graph->GetNavigator().GetShowOffsetAxis() && Checked(tdgraph::kCmdShowOffsetAxis); }));
    CGraphPicture picture(graph);
    CXYRangeAxis* offsetAxis = graph->GetNavigator().GetMainOffsetAxis();
    ASSERT_NE(nullptr, offsetAxis);
    // One pixel's worth of the offset axis each way, by Ctrl+Shift+arrows.
    const double pixel = offsetAxis->PixelToValue(1) - offsetAxis->PixelToValue(0);
    PressKeys({VK_CONTROL, VK_SHIFT, VK_RIGHT});
    ASSERT_TRUE(PumpKeysUntil([&] { return lap.GetTimeOffset() != 0.0; }));
    EXPECT_NEAR(-pixel, lap.GetTimeOffset(), 1.0);
    PressKeys({VK_CONTROL, VK_SHIFT, VK_LEFT});
    ASSERT_TRUE(PumpKeysUntil([&] { return std::fabs(lap.GetTimeOffset()) < 1.0; }));
    PressKeys({VK_CONTROL, VK_SHIFT, VK_LEFT});
    ASSERT_TRUE(PumpKeysUntil([&] { return lap.GetTimeOffset() > 1.0; }));
    const double offset = lap.GetTimeOffset();

    // No keeps the axis and the offset.
    std::wstring asked;
    {
        modal::Answerer user([&] { asked = modal::AnswerMessageBox(L"Show Data &Offset Axis", IDNO); });
        graph->HandleAction(tdgraph::kCmdShowOffsetAxis);
        ASSERT_TRUE(user.Finish());
    }
    EXPECT_EQ(L"Proceeding will zero the main and overlay 0 offsets. Are you sure you want to continue ?", asked);
    EXPECT_TRUE(graph->GetNavigator().GetShowOffsetAxis());
    EXPECT_TRUE(Checked(tdgraph::kCmdShowOffsetAxis));
    EXPECT_DOUBLE_EQ(offset, lap.GetTimeOffset());
    // Yes zeroes it and hides the axis.
    {
        modal::Answerer user([&] { asked = modal::AnswerMessageBox(L"Show Data &Offset Axis", IDYES); });
        graph->HandleAction(tdgraph::kCmdOffsetAxisOff);
        ASSERT_TRUE(user.Finish());
    }
    EXPECT_FALSE(graph->GetNavigator().GetShowOffsetAxis());
    EXPECT_FALSE(Checked(tdgraph::kCmdShowOffsetAxis));
    EXPECT_EQ(0.0, lap.GetTimeOffset());
    // Without the axis the offset keys do nothing.
    PressKeys({VK_CONTROL, VK_SHIFT, VK_LEFT});
    PumpKeysUntil([] { return false; });
    EXPECT_EQ(0.0, lap.GetTimeOffset());
}

TEST_F(OffsetGraph, ZeroCommandsAndTheOverlayCommandsFollowTheReferenceRange)
{
    lap.SetTimeOffset(1.5e6);
    graph->HandleAction(tdgraph::kCmdZeroMainOffset);
    EXPECT_EQ(0.0, lap.GetTimeOffset());

    CActionList* actions = graph->GetActions();
    graph->UpdateControlMenu();
    for (int id : {tdgraph::kCmdSetOverlayOffset, tdgraph::kCmdZeroOverlayOffset, tdgraph::kCmdOverlayOffsetLeft,
                   tdgraph::kCmdOverlayOffsetRight})
        EXPECT_FALSE(actions->FindAction(id)->IsEnabled()) << id;
    CRange* lap1 = log.Lap(0, 3e6, L"Lap 1");
    COffsetRange reference{lap1->GetStartMarker(), lap1->GetEndMarker(), L"Lap 1"};
    reference.SetDistanceOffset(25.0f);
    lap.SetTimeOffset(2e6);
    data->SetReference({&reference});
    Pump();
    graph->UpdateControlMenu();
    for (int id : {tdgraph::kCmdSetOverlayOffset, tdgraph::kCmdZeroOverlayOffset, tdgraph::kCmdOverlayOffsetLeft,
                   tdgraph::kCmdOverlayOffsetRight})
        EXPECT_TRUE(actions->FindAction(id)->IsEnabled()) << id;
    graph->HandleAction(tdgraph::kCmdZeroAllOffsets);
    EXPECT_EQ(0.0, lap.GetTimeOffset());
    // A distance offset stays one.
    EXPECT_EQ(0.0f, reference.GetDistanceOffset());
    EXPECT_EQ(COffsetRange::kDistanceMode, reference.GetOffsetMode());
    data->SetReference({});
    Pump();
}

// The dialog names the lap, converts what is typed through the lap's
// distance, adds a relative offset to the one there, and refuses a text that
// is no time.
TEST_F(OffsetGraph, SetMainOffsetConvertsTypedTimesAndRefusesText)
{
    lap.SetTimeOffset(0.5e6);
    const wchar_t* caption = L"Set Offset for 'Lap 2'";
    std::wstring shownTime, shownDistance, converted, relative;
    bool timeWritable = false, distanceReadOnly = false;
    auto setMainOffset = [&] { graph->HandleAction(tdgraph::kCmdSetMainOffset); };
    AnswerOffsetDialog(caption, setMainOffset, [&](HWND dialog, const std::vector<HWND>& edits) {
        shownTime = modal::TextOf(edits[0]);
        shownDistance = modal::TextOf(edits[1]);
        timeWritable = (::GetWindowLongW(edits[0], GWL_STYLE) & ES_READONLY) == 0;
        distanceReadOnly = (::GetWindowLongW(edits[1], GWL_STYLE) & ES_READONLY) != 0;
        relative = modal::TextOf(modal::Choice(dialog, L"&Relative to start of 'Lap 2'"));
        modal::ReplaceText(edits[0], L"02.500");
        modal::WaitUntil([&] { return modal::TextOf(edits[1]) == L"2500.00"; });
        converted = modal::TextOf(edits[1]);
        modal::Click(modal::Choice(dialog, L"&Relative to start of 'Lap 2'"));
        modal::ClickAndClose(dialog, IDOK);
    });
    EXPECT_EQ(L"00.500", shownTime);
    EXPECT_EQ(L"0.00", shownDistance);
    EXPECT_TRUE(timeWritable);
    EXPECT_TRUE(distanceReadOnly);
    EXPECT_EQ(L"&Relative to start of 'Lap 2'", relative);
    EXPECT_EQ(L"2500.00", converted);
    EXPECT_DOUBLE_EQ(3e6, lap.GetTimeOffset());

    std::wstring refusal;
    AnswerOffsetDialog(caption, setMainOffset, [&](HWND dialog, const std::vector<HWND>& edits) {
        modal::ReplaceText(edits[0], L"2.5x");
        modal::WaitUntil([&] { return modal::TextOf(edits[1]).empty(); });
        modal::Click(::GetDlgItem(dialog, IDOK));
        refusal = modal::AnswerMessageBox(caption, IDOK);
        // Still open: Zero Offset and OK then zero it.
        modal::Click(modal::Button(dialog, L"&Zero Offset"));
        modal::WaitUntil([&] { return modal::TextOf(edits[0]) == L"00.000"; });
        modal::ClickAndClose(dialog, IDOK);
    });
    EXPECT_FALSE(refusal.empty());
    EXPECT_NE(L"<no message box>", refusal);
    EXPECT_EQ(0.0, lap.GetTimeOffset());
}

// In distance mode the distance is chosen; typing it gives the time.
TEST_F(OffsetGraph, InDistanceModeTheDistanceIsTypedAndSet)
{
    COffsetDialog dialog;
    dialog.SetRange(&lap);
    dialog.SetDistanceMode(true);
    std::wstring time;
    int result = 0;
    AnswerOffsetDialog(L"Set Offset for 'Lap 2'", [&] { result = dialog.DoModal(graph->GetWindow()); },
                       [&](HWND window, const std::vector<HWND>& edits) {
                           modal::ReplaceText(edits[1], L"750");
                           modal::WaitUntil([&] { return modal::TextOf(edits[0]) == L"00.750"; });
                           time = modal::TextOf(edits[0]);
                           modal::ClickAndClose(window, IDOK);
                       });
    EXPECT_EQ(1, result);
    EXPECT_EQ(L"00.750", time);
    EXPECT_EQ(COffsetRange::kDistanceMode, lap.GetOffsetMode());
    EXPECT_FLOAT_EQ(750.0f, lap.GetDistanceOffset());
}

// W shows all of the Main lap again, and leaves it Main wherever the cursor
// lies.
TEST_F(GraphSheet, ZoomDefaultShowsTheMainLapWhereverTheCursorIs)
{
    CTestLog log{kLogEnd};
    log.Add("Speed", 100, std::vector<float>(1001, 1.0f));
    CRangeGroup* laps = log.AddRangeGroup(L"Laps", {{0, 3e6}, {3e6, 6e6}, {6e6, 10e6}});
    CXYControl* graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
    ASSERT_NE(nullptr, graph);
    graph->AddGraph()->AddChannel(CQualifiedName("Speed"));
    graph->SetLinkCursor(false);
    CRange* selected = laps->GetRanges()[1];
    data->main.m_getFirst = [&](int, void* out) { *static_cast<CRange**>(out) = selected; };
    data->main.m_select = [&](int, void* range) {
        selected = static_cast<CRange*>(range);
        data->SetMain({selected});
    };
    ShowMain(graph, {selected});
    graph->SetFocus();
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, axis);
    // All three laps in view; the cursor at 7.5 s, in lap 3.
    graph->HandleAction(tdgraph::kCmdZoomFullOut);
    { CGraphPicture painted(graph); }
    axis->SetMarkerValue(7.5e6, graph->GetCursor()->GetMarker());
    PressKeys({'W'});
    ASSERT_TRUE(PumpKeysUntil([&] {
        axis = graph->GetRangeAxis();
        return axis && axis->GetViewMin() == 3e6 && axis->GetViewMax() == 6e6;
    }));
    EXPECT_EQ(laps->GetRanges()[1], selected) << "Main changed";
    double time = 0;
    ASSERT_TRUE(graph->GetCursor()->GetMarker()->GetAbsoluteTime(time));
    EXPECT_DOUBLE_EQ(7.5e6, time);
    EXPECT_EQ(laps->GetRanges()[1]->GetStartMarker(), graph->GetCursor()->GetMarker()->GetParent());
    data->main.m_getFirst = nullptr;
    data->main.m_select = nullptr;
}
