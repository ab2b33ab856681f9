// The range panel's filters, columns, tree and the Main port's cursor,
// datum and zoom, over logs whose laps have chosen durations.
#include "DataSelectTestFixture.h"

#include <libxml/tree.h>

#include "core/chunks/ChunkFile.h"
#include "core/chunks/XML10ChunkWriter.h"
#include "data/ChannelDescriptor.h"
#include "data/DetailChannel.h"
#include "data/markers/Marker.h"
#include "dataselect/DSCtrlCursor.h"
#include "dataselect/DSCtrlFilter.h"
#include "dataselect/DSCtrlTreeRowNode.h"
#include "dataselect/DataSelectCommands.h"
#include "ui/actions/VxlAction.h"
#include "display/rangekey/RangeKey.h"
#include "markers/profile/ProfileDataView.h"

using namespace dstest;

namespace {

// Lap durations in seconds of both logs, as the beacon channel times them.
const std::vector<double> kLapSeconds = {3.0, 5.1, 4.9, 4.9};

class RangePanelTest : public DataSelectControlTest {
protected:
    std::vector<int> BeaconTimes() const override { return {1000, 4000, 9100, 14000, 18900}; }

    void SetUp() override
    {
        DataSelectControlTest::SetUp();
        Open({spaPath});
        ASSERT_EQ(LapSeconds(control->GetDataSources().front()).size(), kLapSeconds.size());
        list = laps->GetListView();
        SetFocus(list);
    }
    CRange* Lap(int number) { return Named(L"Lap " + std::to_wstring(number)); }
    CRange* Named(const std::wstring& name)
    {
        std::vector<CRange*> ranges;
        for (CDSCtrlSelectionRow* row : laps->GetSelectionRows()) row->CollectRanges(ranges);
        for (CRange* range : ranges)
            if (range->GetName() == name) return range;
        return nullptr;
    }
    std::vector<std::wstring> ListNames() { return ListColumnTexts(list, kNameColumn); }
    int ItemOf(const std::wstring& name)
    {
        const std::vector<std::wstring> names = ListNames();
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    }
    void SetTrusted(const std::vector<int>& untrusted)
    {
        for (int lap = 1; lap <= 4; ++lap) {
            Lap(lap)->SetFlags(CRange::kTrusted);
            if (std::find(untrusted.begin(), untrusted.end(), lap) != untrusted.end()) Lap(lap)->ClearFlags(CRange::kTrusted);
        }
    }
    void ApplyToOuting(CDSCtrlFilter& filter)
    {
        SelectItem(list, 0);   // the outing
        laps->ApplyFilter(&filter);
    }

    HWND list = nullptr;
};

} // namespace

TEST_F(RangePanelTest, TheLapsHaveTheDurationsOfTheBeaconGaps)
{
    const std::vector<double> gaps = LapSeconds(control->GetDataSources().front());
    for (size_t lap = 0; lap < kLapSeconds.size(); ++lap) {
        EXPECT_NEAR(gaps[lap], kLapSeconds[lap], 1e-3) << lap;
        ASSERT_NE(Lap(static_cast<int>(lap) + 1), nullptr);
        EXPECT_NEAR(Lap(static_cast<int>(lap) + 1)->GetDuration() / 1e6, kLapSeconds[lap], 1e-3) << lap;
    }
}

// Laps by duration: Lap 1 3.0 s, Lap 3 and Lap 4 4.9 s (Lap 3 first), Lap 2
// 5.1 s; the out and in laps are never trusted. The list shows the enabled
// laps in start order.
TEST_F(RangePanelTest, FiltersEnableTheLapsOfTheSelectedOuting)
{
    CDSCtrlAllFilter all(true), none(false);
    CDSCtrlShortestNFilter fastest(1), fastest3(3);
    CDSCtrlShortestNPCFilter within1(10), within5(50);
    const struct {
        const char* what;
        CDSCtrlFilter* filter;
        std::vector<int> untrusted;
        std::vector<std::wstring> listed;
    } cases[] = {
        {"none", &none, {}, {outing}},
        {"all", &all, {}, {outing, L"Out Lap", L"Lap 1", L"Lap 2", L"Lap 3", L"Lap 4", L"In Lap"}},
        {"fastest", &fastest, {}, {outing, L"Lap 1"}},
        {"fastest trusted; of two equal the first", &fastest, {1}, {outing, L"Lap 3"}},
        {"fastest 3", &fastest3, {}, {outing, L"Lap 1", L"Lap 3", L"Lap 4"}},
        {"fastest 3 of two trusted", &fastest3, {1, 3}, {outing, L"Lap 2", L"Lap 4"}},
        {"within 1% of 4.9 s: equal laps both", &within1, {1}, {outing, L"Lap 3", L"Lap 4"}},
        {"within 5% of 4.9 s", &within5, {1}, {outing, L"Lap 2", L"Lap 3", L"Lap 4"}},
        {"within 1% without a trusted lap", &within1, {1, 2, 3, 4}, {outing}},
    };
    for (const auto& c : cases) {
        ApplyToOuting(all);
        SetTrusted(c.untrusted);
        ApplyToOuting(*c.filter);
        EXPECT_EQ(ListNames(), c.listed) << c.what;
    }
    // Disabled laps are listed when the panel shows disabled ranges; their
    // swatch cells stay empty, their times stay.
    SetTrusted({});
    ApplyToOuting(none);
    laps->SetShowDisabled(true);
    EXPECT_EQ(ListNames(),
              (std::vector<std::wstring>{outing, L"Out Lap", L"Lap 1", L"Lap 2", L"Lap 3", L"Lap 4", L"In Lap"}));
    const int fastestItem = ItemOf(L"Lap 1");
    EXPECT_EQ(ListCellText(list, fastestItem, kMainColumn), L"");
    EXPECT_EQ(ListCellText(list, fastestItem, kTimeColumn), L"0:03.000");
    // A filter never changes the selections.
    EXPECT_EQ(control->GetMainRange(), Lap(1));
}

