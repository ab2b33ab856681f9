// Time/distance graphs on a real worksheet canvas over a log built here:
// the pixels of the traces, the cursor under real mouse and key input, linked
// cursors, pane extents and splitters, the key, and the stored graph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

#include "Installation.h"
#include "RealInput.h"
#include "GraphFixture.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "data/markers/OffsetRange.h"
#include "display/colors/ColorScheme.h"
#include "display/rangekey/RangeKey.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "tdgraph/axes/VerticalAxis.h"
#include "tdgraph/control/GraphCtrlActiveTrace.h"
#include "tdgraph/panes/PaneLayout.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"

namespace {

constexpr double kLogEnd = 10e6;   // ten seconds

// Lays the graph out and paints it once.
void Paint(CXYControl* graph)
{
    CGraphPicture picture(graph);
}

COLORREF ChannelColor(TestTree& tree, int index)
{
    return tree.session.channels.GetEntry(index)->GetScreenColor();
}

class GraphWindow : public GraphSheet {
protected:
    // One graph over the whole canvas showing the channels, with the log's
    // whole range as the Main range.
    CXYControl* ShowChannels(std::initializer_list<const char*> names, RECT grid = RECT{0, 0, 100, 100},
                             const wchar_t* name = L"Graph")
    {
        CXYControl* graph = AddGraph(name, grid);
        if (!graph) return nullptr;
        CXYGraph* pane = graph->AddGraph();
        for (const char* channel : names) pane->AddChannel(CQualifiedName(channel));
        return graph;
    }
    void Show(std::vector<CRange*> main)
    {
        data->SetMain(std::move(main));
        SetSource();
        Pump();
    }
    // A graph of one channel of the values given over the whole log, without
    // its key.
    CXYControl* ShowWithoutKey(const char* name, double rate, const std::vector<float>& values)
    {
        log.Add(name, rate, values);
        CXYControl* graph = ShowChannels({name});
        if (!graph) return nullptr;
        graph->SetShowDataLegend(false);
        Show({log.All()});
        return graph;
    }
    // A graph of a channel of the values at 100 Hz over the whole log, laid
    // out and painted.
    CXYControl* ShowPainted(const char* name, const std::vector<float>& values)
    {
        log.Add(name, 100, values);
        CXYControl* graph = ShowChannels({name});
        if (!graph) return nullptr;
        Show({log.All()});
        Paint(graph);
        return graph;
    }
    // A graph of flat channels over the whole log, laid out and painted.
    CXYControl* ShowFlat(std::initializer_list<const char*> names)
    {
        std::vector<float> values(1000, 1.0f);
        for (const char* name : names) log.Add(name, 100, values);
        CXYControl* graph = ShowChannels(names);
        if (!graph) return nullptr;
        Show({log.All()});
        Paint(graph);
        return graph;
    }
    // Two graphs of a flat "Speed", one above the other, linked by default.
    std::pair<CXYControl*, CXYControl*> ShowTwoFlat()
    {
        log.Add("Speed", 100, std::vector<float>(1000, 1.0f));
        CXYControl* top = ShowChannels({"Speed"}, RECT{0, 0, 100, 50}, L"Top");
        CXYControl* bottom = ShowChannels({"Speed"}, RECT{0, 50, 100, 100}, L"Bottom");
        if (!top || !bottom) return {top, bottom};
        Show({log.All()});
        Paint(top);
        Paint(bottom);
        return {top, bottom};
    }
    // Sizes the graph's window so that its time band is that many pixels
    // wide, and paints it; false when it is not.
    bool SetBandWidth(CXYControl* graph, int width)
    {
        Paint(graph);
        CXYRangeAxis* axis = graph->GetRangeAxis();
        if (!axis) return false;
        RECT window{};
        ::GetWindowRect(graph->GetWindow(), &window);
        const int grow = width - (axis->GetRect().right - axis->GetRect().left);
        ::SetWindowPos(graph->GetWindow(), nullptr, 0, 0, window.right - window.left + grow, window.bottom - window.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Paint(graph);
        axis = graph->GetRangeAxis();
        return axis && axis->GetRect().right - axis->GetRect().left == width;
    }
    // A flat "Speed" and a "Distance" of ten metres a sample at 100 Hz (0 to
    // 9990 m over the log), which gives the log its distances; the test
    // takes the provider back at its end. The log's whole range.
    CRange* AddSpeedOverDistance()
    {
        std::vector<float> metres(1000);
        for (size_t i = 0; i < metres.size(); ++i) metres[i] = static_cast<float>(i * 10);
        log.Add("Distance", 100, metres);
        log.Add("Speed", 100, std::vector<float>(1000, 1.0f));
        CRange* all = log.All();
        all->SetDistanceChannelName(L"Distance");
        log.GetSource().GetOriginMarker()->SetDistanceProvider(all);
        return all;
    }
    static double CursorTime(CXYCursor* cursor)
    {
        double time = -1;
        cursor->GetMarker()->GetAbsoluteTime(time);
        return time;
    }
    CTestLog log{kLogEnd};
};

} // namespace

// 10 000 samples, about eleven per column: a wave with a fast ripple, one
// spike and a stretch of invalid samples (not a number).
std::vector<float> RippledWave()
{
    std::vector<float> values(10000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(std::round(40 * std::sin(i * 2 * 3.14159265 / 2500)) + ((i * 37) % 11));
    values[6000] = 95.0f;
    for (size_t i = 8000; i < 8300; ++i) values[i] = NAN;
    return values;
}

// Per column, the extremes of the valid samples (1 kHz from time 0) that
// fall in it are painted, and nothing beyond them and their neighbours'.
void ExpectColumnExtremes(CXYControl* graph, TestTree& tree, const std::vector<float>& values)
{
    ASSERT_NE(nullptr, graph);
    CGraphPicture picture(graph);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, axis);
    EXPECT_DOUBLE_EQ(0, axis->GetViewMin());
    EXPECT_DOUBLE_EQ(kLogEnd, axis->GetViewMax());
    CXYGraph* pane = graph->GetActiveGraph();
    CXYVerticalAxis* vertical = pane->GetVerticalAxis();
    // The automatic scale covers the data, widened by whole pixels.
    EXPECT_LT(vertical->GetViewMin(), -40 + 0.01);
    EXPECT_GT(vertical->GetViewMax(), 95.0);

    const RECT& r = axis->GetRect();
    std::vector<double> lo(r.right + 1, 1e9), hi(r.right + 1, -1e9);
    for (size_t i = 0; i < values.size(); ++i) {
        if (std::isnan(values[i])) continue;
        const int x = ColumnOf(axis, i * 1000.0);
        if (x < r.left || x > r.right) continue;
        lo[x] = std::min(lo[x], static_cast<double>(values[i]));
        hi[x] = std::max(hi[x], static_cast<double>(values[i]));
    }
    const COLORREF color = ChannelColor(tree, 0);
    const RECT& plot = pane->GetPlotRect();
    const int cursorX = graph->GetCursor()->GetPixel();
    int checked = 0, gaps = 0, spikeColumn = ColumnOf(axis, 6000 * 1000.0);
    for (int x = r.left + 1; x < std::min<int>(r.right - 1, plot.right - 1); ++x) {
        if (std::abs(x - cursorX) <= 1) continue;
        SCOPED_TRACE(x);
        if (hi[x] < lo[x]) {
            // No valid sample in this column or beside it: nothing drawn.
            if (hi[x - 1] < lo[x - 1] && hi[x + 1] < lo[x + 1]) {
                for (int y = plot.top; y < plot.bottom; ++y) ASSERT_NE(color, picture.At(x, y)) << y;
                ++gaps;
            }
            continue;
        }
        const int yTop = vertical->ValueToY(hi[x]);
        const int yBottom = vertical->ValueToY(lo[x]);
        EXPECT_EQ(color, picture.At(x, yTop));
        EXPECT_EQ(color, picture.At(x, yBottom));
        // Joins to the neighbours stay within the neighbours' extremes.
        double top = hi[x], bottom = lo[x];
        for (int n : {x - 1, x + 1}) {
            if (hi[n] >= lo[n]) {
                top = std::max(top, hi[n]);
                bottom = std::min(bottom, lo[n]);
            }
        }
        for (int y = plot.top; y < vertical->ValueToY(top) - 1; ++y) ASSERT_NE(color, picture.At(x, y)) << y;
        for (int y = vertical->ValueToY(bottom) + 2; y < plot.bottom; ++y) ASSERT_NE(color, picture.At(x, y)) << y;
        ++checked;
    }
    EXPECT_GT(checked, 800);
    EXPECT_GT(gaps, 20);
    EXPECT_EQ(color, picture.At(spikeColumn, vertical->ValueToY(95.0)));
}

TEST_F(GraphWindow, TracePixelsFollowTheExtremesOfEachColumnsSamples)
{
    const std::vector<float> values = RippledWave();
    ExpectColumnExtremes(ShowWithoutKey("Speed", 1000, values), tree, values);
}

// Logged words read in place are drawn from the words themselves: the array
// keeps reading them (no decoded copy is asked for), whole numbers valid
// only within their logged range.
TEST_F(GraphWindow, LoggedWordsAreDrawnWhereTheyLie)
{
    const std::vector<float> values = RippledWave();
    std::vector<int16_t> words(values.size());
    for (size_t i = 0; i < values.size(); ++i) words[i] = std::isnan(values[i]) ? 30000 : static_cast<int16_t>(values[i]);
    RawSampleBlock scaling;
    scaling.minimum = -1000;
    scaling.maximum = 1000;
    CTestChannel* channel = log.AddLogged("Speed", 1000, words, scaling, true);
    CXYControl* graph = ShowChannels({"Speed"});
    ASSERT_NE(nullptr, graph);
    graph->SetShowDataLegend(false);
    Show({log.All()});
    ExpectColumnExtremes(graph, tree, values);
    platform::ComPtr<IDataArray> array;
    ASSERT_EQ(channel->GetDataArray(nullptr, &array), 0);
    auto* logged = dynamic_cast<CIntDataArray*>(array.Get());
    ASSERT_NE(logged, nullptr);
    EXPECT_NE(logged->GetRawView(), nullptr);
}

TEST_F(GraphWindow, TheCursorSnapsToPixelsOrSamplesUnderTheMouseAndSteps)
{
    // Ten samples a second: one sample about every nine columns.
    std::vector<float> values(101);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i * 1.5);
    log.Add("Throttle", 10, values, 1, 1);
    CXYControl* graph = ShowChannels({"Throttle"});
    ASSERT_NE(nullptr, graph);
    Show({log.All()});
    Paint(graph);   // lays the graph out
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, axis);
    CXYGraph* pane = graph->GetActiveGraph();
    const RECT& plot = pane->GetPlotRect();
    const RECT& r = axis->GetRect();
    const double perPixel = kLogEnd / PixelsOf(r);
    CXYCursor* cursor = graph->GetCursor();

    // Pixel snapping: the cursor lands on the column clicked.
    const int x1 = r.left + 301;
    ClickAt(graph->GetWindow(), POINT{x1, (plot.top + plot.bottom) / 2});
    ASSERT_TRUE(PumpUntil([&] { return cursor->GetPixel() == x1; }));
    EXPECT_NEAR(301 * perPixel, CursorTime(cursor), 1e-6);

    // Sample snapping: on the nearest sample's time.
    cursor->SetSnapMode(tdgraph::kSnapSample);
    const int x2 = r.left + 455;
    ClickAt(graph->GetWindow(), POINT{x2, (plot.top + plot.bottom) / 2});
    const double expected = std::nearbyint(455 * perPixel / 1e5) * 1e5;
    ASSERT_TRUE(PumpUntil([&] { return std::fabs(CursorTime(cursor) - expected) < 1e-6; })) << CursorTime(cursor);
    Paint(graph);   // the key takes the values at the cursor
    CXYKeyRow* row = pane->GetKey().GetRows().front().get();
    tstring text;
    text.Format(L"%.1f", values[static_cast<size_t>(expected / 1e5)]);
    EXPECT_EQ(text, row->a.text);

    // Keys step by samples: Right one, Ctrl+Right ten, Left one.
    PressKeys({VK_RIGHT});
    ASSERT_TRUE(PumpKeysUntil([&] { return std::fabs(CursorTime(cursor) - (expected + 1e5)) < 1e-6; }));
    PressKeys({VK_CONTROL, VK_RIGHT});
    ASSERT_TRUE(PumpKeysUntil([&] { return std::fabs(CursorTime(cursor) - (expected + 11e5)) < 1e-6; }));
    PressKeys({VK_LEFT});
    ASSERT_TRUE(PumpKeysUntil([&] { return std::fabs(CursorTime(cursor) - (expected + 10e5)) < 1e-6; }));
    // Home and End: the first and last samples of the view.
    PressKeys({VK_END});
    ASSERT_TRUE(PumpKeysUntil([&] { return std::fabs(CursorTime(cursor) - kLogEnd) < 1e-6; }));
    PressKeys({VK_HOME});
    ASSERT_TRUE(PumpKeysUntil([&] { return CursorTime(cursor) == 0.0; }));
}

