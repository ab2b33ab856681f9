// The time/distance graph's variance strip: for each compared lap, the time
// it gained or lost against the Main lap at the same "Corr Dist", drawn on
// the Main lap's axis above the panes.
#include <gtest/gtest.h>

#include <algorithm>

#include "GraphFixture.h"
#include "VarianceLaps.h"
#include "Installation.h"
#include "tdgraph/axes/VerticalAxis.h"
#include "tdgraph/panes/BitChannelGraph.h"
#include "tdgraph/panes/MarkerContainers.h"
#include "tdgraph/panes/VarianceGraph.h"
#include "tdgraph/traces/VarianceTrace.h"

namespace {

constexpr double kLogEnd = 9e6;

// Three laps of 3 s at 10 Hz: the second as fast as the first (10 m/s),
// the third at 8 m/s, so that it never reaches the Main lap's last 6 m.
std::vector<float> CorrectedDistance()
{
    std::vector<float> d(90);
    for (int i = 0; i < 30; ++i) d[i] = static_cast<float>(i);
    for (int i = 30; i < 60; ++i) d[i] = static_cast<float>(i);
    for (int i = 60; i < 90; ++i) d[i] = 60.0f + 0.8f * static_cast<float>(i - 60);
    return d;
}

class VariancePane : public GraphSheet {
protected:
    CXYControl* ShowGraph()
    {
        log.Add("Corr Dist", 10, CorrectedDistance());
        CXYControl* graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
        if (!graph) return nullptr;
        graph->AddGraph()->AddChannel(CQualifiedName("Corr Dist"));
        graph->SetShowDataLegend(false);
        main = log.Lap(0, 3e6, L"Lap 1");
        same = log.Lap(3e6, 6e6, L"Lap 2");
        slower = log.Lap(6e6, 9e6, L"Lap 3");
        data->SetMain({main});
        data->SetReference({same});
        data->SetOverlay({slower});
        SetSource();
        Pump();
        CGraphPicture picture(graph);
        return graph;
    }
    CTestLog log{kLogEnd};
    CRange* main = nullptr;
    CRange* same = nullptr;
    CRange* slower = nullptr;
};

} // namespace

TEST_F(VariancePane, EachComparedLapGetsItsTimeDifferenceByDistance)
{
    CXYControl* graph = ShowGraph();
    ASSERT_NE(nullptr, graph);
    EXPECT_EQ(0, graph->GetStrips().GetVarianceContainer()->GetGraphCount());
    const RECT before = graph->GetMainContainer()->GetRect();
    graph->GetStrips().SetVarianceMode(tdgraph::kVarianceOn);
    CGraphPicture picture(graph);
    ASSERT_EQ(1, graph->GetStrips().GetVarianceContainer()->GetGraphCount());
    auto* pane = dynamic_cast<CXYVarianceGraph*>(graph->GetStrips().GetVarianceContainer()->GetFirstGraph());
    ASSERT_NE(nullptr, pane);
    // The strip takes its share above the panes.
    const RECT strip = graph->GetStrips().GetVarianceContainer()->GetRect();
    EXPECT_EQ(before.top, strip.top);
    EXPECT_EQ(strip.bottom + 3, graph->GetMainContainer()->GetRect().top);

    ExpectEvenAndSlowerLapVariance(pane);
    ASSERT_FALSE(HasFatalFailure());
    // The automatic scale holds both curves, and the even lap's curve lies
    // on the zero line of the pane.
    CXYVerticalAxis* values = pane->GetVerticalAxis();
    EXPECT_LE(values->GetViewMin(), 0.0);
    EXPECT_GE(values->GetViewMax(), 23 / 40.0);

    graph->GetStrips().SetVarianceMode(0);
    CGraphPicture hidden(graph);
    EXPECT_EQ(0, graph->GetStrips().GetVarianceContainer()->GetGraphCount());
    EXPECT_EQ(before.top, graph->GetMainContainer()->GetRect().top);
}

