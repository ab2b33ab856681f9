// The session's track window in the real program: View > Track Window
// shows the "Track" dock, whose map follows the time/distance graph that is
// active in the worksheet and becomes see-through with View > Transparent
// Track Window. Xvfb shows no colour key, so the dock's transparency state
// is read, not its pixels.
#include <gtest/gtest.h>

#include <windows.h>

#include "ProgramRoad.h"
#include "ScreenPicture.h"
#include "SquareTrack.h"
#include "analysis/trackdisplays/TrackPosCtrl.h"
#include "analysis/trackdisplays/NoteChannels.h"
#include "analysis/trackdisplays/RainbowTrack.h"
#include "analysis/trackdisplays/TrackPosGraph.h"
#include "analysis/trackdisplays/TrackReport.h"
#include "data/markers/Marker.h"
#include "display/colors/ColorScheme.h"
#include "interfaces/window/IVxlDockWindow.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/control/XYCursor.h"
#include "tracks/map/MapMarkers.h"
#include "tracks/map/TrackMap.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/menus/VxlPopupMenu.h"

namespace {

class TrackWindow : public SquareTrackRoad {
protected:
    void Command(int id)
    {
        PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
        Pump(50);
    }
};

// Whether a top-level window lies in front of another one, by the z-order.
bool InFrontOf(HWND window, HWND other)
{
    for (HWND before = GetWindow(other, GW_HWNDPREV); before; before = GetWindow(before, GW_HWNDPREV))
        if (before == window) return true;
    return false;
}

} // namespace

TEST_F(TrackWindow, TheDockedMapFollowsTheActiveGraphAndTurnsSeeThrough)
{
    CDelvarSession* session = OpenSquareTrackProject();
    ASSERT_NE(session, nullptr);
    IControl* control = AddGraph(session);
    ASSERT_NE(control, nullptr);
    auto* xy = dynamic_cast<CXYControl*>(control);
    ASSERT_NE(xy, nullptr);
    CDelvarProfile* profile = session->GetProfile();
    CTrackPosCtrl* window = profile->GetTrackWindow();
    ASSERT_NE(window, nullptr);
    IVxlDockWindow* dock = window->GetDock();
    ASSERT_NE(dock, nullptr);
    EXPECT_FALSE(dock->IsVisible()) << "hidden until asked for";
    CVxlAction* shown = profile->GetActions()->FindAction(profile_cmd::kTrackWindow);
    CVxlAction* seeThrough = profile->GetActions()->FindAction(profile_cmd::kTransparentTrackWindow);
    ASSERT_TRUE(shown && seeThrough);
    EXPECT_FALSE(seeThrough->IsEnabled());

    Command(profile_cmd::kTrackWindow);
    ASSERT_TRUE(dock->IsVisible());
    EXPECT_TRUE(shown->IsChecked());
    EXPECT_TRUE(seeThrough->IsEnabled());
    CTrackPosGraph* graph = window->GetGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetName(), L"TrackPosCtrl.inner");
    EXPECT_TRUE(graph->IsHosted());
    ASSERT_NE(graph->GetWindow(), nullptr);
    EXPECT_TRUE(IsWindowVisible(graph->GetWindow()));
    EXPECT_EQ(graph->GetMainPortRef()->GetSourceName(), xy->AsDataPortSource()->GetName()) << "follows the active graph";
    CTrackMap* map = graph->GetTrackMap();
    EXPECT_EQ(map->GetTrack(), track);
    // Its menu: the properties and the track editor, nothing else.
    CVxlPopupMenu* menu = graph->GetPopupMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetEntryCount(), 2);
    EXPECT_EQ(menu->GetEntry(0)->GetEntryAction()->GetId(), kCmdProperties);
    EXPECT_EQ(menu->GetEntry(1)->GetEntryAction()->GetId(), trackdisplays::kCmdTrackEditor);

    // The graph's cursor keys move the dock's disc to the graph's cursor.
    SetFocus(xy->GetWindow());
    Pump(10);
    ASSERT_TRUE(PressKey(*frame, xy->GetWindow(), VK_RIGHT, true));
    Pump(20);
    UpdateWindow(map->GetHwnd());
    double time = 0, start = 0;
    ASSERT_TRUE(xy->GetCursor()->GetMarker()->GetAbsoluteTime(time));
    ASSERT_TRUE(profile->GetFirstRange()->GetStartMarker()->GetAbsoluteTime(start));
    CTMCursor* disc = map->FindCursor("defaultcursor.0");
    ASSERT_NE(disc, nullptr);
    EXPECT_NEAR(disc->GetDistance(), (time - start) * 1e-6 * kMetresPerSecond, 0.05);
    EXPECT_TRUE(SavePng(frame->GetHwnd(), TestProgramFolder() + L"\\track-window.png"));

    // Another kind of component active: the map follows the worksheet's data.
    ASSERT_NE(AddTrackComponent(frame->GetHwnd(), session, profile_cmd::kAddTrackPosition, L"Track Position [1]",
                                L"Track Position Properties"),
              nullptr);
    EXPECT_EQ(graph->GetMainPortRef()->GetSourceName(), graph->GetContainer()->GetDataSourceName());

    // See-through: a colour key of a grey no colour of the map uses, and
    // the track name, section markers and start marker off; again: opaque.
    Command(profile_cmd::kTransparentTrackWindow);
    const VxlDockTransparency transparency = dock->GetTransparency();
    EXPECT_EQ(transparency.mode, 2);
    const COLORREF key = static_cast<COLORREF>(transparency.value);
    EXPECT_TRUE(GetRValue(key) == GetGValue(key) && GetGValue(key) == GetBValue(key)) << std::hex << key;
    for (size_t i = 1; i < map->GetColorRefs().size(); ++i)
        EXPECT_NE(map->GetColorRefs()[i]->GetColor(0), key) << i;
    EXPECT_EQ(map->GetBackgroundColor(0), key);
    EXPECT_TRUE(seeThrough->IsChecked());
    EXPECT_FALSE(graph->GetShowSectionMarkers());
    EXPECT_FALSE(graph->GetShowTrackName());
    EXPECT_FALSE(graph->GetShowStartMarker());
    Command(profile_cmd::kTransparentTrackWindow);
    EXPECT_EQ(dock->GetTransparency().mode, 0);
    EXPECT_FALSE(seeThrough->IsChecked());
    EXPECT_TRUE(graph->GetShowSectionMarkers());

    // The session's docks hide as it steps back and come back as they were.
    profile->HideDockWindows();
    EXPECT_FALSE(dock->IsVisible());
    profile->RestoreDockWindows();
    EXPECT_TRUE(dock->IsVisible());
    EXPECT_TRUE(shown->IsChecked());

    // Hidden again: the command is unchecked and see-through unavailable.
    Command(profile_cmd::kTrackWindow);
    EXPECT_FALSE(dock->IsVisible());
    EXPECT_FALSE(shown->IsChecked());
    EXPECT_FALSE(seeThrough->IsEnabled());
    control->Release();
}