TEST_F(GraphWindow, LinkedCursorsFollowTheOneThatIsMovedAcrossGraphs)
{
    auto [top, bottom] = ShowTwoFlat();
    ASSERT_TRUE(top && bottom);
    CXYRangeAxis* axis = top->GetRangeAxis();
    const RECT& plot = top->GetActiveGraph()->GetPlotRect();
    const int x = axis->GetRect().left + 200;
    const double time = 200 * kLogEnd / PixelsOf(axis->GetRect());
    ClickAt(top->GetWindow(), POINT{x, (plot.top + plot.bottom) / 2});
    ASSERT_TRUE(PumpUntil([&] { return std::fabs(CursorTime(bottom->GetCursor()) - time) < 1.0; }))
        << CursorTime(bottom->GetCursor());
    EXPECT_NEAR(time, CursorTime(top->GetCursor()), 1.0);
    // The worksheet's marker holds the position, relative to the range start.
    double shared = -1;
    data->SharedCursor()->GetTime(shared);
    EXPECT_NEAR(time, shared, 1.0);
    CGraphPicture picture(bottom);
    EXPECT_EQ(x, bottom->GetCursor()->GetPixel());

    // A graph that does not link its cursor keeps its own.
    bottom->SetLinkCursor(false);
    const RECT& plot2 = top->GetActiveGraph()->GetPlotRect();
    ClickAt(top->GetWindow(), POINT{x + 100, (plot2.top + plot2.bottom) / 2});
    ASSERT_TRUE(PumpUntil([&] { return top->GetCursor()->GetPixel() == x + 100; }));
    Pump();
    EXPECT_NEAR(time, CursorTime(bottom->GetCursor()), 1.0);
}

// The worksheet's "Datum" port tells its readers (the data-select panel's
// cursor text) whether differences to the datum are wanted. Of the graphs
// linked to it, the one with the focus enables it exactly while its own datum
// is shown; a graph that does not link its datum leaves it alone.
TEST_F(GraphWindow, TheFocusedLinkedGraphEnablesTheWorksheetsDatumPortWhileItsDatumIsShown)
{
    auto [top, bottom] = ShowTwoFlat();
    ASSERT_TRUE(top && bottom);
    CMarkerDataPort& shared = data->datum;
    shared.SetEnabled(true);

    enum Act { Focus, ShowDatum, HideDatum };
    struct Step {
        const char* what;
        CXYControl* graph;
        Act act;
        bool sharedEnabled;
    };
    const Step steps[] = {
        {"the focused graph's datum is hidden", top, Focus, false},
        {"shown in the focused graph", top, ShowDatum, true},
        {"focus to the other graph, datum hidden there", bottom, Focus, false},
        {"focus back", top, Focus, true},
        {"hidden in the focused graph", top, HideDatum, false},
        {"shown in the graph without the focus", bottom, ShowDatum, false},
        {"focus to it", bottom, Focus, true},
        {"shown in the other graph too", top, ShowDatum, true},
        {"shown in both, focus moves", top, Focus, true},
        {"hidden in the graph without the focus", bottom, HideDatum, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.act == Focus) {
            const RECT& plot = step.graph->GetActiveGraph()->GetPlotRect();
            ClickAt(step.graph->GetWindow(), POINT{plot.left + 50, (plot.top + plot.bottom) / 2});
            ASSERT_TRUE(PumpUntil([&] { return step.graph->HasFocus(); }));
        } else {
            step.graph->SetShowDatum(step.act == ShowDatum);
        }
        PumpUntil([&] { return shared.IsEnabled() == step.sharedEnabled; });
        Paint(top);
        Paint(bottom);
        EXPECT_EQ(step.sharedEnabled, shared.IsEnabled());
        EXPECT_EQ(step.graph->GetShowDatum(), step.graph->GetDatum()->GetPort()->IsEnabled());
    }

    // Unlinked, the graph with the focus keeps to its own port.
    ASSERT_TRUE(top->HasFocus());
    top->SetLinkDatum(false);
    for (const bool show : {false, true}) {
        SCOPED_TRACE(show);
        shared.SetEnabled(!show);
        top->SetShowDatum(show);
        Pump();
        Paint(top);
        EXPECT_EQ(!show, shared.IsEnabled());
        EXPECT_EQ(show, top->GetDatum()->GetPort()->IsEnabled());
    }
}

TEST_F(GraphWindow, PanesShareTheHeightAndSplittersMoveTheirEdges)
{
    log.Add("Speed", 100, std::vector<float>(1000, 2.0f));
    log.Add("Gear", 100, std::vector<float>(1000, 3.0f));
    log.Add("Throttle", 100, std::vector<float>(1000, 4.0f));
    CXYControl* graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
    ASSERT_NE(nullptr, graph);
    for (const char* name : {"Speed", "Gear", "Throttle"}) graph->AddGraph()->AddChannel(CQualifiedName(name));
    Show({log.All()});
    Paint(graph);
    CXYGraphContainer* panes = graph->GetMainContainer();
    const RECT c = panes->GetRect();
    const int h = c.bottom - c.top;
    ASSERT_GT(h, 100);
    // Edges at 0, 333, 666, 1000 of the container; inner edges meet at
    // splitters, which take 2 pixels off the lower pane and 1 off the upper.
    const int edges[] = {0, 333, 666, 1000};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const RECT& plot = panes->GetGraphs()[i]->GetPlotRect();
        EXPECT_EQ(c.top + h * edges[i] / 1000 + (i > 0 ? 2 : 0), plot.top);
        EXPECT_EQ(c.top + h * edges[i + 1] / 1000 - (i < 2 ? 1 : 0), plot.bottom);
    }
    ASSERT_EQ(2u, graph->GetSplitters().size());

    // Drag the first splitter down by real mouse input.
    const int from = c.top + h * 333 / 1000;
    const int to = from + 60;
    const int x = (panes->GetPlotRect().left + panes->GetPlotRect().right) / 2;
    std::thread hand = Drag(graph->GetWindow(), POINT{x, from}, POINT{x, to});
    const int expected = (to - c.top) * 1000 / h;
    const bool moved = PumpUntil([&] { return panes->GetGraphs()[0]->GetBoundEnd(0).GetPosition() == expected; });
    hand.join();
    Pump();
    ASSERT_TRUE(moved) << panes->GetGraphs()[0]->GetBoundEnd(0).GetPosition();
    EXPECT_EQ(expected, panes->GetGraphs()[1]->GetBoundStart(0).GetPosition());
    EXPECT_EQ(666, panes->GetGraphs()[1]->GetBoundEnd(0).GetPosition());

    // A drag past the next edge stops short of it by the minimum pane height.
    CXYSplitter* splitter = graph->GetSplitters().front().get();
    splitter->MoveTo(c.bottom);
    const int limit = panes->GetGraphs()[1]->GetBoundEnd(0).GetPixel() - tdgraph::kMinimumPaneHeight;
    EXPECT_EQ((limit - c.top) * 1000 / h, panes->GetGraphs()[1]->GetBoundStart(0).GetPosition());

    // Removing the middle pane leaves two panes filling the height.
    graph->RemoveGraph(panes->GetGraphs()[1]);
    Paint(graph);
    ASSERT_EQ(2, panes->GetGraphCount());
    EXPECT_EQ(0, panes->GetGraphs()[0]->GetBoundStart(0).GetPosition());
    EXPECT_EQ(1000, panes->GetGraphs()[1]->GetBoundEnd(0).GetPosition());
    EXPECT_EQ(panes->GetGraphs()[0]->GetBoundEnd(0).GetPosition(), panes->GetGraphs()[1]->GetBoundStart(0).GetPosition());
    ASSERT_EQ(1u, graph->GetSplitters().size());
}

TEST_F(GraphWindow, TheKeyShowsValuesAtTheCursorTheDatumAndTheComparedLap)
{
    // Two laps of a rising channel: lap 2 starts 4 s in.
    std::vector<float> values(1001);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i) / 4;
    log.Add("Distance", 100, values, 2, 2);
    CRange* lap1 = log.Lap(1e6, 4e6, L"Lap 1");
    CRange* lap2 = log.Lap(4e6, 7e6, L"Lap 2");
    CXYControl* graph = ShowChannels({"Distance"});
    ASSERT_NE(nullptr, graph);
    data->SetReference({lap2});
    Show({lap1});
    Paint(graph);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, axis);
    EXPECT_DOUBLE_EQ(1e6, axis->GetViewMin());
    EXPECT_DOUBLE_EQ(4e6, axis->GetViewMax());
    // The labels count seconds from the lap's start: "01" stands at 2 s.
    const auto& labels = axis->GetLabels();
    auto one = std::find_if(labels.begin(), labels.end(), [](const CXYAxis::Label& l) { return l.value == 1e6; });
    ASSERT_NE(labels.end(), one);
    EXPECT_EQ(L"01", axis->FormatLabel(one->value));
    EXPECT_EQ(ColumnOf(axis, 2e6), axis->GetRect().left + one->pixel);

    // Cursor 0.5 s into lap 1: 37.5 there, 112.5 at the same place in lap 2.
    CXYCursor* cursor = graph->GetCursor();
    axis->SetMarkerValue(1.5e6, cursor->GetMarker());
    cursor->MarkPixelStale();
    Paint(graph);
    CXYKeyRow* row = graph->GetActiveGraph()->GetKey().GetRows().front().get();
    EXPECT_EQ(L"37.50", row->a.text);
    EXPECT_TRUE(row->hasCompared);
    EXPECT_EQ(L"112.50", row->b.text);
    EXPECT_EQ(L"37.50  112.50  -75.00", row->GetValueText(false, 2));

    // With the datum at 2.5 s: cursor, datum and their difference.
    graph->SetShowDatum(true);
    axis->SetMarkerValue(2.5e6, graph->GetDatum()->GetMarker());
    Paint(graph);
    EXPECT_EQ(L"62.50", row->atDatum.text);
    EXPECT_EQ(L"37.50  62.50  -25.00", row->GetValueText(true, 2));
    // The compared lap is drawn over lap 1 in its range-key colour: 2 s into
    // lap 1 it shows lap 2's value 2 s in, 150.
    CGraphPicture picture(graph);
    CXYVerticalAxis* vertical = graph->GetActiveGraph()->GetVerticalAxis();
    const COLORREF overlay = tree.session.rangeKeys.GetEntry(1)->GetScreenColor();
    const int x = ColumnOf(axis, 3e6);
    bool found = false;
    for (int dy = -1; dy <= 1; ++dy) found = found || picture.At(x, vertical->ValueToY(150) + dy) == overlay;
    EXPECT_TRUE(found);
}

