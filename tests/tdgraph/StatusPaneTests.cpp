// The time/distance graph's status strip: a row of on/off bars for each bit
// channel of the main log that is ever set, its height, its rows' tool tips
// and its pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "GraphFixture.h"
#include "tdgraph/panes/BitChannelGraph.h"
#include "tdgraph/traces/BitChannelTrace.h"

namespace {

constexpr double kLogEnd = 10e6;

// Ten seconds at 10 Hz: on from one time to another (seconds).
std::vector<int32_t> OnBetween(double from, double to)
{
    std::vector<int32_t> values(100, 0);
    for (int i = 0; i < 100; ++i) values[i] = (i / 10.0 >= from && i / 10.0 < to) ? 1 : 0;
    return values;
}

int ToolCount(CXYControl* graph)
{
    return static_cast<int>(::SendMessageW(graph->GetToolTipWindow(), TTM_GETTOOLCOUNT, 0, 0));
}

class StatusPane : public GraphSheet {
protected:
    CXYControl* ShowGraph()
    {
        log.Add("Speed", 100, std::vector<float>(1000, 1.0f));
        log.AddBits("Launch", 10, OnBetween(2, 4), 1);
        log.AddBits("Limiter", 10, OnBetween(5, 5.05), 2);
        log.AddBits("Never", 10, std::vector<int32_t>(100, 0), 3);
        log.AddBits("Pit", 10, OnBetween(7, 10), 4);
        CXYControl* graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
        if (!graph) return nullptr;
        graph->AddGraph()->AddChannel(CQualifiedName("Speed"));
        graph->SetShowDataLegend(false);
        graph->GetStrips().SetShowMarkers(false);
        graph->GetStrips().SetShowBands(false);
        ShowMain(graph, {log.All()});
        return graph;
    }
    CTestLog log{kLogEnd};
};

} // namespace

TEST_F(StatusPane, RowsOfTheChannelsEverSetWithTheirHeightAndToolTips)
{
    CXYControl* graph = ShowGraph();
    ASSERT_NE(nullptr, graph);
    const int toolsBefore = ToolCount(graph);
    EXPECT_EQ(0, graph->GetStrips().GetStatusContainer()->GetRect().bottom);
    graph->GetStrips().SetShowBitChannels(true);
    CGraphPicture picture(graph);
    CXYBitChannelGraphContainer* status = graph->GetStrips().GetStatusContainer();
    ASSERT_EQ(1, status->GetGraphCount());
    CXYGraph* rows = status->GetFirstGraph();
    ASSERT_EQ(3, rows->GetTraceCount());
    // Three rows of 5 pixels and 3 above them.
    EXPECT_EQ(18, status->GetTotalHeight());
    EXPECT_EQ(18, status->GetRect().bottom - status->GetRect().top);
    EXPECT_EQ(status->GetRect().bottom + 3, graph->GetMainContainer()->GetRect().top);
    for (int row = 0; row < 3; ++row) {
        auto* trace = dynamic_cast<CXYMainBitChannelTrace*>(rows->GetTraces()[row]);
        ASSERT_NE(nullptr, trace);
        EXPECT_EQ(row, trace->GetRow());
        EXPECT_EQ(20000 + row, trace->GetTooltipId());
    }
    EXPECT_EQ(toolsBefore + 3, ToolCount(graph));

    // Filled twice, the rows and their tips are the same ones.
    status->PopulateBitChannelGraphs();
    ASSERT_EQ(3, rows->GetTraceCount());
    EXPECT_EQ(20000, dynamic_cast<CXYMainBitChannelTrace*>(rows->GetTraces()[0])->GetTooltipId());
    EXPECT_EQ(toolsBefore + 3, ToolCount(graph));

    // A compared lap shown under each row: rows of 9 pixels.
    CRange* lap = log.Lap(0, 5e6, L"Lap 1");
    data->SetReference({lap});
    Pump();
    CGraphPicture compared(graph);
    EXPECT_EQ(30, status->GetTotalHeight());
    EXPECT_EQ(30, status->GetRect().bottom - status->GetRect().top);

    graph->GetStrips().SetShowBitChannels(false);
    CGraphPicture hidden(graph);
    EXPECT_EQ(0, status->GetGraphCount());
    EXPECT_EQ(toolsBefore, ToolCount(graph));
    EXPECT_EQ(RECT{}.bottom, status->GetRect().bottom);
}

TEST_F(StatusPane, BarsStandWhereTheBitsAreSetAndAShortPulseKeepsAPixel)
{
    CXYControl* graph = ShowGraph();
    ASSERT_NE(nullptr, graph);
    graph->GetStrips().SetShowBitChannels(true);
    CGraphPicture picture(graph);
    CXYGraph* rows = graph->GetStrips().GetStatusContainer()->GetFirstGraph();
    CXYRangeAxis* axis = graph->GetRangeAxis();
    // A row's bar: its colour and its top, rows in the block's order.
    auto bar = [&](const wchar_t* title, COLORREF& color) -> int {
        for (CXYTrace* trace : rows->GetTraces()) {
            auto* bits = dynamic_cast<CXYMainBitChannelTrace*>(trace);
            if (!bits || bits->GetTitle() != title) continue;
            color = bits->GetColor(false);
            return static_cast<int>(rows->GetAxisRect().top) + 3 + bits->GetRow() * 5;
        }
        return -100;
    };
    COLORREF launch = 0, limiter = 0, pit = 0;
    const int launchTop = bar(L"Launch", launch), limiterTop = bar(L"Limiter", limiter), pitTop = bar(L"Pit", pit);
    ASSERT_GE(launchTop, 0);
    ASSERT_GE(limiterTop, 0);
    ASSERT_GE(pitTop, 0);
    ASSERT_NE(launch, limiter);
    // On from 2 s to 4 s, two pixels high.
    const int at3 = ColumnOf(axis, 3e6);
    EXPECT_EQ(launch, picture.At(at3, launchTop));
    EXPECT_EQ(launch, picture.At(at3, launchTop + 1));
    EXPECT_NE(launch, picture.At(at3, launchTop + 2));
    EXPECT_NE(launch, picture.At(at3, launchTop - 1));
    EXPECT_NE(launch, picture.At(ColumnOf(axis, 1e6), launchTop));
    EXPECT_NE(launch, picture.At(ColumnOf(axis, 6e6), launchTop));
    EXPECT_EQ(launch, picture.At(ColumnOf(axis, 2e6) + 1, launchTop));
    EXPECT_NE(launch, picture.At(ColumnOf(axis, 2e6) - 2, launchTop));
    // One sample at 5 s is at least its own pixel wide.
    const int x = ColumnOf(axis, 5e6);
    EXPECT_TRUE(picture.At(x, limiterTop) == limiter || picture.At(x + 1, limiterTop) == limiter);
    // On from 7 s to the end of the view.
    EXPECT_EQ(pit, picture.At(axis->GetRect().right - 1, pitTop));
    EXPECT_NE(pit, picture.At(ColumnOf(axis, 6e6), pitTop));
}
