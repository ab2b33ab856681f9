// The copy of a graph that its properties pages edit: panes, traces and
// settings taken over, channels found through the shared ports, and the
// edited panes copied back; the order of a pane's traces.
#include <gtest/gtest.h>

#include "GraphFixture.h"
#include "PaneNames.h"

namespace {

// "Speed" and a hidden "Throttle" in the first pane, "Gear" in a second one
// scaled by hand from 1 to 5; Lap 1 is the Main range.
class GraphCopy : public GraphSheet {
protected:
    void SetUp() override
    {
        GraphSheet::SetUp();
        log.Add("Speed", 10, std::vector<float>(100, 3.0f), 4);
        log.Add("Throttle", 10, std::vector<float>(100, 1.0f), 5);
        log.Add("Gear", 10, std::vector<float>(100, 2.0f), 6, 0);
        graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
        ASSERT_NE(nullptr, graph);
        CXYGraph* first = graph->AddGraph();
        first->AddChannel(CQualifiedName("Speed"));
        first->AddChannel(CQualifiedName("Throttle"))->SetVisible(false);
        CXYGraph* second = graph->AddGraph();
        second->AddChannel(CQualifiedName("Gear"));
        second->SetScaleMode(tdgraph::kScaleManual);
        second->SetScaleRange(1.0f, 5.0f);
        second->GetScaleLine(1).enabled = true;
        second->GetScaleLine(1).value = 4.5f;
        ShowMain(graph, {lap});
        first->Activate();
        first->SetActiveTrace(first->GetTraces()[1]);
    }
    void TearDown() override
    {
        if (copy) copy->Release();
        GraphSheet::TearDown();
    }
    CTestLog log{10e6};
    CRange* lap = log.Lap(2e6, 8e6, L"Lap 1");
    CXYControl* graph = nullptr;
    CXYControl* copy = nullptr;
};

} // namespace

TEST_F(GraphCopy, TheCopyHasThePanesTracesAndSettingsAndFindsTheChannels)
{
    copy = graph->CreateCopy();
    ASSERT_NE(nullptr, copy);
    ASSERT_NE(copy, graph);
    EXPECT_EQ(PaneNames(graph), PaneNames(copy));
    const auto& original = graph->GetMainContainer()->GetGraphs();
    const auto& copied = copy->GetMainContainer()->GetGraphs();
    ASSERT_EQ(2u, copied.size());
    for (size_t i = 0; i < copied.size(); ++i) {
        EXPECT_NE(original[i], copied[i]);
        EXPECT_EQ(original[i]->GetBoundStart(0).GetPosition(), copied[i]->GetBoundStart(0).GetPosition());
        EXPECT_EQ(original[i]->GetBoundEnd(0).GetPosition(), copied[i]->GetBoundEnd(0).GetPosition());
        EXPECT_EQ(original[i]->GetScaleMode(), copied[i]->GetScaleMode());
    }
    float low = 0, high = 0;
    copied[1]->GetScaleRange(low, high);
    EXPECT_EQ(1.0f, low);
    EXPECT_EQ(5.0f, high);
    EXPECT_TRUE(copied[1]->GetScaleLine(1).enabled);
    EXPECT_EQ(4.5f, copied[1]->GetScaleLine(1).value);
    EXPECT_FALSE(copied[0]->GetTraces()[1]->IsVisible());
    // The active pane and trace are the copies of the original's.
    ASSERT_NE(nullptr, copy->GetActiveTrace());
    EXPECT_STREQ("Throttle", copy->GetActiveTrace()->GetChannelName().GetNameA());
    EXPECT_EQ(copied[0], copy->GetActiveGraph());
    // The copy reaches the same log and session: channels, units, colours.
    for (size_t i = 0; i < copied.size(); ++i) {
        for (size_t t = 0; t < copied[i]->GetTraces().size(); ++t) {
            CXYTrace* mine = copied[i]->GetTraces()[t];
            CXYTrace* theirs = original[i]->GetTraces()[t];
            EXPECT_NE(nullptr, mine->GetChannel());
            EXPECT_EQ(theirs->GetChannel(), mine->GetChannel());
            EXPECT_EQ(theirs->GetColor(false), mine->GetColor(false));
        }
    }
    EXPECT_EQ(graph->GetAutoScaleOptions(), copy->GetAutoScaleOptions());
    EXPECT_EQ(graph->GetChannelProfile(), copy->GetChannelProfile());
    // Nothing of the original changed by the copy.
    EXPECT_EQ(graph, graph->GetActiveGraph()->GetControl());
}

