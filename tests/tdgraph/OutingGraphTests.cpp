// The outing graph made by the worksheet's factory: its place, its zoom and
// pan handed to the analysis profile, the keys it takes no part in, and its
// shorter menu and tool bar.
#include <gtest/gtest.h>

#include <vector>

#include "GraphFixture.h"
#include "RealInput.h"
#include "tdgraph/control/XYOutingControl.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/menus/VxlPopupMenu.h"

namespace {

// A session that records the outing steps it is asked for.
class OutingSession : public CTestSession {
public:
    // Answers true, so the graph is told that the step was taken, and appends it to the list, so
    // the newest step is the one at back().
    bool StepOutingView(OutingStep step) override
    {
        steps.push_back(step);
        return true;
    }
    std::vector<OutingStep> steps;
};

class OutingGraph : public GraphSheet {
protected:
    // Gives null when the factory cannot make the type, so each test asserts on the result before
    // using it.
    CXYControl* ShowOuting()
    {
        // Set before the graph is created, so the steps it asks for reach the recording session;
        // TearDown puts the fixture's own session back.
        tree.sheets.session = &session;
        // 1000 samples at 100 Hz last 10 s, the same as the log's end of 10e6 microseconds.
        log.Add("Speed", 100, std::vector<float>(1000, 1.0f));
        IControl* control = nullptr;
        if (!sheet->CreateControl(tdgraph::kOutingTypeName, &control) || !control) return nullptr;
        auto* graph = dynamic_cast<CXYControl*>(control);
        control->Initialise();
        control->SetName(L"Outing");
        sheet->AddControl(control);
        // Gives up the reference from creation. The sheet keeps the control alive from here on,
        // which is why graph can still be used below.
        control->Release();
        graph->AddGraph()->AddChannel(CQualifiedName("Speed"));
        ShowMain(graph, {log.All()});
        // The tests press keys, and Windows sends key input to the window that has the focus.
        graph->SetFocus();
        return graph;
    }
    void TearDown() override
    {
        // The base goes first, while the session its sheets point at is still the recording one.
        // The pointer is put back afterwards because session belongs to this derived class and is
        // destroyed before the inherited tree.
        GraphSheet::TearDown();
        tree.sheets.session = &tree.session;
    }
    OutingSession session;
    CTestLog log{10e6};
};

} // namespace

TEST_F(OutingGraph, SitsAlongTheBottomAndHandsItsZoomAndPanToTheProfile)
{
    CXYControl* graph = ShowOuting();
    ASSERT_NE(nullptr, graph);
    EXPECT_STREQ("Vexlo.Outing", graph->GetTypeName());
    EXPECT_EQ(L"Outing Graph", graph->GetTypeDisplayName());
    RECT grid{};
    ASSERT_TRUE(graph->GetGridRect(&grid));
    // ShowOuting never sets a grid rectangle, so this place is the default one: the full width and
    // the lowest 14 of 100 units.
    EXPECT_EQ(0, grid.left);
    EXPECT_EQ(86, grid.top);
    EXPECT_EQ(100, grid.right);
    EXPECT_EQ(100, grid.bottom);
    EXPECT_TRUE(graph->GetNavigator().IsZoomDelegated());
    EXPECT_NE(nullptr, graph->GetNavigator().GetZoomSizer());

    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, axis);
    // Taken before any key is pressed, so the last two checks can show that the steps went to the
    // session and did not move this axis.
    const double min = axis->GetViewMin(), max = axis->GetViewMax();
    struct Step {
        std::initializer_list<WORD> keys;
        OutingStep step;
    } steps[] = {{{VK_UP}, OutingStep::ZoomIn},
                 {{VK_DOWN}, OutingStep::ZoomOut},
                 {{VK_F2}, OutingStep::ZoomFull},
                 {{VK_SHIFT, VK_LEFT}, OutingStep::PanLeft},
                 {{VK_SHIFT, VK_RIGHT}, OutingStep::PanRight}};
    for (const Step& step : steps) {
        // Waiting for the count to grow past this value ties the check to the key just pressed;
        // otherwise the step left by the previous key could end the wait.
        const size_t before = session.steps.size();
        PressKeys(step.keys);
        ASSERT_TRUE(PumpKeysUntil([&] { return session.steps.size() > before; }));
        EXPECT_EQ(step.step, session.steps.back());
    }
    // The graph's own view stays on the whole outing.
    EXPECT_DOUBLE_EQ(min, axis->GetViewMin());
    EXPECT_DOUBLE_EQ(max, axis->GetViewMax());
}

TEST_F(OutingGraph, OFThreeEMAndHDoNothingAndItsMenuAndBarAreShorter)
{
    CXYControl* graph = ShowOuting();
    ASSERT_NE(nullptr, graph);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    for (WORD key : {WORD('O'), WORD(VK_F3), WORD('E'), WORD('M'), WORD('H')}) {
        PressKeys({key});
        Pump();
    }
    // A key that works, to know the others went through the queue.
    PressKeys({'D'});
    ASSERT_TRUE(PumpKeysUntil([&] { return graph->GetShowDatum(); }));
    EXPECT_FALSE(graph->GetNavigator().GetShowOffsetAxis());
    EXPECT_EQ(0, graph->GetStrips().GetVarianceMode());
    EXPECT_FALSE(graph->GetStrips().GetShowBitChannels());
    EXPECT_FALSE(graph->GetSettings().GetShowKeyStats());
    // The session is part of the check as well: a key could leave the graph's settings alone and
    // still ask for a zoom or pan step.
    EXPECT_TRUE(session.steps.empty());
    EXPECT_DOUBLE_EQ(0, axis->GetViewMin());
    // The actions stay for other code.
    EXPECT_NE(nullptr, graph->GetActions()->FindAction(tdgraph::kCmdShowStatus));

    CVxlPopupMenu* menu = graph->GetControlMenu();
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(nullptr, menu->FindPopupByText(L"Data O&ffset"));
    CVxlPopupMenu* display = menu->FindPopupByText(L"&Display");
    ASSERT_NE(nullptr, display);
    // The counts for the menus and the bar are exact, so adding or removing an entry means
    // changing the number here.
    EXPECT_EQ(3, display->GetItemCount());
    CVxlPopupMenu* zoom = menu->FindPopupByText(L"&Zoom");
    ASSERT_NE(nullptr, zoom);
    EXPECT_EQ(8, zoom->GetItemCount());
    CVxlToolBar* bar = graph->GetControlBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(10, bar->GetButtonCount());
}
