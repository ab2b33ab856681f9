// Pane extents on the full scale of 1000, the pane list of a container and
// the pane chunk, on a graph without a window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/XYTrace.h"

namespace {

// Holds one control and reads its container back as plain vectors, so a test compares the whole
// arrangement at once and a failure prints all of it.
class PaneContainer : public ::testing::Test {
protected:
    PaneContainer()
    {
        // The control is reference counted: the fixture takes one reference here and drops it in
        // the destructor, and never deletes the control itself.
        control = new CXYControl();
        control->AddRef();
    }
    ~PaneContainer() override { control->Release(); }
    CXYGraphContainer& Panes() { return *control->GetMainContainer(); }
    // The pane is tied to the control but not yet listed in the container; the caller owns it
    // until AddGraph takes the pointer over.
    std::unique_ptr<CXYGraph> NewPane(const wchar_t* name)
    {
        auto pane = std::make_unique<CXYGraph>(control);
        pane->SetName(name);
        return pane;
    }
    // Top and bottom of each pane of the tiled arrangement, in list order.
    std::vector<int> Extents()
    {
        // Two numbers per pane, so an edge shared by two neighbours appears twice, as in 0, 500,
        // 500, 1000. A gap or an overlap shows up as two different numbers in the middle.
        std::vector<int> extents;
        for (CXYGraph* pane : Panes().GetGraphs()) {
            extents.push_back(pane->GetBoundStart(0).GetPosition());
            extents.push_back(pane->GetBoundEnd(0).GetPosition());
        }
        return extents;
    }
    std::vector<tstring> Names()
    {
        std::vector<tstring> names;
        for (CXYGraph* pane : Panes().GetGraphs()) names.push_back(pane->GetName());
        return names;
    }

    CXYControl* control = nullptr;
};

// RECT has no comparison operator and no readable output in a failed check; a vector of its
// corners has both.
std::vector<LONG> Corners(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

} // namespace

TEST_F(PaneContainer, AddingAPaneMakesRoomAtTheEndOrAtTheFront)
{
    ASSERT_TRUE(Panes().AddGraph(NewPane(L"A"), true, false));
    EXPECT_EQ(std::vector<int>({0, 1000}), Extents());
    // The second argument asks for room to be made: A shrinks from 1000 to 500, and B takes 500 to
    // 1000.
    ASSERT_TRUE(Panes().AddGraph(NewPane(L"B"), true, false));
    EXPECT_EQ(std::vector<int>({0, 500, 500, 1000}), Extents());
    // At the front: 2/3 of 500 is 333, 2/3 of 1000 is 666; all move down by 334.
    ASSERT_TRUE(Panes().AddGraph(NewPane(L"C"), true, true));
    // The shift is 1000 - 666 = 334, not 333, so the rounding loss goes to the new pane and the
    // last one still ends on 1000: A becomes 334..667 and B 667..1000.
    EXPECT_EQ(std::vector<int>({0, 334, 334, 667, 667, 1000}), Extents());
    EXPECT_EQ(std::vector<tstring>({L"C", L"A", L"B"}), Names());
}

TEST_F(PaneContainer, AddingAtTheFrontOfOnePaneSplitsInHalves)
{
    Panes().AddGraph(NewPane(L"A"), true, false);
    Panes().AddGraph(NewPane(L"B"), true, true);
    EXPECT_EQ(std::vector<tstring>({L"B", L"A"}), Names());
    // One pane is scaled by 1/2 to 0..500 and moved down by 500, which leaves the upper half to B.
    EXPECT_EQ(std::vector<int>({0, 500, 500, 1000}), Extents());
}

TEST_F(PaneContainer, RemovingAPaneClosesTheGapAndFillsTheScale)
{
    struct Case {
        int remove;
        std::vector<int> extents;
    };
    // Three equal panes 0/333/666/1000; the gap closes, then the panes are
    // stretched by 1000 / (largest bottom).
    const Case cases[] = {
        {0, {0, 499, 499, 1000}},   // 333..666 and 666..1000 move up by 333, then / 667
        {1, {0, 499, 499, 1000}},   // 0..333 stays, 666..1000 moves up by 333
        {2, {0, 500, 500, 1000}},   // 0..333 and 333..666 stretched by 1000 / 666
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remove);
        Panes().Clear();
        // Added without making room, as SetEqualExtents sets the starting edges right after.
        for (const wchar_t* name : {L"A", L"B", L"C"}) Panes().AddGraph(NewPane(name), false, false);
        Panes().SetEqualExtents();
        // The division is whole-numbered and the last pane ends on 1000, so it is 334 high and the
        // others 333. The expected results below depend on that difference.
        ASSERT_EQ(std::vector<int>({0, 333, 333, 666, 666, 1000}), Extents());
        // Worked in whole numbers, 333 x 1000 / 667 is 499, while 333 x 1000 / 666 is exactly 500;
        // hence the different last case. The returned owner is not kept, so the removed pane is
        // destroyed here.
        Panes().RemoveGraph(Panes().GetGraphs()[c.remove], true);
        EXPECT_EQ(c.extents, Extents());
    }
}

