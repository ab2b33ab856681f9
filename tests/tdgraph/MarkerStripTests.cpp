// The time/distance graph's marker strip (the marker group's markers and
// the log's annotations with their tool tips) and band strip (the ranges of
// a named group inside the Main range, alternately coloured, zoomed to by a
// double click), on a real canvas under real input.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "GraphFixture.h"
#include "WrittenValues.h"
#include "display/colors/ColorScheme.h"
#include "tdgraph/items/XYMarker.h"
#include "tdgraph/items/XYRange.h"
#include "tdgraph/panes/MarkerContainers.h"

namespace {

// Ten seconds in microseconds, the unit of the marker, range and axis values below: 5e6 is the
// point 5 s into the log.
constexpr double kLogEnd = 10e6;

// The graph's tools in its tool-tip window: id to text.
std::map<UINT, std::wstring> ToolTips(CXYControl* graph)
{
    // Keyed by id alone, so two tools sharing an id would collapse into one entry. The size checks
    // in the tests therefore also catch a duplicate id.
    std::map<UINT, std::wstring> tools;
    HWND tips = graph->GetToolTipWindow();
    const int count = static_cast<int>(::SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TTTOOLINFOW tool{};
        // The tool-tip control tells the structure's version by its size, so this must be set
        // before the message is sent; the same holds for the second structure below.
        tool.cbSize = sizeof(tool);
        if (!::SendMessageW(tips, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&tool))) continue;
        wchar_t text[256] = {};
        TTTOOLINFOW asked{};
        asked.cbSize = sizeof(asked);
        // A tool is identified by window and id together, so both are carried over from the
        // enumerated tool before its text is asked for.
        asked.hwnd = tool.hwnd;
        asked.uId = tool.uId;
        // The control copies the text into this buffer, whose length in characters goes along as
        // the message's first parameter. The buffer starts zeroed, so a tool without text yields
        // an empty string.
        asked.lpszText = text;
        ::SendMessageW(tips, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&asked));
        tools[static_cast<UINT>(tool.uId)] = text;
    }
    return tools;
}

// Ids in the container's order, not sorted, so comparing with a literal list checks which marker
// holds which id. A marker without a tool reports -1.
std::vector<int> TipIds(CXYControl* graph)
{
    std::vector<int> ids;
    for (const auto& marker : graph->GetStrips().GetMarkerContainer()->GetMarkers()) ids.push_back(marker->GetTipId());
    return ids;
}

class MarkerStrip : public GraphSheet {
protected:
    // Gives the log a constant channel, plots it on a new graph and makes the given ranges the
    // Main ones. The result is null when the graph could not be added, so each test asserts on it
    // before going on.
    CXYControl* ShowGraph(std::vector<CRange*> main)
    {
        // 1000 samples at 100 a second cover the log's whole 10 s.
        log.Add("Speed", 100, std::vector<float>(1000, 1.0f));
        CXYControl* graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
        // A fatal gtest assertion can't be used in a function that returns a value, so the failure
        // is handed to the caller as null.
        if (!graph) return nullptr;
        graph->AddGraph()->AddChannel(CQualifiedName("Speed"));
        graph->SetShowDataLegend(false);
        ShowMain(graph, std::move(main));
        return graph;
    }
    COLORREF Color(CXYControl* graph, int kind) { return graph->GetKindColor(kind, false); }

    // Built anew with the fixture for each test, so markers and ranges added by one test don't
    // reach the next.
    CTestLog log{kLogEnd};
};

} // namespace

