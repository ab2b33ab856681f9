// The graph-control base and the graph's reactions on a worksheet: ranges
// under the data extent, compared ranges, stored settings, channel drops,
// posted pane removals, the item tree's order and the time/distance switch.
#include <gtest/gtest.h>

#include <algorithm>

#include "RealInput.h"
#include "GraphFixture.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "tdgraph/axes/RangeAxis.h"
#include "tdgraph/axes/VerticalAxis.h"
#include "core/units/Units.h"
#include "data/ChannelProfile.h"

namespace {

// Fixture for the tests that need a live graph. A test that needs data adds channels or ranges to
// the log, hands ranges to data->SetMain and calls SetSource; where it then inspects axes or
// traces, it lays out or draws the graph first, so that they reflect the new source.
class GraphBase : public GraphSheet {
protected:
    void SetUp() override
    {
        GraphSheet::SetUp();
        graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
        // A fatal failure in SetUp keeps the test body from running, so the tests use the graph
        // without checking it for null.
        ASSERT_NE(nullptr, graph);
    }
    // Reduces a range list to its names in list order, so that comparing two vectors checks which
    // ranges are present, their order and any duplicates at once.
    std::vector<tstring> Names(const CRangeList& list)
    {
        std::vector<tstring> names;
        for (CRange* range : list) names.push_back(range->GetName());
        return names;
    }
    // Times are in microseconds: the log is 100 s long, which is also the length of the range
    // log.All() gives, however few samples a channel has.
    CTestLog log{100e6};
    CXYControl* graph = nullptr;
};

// Keeps the Ctrl key down for this thread while it lives.
class CtrlHeld {
public:
    CtrlHeld() { Set(0x80); }
    ~CtrlHeld() { Set(0); }

private:
    // Reads the whole key table of the calling thread, changes only the Ctrl entry and writes the
    // table back, so the other keys keep their state. The high bit, 0x80, marks a key as down. The
    // destructor sets the entry to 0, not to what it was before.
    static void Set(BYTE state)
    {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = state;
        ::SetKeyboardState(keys);
    }
};

// An item that records the order it is drawn in.
class CRecordingItem : public CXYItem {
public:
    // The log is borrowed and must outlive the item. The area serves hit tests alone; drawing only
    // appends the id.
    CRecordingItem(CXYControl* control, int layer, RECT area, std::vector<int>* log, int id)
        : CXYItem(control, layer), m_area(area), m_log(log), m_id(id)
    {
    }
    // The device context is not used, which lets the item tree test draw with a null one.
    void Draw(int, HDC, bool) override { m_log->push_back(m_id); }
    // PtInRect counts the left and top edges as inside and the right and bottom edges as outside,
    // so an area ending at 100 does not contain 100.
    bool ContainsPoint(POINT point) override { return ::PtInRect(&m_area, point) != 0; }

private:
    RECT m_area;
    std::vector<int>* m_log;
    int m_id;
};

} // namespace

