// The parts of a time/distance graph that the user drags: the offset axes
// that appear for a range with a large offset, the handles at the ends of
// the scroll strips' thumbs, the edge handles of overlapped panes and the
// zoom frame. Real windows, real mouse input where a person would drag;
// expected values worked out here from the rectangles and views.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GraphFixture.h"
#include "data/markers/OffsetRange.h"
#include "display/colors/ColorScheme.h"
#include "display/rangekey/RangeKey.h"
#include "tdgraph/axes/VerticalAxis.h"
#include "tdgraph/axes/ZoomSizer.h"
#include "tdgraph/panes/PaneLayout.h"
#include "tdgraph/panes/PaneSizers.h"

namespace {

constexpr double kLogEnd = 10e6;   // ten seconds

// Where the pointer lands for a client point: input coordinates are scaled
// to the screen, which may put it a pixel off.
POINT Landing(HWND window, POINT client)
{
    POINT screen = client;
    ::ClientToScreen(window, &screen);
    INPUT move = MouseAt(screen);
    ::SendInput(1, &move, sizeof(INPUT));
    ::Sleep(20);
    POINT at{};
    ::GetCursorPos(&at);
    ::ScreenToClient(window, &at);
    return at;
}

class AxisDrags : public GraphSheet {
protected:
    // One graph over the whole canvas with one pane per channel.
    CXYControl* PanesFor(std::initializer_list<const char*> names)
    {
        CXYControl* graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
        if (!graph) return nullptr;
        for (const char* name : names) graph->AddGraph()->AddChannel(CQualifiedName(name));
        return graph;
    }
    void Show(std::vector<CRange*> main)
    {
        data->SetMain(std::move(main));
        SetSource();
        Pump();
    }
    static void Paint(CXYControl* graph) { CGraphPicture picture(graph); }
    // A press, moves and a release sent to the window as the mouse would.
    static void SendDrag(HWND window, POINT from, std::initializer_list<POINT> moves, bool release = true)
    {
        ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        POINT last = from;
        for (POINT p : moves) {
            ::SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
            last = p;
        }
        if (release) ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(last.x, last.y));
    }

    // A graph over the whole log with its own zoom (not linked) and the zoom
    // frame, the zoom range being the one given.
    CXYControl* ZoomFrameGraph(CXYHorizontalZoomSizer*& frame, CRange* zoom)
    {
        log.Add("Speed", 100, std::vector<float>(1000, 3.0f));
        CXYControl* graph = PanesFor({"Speed"});
        if (!graph) return nullptr;
        graph->SetLinkZoom(false);
        frame = graph->GetNavigator().AddZoomSizer();
        data->zoom.SetValue(nullptr, zoom);
        Show({log.All()});
        return graph;
    }

    CTestLog log{kLogEnd};
};

// Lap 1 shown with an offset of -1.5 s, lap 2 to compare it with.
class ComparedLaps : public AxisDrags {
protected:
    ComparedLaps() { shifted.SetTimeOffset(-1.5e6); }
    static CRange* SpeedAndLaps(CTestLog& log)
    {
        log.Add("Speed", 100, std::vector<float>(1000, 3.0f));
        return log.Lap(1e6, 4e6, L"Lap 1");
    }
    // The worksheet's active graph over lap 1, lap 2 its reference.
    CXYControl* CompareLaps(bool overlaysOff = false)
    {
        CXYControl* graph = PanesFor({"Speed"});
        if (!graph) return nullptr;
        if (overlaysOff) graph->SetEnableOverlays(0);
        Show({&shifted});
        sheet->SetActiveControl(graph);
        data->SetReference({&compared});
        Pump();
        Paint(graph);
        return graph;
    }

    CRange* lap1 = SpeedAndLaps(log);
    CRange* lap2 = log.Lap(5e6, 8e6, L"Lap 2");
    COffsetRange shifted{lap1->GetStartMarker(), lap1->GetEndMarker(), L"Lap 1"};
    COffsetRange compared{lap2->GetStartMarker(), lap2->GetEndMarker(), L"Lap 2"};
};

} // namespace