TEST_F(MarkerStrip, ShowsTheGroupsMarkersAndAnnotationsWithToolTipsWhileShown)
{
    log.AddGroupMarker(L"Beacons", 2e6, L"BCN", L"1");
    log.AddGroupMarker(L"Beacons", 5e6, L"BCN", L"2");
    // The empty number checks the tip's other form: the bare name, without brackets.
    log.AddGroupMarker(L"Beacons", 8e6, L"BCN", L"");
    log.AddGroupMarker(L"Annotations", 6e6, L"ANO", L"1", L"Brake earlier");
    CXYControl* graph = ShowGraph({log.All()});
    ASSERT_NE(nullptr, graph);
    graph->GetStrips().SetMarkerGroup(L"Beacons");
    CGraphPicture picture(graph);

    // The main range's ends, the group's three markers, the annotation; each
    // added while shown takes the first id plus the count so far.
    const std::vector<int> added{10001, 10002, 10003, 10004, 10005, 10006};
    EXPECT_EQ(added, TipIds(graph));
    std::map<UINT, std::wstring> tips = ToolTips(graph);
    // Fatal on purpose: the lookups below use operator[], which would quietly insert an empty text
    // for a missing id.
    ASSERT_EQ(6u, tips.size());
    EXPECT_EQ(L"BCN[1]", tips[10003]);
    EXPECT_EQ(L"BCN[2]", tips[10004]);
    EXPECT_EQ(L"BCN", tips[10005]);
    EXPECT_EQ(L"Brake earlier", tips[10006]);

    // The label box of the marker at 5 s in the strip, its dotted line
    // through the pane.
    CXYRangeAxis* axis = graph->GetRangeAxis();
    const int x = ColumnOf(axis, 5e6);
    // Index 3 is the beacon at 5 s: 0 and 1 are the main range's ends, and 2 is the beacon at 2 s.
    EXPECT_EQ(x, graph->GetStrips().GetMarkerContainer()->GetMarkers()[3]->GetPixel());
    const RECT strip = graph->GetStrips().GetMarkerContainer()->GetRect();
    const COLORREF mark = Color(graph, kRangeMark);
    // The box is five columns wide around the marker, x - 2 to x + 2; the check after the loop
    // finds the next column already free of the mark colour.
    for (int dx = -2; dx <= 2; ++dx) EXPECT_EQ(mark, picture.At(x + dx, strip.top + 6)) << dx;
    EXPECT_NE(mark, picture.At(x + 3, strip.top + 6));
    const RECT plot = graph->GetActiveGraph()->GetPlotRect();
    int marked = 0;
    for (int y = plot.top + 1; y < plot.bottom - 1; ++y) marked += picture.At(x, y) == mark ? 1 : 0;
    // The line is dotted, so only part of the column carries the mark colour; more than a quarter
    // of the height is enough to show that it runs through the pane.
    EXPECT_GT(marked, (plot.bottom - plot.top) / 4);

    // Hidden: no tools, no ids; shown again: ids from the first in order.
    graph->GetStrips().SetShowMarkers(false);
    EXPECT_EQ(std::vector<int>(6, -1), TipIds(graph));
    EXPECT_TRUE(ToolTips(graph).empty());
    graph->GetStrips().SetShowMarkers(true);
    // Showing the strip registers the markers it already holds, numbering from 10000, whereas
    // markers added one by one while it was shown began at 10001.
    const std::vector<int> registered{10000, 10001, 10002, 10003, 10004, 10005};
    EXPECT_EQ(registered, TipIds(graph));
    EXPECT_EQ(6u, ToolTips(graph).size());

    // A marker removed and one added never share an id with another.
    CXYMarkerContainer* markers = graph->GetStrips().GetMarkerContainer();
    markers->RemoveMarker(markers->GetMarkers()[1].get());
    // Five markers are left with ids up to 10005. The new one makes six, so it takes 10000 + 6 =
    // 10006, and the removed marker's 10001 is not given out again.
    CXYMarker* added7 = graph->GetStrips().AddMarkerItem(log.All()->GetStartMarker());
    EXPECT_EQ(10006, added7->GetTipId());
    std::vector<int> ids = TipIds(graph);
    // Sorting brings equal ids next to each other, which is what adjacent_find needs to see a
    // duplicate.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids.end(), std::adjacent_find(ids.begin(), ids.end()));
    EXPECT_EQ(6u, ToolTips(graph).size());
}

