// The variance strip, a range's distance-to-time search and the status
// strip over logged channels: their samples are read where they lie,
// nothing decoded into the channels' arrays.
#include <gtest/gtest.h>

#include <vector>

#include "GraphFixture.h"
#include "tdgraph/panes/BitChannelGraph.h"
#include "VarianceLaps.h"
#include "tdgraph/traces/BitChannelTrace.h"

namespace {

class LoggedStrips : public GraphSheet {
protected:
    CXYControl* ShowGraph(std::vector<CRange*> main)
    {
        log.Add("Speed", 10, std::vector<float>(100, 1.0f));
        CXYControl* graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
        if (!graph) return nullptr;
        graph->AddGraph()->AddChannel(CQualifiedName("Speed"));
        graph->SetShowDataLegend(false);
        graph->GetStrips().SetShowMarkers(false);
        graph->GetStrips().SetShowBands(false);
        data->SetMain(std::move(main));
        return graph;
    }
    // The variance laps' "Corr Dist", logged in tenths of a metre.
    CTestChannel* AddLoggedDistance()
    {
        std::vector<int16_t> tenths(90);
        for (int i = 0; i < 60; ++i) tenths[i] = static_cast<int16_t>(10 * i);
        for (int i = 60; i < 90; ++i) tenths[i] = static_cast<int16_t>(600 + 8 * (i - 60));
        RawSampleBlock scaling;
        scaling.minimum = -30000;
        scaling.maximum = 30000;
        scaling.divisor = 10;
        return log.AddLogged("Corr Dist", 10, tenths, scaling, false);
    }
    CTestLog log{10e6};
};

} // namespace

// 64 m is sample 65 of the log; 64.4 m halfway to sample 66.
TEST_F(LoggedStrips, TheDistanceSearchReadsALoggedDistanceWhereItLies)
{
    CTestChannel* distance = AddLoggedDistance();
    CRange* lap = log.Lap(0, 3e6, L"Lap 1");
    double time = 0;
    ASSERT_TRUE(lap->DistanceToTime(64.0f, time));
    EXPECT_NEAR(6.5e6, time, 1.0);
    ASSERT_TRUE(lap->DistanceToTime(64.4f, time));
    EXPECT_NEAR(6.55e6, time, 1.0);
    EXPECT_FALSE(lap->DistanceToTime(90.0f, time));
    EXPECT_TRUE(StillReadInPlace(distance));
}

TEST_F(LoggedStrips, TheVarianceReadsALoggedDistanceWhereItLies)
{
    CTestChannel* distance = AddLoggedDistance();
    CXYControl* graph = ShowGraph({log.Lap(0, 3e6, L"Lap 1")});
    ASSERT_NE(nullptr, graph);
    data->SetReference({log.Lap(3e6, 6e6, L"Lap 2")});
    data->SetOverlay({log.Lap(6e6, 9e6, L"Lap 3")});
    SetSource();
    Pump();
    graph->GetStrips().SetVarianceMode(tdgraph::kVarianceOn);
    { CGraphPicture picture(graph); }
    auto* pane = dynamic_cast<CXYVarianceGraph*>(graph->GetStrips().GetVarianceContainer()->GetFirstGraph());
    ASSERT_NE(nullptr, pane);
    ExpectEvenAndSlowerLapVariance(pane);
    EXPECT_TRUE(StillReadInPlace(distance));
}

// A bit of a logged status word, on from 2 s to 4 s of ten seconds at
// 100 Hz: its bar stands there, and the word is read where it lies.
TEST_F(LoggedStrips, AStatusBitIsDrawnFromItsLoggedWordWhereItLies)
{
    std::vector<int16_t> words(1000, 0);
    for (int i = 200; i < 400; ++i) words[i] = 1;
    CTestChannel* word = log.AddWords("Launch Word", 100, words, true);
    platform::ComPtr<IDataArray> array;
    ASSERT_EQ(0, word->GetDataArray(nullptr, &array));
    log.AddSharedBits("Launch", array);
    CXYControl* graph = ShowGraph({log.All()});
    ASSERT_NE(nullptr, graph);
    SetSource();
    Pump();
    graph->GetStrips().SetShowBitChannels(true);
    CGraphPicture picture(graph);
    CXYGraph* rows = graph->GetStrips().GetStatusContainer()->GetFirstGraph();
    ASSERT_NE(nullptr, rows);
    ASSERT_EQ(1, rows->GetTraceCount());
    auto* bits = dynamic_cast<CXYMainBitChannelTrace*>(rows->GetTraces().front());
    ASSERT_NE(nullptr, bits);
    const COLORREF color = bits->GetColor(false);
    const int top = static_cast<int>(rows->GetAxisRect().top) + tdgraph::kBitTopMargin;
    CXYRangeAxis* axis = graph->GetRangeAxis();
    EXPECT_EQ(color, picture.At(ColumnOf(axis, 3e6), top));
    EXPECT_EQ(color, picture.At(ColumnOf(axis, 2e6) + 1, top));
    EXPECT_NE(color, picture.At(ColumnOf(axis, 1e6), top));
    EXPECT_NE(color, picture.At(ColumnOf(axis, 5e6), top));
    EXPECT_TRUE(StillReadInPlace(word));
}
