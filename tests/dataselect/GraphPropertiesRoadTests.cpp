// The time/distance graph's properties in the real program: a Circuit
// project with a log and a graph, the graph's Display page read and changed
// by real clicks from a second thread while its dialog runs.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../tdgraph/PaneNames.h"
#include "ModalDialogs.h"
#include "ProgramRoad.h"
#include "analysis/graphpages/XYChannelsPP.h"
#include "channels/views/ChannelView.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelProfile.h"
#include "tdgraph/axes/RangeAxis.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/SizerPosition.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/XYTrace.h"

namespace {

class GraphProperties : public ProgramRoad {};

// A check box or radio button of the label.
HWND Button(HWND dialog, const wchar_t* label)
{
    return modal::FindWindowOf(dialog, L"VxlCheckableButton", label);
}

// The edit right of the label.
HWND EditAfter(HWND dialog, const wchar_t* label)
{
    return modal::RightOf(dialog, modal::FindWindowOf(dialog, L"VxlStatic", label), L"VxlEdit");
}

// Brings the Display page (after the Channels page) to the front by the
// keys that move between the tabs; false when it does not show.
bool ShowDisplayPage(HWND dialog)
{
    modal::PressKey(VK_TAB, VK_CONTROL);
    return modal::WaitUntil([&] { return Button(dialog, L"Ti&led") != nullptr; });
}

} // namespace

TEST_F(GraphProperties, TheDisplayPageShowsTheSettingsFollowsItsRulesAndWritesThemBack)
{
    IControl* control = NewProjectWithGraph();
    ASSERT_NE(control, nullptr);
    auto* graph = dynamic_cast<CXYControl*>(control);
    ASSERT_NE(graph, nullptr);
    graph->GetSettings().SetTraceStyle(1);   // neither lines nor points
    graph->GetSettings().SetKeyPos(0);
    graph->GetSettings().SetKeyMode(2);
    graph->GetSettings().SetOverlapMode(true);
    graph->GetStrips().SetVarianceMode(0);
    graph->GetStrips().SetVarianceAutoScale(true);

    struct {
        bool found = false, lines = true, points = true, widthOn = true, sizeOn = false;
        bool keyForAll = true, keyOnOverlapped = false, keyOnTiled = true;
        bool manualOff = false, manualOn = false, minOn = false;
        std::wstring cursorStyle;
    } seen;
    std::thread user([&] {
        HWND dialog = modal::WaitForDialog(L"Time/Distance Graph Properties");
        modal::CancelLeftOver leftOver(L"Time/Distance Graph Properties");
        if (!dialog || !ShowDisplayPage(dialog)) return;
        seen.found = true;
        seen.lines = modal::Checked(Button(dialog, L"Li&nes"));
        seen.points = modal::Checked(Button(dialog, L"&Points"));
        seen.widthOn = IsWindowEnabled(EditAfter(dialog, L"&Width :"));
        seen.sizeOn = IsWindowEnabled(EditAfter(dialog, L"&Size :"));
        HWND key = Button(dialog, L"Show legend &for all channels");
        seen.keyForAll = modal::Checked(key);
        seen.keyOnOverlapped = IsWindowEnabled(key);
        modal::Click(key);
        modal::WaitUntil([&] { return modal::Checked(key); });
        modal::Click(Button(dialog, L"Ti&led"));
        modal::WaitUntil([&] { return !IsWindowEnabled(key); });
        seen.keyOnTiled = IsWindowEnabled(key);
        HWND manual = Button(dialog, L"M&anual scale variance");
        seen.manualOff = IsWindowEnabled(manual);
        modal::Click(Button(dialog, L"Show Va&riance"));
        modal::WaitUntil([&] { return IsWindowEnabled(manual); });
        seen.manualOn = IsWindowEnabled(manual);
        modal::Click(manual);
        HWND min = EditAfter(dialog, L"M&in :");
        modal::WaitUntil([&] { return IsWindowEnabled(min); });
        seen.minOn = IsWindowEnabled(min);
        HWND combo = modal::RightOf(dialog, modal::FindWindowOf(dialog, L"VxlStatic", L"&Cursor Style :"), L"VxlComboBox");
        SendMessageW(combo, CB_SETCURSEL, 3, 0);
        seen.cursorStyle = modal::TextOf(combo);
        modal::Click(modal::FindWindowOf(dialog, L"VxlButton", L"&OK"));
        modal::WaitGone(dialog);
    });
    graph->ShowProperties(frame->GetHwnd());
    user.join();
    ASSERT_TRUE(seen.found);
    // Style 1 checks neither radio; the point size is then the one offered.
    EXPECT_FALSE(seen.lines);
    EXPECT_FALSE(seen.points);
    EXPECT_FALSE(seen.widthOn);
    EXPECT_TRUE(seen.sizeOn);
    // The key box follows the layout: on while overlapped, off once tiled.
    EXPECT_FALSE(seen.keyForAll);
    EXPECT_TRUE(seen.keyOnOverlapped);
    EXPECT_FALSE(seen.keyOnTiled);
    // The variance scale is offered only with the variance shown, its
    // bounds only when scaled by hand.
    EXPECT_FALSE(seen.manualOff);
    EXPECT_TRUE(seen.manualOn);
    EXPECT_TRUE(seen.minOn);
    EXPECT_EQ(seen.cursorStyle, L"Cross Hairs");

    EXPECT_EQ(graph->GetSettings().GetTraceStyle(), 1) << "neither radio checked: the style is kept";
    EXPECT_FALSE(graph->GetSettings().GetOverlapMode());
    EXPECT_EQ(graph->GetSettings().GetKeyPos(), 1);
    EXPECT_EQ(graph->GetSettings().GetKeyMode(), 0);
    EXPECT_EQ(graph->GetStrips().GetVarianceMode(), 2);
    EXPECT_FALSE(graph->GetStrips().GetVarianceAutoScale());
    EXPECT_EQ(graph->GetCursor()->GetStyle(), 3);
    EXPECT_EQ(graph->GetDatum()->GetStyle(), 3);
    control->Release();
}