TEST_F(MarkerStrip, AnAnnotationIsHitOnlyNearItAndWhileTheStripShows)
{
    log.AddGroupMarker(L"Annotations", 4e6, L"ANO", L"1", L"Note");
    CXYControl* graph = ShowGraph({log.All()});
    ASSERT_NE(nullptr, graph);
    // Annotations come after the range ends and the group's markers, so the last item is the note;
    // the cast below confirms it.
    CXYMarker* note = graph->GetStrips().GetMarkerContainer()->GetMarkers().back().get();
    ASSERT_NE(nullptr, dynamic_cast<CXYAnnotation*>(note));
    const int x = note->GetPixel();
    const RECT strip = graph->GetStrips().GetMarkerContainer()->GetRect();
    const int y = strip.top + 2;
    // The hit area is half open, as Win32 rectangles are: x - 5 and x + 4 are hit, x + 5 is not,
    // and the strip's bottom row is already outside.
    EXPECT_TRUE(note->ContainsPoint(POINT{x - 5, y}));
    EXPECT_TRUE(note->ContainsPoint(POINT{x + 4, y}));
    EXPECT_FALSE(note->ContainsPoint(POINT{x + 5, y}));
    EXPECT_FALSE(note->ContainsPoint(POINT{x, strip.bottom}));
    graph->GetStrips().SetShowMarkers(false);
    // Tested at the marker's own column, which would be a hit if the strip were showing.
    EXPECT_FALSE(note->ContainsPoint(POINT{x, y}));
}

TEST_F(MarkerStrip, BandsOfTheGroupInsideTheMainRangeAlternateAndADoubleClickZoomsToOne)
{
    // Five laps; the Main range from 1 s to 8.5 s takes the first and the
    // fourth only in part and leaves the fifth out.
    log.AddRangeGroup(L"Laps", {{0, 2e6}, {2e6, 4.5e6}, {4.5e6, 7e6}, {7e6, 9e6}, {9e6, 10e6}});
    CRange* main = log.Lap(1e6, 8.5e6, L"Main");
    CXYControl* graph = ShowGraph({main});
    ASSERT_NE(nullptr, graph);
    graph->GetStrips().SetBandGroup(L"Laps");
    const COLORREF heading = Color(graph, kCptDataHeadingBackground);
    const COLORREF inverse = Color(graph, kCptDataHeadingForeground);
    // With equal colours the three modes would look alike and the pixel checks would prove
    // nothing.
    ASSERT_NE(heading, inverse);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    // The first lap starts at 0 but its band is cut off at the Main range's start, hence 1e6.
    const double starts[] = {1e6, 2e6, 4.5e6, 7e6};   // the visible part of each band
    struct ModeCase {
        int mode;
        COLORREF fills[4];
    } cases[] = {
        {tdgraph::kBandsAlternate, {heading, inverse, heading, inverse}},
        {tdgraph::kBandsAlternateSwapped, {inverse, heading, inverse, heading}},
        {tdgraph::kBandsPlain, {heading, heading, heading, heading}},
    };
    for (const ModeCase& c : cases) {
        graph->GetStrips().SetBandMode(c.mode);
        CGraphPicture picture(graph);
        // Laps one to four overlap 1 s to 8.5 s; the fifth starts at 9 s and gets no band.
        ASSERT_EQ(4u, graph->GetStrips().GetBandContainer()->GetBands().size());
        const RECT strip = graph->GetStrips().GetBandContainer()->GetRect();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " band " << i);
            // Sampled two pixels in from the band's left end and from the strip's bottom, to stay
            // off the edges.
            EXPECT_EQ(c.fills[i], picture.At(ColumnOf(axis, starts[i]) + 2, strip.bottom - 2));
        }
    }

    // A double click on the third band shows exactly that lap.
    graph->GetStrips().SetBandMode(tdgraph::kBandsAlternate);
    CGraphPicture picture(graph);
    const RECT strip = graph->GetStrips().GetBandContainer()->GetRect();
    const POINT inside{ColumnOf(axis, 5e6), (strip.top + strip.bottom) / 2};
    DoubleClickAt(graph->GetWindow(), inside);
    // The click is handled through the message queue, so the test pumps until the view spans lap
    // three: 7e6 - 4.5e6 = 2.5e6.
    ASSERT_TRUE(PumpUntil([&] { return std::abs(graph->GetRangeAxis()->GetViewSpan() - 2.5e6) < 1.0; }))
        << graph->GetRangeAxis()->GetViewSpan();
    axis = graph->GetRangeAxis();
    // Index 2 is still lap three after the zoom, because the bands follow the Main range and not
    // the view. The span alone would not tell lap two, also 2.5 s long, from lap three.
    EXPECT_NEAR(axis->GetRangeStart(graph->GetStrips().GetBandContainer()->GetBands()[2]->GetRange()), axis->GetViewMin(), 1.0);
    // A double click outside every band changes nothing.
    graph->GetStrips().GetBandContainer()->OnBandDblClk(POINT{strip.left - 5, inside.y});
    EXPECT_NEAR(2.5e6, graph->GetRangeAxis()->GetViewSpan(), 1.0);
}