TEST_F(AxisDrags, ALargeOffsetShowsTheOffsetAxisWhoseDragMovesTheOffset)
{
    log.Add("Speed", 100, std::vector<float>(1000, 3.0f));
    CRange* lap = log.Lap(2e6, 6e6, L"Lap 1");
    COffsetRange shifted(lap->GetStartMarker(), lap->GetEndMarker(), L"Lap 1");
    CXYControl* graph = PanesFor({"Speed"});
    ASSERT_NE(nullptr, graph);
    sheet->SetActiveControl(graph);
    Show({&shifted});
    Paint(graph);
    EXPECT_FALSE(graph->GetNavigator().GetShowOffsetAxis());
    EXPECT_EQ(nullptr, graph->GetNavigator().GetMainOffsetAxis());
    const RECT paneArea = graph->GetMainContainer()->GetRect();
    CXYRangeAxis* main = graph->GetRangeAxis();
    ASSERT_NE(nullptr, main);
    const int band = main->GetRect().bottom - main->GetRect().top;
    ASSERT_GT(band, 0);

    // 99 microseconds is no large offset; 250 ms is, and the graph is the
    // worksheet's active component: the offset axis appears by itself.
    shifted.SetTimeOffset(99);
    Pump();
    EXPECT_FALSE(graph->GetNavigator().GetShowOffsetAxis());
    shifted.SetTimeOffset(250000);
    ASSERT_TRUE(PumpUntil([&] { return graph->GetNavigator().GetShowOffsetAxis(); }));
    Paint(graph);
    main = graph->GetRangeAxis();
    CXYRangeAxis* offset = graph->GetNavigator().GetMainOffsetAxis();
    ASSERT_NE(nullptr, offset);
    EXPECT_EQ(main, offset->GetParent());
    EXPECT_TRUE(graph->GetRoot().HasChild(offset));
    // The main axis keeps showing the lap from its moved start.
    EXPECT_DOUBLE_EQ(2.25e6, main->GetViewMin());
    EXPECT_DOUBLE_EQ(6.25e6, main->GetViewMax());
    EXPECT_DOUBLE_EQ(0, main->GetOriginOffset());
    // The panes give up one axis band; the offset axis takes it below the axis.
    EXPECT_EQ(paneArea.bottom - band, graph->GetMainContainer()->GetRect().bottom);
    const RECT o = offset->GetRect(), m = main->GetRect();
    EXPECT_EQ(m.bottom, o.top);
    EXPECT_EQ(m.bottom + band, o.bottom);
    EXPECT_EQ(m.left, o.left);
    EXPECT_EQ(m.right, o.right);
    // It spans the main axis's interval and counts from the lap's own start.
    EXPECT_DOUBLE_EQ(250000, offset->GetOriginOffset());
    EXPECT_DOUBLE_EQ(main->GetViewMin() - main->GetOrigin(), offset->GetViewMin() - offset->GetOrigin());
    EXPECT_DOUBLE_EQ(main->GetViewSpan(), offset->GetViewSpan());
    EXPECT_EQ(L"+0.25", offset->FormatOffset());

    // Dragging the offset axis 50 columns right takes 50 columns' worth of
    // time off the offset (whole microseconds); the lap moves, the view
    // stays on it.
    const double perColumn = offset->GetViewSpan() / offset->GetPixelLength();
    const POINT from = Centre(o);
    const int columns = Landing(graph->GetWindow(), POINT{from.x + 50, from.y}).x - Landing(graph->GetWindow(), from).x;
    const double expected = std::nearbyint(250000 - columns * perColumn);
    std::thread hand = Drag(graph->GetWindow(), from, POINT{from.x + 50, from.y});
    const bool moved = PumpUntil([&] { return shifted.GetTimeOffset() == expected; });
    hand.join();
    Pump();
    ASSERT_TRUE(moved) << shifted.GetTimeOffset() << " against " << expected;
    Paint(graph);
    EXPECT_DOUBLE_EQ(2e6 + expected, graph->GetRangeAxis()->GetViewMin());
    EXPECT_DOUBLE_EQ(expected, graph->GetNavigator().GetMainOffsetAxis()->GetOriginOffset());

    // Back under 100 microseconds the axis stays until the graph decides
    // again, which hides it and gives the panes their band back.
    shifted.SetTimeOffset(40);
    Pump();
    Paint(graph);
    EXPECT_TRUE(graph->GetNavigator().GetShowOffsetAxis());
    graph->OnOverlaysChanged();
    Paint(graph);
    EXPECT_FALSE(graph->GetNavigator().GetShowOffsetAxis());
    EXPECT_EQ(nullptr, graph->GetNavigator().GetMainOffsetAxis());
    EXPECT_FALSE(graph->GetRoot().HasChild(offset));
    EXPECT_EQ(paneArea.bottom, graph->GetMainContainer()->GetRect().bottom);

    // A graph that is not the active component shows no offset axis.
    sheet->SetActiveControl(nullptr);
    shifted.SetTimeOffset(500000);
    Pump();
    Paint(graph);
    EXPECT_FALSE(graph->GetNavigator().GetShowOffsetAxis());
    // Changing the Main range list builds the offset axes anew.
    sheet->SetActiveControl(graph);
    graph->GetNavigator().SetShowOffsetAxis(true);
    Show({&shifted});
    Paint(graph);
    ASSERT_NE(nullptr, graph->GetNavigator().GetMainOffsetAxis());
    EXPECT_EQ(graph->GetRangeAxis(), graph->GetNavigator().GetMainOffsetAxis()->GetParent());
    EXPECT_EQ(L"+0.50", graph->GetNavigator().GetMainOffsetAxis()->FormatOffset());
}

TEST_F(AxisDrags, DraggingTheMainAxisPansWithThePointer)
{
    log.Add("Speed", 100, std::vector<float>(1000, 3.0f));
    CXYControl* graph = PanesFor({"Speed"});
    ASSERT_NE(nullptr, graph);
    Show({log.All()});
    Paint(graph);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, axis);
    axis->SetViewRange(4e6, 6e6);
    Paint(graph);
    // 50 columns right shows 50 columns' worth earlier; the span is kept.
    const double perColumn = axis->GetViewSpan() / axis->GetPixelLength();
    const POINT from = Centre(axis->GetRect());
    SendDrag(graph->GetWindow(), from, {POINT{from.x + 20, from.y}, POINT{from.x + 50, from.y}});
    EXPECT_NEAR(4e6 - 50 * perColumn, axis->GetViewMin(), 1e-3);
    EXPECT_NEAR(2e6, axis->GetViewSpan(), 1e-3);
    // Never before the data's start.
    SendDrag(graph->GetWindow(), from, {POINT{from.x + 5000, from.y}});
    EXPECT_DOUBLE_EQ(0, axis->GetViewMin());
    EXPECT_NEAR(2e6, axis->GetViewMax(), 1e-3);
}

TEST_F(AxisDrags, TheScrollStripsEndHandlesResizeTheViewAndKeepTheOtherEnd)
{
    log.Add("Speed", 100, std::vector<float>(1000, 3.0f));
    CXYControl* graph = PanesFor({"Speed"});
    ASSERT_NE(nullptr, graph);
    graph->GetSettings().SetShowXAxisScrollBar(true);
    Show({log.All()});
    Paint(graph);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, axis);
    axis->SetViewRange(2e6, 4e6);
    Paint(graph);
    CDataPortRef follower(L"Book:Sheet:Graph", "Zoom", kRangePort);
    ASSERT_TRUE(follower.Connect(&tree.root, nullptr));

    // Inside the strip's frame the thumb spans the second and third tenths.
    CXYHorizontalAxisSizer* strip = graph->GetHorizontalAxisSizer();
    const RECT s = strip->GetStripRect();
    const int work = s.right - s.left - 2;
    const RECT thumb = strip->GetThumbRect();
    EXPECT_EQ(s.left + 1 + work * 2 / 10, thumb.left);
    EXPECT_EQ(s.left + 1 + work * 4 / 10, thumb.right);
    ASSERT_TRUE(strip->HandlesShown());
    const int y = (s.top + s.bottom) / 2;
    EXPECT_EQ(CXYAxisSizer::kStartHandle, strip->HitPart(POINT{thumb.left + 3, y}));
    EXPECT_EQ(CXYAxisSizer::kThumb, strip->HitPart(POINT{(thumb.left + thumb.right) / 2, y}));
    EXPECT_EQ(CXYAxisSizer::kEndHandle, strip->HitPart(POINT{thumb.right - 3, y}));

    // The right handle, dragged 120 columns right: the view's end goes to
    // the value under the pointer, its start stays.
    const POINT from{thumb.right - 4, y}, to{thumb.right + 116, y};
    const double end = (Landing(graph->GetWindow(), to).x - s.left) * kLogEnd / (s.right - s.left);
    std::thread hand = Drag(graph->GetWindow(), from, to);
    const bool resized = PumpUntil([&] { return std::fabs(axis->GetViewMax() - end) < 1e-3; });
    hand.join();
    Pump();
    ASSERT_TRUE(resized) << axis->GetViewMax() << " against " << end;
    EXPECT_DOUBLE_EQ(2e6, axis->GetViewMin());
    CRange* zoom = nullptr;
    ASSERT_TRUE(static_cast<CRangeDataPort*>(follower.GetPort())->GetValue(&zoom));
    EXPECT_DOUBLE_EQ(2e6, zoom->GetStartTime());
    EXPECT_NEAR(end, zoom->GetEndTime(), 1e-3);

    // The left handle towards the right end: refused while the thumb would
    // be shorter than 24 columns, taken once it is not.
    Paint(graph);
    const RECT wide = strip->GetThumbRect();
    const double before = axis->GetViewMin();
    const int tooFar = wide.right - 20;
    const int allowed = wide.right - 40;
    SendDrag(graph->GetWindow(), POINT{wide.left + 2, y}, {POINT{tooFar, y}}, false);
    EXPECT_DOUBLE_EQ(before, axis->GetViewMin());
    ::SendMessageW(graph->GetWindow(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(allowed, y));
    ::SendMessageW(graph->GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(allowed, y));
    EXPECT_NEAR((allowed - s.left) * kLogEnd / (s.right - s.left), axis->GetViewMin(), 1e-3);
    EXPECT_NEAR(end, axis->GetViewMax(), 1e-3);
    follower.Disconnect(nullptr);
}