namespace {

// A log that adds "Corr Dist" in m and "Ground Speed" in m/s to "Speed"
// and "Beacon".
class GraphChannelsPage : public ProgramRoad {
protected:
    std::string Log() const override { return CircuitTestLog(10); }
    void TearDown() override
    {
        if (control) control->Release();
        ProgramRoad::TearDown();
    }
    // The new project's graph, emptied of its groups when asked.
    void NewGraph(bool emptied)
    {
        control = NewProjectWithGraph();
        ASSERT_NE(control, nullptr);
        graph = dynamic_cast<CXYControl*>(control);
        ASSERT_NE(graph, nullptr);
        while (emptied && graph->GetMainContainer()->GetGraphCount() > 0)
            graph->RemoveGraph(graph->GetMainContainer()->GetFirstGraph());
    }
    // Shows the graph's properties while another thread runs the user's
    // steps on the dialog and its channel list, then presses OK; false when
    // the list never showed or a step gave up (the dialog is cancelled).
    bool RunProperties(const std::function<bool(HWND dialog, HWND list)>& steps)
    {
        bool done = false;
        std::thread user([&] {
            HWND dialog = modal::WaitForDialog(L"Time/Distance Graph Properties");
            modal::CancelLeftOver leftOver(L"Time/Distance Graph Properties");
            HWND list = dialog ? modal::FindWindowOf(dialog, L"VxlListView") : nullptr;
            if (!list || !steps(dialog, list)) return;
            done = true;
            modal::Click(modal::FindWindowOf(dialog, L"VxlButton", L"&OK"));
            modal::WaitGone(dialog);
        });
        graph->ShowProperties(frame->GetHwnd());
        user.join();
        return done;
    }

    IControl* control = nullptr;
    CXYControl* graph = nullptr;
};

std::vector<std::wstring> ColumnTitles(HWND list)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    std::vector<std::wstring> titles;
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[64] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(header, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        titles.push_back(text);
    }
    return titles;
}

// Each row's first cell.
std::vector<std::wstring> RowNames(HWND list)
{
    std::vector<std::wstring> names;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) names.push_back(modal::ListText(list, row, 0));
    return names;
}