TEST_F(GraphBase, TheDataExtentTakesNeighboursOfTheCurrentLapFromItsGroup)
{
    // Five laps of 10 s, each starting where the one before ends. The names the test expects, Lap
    // 1 to Lap 5, follow their order in the group, so index 2 is Lap 3.
    CRangeGroup* laps = log.Group({{0, 10e6}, {10e6, 20e6}, {20e6, 30e6}, {30e6, 40e6}, {40e6, 50e6}});
    const auto& all = laps->GetRanges();
    // The extent is the number of neighbours taken on each side of the current lap, cut off at the
    // ends of the group; -1 takes the whole group. Current 0 with extent 2 gives indices 0 to 2,
    // and current 4 with extent 1 gives 3 and 4.
    struct Case {
        int current, extent;
        std::vector<tstring> names;
    };
    const Case cases[] = {
        {2, -1, {L"Lap 1", L"Lap 2", L"Lap 3", L"Lap 4", L"Lap 5"}},
        {2, 0, {L"Lap 3"}},
        {2, 2, {L"Lap 1", L"Lap 2", L"Lap 3", L"Lap 4", L"Lap 5"}},
        {0, 2, {L"Lap 1", L"Lap 2", L"Lap 3"}},
        {4, 1, {L"Lap 4", L"Lap 5"}},
    };
    for (const Case& c : cases) {
        // Packs both inputs into one number that differs for each case: current 4 with extent 1
        // shows as 41, current 2 with extent -1 as 19.
        SCOPED_TRACE(c.current * 10 + c.extent);
        data->SetMain({all[c.current]});
        SetSource();
        graph->SetDataExtent(c.extent);
        CRangeList list;
        EXPECT_TRUE(graph->GetExtentRanges(list));
        EXPECT_EQ(c.names, Names(list));
        // The axis may scroll over the extent; it shows the current lap.
        graph->UpdateLayout();
        CXYRangeAxis* axis = graph->GetRangeAxis();
        ASSERT_NE(nullptr, axis);
        // With current 0 and extent 2 the full range runs from 0 to 30e6 while the view stays on 0
        // to 10e6. The list is in time order, so its front and back give the ends.
        EXPECT_DOUBLE_EQ(list.front()->GetStartTime(), axis->GetFullMin());
        EXPECT_DOUBLE_EQ(list.back()->GetEndTime(), axis->GetFullMax());
        EXPECT_DOUBLE_EQ(all[c.current]->GetStartTime(), axis->GetViewMin());
        EXPECT_DOUBLE_EQ(all[c.current]->GetEndTime(), axis->GetViewMax());
    }
    // Overlays are on with any extent but -1.
    graph->SetDataExtent(-1);
    EXPECT_EQ(0, graph->GetEnableOverlays());
    graph->SetDataExtent(1);
    EXPECT_EQ(1, graph->GetEnableOverlays());
}

TEST_F(GraphBase, TheReferenceLapIsComparedFirstAndOnce)
{
    CRangeGroup* laps = log.Group({{0, 10e6}, {10e6, 20e6}, {20e6, 30e6}});
    const auto& all = laps->GetRanges();
    // The overlay list holds all three laps, so it repeats both the main lap and the reference
    // lap.
    CRangeList overlays(all.begin(), all.end());
    data->SetMain({all[0]});
    data->SetReference({all[2]});
    CRangeList* overlayList = &overlays;
    data->overlay.SetValue(nullptr, overlayList);
    SetSource();
    CRangeList list;
    EXPECT_TRUE(graph->GetOverlayAndReferenceRanges(list));
    // The reference, Lap 3, moves to the front and is not repeated at its place in the overlays.
    // The others keep their overlay order, and Lap 1 stays in the list although it is also the
    // main range.
    EXPECT_EQ(std::vector<tstring>({L"Lap 3", L"Lap 1", L"Lap 2"}), Names(list));
    EXPECT_EQ(all[2], graph->GetReferenceRange());
    EXPECT_EQ(all[0], graph->GetMainRange());
}

TEST_F(GraphBase, StoredSettingsComeBackAndTheCaptionSurvivesTheLinkTarget)
{
    graph->SetCaption(L"Lap speeds");
    graph->SetDataSourceName(L"Book:Sheet:Data");
    graph->SetLinkZoom(false);
    graph->SetShowDataLegend(false);
    graph->SetDataExtent(2);
    // Renaming the graph renames the references bound to its ports.
    CDataPortRef follower(L"Book:Sheet:Graph", "Zoom", kRangePort);
    // The reference is resolved from the root of the tree. Once connected it follows the rename:
    // only the graph's part of the name changes, and the port name after the dot stays.
    ASSERT_TRUE(follower.Connect(&tree.root, nullptr));
    graph->SetName(L"Speeds");
    EXPECT_EQ(L"Book:Sheet:Speeds.Zoom", follower.GetFullName());
    follower.Disconnect(nullptr);

    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriter("Control", stream);
    graph->Save(writer);
    // The writer is let go before the stream is rewound, so nothing writes to it once reading
    // starts.
    writer->Release();
    stream.Rewind();

    // A first reader looks at the stored keys directly, because loading a graph would not show
    // whether a key was absent. ReadBool returns false for a key that is not there. The stream is
    // rewound again afterwards, as Load has to start from the beginning.
    auto* check = new CMemBlobChunkReaderRoot(stream);
    bool colorLegend = false;
    tstring linkTo;
    EXPECT_FALSE(check->ReadBool("ShowColorLegend", colorLegend));   // the graph has no colour legend
    EXPECT_TRUE(check->ReadTString("LinkTo", linkTo));
    EXPECT_EQ(L"Book:Sheet:Data", linkTo);
    check->Release();
    stream.Rewind();

    // None of the setters above was called on this graph. Its own name and size differ too, so the
    // comparison is limited to the settings that Load brings over.
    CXYControl* other = AddGraph(L"Other", RECT{0, 0, 50, 50});
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    EXPECT_TRUE(other->Load(reader));
    reader->Release();
    EXPECT_EQ(L"Lap speeds", other->GetCaption());
    EXPECT_EQ(L"Book:Sheet:Data", other->GetMainPortRef()->GetSourceName());
    EXPECT_FALSE(other->GetLinkZoom());
    EXPECT_FALSE(other->GetShowDataLegend());
    EXPECT_EQ(2, other->GetDataExtent());
}

