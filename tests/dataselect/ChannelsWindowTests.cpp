// The "Channels" dock through the real program: after a log is opened in a
// new Circuit project, the dock lists the log's channels, its search box
// narrows the list, and a double-clicked channel goes into the active
// time/distance graph, which then draws its trace. Dragged with the mouse
// onto the graph a channel goes into it too; released over the list it
// goes nowhere.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "AnalysisTestSupport.h"
#include "CircuitTestLog.h"
#include "OpenDialogAnswer.h"
#include "ProgramRoad.h"
#include "RealInput.h"
#include "ScreenPicture.h"
#include "analysis/profile/ComponentSheet.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/workbooks/WorkbookSheet.h"
#include "core/AppContext.h"
#include "data/markers/Range.h"
#include "dataselect/DataSelectCommands.h"
#include "frame/docking/VxlDockFrame.h"
#include "display/worksheet/Worksheet.h"
#include "host/app/Services.h"
#include "host/mainframe/ConsoleMainFrame.h"
#include "host/plugins/PluginMgr.h"
#include "host/wizard/NewProject.h"
#include "interfaces/host/IAppContext.h"

namespace {

int IndexOf(const std::vector<std::wstring>& texts, const std::wstring& text)
{
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == text) return static_cast<int>(i);
    return -1;
}

void AnswerOpenDialog(std::wstring path)
{
    open_dialog_answer::AnswerWithLog(path);
}

// A press at one point of the screen, a move to another in steps at a
// person's pace and the release there, by another thread while this one
// pumps.
void DragWithMouse(POINT from, POINT to)
{
    std::atomic<bool> done{false};
    std::thread hand([from, to, &done] {
        INPUT press[2] = {MouseAt(from), MouseAt(from, MOUSEEVENTF_LEFTDOWN)};
        SendInput(2, press, sizeof(INPUT));
        constexpr int kSteps = 8;
        for (int step = 1; step <= kSteps; ++step) {
            Sleep(30);
            INPUT move = MouseAt(POINT{from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps});
            SendInput(1, &move, sizeof(INPUT));
        }
        Sleep(30);
        INPUT release = MouseAt(to, MOUSEEVENTF_LEFTUP);
        SendInput(1, &release, sizeof(INPUT));
        done = true;
    });
    PumpUntil([&] { return done.load(); }, 5000);
    hand.join();
}

POINT ScreenCentre(HWND window, RECT client)
{
    POINT centre{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    ClientToScreen(window, &centre);
    return centre;
}

class ChannelsDock : public ProgramRoad {};

} // namespace