TEST_F(AxisDrags, ThePanesValueStripHandlesResizeItsScale)
{
    log.Add("Speed", 100, Sawtooth());
    CXYControl* graph = PanesFor({"Speed"});
    ASSERT_NE(nullptr, graph);
    Show({log.All()});
    sheet->SetActiveControl(graph);
    Paint(graph);
    CXYGraph* pane = graph->GetActiveGraph();
    ASSERT_TRUE(pane->IsActivePane());
    CXYVerticalAxis* axis = pane->GetVerticalAxis();
    const double full = axis->GetFullMin();
    axis->SetViewRange(full + 30, full + 50);
    Paint(graph);
    CXYVerticalAxisSizer* strip = pane->GetAxisSizer();
    const RECT s = strip->GetStripRect();
    const RECT thumb = strip->GetThumbRect();
    ASSERT_TRUE(strip->HandlesShown());
    // The thumb is framed in the "Component detail" colour, as the
    // horizontal strip's is.
    const COLORREF detail = graph->GetKindColor(kCptForeground2, false);
    ASSERT_NE(graph->GetKindColor(kCptForeground, false), detail);
    EXPECT_EQ(detail, CGraphPicture(graph).At(thumb.left, (thumb.top + thumb.bottom) / 2));
    // Over the tiled active pane's thumb the pointer is a hand.
    EXPECT_TRUE(pane->GetCurrentSizer()->OnSetCursor(Centre(thumb)));
    EXPECT_EQ(::LoadCursorW(nullptr, IDC_HAND), ::GetCursor());
    const int x = (s.left + s.right) / 2;
    // The top handle holds the maximum: dragged up 40 rows it takes the
    // value there; the minimum stays.
    const int to = thumb.top + 3 - 40;
    SendDrag(graph->GetWindow(), POINT{x, thumb.top + 3}, {POINT{x, thumb.top - 10}, POINT{x, to}});
    EXPECT_NEAR(full + (s.bottom - to) * axis->GetFullSpan() / (s.bottom - s.top), axis->GetViewMax(), 1e-6);
    EXPECT_NEAR(full + 30, axis->GetViewMin(), 1e-9);
    // A double click on the thumb shows the whole scale again.
    Paint(graph);
    pane->GetCurrentSizer()->OnLButtonDblClk(Centre(strip->GetThumbRect()), 0);
    EXPECT_DOUBLE_EQ(axis->GetFullMin(), axis->GetViewMin());
    EXPECT_DOUBLE_EQ(axis->GetFullMax(), axis->GetViewMax());

    // The scale shrinks to a sliver in the middle of a drag of the bottom
    // handle (its data changed): the thumb's length against it overflows,
    // and the view stays as it was rather than jump.
    axis->SetViewRange(full + 30, full + 50);
    Paint(graph);
    const RECT again = strip->GetThumbRect();
    ::SendMessageW(graph->GetWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, again.bottom - 3));
    axis->SetFullRange(0, 1e-307);
    ::SendMessageW(graph->GetWindow(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, again.bottom + 20));
    ::SendMessageW(graph->GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(x, again.bottom + 20));
    EXPECT_DOUBLE_EQ(full + 30, axis->GetViewMin());
    EXPECT_DOUBLE_EQ(full + 50, axis->GetViewMax());
}