// A real click in a row's "Scale Mode" cell (the first cell holds a trace's
// check box).
void SelectRow(HWND list, int row)
{
    RECT cell{};
    cell.top = 1;
    cell.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
    modal::ClickAt(list, POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    modal::WaitUntil([&] { return modal::SelectedRow(list) == row; });
}

} // namespace

// Overlapped groups show "Hi"/"Lo" and cannot move; "Ti&led" on the Display
// page turns the columns into "Size" at once; the last channel of a group
// moved down becomes the first of the next; the emptied group goes on OK.
TEST_F(GraphChannelsPage, GroupsAndChannelsAreListedMovedAndAppliedByRealClicks)
{
    ASSERT_NO_FATAL_FAILURE(NewGraph(true));
    CXYGraph* first = graph->AddGraph();
    first->AddChannel(CQualifiedName("Speed"));
    first->AddChannel(CQualifiedName("Beacon"));
    graph->AddGraph();
    graph->AddGraph()->AddChannel(CQualifiedName("Ground Speed"));
    graph->GetSettings().SetOverlapMode(true);
    // "Beacon" has its display minimum; its maximum and "Speed"'s bounds
    // come from the data.
    CChannel* beacon = MainChannel("Beacon");
    ASSERT_NE(beacon, nullptr);
    beacon->GetDescriptor()->SetDisplayMin(-5.0f);

    struct {
        std::vector<std::wstring> overlappedColumns, tiledColumns, rows, sizes, movedOnce, movedTwice;
        std::wstring hi, lo, speedMin, speedMax, beaconMin, beaconMax;
        bool upOverlapped = true, downOverlapped = true, downTiled = false;
    } seen;
    const bool ran = RunProperties([&](HWND dialog, HWND list) {
        HWND up = modal::FindWindowOf(dialog, L"VxlButton", L"Move &Up");
        HWND down = modal::FindWindowOf(dialog, L"VxlButton", L"Move &Down");
        seen.overlappedColumns = ColumnTitles(list);
        seen.rows = RowNames(list);
        seen.hi = modal::ListText(list, 0, 4);
        seen.lo = modal::ListText(list, 0, 5);
        seen.speedMin = modal::ListText(list, 1, 2);
        seen.speedMax = modal::ListText(list, 1, 3);
        seen.beaconMin = modal::ListText(list, 2, 2);
        seen.beaconMax = modal::ListText(list, 2, 3);
        SelectRow(list, 0);
        seen.upOverlapped = IsWindowEnabled(up);
        seen.downOverlapped = IsWindowEnabled(down);
        if (!ShowDisplayPage(dialog)) return false;
        modal::Click(Button(dialog, L"Ti&led"));
        modal::WaitUntil([&] { return ColumnTitles(list).size() == 5; });
        seen.tiledColumns = ColumnTitles(list);
        for (int row : {0, 3, 4}) seen.sizes.push_back(modal::ListText(list, row, 4));
        modal::PressKey(VK_TAB, VK_CONTROL);
        modal::WaitUntil([&] { return IsWindowVisible(list) != FALSE; });
        SelectRow(list, 0);
        modal::WaitUntil([&] { return IsWindowEnabled(down) != FALSE; });
        seen.downTiled = IsWindowEnabled(down);
        SelectRow(list, 2);
        modal::Click(down);
        modal::WaitUntil([&] { return modal::ListText(list, 3, 0) == L"Beacon"; });
        seen.movedOnce = RowNames(list);
        modal::Click(down);
        modal::WaitUntil([&] { return modal::ListText(list, 4, 0) == L"Beacon"; });
        seen.movedTwice = RowNames(list);
        return true;
    });
    ASSERT_TRUE(ran);
    const std::vector<std::wstring> overlapped{L"", L"Scale Mode", L"Min", L"Max", L"Hi", L"Lo"};
    EXPECT_EQ(seen.overlappedColumns, overlapped);
    const std::vector<std::wstring> rows{L"Group 1", L"Speed", L"Beacon", L"Group 2", L"Group 3", L"Ground Speed [m/s]"};
    EXPECT_EQ(seen.rows, rows);
    // A pane over the whole overlapped height: Hi (1000 - 0)/10, Lo (1000 - 1000)/10.
    EXPECT_EQ(seen.hi, L"100.0%");
    EXPECT_EQ(seen.lo, L"0.0%");
    EXPECT_EQ(seen.speedMin.substr(0, 1), L"(");
    EXPECT_EQ(seen.speedMax.substr(0, 1), L"(");
    EXPECT_EQ(seen.beaconMin.substr(0, 2), L"-5") << seen.beaconMin;
    EXPECT_EQ(seen.beaconMax.substr(0, 1), L"(");
    EXPECT_FALSE(seen.upOverlapped);
    EXPECT_FALSE(seen.downOverlapped);
    const std::vector<std::wstring> tiled{L"", L"Scale Mode", L"Min", L"Max", L"Size"};
    EXPECT_EQ(seen.tiledColumns, tiled);
    // Three panes added one by one: 0-333, 333-666, 666-1000.
    const std::vector<std::wstring> sizes{L"33.3", L"33.3", L"33.4"};
    EXPECT_EQ(seen.sizes, sizes);
    EXPECT_TRUE(seen.downTiled);
    const std::vector<std::wstring> once{L"Group 1", L"Speed", L"Group 2", L"Beacon", L"Group 3", L"Ground Speed [m/s]"};
    EXPECT_EQ(seen.movedOnce, once);
    const std::vector<std::wstring> twice{L"Group 1", L"Speed", L"Group 2", L"Group 3", L"Beacon", L"Ground Speed [m/s]"};
    EXPECT_EQ(seen.movedTwice, twice);

    // The emptied group went; the graph is tiled and its panes fill it.
    const std::vector<std::wstring> panes{L"Group 1: Speed", L"Group 3: Beacon Ground Speed"};
    EXPECT_EQ(PaneNames(graph), panes);
    EXPECT_FALSE(graph->GetSettings().GetOverlapMode());
    const auto& applied = graph->GetMainContainer()->GetGraphs();
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[0]->GetBoundStart(0).GetPosition(), 0);
    EXPECT_EQ(applied[0]->GetBoundEnd(0).GetPosition(), applied[1]->GetBoundStart(0).GetPosition());
    EXPECT_EQ(applied[1]->GetBoundEnd(0).GetPosition(), 1000);
    for (CXYGraph* pane : applied) EXPECT_EQ(pane->GetControl(), graph);
}