TEST_F(GraphBase, ChannelDropsGoToAPaneOfTheirUnitOrToANewOne)
{
    // Neither channel is given a unit, so the two count as having the same one and can share a
    // pane.
    CChannel* speed = log.Add("Speed", 10, std::vector<float>(100, 1.0f));
    CChannel* gear = log.Add("Gear", 10, std::vector<float>(100, 2.0f));
    CChannel* driver = log.AddText("Driver");
    data->SetMain({log.All()});
    SetSource();
    // The results seen in this test are 0 for a channel that cannot be dropped (null or text), 2
    // for one that can, and 5 for one that is already shown.
    EXPECT_EQ(0, graph->CanDropChannel(nullptr));
    EXPECT_EQ(0, graph->CanDropChannel(driver));
    EXPECT_EQ(2, graph->CanDropChannel(speed));
    // The graph has no pane yet, so this drop creates the first one; the count of 1 below includes
    // it.
    graph->DropChannel(speed);
    EXPECT_EQ(5, graph->CanDropChannel(speed));   // already shown
    graph->DropChannel(gear);                     // same (no) unit: same pane
    graph->DropChannel(driver);                   // ignored
    ASSERT_EQ(1, graph->GetMainContainer()->GetGraphCount());
    EXPECT_EQ(2, graph->GetActiveGraph()->GetTraceCount());
    {
        // The key must be down for the query and for the drop alike, so both stand in this block.
        // The second Speed trace gets a pane of its own, although the existing pane has the same
        // unit, and that new pane becomes the active one.
        CtrlHeld ctrl;
        EXPECT_EQ(2, graph->CanDropChannel(speed));   // with Ctrl it may be shown twice
        graph->DropChannel(speed);
    }
    ASSERT_EQ(2, graph->GetMainContainer()->GetGraphCount());
    EXPECT_EQ(1, graph->GetActiveGraph()->GetTraceCount());
    // Taking a channel off removes the pane it leaves empty.
    graph->SetChannel(speed);
    // Speed is shown twice, so it takes two calls to remove it. Three traces in two panes become
    // one trace in one pane, which leaves Gear.
    graph->SetChannel(speed);
    EXPECT_EQ(1, graph->GetMainContainer()->GetGraphCount());
    EXPECT_EQ(1, graph->GetActiveGraph()->GetTraceCount());
}

TEST_F(GraphBase, APostedPaneRemovalActsOnlyOnAnEmptyPaneTheGraphStillHas)
{
    log.Add("Speed", 10, std::vector<float>(100, 1.0f));
    data->SetMain({log.All()});
    SetSource();
    CXYGraph* kept = graph->AddGraph();
    kept->AddChannel(CQualifiedName("Speed"));
    // This pane never gets a channel, so it is empty from the start, but it stays until a message
    // names it.
    CXYGraph* emptied = graph->AddGraph();
    {
        CXYGraph stray(graph);   // never the graph's: must not be touched
        ::PostMessageW(graph->GetWindow(), kMsgRemoveEmptyPane, 0, reinterpret_cast<LPARAM>(&stray));
        ::PostMessageW(graph->GetWindow(), kMsgRemoveEmptyPane, 0, reinterpret_cast<LPARAM>(kept));
        // Posted messages wait in the queue. They have to be handled inside this block, while the
        // address of the local pane is still that of a living object.
        Pump();
    }
    // Both panes remain: the message for the kept pane is ignored because it has a channel, and
    // none has been posted for the empty one yet.
    EXPECT_EQ(2, graph->GetMainContainer()->GetGraphCount());
    ::PostMessageW(graph->GetWindow(), kMsgRemoveEmptyPane, 0, reinterpret_cast<LPARAM>(emptied));
    Pump();
    ASSERT_EQ(1, graph->GetMainContainer()->GetGraphCount());
    EXPECT_EQ(kept, graph->GetMainContainer()->GetFirstGraph());
}