TEST_F(AxisDrags, OnlyTheActivePaneOfTheActiveGraphShowsItsValueStrip)
{
    log.Add("Speed", 100, std::vector<float>(1000, 2.0f));
    log.Add("Gear", 100, std::vector<float>(1000, 3.0f));
    CXYControl* graph = PanesFor({"Speed", "Gear"});
    ASSERT_NE(nullptr, graph);
    Show({log.All()});
    CXYGraphContainer* panes = graph->GetMainContainer();
    CXYGraph* a = panes->GetGraphs()[0];
    CXYGraph* b = panes->GetGraphs()[1];
    ASSERT_TRUE(a->GetActiveTrace() && b->GetActiveTrace());
    const COLORREF detail = graph->GetKindColor(kCptForeground2, false);
    // Pixels of the strip colour inside a pane's strip.
    auto stripPixels = [&](const CGraphPicture& picture, CXYGraph* pane) {
        const RECT s = pane->GetAxisSizer()->GetStripRect();
        int n = 0;
        for (int y = s.top; y < s.bottom; ++y)
            for (int x = s.left; x < s.right; ++x) n += picture.At(x, y) == detail;
        return n;
    };
    struct Case {
        const char* what;
        IControl* active;   // the worksheet's active component
        CXYGraph* pane;     // the graph's active pane
        bool aShown, bShown;
    };
    const Case cases[] = {
        {"first pane active", graph, a, true, false},
        {"second pane active", graph, b, false, true},
        {"another component active", data, b, false, false},
        {"no component active", nullptr, b, false, false},
        {"graph active again", graph, b, false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        sheet->SetActiveControl(test.active);
        test.pane->Activate();
        CGraphPicture picture(graph);
        const RECT sa = a->GetAxisSizer()->GetStripRect(), sb = b->GetAxisSizer()->GetStripRect();
        ASSERT_GT(sa.right, sa.left);
        ASSERT_GT(sb.bottom, sb.top);
        EXPECT_EQ(test.aShown, stripPixels(picture, a) > 0);
        EXPECT_EQ(test.bShown, stripPixels(picture, b) > 0);
        CXYVerticalAxisSizer* shown = test.aShown ? a->GetAxisSizer() : test.bShown ? b->GetAxisSizer() : nullptr;
        if (!shown) continue;
        const RECT thumb = shown->GetThumbRect();
        EXPECT_EQ(detail, picture.At(thumb.left, (thumb.top + thumb.bottom) / 2));
    }
    // A click on the hidden strip of the other pane makes that pane active
    // and leaves its value axis's view alone.
    sheet->SetActiveControl(graph);
    b->Activate();
    Paint(graph);
    CXYVerticalAxis* axisA = a->GetVerticalAxis();
    const double span = axisA->GetFullMax() - axisA->GetFullMin();
    axisA->SetViewRange(axisA->GetFullMin() + span * 0.4, axisA->GetFullMin() + span * 0.6);
    Paint(graph);
    const double viewMin = axisA->GetViewMin(), viewMax = axisA->GetViewMax();
    // Beside the thumb, where a shown strip pages its view.
    const RECT sa = a->GetAxisSizer()->GetStripRect();
    const POINT inStrip{(sa.left + sa.right) / 2, sa.bottom - 3};
    SendDrag(graph->GetWindow(), inStrip, {inStrip});
    EXPECT_TRUE(a->IsActivePane());
    EXPECT_DOUBLE_EQ(viewMin, axisA->GetViewMin());
    EXPECT_DOUBLE_EQ(viewMax, axisA->GetViewMax());
}

TEST_F(AxisDrags, OverlappedPanesMoveAndResizeByTheirEdgeHandles)
{
    log.Add("Speed", 100, std::vector<float>(1000, 2.0f));
    log.Add("Gear", 100, std::vector<float>(1000, 3.0f));
    CXYControl* graph = PanesFor({"Speed", "Gear"});
    ASSERT_NE(nullptr, graph);
    graph->GetSettings().SetOverlapMode(true);
    Show({log.All()});
    CXYGraphContainer* panes = graph->GetMainContainer();
    CXYGraph* a = panes->GetGraphs()[0];
    CXYGraph* b = panes->GetGraphs()[1];
    a->GetBoundStart(1).SetPosition(100);
    a->GetBoundEnd(1).SetPosition(400);
    b->GetBoundStart(1).SetPosition(500);
    b->GetBoundEnd(1).SetPosition(900);
    panes->SetActiveGraph(a);
    Paint(graph);
    const RECT c = panes->GetRect();
    const int h = c.bottom - c.top;
    ASSERT_GT(h, 300);
    ASSERT_EQ(a->GetGraphSizer(1), a->GetCurrentSizer());
    HWND window = graph->GetWindow();

    // Only the active pane's handles answer.
    CXYGraphSizer* sizers = a->GetCurrentSizer();
    const POINT bMiddle = Centre(b->GetCurrentSizer()->GetMiddleSizer()->GetHitRect());
    EXPECT_EQ(nullptr, b->GetCurrentSizer()->SizerAt(bMiddle));
    EXPECT_EQ(sizers->GetMiddleSizer(), sizers->SizerAt(Centre(sizers->GetMiddleSizer()->GetHitRect())));

    // The middle handle moves the 300 per mille pane as a whole, never past
    // the full scale: to the very top, then to the very bottom.
    const POINT middle = Centre(sizers->GetMiddleSizer()->GetHitRect());
    SendDrag(window, middle, {POINT{middle.x, c.top - 30}}, false);
    EXPECT_EQ(0, a->GetBoundStart(1).GetPosition());
    EXPECT_EQ(300, a->GetBoundEnd(1).GetPosition());
    ::SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(middle.x, c.bottom + 30));
    EXPECT_EQ(700, a->GetBoundStart(1).GetPosition());
    EXPECT_EQ(1000, a->GetBoundEnd(1).GetPosition());
    // Released, the panes are in the order of their tops again.
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(middle.x, c.bottom + 30));
    Paint(graph);
    ASSERT_EQ(b, panes->GetGraphs()[0]);
    ASSERT_EQ(a, panes->GetGraphs()[1]);
    EXPECT_EQ(a, panes->GetActiveGraph());

    // The top handle by real mouse, 60 rows up: the edge goes to the row
    // under the pointer.
    const RECT topHit = sizers->GetTopSizer()->GetHitRect();
    const POINT from{(topHit.left + topHit.right) / 2, topHit.top + 4};
    const POINT to{from.x, from.y - 60};
    const int expected = (Landing(window, to).y - c.top) * 1000 / h;
    std::thread hand = Drag(window, from, to);
    const bool moved = PumpUntil([&] { return a->GetBoundStart(1).GetPosition() == expected; });
    hand.join();
    Pump();
    ASSERT_TRUE(moved) << a->GetBoundStart(1).GetPosition() << " against " << expected;
    EXPECT_EQ(1000, a->GetBoundEnd(1).GetPosition());

    // Dragged past the bottom edge, the pane keeps its minimum height.
    Paint(graph);
    const RECT topNow = sizers->GetTopSizer()->GetHitRect();
    SendDrag(window, Centre(topNow), {POINT{from.x, c.bottom}});
    const int minimum = std::max(tdgraph::kMinimumPaneHeight, a->GetKey().GetHeight());
    EXPECT_EQ((a->GetBoundEnd(1).GetPixel() - minimum - c.top) * 1000 / h, a->GetBoundStart(1).GetPosition());

    // A container without height leaves the positions alone.
    const int top = a->GetBoundStart(1).GetPosition(), bottom = a->GetBoundEnd(1).GetPosition();
    const RECT kept = panes->GetRect();
    panes->SetRect(RECT{kept.left, kept.top, kept.right, kept.top});
    sizers->MoveMiddle(kept.top + 50);
    sizers->GetTopSizer()->DragTo(kept.top + 20);
    EXPECT_EQ(top, a->GetBoundStart(1).GetPosition());
    EXPECT_EQ(bottom, a->GetBoundEnd(1).GetPosition());
    panes->SetRect(kept);
    Paint(graph);

    // A handle drag runs on the window's own messages: a quit request posted
    // meanwhile stays queued, and the graph may go away in the middle.
    const POINT grip = Centre(sizers->GetMiddleSizer()->GetHitRect());
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grip.x, grip.y));
    EXPECT_EQ(window, ::GetCapture());
    ::PostQuitMessage(5);
    ::SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grip.x, grip.y - 40));
    EXPECT_LT(a->GetBoundStart(1).GetPosition(), top);
    MSG quit{};
    ASSERT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(5, static_cast<int>(quit.wParam));
    ::PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grip.x, grip.y - 80));
    ::PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(grip.x, grip.y - 80));
    EXPECT_TRUE(sheet->RemoveControl(graph));
    EXPECT_FALSE(::IsWindow(window));
    Pump();
}