TEST_F(RangePanelTest, EnableSelectedKeepsTheLapsOfTheThreePorts)
{
    laps->SelectMainRange(Lap(2));
    CDSCtrlAllFilter all(true);
    CDSCtrlFilterSelected selected;
    ApplyToOuting(all);
    control->GetSession()->SetOverlaysEnabled(1);
    laps->GetDataPort(kOverlayPort)->SelectRange(laps->GetSelectionRows().front(), Lap(4), true);
    ApplyToOuting(selected);
    EXPECT_EQ(ListNames(), (std::vector<std::wstring>{outing, L"Lap 2", L"Lap 4"}));
    // With nothing selected in the group every lap goes.
    laps->GetDataPort(kOverlayPort)->SelectRange(laps->GetSelectionRows().front(), Lap(4), true);
    ApplyToOuting(all);
    Open({monzaPath});   // the rows are rebuilt: each lap takes its range's own state again
    EXPECT_EQ(ListNames().size(), 1u + 2 * 6);
    // A node whose ranges are of two log files takes no filter.
    SelectItem(list, 0);
    EXPECT_FALSE(laps->CanApplyFilter());
    CDSCtrlAllFilter none(false);
    laps->ApplyFilter(&none);
    EXPECT_EQ(ListNames().size(), 1u + 2 * 6);
}

// The Filters menu of the control: its commands work on the laps of the log
// under the selected row, and are offered only while that row holds the laps
// of one log.
TEST_F(RangePanelTest, TheFilterCommandsSwitchTheLapsOfTheSelectedLog)
{
    using namespace dataselect_cmd;
    auto offered = [&](int id) {
        control->BuildContextMenu(true);
        CVxlAction* action = control->GetActions()->FindAction(id);
        return action && action->IsEnabled();
    };
    auto choose = [&](int id) { SendMessageW(control->GetWindow(), WM_COMMAND, MAKEWPARAM(id, 0), 0); };
    const std::vector<std::wstring> everyLap = {outing, L"Out Lap", L"Lap 1", L"Lap 2", L"Lap 3", L"Lap 4", L"In Lap"};
    ASSERT_EQ(control->GetMainRange(), Lap(1));
    // In order, each on what the step before left (Main stays Lap 1).
    const struct {
        const char* what;
        int command;
        std::vector<int> untrusted;
        std::vector<std::wstring> listed;
    } steps[] = {
        {"fastest", kShowFastest, {}, {outing, L"Lap 1"}},
        {"all again", kShowAll, {}, everyLap},
        {"fastest 3", kShowFastest3, {}, {outing, L"Lap 1", L"Lap 3", L"Lap 4"}},
        {"all again", kShowAll, {}, everyLap},
        {"within 1% of the trusted 4.9 s", kShowWithin1Percent, {1}, {outing, L"Lap 3", L"Lap 4"}},
        {"the selected: Main", kShowSelected, {1}, {outing, L"Lap 1"}},
        {"all again", kShowAll, {}, everyLap},
    };
    for (const auto& step : steps) {
        SetTrusted(step.untrusted);
        SelectItem(list, 0);   // the outing
        ASSERT_TRUE(offered(step.command)) << step.what;
        choose(step.command);
        EXPECT_EQ(ListNames(), step.listed) << step.what;
        EXPECT_EQ(control->GetMainRange(), Lap(1)) << step.what;
    }
    // Nothing selected: nothing offered, and choosing changes nothing.
    SelectItem(list, 0);
    choose(kShowFastest);
    LVITEMW none = {};
    none.stateMask = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    for (int id : {kShowAll, kShowSelected, kShowFastest, kShowFastest3, kShowWithin1Percent})
        EXPECT_FALSE(offered(id)) << id;
    choose(kShowAll);
    EXPECT_EQ(ListNames(), (std::vector<std::wstring>{outing, L"Lap 1"}));
    // The outing shared by two logs takes no filter.
    Open({monzaPath});
    SelectItem(list, 0);
    EXPECT_FALSE(offered(kShowAll));
}

// Opening a log stores its lap details: "Fastest Lap" counts from 0 over the
// enabled laps, the out lap first, and once a lap is trusted only trusted
// laps can be the fastest. The out lap of 1.0 s, laps of 3.0, 5.1, 4.9 and
// 4.9 s, the in lap of 1.1 s.
TEST_F(RangePanelTest, OpeningALogStoresItsFastestLapItsTimeAndTheLapCount)
{
    CDataSource* source = control->GetDataSources().front();
    auto detailOf = [](CDataSource* of, const wchar_t* name) {
        auto* channel = dynamic_cast<CDetailChannel*>(of->GetDetailsLayer()->FindChannel(CQualifiedName(name)));
        tstring text = L"<none>";
        if (channel) channel->FormatValue(text);
        return std::wstring(text.c_str());
    };
    auto details = [&](CDataSource* of) {
        return std::vector<std::wstring>{detailOf(of, L"Fastest Lap"), detailOf(of, L"Fastest Time"),
                                         detailOf(of, L"Total Laps")};
    };
    using Texts = std::vector<std::wstring>;
    // The profile file names the laps by their rule, nested in "Outings".
    const tstring lapGroup = control->GetSession()->GetProfile()->GetLapGroupName();
    EXPECT_EQ(lapGroup, L"Outings:Laps");
    // As the log was opened: every whole lap trusted, and all enabled. The
    // fastest, the 3 s lap, follows the out lap: number 1.
    EXPECT_EQ(details(source), (Texts{L"1", L"0:03.000", L"6"}));
    // Kept in the log's side file, where the open dialog reads them.
    ASSERT_TRUE(source->Save());
    CDataSource reread;
    ASSERT_TRUE(reread.Open(source->GetPath(), 0, nullptr, nullptr));
    EXPECT_EQ(details(&reread), (Texts{L"1", L"0:03.000", L"6"}));

    // Lap 0 is the out lap, 5 the in lap.
    auto range = [&](int lap) { return lap == 0 ? Named(L"Out Lap") : lap == 5 ? Named(L"In Lap") : Lap(lap); };
    auto enableAll = [&] {
        for (int lap = 0; lap <= 5; ++lap) range(lap)->SetFlags(CRange::kEnabled);
    };
    const struct {
        const char* what;
        std::vector<int> untrusted;
        std::vector<int> disabled;
        Texts expected;
    } cases[] = {
        {"the fastest lap untrusted: of two equal the first", {1}, {}, {L"3", L"0:04.900", L"6"}},
        {"none trusted: the out lap is the shortest", {1, 2, 3, 4}, {}, {L"0", L"0:01.000", L"6"}},
        {"only Lap 2 trusted", {1, 3, 4}, {}, {L"2", L"0:05.100", L"6"}},
        {"a disabled lap is not counted: the enabled ones are numbered without it", {}, {1}, {L"2", L"0:04.900", L"5"}},
        {"the only trusted lap disabled", {2, 3, 4}, {1}, {L"", L"", L"5"}},
        // Nothing enabled: the details stay as they were.
        {"no lap enabled", {}, {0, 1, 2, 3, 4, 5}, {L"", L"", L"5"}},
    };
    for (const auto& c : cases) {
        SetTrusted(c.untrusted);
        enableAll();
        for (int lap : c.disabled) range(lap)->ClearFlags(CRange::kEnabled);
        source->UpdateLapDetails(lapGroup);
        EXPECT_EQ(details(source), c.expected) << c.what;
    }
    // A group the log does not have changes nothing.
    SetTrusted({});
    enableAll();
    source->UpdateLapDetails(L"Stages");
    EXPECT_EQ(details(source), (Texts{L"", L"", L"5"}));

    // A fastest time held as a logger writes it ("0:3.000") is the same time:
    // it stays as written; another time is replaced.
    const struct {
        const wchar_t* held;
        const wchar_t* expected;
    } times[] = {
        {L"0:3.000", L"0:3.000"},
        {L"0:03.000", L"0:03.000"},
        {L"0:3.001", L"0:03.000"},
        {L"0:2.999", L"0:03.000"},
        {L"", L"0:03.000"},
    };
    for (const auto& t : times) {
        source->GetDetailsLayer()->SetStringDetail(L"Fastest Time", t.held, false);
        source->UpdateLapDetails(lapGroup);
        EXPECT_EQ(detailOf(source, L"Fastest Time"), t.expected) << std::wstring(t.held).size();
    }
}