TEST_F(PaneContainer, ARemovedPaneIsHandedBackWithItsTracesAndCanBeListedAgain)
{
    Panes().AddGraph(NewPane(L"A"), false, false);
    CXYGraph* pane = Panes().AddGraph(NewPane(L"B"), false, false);
    ASSERT_NE(nullptr, pane);
    CXYTrace* speed = pane->AddChannel(CQualifiedName("Speed"));
    CXYTrace* gear = pane->AddChannel(CQualifiedName("Gear"));
    Panes().SetActiveGraph(pane);

    // Ownership passes back to the caller, so the raw pointers pane, speed and gear stay valid for
    // as long as taken holds the pane.
    std::unique_ptr<CXYGraph> taken = Panes().RemoveGraph(pane, false);
    ASSERT_EQ(pane, taken.get());
    EXPECT_EQ(std::vector<tstring>({L"A"}), Names());
    // The container picks no successor for a removed active pane; choosing one is left to the
    // control's own RemoveGraph, tested further down.
    EXPECT_EQ(nullptr, Panes().GetActiveGraph());
    EXPECT_EQ(nullptr, taken->GetContainer());
    EXPECT_FALSE(control->GetRoot().HasChild(pane));
    ASSERT_EQ(2, taken->GetTraceCount());
    EXPECT_EQ(speed, taken->GetTraces()[0]);
    EXPECT_EQ(gear, taken->GetTraces()[1]);
    // Gear was added last and no trace was chosen by hand, so adding a channel has made it the
    // active one.
    EXPECT_EQ(gear, taken->GetActiveTrace());
    // Once out, there is nothing to hand back.
    EXPECT_EQ(nullptr, Panes().RemoveGraph(pane, false));

    EXPECT_EQ(pane, Panes().AddGraph(std::move(taken), false, true));
    EXPECT_EQ(std::vector<tstring>({L"B", L"A"}), Names());
    EXPECT_EQ(&Panes(), pane->GetContainer());
    EXPECT_TRUE(control->GetRoot().HasChild(pane));
    // A pane whose traces would pass the limit is refused, and nothing of it
    // stays listed.
    Panes().SetTraceLimit(3);
    std::unique_ptr<CXYGraph> third = NewPane(L"C");
    third->AddChannel(CQualifiedName("Rpm"));
    third->AddChannel(CQualifiedName("Lambda"));
    CXYGraph* refused = third.get();
    // The listed panes hold two traces, Speed and Gear, and two more would make 4 against a limit
    // of 3. The limit counts over the whole container, not per pane.
    EXPECT_EQ(nullptr, Panes().AddGraph(std::move(third), false, false));
    EXPECT_EQ(std::vector<tstring>({L"B", L"A"}), Names());
    EXPECT_FALSE(control->GetRoot().HasChild(refused));
}

