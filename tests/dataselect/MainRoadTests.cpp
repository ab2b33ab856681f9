// The user's main road through the real program: the host's main frame
// loads the real Vexlo.Delvarer.dll, a new project is made from the shipped
// Circuit profile, a log is opened from File > Open Log File through the
// open dialog, a time/distance graph is added from the Add menu and shows
// the log's channel, and choosing another lap in the Data dock moves the
// graph's main range. The screen is saved as main-road.png beside the test
// program.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <thread>

#include "AnalysisTestSupport.h"
#include "FrameTestSupport.h"
#include "CircuitTestLog.h"
#include "DataSelectTestFixture.h"
#include "OpenDialogAnswer.h"
#include "ProgramRoad.h"
#include "ScreenPicture.h"
#include "analysis/profile/ComponentSheet.h"
#include "analysis/session/DelvarSessionView.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/workbooks/WorkbookSheet.h"
#include "core/AppContext.h"
#include "core/TextConversion.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "dataselect/DataSelectCommands.h"
#include "dataselect/DataSelectControl.h"
#include "dataselect/DataSelectTool.h"
#include "display/rangekey/RangeKey.h"
#include "display/session/SessionWindow.h"
#include "display/window/ControlClipboard.h"
#include "display/window/CustomControl.h"
#include "display/worksheet/Worksheet.h"
#include "host/startpage/PrjView.h"
#include "frame/commandbar/VxlCommandBarWindow.h"
#include "interfaces/window/IVxlDockWindow.h"
#include "frame/docking/VxlDockFrame.h"
#include "host/app/Services.h"
#include "host/mainframe/ConsoleMainFrame.h"
#include "host/plugins/PluginMgr.h"
#include "host/wizard/NewProject.h"
#include "interfaces/host/IAppContext.h"
#include "ui/menus/VxlMenuBar.h"

namespace {

// The list view under parent, shown or not, that holds an item of that
// text.
HWND ListHolding(HWND parent, const std::wstring& text)
{
    for (HWND child = FindWindowExW(parent, nullptr, nullptr, nullptr); child;
         child = FindWindowExW(parent, child, nullptr, nullptr)) {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        if (lstrcmpiW(name, WC_LISTVIEWW) == 0 && FindItem(child, text) >= 0) return child;
        if (HWND found = ListHolding(child, text)) return found;
    }
    return nullptr;
}

RECT ScreenRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

bool Overlap(const RECT& a, const RECT& b)
{
    RECT both{};
    return IntersectRect(&both, &a, &b) != FALSE;
}

// The profile's docks open where it puts them on the frame's left edge: the
// Data dock open beside the session window, the Channels dock as a tab below
// it. Neither the open dock nor the tab lies over the session window.
void ExpectDocksBesideTheSession(CConsoleMainFrame& frame, CDelvarSession& session, const char* when)
{
    HWND sessionWindow = session.GetView()->GetSessionWindow()->m_hWnd;
    ASSERT_TRUE(sessionWindow && IsWindowVisible(sessionWindow)) << when;
    const RECT sessionRect = ScreenRect(sessionWindow);
    IVxlDockWindow* data = session.GetProfile()->FindDockWindow("Data");
    ASSERT_NE(data, nullptr) << when;
    ASSERT_NE(data->GetHwnd(), nullptr) << when;
    EXPECT_FALSE(data->IsPinned()) << when;
    EXPECT_TRUE(data->IsVisible()) << when;
    EXPECT_TRUE(IsWindowVisible(data->GetHwnd())) << "the Data dock is not shown " << when;
    const RECT dataRect = ScreenRect(data->GetHwnd());
    EXPECT_FALSE(Overlap(dataRect, sessionRect)) << "the Data dock covers the session " << when;
    EXPECT_LE(dataRect.right, sessionRect.left) << "the Data dock is left of the session " << when;

    IVxlDockWindow* channels = session.GetProfile()->FindDockWindow("Channels");
    ASSERT_NE(channels, nullptr) << when;
    HWND window = channels->GetHwnd();
    ASSERT_NE(window, nullptr) << when;
    EXPECT_TRUE(channels->IsPinned()) << when;
    EXPECT_TRUE(channels->IsVisible()) << when;
    EXPECT_FALSE(IsWindowVisible(window)) << "Channels is slid out " << when;
    RECT tab = frame.GetDockFrameImpl()->GetTabRect(window);
    MapWindowPoints(frame.GetHwnd(), nullptr, reinterpret_cast<POINT*>(&tab), 2);
    EXPECT_FALSE(IsRectEmpty(&tab)) << "Channels has no tab " << when;
    EXPECT_FALSE(Overlap(tab, sessionRect)) << "the Channels tab " << when;
    EXPECT_LE(tab.right, sessionRect.left) << "the Channels tab is left of the session " << when;
}

// Chooses the log in the program's open dialog and presses Open.
void AnswerOpenDialog(const std::wstring& path, bool* answered)
{
    *answered = open_dialog_answer::AnswerWithLog(path);
}

class MainRoad : public ProgramRoad {
protected:
    // A new Circuit project with the log open and a graph of its "Speed"
    // (one reference, the caller's); null when any step fails.
    IControl* SpeedGraph()
    {
        CDelvarSession* session = NewCircuitProject(1200, 900);
        if (!session || !OpenLogThroughDialog()) return nullptr;
        IControl* graph = AddGraph(session);
        CRange* main = session->GetProfile()->GetFirstRange();
        CChannel* speed = main ? main->GetDataSource()->GetLayer(tstring())->FindChannel(CQualifiedName("Speed")) : nullptr;
        if (!graph || !speed) {
            if (graph) graph->Release();
            return nullptr;
        }
        graph->DropChannel(speed);
        return graph;
    }
};

// The graph, as the screen shows it, draws a trace across most of its width.
bool DrawsTrace(IControl* graph)
{
    return PumpUntil([&] {
        HWND window = graph->GetWindow();
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return ColouredColumnShare(Grab(window)) > 0.6;
    });
}

} // namespace