TEST_F(RangePanelTest, FilterLabels)
{
    const struct {
        std::unique_ptr<CDSCtrlFilter> filter;
        std::wstring label;
    } cases[] = {
        {std::make_unique<CDSCtrlAllFilter>(true), L"Enable All"},
        {std::make_unique<CDSCtrlAllFilter>(false), L"Enable None"},
        {std::make_unique<CDSCtrlFilterSelected>(), L"Enable Selected"},
        {std::make_unique<CDSCtrlShortestNFilter>(3), L"Enable 3 fastest"},
        {std::make_unique<CDSCtrlShortestNPCFilter>(10), L"Within 1.0% of fastest"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.filter->GetLabel(), c.label);
}

namespace {

std::vector<std::wstring> HeaderTitles(HWND list)
{
    std::vector<std::wstring> titles;
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[64] = {};
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT;
        column.pszText = text;
        column.cchTextMax = 64;
        SendMessageW(list, LVM_GETCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
        titles.push_back(text);
    }
    return titles;
}

} // namespace

TEST_F(RangePanelTest, ColumnsShowLapTimesDifferencesToTheFastestAndOffsets)
{
    EXPECT_EQ(HeaderTitles(list), (std::vector<std::wstring>{L"Laps", L"Times", L"Main", L"Reference", L"Overlay", L"\x0394",
                                                             L"Time Offset", L"Distance Offset"}));
    EXPECT_EQ(ColumnWidths(list), (std::vector<int>{91, 53, 20, 20, 20, 80, 80, 80}));
    const int delta = 5, timeOffset = 6, distanceOffset = 7;
    // Lap 1 (3.0 s) is the fastest trusted lap; with it untrusted the first
    // of the two 4.9 s laps is.
    const struct {
        std::vector<int> untrusted;
        std::vector<std::wstring> times, deltas;
    } cases[] = {
        // The out lap (1.0 s) and the in lap (1.1 s) are never trusted.
        {{},
         {L"", L"0:01.000", L"0:03.000", L"0:05.100", L"0:04.900", L"0:04.900", L"0:01.100"},
         {L"", L"     -0:02.000", L"     0:00.000", L"     0:02.100", L"     0:01.900", L"     0:01.900",
          L"     -0:01.900"}},
        {{1},
         {L"", L"0:01.000", L"0:03.000", L"0:05.100", L"0:04.900", L"0:04.900", L"0:01.100"},
         {L"", L"     -0:03.900", L"     -0:01.900", L"     0:00.200", L"     0:00.000", L"     0:00.000",
          L"     -0:03.800"}},
    };
    for (const auto& c : cases) {
        SetTrusted(c.untrusted);
        laps->RecalcAll();
        EXPECT_EQ(ListColumnTexts(list, kTimeColumn), c.times);
        EXPECT_EQ(ListColumnTexts(list, delta), c.deltas);
    }
    EXPECT_EQ(ListColumnTexts(list, timeOffset), (std::vector<std::wstring>{L"", L"0:00.000", L"0:00.000", L"0:00.000",
                                                                            L"0:00.000", L"0:00.000", L"0:00.000"}));
    EXPECT_EQ(ListColumnTexts(list, distanceOffset),
              (std::vector<std::wstring>{L"", L"0.00", L"0.00", L"0.00", L"0.00", L"0.00", L"0.00"}));
}

TEST_F(RangePanelTest, ColumnWidthsAreSavedOnceSizedAndLoadedOnlyWhenTheyFit)
{
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr top = xmlNewDocNode(doc, nullptr, BAD_CAST "DataSelect", nullptr);
    xmlDocSetRootElement(doc, top);
    // The widths the panel saves in a chunk of its own under the parent;
    // empty when it saves none.
    auto savedWidths = [](CDSCtrlRangePanel* panel, xmlNodePtr parent) {
        IChunkWriter* writer = CreateNodeChunkWriter(parent);
        panel->SaveTo(writer);
        writer->Release();
        std::string widths;
        IChunkReader* reader = CreateNodeChunkReader(parent);
        for (IChunkReader* chunk = reader->GetFirstChild(); chunk; chunk = reader->GetNextChild()) {
            int version = 0;
            if (chunk->IsNamed(ToUtf8(panel->GetName()).c_str()) && chunk->ReadInt("ColumnVersion", version) &&
                version == 1)
                chunk->ReadString("ColumnWidths", widths);
        }
        reader->Release();
        return widths;
    };
    // Widths never sized: none saved.
    EXPECT_EQ(savedWidths(laps, xmlNewChild(top, nullptr, BAD_CAST "Unsized", nullptr)), "");

    // The user sizes the name column.
    SizeColumn(list, 0, 120);
    EXPECT_EQ(savedWidths(laps, xmlNewChild(top, nullptr, BAD_CAST "Sized", nullptr)), "120:53:20:20:20:80:80:80");

    // Loaded into the other panel's list after its columns are rebuilt;
    // seven widths for eight columns are ignored, a wrong version too. Only
    // widths taken end the fitting: until then the panel saves none.
    CDSCtrlRangePanel* outings = control->FindPanel(L"Outings");
    const struct {
        const char* name;
        int version;
        const char* widths;
        std::vector<int> expected;
        bool saves;
    } cases[] = {
        {"Outings", 1, "91:53:20:20:20:80:80", {91, 53, 20, 20, 20, 80, 80, 80}, false},
        {"Outings", 2, "100:60:20:20:20:70:70:70", {91, 53, 20, 20, 20, 80, 80, 80}, false},
        {"Laps", 1, "100:60:20:20:20:70:70:70", {91, 53, 20, 20, 20, 80, 80, 80}, false},
        {"Outings", 1, "100:60:30:30:30:70:70:70", {100, 60, 20, 20, 20, 70, 70, 70}, true},
    };
    for (const auto& c : cases) {
        xmlNodePtr element = xmlNewChild(top, nullptr, BAD_CAST c.name, nullptr);
        IChunkWriter* saved = CreateNodeChunkWriter(element);
        saved->WriteInt("ColumnVersion", c.version);
        saved->WriteString("ColumnWidths", c.widths);
        saved->Release();
        IChunkReader* load = CreateNodeChunkReader(element);
        EXPECT_TRUE(outings->LoadFrom(load));
        load->Release();
        outings->EndLoad();
        EXPECT_EQ(ColumnWidths(outings->GetListView()), c.expected) << c.widths;
        EXPECT_EQ(!savedWidths(outings, xmlNewChild(top, nullptr, BAD_CAST "Scratch", nullptr)).empty(), c.saves)
            << c.widths;
    }
    xmlFreeDoc(doc);
}

// A panel's chunk is named by its title; a title that is no XML name would
// make the whole saved file unreadable.
TEST_F(RangePanelTest, AColumnChunkOfATitleThatIsNoXmlNameStaysReadable)
{
    CProfileDataView view(L"2 Laps & Outings");
    view.SetRootGroup(L"Outings");
    CDSCtrlRangePanel* panel = control->AddPanel(&view);
    ASSERT_NE(panel, nullptr);
    SizeColumn(panel->GetListView(), 0, -1);

    const std::wstring path = folder.File(L"columns.xml");
    CXML10ChunkWriterRoot* root = nullptr;
    ASSERT_TRUE(CreateChunkFile(path, root));
    panel->SaveTo(root->CreateChild("DataSelect"));
    ASSERT_TRUE(root->Save());
    root->Release();
    IChunkReader* reader = nullptr;
    tstring error;
    ASSERT_TRUE(OpenChunkFile(path, reader, &error)) << ToUtf8(error);
    IChunkReader* chunk = reader->GetFirstChild() ? reader->GetFirstChild()->GetFirstChild() : nullptr;
    ASSERT_NE(chunk, nullptr);
    EXPECT_TRUE(chunk->IsNamed("_2_Laps___Outings"));
    EXPECT_TRUE(panel->LoadFrom(chunk));
    reader->Release();
    control->RemovePanel(view.GetTitle());
}

namespace {

// A component's view of one port: the notifications it hears.
class PortListener : public IDataPortObserver {
public:
    void OnDataPortChanged(void*, CDataPort*, int) override { ++heard; }
    int heard = 0;
};

struct Span {
    double start, end;   // seconds
};

// The time part of the cursor text (up to its "[s]").
std::wstring TimeText(CDSCtrlRangePanel* panel)
{
    const std::wstring text = panel->GetCursorText()->GetText().c_str();
    return text.substr(0, text.find(L"[s]") + 3);
}

Span ZoomSpan(CDSCtrlRangePanel* panel)
{
    double start = -1, end = -1;
    EXPECT_TRUE(panel->GetZoomTimes(start, end));
    return {start / 1e6, end / 1e6};
}

} // namespace

// Lap 1 runs from 1.0 s to 4.0 s, Lap 2 from 4.0 s to 9.1 s.
TEST_F(RangePanelTest, TheMainPortZoomsPansAndStepsTheCursorThroughItsPorts)
{
    IControlContainer* root = fixture.session->GetControlRoot();
    CDataPortRef zoomRef(L"Laps", "Zoom", kRangePort), cursorRef(L"Laps", "Cursor", kMarkerPort),
        datumRef(L"Laps", "Datum", kMarkerPort);
    PortListener zoomHeard, cursorHeard;
    ASSERT_TRUE(zoomRef.Connect(root, &zoomHeard));
    ASSERT_TRUE(cursorRef.Connect(root, &cursorHeard));
    ASSERT_TRUE(datumRef.Connect(root, nullptr));
    CRange* zoom = nullptr;
    static_cast<CRangeDataPort*>(zoomRef.GetPort())->GetValue(&zoom);
    ASSERT_EQ(zoom, laps->GetMainPort()->GetZoomRange());
    CMarker* cursor = nullptr;
    static_cast<CMarkerDataPort*>(cursorRef.GetPort())->GetValue(&cursor);
    ASSERT_EQ(cursor, laps->GetMainPort()->GetCursorMarker());
    EXPECT_FALSE(datumRef.GetPort()->IsEnabled());

    ASSERT_EQ(control->GetMainRange(), Lap(1));
    CRange* full = control->GetDataSources().front()->GetLayer(tstring())->GetAllRange();
    const double end = full->GetDuration() / 1e6;
    const struct {
        const char* step;
        void (CDSCtrlRangePanel::*operation)();
        Span expected;
    } steps[] = {
        {"the zoom spans the main lap", nullptr, {1.0, 4.0}},
        {"in about the cursor at the lap's start", &CDSCtrlRangePanel::ZoomIn, {1.0, 3.4}},
        {"pan left by a fifth", &CDSCtrlRangePanel::PanLeft, {0.52, 2.92}},
        {"pan right by a fifth", &CDSCtrlRangePanel::PanRight, {1.0, 3.4}},
        {"out", &CDSCtrlRangePanel::ZoomOut, {1.0, 4.0}},
        {"full out", &CDSCtrlRangePanel::ZoomFullOut, {0.0, end}},
        {"out at full changes nothing", &CDSCtrlRangePanel::ZoomOut, {0.0, end}},
        {"pan left at 0 changes nothing", &CDSCtrlRangePanel::PanLeft, {0.0, end}},
        {"pan right at the end changes nothing", &CDSCtrlRangePanel::PanRight, {0.0, end}},
        {"default", &CDSCtrlRangePanel::ZoomDefault, {1.0, 4.0}},
    };
    for (const auto& step : steps) {
        const int before = zoomHeard.heard;
        if (step.operation) (laps->*step.operation)();
        const Span span = ZoomSpan(laps);
        EXPECT_NEAR(span.start, step.expected.start, 1e-6) << step.step;
        EXPECT_NEAR(span.end, step.expected.end, 1e-6) << step.step;
        if (step.operation) {
            EXPECT_GT(zoomHeard.heard, before) << step.step;
        }
    }

    // Cursor steps are a thousandth of the zoom's width (3 ms here).
    const int heard = cursorHeard.heard;
    laps->MoveCursorRight(80);
    EXPECT_GT(cursorHeard.heard, heard);
    double at = 0;
    ASSERT_TRUE(cursor->GetAbsoluteTime(at));
    EXPECT_NEAR(at / 1e6, 1.24, 1e-6);
    laps->MoveCursorLeft(1000);   // not before the log's start
    ASSERT_TRUE(cursor->GetAbsoluteTime(at));
    EXPECT_NEAR(at, 0.0, 1e-6);
    laps->MoveCursorRight(80);   // 0.24 s: before the main lap's start
    EXPECT_EQ(TimeText(laps), L"Time  -0:00.760 [s]");
    // Zooming in keeps the cursor's place in the window: at 3.24 s, 0.7467 of
    // the way through [1.0 s, 4.0 s], the new width 2.4 s starts 1.792 s
    // before it.
    laps->MoveCursorRight(1000);
    laps->ZoomIn();
    Span span = ZoomSpan(laps);
    EXPECT_NEAR(span.start, 1.448, 1e-6);
    EXPECT_NEAR(span.end, 3.848, 1e-6);

    // The datum starts disabled; enabled, the text shows the differences.
    EXPECT_EQ(TimeText(laps), L"Time  0:02.240 [s]");
    datumRef.GetPort()->SetEnabled(true);
    EXPECT_EQ(TimeText(laps), L"Time  0:02.240  \x0394 0:02.240 [s]");

    // A zoom that showed the whole main lap shows the whole new one; the
    // cursor and datum move with the main lap.
    laps->ZoomDefault();
    laps->GetMainPort()->GetRangeListPort()->SelectRange(Lap(2));
    ASSERT_EQ(control->GetMainRange(), Lap(2));
    span = ZoomSpan(laps);
    EXPECT_NEAR(span.start, 4.0, 1e-6);
    EXPECT_NEAR(span.end, 9.1, 1e-6);
    ASSERT_TRUE(cursor->GetAbsoluteTime(at));
    EXPECT_NEAR(at / 1e6, 6.24, 1e-6);

    // The rules delete the main lap: nothing hangs off its start marker, and
    // after the rebuild everything hangs off the new lap's.
    CMarker* oldStart = Lap(2)->GetStartMarker();
    fixture.session->GetProfile()->ApplyRangeRules(control->GetDataSources().front()->GetLayer(tstring())->GetRangeBlock());
    for (CMarker* marker : {cursor, laps->GetMainPort()->GetDatumMarker(), zoom->GetStartMarker(), zoom->GetEndMarker()})
        EXPECT_NE(marker->GetParent(), oldStart);
    PumpMessages();
    ASSERT_NE(control->GetMainRange(), nullptr);
    EXPECT_EQ(control->GetMainRange()->GetName(), L"Lap 2");
    for (CMarker* marker : {cursor, laps->GetMainPort()->GetDatumMarker(), zoom->GetStartMarker(), zoom->GetEndMarker()})
        EXPECT_EQ(marker->GetParent(), control->GetMainRange()->GetStartMarker());
    span = ZoomSpan(laps);
    EXPECT_NEAR(span.start, 4.0, 1e-6);
    EXPECT_NEAR(span.end, 9.1, 1e-6);
    zoomRef.Disconnect(&zoomHeard);
    cursorRef.Disconnect(&cursorHeard);
    datumRef.Disconnect(nullptr);
}

namespace {

// Laps of 3000 m and more, so that a zoom 50 m wide is far from any lap's
// length.
class LongLapsTest : public RangePanelTest {
protected:
    int MetresPerSample() const override { return 100; }
};

} // namespace

// When the main lap changes, the zoom follows it, in time and in distance
// alike but for two rules: a zoom narrower than 50 units (50 us, 50 m) is
// taken to show the whole lap in distance only, and a zoom a fraction of a
// microsecond wide is empty in time. The laps run 1.0-4.0 s, 4.0-9.1 s,
// 9.1-14.0 s and 14.0-18.9 s; "Corr Dist" climbs 100 m a sample at 10
// samples a second, so a distance in metres is a thousand times the time in
// seconds. Each zoom is given relative to the first lap's start, in seconds
// (in distance, a thousand times that in metres); the expected zooms are
// absolute.
TEST_F(LongLapsTest, TheZoomFollowsANewMainLapInTimeAndInDistance)
{
    CRange* full = control->GetDataSources().front()->GetLayer(tstring())->GetAllRange();
    const double logSeconds = full->GetDuration() / 1e6;
    const double logMetres = full->GetLength();
    ASSERT_GT(logSeconds, 18.9);
    CRange* zoom = laps->GetMainPort()->GetZoomRange();
    const struct {
        const char* name;
        int from, to;
        Span zoom;
        Span inTime, inDistance;   // seconds, metres
    } cases[] = {
        {"as wide as the main lap: the whole new lap from the same offset", 1, 2, {0.5, 3.5}, {4.5, 9.6}, {4500, 9600}},
        {"within 40 us (40 mm) of the main lap", 1, 2, {0.5, 3.50004}, {4.5, 9.6}, {4500, 9600}},
        {"as wide as the log", 1, 2, {-1.0, logSeconds - 1.0}, {0, logSeconds}, {0, logMetres}},
        {"wider than the log", 1, 2, {-1.0, logSeconds + 9.0}, {0, logSeconds}, {0, logMetres}},
        {"empty: the new lap", 1, 2, {0.5, 0.5}, {4.0, 9.1}, {4000, 9100}},
        {"1e-7 us wide: empty in time (0 m in distance)", 1, 2, {0.5, 0.5 + 1e-13}, {4.0, 9.1}, {4000, 9100}},
        {"20 us (20 mm) wide: stays in time, the whole new lap in distance", 1, 2, {0.5, 0.50002}, {4.5, 4.50002},
         {4500, 9600}},
        {"in between: stays at its offset", 1, 2, {0.5, 10.5}, {4.5, 14.5}, {4500, 14500}},
        {"in between, before the log's start: moved to it", 2, 1, {-0.5, 11.5}, {0, 12}, {0, 12000}},
        {"in between, past the log's end: moved back", 1, 4, {0.5, 12.5},
         {logSeconds - 12, logSeconds}, {logMetres - 12000, logMetres}},
    };
    for (bool inTime : {true, false})
        for (const auto& c : cases) {
            const std::string name = std::string(c.name) + (inTime ? " (time)" : " (distance)");
            laps->GetMainPort()->GetRangeListPort()->SelectRange(Lap(c.from));
            ASSERT_EQ(control->GetMainRange(), Lap(c.from)) << name;
            // Relative to the first lap's start, which is 1.0 s (1000 m).
            const double fromStart = c.from == 1 ? 1.0 : 4.0;
            const double shift = 1.0 - fromStart;
            if (inTime) {
                zoom->GetStartMarker()->SetTime((c.zoom.start + shift) * 1e6);
                zoom->GetEndMarker()->SetTime((c.zoom.end + shift) * 1e6);
            } else {
                zoom->GetStartMarker()->SetDistance(static_cast<float>((c.zoom.start + shift) * 1000));
                zoom->GetEndMarker()->SetDistance(static_cast<float>((c.zoom.end + shift) * 1000));
            }
            laps->GetMainPort()->GetRangeListPort()->SelectRange(Lap(c.to));
            ASSERT_EQ(control->GetMainRange(), Lap(c.to)) << name;
            if (inTime) {
                double start = -1, end = -1;
                ASSERT_TRUE(zoom->GetStartMarker()->GetAbsoluteTime(start) && zoom->GetEndMarker()->GetAbsoluteTime(end)) << name;
                EXPECT_NEAR(start / 1e6, c.inTime.start, 1e-6) << name;
                EXPECT_NEAR(end / 1e6, c.inTime.end, 1e-6) << name;
            } else {
                float start = -1, end = -1;
                ASSERT_TRUE(zoom->GetStartMarker()->GetAbsoluteDistance(start) && zoom->GetEndMarker()->GetAbsoluteDistance(end))
                    << name;
                EXPECT_NEAR(start, c.inDistance.start, 0.01) << name;
                EXPECT_NEAR(end, c.inDistance.end, 0.01) << name;
            }
        }
}

namespace {

class RangePanelTreeTest : public RangePanelTest {
protected:
    void SetUp() override
    {
        RangePanelTest::SetUp();
        ShowWindow(control->GetWindow(), SW_SHOWNOACTIVATE);
        Paint();
    }
    void Paint()
    {
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    RECT Cell(int item, int column)
    {
        RECT cell = {};
        cell.top = column;
        cell.left = LVIR_BOUNDS;
        SendMessageW(list, LVM_GETSUBITEMRECT, item, reinterpret_cast<LPARAM>(&cell));
        if (column == 0) cell.right = cell.left + static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
        return cell;
    }
    void Click(POINT at)
    {
        const LPARAM where = MAKELPARAM(at.x, at.y);
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, where);
        SendMessageW(list, WM_LBUTTONUP, 0, where);
        Paint();
    }
    // The expand box of a group row sits at the row's left edge.
    void ClickExpandBox(int item)
    {
        const RECT cell = Cell(item, kNameColumn);
        Click({cell.left + 8, cell.top + 8});
    }
    void ClickCentre(int item, int column)
    {
        const RECT cell = Cell(item, column);
        Click({(cell.left + cell.right) / 2, cell.top + 8});
    }
    // How many pixels of the cell have the colour.
    int PixelsOf(int item, int column, COLORREF color)
    {
        const RECT cell = Cell(item, column);
        HDC dc = GetDC(list);
        int count = 0;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                if (GetPixel(dc, x, y) == color) ++count;
        ReleaseDC(list, dc);
        return count;
    }
    std::wstring LogOf(int item)
    {
        CDSCtrlRow* row = laps->GetListRow(item);
        return row ? std::wstring(row->GetSelectionRow()->GetPath().c_str()) : std::wstring();
    }
};

} // namespace

TEST_F(RangePanelTreeTest, TwoLogsShareTheOutingNodeAndEachKeepsItsLapsInStartOrder)
{
    Open({monzaPath});
    // Nodes that already showed the first log keep their place, the second
    // log's are added after them; equal start times keep that order.
    // Equally named laps of the two logs both stay listed, each with its
    // file's name, which alone tells them apart.
    EXPECT_EQ(ListNames(), (std::vector<std::wstring>{
                               outing, L"Out Lap (spa.ld)", L"Out Lap (monza.ld)", L"Lap 1 (spa.ld)",
                               L"Lap 1 (monza.ld)", L"Lap 2 (spa.ld)", L"Lap 2 (monza.ld)", L"Lap 3 (spa.ld)",
                               L"Lap 3 (monza.ld)", L"Lap 4 (spa.ld)", L"Lap 4 (monza.ld)", L"In Lap (spa.ld)",
                               L"In Lap (monza.ld)"}));
    for (int item = 1; item < 13; ++item) EXPECT_EQ(LogOf(item), item % 2 ? spaPath : monzaPath) << item;
    CTreeRowNode* outing = laps->GetListNode(0);
    ASSERT_NE(outing, nullptr);
    EXPECT_TRUE(outing->IsGroup());
    EXPECT_EQ(outing->GetDepth(), 0);
    EXPECT_EQ(laps->GetListNode(1)->GetDepth(), 1);
    std::vector<CDSCtrlSelectionRow*> rows;
    outing->CollectSelectionRows(rows);
    EXPECT_EQ(rows.size(), 2u);
}

TEST_F(RangePanelTreeTest, ClicksOpenAndCloseGroupsAndChooseRanges)
{
    ClickExpandBox(0);
    EXPECT_EQ(ListNames(), std::vector<std::wstring>{outing});
    // The closed group stays closed while its text stays the same.
    Open({monzaPath});
    EXPECT_EQ(ListNames(), std::vector<std::wstring>{outing});
    ClickExpandBox(0);
    EXPECT_EQ(ListNames().size(), 13u);
    // A click right of the box does not toggle the group.
    const RECT group = Cell(0, kNameColumn);
    Click({group.left + 40, group.top + 8});
    EXPECT_EQ(ListNames().size(), 13u);

    // The time of a lap makes it Main; a swatch adds it to its port (the
    // overlays are switched on for it).
    control->GetSession()->SetOverlaysEnabled(0);
    const int spaLap3 = 7;
    ASSERT_EQ(LogOf(spaLap3), spaPath);
    ClickCentre(spaLap3, kTimeColumn);
    EXPECT_EQ(control->GetMainRange()->GetName(), L"Lap 3");
    EXPECT_EQ(control->GetMainRange()->GetDataSource()->GetPath(), spaPath);
    ClickCentre(spaLap3 + 1, kOverlayColumn);
    EXPECT_NE(control->GetSession()->AreOverlaysEnabled(), 0);
    EXPECT_EQ(Names(PortList(laps, "Overlay")), std::vector<std::wstring>{L"Lap 3"});
    EXPECT_EQ(ListCellText(list, spaLap3 + 1, kOverlayColumn), L"O");
    ClickCentre(spaLap3 + 1, kOverlayColumn);   // a second click takes it out
    EXPECT_TRUE(Names(PortList(laps, "Overlay")).empty());
    ClickCentre(3, kReferenceColumn);
    EXPECT_EQ(Names(PortList(laps, "Reference")), std::vector<std::wstring>{L"Lap 1"});
}

TEST_F(RangePanelTreeTest, TheFastestLapOfEachGroupIsMarkedAndUntrustedTimesAreOrange)
{
    SetTrusted({2});
    laps->RecalcAll();
    Paint();
    // Lap 1 is the fastest: its time is drawn on an orange field; Lap 2 is
    // untrusted: orange text on the data background; Lap 3 has neither.
    EXPECT_GT(PixelsOf(ItemOf(L"Lap 1"), kTimeColumn, kDSCtrlMarkColor), 50);
    const int untrusted = PixelsOf(ItemOf(L"Lap 2"), kTimeColumn, kDSCtrlMarkColor);
    EXPECT_GT(untrusted, 0);
    EXPECT_LT(untrusted, 50);
    EXPECT_EQ(PixelsOf(ItemOf(L"Lap 3"), kTimeColumn, kDSCtrlMarkColor), 0);
}

// Selected in the focused list, the fastest lap keeps its orange field and
// its time is written in the selection's text colour, which stands out on
// orange (the selection's background colour would not).
TEST_F(RangePanelTreeTest, TheSelectedFastestLapsTimeIsWrittenInTheSelectionTextColour)
{
    const int fastest = ItemOf(L"Lap 1");
    SetFocus(list);
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    ListView_SetItemState(list, fastest, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ASSERT_EQ(GetFocus(), list);
    Paint();
    const COLORREF text = laps->GetColor(kSelectionForeground);
    ASSERT_NE(text, kDSCtrlMarkColor);
    ASSERT_NE(text, laps->GetColor(kSelectionBackground));
    EXPECT_GT(PixelsOf(fastest, kTimeColumn, kDSCtrlMarkColor), 50) << "the orange field";
    EXPECT_GT(PixelsOf(fastest, kTimeColumn, text), 10) << "the time in the selection's text colour";
}

TEST_F(RangePanelTest, SwitchingQualifyingAndTheFastestOfTheSelectedLog)
{
    // Loading selected the fastest lap and showed it in the list.
    ASSERT_EQ(control->GetMainRange(), Lap(1));
    CTreeRowNode* shown = laps->GetSelectedNode();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetName(), L"Lap 1");

    CDSCtrlSelectionRow* spa = laps->GetSelectionRows().front();
    laps->GetReferencePort()->SelectRange(spa, Lap(3), true);
    laps->GetDataPort(kOverlayPort)->SelectRange(spa, Lap(4), true);
    const struct {
        const char* name;
        CRange* expected;
    } qualified[] = {{"overlay", Lap(4)}, {"ref", Lap(3)},     {"", Lap(1)},
                     {"MAIN", Lap(1)},    {"laps", nullptr},   {nullptr, nullptr}};
    for (const auto& q : qualified) {
        CRange* range = nullptr;
        EXPECT_EQ(laps->Qualify(q.name, &range), q.expected != nullptr) << q.name;
        EXPECT_EQ(range, q.expected) << q.name;
    }

    laps->SwitchMainAndReference();
    EXPECT_EQ(control->GetMainRange(), Lap(3));
    EXPECT_EQ(control->GetReferenceRange(), Lap(1));
    // Main and Reference holding the same range keep it in both.
    laps->GetReferencePort()->SelectRange(spa, Lap(3), true);
    laps->SwitchMainAndReference();
    EXPECT_EQ(control->GetMainRange(), Lap(3));
    EXPECT_EQ(control->GetReferenceRange(), Lap(3));

    // With the list's focus, "fastest" looks in the log files under the
    // selected node: enabled trusted laps first, then enabled ones, then any.
    CDSCtrlAllFilter none(false);
    SelectItem(list, 0);
    laps->ApplyFilter(&none);
    SelectItem(list, 0);
    laps->SelectFastestFromList();
    EXPECT_EQ(control->GetMainRange(), Named(L"Out Lap"));   // no lap enabled: the shortest of all
    CDSCtrlShortestNFilter three(3);
    laps->ApplyFilter(&three);                    // Lap 1, Lap 3 and Lap 4
    SetTrusted({1});
    SelectItem(list, 0);
    laps->SelectFastestFromList();
    EXPECT_EQ(control->GetMainRange(), Lap(3));
}

// An outing row shows the log's detail values after its name when the group
// that names its laps carries a detail template.
TEST_F(RangePanelTest, DetailTemplatesExpandIntoTheGroupRowTexts)
{
    const struct {
        const wchar_t* detail;
        const wchar_t* text;
    } cases[] = {
        {L"'Driver' at 'Venue'", L"Outing 1, Smith at Spa"},
        {L"Dry", L"Outing 1, Dry"},
        {L"'Driver", L"Outing 1"},               // unterminated: the rest is dropped
        {L"'No Such Detail'", L"Outing 1"},
    };
    for (const auto& c : cases) {
        CProfileDataView view(L"Details");
        view.SetRootGroup(L"Outings")->AddChild(L"Laps")->SetDetail(c.detail);
        CDSCtrlRangePanel* panel = control->AddPanel(&view);
        ASSERT_NE(panel, nullptr);
        const std::vector<std::wstring> names = ListColumnTexts(panel->GetListView(), kNameColumn);
        EXPECT_EQ(names, (std::vector<std::wstring>{c.text, L"Out Lap", L"Lap 1", L"Lap 2", L"Lap 3", L"Lap 4", L"In Lap"}))
            << c.detail;
        control->RemovePanel(view.GetTitle());
    }
}

// The status bar's text of the Main cursor: time and distance from the main
// lap's start, and their differences to the datum once it is enabled.
TEST_F(RangePanelTest, TheCursorTextShowsTimeAndDistanceFromTheMainLapsStart)
{
    ASSERT_EQ(control->GetMainRange(), Lap(1));
    CChannel* channel = control->GetDataSources().front()->GetLayer(tstring())->FindChannel(CQualifiedName("Corr Dist"));
    ASSERT_NE(channel, nullptr);
    IDataArray* array = nullptr;
    ASSERT_EQ(channel->GetDataArray(nullptr, &array), 0);
    const double secondsPerMetre = (array->GetSampleTime(1) - array->GetSampleTime(0)) / 1e6;
    array->Release();
    // Distances show with the channel's display decimals.
    const int decimals = channel->GetDescriptor()->GetDisplayDPS();

    // 80 steps of 3 ms: 0.24 s after the lap's start at 1.0 s.
    laps->MoveCursorRight(80);
    const double metres = 0.24 / secondsPerMetre;
    EXPECT_EQ(laps->GetCursorText()->GetText(),
              std::wstring(FormatString(L"Time  0:00.240 [s]      Distance  %.*f [m]", decimals, metres).c_str()));
    CMarker* datum = laps->GetMainPort()->GetDatumMarker();
    datum->SetTime(100000.0);   // 0.1 s after the lap's start
    laps->GetMainPort()->GetDatumPort()->SetEnabled(true);
    EXPECT_EQ(laps->GetCursorText()->GetText(),
              std::wstring(FormatString(L"Time  0:00.240  \x0394 0:00.140 [s]      Distance  %.*f  \x0394 %.*f [m]", decimals,
                                        metres, decimals, 0.14 / secondsPerMetre)
                               .c_str()));

    // Switched to distance, the cursor, datum and zoom hold distances at
    // the same places; switched back, times again.
    CMarker* cursor = laps->GetMainPort()->GetCursorMarker();
    CRange* zoom = laps->GetMainPort()->GetZoomRange();
    for (int mode : {1, 0}) {
        laps->OnTimeDistanceChanged(mode);
        for (CMarker* marker : {cursor, datum, zoom->GetStartMarker(), zoom->GetEndMarker()}) {
            EXPECT_EQ(marker->HasDistance(), mode == 1) << mode;
            EXPECT_EQ(marker->HasTime(), mode == 0) << mode;
        }
        double at = 0;
        ASSERT_TRUE(cursor->GetAbsoluteTime(at));
        EXPECT_NEAR(at / 1e6, 1.24, 1e-3) << mode;
        const Span span = ZoomSpan(laps);
        EXPECT_NEAR(span.start, 1.0, 1e-3) << mode;
        EXPECT_NEAR(span.end, 4.0, 1e-3) << mode;
    }
}

// With the range key's items the Main column's header item and the swatch
// of the Main lap take the colour of the key's Main item.
TEST_F(RangePanelTreeTest, SwatchesTakeTheColoursOfTheRangeKey)
{
    CRangeKey key;
    key.SetColorSchemes(fixture.session->GetComponentColorScheme(), fixture.session->GetIndexedColorScheme(1));
    laps->SetRangeKey(&key);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Paint();
    auto count = [](HWND window, const RECT& rect, COLORREF color) {
        HDC dc = GetDC(window);
        int n = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (GetPixel(dc, x, y) == color) ++n;
        ReleaseDC(window, dc);
        return n;
    };
    const COLORREF main = key.FindRangeKeyItem(kMainPort, nullptr)->GetColor(0);
    ASSERT_NE(main, laps->GetColor(kDataBackground));
    RECT item = {};
    SendMessageW(header, HDM_GETITEMRECT, kMainColumn, reinterpret_cast<LPARAM>(&item));
    EXPECT_GT(count(header, item, main), 20);
    EXPECT_GT(count(list, Cell(ItemOf(L"Lap 1"), kMainColumn), main), 20);
    EXPECT_EQ(count(list, Cell(ItemOf(L"Lap 2"), kMainColumn), main), 0);
    laps->SetRangeKey(nullptr);
}