TEST_F(PaneContainer, ARemovedTraceIsHandedBackWithoutItsKeyRow)
{
    CXYGraph* pane = Panes().AddGraph(NewPane(L"A"), false, false);
    ASSERT_NE(nullptr, pane);
    CXYTrace* speed = pane->AddChannel(CQualifiedName("Speed"));
    CXYTrace* gear = pane->AddChannel(CQualifiedName("Gear"));
    CXYTrace* rpm = pane->AddChannel(CQualifiedName("Rpm"));
    // Gear is in the middle, so it has both a successor and a predecessor and the check can tell
    // which of them takes over.
    pane->SetActiveTrace(gear);

    // The active trace's successor takes over; for the last, its predecessor.
    std::unique_ptr<CXYTrace> taken = pane->RemoveTrace(gear);
    ASSERT_EQ(gear, taken.get());
    EXPECT_EQ(nullptr, taken->GetKeyRow());
    EXPECT_EQ(rpm, pane->GetActiveTrace());
    // The key had one row per trace; Gear's row is gone and those of Speed and Rpm remain.
    EXPECT_EQ(2u, pane->GetKey().GetRows().size());
    EXPECT_EQ(nullptr, pane->RemoveTrace(gear));
    // Rpm is the last trace, so activity falls back to Speed. The temporary owner destroys Rpm at
    // the end of this statement, and rpm must not be used after it.
    EXPECT_EQ(rpm, pane->RemoveTrace(rpm).get());
    EXPECT_EQ(speed, pane->GetActiveTrace());

    // Handed back, it can be added again, up to the container's limit.
    EXPECT_EQ(gear, pane->AddTrace(std::move(taken)));
    // The trace gets a row again, at the end, since it was added behind Speed.
    EXPECT_EQ(gear, pane->GetKey().GetRows().back()->GetTrace());
    Panes().SetTraceLimit(2);
    // Speed and Gear already fill the limit of 2, so the new channel is refused and the traces
    // present stay.
    EXPECT_EQ(nullptr, pane->AddChannel(CQualifiedName("Lambda")));
    EXPECT_EQ(2, pane->GetTraceCount());
}

TEST_F(PaneContainer, ControlPanesComeAndGoWithTheirExtentsAndTheActivePane)
{
    CXYGraph* first = control->AddGraph();
    CXYGraph* second = control->AddGraph();
    CXYGraph* third = control->AddGraph();
    EXPECT_EQ(std::vector<tstring>({L"Group 1", L"Group 2", L"Group 3"}), Names());
    EXPECT_EQ(std::vector<int>({0, 333, 333, 666, 666, 1000}), Extents());
    // A pane added through the control becomes the active one, and the panes are spread evenly
    // without a call to SetEqualExtents.
    EXPECT_EQ(third, control->GetActiveGraph());
    // Removing the active pane activates the next one, else the previous one.
    control->SetPendingBits(0);
    Panes().SetActiveGraph(second);
    // The control's RemoveGraph returns the pane that is active afterwards, unlike the
    // container's, which hands back the removed pane.
    EXPECT_EQ(third, control->RemoveGraph(second));
    EXPECT_EQ(std::vector<int>({0, 499, 499, 1000}), Extents());
    EXPECT_EQ(first, control->RemoveGraph(third));
    // The pane left over runs 0..499 and is stretched by 1000 / 499 to the full scale.
    EXPECT_EQ(std::vector<int>({0, 1000}), Extents());
    // A pane that is not the control's is left alone.
    CXYGraph stray(control);
    // The stray pane lives on the stack, so the control must neither take it over nor delete it.
    // The answer is still the active pane.
    EXPECT_EQ(first, control->RemoveGraph(&stray));
    // The lowest free number names the next pane.
    CXYGraph* other = control->AddGraph();
    // Only Group 1 is left, so 2 is free again although three panes had been numbered before.
    EXPECT_EQ(L"Group 2", other->GetName());
    // The active pane is drawn in a layer of its own, so the layers have to follow each change of
    // the active pane.
    EXPECT_EQ(tdgraph::kLayerActivePane, other->GetLayer());
    EXPECT_EQ(tdgraph::kLayerPane, first->GetLayer());
}