// A new channel goes to the group of the row when that group is empty or
// shows its unit, else to the first group that shows its unit, else to a
// new group.
TEST_F(GraphChannelsPage, ANewChannelGoesToAGroupOfItsUnit)
{
    ASSERT_NO_FATAL_FAILURE(NewGraph(false));
    CChannel* speed = MainChannel("Speed");
    CChannel* beacon = MainChannel("Beacon");
    CChannel* distance = MainChannel("Corr Dist");
    CChannel* ground = MainChannel("Ground Speed");
    ASSERT_TRUE(speed && beacon && distance && ground);
    ASSERT_EQ(speed->GetUnitDisplay(), beacon->GetUnitDisplay());
    ASSERT_NE(speed->GetUnitDisplay(), distance->GetUnitDisplay());
    ASSERT_NE(ground->GetUnitDisplay(), distance->GetUnitDisplay());

    const int panesBefore = graph->GetMainContainer()->GetGraphCount();
    auto* page = new CXYChannelsPP(graph);
    CXYControl* copy = page->GetWorkingCopy();
    while (copy->GetMainContainer()->GetGraphCount() > 0) copy->RemoveGraph(copy->GetMainContainer()->GetFirstGraph());
    CXYGraph* empty = copy->AddGraph();
    auto count = [copy] { return copy->GetMainContainer()->GetGraphCount(); };
    // Two channels of one unit into an empty group: both there.
    EXPECT_EQ(page->FindPaneForChannel(empty, speed), empty);
    empty->AddChannel(speed->GetId());
    EXPECT_EQ(page->FindPaneForChannel(empty, beacon), empty);
    empty->AddChannel(beacon->GetId());
    EXPECT_EQ(count(), 1);
    // Another unit: a new group, which later channels of that unit find
    // from any row.
    CXYGraph* metres = page->FindPaneForChannel(empty, distance);
    EXPECT_NE(metres, empty);
    EXPECT_EQ(count(), 2);
    metres->AddChannel(distance->GetId());
    CXYGraph* other = copy->AddGraph();
    other->AddChannel(ground->GetId());
    EXPECT_EQ(page->FindPaneForChannel(other, distance), metres);
    EXPECT_EQ(page->FindPaneForChannel(metres, speed), empty);
    EXPECT_EQ(count(), 3);
    // The graph itself is untouched by the page's copy.
    EXPECT_EQ(graph->GetMainContainer()->GetGraphCount(), panesBefore);
    page->Delete();
}