TEST(ItemTree, LowLayersAreDrawnLastAndHitFirst)
{
    // The items need a control to belong to, but this test creates no window for it. The test
    // holds its own reference and releases it at the end.
    auto* control = new CXYControl();
    control->AddRef();
    std::vector<int> order;
    CXYItemGroup group(control, 0);
    // The last argument is only an id to recognise the item by in the drawing order. The areas
    // overlap on purpose: the point 50,95 lies in all four, 50,50 in the pane and both markers,
    // 10,50 in the pane alone and 150,50 in none.
    CRecordingItem pane(control, tdgraph::kLayerPane, RECT{0, 0, 100, 100}, &order, 30);
    CRecordingItem marker(control, tdgraph::kLayerMarker, RECT{40, 0, 60, 100}, &order, 10);
    CRecordingItem axis(control, tdgraph::kLayerAxis, RECT{0, 90, 100, 100}, &order, 5);
    CRecordingItem marker2(control, tdgraph::kLayerMarker, RECT{45, 0, 55, 100}, &order, 11);
    for (CXYItem* item : std::initializer_list<CXYItem*>{&pane, &marker, &axis, &marker2}) EXPECT_TRUE(group.AddChild(item));
    // Adding a child a second time succeeds but changes nothing; otherwise id 10 would appear
    // twice in the recorded order.
    EXPECT_TRUE(group.AddChild(&marker));   // once only
    EXPECT_FALSE(group.AddChild(nullptr));
    group.Draw(1, nullptr, false);
    // Highest layer first; of one layer, the item added last first.
    EXPECT_EQ(std::vector<int>({30, 11, 10, 5}), order);
    EXPECT_EQ(&axis, group.FindChildAt(POINT{50, 95}));
    EXPECT_EQ(&marker, group.FindChildAt(POINT{50, 50}));   // of one layer, the first added
    EXPECT_EQ(&pane, group.FindChildAt(POINT{10, 50}));
    EXPECT_EQ(nullptr, group.FindChildAt(POINT{150, 50}));
    // A lowered layer takes effect after sorting.
    pane.SetLayer(1);
    EXPECT_EQ(&marker, group.FindChildAt(POINT{50, 50}));
    group.SortChildren();
    EXPECT_EQ(&pane, group.FindChildAt(POINT{50, 50}));
    group.RemoveChild(&pane);
    EXPECT_FALSE(group.HasChild(&pane));
    control->Release();
}

TEST_F(GraphBase, DistanceModeWithoutADistanceChannelDrawsNoTraceAndSaysSo)
{
    log.Add("Speed", 10, std::vector<float>(1000, 1.0f));
    graph->AddGraph()->AddChannel(CQualifiedName("Speed"));
    data->SetMain({log.All()});
    SetSource();
    { CGraphPicture picture(graph); }
    ASSERT_NE(nullptr, dynamic_cast<CXYTimeAxis*>(graph->GetRangeAxis()));
    sheet->SetTimeDistanceMode(1);
    CGraphPicture picture(graph);
    // The axis is fetched again after the switch and the redraw, because the change of mode puts
    // an axis of another class in place of the time axis.
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, dynamic_cast<CXYDistanceAxis*>(axis));
    EXPECT_FALSE(axis->HasData());
    double time = 0;
    // The two conversions report failure differently: PixelToTime returns false, while TimeToPixel
    // returns -1 in place of a pixel.
    EXPECT_FALSE(axis->PixelToTime(10, time));
    EXPECT_EQ(-1, axis->TimeToPixel(5e6));
    // Snapping to samples cannot convert, and leaves the cursor where it is.
    CXYCursor* cursor = graph->GetCursor();
    cursor->SetSnapMode(tdgraph::kSnapSample);
    cursor->GetSnapper()->SnapToPixel(axis->GetRect().left + 100);
    // Starting from -1 tells an unwritten result from a real one: the 0 expected below shows that
    // the marker does have a time and that snapping 100 pixels into the axis did not move it.
    double cursorTime = -1;
    cursor->GetMarker()->GetAbsoluteTime(cursorTime);
    EXPECT_DOUBLE_EQ(0, cursorTime);
    sheet->SetTimeDistanceMode(0);
    { CGraphPicture back(graph); }
    EXPECT_NE(nullptr, dynamic_cast<CXYTimeAxis*>(graph->GetRangeAxis()));
}