TEST_F(GraphWindow, AFourHundredAndOnePixelBandShowsTheViewsEndOnItsLastPixel)
{
    // Ten seconds on pixels 0 to 400: 25 ms a pixel. A spike at 7.5 s.
    std::vector<float> values(1001, 10.0f);
    values[750] = 90.0f;
    CXYControl* graph = ShowWithoutKey("Speed", 100, values);
    ASSERT_NE(nullptr, graph);
    ASSERT_TRUE(SetBandWidth(graph, 401));
    CXYRangeAxis* axis = graph->GetRangeAxis();
    const int left = axis->GetRect().left;
    // 400 / 64 = 6 labels asked for over 10 s: a label every 2 s, 80 pixels.
    std::vector<int> pixels;
    for (const CXYAxis::Label& label : axis->GetLabels()) pixels.push_back(label.pixel);
    EXPECT_EQ(std::vector<int>({80, 160, 240, 320}), pixels);
    // The spike stands on pixel 300, not beside it.
    CGraphPicture picture(graph);
    const int spike = graph->GetActiveGraph()->GetVerticalAxis()->ValueToY(90);
    EXPECT_EQ(ChannelColor(tree, 0), picture.At(left + 300, spike));
    EXPECT_NE(ChannelColor(tree, 0), picture.At(left + 301, spike));
    // Clicked, pixel 200 reads 5 s and the last pixel the view's end.
    const RECT& plot = graph->GetActiveGraph()->GetPlotRect();
    CXYCursor* cursor = graph->GetCursor();
    for (const auto& [pixel, time] : {std::pair{200, 5e6}, std::pair{400, 10e6}}) {
        ClickAt(graph->GetWindow(), POINT{left + pixel, (plot.top + plot.bottom) / 2});
        ASSERT_TRUE(PumpUntil([&] { return cursor->GetPixel() == left + pixel; })) << pixel;
        EXPECT_DOUBLE_EQ(time, CursorTime(cursor)) << pixel;
    }
}

TEST_F(GraphWindow, AutomaticScaleLeavesOutTheSampleAtEachRangesEnd)
{
    // A ramp: the sample at t seconds is 100 t.
    std::vector<float> values(1001);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i);
    log.Add("Distance", 100, values);
    CXYControl* graph = ShowChannels({"Distance"});
    ASSERT_NE(nullptr, graph);
    // A range gives the samples from its start up to the one before its
    // end: 1 s to 4 s gives 100 to 399; with its neighbour 4 s to 7 s in
    // the group, 100 to 699.
    struct Case {
        std::vector<std::pair<double, double>> laps;
        double min, max;
    } cases[] = {
        {{{1e6, 4e6}}, 100, 399},
        {{{1e6, 4e6}, {4e6, 7e6}}, 100, 699},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.laps.size());
        Show({log.Group(c.laps)->GetRanges().front()});
        Paint(graph);
        double min = 0, max = 0;
        ASSERT_TRUE(graph->GetActiveGraph()->GetValueRange(min, max));
        EXPECT_DOUBLE_EQ(c.min, min);
        EXPECT_DOUBLE_EQ(c.max, max);
    }
}

TEST_F(GraphWindow, APaneOfValuesFromZeroToOneShowsThemWithinItsMargin)
{
    // A square wave: 0 in even seconds, 1 in odd ones.
    std::vector<float> values(1000);
    for (size_t i = 0; i < values.size(); ++i) values[i] = (i / 100) % 2 ? 1.0f : 0.0f;
    CXYControl* graph = ShowWithoutKey("Switch", 100, values);
    ASSERT_NE(nullptr, graph);
    CGraphPicture picture(graph);
    CXYGraph* pane = graph->GetActiveGraph();
    CXYVerticalAxis* vertical = pane->GetVerticalAxis();
    // n pixels (the axis height less one): a margin of trunc(n x 5 / 100) / n
    // of the span 1 on either side.
    const RECT& a = pane->GetAxisRect();
    const int n = a.bottom - a.top - 1;
    const double margin = static_cast<double>(n * 5 / 100) / n;
    EXPECT_NEAR(-margin, vertical->GetViewMin(), 1e-9);
    EXPECT_NEAR(1 + margin, vertical->GetViewMax(), 1e-9);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    EXPECT_EQ(ChannelColor(tree, 0), picture.At(ColumnOf(axis, 0.5e6), vertical->ValueToY(0)));
    EXPECT_EQ(ChannelColor(tree, 0), picture.At(ColumnOf(axis, 1.5e6), vertical->ValueToY(1)));
}

// Lap 2 compared with lap 1 at an offset of 2.5 s: its range starts 2.5 s
// after lap 2's start.
class OffsetLap : public GraphWindow {
protected:
    CRange* lap1 = log.Lap(1e6, 4e6, L"Lap 1");
    CRange* lap2 = log.Lap(3e6, 6e6, L"Lap 2");
    COffsetRange compared{lap2->GetStartMarker(), lap2->GetEndMarker(), L"Lap 2"};
};

TEST_F(OffsetLap, IsDrawnAtItsOffsetWhereTheKeyReadsIt)
{
    // A ramp of 25 a second.
    std::vector<float> values(1001);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i) / 4;
    log.Add("Distance", 100, values, 2, 2);
    compared.SetTimeOffset(2.5e6);
    CXYControl* graph = ShowChannels({"Distance"});
    ASSERT_NE(nullptr, graph);
    CXYGraph* pane = graph->GetActiveGraph();
    pane->SetScaleMode(tdgraph::kScaleManual);
    pane->SetScaleRange(0, 250);
    data->SetReference({&compared});
    Show({lap1});
    Paint(graph);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    axis->SetMarkerValue(1.5e6, graph->GetCursor()->GetMarker());
    graph->GetCursor()->MarkPixelStale();
    CGraphPicture picture(graph);
    // 0.5 s into lap 1 the key reads the compared range 0.5 s in: 6 s, 150.
    EXPECT_EQ(L"150.00", pane->GetKey().GetRows().front()->b.text);
    // The curve agrees: 2 s into lap 1 it shows 7.5 s (187.5), not 5 s
    // (125), where the lap lies without its offset.
    const COLORREF overlay = tree.session.rangeKeys.GetEntry(1)->GetScreenColor();
    CXYVerticalAxis* vertical = pane->GetVerticalAxis();
    auto drawnNear = [&](double value) {
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy) found = found || picture.At(ColumnOf(axis, 3e6), vertical->ValueToY(value) + dy) == overlay;
        return found;
    };
    EXPECT_TRUE(drawnNear(187.5));
    EXPECT_FALSE(drawnNear(125));
    data->SetReference({});
}

TEST_F(GraphWindow, AGraphRoundTripsWithItsPanesAndCursor)
{
    log.Add("Speed", 100, std::vector<float>(1000, 2.0f));
    CXYControl* graph = ShowChannels({"Speed"});
    ASSERT_NE(nullptr, graph);
    graph->AddGraph()->AddChannel(CQualifiedName("Gear"));
    graph->GetSettings().SetTraceStyle(tdgraph::kStyleSamplePoints);
    graph->SetLinkZoom(false);
    graph->GetCursor()->SetStyle(tdgraph::kStyleCross);
    graph->GetCursor()->SetSnapMode(tdgraph::kSnapSample);
    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriter("Control", stream);
    graph->Save(writer);
    writer->Release();
    stream.Rewind();

    CXYControl* loaded = AddGraph(L"Copy", RECT{0, 0, 50, 50});
    ASSERT_NE(nullptr, loaded);
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    EXPECT_TRUE(loaded->Load(reader));
    reader->Release();
    EXPECT_EQ(tdgraph::kStyleSamplePoints, loaded->GetSettings().GetTraceStyle());
    EXPECT_FALSE(loaded->GetLinkZoom());
    EXPECT_EQ(tdgraph::kStyleCross, loaded->GetCursor()->GetStyle());
    EXPECT_EQ(tdgraph::kSnapSample, loaded->GetCursor()->GetSnapMode());
    EXPECT_EQ(tdgraph::kSnapSample, loaded->GetDatum()->GetSnapMode());
    CXYGraphContainer* panes = loaded->GetMainContainer();
    ASSERT_EQ(2, panes->GetGraphCount());
    EXPECT_EQ(L"Group 1", panes->GetGraphs()[0]->GetName());
    EXPECT_EQ(std::string("Speed"), panes->GetGraphs()[0]->GetTraces()[0]->GetChannelName().GetNameA());
    EXPECT_EQ(std::string("Gear"), panes->GetGraphs()[1]->GetTraces()[0]->GetChannelName().GetNameA());
    EXPECT_EQ(500, panes->GetGraphs()[1]->GetBoundStart(0).GetPosition());
    EXPECT_EQ(L"Group 2", panes->GetActiveGraph()->GetName());
}

TEST_F(GraphWindow, CaptureOfTwoPanesWithTracesKeyAndCursor)
{
    std::vector<float> speed(2000), rpm(2000), throttle(2000);
    for (size_t i = 0; i < speed.size(); ++i) {
        speed[i] = static_cast<float>(120 + 80 * std::sin(i * 0.004));
        rpm[i] = static_cast<float>(9000 + 3500 * std::sin(i * 0.011) + (i % 7) * 40);
        throttle[i] = static_cast<float>(i % 400 < 250 ? 100 : 5);
    }
    log.Add("Ground Speed", 200, speed, 0, 1);
    log.Add("Engine RPM", 200, rpm, 1, 0);
    log.Add("Throttle Pos", 200, throttle, 2, 0);
    CXYControl* graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
    ASSERT_NE(nullptr, graph);
    CXYGraph* top = graph->AddGraph();
    top->AddChannel(CQualifiedName("Ground Speed"));
    top->AddChannel(CQualifiedName("Throttle Pos"));
    graph->AddGraph()->AddChannel(CQualifiedName("Engine RPM"));
    Show({log.All()});
    Paint(graph);
    CXYCursor* cursor = graph->GetCursor();
    graph->GetRangeAxis()->SetMarkerValue(3.3e6, cursor->GetMarker());
    cursor->MarkPixelStale();
    CGraphPicture picture(graph);
    // The cursor's line crosses both panes in its colour.
    const COLORREF line = tree.session.components.GetEntry(kCursorMain)->GetScreenColor();
    const int x = cursor->GetPixel();
    for (CXYGraph* pane : graph->GetMainContainer()->GetGraphs()) {
        const RECT& plot = pane->GetPlotRect();
        EXPECT_EQ(line, picture.At(x, plot.bottom - 3));
    }
    EXPECT_EQ(3u, top->GetKey().GetRows().size() + graph->GetMainContainer()->GetGraphs()[1]->GetKey().GetRows().size());
    EXPECT_TRUE(picture.Save((TestProgramFolder() + L"\\tdgraph.bmp").c_str()));
}

TEST_F(GraphWindow, AReferenceChosenLaterReachesTheTracesOfEveryPane)
{
    std::vector<float> values(1001);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i);
    log.Add("Distance", 100, values);
    log.Add("Speed", 100, std::vector<float>(1001, 7.0f));
    CRange* lap1 = log.Lap(1e6, 4e6, L"Lap 1");
    CRange* lap2 = log.Lap(4e6, 7e6, L"Lap 2");
    CXYControl* graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
    ASSERT_NE(nullptr, graph);
    graph->AddGraph()->AddChannel(CQualifiedName("Distance"));
    graph->AddGraph()->AddChannel(CQualifiedName("Speed"));
    Show({lap1});
    Paint(graph);
    graph->GetRangeAxis()->SetMarkerValue(2e6, graph->GetCursor()->GetMarker());
    Paint(graph);
    auto rowOf = [&](int pane) { return graph->GetMainContainer()->GetGraphs()[pane]->GetKey().GetRows().front().get(); };
    EXPECT_FALSE(rowOf(0)->hasCompared);
    // Choosing a reference lap afterwards: every pane's trace compares with it.
    data->SetReference({lap2});
    Pump();
    Paint(graph);
    // The cursor 1 s into lap 1 (200), and 1 s into lap 2 (500).
    EXPECT_TRUE(rowOf(0)->hasCompared);
    EXPECT_EQ(L"200.00", rowOf(0)->a.text);
    EXPECT_EQ(L"500.00", rowOf(0)->b.text);
    EXPECT_EQ(L"7.00", rowOf(1)->b.text);
    // And when the Main lap changes, the traces read the new lap.
    data->SetMain({lap2});
    data->SetReference({lap1});
    Pump();
    Paint(graph);
    EXPECT_DOUBLE_EQ(4e6, graph->GetRangeAxis()->GetViewMin());
    EXPECT_EQ(L"500.00", rowOf(0)->a.text);   // the cursor keeps its place in the lap
    EXPECT_EQ(L"200.00", rowOf(0)->b.text);
}