// The variance key: a row per compared lap with its variance at the cursor
// and the datum; without compared laps one row saying so.
TEST_F(VariancePane, TheKeyReadsEachComparedLapsVarianceAtTheCursor)
{
    CXYControl* graph = ShowGraph();
    ASSERT_NE(nullptr, graph);
    graph->GetStrips().SetVarianceMode(tdgraph::kVarianceOn);
    graph->SetShowDatum(true);
    { CGraphPicture painted(graph); }
    CXYGraph* pane = graph->GetStrips().GetVarianceContainer()->GetFirstGraph();
    ASSERT_NE(nullptr, pane);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    // Cursor at sample 10 (1 s): the slower lap has lost 10/40 s there; the
    // datum at sample 20: 20/40 s.
    axis->SetMarkerValue(1e6, graph->GetCursor()->GetMarker());
    axis->SetMarkerValue(2e6, graph->GetDatum()->GetMarker());
    { CGraphPicture painted(graph); }
    const auto& rows = pane->GetKey().GetRows();
    ASSERT_EQ(2u, rows.size());
    const auto& overlays = static_cast<CXYVarianceGraph*>(pane)->GetVarianceTrace()->GetOverlays();
    EXPECT_EQ(overlays[0].get(), rows[0]->GetTrace());
    EXPECT_EQ(overlays[1].get(), rows[1]->GetTrace());
    EXPECT_EQ(L"0.250", rows[1]->a.text);
    EXPECT_EQ(L"0.500", rows[1]->atDatum.text);
    EXPECT_NEAR(0.0, rows[0]->a.value, 1e-3);

    // No compared laps: one row, "No overlays".
    data->SetReference({});
    data->SetOverlay({});
    Pump();
    { CGraphPicture painted(graph); }
    ASSERT_EQ(1u, pane->GetKey().GetRows().size());
    EXPECT_EQ(L"No overlays", pane->GetKey().GetRows()[0]->a.text);
    // Compared laps again: their rows replace it.
    data->SetReference({same});
    Pump();
    { CGraphPicture painted(graph); }
    ASSERT_EQ(1u, pane->GetKey().GetRows().size());
    EXPECT_NE(L"No overlays", pane->GetKey().GetRows()[0]->a.text);
}

TEST_F(VariancePane, AFixedScaleGivesThePaneTheVarianceRange)
{
    CXYControl* graph = ShowGraph();
    ASSERT_NE(nullptr, graph);
    graph->GetStrips().SetVarianceAutoScale(false);
    graph->GetStrips().SetVarianceRange(-2.0f, 3.0f);
    graph->GetStrips().SetVarianceMode(tdgraph::kVarianceOn);
    graph->UpdateLayout();
    CXYGraph* pane = graph->GetStrips().GetVarianceContainer()->GetFirstGraph();
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(tdgraph::kScaleManual, pane->GetScaleMode());
    float min = 0.0f, max = 0.0f;
    pane->GetScaleRange(min, max);
    EXPECT_FLOAT_EQ(-2.0f, min);
    EXPECT_FLOAT_EQ(3.0f, max);
}

// A picture of every strip at once: markers with an annotation, alternating
// bands, the variance of two compared laps, and the status rows.
TEST_F(VariancePane, CaptureOfTheMarkerBandVarianceAndStatusStrips)
{
    log.AddGroupMarker(L"Beacons", 1e6, L"BCN", L"1");
    log.AddGroupMarker(L"Beacons", 2e6, L"BCN", L"2");
    log.AddGroupMarker(L"Annotations", 1.5e6, L"ANO", L"1", L"Late on the brakes");
    log.AddRangeGroup(L"Sectors", {{0, 1e6}, {1e6, 2e6}, {2e6, 3e6}});
    log.AddBits("Launch", 10, std::vector<int32_t>{0, 0, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0});
    log.AddBits("Limiter", 10, std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    CXYControl* graph = ShowGraph();
    ASSERT_NE(nullptr, graph);
    graph->GetStrips().SetMarkerGroup(L"Beacons");
    graph->GetStrips().SetBandGroup(L"Sectors");
    graph->GetStrips().SetBandMode(tdgraph::kBandsAlternate);
    graph->GetStrips().SetVarianceMode(tdgraph::kVarianceOn);
    graph->GetStrips().SetShowBitChannels(true);
    CGraphPicture picture(graph);
    EXPECT_EQ(5u, graph->GetStrips().GetMarkerContainer()->GetMarkers().size());
    EXPECT_EQ(3u, graph->GetStrips().GetBandContainer()->GetBands().size());
    EXPECT_EQ(1, graph->GetStrips().GetVarianceContainer()->GetGraphCount());
    EXPECT_EQ(2, graph->GetStrips().GetStatusContainer()->GetFirstGraph()->GetTraceCount());
    // The strips stand one below the other above the panes.
    const LONG tops[] = {graph->GetStrips().GetMarkerContainer()->GetRect().top, graph->GetStrips().GetBandContainer()->GetRect().top,
                         graph->GetStrips().GetStatusContainer()->GetRect().top, graph->GetStrips().GetVarianceContainer()->GetRect().top,
                         graph->GetMainContainer()->GetRect().top};
    EXPECT_TRUE(std::is_sorted(std::begin(tops), std::end(tops)));
    EXPECT_TRUE(picture.Save((TestProgramFolder() + L"\\tdgraph-strips.bmp").c_str()));
}