TEST_F(AxisDrags, TheZoomFrameMovesAndResizesTheZoomRange)
{
    CXYHorizontalZoomSizer* frame = nullptr;
    CRange* zoom = log.Lap(2e6, 4e6, L"Zoom");
    CXYControl* graph = ZoomFrameGraph(frame, zoom);
    ASSERT_NE(nullptr, graph);
    CGraphPicture picture(graph);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, axis);
    ASSERT_DOUBLE_EQ(kLogEnd, axis->GetViewMax());
    const int length = axis->GetPixelLength();
    const int x1 = axis->GetRect().left + static_cast<int>(std::nearbyint(length * 0.2));
    const int x2 = axis->GetRect().left + static_cast<int>(std::nearbyint(length * 0.4));
    RECT area = graph->GetMainContainer()->GetPlotRect();
    ::InflateRect(&area, -1, -1);
    const int quarter = (3 * area.top + area.bottom) / 4;
    // The frame is drawn in the zoom colour at the range's columns.
    const COLORREF color = graph->GetKindColor(kCursorZoom, false);
    EXPECT_EQ(color, picture.At(x1, quarter));
    EXPECT_EQ(color, picture.At(x2, quarter));
    EXPECT_EQ(CXYHorizontalZoomSizer::kStartEdge, frame->HitPart(POINT{x1 + 3, quarter}));
    EXPECT_EQ(CXYHorizontalZoomSizer::kEndEdge, frame->HitPart(POINT{x2 - 3, quarter}));
    const int band = std::max(2, static_cast<int>(area.bottom - area.top) * 25 / 100);
    const POINT inBand{(x1 + x2) / 2, area.bottom - band / 2};
    EXPECT_EQ(CXYHorizontalZoomSizer::kBottomBand, frame->HitPart(inBand));
    EXPECT_EQ(CXYHorizontalZoomSizer::kNothing, frame->HitPart(POINT{(x1 + x2) / 2, area.top + band}));

    // The bottom band by real mouse, 100 columns right: the zoom moves by
    // 100 columns' worth of time and keeps its width.
    const int columns = Landing(graph->GetWindow(), POINT{inBand.x + 100, inBand.y}).x - Landing(graph->GetWindow(), inBand).x;
    const double shift = columns * kLogEnd / length;
    std::thread hand = Drag(graph->GetWindow(), inBand, POINT{inBand.x + 100, inBand.y});
    const bool moved = PumpUntil([&] { return std::fabs(zoom->GetStartTime() - (2e6 + shift)) < 1e-3; });
    hand.join();
    Pump();
    ASSERT_TRUE(moved) << zoom->GetStartTime();
    EXPECT_NEAR(4e6 + shift, zoom->GetEndTime(), 1e-3);

    // Far beyond the data's end it stops there, its width unchanged.
    Paint(graph);
    const POINT band2{inBand.x + 100, inBand.y};
    SendDrag(graph->GetWindow(), band2, {POINT{band2.x + 3000, band2.y}});
    EXPECT_DOUBLE_EQ(kLogEnd, zoom->GetEndTime());
    EXPECT_DOUBLE_EQ(kLogEnd - 2e6, zoom->GetStartTime());

    // The start edge dragged past the end does nothing; short of it, it moves.
    Paint(graph);
    // The view is the whole 10 s: the zoom's 8 s to 10 s lie at 80% and at the end.
    const int start = axis->GetRect().left + static_cast<int>(std::nearbyint(length * 0.8));
    const int end = axis->GetRect().left + length;
    SendDrag(graph->GetWindow(), POINT{start, quarter}, {POINT{end + 50, quarter}}, false);
    EXPECT_DOUBLE_EQ(kLogEnd - 2e6, zoom->GetStartTime());
    ::SendMessageW(graph->GetWindow(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(start - 100, quarter));
    ::SendMessageW(graph->GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(start - 100, quarter));
    EXPECT_NEAR((start - 100 - axis->GetRect().left) * kLogEnd / length, zoom->GetStartTime(), 1e-3);
    EXPECT_DOUBLE_EQ(kLogEnd, zoom->GetEndTime());

    // Without a zoom range the frame is not drawn, and where its edge was
    // the pointer belongs to the graph again.
    Paint(graph);
    const POINT onEdge{start - 100, quarter};
    ASSERT_EQ(CXYHorizontalZoomSizer::kStartEdge, frame->HitPart(onEdge));
    data->zoom.SetValue(nullptr, nullptr);
    Pump();
    Paint(graph);
    EXPECT_EQ(CXYHorizontalZoomSizer::kNothing, frame->HitPart(onEdge));
    EXPECT_FALSE(frame->ContainsPoint(onEdge));
}

TEST_F(ComparedLaps, AComparedLapGetsItsOwnOffsetAxisInTheBandBelow)
{
    CXYControl* graph = PanesFor({"Speed"});
    ASSERT_NE(nullptr, graph);
    Show({&shifted});
    Paint(graph);
    const RECT paneArea = graph->GetMainContainer()->GetRect();
    const int band = graph->GetRangeAxis()->GetRect().bottom - graph->GetRangeAxis()->GetRect().top;
    // Becoming the active component decides again: the offset is large.
    sheet->SetActiveControl(graph);
    data->SetReference({&compared});
    Pump();
    Paint(graph);
    ASSERT_TRUE(graph->GetNavigator().GetShowOffsetAxis());
    CXYRangeAxis* main = graph->GetNavigator().GetMainOffsetAxis();
    CXYRangeAxis* other = graph->GetNavigator().GetOverlayOffsetAxis();
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(&shifted, main->GetRange());
    EXPECT_EQ(&compared, other->GetRange());
    EXPECT_EQ(L"-1.50", main->FormatOffset());
    EXPECT_EQ(L"+0.00", other->FormatOffset());
    // Three bands under the panes: the axis, the main and the compared offset axes.
    EXPECT_EQ(paneArea.bottom - 2 * band, graph->GetMainContainer()->GetRect().bottom);
    EXPECT_EQ(main->GetRect().bottom, other->GetRect().top);
    EXPECT_EQ(band, other->GetRect().bottom - other->GetRect().top);
    // The compared lap's axis spans the same interval from its own start.
    CXYRangeAxis* axis = graph->GetRangeAxis();
    EXPECT_DOUBLE_EQ(axis->GetViewMin() - axis->GetOrigin(), other->GetViewMin() - other->GetOrigin());
    EXPECT_DOUBLE_EQ(5e6, other->GetOrigin());

    // Beside its offset, each axis shows its lap's swatch from the range key
    // that the Main port offers.
    CRangeKeyItem swatch(nullptr, &compared, CRangeKeyItem::kReference);
    swatch.UpdateColors(&tree.session.rangeKeys);
    const RECT r = other->GetRect();
    const POINT corner{r.left - tdgraph::kSwatchSize, r.top + 1};
    const COLORREF before = CGraphPicture(graph).At(corner.x, corner.y);
    ASSERT_NE(before, swatch.GetColor(0));
    data->main.m_getRangeKeyItem = [&](int, void* argument) {
        auto* query = static_cast<CRLDataPort::RangeKeyQuery*>(argument);
        if (query->range == &compared) query->result = &swatch;
    };
    graph->SetPendingBits(tdgraph::kUpdateStatic);
    {
        CGraphPicture picture(graph);
        EXPECT_EQ(swatch.GetColor(0), picture.At(corner.x, corner.y));
        EXPECT_EQ(swatch.GetColor(0), picture.At(r.left - 1, r.top + tdgraph::kSwatchSize - 1));
        EXPECT_NE(swatch.GetColor(0), picture.At(r.left - 1, r.top + tdgraph::kSwatchSize));
    }
    data->main.m_getRangeKeyItem = nullptr;

    // The same lap as reference takes no band of its own.
    data->SetReference({&shifted});
    Pump();
    Paint(graph);
    EXPECT_EQ(nullptr, graph->GetNavigator().GetOverlayOffsetAxis());
    EXPECT_NE(nullptr, graph->GetNavigator().GetMainOffsetAxis());
    EXPECT_EQ(paneArea.bottom - band, graph->GetMainContainer()->GetRect().bottom);
}