TEST_F(PaneContainer, MovingAPaneSwapsPlacesAndExtents)
{
    for (const wchar_t* name : {L"A", L"B", L"C"}) Panes().AddGraph(NewPane(name), false, false);
    // Sets the edges directly, with no adjustment of the neighbours, so the heights can be made
    // unequal.
    auto set = [&](int i, int top, int bottom) {
        Panes().GetGraphs()[i]->GetBoundStart(0).SetPosition(top);
        Panes().GetGraphs()[i]->GetBoundEnd(0).SetPosition(bottom);
    };
    set(0, 0, 200);
    set(1, 200, 700);
    set(2, 700, 1000);
    Panes().MoveGraphUp(Panes().GetGraphs()[1]);
    EXPECT_EQ(std::vector<tstring>({L"B", L"A", L"C"}), Names());
    // Each pane keeps its height when it moves: B, 500 high, now starts at 0 and A, 200 high,
    // follows at 500. C is not touched.
    EXPECT_EQ(std::vector<int>({0, 500, 500, 700, 700, 1000}), Extents());
    Panes().MoveGraphUp(Panes().GetGraphs()[0]);   // the first: nothing
    Panes().MoveGraphDown(Panes().GetGraphs()[2]);   // the last: nothing
    EXPECT_EQ(std::vector<tstring>({L"B", L"A", L"C"}), Names());
    // The largest bottom is already 1000, so the factor is 1 and nothing changes.
    Panes().NormaliseExtents();
    EXPECT_EQ(std::vector<int>({0, 500, 500, 700, 700, 1000}), Extents());
    set(0, 0, 100);
    set(1, 100, 200);
    set(2, 200, 300);
    // The largest bottom is 300, so 100 becomes 100 x 1000 / 300 = 333 and 200 becomes 666.
    Panes().NormaliseExtents();
    EXPECT_EQ(std::vector<int>({0, 333, 333, 666, 666, 1000}), Extents());
}

TEST_F(PaneContainer, SizerPositionsConvertWithTheContainerHeight)
{
    Panes().AddGraph(NewPane(L"A"), true, false);
    CXYGraph* pane = Panes().GetFirstGraph();
    CXYSizerPosition& top = pane->GetBoundStart(0);
    // The container is 200 pixels high and starts at 100, so a wrong conversion that forgets the
    // top offset would be noticed.
    Panes().SetRect(RECT{0, 100, 400, 300});
    top.SetPosition(333);
    top.Scale(2, 3);
    // 333 x 2 / 3 is 222; the factor 5 / 5 that follows must not change it.
    EXPECT_EQ(222, top.GetPosition());
    top.Scale(5, 5);
    EXPECT_EQ(222, top.GetPosition());
    // 200 x 222 / 1000 is 44 in whole numbers, so the edge lies at pixel 144.
    EXPECT_EQ(100 + 200 * 222 / 1000, top.GetPixel());
    EXPECT_EQ(300, pane->GetBoundEnd(0).GetPixel());
    top.SetFromPixel(150);
    // The way back: (150 - 100) x 1000 / 200 = 250.
    EXPECT_EQ(250, top.GetPosition());
    // A container without height leaves the position alone.
    Panes().SetRect(RECT{0, 100, 400, 100});
    top.SetFromPixel(150);
    EXPECT_EQ(250, top.GetPosition());
    // Cleared first, because the earlier moves may have set the flag already. Setting the same 250
    // again must then leave it clear, and only the real move to 260 raises it.
    pane->ClearFlags(0xFFFFFFFF);
    top.SetPosition(250);
    EXPECT_EQ(0u, pane->GetFlags() & tdgraph::kPanePositionChanged);
    top.SetPosition(260);
    EXPECT_NE(0u, pane->GetFlags() & tdgraph::kPanePositionChanged);
}

TEST_F(PaneContainer, ThePaneRectanglesFollowItsEdgesAndTheAxisSettings)
{
    Panes().AddGraph(NewPane(L"A"), true, false);
    CXYGraph* pane = Panes().GetFirstGraph();
    Panes().SetRect(RECT{10, 20, 410, 420});
    pane->GetBoundStart(0).SetPosition(250);
    pane->GetBoundEnd(0).SetPosition(750);
    // The pane runs from 20 + 400 x 250 / 1000 = 120 to 320; the axis takes
    // 52 pixels on the left, the scroll bar 16 on the right; the strip runs
    // from the plot's right + 1 to the pane's right, empty without the bar.
    struct Case {
        bool axis, scrollBar;
        RECT plot, strip;
    } cases[] = {
        {true, true, {62, 120, 394, 320}, {395, 120, 410, 320}},
        {true, false, {62, 120, 410, 320}, {411, 120, 410, 320}},
        {false, true, {10, 120, 394, 320}, {395, 120, 410, 320}},
        {false, false, {10, 120, 410, 320}, {411, 120, 410, 320}},
    };
    for (const Case& c : cases) {
        control->GetSettings().SetShowYAxis(c.axis);
        control->GetSettings().SetShowYAxisScrollBar(c.scrollBar);
        // The settings are changed directly, so the layout is worked out again before the
        // rectangles are read.
        pane->CalcLayout();
        const RECT plot = pane->GetPlotRect(), strip = pane->GetSizerStripRect();
        const auto where = ::testing::Message() << "axis " << c.axis << ", scroll bar " << c.scrollBar;
        EXPECT_EQ(Corners(c.plot), Corners(plot)) << where << ": plot";
        EXPECT_EQ(Corners(c.strip), Corners(strip)) << where << ": sizer strip";
    }
}