TEST_F(GraphWindow, TheWheelZoomsAboutTheCursorAndTheViewIsOfferedAsZoom)
{
    CXYControl* graph = ShowPainted("Speed", std::vector<float>(1000, 3.0f));
    ASSERT_NE(nullptr, graph);
    // Another component follows the graph's own "Zoom" port.
    CDataPortRef follower(L"Book:Sheet:Graph", "Zoom", kRangePort);
    ASSERT_TRUE(follower.Connect(&tree.root, nullptr));
    CXYRangeAxis* axis = graph->GetRangeAxis();
    const RECT& plot = graph->GetActiveGraph()->GetPlotRect();
    POINT centre{(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2};
    ::ClientToScreen(graph->GetWindow(), &centre);
    graph->SetFocus();
    INPUT wheel[2] = {MouseAt(centre), MouseAt(centre, MOUSEEVENTF_WHEEL)};
    wheel[1].mi.mouseData = WHEEL_DELTA;
    ::SendInput(2, wheel, sizeof(INPUT));
    ASSERT_TRUE(PumpUntil([&] { return axis->GetViewSpan() < kLogEnd * 0.9; }));
    // A quarter less, the cursor's time (0 s) kept where it is.
    EXPECT_DOUBLE_EQ(0, axis->GetViewMin());
    EXPECT_DOUBLE_EQ(7.5e6, axis->GetViewMax());
    CRange* zoom = nullptr;
    ASSERT_TRUE(static_cast<CRangeDataPort*>(follower.GetPort())->GetValue(&zoom));
    EXPECT_DOUBLE_EQ(0, zoom->GetStartTime());
    EXPECT_DOUBLE_EQ(7.5e6, zoom->GetEndTime());
    // Panning right by 100 columns shows later times, the span kept.
    const double perPixel = axis->GetViewSpan() / axis->GetPixelLength();
    graph->GetHorizontalAxis()->PanByPixels(100);
    EXPECT_NEAR(100 * perPixel, axis->GetViewMin(), 1e-3);
    EXPECT_NEAR(7.5e6, axis->GetViewSpan(), 1e-3);
    // Never out of the data, never below 10 ms.
    graph->GetHorizontalAxis()->PanByPixels(-100000);
    EXPECT_DOUBLE_EQ(0, axis->GetViewMin());
    for (int i = 0; i < 60; ++i) graph->GetHorizontalAxis()->Zoom(0.5);
    EXPECT_GT(axis->GetViewSpan(), tdgraph::kMinimumTimeSpan);
    follower.Disconnect(nullptr);
}

TEST_F(GraphWindow, TheZeroLineIsDrawnOnlyWhenTheScaleCrossesZero)
{
    std::vector<float> positive(1000, 2.0f), crossing(1000);
    for (size_t i = 0; i < crossing.size(); ++i) crossing[i] = i < 500 ? -1.0f : 5.0f;
    positive[0] = 0.0f;
    positive[999] = 5.0f;
    log.Add("Positive", 100, positive);
    log.Add("Crossing", 100, crossing);
    CXYControl* graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
    ASSERT_NE(nullptr, graph);
    graph->SetShowDataLegend(false);
    graph->GetSettings().SetShowGridLines(false);
    graph->AddGraph()->AddChannel(CQualifiedName("Positive"));
    graph->AddGraph()->AddChannel(CQualifiedName("Crossing"));
    Show({log.All()});
    CGraphPicture picture(graph);
    const COLORREF line = tree.session.components.GetEntry(kCptDataForeground)->GetScreenColor();
    auto zeroLinePixels = [&](CXYGraph* pane) {
        const int y = pane->GetVerticalAxis()->ValueToY(0.0);
        const RECT& plot = pane->GetPlotRect();
        int count = 0;
        // Every other pixel along the row, away from the traces' columns.
        for (int x = plot.left + 300; x < plot.left + 340; ++x) count += picture.At(x, y) == line;
        return count;
    };
    CXYGraph* first = graph->GetMainContainer()->GetGraphs()[0];
    CXYGraph* second = graph->GetMainContainer()->GetGraphs()[1];
    EXPECT_FALSE(first->GetScaleLine(0).applicable);
    EXPECT_EQ(0, zeroLinePixels(first));
    EXPECT_TRUE(second->GetScaleLine(0).applicable);
    EXPECT_EQ(20, zeroLinePixels(second));
}

TEST_F(GraphWindow, OverlappedPanesShareTheWholeHeightAndOnlyTheActiveOneHasAnAxis)
{
    log.Add("Speed", 100, std::vector<float>(1000, 2.0f));
    log.Add("Gear", 100, std::vector<float>(1000, 3.0f));
    CXYControl* graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
    ASSERT_NE(nullptr, graph);
    CXYGraph* first = graph->AddGraph();
    first->AddChannel(CQualifiedName("Speed"));
    CXYGraph* second = graph->AddGraph();
    second->AddChannel(CQualifiedName("Gear"));
    Show({log.All()});
    graph->GetSettings().SetOverlapMode(true);
    Paint(graph);
    const RECT c = graph->GetMainContainer()->GetRect();
    for (CXYGraph* pane : {first, second}) {
        EXPECT_EQ(c.top, pane->GetPlotRect().top);
        EXPECT_EQ(c.bottom, pane->GetPlotRect().bottom);
    }
    EXPECT_TRUE(graph->GetSplitters().empty());
    EXPECT_EQ(second, graph->GetActiveGraph());
    EXPECT_NE(0u, second->GetDrawFlags() & tdgraph::kDrawAxis);
    EXPECT_EQ(0u, first->GetDrawFlags() & tdgraph::kDrawAxis);
    EXPECT_EQ(0xF0u, first->GetDrawFlags());   // key and channels, no axis or grid
    // The keys stack: the second pane's rows start below the first's.
    CXYLayout* layout = graph->GetMainContainer()->GetLayout();
    EXPECT_EQ(layout->GetKeyRect(first).bottom, layout->GetKeyRect(second).top);
    EXPECT_GT(layout->GetKeyRect(second).top, layout->GetKeyRect(first).top);
    // A click on the key row of the other pane is not possible while it is
    // under the active one; activating it swaps the layers.
    first->Activate();
    EXPECT_EQ(tdgraph::kLayerActivePane, first->GetLayer());
    EXPECT_EQ(tdgraph::kLayerPane, second->GetLayer());
    // Back to tiles: the edges of the tiled arrangement were kept.
    graph->GetSettings().SetOverlapMode(false);
    Paint(graph);
    EXPECT_EQ(1u, graph->GetSplitters().size());
    EXPECT_LT(first->GetPlotRect().bottom, second->GetPlotRect().top);
}

TEST_F(GraphWindow, DraggingTheValueAxisPansTheTracesWithThePointer)
{
    CXYControl* graph = ShowPainted("Speed", Sawtooth());
    ASSERT_NE(nullptr, graph);
    CXYGraph* pane = graph->GetActiveGraph();
    CXYVerticalAxis* axis = pane->GetVerticalAxis();
    // Zoom in so that there is room to pan.
    axis->SetViewRange(20, 60);
    const double perPixel = 40.0 / axis->GetPixelLength();
    const RECT& r = axis->GetRect();
    const POINT a{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    std::thread hand = Drag(graph->GetWindow(), a, POINT{a.x, a.y + 50});
    // Dragging down 50 pixels raises the view by 50 pixels' worth.
    const bool moved = PumpUntil([&] { return std::fabs(axis->GetViewMin() - (20 + 50 * perPixel)) < 1e-6; });
    hand.join();
    Pump();
    EXPECT_TRUE(moved) << axis->GetViewMin();
    EXPECT_NEAR(40, axis->GetViewSpan(), 1e-9);
    // Full zoom out shows the data range and its margin again.
    pane->VerticalZoomFull();
    EXPECT_DOUBLE_EQ(axis->GetFullMin(), axis->GetViewMin());
    EXPECT_DOUBLE_EQ(axis->GetFullMax(), axis->GetViewMax());
}

TEST_F(GraphWindow, TheKeyMeasuresTheVisibleSpan)
{
    // 0, 1, ..., 99 repeated: the extremes of any whole view are 0 and 99.
    std::vector<float> values(1000);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>((i * 7) % 100);
    log.Add("Speed", 100, values, 0, 1);
    CXYControl* graph = ShowChannels({"Speed"});
    ASSERT_NE(nullptr, graph);
    Show({log.All()});
    graph->GetSettings().SetShowKeyStats(true);
    Paint(graph);
    CXYKeyRow* row = graph->GetActiveGraph()->GetKey().GetRows().front().get();
    // Worked out here over the samples a view covers (both ends included).
    auto expect = [&](double from, double to) {
        double lo = 1e9, hi = -1e9, sum = 0, minAt = 0, maxAt = 0;
        int n = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            const double t = i * 1e4;
            if (t < from || t > to) continue;
            if (values[i] < lo) lo = values[i], minAt = t;
            if (values[i] > hi) hi = values[i], maxAt = t;
            sum += values[i];
            ++n;
        }
        tstring text;
        text.Format(L"%.1f", lo);
        EXPECT_EQ(text, row->minimumText);
        text.Format(L"%.1f", hi);
        EXPECT_EQ(text, row->maximumText);
        text.Format(L"%.1f", sum / n);
        EXPECT_EQ(text, row->averageText);
        EXPECT_DOUBLE_EQ(minAt, row->minimumTime);
        EXPECT_DOUBLE_EQ(maxAt, row->maximumTime);
    };
    expect(0, kLogEnd);
    // A narrower view measures only what it shows.
    graph->GetRangeAxis()->SetViewRange(2e6, 2.05e6);
    graph->SetPendingBits(tdgraph::kUpdateStatic);
    Paint(graph);
    expect(2e6, 2.05e6);
}

TEST_F(GraphWindow, SamplePointsAndColumnPointsLandWhereTheirTimesAndValuesSay)
{
    // Twenty samples a second over ten seconds: about five columns apart.
    std::vector<float> values(201);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>((i % 20) * 5);
    values[77] = NAN;
    log.Add("Speed", 20, values);
    CXYControl* graph = ShowChannels({"Speed"});
    ASSERT_NE(nullptr, graph);
    graph->SetShowDataLegend(false);
    graph->GetSettings().SetTraceStyle(tdgraph::kStyleSamplePoints);
    graph->GetSettings().SetTracePointSize(3);
    Show({log.All()});
    const COLORREF color = ChannelColor(tree, 0);
    {
        CGraphPicture picture(graph);
        CXYRangeAxis* axis = graph->GetRangeAxis();
        CXYVerticalAxis* vertical = graph->GetActiveGraph()->GetVerticalAxis();
        const int cursorX = graph->GetCursor()->GetPixel();
        for (size_t i = 1; i < 200; ++i) {
            const int x = ColumnOf(axis, i * 5e4);
            if (std::abs(x - cursorX) <= 2) continue;
            if (std::isnan(values[i])) {
                // No square for an invalid sample: its column is clear but for
                // the neighbours' squares (one pixel each side at most).
                for (int y = vertical->GetRect().top; y < vertical->GetRect().bottom; ++y)
                    EXPECT_NE(color, picture.At(x, y)) << y;
                continue;
            }
            const int y = vertical->ValueToY(values[i]);
            // A 3-pixel square centred on the sample.
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) EXPECT_EQ(color, picture.At(x + dx, y + dy)) << i;
        }
    }
    // Column points: every column shows the value at its own time.
    graph->GetSettings().SetTraceStyle(tdgraph::kStyleColumnPoints);
    graph->GetSettings().SetTraceLineWidth(1);
    CGraphPicture picture(graph);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    CXYVerticalAxis* vertical = graph->GetActiveGraph()->GetVerticalAxis();
    CXYTrace* trace = graph->GetActiveTrace();
    int checked = 0;
    for (int x = axis->GetRect().left + 3; x < axis->GetRect().right - 3; x += 7) {
        if (std::abs(x - graph->GetCursor()->GetPixel()) <= 1) continue;
        const double time = axis->GetViewMin() + (x - axis->GetRect().left) * axis->GetViewSpan() / axis->GetPixelLength();
        float v = 0;
        if (!trace->GetFloatData()->GetValueAtTime(time, v)) continue;
        EXPECT_EQ(color, picture.At(x, vertical->ValueToY(v))) << x;
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST_F(GraphWindow, TheScrollStripPagesAndPansTheView)
{
    log.Add("Speed", 100, std::vector<float>(1000, 3.0f));
    CXYControl* graph = ShowChannels({"Speed"});
    ASSERT_NE(nullptr, graph);
    // Without the marker and band strips the panes follow the scroll strip.
    graph->GetStrips().SetShowMarkers(false);
    graph->GetStrips().SetShowBands(false);
    Show({log.All()});
    Paint(graph);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, axis);
    // Shown, the strip is 15 pixels high at the top of the panes' place,
    // one pixel wider than the time band on each side; the panes start 3
    // pixels below it. Hidden, it has no place.
    CXYHorizontalAxisSizer* strip = graph->GetHorizontalAxisSizer();
    const RECT band = axis->GetRect();
    const LONG top = graph->GetMainContainer()->GetRect().top;
    struct Step {
        bool shown;
        RECT strip;
        LONG panesTop;
    } steps[] = {
        {true, {band.left - 1, top, band.right + 1, top + 15}, top + 18},
        {false, {0, 0, 0, 0}, top},
        {true, {band.left - 1, top, band.right + 1, top + 15}, top + 18},
    };
    for (const Step& step : steps) {
        graph->GetSettings().SetShowXAxisScrollBar(step.shown);
        Paint(graph);
        const RECT& r = strip->GetStripRect();
        EXPECT_EQ(step.strip.left, r.left) << step.shown;
        EXPECT_EQ(step.strip.top, r.top) << step.shown;
        EXPECT_EQ(step.strip.right, r.right) << step.shown;
        EXPECT_EQ(step.strip.bottom, r.bottom) << step.shown;
        EXPECT_EQ(step.panesTop, graph->GetMainContainer()->GetRect().top) << step.shown;
    }
    axis->SetViewRange(0, 2e6);
    Paint(graph);
    // The strip lies above the panes; the thumb covers the first fifth.
    const RECT plot = graph->GetActiveGraph()->GetPlotRect();
    const int y = plot.top - 3 - 8;
    POINT right{plot.right - 20, y};
    ClickAt(graph->GetWindow(), right);
    // A click right of the thumb brings the clicked value to the right edge.
    ASSERT_TRUE(PumpUntil([&] { return axis->GetViewMin() > 1e6; })) << axis->GetViewMin();
    EXPECT_NEAR(2e6, axis->GetViewSpan(), 1.0);
    EXPECT_GT(axis->GetViewMax(), 9e6);
    POINT left{plot.left + 20, y};
    ClickAt(graph->GetWindow(), left);
    ASSERT_TRUE(PumpUntil([&] { return axis->GetViewMin() < 1e6; })) << axis->GetViewMin();
    EXPECT_NEAR(2e6, axis->GetViewSpan(), 1.0);
}

TEST_F(GraphWindow, TheStripBesideAPanePagesItsValueAxis)
{
    CXYControl* graph = ShowPainted("Speed", Sawtooth());
    ASSERT_NE(nullptr, graph);
    CXYGraph* pane = graph->GetActiveGraph();
    CXYVerticalAxis* axis = pane->GetVerticalAxis();
    axis->SetViewRange(axis->GetFullMin(), axis->GetFullMin() + 20);
    Paint(graph);
    const RECT strip = pane->GetSizerStripRect();
    ASSERT_GT(strip.right, strip.left);
    // A click near the top of the strip brings that value to the top.
    ClickAt(graph->GetWindow(), POINT{(strip.left + strip.right) / 2, strip.top + 10});
    ASSERT_TRUE(PumpUntil([&] { return axis->GetViewMax() > 80; })) << axis->GetViewMax();
    EXPECT_NEAR(20, axis->GetViewSpan(), 1e-9);
    const double value = axis->GetFullMin() + (strip.bottom - (strip.top + 10)) * axis->GetFullSpan() / (strip.bottom - strip.top);
    EXPECT_NEAR(value, axis->GetViewMax(), 1e-6);
}

TEST_F(GraphWindow, ADragLeavesQuitRequestsAloneAndEndsWithTheGraph)
{
    CXYControl* graph = ShowPainted("Speed", std::vector<float>(1000, 3.0f));
    ASSERT_NE(nullptr, graph);
    HWND window = graph->GetWindow();
    const RECT& plot = graph->GetActiveGraph()->GetPlotRect();
    const LPARAM at = MAKELPARAM(plot.left + 100, (plot.top + plot.bottom) / 2);
    // The cursor drag runs on the window's own messages: a quit request
    // posted meanwhile stays in the queue for the program's loop.
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    EXPECT_EQ(window, ::GetCapture());
    ::PostQuitMessage(7);
    ::SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(plot.left + 140, (plot.top + plot.bottom) / 2));
    EXPECT_EQ(plot.left + 140, graph->GetCursor()->GetPixel());
    MSG quit{};
    ASSERT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7, static_cast<int>(quit.wParam));
    // The graph goes away in the middle of the drag; later input finds no
    // window and nothing of the graph is used.
    ::PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, at);
    ::PostMessageW(window, WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(sheet->RemoveControl(graph));
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_NE(window, ::GetCapture());
    Pump();
}