namespace {
// A graph whose zoom belongs to someone else, as the outing graph's does.
class CDelegatedGraph : public CXYControl {
public:
    CDelegatedGraph() { GetNavigator().SetZoomDelegated(true); }
};
} // namespace

TEST_F(AxisDrags, ADelegatedZoomShowsTheWholeExtentAndTheFrameFollowsTheZoom)
{
    log.Add("Speed", 100, std::vector<float>(1000, 3.0f));
    auto* graph = new CDelegatedGraph();
    graph->AddRef();
    graph->SetWorksheet(sheet);
    graph->Initialise();
    graph->SetName(L"Outing");
    graph->SetGridRect(RECT{0, 0, 100, 100});
    sheet->AddControl(graph);
    graph->Release();
    graph->AddGraph()->AddChannel(CQualifiedName("Speed"));
    CXYHorizontalZoomSizer* frame = graph->GetNavigator().AddZoomSizer();
    CRange* zoom = log.Lap(2e6, 4e6, L"Zoom");
    data->zoom.SetValue(nullptr, zoom);
    Show({log.All()});
    Paint(graph);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, axis);
    EXPECT_DOUBLE_EQ(0, axis->GetViewMin());
    EXPECT_DOUBLE_EQ(kLogEnd, axis->GetViewMax());

    // Another zoom arrives: the axis stays on the extent, the frame moves.
    CRange* later = log.Lap(6e6, 7e6, L"Later");
    data->zoom.SetValue(nullptr, later);
    Pump();
    Paint(graph);
    EXPECT_DOUBLE_EQ(0, axis->GetViewMin());
    EXPECT_DOUBLE_EQ(kLogEnd, axis->GetViewMax());
    RECT area = graph->GetMainContainer()->GetPlotRect();
    const int y = (area.top + area.bottom) / 2;
    const int x = axis->GetRect().left + static_cast<int>(std::nearbyint(axis->GetPixelLength() * 0.6));
    EXPECT_EQ(CXYHorizontalZoomSizer::kStartEdge, frame->HitPart(POINT{x, y}));

    // A view asked of the axis is not shown but offered as the graph's zoom.
    CDataPortRef follower(L"Book:Sheet:Outing", "Zoom", kRangePort);
    ASSERT_TRUE(follower.Connect(&tree.root, nullptr));
    axis->SetViewRange(3e6, 5e6);
    EXPECT_DOUBLE_EQ(0, axis->GetViewMin());
    EXPECT_DOUBLE_EQ(kLogEnd, axis->GetViewMax());
    CRange* offered = nullptr;
    ASSERT_TRUE(static_cast<CRangeDataPort*>(follower.GetPort())->GetValue(&offered));
    EXPECT_DOUBLE_EQ(3e6, offered->GetStartTime());
    EXPECT_DOUBLE_EQ(5e6, offered->GetEndTime());
    follower.Disconnect(nullptr);
}

TEST_F(ComparedLaps, OverlaysSwitchedWhileOffsetAxesShowBringAndTakeTheComparedLapsAxis)
{
    CXYControl* graph = CompareLaps(true);
    ASSERT_NE(nullptr, graph);
    ASSERT_TRUE(graph->GetNavigator().GetShowOffsetAxis());
    ASSERT_NE(nullptr, graph->GetNavigator().GetMainOffsetAxis());
    EXPECT_EQ(nullptr, graph->GetNavigator().GetOverlayOffsetAxis());
    const int band = graph->GetRangeAxis()->GetRect().bottom - graph->GetRangeAxis()->GetRect().top;
    const int paneBottom = graph->GetMainContainer()->GetRect().bottom;
    ASSERT_GT(band, 0);

    // Overlays on: the compared lap's offset axis fills the band made for it,
    // below the main one; the panes give up that band.
    graph->SetEnableOverlays(1);
    Pump();
    Paint(graph);
    CXYRangeAxis* other = graph->GetNavigator().GetOverlayOffsetAxis();
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(&compared, other->GetRange());
    EXPECT_TRUE(graph->GetRoot().HasChild(other));
    EXPECT_EQ(paneBottom - band, graph->GetMainContainer()->GetRect().bottom);
    const RECT main = graph->GetNavigator().GetMainOffsetAxis()->GetRect();
    EXPECT_EQ(main.bottom, other->GetRect().top);
    EXPECT_EQ(main.bottom + band, other->GetRect().bottom);

    // Overlays off again: it leaves the item tree with its band.
    graph->SetEnableOverlays(0);
    Pump();
    Paint(graph);
    EXPECT_EQ(nullptr, graph->GetNavigator().GetOverlayOffsetAxis());
    EXPECT_FALSE(graph->GetRoot().HasChild(other));
    EXPECT_NE(nullptr, graph->GetNavigator().GetMainOffsetAxis());
}