TEST_F(GraphBase, TheLegendActionFollowsTheSettingAndTheLKey)
{
    // The action is looked up once and the same object is asked again after each change, so its
    // check mark has to follow the setting whether that changes through the setter, the command or
    // the key.
    CVxlAction* legend = graph->GetActions()->FindAction(tdgraph::kCmdShowDataLegend);
    ASSERT_NE(nullptr, legend);
    EXPECT_STREQ(L"Show Channel &Legend", legend->GetLabel());
    EXPECT_TRUE(legend->IsChecked());
    // The graph has no colour legend: no colour-band actions.
    EXPECT_EQ(nullptr, graph->GetActions()->FindAction(tdgraph::kCmdShowColorLegend));
    EXPECT_EQ(nullptr, graph->GetActions()->FindAction(tdgraph::kCmdHideAllColorBands));
    graph->SetShowDataLegend(false);
    EXPECT_FALSE(legend->IsChecked());
    // The command toggles: the legend was switched off just before, so handling it switches the
    // legend on again.
    EXPECT_TRUE(graph->HandleAction(tdgraph::kCmdShowDataLegend));
    EXPECT_TRUE(graph->GetShowDataLegend());
    // L on the focused graph, through the session's accelerator step.
    graph->SetFocus();
    PressKeys({'L'});
    // Key presses arrive as messages, so the test pumps until the setting has changed instead of
    // checking it straight after the press.
    EXPECT_TRUE(PumpKeysUntil([&] { return !graph->GetShowDataLegend(); }));
    EXPECT_FALSE(legend->IsChecked());
}

TEST_F(GraphBase, ChannelMenuEntriesShowTheTitleAndTheRate)
{
    CChannel* speed = log.Add("Speed", 20, std::vector<float>(100, 1.0f));
    CChannel* driver = log.AddText("Driver");
    // The rate is written with three decimals, so 20 becomes 20.000.
    EXPECT_EQ(L"@Speed (20.000 Hz)", FormatChannelMenuText(speed, log.All()));
    EXPECT_EQ(L"@Driver", FormatChannelMenuText(driver, log.All()));   // no data in the range
}

TEST_F(GraphBase, ATimeAxisMeasuresRangesAndFindsMarkersInItsExtent)
{
    log.Add("Speed", 100, std::vector<float>(1000, 1.0f));
    graph->AddGraph()->AddChannel(CQualifiedName("Speed"));
    // The lap starts and ends away from the ends of the log, so its length of 3.5e6 cannot be
    // confused with its end time or with the 100e6 of the whole log.
    CRange* lap = log.Lap(3e6, 6.5e6, L"Lap 2");
    data->SetMain({lap});
    SetSource();
    { CGraphPicture picture(graph); }
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, dynamic_cast<CXYTimeAxis*>(axis));
    EXPECT_EQ(3.5e6, axis->GetMainRangeLength());
    EXPECT_EQ(100e6, axis->GetRangeLength(log.All()));
    EXPECT_EQ(0.0, axis->GetRangeLength(nullptr));
    // The extent's start is in it, its end not.
    const double min = axis->GetDataMin(), max = axis->GetDataMax();
    ASSERT_LT(min, max);
    const struct {
        double time;
        bool inside;
    } places[] = {{min, true}, {(min + max) / 2, true}, {max - 1, true}, {max, false}, {min - 1, false}};
    for (const auto& place : places) {
        CMarker at(nullptr, place.time, 0.0f);
        EXPECT_EQ(place.inside, axis->ContainsMarker(&at)) << place.time;
    }
}