namespace {

// A session that records the cursor status it is asked to show.
class StatusSession : public CTestSession {
public:
    struct Status {
        CMarker* cursor;
        CMarker* datum;
        double cursorTime, datumTime;
        bool cursorHasTime;
        float cursorDistance;
    };
    void UpdateCursorStatus(CMarker* cursor, CMarker* datum) override
    {
        Status status{cursor, datum, -1, -1, false, -1};
        if (cursor) {
            cursor->GetAbsoluteTime(status.cursorTime);
            status.cursorHasTime = cursor->HasTime();
            cursor->GetAbsoluteDistance(status.cursorDistance);
        }
        if (datum) datum->GetAbsoluteTime(status.datumTime);
        calls.push_back(status);
    }
    std::vector<Status> calls;
};

} // namespace

TEST_F(GraphWindow, AnUnlinkedCursorShowsItsPlaceAndTheDatumsInTheStatusBar)
{
    StatusSession session;
    tree.sheets.session = &session;
    CXYControl* graph = ShowFlat({"Speed"});
    ASSERT_NE(nullptr, graph);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    const RECT& r = axis->GetRect();
    const RECT plot = graph->GetActiveGraph()->GetPlotRect();
    const int y = (plot.top + plot.bottom) / 2;
    const double perPixel = kLogEnd / PixelsOf(r);
    HWND window = graph->GetWindow();

    // Linked, the worksheet's cursor carries the position; no status.
    ClickAt(window, POINT{r.left + 100, y});
    ASSERT_TRUE(PumpUntil([&] { return graph->GetCursor()->GetPixel() == r.left + 100; }));
    EXPECT_TRUE(session.calls.empty());

    // Unlinked, the cursor alone while the datum is hidden...
    graph->SetLinkCursor(false);
    graph->SetLinkDatum(false);
    ClickAt(window, POINT{r.left + 300, y});
    ASSERT_TRUE(PumpUntil([&] { return !session.calls.empty(); }));
    EXPECT_EQ(graph->GetCursor()->GetMarker(), session.calls.back().cursor);
    EXPECT_EQ(nullptr, session.calls.back().datum);
    EXPECT_NEAR(300 * perPixel, session.calls.back().cursorTime, 1e-6);

    // ...and with the datum once it is shown.
    graph->SetShowDatum(true);
    ClickAt(window, POINT{r.left + 500, y});
    ASSERT_TRUE(PumpUntil([&] { return session.calls.back().datum != nullptr; }));
    EXPECT_EQ(graph->GetDatum()->GetMarker(), session.calls.back().datum);
    EXPECT_NEAR(500 * perPixel, session.calls.back().cursorTime, 1e-6);

    // Moving the datum tells both places.
    Paint(graph);
    const int datumX = graph->GetDatum()->GetPixel();
    std::thread drag = Drag(window, POINT{datumX, y}, POINT{r.left + 200, y});
    ASSERT_TRUE(PumpUntil([&] { return std::fabs(session.calls.back().datumTime - 200 * perPixel) < 1e-6; }))
        << session.calls.back().datumTime;
    drag.join();
    EXPECT_NEAR(500 * perPixel, session.calls.back().cursorTime, 1e-6);
    tree.sheets.session = &tree.session;
}

TEST_F(GraphWindow, TheStatusBarHearsOfCursorMovesOnlyWithTheFocusOrThroughTheCursorsPort)
{
    StatusSession session;
    tree.sheets.session = &session;
    CXYControl* graph = ShowFlat({"Speed"});
    ASSERT_NE(nullptr, graph);
    graph->SetLinkCursor(false);
    graph->SetLinkDatum(false);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    const RECT& r = axis->GetRect();
    const RECT plot = graph->GetActiveGraph()->GetPlotRect();
    const double perPixel = kLogEnd / PixelsOf(r);
    CXYCursor* cursor = graph->GetCursor();
    ClickAt(graph->GetWindow(), POINT{r.left + 300, (plot.top + plot.bottom) / 2});
    ASSERT_TRUE(PumpUntil([&] { return !session.calls.empty(); }));
    ASSERT_TRUE(graph->HasFocus());

    // Without the keyboard focus a move is kept to the graph's own port.
    ::SetFocus(host);
    ASSERT_FALSE(graph->HasFocus());
    const size_t before = session.calls.size();
    cursor->SetPixel(r.left + 400);
    Pump();
    EXPECT_EQ(r.left + 400, cursor->GetPixel());
    EXPECT_EQ(before, session.calls.size());

    // Another component moving the marker of the graph's "Cursor" port is
    // told to the status bar, focus or not; the datum is still hidden.
    CDataPortRef other(L"Book:Sheet:Graph", "Cursor", kMarkerPort);
    ASSERT_TRUE(other.Connect(&tree.root, nullptr));
    auto* port = static_cast<CMarkerDataPort*>(other.GetPort());
    CMarker* marker = nullptr;
    ASSERT_TRUE(port->GetValue(&marker));
    ASSERT_EQ(cursor->GetMarker(), marker);
    axis->SetMarkerValue(6e6, marker);
    port->SetValue(nullptr, marker);
    ASSERT_EQ(before + 1, session.calls.size());
    EXPECT_EQ(cursor->GetMarker(), session.calls.back().cursor);
    EXPECT_EQ(nullptr, session.calls.back().datum);
    EXPECT_NEAR(6e6, session.calls.back().cursorTime, 1e-6);
    Paint(graph);
    EXPECT_NEAR(r.left + 6e6 / perPixel, cursor->GetPixel(), 1.0);
    tree.sheets.session = &tree.session;
}