TEST_F(MainRoad, NewCircuitProjectOpenALogAddAGraphAndChooseALap)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    CDelvarProfile* profile = session->GetProfile();
    ASSERT_EQ(profile->GetKindName(), L"Circuit");
    ExpectDocksBesideTheSession(*frame, *session, "when the project is new");

    // F8 (the Data Window command) shows the Data dock and focuses it: it
    // shows the data-select control with a tab per data view.
    IVxlDockWindow* dataDock = profile->FindDockWindow("Data");
    auto slideDataOut = [&] {
        MSG f8{GetFocus() ? GetFocus() : frame->GetHwnd(), WM_KEYDOWN, VK_F8, 0, 0, {}};
        EXPECT_TRUE(frame->PreTranslateMessage(&f8));
        return PumpUntil([&] {
            return IsWindowVisible(dataDock->GetHwnd()) && !frame->GetDockFrameImpl()->IsSliding();
        });
    };
    ASSERT_TRUE(slideDataOut());
    HWND dataSelect = FindChildOfClass(frame->GetHwnd(), CDataSelectControl::GetWindowClassName());
    ASSERT_NE(dataSelect, nullptr) << "no data-select control in the frame";
    HWND tabs = FindChildOfClass(dataSelect, WC_TABCONTROLW);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(TabCtrl_GetItemCount(tabs), 2);
    HWND list = FindChildOfClass(dataSelect, WC_LISTVIEWW);
    ASSERT_NE(list, nullptr);

    // File > Open Log File..., merged while the session is active; the Add
    // menu's graph is off while no log is open.
    HMENU bar = frame->GetCommandBar()->GetMenuBar()->GetHandle();
    bool grayed = false;
    HMENU file = Popup(bar, L"&File");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(EntryText(file, dataselect_cmd::kOpenLogFile, &grayed).rfind(L"&Open Log File...", 0), 0u);
    EXPECT_FALSE(grayed);
    HMENU add = Popup(bar, L"&Add");
    ASSERT_NE(add, nullptr);
    EntryText(add, profile_cmd::kAddTimeDistance, &grayed);
    EXPECT_TRUE(grayed);

    bool answered = false;
    std::thread typist(AnswerOpenDialog, logPath, &answered);
    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(dataselect_cmd::kOpenLogFile, 0), 0);
    const bool opened = PumpUntil([&] { return FindItem(list, L"Lap 3") >= 0; });
    typist.join();
    EXPECT_TRUE(answered) << "the open dialog did not appear";
    ASSERT_TRUE(opened) << "the log's laps did not reach the Data dock";
    // The outing row names when its log began (the log has no driver); its
    // out lap follows it.
    const int outLap = FindItem(list, L"Out Lap");
    ASSERT_GT(outLap, 0);
    EXPECT_EQ(FindItem(list, L"Lap 1"), outLap + 1);
    const std::wstring outing = open_dialog_answer::CellText(list, outLap - 1, 0);
    EXPECT_EQ(outing.rfind(L"Outing 1, ", 0), 0u) << outing;
    ASSERT_NE(profile->GetFirstRange(), nullptr);
    EXPECT_EQ(profile->GetFirstRange()->GetName(), L"Lap 2");
    // The session window's range key shows the Data dock's Main lap.
    CRangeKey* key = session->GetView()->GetSessionWindow()->GetRangeKey();
    ASSERT_NE(key, nullptr);
    EXPECT_NE(key->FindRangeKeyItem(CRangeKeyItem::kMain, profile->GetFirstRange()), nullptr);

    // Add > Time/Distance Graph is on now and places the graph.
    bar = frame->GetCommandBar()->GetMenuBar()->GetHandle();
    EntryText(Popup(bar, L"&Add"), profile_cmd::kAddTimeDistance, &grayed);
    EXPECT_FALSE(grayed);
    modal::CancelWhenShown properties(L"Time/Distance Graph Properties");
    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kAddTimeDistance, 0), 0);
    auto* sheet = dynamic_cast<IComponentSheet*>(session->GetActiveWorksheet());
    ASSERT_NE(sheet, nullptr);
    CWorksheet* worksheet = sheet->GetComponentWorksheet();
    IControl* graph = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return worksheet->FindControl(L"Time/Distance [1]", &graph) && graph; }));
    // The component's properties open with the new graph.
    ASSERT_TRUE(PumpUntil([&] { return properties.Done(); }));
    EXPECT_TRUE(properties.Shown());
    Pump(20);
    auto* custom = dynamic_cast<CCustomControl*>(graph);
    ASSERT_NE(custom, nullptr);
    HWND graphWindow = graph->GetWindow();
    ASSERT_TRUE(graphWindow && IsWindowVisible(graphWindow));
    // Working on the graph leaves the open Data dock where it is.
    SetFocus(graphWindow);
    Pump(10);
    EXPECT_TRUE(IsWindowVisible(dataDock->GetHwnd()));
    EXPECT_EQ(custom->GetMainRange(), profile->GetFirstRange());

    // The log's "Speed" dropped on the graph draws a trace across it.
    RedrawWindow(graphWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(20);
    const Picture empty = Grab(graphWindow);
    CDataSource* source = profile->GetFirstRange()->GetDataSource();
    CChannel* speed = source->GetLayer(tstring())->FindChannel(CQualifiedName("Speed"));
    ASSERT_NE(speed, nullptr);
    EXPECT_NE(graph->CanDropChannel(speed), 0);
    graph->DropChannel(speed);
    RedrawWindow(graphWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(20);
    const Picture traced = Grab(graphWindow);
    EXPECT_GT(ChangedColumnShare(empty, traced), 0.8);

    // Lap 3 chosen in the Data dock becomes the graph's main range, and the
    // graph draws that lap.
    ASSERT_TRUE(slideDataOut());
    PressOnRow(list, FindItem(list, L"Lap 3"), 'M');
    ASSERT_NE(custom->GetMainRange(), nullptr);
    EXPECT_EQ(custom->GetMainRange()->GetName(), L"Lap 3");
    EXPECT_EQ(custom->GetMainRange(), profile->GetFirstRange());
    SetFocus(graphWindow);
    Pump(10);
    RedrawWindow(graphWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(20);
    EXPECT_GT(ChangedColumnShare(traced, Grab(graphWindow)), 0.3);
    ExpectDocksBesideTheSession(*frame, *session, "after a lap was chosen");

    // The command bar shows the menus' titles, all of them within the bar.
    HWND commandBar = frame->GetCommandBar()->GetHwnd();
    const std::vector<std::wstring> titles = ButtonTexts(commandBar);
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"&File", L"&Edit", L"&View", L"&Layout", L"&Add", L"&Data",
                                                 L"&Component", L"&Tools", L"&Help"}));
    RECT lastButton{}, barArea{};
    SendMessageW(commandBar, TB_GETITEMRECT, titles.size() - 1, reinterpret_cast<LPARAM>(&lastButton));
    GetClientRect(commandBar, &barArea);
    EXPECT_LE(lastButton.right, barArea.right);

    RedrawWindow(frame->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(20);
    EXPECT_TRUE(SavePng(frame->GetHwnd(), TestProgramFolder() + L"\\main-road.png"));
    graph->Release();

    // Another tab asks before the worksheet's data link moves: No keeps
    // the tab and the link, Yes moves both.
    CWorkbookSheet* linked = session->GetActiveWorksheet();
    EXPECT_EQ(linked->GetDataSourceName(), L"Laps");
    for (const int answer : {IDNO, IDYES}) {
        std::thread reply([answer] {
            for (int wait = 0; wait < 200; ++wait) {
                if (HWND box = FindWindowW(L"#32770", L"Change Worksheet Data Link")) {
                    PostMessageW(box, WM_COMMAND, answer, 0);
                    return;
                }
                Sleep(25);
            }
        });
        RECT tab{};
        TabCtrl_GetItemRect(tabs, 1, &tab);
        const LPARAM at = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
        PostMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(tabs, WM_LBUTTONUP, 0, at);
        Pump(30);
        reply.join();
        EXPECT_EQ(TabCtrl_GetCurSel(tabs), answer == IDYES ? 1 : 0) << answer;
        EXPECT_EQ(linked->GetDataSourceName(), answer == IDYES ? L"Outings" : L"Laps") << answer;
    }

    // Saved with the project: the open log, the laps list's column widths
    // (the user sized its name column) and the Data dock; the project
    // opened again with "LoadPrevData" on brings the log and the widths back.
    dstest::SizeColumn(list, 0, 130);
    ASSERT_TRUE(frame->SaveProject());
    const std::wstring projectFile = frame->GetProject()->GetFilePath();
    const std::string analysis = ReadBytes(tpath(projectFile).GetFolder().GetString() + L"\\Analysis\\Analysis.vxlanl");
    EXPECT_NE(analysis.find("<DataSource Name=\"" + ToUtf8(logPath) + "\"/>"), std::string::npos) << analysis;
    EXPECT_NE(analysis.find("<DockWindow Id=\"Data\" Visible=\"1\" IsDocked=\"1\" IsPinned=\"0\""),
              std::string::npos)
        << analysis;
    EXPECT_NE(analysis.find("<Laps ColumnVersion=\"1\" ColumnWidths=\"130:53:20:20:20:80:80:80\">"), std::string::npos)
        << analysis;
    ASSERT_TRUE(frame->CloseCurrentProject(false));
    Pump();
    GetAppContext()->GetPrefsMgr()->SetInt(L"LoadPrevData", 1);
    ASSERT_TRUE(frame->OpenProject(projectFile));
    auto* again = dynamic_cast<CDelvarSession*>(frame->GetProject()->GetActiveSession());
    ASSERT_NE(again, nullptr);
    // The Data dock is back beside the session.
    IVxlDockWindow* reopenedDock = again->GetProfile()->FindDockWindow("Data");
    ASSERT_NE(reopenedDock, nullptr);
    HWND lapList = nullptr;
    EXPECT_TRUE(PumpUntil([&] { return (lapList = ListHolding(reopenedDock->GetHwnd(), L"Lap 3")) != nullptr; }))
        << "the log did not come back";
    ASSERT_NE(lapList, nullptr);
    EXPECT_EQ(dstest::ColumnWidths(lapList), (std::vector<int>{130, 53, 20, 20, 20, 80, 80, 80}));
    ExpectDocksBesideTheSession(*frame, *again, "after the project was opened again");
}