// Every stored setting, each away from its default, comes back through the
// graph's chunk; a variance range needs both of its ends.
TEST_F(MarkerStrip, EveryStoredSettingRoundTrips)
{
    CXYControl* graph = ShowGraph({log.All()});
    ASSERT_NE(nullptr, graph);
    graph->GetSettings().SetTraceLineWidth(3);
    graph->GetSettings().SetTracePointSize(5);
    graph->GetSettings().SetTraceStyle(2);
    graph->SetLinkCursor(false);
    graph->SetLinkDatum(false);
    graph->SetLinkZoom(false);
    graph->GetSettings().SetShowKeyValues(false);
    graph->GetSettings().SetShowKeyStats(true);
    graph->GetSettings().SetKeyMode(2);
    graph->GetSettings().SetKeyPos(0);
    graph->GetSettings().SetShowGridLines(false);
    graph->GetSettings().SetShowXAxis(false);
    graph->GetSettings().SetShowXAxisScrollBar(true);
    graph->GetSettings().SetShowYAxis(false);
    graph->GetSettings().SetShowYAxisScrollBar(false);
    graph->GetStrips().SetShowMarkers(false);
    graph->GetStrips().SetShowBands(false);
    graph->GetStrips().SetBandGroup(L"Laps");
    graph->GetStrips().SetBandMode(1);
    graph->GetSettings().SetOverlapMode(true);
    graph->GetStrips().SetVariancePos(0.6f);
    graph->GetStrips().SetVarianceAutoScale(false);
    graph->GetStrips().SetVarianceRange(-0.5f, 0.75f);
    CMemBlobStream stream;
    SaveControl(graph, stream);
    // Loading into a second, fresh graph means that a value away from its default can only have
    // come from the stream.
    CXYControl* copy = AddGraph(L"Copy", RECT{0, 0, 50, 50});
    ASSERT_NE(nullptr, copy);
    ASSERT_TRUE(LoadControl(copy, stream));
    EXPECT_EQ(3, copy->GetSettings().GetTraceLineWidth());
    EXPECT_EQ(5, copy->GetSettings().GetTracePointSize());
    EXPECT_EQ(2, copy->GetSettings().GetTraceStyle());
    EXPECT_FALSE(copy->GetLinkCursor());
    EXPECT_FALSE(copy->GetLinkDatum());
    EXPECT_FALSE(copy->GetLinkZoom());
    EXPECT_FALSE(copy->GetSettings().GetShowKeyValues());
    EXPECT_TRUE(copy->GetSettings().GetShowKeyStats());
    EXPECT_EQ(2, copy->GetSettings().GetKeyMode());
    EXPECT_EQ(0, copy->GetSettings().GetKeyPos());
    EXPECT_FALSE(copy->GetSettings().GetShowGridLines());
    EXPECT_FALSE(copy->GetSettings().GetShowXAxis());
    EXPECT_TRUE(copy->GetSettings().GetShowXAxisScrollBar());
    EXPECT_FALSE(copy->GetSettings().GetShowYAxis());
    EXPECT_FALSE(copy->GetSettings().GetShowYAxisScrollBar());
    EXPECT_FALSE(copy->GetStrips().GetShowMarkers());
    EXPECT_FALSE(copy->GetStrips().GetShowBands());
    EXPECT_EQ(L"Laps", copy->GetStrips().GetBandGroup());
    EXPECT_EQ(1, copy->GetStrips().GetBandMode());
    EXPECT_TRUE(copy->GetSettings().GetOverlapMode());
    EXPECT_FLOAT_EQ(0.6f, copy->GetStrips().GetVariancePos());
    EXPECT_FALSE(copy->GetStrips().GetVarianceAutoScale());
    // Used again for the partial chunk below, where they still hold -0.5 and 0.75, so the defaults
    // expected there must really come from the getter.
    float min = 0.0f, max = 0.0f;
    copy->GetStrips().GetVarianceRange(min, max);
    EXPECT_FLOAT_EQ(-0.5f, min);
    EXPECT_FLOAT_EQ(0.75f, max);
    // A hidden time axis keeps no band.
    CGraphPicture picture(copy);
    EXPECT_EQ(0, copy->GetHorizontalAxis()->GetLabelHeight());

    // A stored minimum without its maximum leaves the range alone.
    CMemBlobStream partial;
    auto* writer = new CMemBlobChunkWriter("Control", partial);
    // The same version number that the graph writes itself, so the missing maximum is what this
    // chunk tests.
    writer->WriteInt("Version", 2);
    writer->WriteFloat("VarianceMin", 5.0f);
    // The writer is released before the stream is rewound, so that nothing more is written once
    // reading starts from the beginning.
    writer->Release();
    partial.Rewind();
    CXYControl* other = AddGraph(L"Other", RECT{0, 50, 50, 100});
    ASSERT_NE(nullptr, other);
    // Loading succeeds although nearly every key is missing; absent settings are no error.
    ASSERT_TRUE(LoadControl(other, partial));
    other->GetStrips().GetVarianceRange(min, max);
    // The range a new graph starts with; taking over the lone minimum would have given 5 here.
    EXPECT_FLOAT_EQ(-1.0f, min);
    EXPECT_FLOAT_EQ(1.0f, max);
}