TEST_F(GraphWindow, InDistanceModeTheStatusBarIsGivenTheCursorsDistance)
{
    StatusSession session;
    tree.sheets.session = &session;
    CRange* all = AddSpeedOverDistance();
    CXYControl* graph = ShowChannels({"Speed"});
    ASSERT_NE(nullptr, graph);
    graph->SetLinkCursor(false);
    graph->SetLinkDatum(false);
    Show({all});
    sheet->SetTimeDistanceMode(1);
    Paint(graph);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, dynamic_cast<CXYDistanceAxis*>(axis));
    const RECT& r = axis->GetRect();
    const RECT plot = graph->GetActiveGraph()->GetPlotRect();
    const double perPixel = 9990.0 / PixelsOf(r);
    ClickAt(graph->GetWindow(), POINT{r.left + 300, (plot.top + plot.bottom) / 2});
    ASSERT_TRUE(PumpUntil([&] { return !session.calls.empty(); }));
    // The marker holds the distance of the pixel; its time follows from it
    // (10 m a sample, 100 samples a second).
    const StatusSession::Status& status = session.calls.back();
    EXPECT_EQ(graph->GetCursor()->GetMarker(), status.cursor);
    EXPECT_FALSE(status.cursorHasTime);
    EXPECT_NEAR(300 * perPixel, status.cursorDistance, perPixel);
    EXPECT_NEAR(status.cursorDistance * 1e6 / 1000, status.cursorTime, 1e6 / 100);

    sheet->SetTimeDistanceMode(0);
    Paint(graph);
    log.GetSource().GetOriginMarker()->SetDistanceProvider(nullptr);
    tree.sheets.session = &tree.session;
}

// A view of 2 to 5 s is shown as the distances of those times when the
// worksheet turns to distance, and as those times again when it turns back.
TEST_F(GraphWindow, TheViewKeepsItsPlaceAcrossATurnToDistanceAndBack)
{
    // 2 s lie at 2000 m, 5 s at 5000 m.
    CRange* all = AddSpeedOverDistance();
    CXYControl* graph = ShowChannels({"Speed"});
    ASSERT_NE(nullptr, graph);
    graph->SetLinkZoom(false);
    Show({all});
    Paint(graph);
    graph->GetRangeAxis()->SetViewRange(2e6, 5e6);

    sheet->SetTimeDistanceMode(1);
    Paint(graph);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, dynamic_cast<CXYDistanceAxis*>(axis));
    EXPECT_NEAR(2000, axis->GetViewMin(), 1e-3);
    EXPECT_NEAR(5000, axis->GetViewMax(), 1e-3);

    sheet->SetTimeDistanceMode(0);
    Paint(graph);
    axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, dynamic_cast<CXYTimeAxis*>(axis));
    EXPECT_NEAR(2e6, axis->GetViewMin(), 1);
    EXPECT_NEAR(5e6, axis->GetViewMax(), 1);
    log.GetSource().GetOriginMarker()->SetDistanceProvider(nullptr);
}

// The view is held from the start of the Main range: choosing another lap
// shows the same stretch of it, moved inside the lap where the lap is
// shorter.
TEST_F(GraphWindow, AnotherLapShowsTheViewsStretchFromItsStart)
{
    log.Add("Speed", 100, std::vector<float>(1000, 1.0f));
    CRange* lap1 = log.Lap(1e6, 4e6, L"Lap 1");
    CRange* lap2 = log.Lap(4e6, 9e6, L"Lap 2");
    CRange* lap3 = log.Lap(9e6, 10e6, L"Lap 3");
    CXYControl* graph = ShowChannels({"Speed"});
    ASSERT_NE(nullptr, graph);
    graph->SetLinkZoom(false);
    Show({lap1});
    Paint(graph);
    // A new graph shows its whole lap.
    EXPECT_DOUBLE_EQ(1e6, graph->GetRangeAxis()->GetViewMin());
    EXPECT_DOUBLE_EQ(4e6, graph->GetRangeAxis()->GetViewMax());
    graph->GetRangeAxis()->SetViewRange(2e6, 3e6);   // 1 to 2 s into the lap

    struct Case {
        CRange* lap;
        double min, max;
    };
    const Case cases[] = {{lap2, 5e6, 6e6}, {lap3, 9e6, 10e6}, {lap1, 2e6, 3e6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.min);
        Show({c.lap});
        Paint(graph);
        EXPECT_DOUBLE_EQ(c.min, graph->GetRangeAxis()->GetViewMin());
        EXPECT_DOUBLE_EQ(c.max, graph->GetRangeAxis()->GetViewMax());
    }
}

TEST_F(GraphWindow, OverACursorThePointerIsTheGraphsOwn)
{
    // The graph's pointer: 32 x 32 with its hot spot on the line's left half.
    HCURSOR pointer = CXYCursor::GetDragPointer();
    ASSERT_NE(nullptr, pointer);
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(pointer, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(15u, info.xHotspot);
    EXPECT_EQ(15u, info.yHotspot);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);

    CXYControl* graph = ShowFlat({"Speed"});
    ASSERT_NE(nullptr, graph);
    const RECT& r = graph->GetRangeAxis()->GetRect();
    const RECT plot = graph->GetActiveGraph()->GetPlotRect();
    ClickAt(graph->GetWindow(), POINT{r.left + 400, (plot.top + plot.bottom) / 2});
    ASSERT_TRUE(PumpUntil([&] { return graph->GetCursor()->GetPixel() == r.left + 400; }));
    // Off the cursor and back onto it.
    POINT off{r.left + 600, (plot.top + plot.bottom) / 2}, on{r.left + 402, (plot.top + plot.bottom) / 2};
    ::ClientToScreen(graph->GetWindow(), &off);
    ::ClientToScreen(graph->GetWindow(), &on);
    INPUT away = MouseAt(off);
    ::SendInput(1, &away, sizeof(INPUT));
    ASSERT_TRUE(PumpUntil([&] { return ::GetCursor() != pointer; }));
    INPUT back = MouseAt(on);
    ::SendInput(1, &back, sizeof(INPUT));
    EXPECT_TRUE(PumpUntil([&] { return ::GetCursor() == pointer; }));
}

namespace {

// A session whose profile pads a range by a second on both sides.
class PaddingSession : public CTestSession {
public:
    bool GetDefaultTimeExtent(CRange* range, double& start, double& end) override
    {
        start = range->GetStartTime() - 1e6;
        end = range->GetEndTime() + 1e6;
        return true;
    }
};

} // namespace

TEST_F(GraphWindow, ShowingAllOfALapTakesTheProfilesDefaultExtent)
{
    std::vector<float> values(1000, 1.0f);
    log.Add("Speed", 100, values);
    CRangeGroup* laps = log.Group({{0, 3e6}, {3e6, 6e6}, {6e6, 10e6}});
    struct Case {
        IControlSession* session;
        double min, max;
    };
    PaddingSession padding;
    const Case cases[] = {
        {&tree.session, 3e6, 6e6},   // no profile extent: the lap itself
        {&padding, 2e6, 7e6},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.max);
        tree.sheets.session = test.session;
        CXYControl* graph = ShowChannels({"Speed"});
        ASSERT_NE(nullptr, graph);
        // All laps of the group make the full range; the second is Main.
        Show({laps->GetRanges()[1]});
        Paint(graph);
        CXYRangeAxis* axis = graph->GetRangeAxis();
        ASSERT_NE(nullptr, axis);
        EXPECT_DOUBLE_EQ(0.0, axis->GetFullMin());
        EXPECT_DOUBLE_EQ(test.min, axis->GetViewMin());
        EXPECT_DOUBLE_EQ(test.max, axis->GetViewMax());
        sheet->RemoveControl(graph);
        sheet->SetDataSourceName(L"");   // the next graph binds afresh
    }
    tree.sheets.session = &tree.session;
}

namespace {

// A session with formula symbols: it records each symbol drawn and gives
// the minimum and maximum their own colours.
class SymbolSession : public CTestSession {
public:
    static constexpr COLORREF kMinimumColor = RGB(255, 0, 255);
    static constexpr COLORREF kMaximumColor = RGB(0, 255, 255);
    struct Drawn {
        int symbol, x, y;
    };
    bool DrawFormulaSymbol(int symbol, HDC, int x, int y, bool) override
    {
        drawn.push_back({symbol, x, y});
        return true;
    }
    COLORREF GetFormulaSymbolColor(int symbol, bool) override
    {
        return symbol == 1 ? kMinimumColor : symbol == 2 ? kMaximumColor : RGB(255, 255, 255);
    }
    std::vector<int> Symbols() const
    {
        std::vector<int> symbols;
        for (const Drawn& d : drawn) symbols.push_back(d.symbol);
        return symbols;
    }
    std::vector<Drawn> drawn;
};

void MoveMouseTo(HWND window, POINT client)
{
    ::ClientToScreen(window, &client);
    INPUT input = MouseAt(client);
    ::SendInput(1, &input, sizeof(INPUT));
}

} // namespace

TEST_F(GraphWindow, HoveringAStatisticMarksItsSampleAndADoubleClickMovesTheCursorThere)
{
    SymbolSession session;
    tree.sheets.session = &session;
    // Flat at 50 but for the minimum at 3 s and the maximum at 7 s.
    std::vector<float> values(1001, 50.0f);
    values[300] = 5.0f;
    values[700] = 95.0f;
    log.Add("Speed", 100, values);
    CXYControl* graph = ShowChannels({"Speed"});
    ASSERT_NE(nullptr, graph);
    Show({log.All()});
    graph->GetSettings().SetShowKeyStats(true);
    Paint(graph);
    CXYGraph* pane = graph->GetActiveGraph();
    CXYKeyRow* row = pane->GetKey().GetRows().front().get();
    ASSERT_TRUE(row->statsValid);
    ASSERT_LT(row->minimumRect.left, row->minimumRect.right);
    ASSERT_LE(row->minimumRect.right, row->maximumRect.left);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    HWND window = graph->GetWindow();
    const RECT plot = pane->GetPlotRect();
    const int minimumX = ColumnOf(axis, 3e6), maximumX = ColumnOf(axis, 7e6);
    const int y = plot.bottom - 4;   // below the flat trace and the key

    MoveMouseTo(window, Centre(row->maximumRect));
    ASSERT_TRUE(PumpUntil([&] { return row->hover == tdgraph::kHoverMaximum; }));
    EXPECT_TRUE(PumpUntil([&] { return ::GetCursor() == ::LoadCursorW(nullptr, IDC_HAND); }));
    {
        CGraphPicture picture(graph);
        EXPECT_EQ(SymbolSession::kMaximumColor, picture.At(maximumX, y));
        EXPECT_NE(SymbolSession::kMinimumColor, picture.At(minimumX, y));
    }
    MoveMouseTo(window, Centre(row->minimumRect));
    ASSERT_TRUE(PumpUntil([&] { return row->hover == tdgraph::kHoverMinimum; }));
    {
        CGraphPicture picture(graph);
        EXPECT_EQ(SymbolSession::kMinimumColor, picture.At(minimumX, y));
        EXPECT_NE(SymbolSession::kMaximumColor, picture.At(maximumX, y));
    }
    // Off the key the marks go.
    MoveMouseTo(window, POINT{(plot.left + plot.right) / 2, y});
    ASSERT_TRUE(PumpUntil([&] { return row->hover == 0; }));

    // A double click on a statistic puts the cursor on its sample.
    DoubleClickAt(window, Centre(row->maximumRect));
    ASSERT_TRUE(PumpUntil([&] { return CursorTime(graph->GetCursor()) == 7e6; })) << CursorTime(graph->GetCursor());
    Paint(graph);
    DoubleClickAt(window, Centre(row->minimumRect));
    ASSERT_TRUE(PumpUntil([&] { return CursorTime(graph->GetCursor()) == 3e6; })) << CursorTime(graph->GetCursor());
    EXPECT_EQ(minimumX, graph->GetCursor()->GetPixel());
    tree.sheets.session = &tree.session;
}

