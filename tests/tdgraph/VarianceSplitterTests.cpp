// The line between the variance strip and the panes, dragged by the real
// mouse: the strip takes the share the line marks, between a tenth and a
// half of the room, and the graph stores that share.
#include <gtest/gtest.h>

#include "GraphFixture.h"
#include "tdgraph/panes/VarianceSplitter.h"

TEST_F(GraphSheet, DraggingTheVarianceSplitterMovesTheVarianceStripsShareWithinItsLimits)
{
    CTestLog log{10e6};
    log.Add("Speed", 100, std::vector<float>(1000, 1.0f));
    CXYControl* graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
    ASSERT_NE(nullptr, graph);
    graph->AddGraph()->AddChannel(CQualifiedName("Speed"));
    ShowMain(graph, {log.All()});
    CXYVarianceSplitter* splitter = graph->GetStrips().GetVarianceSplitter();
    EXPECT_FALSE(splitter->IsEnabled());
    EXPECT_FLOAT_EQ(0.25f, graph->GetStrips().GetVariancePos());
    graph->GetStrips().SetVarianceMode(tdgraph::kVarianceOn);
    { CGraphPicture painted(graph); }
    ASSERT_TRUE(splitter->IsEnabled());
    const RECT room = splitter->GetRect();
    const int height = room.bottom - room.top;
    ASSERT_GT(height, 100);
    EXPECT_EQ(room.top + height / 4, splitter->GetY());
    EXPECT_EQ(splitter->GetY(), graph->GetStrips().GetVarianceContainer()->GetRect().bottom);

    struct Case {
        int toY;
        float share;
    };
    const Case cases[] = {
        {room.top + height * 2 / 5, static_cast<float>(height * 2 / 5) / height},
        {room.top + 2, 0.1f},   // no less than a tenth
        {room.bottom - 2, 0.5f},   // no more than a half
    };
    const int x = (room.left + room.right) / 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toY);
        std::thread drag = Drag(graph->GetWindow(), POINT{x, splitter->GetY()}, POINT{x, c.toY});
        PumpUntil([&] { return graph->GetStrips().GetVariancePos() == c.share; });
        drag.join();
        Pump();
        EXPECT_FLOAT_EQ(c.share, graph->GetStrips().GetVariancePos());
        { CGraphPicture painted(graph); }
        EXPECT_EQ(room.top + static_cast<int>(height * c.share), splitter->GetY());
        EXPECT_EQ(splitter->GetY(), graph->GetStrips().GetVarianceContainer()->GetRect().bottom);
    }
    // Without the variance strip the line cannot be taken.
    graph->GetStrips().SetVarianceMode(0);
    { CGraphPicture painted(graph); }
    EXPECT_FALSE(splitter->ContainsPoint(POINT{x, splitter->GetY()}));
}