// Stored files rely on the graph's keys, their types and their order, the
// display settings' and the strips' interleaved as they always were.
TEST_F(MarkerStrip, SavedSettingsKeepTheirKeysTypesAndOrder)
{
    CXYControl* graph = ShowGraph({log.All()});
    ASSERT_NE(nullptr, graph);
    CXYSettings& settings = graph->GetSettings();
    // Only some settings are changed. The others are written with their defaults, so the list
    // below pins those too, such as KeyPos 1 and BandMode 0.
    settings.SetTraceLineWidth(3);
    settings.SetTracePointSize(5);
    settings.SetTraceStyle(2);
    graph->SetLinkDatum(false);
    settings.SetShowKeyStats(true);
    settings.SetKeyMode(2);
    settings.SetShowXAxisScrollBar(true);
    settings.SetShowYAxis(false);
    graph->GetStrips().SetShowBands(false);
    graph->GetStrips().SetBandGroup(L"Laps");
    settings.SetOverlapMode(true);
    // This and the two range ends are exact in binary, so their recorded text has no rounding
    // digits.
    graph->GetStrips().SetVariancePos(0.25f);
    graph->GetStrips().SetVarianceAutoScale(false);
    graph->GetStrips().SetVarianceRange(-0.5f, 0.75f);
    // Stands in for the chunk writer and records each value as key, type and value in the order
    // written.
    WrittenValues written;
    graph->Save(&written);
    const std::vector<std::string> expected{
        "Version int 2",           "TraceLineWidth int 3",       "TracePointSize int 5",
        "TraceStyle int 2",        "LinkCursor bool 1",          "LinkDatum bool 0",
        "ShowKeyValues bool 1",    "ShowKeyStats bool 1",        "KeyMode int 2",
        "KeyPos int 1",            "ShowGridLines bool 1",       "ShowXAxis bool 1",
        "ShowXAxisScrollBar bool 1", "ShowYAxis bool 0",         "ShowYAxisScrollBar bool 1",
        "ShowMarkers bool 1",      "ShowBands bool 0",           "BandGroup text Laps",
        "BandMode int 0",          "OverlapMode bool 1",         "VariancePos float 0.25",
        "VarianceAutoScale bool 0", "VarianceMin float -0.5",    "VarianceMax float 0.75"};
    // Comparing whole lists makes a renamed, retyped, moved, dropped or additional key fail, so a
    // new setting has to be entered above at the place where it is written.
    EXPECT_EQ(expected, written.From("Version"));
}