// A deleted graph comes back, with its trace, from Edit > Undo Delete; the
// command is then off until another component is deleted.
TEST_F(MainRoad, UndoDeleteBringsTheDeletedGraphBack)
{
    IControl* graph = SpeedGraph();
    ASSERT_NE(graph, nullptr);
    graph->Release();
    auto* session = dynamic_cast<CDelvarSession*>(frame->GetProject()->GetActiveSession());
    CWorksheet* worksheet = dynamic_cast<IComponentSheet*>(session->GetActiveWorksheet())->GetComponentWorksheet();

    // Component > Delete, confirmed.
    std::thread confirm([] {
        for (int wait = 0; wait < 400; ++wait) {
            if (HWND box = FindWindowW(L"#32770", L"Delete Component")) {
                PostMessageW(box, WM_COMMAND, IDYES, 0);
                return;
            }
            Sleep(25);
        }
    });
    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(kCmdDelete, 0), 0);
    const bool deleted = PumpUntil([&] { return worksheet->GetControlMap().empty(); });
    confirm.join();
    ASSERT_TRUE(deleted);

    // Edit > Undo Delete, on as soon as the graph is gone (its key needs no
    // menu opened first).
    EXPECT_TRUE(worksheet->GetActions()->FindAction(kCmdWorksheetUndoDelete)->IsEnabled());
    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(kCmdWorksheetUndoDelete, 0), 0);
    IControl* restored = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return worksheet->FindControl(L"Copy (1) of Time/Distance [1]", &restored) && restored; }))
        << "nothing was restored";
    EXPECT_STREQ(restored->GetTypeName(), "Vexlo.TimeDistance");
    EXPECT_FALSE(worksheet->GetActions()->FindAction(kCmdWorksheetUndoDelete)->IsEnabled());
    // It keeps its channel (the blob holds the trace's name as wide text).
    CMemBlobStream blob;
    SaveControlBlob(restored, blob);
    const std::string saved(blob.GetData().begin(), blob.GetData().end());
    const std::wstring channel = L"Speed";
    EXPECT_NE(saved.find(std::string(reinterpret_cast<const char*>(channel.data()), channel.size() * sizeof(wchar_t))),
              std::string::npos);
    EXPECT_TRUE(DrawsTrace(restored)) << "the restored graph draws no trace";
    restored->Release();
}