// The three track components beside the graph and the Track window open,
// saved as a picture of the program: track position, the rainbow map of
// Speed and the report with Speed's value-change notes.
TEST_F(TrackWindow, TheThreeTrackComponentsAndTheTrackWindowTogether)
{
    CDelvarSession* session = OpenSquareTrackProject(1280);
    ASSERT_NE(session, nullptr);
    IControl* graph = AddGraph(session);
    ASSERT_NE(graph, nullptr);
    const HWND frameWindow = frame->GetHwnd();
    IControl* position = AddTrackComponent(frameWindow, session, profile_cmd::kAddTrackPosition, L"Track Position [1]",
                                           L"Track Position Properties");
    auto* rainbow = dynamic_cast<CRainbowTrackPosGauge*>(AddTrackComponent(
        frameWindow, session, profile_cmd::kAddRainbowTrack, L"Rainbow Track Map [1]", L"Rainbow Track Map Properties"));
    auto* report = dynamic_cast<CTrackReportCtrl*>(AddTrackComponent(
        frameWindow, session, profile_cmd::kAddTrackReport, L"Track Report [1]", L"Track Report Properties"));
    ASSERT_TRUE(position && rainbow && report);
    CChannel* speed = MainChannel("Speed");
    ASSERT_NE(speed, nullptr);
    rainbow->DropChannel(speed);
    CTrackRptNoteChan notes(report);
    notes.SetChannelName("Speed");
    notes.SelectFormula(1, "Delta");
    report->SetNoteChannels({&notes});

    // The graph along the top, the three maps side by side below it.
    RECT g{};
    ASSERT_TRUE(graph->GetGridRect(&g));
    const int width = g.right - g.left, height = g.bottom - g.top;
    graph->SetGridRect(RECT{g.left, g.top, g.right, g.top + height / 3});
    IControl* maps[] = {position, rainbow, report};
    for (int i = 0; i < 3; ++i)
        maps[i]->SetGridRect(RECT{g.left + i * width / 3, g.top + height / 3, g.left + (i + 1) * width / 3, g.bottom});
    Command(profile_cmd::kTrackWindow);
    IVxlDockWindow* dock = session->GetProfile()->GetTrackWindow()->GetDock();
    ASSERT_TRUE(dock->IsVisible());
    // The floating Track window over the graph's right end, in front.
    RECT frameRect{};
    GetWindowRect(frameWindow, &frameRect);
    SetWindowPos(dock->GetHwnd(), HWND_TOP, frameRect.right - 360, frameRect.top + 170, 320, 200, SWP_SHOWWINDOW);
    Pump(50);
    for (IControl* map : maps) {
        ASSERT_TRUE(IsWindowVisible(map->GetWindow())) << map->GetTypeName();
        RedrawWindow(map->GetWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    Pump(50);
    EXPECT_FALSE(report->GetNoteChannels().empty());
    EXPECT_NE(report->GetTrackMap()->FindKey("CTrackReportCtrl.notekey"), nullptr);
    RedrawWindow(dock->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(20);
    EXPECT_TRUE(SavePng(frameWindow, TestProgramFolder() + L"\\track-displays.png"));
    graph->Release();
}

// The floating Track window belongs to the frame and stands in front of it,
// maximised as the frame may be, when shown from the View menu.
TEST_F(TrackWindow, StandsInFrontOfTheMaximisedFrame)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    const HWND frameWindow = frame->GetHwnd();
    ShowWindow(frameWindow, SW_MAXIMIZE);
    Pump(20);
    ASSERT_TRUE(IsZoomed(frameWindow));
    Command(profile_cmd::kTrackWindow);
    IVxlDockWindow* dock = session->GetProfile()->GetTrackWindow()->GetDock();
    ASSERT_TRUE(dock->IsVisible());
    EXPECT_EQ(GetWindow(dock->GetHwnd(), GW_OWNER), frameWindow);
    EXPECT_TRUE(InFrontOf(dock->GetHwnd(), frameWindow)) << "from the View menu";
}