TEST_F(ChannelsDock, ListsTheOpenLogsChannelsFiltersThemAndAddsOneToTheGraph)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    CDelvarProfile* profile = session->GetProfile();

    // The Channels dock holds the window, empty while no log is open. (The
    // dock is a tab on the frame's edge until it is slid out.)
    const ChannelsParts parts = ChannelsWindowParts();
    ASSERT_NE(parts.list, nullptr) << "no channels window in the frame";
    EXPECT_EQ(SendMessageW(parts.list, LVM_GETITEMCOUNT, 0, 0), 0);

    std::thread typist(AnswerOpenDialog, logPath);
    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(dataselect_cmd::kOpenLogFile, 0), 0);
    const bool listed = PumpUntil([&] { return IndexOf(ChannelRows(parts.list), L"Speed") >= 0; });
    typist.join();
    ASSERT_TRUE(listed) << "the log's channels did not reach the Channels dock";
    ASSERT_NE(profile->GetFirstRange(), nullptr);
    const std::vector<std::wstring> all = ChannelRows(parts.list);
    EXPECT_GE(IndexOf(all, L"Beacon"), 0);
    // By name, ignoring case; the reader's own beacon record is no channel
    // to draw.
    EXPECT_LT(IndexOf(all, L"Beacon (Internal)"), 0);
    std::vector<std::wstring> sorted = all;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; });
    EXPECT_EQ(sorted, all);

    // The search box keeps the channels whose name holds its text, in any
    // case; an empty box shows them all again.
    struct SearchCase {
        const wchar_t* text;
        std::vector<std::wstring> shown;   // must be shown
        std::vector<std::wstring> hidden;  // must not be shown
    };
    const SearchCase searches[] = {
        {L"spe", {L"Speed"}, {L"Beacon"}},
        {L"BEA", {L"Beacon"}, {L"Speed"}},
        {L"no such channel", {}, {L"Speed", L"Beacon"}},
        {L"", {L"Speed", L"Beacon"}, {}},
    };
    for (const SearchCase& search : searches) {
        SetWindowTextW(parts.search, search.text);
        Pump(5);
        const std::vector<std::wstring> shown = ChannelRows(parts.list);
        for (const auto& name : search.shown) EXPECT_GE(IndexOf(shown, name), 0) << search.text << " " << name;
        for (const auto& name : search.hidden) EXPECT_LT(IndexOf(shown, name), 0) << search.text << " " << name;
        if (search.text[0] == 0) {
            EXPECT_EQ(shown, all);
        }
        EXPECT_LE(shown.size(), all.size()) << search.text;
    }

    // A graph on the active worksheet, then "Speed" double-clicked.
    IControl* graph = AddGraph(session);
    ASSERT_NE(graph, nullptr);
    CWorksheet* worksheet = dynamic_cast<IComponentSheet*>(session->GetActiveWorksheet())->GetComponentWorksheet();
    Pump(20);
    EXPECT_EQ(worksheet->GetActiveControl(), graph);
    HWND graphWindow = graph->GetWindow();
    ASSERT_TRUE(graphWindow && IsWindowVisible(graphWindow));
    // Enter in the search box with no channel of its text adds nothing.
    // (The first try takes the focus from the graph, which the graph shows:
    // the picture to compare with is the one after it.)
    auto press = [&] {
        SetWindowTextW(parts.search, L"no such channel");
        Pump(5);
        SetFocus(parts.search);
        SendMessageW(parts.search, WM_CHAR, VK_RETURN, 1);
        Pump(10);
        RedrawWindow(graphWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Pump(20);
        return Grab(graphWindow);
    };
    const Picture empty = press();
    EXPECT_EQ(ChangedColumnShare(empty, press()), 0.0);
    SetWindowTextW(parts.search, L"");
    Pump(5);

    // Enter on "Speed" adds it to the graph; Enter again takes it off.
    CChannel* speedChannel = MainChannel("Speed");
    ASSERT_NE(speedChannel, nullptr);
    const int speed = IndexOf(ChannelRows(parts.list), L"Speed");
    ASSERT_GE(speed, 0);
    PressEnterOnChannel(parts.list, speed);
    RedrawWindow(graphWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(20);
    EXPECT_GT(ChangedColumnShare(empty, Grab(graphWindow)), 0.8) << "no trace drawn after Enter";
    EXPECT_EQ(graph->CanDropChannel(speedChannel), 5);
    PressEnterOnChannel(parts.list, IndexOf(ChannelRows(parts.list), L"Speed"));
    EXPECT_EQ(graph->CanDropChannel(speedChannel), 2) << "Enter again did not take Speed off";
    // Typed in the search box, Enter adds the channel of that name.
    SetWindowTextW(parts.search, L"speed");
    Pump(5);
    SetFocus(parts.search);
    SendMessageW(parts.search, WM_CHAR, VK_RETURN, 1);
    Pump(10);
    EXPECT_EQ(graph->CanDropChannel(speedChannel), 5) << "Enter in the search box";
    graph->Release();
}

TEST_F(ChannelsDock, AChannelDraggedOntoTheGraphGoesIntoItAndOneReleasedOverTheListGoesNowhere)
{
    IControl* graph = NewProjectWithGraph();
    ASSERT_NE(graph, nullptr);
    CChannel* speed = MainChannel("Speed");
    ASSERT_NE(speed, nullptr);
    auto shown = [&] { return (graph->CanDropChannel(speed) & 1) != 0; };
    ASSERT_FALSE(shown());

    // The Channels dock slid out from its tab, as its command shows it.
    const ChannelsParts parts = ChannelsWindowParts();
    ASSERT_NE(parts.list, nullptr);
    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kChannelsWindow, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(parts.list) && !frame->GetDockFrameImpl()->IsSliding(); }));
    const int row = IndexOf(ChannelRows(parts.list), L"Speed");
    ASSERT_GE(row, 0);
    RECT item = ChannelRowRect(parts.list, row);
    const POINT from = ScreenCentre(parts.list, item);
    RECT list{};
    GetClientRect(parts.list, &list);
    RECT plot{};
    GetClientRect(graph->GetWindow(), &plot);
    const POINT onGraph = ScreenCentre(graph->GetWindow(), plot);
    ASSERT_EQ(WindowFromPoint(onGraph), graph->GetWindow()) << "the dock covers the graph";

    // Released over the list, past the drag distance: nothing is dropped.
    const POINT overList{from.x, from.y + std::min(40L, list.bottom - item.bottom - 2)};
    DragWithMouse(from, overList);
    PumpUntilQuiet(100, 3000);
    EXPECT_FALSE(shown()) << "a release over the list dropped the channel";
    EXPECT_NE(GetCapture(), parts.list) << "the list still holds the mouse";

    // Released over the graph: the graph shows the channel.
    item = ChannelRowRect(parts.list, row);
    DragWithMouse(ScreenCentre(parts.list, item), onGraph);
    EXPECT_TRUE(PumpUntil(shown, 5000)) << "the dropped channel is not in the graph";
    EXPECT_NE(GetCapture(), parts.list);
    graph->Release();
}