TEST_F(PaneContainer, UniqueNamesTakeTheLowestFreeNumber)
{
    Panes().AddGraph(NewPane(L"Group 1"), false, false);
    Panes().AddGraph(NewPane(L"Group 3"), false, false);
    // Counting the panes and adding one would give Group 3, which is taken.
    EXPECT_EQ(L"Group 2", Panes().MakeUniqueGraphName());
}

namespace {

// Leaves the stream at its beginning, ready for a reader; fill receives the writer of the
// outermost chunk and must not keep it.
void WriteChunk(CMemBlobStream& stream, const char* name, const std::function<void(IChunkWriter*)>& fill)
{
    auto* writer = new CMemBlobChunkWriter(name, stream);
    fill(writer);
    // Released before the rewind, so the writer is done with the stream when its position goes
    // back to the start.
    writer->Release();
    stream.Rewind();
}

// The traces' names, each with its qualifier and a ':' when it has one.
std::vector<std::string> TraceNames(CXYGraph* pane)
{
    std::vector<std::string> names;
    for (CXYTrace* trace : pane->GetTraces()) {
        const CQualifiedName& name = trace->GetChannelName();
        names.push_back(name.GetQualifier().empty() ? name.GetNameA() : name.GetQualifier() + ":" + name.GetNameA());
    }
    return names;
}

} // namespace

TEST_F(PaneContainer, APaneRoundTripsThroughItsChunk)
{
    std::unique_ptr<CXYGraph> pane = NewPane(L"Engine");
    pane->SetScaleMode(tdgraph::kScaleManual);
    // These values, like 3.25 below, are exact in binary, so rounding cannot hide or cause a
    // difference.
    pane->SetScaleRange(-2.5f, 7.5f);
    pane->GetBoundStart(0).SetPosition(120);
    pane->GetBoundEnd(0).SetPosition(640);
    // The second arrangement gets other numbers than the first, so edges stored under the wrong
    // index would show.
    pane->GetBoundStart(1).SetPosition(10);
    pane->GetBoundEnd(1).SetPosition(990);
    pane->GetScaleLine(1).enabled = true;
    pane->GetScaleLine(1).value = 3.25f;
    pane->GetScaleLine(2).color = RGB(1, 2, 3);
    // A maths copy of a logged channel beside the logged one, the logged
    // one active.
    pane->AddChannel(CQualifiedName("Engine Speed"));
    pane->AddChannel(CQualifiedName("Maths:Oil Temp"));
    CXYTrace* oil = pane->AddChannel(CQualifiedName("Oil Temp"));
    pane->AddChannel(CQualifiedName("Gear"));
    oil->SetVisible(false);
    pane->SetActiveTrace(oil);
    CMemBlobStream stream;
    WriteChunk(stream, "Graph", [&](IChunkWriter* w) { pane->Save(w); });
    // The original is gone before loading starts, so what the checks see can only come from the
    // stream.
    pane.reset();

    std::unique_ptr<CXYGraph> loaded = NewPane(L"");
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    EXPECT_TRUE(loaded->Load(reader));
    reader->Release();
    EXPECT_EQ(L"Engine", loaded->GetName());
    EXPECT_EQ(tdgraph::kScaleManual, loaded->GetScaleMode());
    float low = 0, high = 0;
    loaded->GetScaleRange(low, high);
    EXPECT_FLOAT_EQ(-2.5f, low);
    EXPECT_FLOAT_EQ(7.5f, high);
    double min = 0, max = 0;
    // In manual mode the value range is the stored scale range, even though no log is attached
    // here.
    EXPECT_TRUE(loaded->GetValueRange(min, max));
    EXPECT_DOUBLE_EQ(-2.5, min);
    EXPECT_DOUBLE_EQ(7.5, max);
    EXPECT_EQ(120, loaded->GetBoundStart(0).GetPosition());
    EXPECT_EQ(640, loaded->GetBoundEnd(0).GetPosition());
    EXPECT_EQ(10, loaded->GetBoundStart(1).GetPosition());
    EXPECT_EQ(990, loaded->GetBoundEnd(1).GetPosition());
    EXPECT_TRUE(loaded->GetScaleLine(1).enabled);
    EXPECT_FLOAT_EQ(3.25f, loaded->GetScaleLine(1).value);
    EXPECT_EQ(RGB(1, 2, 3), loaded->GetScaleLine(2).color);
    // Each trace comes back with its qualifier, and the active one is the
    // logged channel, not the maths copy of the same name.
    EXPECT_EQ(std::vector<std::string>({"Engine Speed", "Maths:Oil Temp", "Oil Temp", "Gear"}), TraceNames(loaded.get()));
    ASSERT_EQ(4, loaded->GetTraceCount());
    // Index 1 is the maths copy and index 2 the logged channel, so a search by the bare name that
    // stops at the first match would fail here.
    EXPECT_EQ(loaded->GetTraces()[2], loaded->GetActiveTrace());
    EXPECT_FALSE(loaded->GetActiveTrace()->IsVisible());
}