TEST_F(GraphWindow, SymbolsAppearOnTheFirstRowOfTheKeyOnly)
{
    SymbolSession session;
    tree.sheets.session = &session;
    CXYControl* graph = ShowFlat({"Speed", "Throttle"});
    ASSERT_NE(nullptr, graph);
    graph->GetSettings().SetShowKeyStats(true);
    graph->SetShowDatum(true);
    Paint(graph);
    // Cursor, datum and difference only with a value at the datum: the
    // datum starts on the log's first sample, so all three show.
    const std::vector<int> expected{11, 12, 13, 1, 2, 5};
    EXPECT_EQ(expected, session.Symbols());
    // Each on the first row: vertically centred in it.
    CXYKeyRow* first = graph->GetActiveGraph()->GetKey().GetRows().front().get();
    for (const SymbolSession::Drawn& d : session.drawn) {
        EXPECT_EQ(first->nameRect.top + (first->nameRect.bottom - first->nameRect.top - 11) / 2, d.y) << d.symbol;
    }
    tree.sheets.session = &tree.session;
}

TEST_F(GraphWindow, TheKeysBlockShowsThePlotThroughIt)
{
    CXYControl* graph = ShowFlat({"Speed"});
    ASSERT_NE(nullptr, graph);
    graph->GetSettings().SetShowKeyValues(false);
    Paint(graph);
    CXYKeyRow* row = graph->GetActiveGraph()->GetKey().GetRows().front().get();
    // Left of the name, below the active-trace mark: the block alone.
    const POINT at{row->nameRect.left - 2, row->nameRect.bottom - 1};
    graph->SetShowDataLegend(false);
    COLORREF under = 0;
    {
        CGraphPicture picture(graph);
        under = picture.At(at.x, at.y);
    }
    graph->SetShowDataLegend(true);
    CGraphPicture picture(graph);
    const COLORREF block = graph->GetKindColor(kChnlegBackground, false);
    // Constant alpha 132 of 255 over what lies below.
    auto blend = [](int over, int under) { return (over * 132 + under * (255 - 132)) / 255; };
    const COLORREF seen = picture.At(at.x, at.y);
    EXPECT_NEAR(blend(GetRValue(block), GetRValue(under)), GetRValue(seen), 1);
    EXPECT_NEAR(blend(GetGValue(block), GetGValue(under)), GetGValue(seen), 1);
    EXPECT_NEAR(blend(GetBValue(block), GetBValue(under)), GetBValue(seen), 1);

    // The key's columns as measured with its font (Tahoma, 11 pixels): a
    // value 12 average characters wide, the name 28.
    LOGFONTW spec{};
    spec.lfHeight = -11;
    spec.lfWeight = FW_NORMAL;
    spec.lfCharSet = DEFAULT_CHARSET;
    spec.lfPitchAndFamily = FF_SWISS;
    ::wcscpy(spec.lfFaceName, L"Tahoma");
    platform::Font font;
    font.CreateFontIndirect(spec);
    platform::DC dc;
    dc.CreateCompatibleDC(nullptr);
    platform::ScopedSelectObject select(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    const CXYGraphKey& key = graph->GetActiveGraph()->GetKey();
    EXPECT_EQ(12 * metrics.tmAveCharWidth, key.GetValueWidth());
    EXPECT_EQ(28 * metrics.tmAveCharWidth, key.GetNameWidth());
}

TEST_F(GraphWindow, TheActiveOnlyKeyModeShowsTheActiveTraceOfTheActivePane)
{
    std::vector<float> values(1000, 1.0f);
    log.Add("Speed", 100, values);
    log.Add("Throttle", 100, values);
    log.Add("Brake", 100, values);
    CXYControl* graph = ShowChannels({"Speed", "Throttle"});
    ASSERT_NE(nullptr, graph);
    CXYGraph* second = graph->AddGraph();
    second->AddChannel(CQualifiedName("Brake"));
    Show({log.All()});
    graph->GetSettings().SetOverlapMode(true);
    graph->GetSettings().SetKeyMode(tdgraph::kKeyModeActiveOnly);
    sheet->SetActiveControl(graph);
    CXYGraph* first = graph->GetMainContainer()->GetGraphs().front();
    first->Activate();
    first->GetTraces()[1]->Activate();
    Paint(graph);
    // Only the active pane draws its key, and only its active trace's row.
    EXPECT_TRUE(first->GetDrawFlags() & tdgraph::kDrawKey);
    EXPECT_FALSE(second->GetDrawFlags() & tdgraph::kDrawKey);
    const auto& rows = first->GetKey().GetRows();
    EXPECT_FALSE(rows[0]->visible);
    EXPECT_TRUE(rows[1]->visible);
    // The visible row takes the first line of the data area.
    EXPECT_EQ(graph->GetMainContainer()->GetPlotRect().top, rows[1]->nameRect.top);

    // Over the pane's own plot instead of the data area; both settings kept.
    graph->GetSettings().SetKeyPos(0);
    CMemBlobStream stream;
    SaveControl(graph, stream);
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    int mode = -1, position = -1;
    EXPECT_TRUE(reader->ReadInt("KeyMode", mode));
    EXPECT_TRUE(reader->ReadInt("KeyPos", position));
    reader->Release();
    EXPECT_EQ(2, mode);
    EXPECT_EQ(0, position);
}

TEST_F(GraphWindow, TheFirstRowShowsTheSwatchesOfTheMainAndTheComparedLap)
{
    std::vector<float> values(1001, 2.0f);
    log.Add("Speed", 100, values);
    CRange* lap1 = log.Lap(1e6, 4e6, L"Lap 1");
    CRange* lap2 = log.Lap(4e6, 7e6, L"Lap 2");
    // The range key's entries for the two laps, in the session's colours.
    CRangeKeyItem mainItem(nullptr, lap1, CRangeKeyItem::kMain);
    CRangeKeyItem comparedItem(nullptr, lap2, CRangeKeyItem::kReference);
    mainItem.UpdateColors(&tree.session.rangeKeys);
    comparedItem.UpdateColors(&tree.session.rangeKeys);
    auto answer = [](CRange* range, CRangeKeyItem* item) {
        return [range, item](int, void* data) {
            auto* query = static_cast<CRLDataPort::RangeKeyQuery*>(data);
            if (query->range == range) query->result = item;
        };
    };
    data->main.m_getRangeKeyItem = answer(lap1, &mainItem);
    data->reference.m_getRangeKeyItem = answer(lap2, &comparedItem);
    CXYControl* graph = ShowChannels({"Speed"});
    ASSERT_NE(nullptr, graph);
    data->SetReference({lap2});
    Show({lap1});
    Paint(graph);
    CXYKeyRow* row = graph->GetActiveGraph()->GetKey().GetRows().front().get();
    EXPECT_EQ(&mainItem, row->a.swatch);
    EXPECT_EQ(&comparedItem, row->b.swatch);
    // Each swatch is an 11-pixel square in its entry's colour (its corners
    // clear of the one-letter label), the compared one right of the main one.
    CGraphPicture picture(graph);
    auto square = [&](COLORREF color, int fromX) {
        for (int x = fromX; x + 10 < picture.width; ++x) {
            for (int y = row->nameRect.top; y + 10 < row->nameRect.bottom + 2; ++y) {
                if (picture.At(x, y) == color && picture.At(x + 10, y) == color && picture.At(x, y + 10) == color &&
                    picture.At(x + 10, y + 10) == color && picture.At(x - 1, y) != color)
                    return x;
            }
        }
        return -1;
    };
    const int mainX = square(mainItem.GetColor(0), row->nameRect.right);
    ASSERT_GE(mainX, row->nameRect.right);
    EXPECT_GT(square(comparedItem.GetColor(0), mainX + 11), mainX);
    data->main.m_getRangeKeyItem = nullptr;
    data->reference.m_getRangeKeyItem = nullptr;
}

TEST_F(GraphWindow, DoubleClickingTheNameOfAPanesLastTraceRemovesTheTraceAndThePane)
{
    std::vector<float> values(1000, 1.0f);
    log.Add("Speed", 100, values);
    log.Add("Throttle", 100, values);
    log.Add("Brake", 100, values);
    CXYControl* graph = ShowChannels({"Speed", "Throttle"});
    ASSERT_NE(nullptr, graph);
    graph->AddGraph()->AddChannel(CQualifiedName("Brake"));
    Show({log.All()});
    Paint(graph);
    const auto& panes = graph->GetMainContainer()->GetGraphs();
    ASSERT_EQ(2u, panes.size());
    CXYGraph* top = panes[0];
    CXYGraph* bottom = panes[1];
    // A name of a pane with two traces: that trace goes, the pane stays.
    DoubleClickAt(graph->GetWindow(), Centre(top->GetKey().GetRows()[1]->nameRect));
    ASSERT_TRUE(PumpUntil([&] { return top->GetTraces().size() == 1; }));
    EXPECT_EQ(2u, graph->GetMainContainer()->GetGraphs().size());
    Paint(graph);
    // The last trace of the other pane: the pane goes too.
    DoubleClickAt(graph->GetWindow(), Centre(bottom->GetKey().GetRows()[0]->nameRect));
    ASSERT_TRUE(PumpUntil([&] { return graph->GetMainContainer()->GetGraphs().size() == 1; }));
    EXPECT_EQ(top, graph->GetMainContainer()->GetGraphs().front());
}

TEST_F(GraphWindow, KeysRunTheGraphCommands)
{
    for (const char* name : {"Speed", "Throttle", "Gear"}) log.Add(name, 100, std::vector<float>(1000, 1.0f));
    CXYControl* graph = ShowChannels({"Speed", "Throttle"});
    ASSERT_NE(nullptr, graph);
    CXYGraph* first = graph->GetActiveGraph();
    CXYGraph* second = graph->AddGraph();
    second->AddChannel(CQualifiedName("Gear"));
    Show({log.All()});
    Paint(graph);
    first->Activate();
    first->GetTraces()[0]->Activate();
    graph->SetFocus();
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, axis);
    CActionList* actions = graph->GetActions();
    auto checked = [&](int id) { return actions->FindAction(id)->IsChecked(); };
    auto active = [&] { return graph->GetActiveTrace()->GetChannelName().GetNameA(); };
    auto view = [&](double min, double max) {
        return std::fabs(axis->GetViewMin() - min) < 1e-3 && std::fabs(axis->GetViewMax() - max) < 1e-3;
    };
    const double values = first->GetVerticalAxis()->GetViewSpan();
    auto valueSpan = [&](double factor) {
        return std::fabs(first->GetVerticalAxis()->GetViewSpan() - values * factor) < values * 1e-6;
    };
    struct Step {
        const char* what;
        std::initializer_list<WORD> keys;
        std::function<bool()> done;
    };
    const Step steps[] = {
        {"G overlaps", {'G'}, [&] { return graph->GetSettings().GetOverlapMode() && checked(tdgraph::kCmdOverlappedGroups); }},
        {"G tiles", {'G'}, [&] { return !graph->GetSettings().GetOverlapMode() && !checked(tdgraph::kCmdOverlappedGroups); }},
        {"S draws points", {'S'}, [&] { return graph->GetSettings().GetTraceStyle() == 2; }},
        {"S draws lines", {'S'}, [&] { return graph->GetSettings().GetTraceStyle() == 0; }},
        {"D shows the datum", {'D'}, [&] { return graph->GetShowDatum() && checked(tdgraph::kCmdShowDatum); }},
        {"D hides it", {'D'}, [&] { return !graph->GetShowDatum() && !checked(tdgraph::kCmdShowDatum); }},
        {"M measures", {'M'}, [&] { return graph->GetSettings().GetShowKeyStats() && checked(tdgraph::kCmdShowMeasurements); }},
        {"M stops", {'M'}, [&] { return !graph->GetSettings().GetShowKeyStats(); }},
        // The cursor stands at 0 s: zooms keep it at the left edge.
        {"Up zooms in", {VK_UP}, [&] { return view(0, 7.5e6); }},
        {"Down zooms out", {VK_DOWN}, [&] { return view(0, 9.375e6); }},
        {"F2 shows all", {VK_F2}, [&] { return view(0, 10e6); }},
        // The values' span shrinks by the zoom step about the value at the
        // cursor, and grows by it about the middle.
        {"Alt+Up zooms the values in", {VK_MENU, VK_UP}, [&] { return valueSpan(0.75); }},
        {"Alt+Down zooms them out", {VK_MENU, VK_DOWN}, [&] { return valueSpan(0.75 * 1.25); }},
        {"E shows the status strip", {'E'}, [&] { return graph->GetStrips().GetShowBitChannels() && checked(tdgraph::kCmdShowStatus); }},
        {"E hides it", {'E'}, [&] { return !graph->GetStrips().GetShowBitChannels() && !checked(tdgraph::kCmdShowStatus); }},
        {"F3 shows the variance", {VK_F3}, [&] { return graph->GetStrips().GetVarianceMode() == 2 && checked(tdgraph::kCmdShowVariance); }},
        {"F3 hides it", {VK_F3}, [&] { return graph->GetStrips().GetVarianceMode() == 0 && !checked(tdgraph::kCmdShowVariance); }},
        {"PgDn steps on", {VK_NEXT}, [&] { return std::string("Throttle") == active(); }},
        {"PgDn goes on to the next pane", {VK_NEXT}, [&] { return graph->GetActiveGraph() == second; }},
        {"PgDn wraps to the first pane", {VK_NEXT}, [&] { return graph->GetActiveGraph() == first; }},
        {"PgUp steps back in the pane", {VK_PRIOR}, [&] { return std::string("Speed") == active(); }},
        {"PgUp goes back to the last pane", {VK_PRIOR}, [&] { return std::string("Gear") == active(); }},
        {"Ctrl+H hides", {VK_CONTROL, 'H'}, [&] { return !graph->GetActiveTrace()->IsVisible() && checked(tdgraph::kCmdHideTrace); }},
        {"Y cycles the cursor style", {'Y'}, [&] { return graph->GetCursor()->GetStyle() == tdgraph::kStyleTickLineActive; }},
        {"Y again", {'Y'}, [&] { return graph->GetCursor()->GetStyle() == tdgraph::kStyleCross && graph->GetDatum()->GetStyle() == tdgraph::kStyleCross; }},
        {"Ctrl+Del takes the last trace and its pane", {VK_CONTROL, VK_DELETE}, [&] { return graph->GetMainContainer()->GetGraphCount() == 1; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        PressKeys(step.keys);
        EXPECT_TRUE(PumpKeysUntil(step.done));
    }
    EXPECT_EQ(std::string("Speed"), active());

    // Pans move a twentieth of the axis: n columns' worth of time.
    PressKeys({VK_UP});
    ASSERT_TRUE(PumpKeysUntil([&] { return view(0, 7.5e6); }));
    const int n = static_cast<int>(std::lround((axis->GetPixelLength() + 1) * 0.05));
    const double perPixel = 7.5e6 / axis->GetPixelLength();
    PressKeys({VK_SHIFT, VK_RIGHT});
    EXPECT_TRUE(PumpKeysUntil([&] { return view(n * perPixel, n * perPixel + 7.5e6); }));
    PressKeys({'B'});
    EXPECT_TRUE(PumpKeysUntil([&] { return view(0, 7.5e6); }));

    // Zooming in stops before the span would be 10 ms or less.
    for (int i = 0; i < 100; ++i) graph->HandleAction(tdgraph::kCmdZoomIn);
    EXPECT_GT(axis->GetViewSpan(), tdgraph::kMinimumTimeSpan);
    EXPECT_LE(axis->GetViewSpan() * 0.75, tdgraph::kMinimumTimeSpan);
}

TEST_F(GraphWindow, TheComponentMenuGroupsTheCommandsAndNamesTheActiveChannel)
{
    CXYControl* graph = ShowFlat({"Speed", "Throttle"});
    ASSERT_NE(nullptr, graph);
    CVxlPopupMenu* menu = graph->GetControlMenu();
    auto indexOf = [menu](CVxlMenu* entry) {
        for (int i = 0; i < menu->GetItemCount(); ++i)
            if (menu->GetItem(i) == entry) return i;
        return -1;
    };
    const wchar_t* const popups[] = {L"&Display", L"Active C&hannel", L"&Cursor", L"&Zoom", L"Pa&n", L"Data O&ffset"};
    int last = -1;
    for (const wchar_t* text : popups) {
        CVxlPopupMenu* popup = menu->FindPopupByText(text);
        ASSERT_NE(nullptr, popup) << text;
        const int position = indexOf(popup);
        EXPECT_GT(position, last) << text;
        last = position;
    }
    CVxlMenuItem* exportItem = menu->FindItemByCommand(tdgraph::kCmdExportData);
    ASSERT_NE(nullptr, exportItem);
    EXPECT_GT(indexOf(exportItem), last);
    EXPECT_TRUE(exportItem->IsEnabled());

    // The zoom popup in its order; what is not built yet stays disabled.
    CVxlPopupMenu* zoom = menu->FindPopupByText(L"&Zoom");
    const int zoomOrder[] = {tdgraph::kCmdZoomWindow,     tdgraph::kCmdZoomToCursors,    tdgraph::kCmdZoomIn,
                             tdgraph::kCmdZoomOut,        tdgraph::kCmdZoomFullOut,      tdgraph::kCmdZoomDefault,
                             tdgraph::kCmdVerticalZoomIn, tdgraph::kCmdVerticalZoomOut, tdgraph::kCmdVerticalZoomFullOut};
    ASSERT_EQ(9, zoom->GetItemCount());
    for (int i = 0; i < 9; ++i) EXPECT_EQ(zoomOrder[i], zoom->GetItem(i)->AsMenuItem()->GetCommandId()) << i;
    EXPECT_TRUE(zoom->GetItem(0)->IsEnabled());
    EXPECT_TRUE(zoom->GetItem(5)->IsEnabled());
    EXPECT_TRUE(zoom->GetItem(2)->IsEnabled());

    // Opening brings the active channel's title and the arrangement checks.
    graph->GetActiveGraph()->GetTraces()[1]->Activate();
    graph->GetSettings().SetOverlapMode(true);
    menu->FireOpening();
    CVxlPopupMenu* active = menu->FindPopupByText(L"Active C&hannel");
    EXPECT_EQ(L"@Throttle (100.000 Hz)", tstring(active->GetItem(0)->AsMenuItem()->GetAction()->GetLabel()));
    CActionList* actions = graph->GetActions();
    EXPECT_TRUE(actions->FindAction(tdgraph::kCmdOverlap)->IsChecked());
    EXPECT_FALSE(actions->FindAction(tdgraph::kCmdTile)->IsChecked());
    EXPECT_TRUE(actions->FindAction(tdgraph::kCmdRemoveTrace)->IsEnabled());
    EXPECT_TRUE(actions->FindAction(tdgraph::kCmdTraceProperties)->IsEnabled());
    EXPECT_FALSE(actions->FindAction(tdgraph::kCmdChannelStatus)->IsEnabled());   // a logged channel

    // The keys' trace menu: the title, then the trace commands in order.
    CVxlPopupMenu* traceMenu = graph->GetTraceMenu();
    const int traceOrder[] = {tdgraph::kCmdHideTrace,       tdgraph::kCmdRemoveTrace,   tdgraph::kCmdEditMaths,
                              tdgraph::kCmdChannelStatus,   tdgraph::kCmdFilter,        tdgraph::kCmdScaleOffset,
                              tdgraph::kCmdZeroAtCursor,    tdgraph::kCmdPreviousTrace, tdgraph::kCmdNextTrace,
                              tdgraph::kCmdTraceProperties};
    ASSERT_EQ(11, traceMenu->GetItemCount());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(traceOrder[i], traceMenu->GetItem(i + 1)->AsMenuItem()->GetCommandId()) << i;
    graph->UpdateTraceMenu(traceMenu, nullptr);
    EXPECT_EQ(L"@", tstring(traceMenu->GetItem(0)->AsMenuItem()->GetAction()->GetLabel()));
    EXPECT_FALSE(actions->FindAction(tdgraph::kCmdRemoveTrace)->IsEnabled());

    // Esc outside zoom-window mode is left to whoever is above the graph.
    EXPECT_FALSE(actions->FindAction(tdgraph::kCmdCloseDockWindow)->Execute());
}

TEST_F(GraphWindow, TheDatumIsPlacedSwappedAndZoomedToByKeys)
{
    CXYControl* graph = ShowFlat({"Speed"});
    ASSERT_NE(nullptr, graph);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, axis);
    CXYCursor* cursor = graph->GetCursor();
    CXYCursor* datum = graph->GetDatum();
    CActionList* actions = graph->GetActions();
    EXPECT_FALSE(actions->FindAction(tdgraph::kCmdSwapCursors)->IsEnabled());
    graph->SetFocus();
    cursor->GetSnapper()->SnapToPixel(axis->GetRect().left + 100);
    const double first = CursorTime(cursor);
    PressKeys({VK_SPACE});
    ASSERT_TRUE(PumpKeysUntil([&] { return graph->GetShowDatum(); }));
    EXPECT_DOUBLE_EQ(first, CursorTime(datum));
    EXPECT_TRUE(actions->FindAction(tdgraph::kCmdSwapCursors)->IsEnabled());
    cursor->GetSnapper()->SnapToPixel(axis->GetRect().left + 300);
    const double second = CursorTime(cursor);
    ASSERT_LT(first, second);
    PressKeys({'X'});
    EXPECT_TRUE(PumpKeysUntil([&] { return CursorTime(cursor) == first && CursorTime(datum) == second; }));
    PressKeys({'Z'});
    EXPECT_TRUE(PumpKeysUntil([&] { return axis->GetViewMin() == first && axis->GetViewMax() == second; }));
    PressKeys({'D'});
    EXPECT_TRUE(PumpKeysUntil([&] { return !graph->GetShowDatum(); }));
    EXPECT_FALSE(actions->FindAction(tdgraph::kCmdZoomToCursors)->IsEnabled());
}

TEST_F(GraphWindow, TheToolBarCarriesTheDatumZoomAndOffsetButtons)
{
    CXYControl* graph = ShowFlat({"Speed"});
    ASSERT_NE(nullptr, graph);
    CVxlToolBar* bar = graph->GetControlBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_STREQ(L"Tools", bar->GetLabel());
    EXPECT_EQ(1, bar->GetStretchX());
    struct Button {
        int id;
        bool breakAfter;
    };
    const Button buttons[] = {{kCmdProperties, true},
                              {tdgraph::kCmdShowVariance, false},
                              {tdgraph::kCmdShowDatum, true},
                              {tdgraph::kCmdZoomWindow, false},
                              {tdgraph::kCmdZoomToCursors, true},
                              {tdgraph::kCmdZoomIn, false},
                              {tdgraph::kCmdZoomOut, false},
                              {tdgraph::kCmdZoomFullOut, false},
                              {tdgraph::kCmdZoomDefault, true},
                              {tdgraph::kCmdVerticalZoomIn, false},
                              {tdgraph::kCmdVerticalZoomOut, false},
                              {tdgraph::kCmdVerticalZoomFullOut, true},
                              {tdgraph::kCmdShowOffsetAxis, true}};
    ASSERT_EQ(13, bar->GetButtonCount());
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(buttons[i].id, bar->GetButton(i)->GetAction()->GetId()) << i;
        EXPECT_EQ(buttons[i].breakAfter, bar->GetButton(i)->GetBreakAfter()) << i;
    }
    EXPECT_EQ(bar, graph->GetControlBar());   // made once
}