TEST_F(GraphCopy, EditsOfTheCopyReachTheGraphOnlyWhenCopiedBack)
{
    copy = graph->CreateCopy();
    CXYGraph* first = copy->GetMainContainer()->GetFirstGraph();
    CXYGraph* second = copy->GetMainContainer()->GetLastGraph();
    first->RemoveTrace(first->GetTraces()[0]);
    second->AddChannel(CQualifiedName("Speed"));
    copy->MoveGraphUp(second);
    const std::vector<std::wstring> before{L"Group 1: Speed Throttle", L"Group 2: Gear"};
    EXPECT_EQ(before, PaneNames(graph));

    graph->CopyGraphsFrom(copy);
    const std::vector<std::wstring> after{L"Group 2: Gear Speed", L"Group 1: Throttle"};
    EXPECT_EQ(after, PaneNames(graph));
    // The moved pane took the top of the tiled height.
    const auto& panes = graph->GetMainContainer()->GetGraphs();
    EXPECT_EQ(0, panes[0]->GetBoundStart(0).GetPosition());
    EXPECT_EQ(500, panes[0]->GetBoundEnd(0).GetPosition());
    EXPECT_EQ(500, panes[1]->GetBoundStart(0).GetPosition());
    EXPECT_EQ(1000, panes[1]->GetBoundEnd(0).GetPosition());
    for (CXYGraph* pane : panes) {
        EXPECT_EQ(graph, pane->GetControl());
        for (CXYTrace* trace : pane->GetTraces()) EXPECT_NE(nullptr, trace->GetChannel());
    }
    // The copy is the copy's still, and the graph draws its new panes.
    EXPECT_EQ(copy, copy->GetMainContainer()->GetFirstGraph()->GetControl());
    CGraphPicture picture(graph);
}

TEST_F(GraphCopy, TracesMoveWithinTheirPaneAndTheKeyFollows)
{
    CXYGraph* pane = graph->GetMainContainer()->GetFirstGraph();
    pane->AddChannel(CQualifiedName("Gear"));
    auto order = [pane] {
        std::string names;
        for (CXYTrace* trace : pane->GetTraces()) names += std::string(trace->GetChannelName().GetNameA()) + " ";
        std::string keys;
        for (const auto& row : pane->GetKey().GetRows()) keys += std::string(row->GetTrace()->GetChannelName().GetNameA()) + " ";
        EXPECT_EQ(names, keys);
        return names;
    };
    CXYTrace* speed = pane->GetTraces()[0];
    CXYTrace* gear = pane->GetTraces()[2];
    EXPECT_FALSE(pane->MoveTraceUp(speed));
    EXPECT_FALSE(pane->MoveTraceDown(gear));
    EXPECT_EQ("Speed Throttle Gear ", order());
    EXPECT_TRUE(pane->MoveTraceUp(gear));
    EXPECT_EQ("Speed Gear Throttle ", order());
    EXPECT_TRUE(pane->MoveTraceDown(speed));
    EXPECT_EQ("Gear Speed Throttle ", order());
    EXPECT_EQ(nullptr, pane->GetPreviousTrace(gear));
    EXPECT_EQ(speed, pane->GetNextTrace(gear));
    EXPECT_EQ(2, pane->GetMaxDecimals());
    CGraphPicture picture(graph);
}