TEST_F(PaneContainer, LoadingAPaneSkipsWhatItDoesNotKnow)
{
    CMemBlobStream stream;
    WriteChunk(stream, "Graph", [](IChunkWriter* w) {
        w->WriteInt("ScaleMode", 0);   // any automatic mode loads as Channel/Auto
        // Only modes 0 and 1 have edges in a pane; an index of 2 or -1 taken from the chunk must
        // not be used to reach them.
        for (int mode : {2, -1}) {
            IChunkWriter* edges = w->CreateChild("Edges");
            edges->WriteInt("Mode", mode);
            edges->WriteInt("TopEdge", 400);
        }
        IChunkWriter* edges = w->CreateChild("Edges");   // no mode at all
        edges->WriteInt("TopEdge", 300);
        IChunkWriter* lines = w->CreateChild("Lines");
        IChunkWriter* line = lines->CreateChild("Line");
        // An index outside the lines checked below, 1 and 2, neither of which may be switched on
        // by it.
        line->WriteInt("Index", 3);
        line->WriteBool("Enabled", true);
        IChunkWriter* traces = w->CreateChild("Traces");
        for (const wchar_t* id : {L"Speed", L"Throttle"}) {
            IChunkWriter* trace = traces->CreateChild("Trace");
            trace->WriteTString("Id", id);
        }
        traces->WriteTString("ActiveTrace", L"Brake");
    });
    std::unique_ptr<CXYGraph> pane = NewPane(L"Kept");
    // Set to manual first, so the check for the automatic mode shows that the chunk's value has
    // replaced it.
    pane->SetScaleMode(tdgraph::kScaleManual);
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    pane->Load(reader);
    reader->Release();
    // The chunk holds no name, so the pane keeps the one it had.
    EXPECT_EQ(L"Kept", pane->GetName());
    EXPECT_EQ(tdgraph::kScaleChannelAuto, pane->GetScaleMode());
    // Still the top edge of a new pane: neither 400 from the unknown modes nor 300 from the entry
    // without a mode has been taken over.
    EXPECT_EQ(0, pane->GetBoundStart(0).GetPosition());
    EXPECT_EQ(0, pane->GetBoundStart(1).GetPosition());
    EXPECT_FALSE(pane->GetScaleLine(1).enabled);
    EXPECT_FALSE(pane->GetScaleLine(2).enabled);
    // "ActiveTrace" names no trace: the first one is active.
    ASSERT_NE(nullptr, pane->GetActiveTrace());
    EXPECT_EQ(std::string("Speed"), pane->GetActiveTrace()->GetChannelName().GetNameA());
}