namespace {
// An item that counts the pointer leaving it.
class CLeaveProbe : public CXYItem {
public:
    explicit CLeaveProbe(CXYControl* control) : CXYItem(control, tdgraph::kLayerSizerHandle) {}
    void Draw(int, HDC, bool) override {}
    bool ContainsPoint(POINT point) override { return ::PtInRect(&area, point) != 0; }
    void OnMouseLeave() override { ++leaves; }
    RECT area{0, 0, 0, 0};
    int leaves = 0;
};
} // namespace

// The pointer rests on an item inside a pane (its value strip, its axis):
// once the pane is removed the graph must not call that item again.
TEST_F(AxisDrags, AnItemOfARemovedPaneHearsNothingMoreFromThePointer)
{
    log.Add("Speed", 100, std::vector<float>(1000, 2.0f));
    log.Add("Gear", 100, std::vector<float>(1000, 3.0f));
    CXYControl* graph = PanesFor({"Speed", "Gear"});
    ASSERT_NE(nullptr, graph);
    Show({log.All()});
    Paint(graph);
    CXYGraph* a = graph->GetMainContainer()->GetGraphs()[0];
    ASSERT_NE(a, graph->GetActiveGraph());
    CLeaveProbe probe(graph);
    probe.area = a->GetPaneRect();
    a->AddChild(&probe);
    POINT inside = Centre(probe.area);
    POINT outside{-10, -10};

    graph->OnSetCursor(&inside);
    graph->OnSetCursor(&outside);
    ASSERT_EQ(1, probe.leaves);   // the pointer did rest on it
    graph->OnSetCursor(&inside);
    graph->RemoveGraph(a);
    graph->OnSetCursor(&outside);
    EXPECT_EQ(1, probe.leaves);
}

// Two thin tiled panes share a splitter; together they are lower than their
// two minimum heights. Wherever the splitter goes, the edge it holds stays
// one edge: the lower pane's top is the upper pane's bottom.
TEST_F(AxisDrags, ASplitterBetweenTwoThinPanesKeepsTheirEdgesTogether)
{
    log.Add("Speed", 100, std::vector<float>(1000, 2.0f));
    log.Add("Gear", 100, std::vector<float>(1000, 3.0f));
    log.Add("Rpm", 100, std::vector<float>(1000, 4.0f));
    log.Add("Lambda", 100, std::vector<float>(1000, 5.0f));
    CXYControl* graph = PanesFor({"Speed", "Gear", "Rpm", "Lambda"});
    ASSERT_NE(nullptr, graph);
    Show({log.All()});
    const auto listed = graph->GetMainContainer()->GetGraphs();
    const std::vector<CXYGraph*> panes(listed.begin(), listed.end());
    ASSERT_EQ(4u, panes.size());
    const int edges[] = {0, 400, 420, 440, 1000};
    for (int i = 0; i < 4; ++i) {
        panes[i]->GetBoundStart(0).SetPosition(edges[i]);
        panes[i]->GetBoundEnd(0).SetPosition(edges[i + 1]);
    }
    graph->SetPendingBits(tdgraph::kUpdateSplitters);
    Paint(graph);
    const RECT c = graph->GetMainContainer()->GetRect();
    ASSERT_LT((c.bottom - c.top) * 40 / 1000, 2 * tdgraph::kMinimumPaneHeight);
    CXYSplitter* between = nullptr;
    for (const auto& splitter : graph->GetSplitters()) {
        const auto& upper = splitter->GetUpperEdges();
        if (std::find(upper.begin(), upper.end(), &panes[1]->GetBoundEnd(0)) != upper.end()) between = splitter.get();
    }
    ASSERT_NE(nullptr, between);

    for (int y : {static_cast<int>(c.top), static_cast<int>(c.top + c.bottom) / 2, static_cast<int>(c.bottom)}) {
        between->MoveTo(y);
        EXPECT_EQ(panes[1]->GetBoundEnd(0).GetPosition(), panes[2]->GetBoundStart(0).GetPosition()) << y;
    }
}


// Each lap picked as the compared one while the offset axes show gets an
// axis; the range axis keeps only the shown laps' axes, and none once the
// axes are hidden.
TEST_F(ComparedLaps, OnlyTheShownLapsKeepTheirOffsetAxes)
{
    CRange* lap3 = log.Lap(8e6, 9e6, L"Lap 3");
    COffsetRange third(lap3->GetStartMarker(), lap3->GetEndMarker(), L"Lap 3");
    CXYControl* graph = CompareLaps();
    ASSERT_NE(nullptr, graph);
    ASSERT_TRUE(graph->GetNavigator().GetShowOffsetAxis());
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, axis);
    ASSERT_NE(nullptr, axis->FindOffsetAxis(&compared));

    struct Step {
        COffsetRange* reference;
        COffsetRange* dropped;
    };
    const Step steps[] = {{&third, &compared}, {&compared, &third}, {&shifted, &compared}};
    for (const Step& step : steps) {
        data->SetReference({step.reference});
        Pump();
        Paint(graph);
        ASSERT_EQ(axis, graph->GetRangeAxis());
        EXPECT_EQ(nullptr, axis->FindOffsetAxis(step.dropped)) << step.reference->GetName().c_str();
        EXPECT_EQ(graph->GetNavigator().GetMainOffsetAxis(), axis->FindOffsetAxis(&shifted));
        if (step.reference != &shifted) {
            EXPECT_EQ(graph->GetNavigator().GetOverlayOffsetAxis(), axis->FindOffsetAxis(step.reference));
        }
    }

    // Hidden (the offset is small again and the graph decides anew): no
    // offset axis is left to listen to its lap.
    data->SetReference({&compared});
    Pump();
    Paint(graph);
    ASSERT_NE(nullptr, axis->FindOffsetAxis(&compared));
    shifted.SetTimeOffset(0);
    Pump();
    graph->OnOverlaysChanged();
    Paint(graph);
    EXPECT_FALSE(graph->GetNavigator().GetShowOffsetAxis());
    EXPECT_EQ(nullptr, axis->FindOffsetAxis(&shifted));
    EXPECT_EQ(nullptr, axis->FindOffsetAxis(&compared));
}

namespace {
// Three laps of 3 s back to back in one group; the graph shows the middle
// one with a neighbour on each side.
class NeighbourLaps : public AxisDrags {
protected:
    NeighbourLaps()
    {
        log.Add("Speed", 100, std::vector<float>(1200, 3.0f));
        for (int i = 0; i < 3; ++i) {
            CRange* lap = log.Lap(i * 3e6, (i + 1) * 3e6, L"Lap");
            auto made = std::make_unique<COffsetRange>(lap->GetStartMarker(), lap->GetEndMarker(), L"Lap");
            laps[i] = made.get();
            group.AddRange(std::move(made));
        }
    }
    CRangeGroup group{L"Laps"};
    COffsetRange* laps[3] = {};   // the group's
};
} // namespace

