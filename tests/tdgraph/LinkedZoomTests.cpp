// Two time/distance graphs whose zoom is linked to the worksheet's "Zoom"
// range, on a real canvas: whichever way the user zooms or pans one while
// the keyboard is elsewhere (the wheel turned over it, its buttons and menu
// entries), the keyboard stays where it was and the other shows the same
// view.
#include <gtest/gtest.h>

#include <functional>

#include "GraphFixture.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "tdgraph/axes/RangeAxis.h"
#include "tdgraph/control/XYControl.h"

namespace {

constexpr double kLogEnd = 10e6;   // ten seconds

void Paint(CXYControl* graph)
{
    CGraphPicture picture(graph);
}

class LinkedZoom : public GraphSheet {
protected:
    // Two graphs of a flat "Speed", one above the other, over the log's
    // whole range, linked to a zoom of 2 s to 8 s.
    std::pair<CXYControl*, CXYControl*> ShowTwo()
    {
        log.Add("Speed", 100, std::vector<float>(1000, 1.0f));
        CMarker* start = log.All()->GetStartMarker();
        m_zoomStart = std::make_unique<CMarker>(start, 2e6, 0.0f);
        m_zoomEnd = std::make_unique<CMarker>(start, 8e6, 0.0f);
        m_zoomStart->SetTime(2e6);
        m_zoomEnd->SetTime(8e6);
        m_zoom = std::make_unique<CRange>(m_zoomStart.get(), m_zoomEnd.get(), tstring());
        data->zoom.SetValue(nullptr, m_zoom.get());
        CXYControl* top = AddGraph(L"Top", RECT{0, 0, 100, 50});
        CXYControl* bottom = AddGraph(L"Bottom", RECT{0, 50, 100, 100});
        if (!top || !bottom) return {top, bottom};
        for (CXYControl* graph : {top, bottom}) graph->AddGraph()->AddChannel(CQualifiedName("Speed"));
        ShowMain(top, {log.All()});
        Paint(bottom);
        return {top, bottom};
    }
    CTestLog log{kLogEnd};
    std::unique_ptr<CMarker> m_zoomStart, m_zoomEnd;
    std::unique_ptr<CRange> m_zoom;
};

} // namespace

TEST_F(LinkedZoom, AGraphZoomedOrPannedWithoutTheFocusLeavesItAndTheOtherShowsItsView)
{
    auto [top, bottom] = ShowTwo();
    ASSERT_TRUE(top && bottom);
    ASSERT_TRUE(top->GetLinkZoom() && bottom->GetLinkZoom());
    EXPECT_NEAR(2e6, top->GetRangeAxis()->GetViewMin(), 1);
    EXPECT_NEAR(8e6, bottom->GetRangeAxis()->GetViewMax(), 1);

    auto command = [](int id) { return [id](CXYControl* graph) { graph->ExecuteAction(id); }; };
    struct Way {
        const char* what;
        CXYControl* graph;
        std::function<void(CXYControl*)> act;
    };
    const Way ways[] = {
        {"the wheel over the lower graph", bottom,
         [](CXYControl* graph) { ::SendMessageW(graph->GetWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0); }},
        {"the wheel over the upper graph", top,
         [](CXYControl* graph) { ::SendMessageW(graph->GetWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0); }},
        {"Pan Right", bottom, command(tdgraph::kCmdPanRight)},
        {"Pan Left", top, command(tdgraph::kCmdPanLeft)},
        {"Horizontal Zoom Out", top, command(tdgraph::kCmdZoomOut)},
        {"Center On Cursor", bottom, command(tdgraph::kCmdCentreOnCursor)},
        {"Horizontal Zoom Full Out", top, command(tdgraph::kCmdZoomFullOut)},
        {"Horizontal Zoom In", bottom, command(tdgraph::kCmdZoomIn)},
        {"Horizontal Zoom Default", top, command(tdgraph::kCmdZoomDefault)},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        CXYControl* other = way.graph == top ? bottom : top;
        ::SetFocus(host);
        ASSERT_FALSE(top->HasFocus() || bottom->HasFocus());
        CXYRangeAxis* acted = way.graph->GetRangeAxis();
        const double min = acted->GetViewMin(), max = acted->GetViewMax();
        way.act(way.graph);
        Pump();
        Paint(top);
        Paint(bottom);
        acted = way.graph->GetRangeAxis();
        EXPECT_TRUE(min != acted->GetViewMin() || max != acted->GetViewMax()) << "the view did not change";
        EXPECT_EQ(host, ::GetFocus()) << "the keyboard moved";
        EXPECT_NEAR(acted->GetViewMin(), other->GetRangeAxis()->GetViewMin(), 1);
        EXPECT_NEAR(acted->GetViewMax(), other->GetRangeAxis()->GetViewMax(), 1);
    }
}