// A project saved with a graph and opened again, its log opened again by
// hand: the graph is back and draws its channel's trace, as before.
TEST_F(MainRoad, ASavedGraphDrawsItsChannelWhenItsLogIsOpenedAgain)
{
    IControl* graph = SpeedGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(DrawsTrace(graph)) << "no trace before saving";
    graph->Release();
    ASSERT_TRUE(frame->SaveProject());
    const std::wstring projectFile = frame->GetProject()->GetFilePath();
    ASSERT_TRUE(frame->CloseCurrentProject(false));
    Pump();
    GetAppContext()->GetPrefsMgr()->SetInt(L"LoadPrevData", 0);
    ASSERT_TRUE(frame->OpenProject(projectFile));
    auto* again = dynamic_cast<CDelvarSession*>(frame->GetProject()->GetActiveSession());
    ASSERT_NE(again, nullptr);
    CWorksheet* worksheet = dynamic_cast<IComponentSheet*>(again->GetActiveWorksheet())->GetComponentWorksheet();
    IControl* back = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return worksheet->FindControl(L"Time/Distance [1]", &back) && back; }))
        << "the graph did not come back";
    EXPECT_STREQ(back->GetTypeName(), "Vexlo.TimeDistance");
    ASSERT_TRUE(OpenLogThroughDialog());
    EXPECT_TRUE(DrawsTrace(back)) << "the graph came back without its trace";
    back->Release();
}