// The data extent runs from the earliest start to the latest end of the
// laps where each lies now: moving the middle lap leaves its neighbours'
// ends, a neighbour that moves or goes is followed.
TEST_F(NeighbourLaps, TheDataExtentFollowsEachLapWhereItIs)
{
    CXYControl* graph = PanesFor({"Speed"});
    ASSERT_NE(nullptr, graph);
    graph->SetDataExtent(1);
    Show({laps[1]});
    Paint(graph);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, axis);
    EXPECT_DOUBLE_EQ(0, axis->GetFullMin());
    EXPECT_DOUBLE_EQ(9e6, axis->GetFullMax());
    axis->SetViewRange(3e6, 6e6);

    struct Step {
        int lap;
        double offset;
        double fullMin, fullMax;   // where the laps lie after the move
        double viewMin, viewMax;
    };
    const Step steps[] = {
        {1, 0.5e6, 0, 9e6, 3.5e6, 6.5e6},     // middle lap inside its neighbours
        {1, 4e6, 0, 10e6, 7e6, 10e6},         // middle lap past the last one's end
        {2, 2e6, 0, 11e6, 7e6, 10e6},         // the last lap moves on its own
        {0, 0.5e6, 0.5e6, 11e6, 7e6, 10e6},   // so does the first
    };
    for (const Step& step : steps) {
        laps[step.lap]->SetTimeOffset(step.offset);
        PumpUntil([&] {
            return axis->GetFullMin() == step.fullMin && axis->GetFullMax() == step.fullMax &&
                   axis->GetViewMin() == step.viewMin && axis->GetViewMax() == step.viewMax;
        });
        EXPECT_DOUBLE_EQ(step.fullMin, axis->GetFullMin()) << step.lap;
        EXPECT_DOUBLE_EQ(step.fullMax, axis->GetFullMax()) << step.lap;
        EXPECT_DOUBLE_EQ(step.viewMin, axis->GetViewMin()) << step.lap;
        EXPECT_DOUBLE_EQ(step.viewMax, axis->GetViewMax()) << step.lap;
    }

    // The first lap goes: the extent starts with the laps that are left.
    group.RemoveRange(laps[0]).reset();
    laps[0] = nullptr;
    EXPECT_DOUBLE_EQ(7e6, axis->GetFullMin());
    EXPECT_DOUBLE_EQ(11e6, axis->GetFullMax());
    laps[2]->SetTimeOffset(0);
    ASSERT_TRUE(PumpUntil([&] { return axis->GetFullMax() == 10e6; })) << axis->GetFullMax();
    EXPECT_DOUBLE_EQ(6e6, axis->GetFullMin());
    data->SetMain({});
    Pump();
}

// A zoom lying wholly beside the view has no frame: nothing is drawn where
// its near edge would be, and the pointer there does not take it.
TEST_F(AxisDrags, AZoomBesideTheViewHasNoFrame)
{
    CXYHorizontalZoomSizer* frame = nullptr;
    CXYControl* graph = ZoomFrameGraph(frame, nullptr);
    ASSERT_NE(nullptr, graph);
    Paint(graph);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, axis);
    axis->SetViewRange(4e6, 6e6);
    const int length = axis->GetPixelLength();
    const double perColumn = 2e6 / length;
    const COLORREF color = graph->GetKindColor(kCursorZoom, false);
    // The zoom's near edge 12 columns outside the data area, left or right.
    const RECT area = graph->GetMainContainer()->GetPlotRect();
    struct Case {
        double start, end;
        int edge;   // client column of the near edge
    };
    const Case cases[] = {
        {1e6, 4e6 - 12 * perColumn, axis->GetRect().left - 12},
        {6e6 + 12 * perColumn, 9e6, axis->GetRect().left + length + 12},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.edge < area.left || c.edge > area.right) << c.edge;
        CRange* zoom = log.Lap(c.start, c.end, L"Zoom");
        data->zoom.SetValue(nullptr, zoom);
        Pump();
        graph->SetPendingBits(tdgraph::kUpdateStatic);
        CGraphPicture picture(graph);
        const int y = (area.top + area.bottom) / 2;
        EXPECT_NE(color, picture.At(c.edge, y)) << c.edge;
        EXPECT_EQ(CXYHorizontalZoomSizer::kNothing, frame->HitPart(POINT{c.edge, y})) << c.edge;
        for (int x = area.left; x < area.right; ++x) ASSERT_NE(color, picture.At(x, area.top + 1)) << x;
    }
    data->zoom.SetValue(nullptr, nullptr);
}

// A press on where the frame was, after its zoom went and before the frame
// was drawn again, starts no drag: the previous drag's values are no
// starting point for a zoom that arrives meanwhile.
TEST_F(AxisDrags, APressWithoutAZoomStartsNoDrag)
{
    CXYHorizontalZoomSizer* frame = nullptr;
    CRange* zoom = log.Lap(2e6, 4e6, L"Zoom");
    CXYControl* graph = ZoomFrameGraph(frame, zoom);
    ASSERT_NE(nullptr, graph);
    Paint(graph);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, axis);
    RECT area = graph->GetMainContainer()->GetPlotRect();
    const int length = axis->GetPixelLength();
    const int x1 = axis->GetRect().left + length * 2 / 10, x2 = axis->GetRect().left + length * 4 / 10;
    const POINT inBand{(x1 + x2) / 2, area.bottom - 4};
    ASSERT_EQ(CXYHorizontalZoomSizer::kBottomBand, frame->HitPart(inBand));
    HWND window = graph->GetWindow();
    // One drag of the band 50 columns right.
    SendDrag(window, inBand, {POINT{inBand.x + 50, inBand.y}});
    EXPECT_NEAR(2e6 + 50 * kLogEnd / length, zoom->GetStartTime(), 1e-3);

    data->zoom.SetValue(nullptr, nullptr);
    ASSERT_EQ(CXYHorizontalZoomSizer::kBottomBand, frame->HitPart(inBand));   // not drawn since
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inBand.x, inBand.y));
    CRange* later = log.Lap(6e6, 7e6, L"Later");
    data->zoom.SetValue(nullptr, later);
    ::SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(inBand.x + 30, inBand.y));
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(inBand.x + 30, inBand.y));
    EXPECT_DOUBLE_EQ(6e6, later->GetStartTime());
    EXPECT_DOUBLE_EQ(7e6, later->GetEndTime());
    data->zoom.SetValue(nullptr, nullptr);
}