TEST_F(GraphBase, ADistanceAxisShowsKilometresOfADistanceLoggedInMetres)
{
    // Length in metres and kilometres, as a channel profile would have it.
    IQuantityMgr* units = nullptr;
    CreateQuantityMgr(&units);
    IQuantity* length = units->AddQuantity("length", L"Length", "m");
    IUnit* metres = length->AddUnit(L"metre", "m", L"m");
    // The factor leads from the metre to this unit: 1500 m * 0.001 + 0 = 1.5 km.
    length->AddUnit(L"kilometre", "km", L"km")->SetConversion(0.001f, 0.0f);
    CChannelProfile profile;
    profile.SetQuantityMgr(units);
    log.GetSource().SetProfile(&profile);

    // Ten metres a sample at 100 Hz: 1500 m at 1.5 s.
    std::vector<float> metresLogged(1000);
    // Sample i holds 10 * i metres at i * 10 ms, so distance grows by one metre each millisecond.
    // The last sample, 999, is 9990 m at 9.99 s.
    for (size_t i = 0; i < metresLogged.size(); ++i) metresLogged[i] = static_cast<float>(i * 10);
    CTestChannel* distance = log.Add("Distance", 100, metresLogged);
    CRange* all = log.All();
    // The descriptor finds the profile's units through the log's layer.
    CChannelDescriptor* descriptor = distance->GetDescriptor();
    descriptor->SetDescriptorBlock(all->GetDataLayer()->GetLoggedDescriptorBlock());
    descriptor->ModifyFlags(CChannelDescriptor::kNoOverride, 0);
    descriptor->SetDisplayUnitName("km");
    IDataArray* array = nullptr;
    ASSERT_GE(distance->GetDataArray(all, &array), 0);
    IFloatDataArray* floats = nullptr;
    array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&floats));
    // The query adds a reference of its own, so the first one can be released at once; the second
    // is released after the unit is set. A failed query leaves a null pointer, which the next
    // check catches.
    array->Release();
    ASSERT_NE(nullptr, floats);
    // The samples are declared to be in metres while the display unit is the kilometre, so the
    // axis has to convert them.
    floats->SetUnit(metres);
    floats->Release();
    all->SetDistanceChannelName(L"Distance");
    // The log's markers convert through the whole range, as an opened log's do.
    log.GetSource().GetOriginMarker()->SetDistanceProvider(all);

    log.Add("Speed", 100, std::vector<float>(1000, 1.0f));
    graph->AddGraph()->AddChannel(CQualifiedName("Speed"));
    data->SetMain({all});
    SetSource();
    sheet->SetTimeDistanceMode(1);
    { CGraphPicture picture(graph); }
    auto* axis = dynamic_cast<CXYDistanceAxis*>(graph->GetRangeAxis());
    ASSERT_NE(nullptr, axis);
    ASSERT_TRUE(axis->HasData());
    // The last sample, 9990 m, ends the axis at 9.99 km.
    EXPECT_NEAR(0.0, axis->GetFullMin(), 1e-6);
    EXPECT_NEAR(9.99, axis->GetFullMin() + axis->GetFullSpan(), 1e-4);

    // The marker keeps its distance in metres and the axis converts both ways: 1500 m is read as
    // 1.5, and writing 2.0 stores 2000 m.
    CMarker marker(nullptr, 0.0, 1500.0f);
    double value = 0.0;
    ASSERT_TRUE(axis->GetMarkerValue(&marker, value));
    EXPECT_NEAR(1.5, value, 1e-5);
    axis->SetMarkerValue(2.0, &marker);
    float written = 0.0f;
    ASSERT_TRUE(marker.GetAbsoluteDistance(written));
    EXPECT_NEAR(2000.0f, written, 0.01f);
    // The pixel of 1.5 km is the time of the 1500 m sample.
    double time = 0.0;
    ASSERT_TRUE(axis->PixelToTime(axis->ValueToPixel(1.5), time));
    // Within half a pixel: 9.99 km / length / 2, at 1 ms a metre.
    EXPECT_NEAR(1.5e6, time, 9.99e6 / (2.0 * axis->GetPixelLength()));
    // Lengths of ranges in kilometres; markers found in the extent from
    // 0 km up to, not including, 9.99 km.
    CRange* lap = log.Lap(3e6, 6e6, L"Lap 2");
    EXPECT_NEAR(9.99, axis->GetMainRangeLength(), 1e-4);
    // The lap runs from 3 s to 6 s, which is 3000 m to 6000 m at one metre a millisecond, so its
    // length is 3 km.
    EXPECT_NEAR(3.0, axis->GetRangeLength(lap), 1e-4);
    EXPECT_EQ(0.0, axis->GetRangeLength(nullptr));
    const struct {
        float metres;
        bool inside;
    } places[] = {{0.0f, true}, {1500.0f, true}, {9989.0f, true}, {9990.0f, false}, {-1.0f, false}};
    for (const auto& place : places) {
        CMarker at(nullptr, 0.0, place.metres);
        EXPECT_EQ(place.inside, axis->ContainsMarker(&at)) << place.metres;
    }

    // The graph goes back to the time axis and is redrawn before the units and the distance
    // provider are taken away, so the distance axis is no longer in use by then.
    sheet->SetTimeDistanceMode(0);
    { CGraphPicture back(graph); }
    descriptor->SetDescriptorBlock(nullptr);
    log.GetSource().GetOriginMarker()->SetDistanceProvider(nullptr);
    // The profile is a local and is destroyed before the log, which belongs to the fixture, so the
    // log must drop its pointer here.
    log.GetSource().SetProfile(nullptr);
}