// Closing the project brings the start page back over the place the
// project's windows took: below its rows the recent projects' table shows
// the page's black, nothing those windows left on the screen.
TEST_F(MainRoad, TheStartPageAfterTheProjectClosedShowsNothingOfItsWindows)
{
    ASSERT_NE(NewCircuitProject(1200, 900), nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());
    frame->CloseCurrentProject(false);
    Pump(30);
    CPrjView* page = frame->GetStartPage();
    ASSERT_TRUE(page && page->GetHwnd());
    HWND table = page->GetControl(CPrjView::kRecentTable);
    // Below the column titles and the rows.
    RECT titles{};
    GetClientRect(ListView_GetHeader(table), &titles);
    int top = titles.bottom;
    if (const int rows = ListView_GetItemCount(table)) {
        RECT last{};
        ListView_GetItemRect(table, rows - 1, &last, LVIR_BOUNDS);
        top = last.bottom;
    }
    const Picture shot = Grab(table);
    int other = 0;
    for (int y = top + 8; y < shot.height - 4; y += 2)
        for (int x = 4; x < shot.width - 4; x += 2)
            if (shot.At(x, y) != RGB(0, 0, 0)) ++other;
    EXPECT_EQ(0, other) << "pixels below the recent projects that are not the page's black";
}