// "&Add Channel..." on an empty group: the chosen channels of its unit go
// there, one of another unit to a new group; OK gives them to the graph.
TEST_F(GraphChannelsPage, ChannelsChosenInTheSelectDialogGoToGroupsOfTheirUnit)
{
    ASSERT_NO_FATAL_FAILURE(NewGraph(true));
    graph->AddGraph()->AddChannel(CQualifiedName("Ground Speed"));
    graph->AddGraph();
    CChannelProfile::SetChannelSelectView(CChannelView::kListView);

    struct {
        bool chosen = false;
        int selectedAfter = -1;
        std::vector<std::wstring> rows;
    } seen;
    const bool ran = RunProperties([&](HWND dialog, HWND list) {
        SelectRow(list, 2);
        modal::Click(modal::FindWindowOf(dialog, L"VxlButton", L"&Add Channel..."));
        HWND select = modal::WaitForDialog(L"Select Channel");
        modal::CancelLeftOver selectLeftOver(L"Select Channel");
        HWND channels = select ? modal::FindWindowOf(select, L"VxlListView") : nullptr;
        if (!channels) return false;
        modal::WaitUntil([&] { return SendMessageW(channels, LVM_GETITEMCOUNT, 0, 0) > 0; });
        int marked = 0;
        for (const wchar_t* name : {L"Speed", L"Beacon", L"Corr Dist"}) {
            const int count = static_cast<int>(SendMessageW(channels, LVM_GETITEMCOUNT, 0, 0));
            for (int row = 0; row < count; ++row) {
                if (modal::ListText(channels, row, 0).rfind(name, 0) != 0) continue;
                LVITEMW state{};
                state.stateMask = LVIS_SELECTED;
                state.state = LVIS_SELECTED;
                SendMessageW(channels, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
                ++marked;
                break;
            }
        }
        seen.chosen = marked == 3;
        modal::ClickAndClose(select, IDOK);
        modal::WaitUntil([&] { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 7; });
        seen.rows = RowNames(list);
        seen.selectedAfter = modal::SelectedRow(list);
        return true;
    });
    ASSERT_TRUE(ran);
    ASSERT_TRUE(seen.chosen);
    ASSERT_EQ(seen.rows.size(), 7u);
    EXPECT_EQ(seen.rows[2], L"Group 2");
    EXPECT_EQ(seen.rows[5], L"Group 3");
    // The first channel added is selected.
    EXPECT_TRUE(seen.selectedAfter == 3 || seen.selectedAfter == 6) << seen.selectedAfter;

    const auto& panes = graph->GetMainContainer()->GetGraphs();
    ASSERT_EQ(panes.size(), 3u);
    auto names = [](CXYGraph* pane) {
        std::vector<std::string> channels;
        for (CXYTrace* trace : pane->GetTraces()) channels.push_back(trace->GetChannelName().GetNameA());
        std::sort(channels.begin(), channels.end());
        return channels;
    };
    EXPECT_EQ(names(panes[0]), std::vector<std::string>({"Ground Speed"}));
    EXPECT_EQ(names(panes[1]), std::vector<std::string>({"Beacon", "Speed"}));
    EXPECT_EQ(names(panes[2]), std::vector<std::string>({"Corr Dist"}));
}

// A click on a channel's check box hides it once (the page's change of the
// list's own check state must not undo it); OK hides it in the graph.
TEST_F(GraphChannelsPage, AChannelsCheckBoxHidesItInTheGraph)
{
    ASSERT_NO_FATAL_FAILURE(NewGraph(true));
    CXYGraph* pane = graph->AddGraph();
    pane->AddChannel(CQualifiedName("Speed"));
    pane->AddChannel(CQualifiedName("Beacon"));

    const bool ran = RunProperties([&](HWND dialog, HWND list) {
        RECT row{};
        row.left = LVIR_BOUNDS;
        SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
        // The check box lies 16 pixels in, 16 pixels square: the click is
        // handled once its picture changes.
        const RECT box{row.left + 16, row.top, row.left + 32, row.top + 16};
        auto picture = [&] {
            std::vector<COLORREF> pixels;
            HDC dc = ::GetDC(list);
            for (int y = box.top; y < box.bottom; ++y)
                for (int x = box.left; x < box.right; ++x) pixels.push_back(::GetPixel(dc, x, y));
            ::ReleaseDC(list, dc);
            return pixels;
        };
        ::UpdateWindow(list);
        const std::vector<COLORREF> before = picture();
        modal::ClickAt(list, POINT{row.left + 16 + 8, row.top + 8});
        return modal::WaitUntil([&] { return picture() != before; });
    });
    ASSERT_TRUE(ran);
    const auto& panes = graph->GetMainContainer()->GetGraphs();
    ASSERT_EQ(panes.size(), 1u);
    ASSERT_EQ(panes[0]->GetTraceCount(), 2);
    EXPECT_FALSE(panes[0]->GetTraces()[0]->IsVisible());
    EXPECT_TRUE(panes[0]->GetTraces()[1]->IsVisible());
}

// A double click on a group opens its properties; a new size shows in the
// list at once, and OK scales the tiled groups to fill the graph again.
TEST_F(GraphChannelsPage, AGroupEditedByDoubleClickTakesItsNewSizeScaledToFit)
{
    ASSERT_NO_FATAL_FAILURE(NewGraph(true));
    graph->AddGraph()->AddChannel(CQualifiedName("Speed"));
    graph->AddGraph()->AddChannel(CQualifiedName("Beacon"));
    graph->GetSettings().SetOverlapMode(false);

    struct {
        std::wstring shownSize, firstSize, secondSize;
    } seen;
    const bool ran = RunProperties([&](HWND dialog, HWND list) {
        RECT cell{};
        cell.top = 1;
        cell.left = LVIR_BOUNDS;
        SendMessageW(list, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cell));
        modal::ClickAt(list, POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}, true);
        HWND group = modal::WaitForDialog(L"Group Properties");
        modal::CancelLeftOver groupLeftOver(L"Group Properties");
        // Tiled, the group's height is its size.
        HWND size = group ? EditAfter(group, L"&Size :") : nullptr;
        if (!size) return false;
        modal::WaitUntil([&] { return !modal::TextOf(size).empty(); });
        seen.shownSize = modal::TextOf(size);
        modal::ReplaceText(size, L"30");
        modal::ClickAndClose(group, IDOK);
        modal::WaitUntil([&] { return modal::ListText(list, 0, 4) != L"50.0"; });
        seen.firstSize = modal::ListText(list, 0, 4);
        seen.secondSize = modal::ListText(list, 2, 4);
        return true;
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(seen.shownSize.substr(0, 2), L"50") << seen.shownSize;
    EXPECT_EQ(seen.firstSize, L"30.0");
    EXPECT_EQ(seen.secondSize, L"50.0");
    // 300 and 500 thousandths scaled to fill 1000: 375 and 625.
    const auto& panes = graph->GetMainContainer()->GetGraphs();
    ASSERT_EQ(panes.size(), 2u);
    EXPECT_EQ(panes[0]->GetBoundStart(0).GetPosition(), 0);
    EXPECT_EQ(panes[0]->GetBoundEnd(0).GetPosition(), 375);
    EXPECT_EQ(panes[1]->GetBoundStart(0).GetPosition(), 375);
    EXPECT_EQ(panes[1]->GetBoundEnd(0).GetPosition(), 1000);
}

// "&Add Channel..." with no row chosen: a search leaving several channels
// and Enter choose none, say why and add no group; the dialog opened again
// shows that search from its start, and a search leaving one channel and
// Enter add that channel in a new group.
TEST_F(GraphChannelsPage, EnterInTheSelectDialogAddsTheOneChannelASearchLeftAndNoEmptyGroup)
{
    ASSERT_NO_FATAL_FAILURE(NewGraph(true));
    CChannelProfile::SetChannelSelectView(CChannelView::kListView);

    struct {
        std::vector<std::wstring> afterSeveral, afterOne;
        std::wstring refusal, reopenedSearch;
        int reopenedFirstVisible = -1;
    } seen;
    // Types the search into the select dialog opened by the page's button and
    // presses Enter; false when the dialog did not come and go. Once the
    // dialog shows, the page has handled everything before the click: its
    // rows are read then.
    // With refusal, Enter brings a box saying why instead: its text is kept
    // there and the dialog, still open, is cancelled.
    auto addBySearch = [&](HWND dialog, HWND list, const std::wstring& search, std::vector<std::wstring>* rowsBefore,
                           std::wstring* shown, int* firstVisible, std::wstring* refusal) {
        modal::Click(modal::FindWindowOf(dialog, L"VxlButton", L"&Add Channel..."));
        HWND select = modal::WaitForDialog(L"Select Channel");
        modal::CancelLeftOver selectLeftOver(L"Select Channel");
        HWND box = select ? modal::FindWindowOf(select, L"VxlEdit") : nullptr;
        if (!box || !modal::WaitUntil([&] { return modal::FocusOf(select) == box; }, 3000)) return false;
        if (rowsBefore) *rowsBefore = RowNames(list);
        if (shown) *shown = modal::TextOf(box);
        if (firstVisible) *firstVisible = static_cast<int>(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0));
        modal::TypeText(search);
        modal::WaitUntil([&] { return modal::TextOf(box) == search; }, 3000);
        modal::PressKey(VK_RETURN);
        if (refusal) {
            *refusal = modal::AnswerMessageBox(L"Select Channel", IDOK);
            if (::IsWindowVisible(select)) modal::Click(modal::Button(select, L"Cancel"));
        }
        return modal::WaitGone(select);
    };
    const bool ran = RunProperties([&](HWND dialog, HWND list) {
        if (!addBySearch(dialog, list, L"speed", nullptr, nullptr, nullptr, &seen.refusal)) return false;
        if (!addBySearch(dialog, list, L"bea", &seen.afterSeveral, &seen.reopenedSearch, &seen.reopenedFirstVisible,
                         nullptr))
            return false;
        modal::WaitUntil([&] { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) >= 2; }, 3000);
        seen.afterOne = RowNames(list);
        return true;
    });
    ASSERT_TRUE(ran);
    EXPECT_NE(seen.refusal.find(L"'speed'"), std::wstring::npos) << seen.refusal;
    EXPECT_EQ(seen.afterSeveral, std::vector<std::wstring>{});
    EXPECT_EQ(seen.reopenedSearch, L"speed");
    EXPECT_EQ(seen.reopenedFirstVisible, 0);
    EXPECT_EQ(seen.afterOne, (std::vector<std::wstring>{L"Group 1", L"Beacon"}));
    EXPECT_EQ(PaneNames(graph), std::vector<std::wstring>{L"Group 1: Beacon"});
}

// The time axis along the graph's bottom is titled with the name of its
// unit, the profile's "s", left of its labels.
TEST_F(GraphChannelsPage, TheTimeAxisIsTitledWithItsUnitsName)
{
    NewGraph(false);   // in time, as a new worksheet starts
    RECT client{};
    GetClientRect(graph->GetWindow(), &client);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP picture = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, picture);
    graph->UpdateLayout();
    graph->DrawFrame(memory);
    GdiFlush();
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(axis, nullptr);
    const RECT band = axis->GetRect();
    ASSERT_GT(band.left, 20);
    const auto* pixels = static_cast<const DWORD*>(bits);
    const DWORD background = pixels[band.top * client.right + 4];
    int written = 0;
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = 4; x < band.left - 4; ++x)
            if (pixels[y * client.right + x] != background) ++written;
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
    EXPECT_GT(written, 20) << "the unit's name left of the time axis";
}