// A channel shown in another unit: the pane's scale follows at once, as its
// title and values do.
TEST_F(GraphBase, APaneScaleFollowsTheUnitOfItsChannel)
{
    IQuantityMgr* units = nullptr;
    CreateQuantityMgr(&units);
    IQuantity* speed = units->AddQuantity("velocity", L"Velocity", "m.s-1");
    IUnit* metresPerSecond = speed->AddUnit(L"metre per second", "m/s", L"m/s");
    speed->AddUnit(L"kilometre per hour", "km/h", L"km/h")->SetConversion(3.6f, 0.0f);
    CChannelProfile profile;
    profile.SetQuantityMgr(units);
    log.GetSource().SetProfile(&profile);

    // 10 to 30 m/s: 36 to 108 km/h.
    std::vector<float> logged(1000);
    // Dividing by 999, the last index, makes the samples run from exactly 10 to 30.
    for (size_t i = 0; i < logged.size(); ++i) logged[i] = 10.0f + 20.0f * static_cast<float>(i) / 999.0f;
    CTestChannel* channel = log.Add("Speed", 100, logged);
    CRange* all = log.All();
    CChannelDescriptor* descriptor = channel->GetDescriptor();
    descriptor->SetDescriptorBlock(all->GetDataLayer()->GetLoggedDescriptorBlock());
    descriptor->ModifyFlags(CChannelDescriptor::kNoOverride, 0);
    descriptor->SetDisplayUnitName("m/s");
    IDataArray* array = nullptr;
    ASSERT_GE(channel->GetDataArray(all, &array), 0);
    IFloatDataArray* floats = nullptr;
    array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&floats));
    array->Release();
    ASSERT_NE(nullptr, floats);
    floats->SetUnit(metresPerSecond);
    floats->Release();

    CXYGraph* pane = graph->AddGraph();
    pane->AddChannel(CQualifiedName("Speed"));
    data->SetMain({all});
    SetSource();
    { CGraphPicture picture(graph); }
    const CXYVerticalAxis* axis = pane->GetVerticalAxis();
    ASSERT_LE(axis->GetViewMin(), 10.0);
    ASSERT_GE(axis->GetViewMax(), 30.0);
    // The scale in m/s has to end below 36, the lowest value in km/h. As the two data ranges then
    // do not overlap, the checks after the change cannot pass on the old scale.
    ASSERT_LT(axis->GetViewMax(), 36.0);

    // The channel tells its observers once messages are handled; its
    // title in the key shows the news has come.
    descriptor->SetDisplayUnitName("km/h");
    ASSERT_TRUE(PumpUntil([&] { return pane->GetTraces().front()->GetTitle() == L"Speed [km/h]"; }));
    { CGraphPicture picture(graph); }
    EXPECT_LE(axis->GetViewMin(), 36.0);
    // The margin is at most 5 percent of the span on each side. For 10 to 30 m/s that is at most
    // 1, so the old scale starts at 9 or above; for 36 to 108 km/h it is at most 3.6, so the new
    // one starts at 32.4 or above. The limit of 30 separates them.
    EXPECT_GT(axis->GetViewMin(), 30.0) << "the scale stayed in m/s";
    EXPECT_GE(axis->GetViewMax(), 108.0);

    descriptor->SetDescriptorBlock(nullptr);
    // As in the distance test, the log outlives the local profile and must let go of it first.
    log.GetSource().SetProfile(nullptr);
}
