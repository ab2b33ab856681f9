// The video component through the real program: a log whose side file
// places a clip (10 frames a second) on its time; Add > Video beside a
// graph; the cursor moved by real keys; the video's position worked out by
// hand from the cursor and the origin.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "MemorySurface.h"
#include "MessagePump.h"
#include "ModalDialogs.h"
#include "ProgramRoad.h"
#include "RealInput.h"
#include "VideoClip.h"
#include "WindowPicture.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/profile/DataSelectTool.h"
#include "analysis/video/VideoControl.h"
#include "dataselect/DataSelectCommands.h"
#include "data/markers/Marker.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "data/video/VideoBlock.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "display/rangekey/RangeKey.h"
#include "display/window/CustomControl.h"
#include "ui/controls/VxlImage.h"
#include "ui/window/BackBuffer.h"
#include "display/worksheet/Worksheet.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/panes/XYGraph.h"

namespace {

constexpr int kFramesPerSecond = 10;
// The clip starts 0.5 s after the log's start.
constexpr double kOrigin = 500000.0;

// Clips of the camera view "Onboard" beside the log, each of the given
// frames and placed at its origin (microseconds), and the side file that
// lists them.
class VideoRoad : public ProgramRoad {
protected:
    struct Placed {
        const wchar_t* name;
        int frames;
        double origin;
    };
    void SetUp() override { SetUpWith({{L"Onboard.avi", 100, kOrigin}}); }
    void SetUpWith(std::initializer_list<Placed> placed)
    {
        ProgramRoad::SetUp();
        const std::wstring folder = logPath.substr(0, logPath.find_last_of(L'\\'));
        std::string side = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<LDXFile Version=\"1.5\">\n  <Videos>\n"
                           "    <View Name=\"Onboard\">\n";
        for (const Placed& p : placed) {
            clips.push_back(std::make_unique<VideoClip>(folder + L"\\" + p.name, 64, 48, kFramesPerSecond, p.frames));
            ASSERT_TRUE(clips.back()->IsWritten());
            char line[512];
            std::snprintf(line, sizeof line, "      <Source FileName=\"%ls\" TimeOrigin=\"%f\"/>\n",
                          clips.back()->Path().c_str(), p.origin);
            side += line;
        }
        side += "    </View>\n  </Videos>\n</LDXFile>\n";
        logs.WriteFile(L"Spa 23-07.ldx", side);
    }

    // Add > Video on the active worksheet; the component or null. Its
    // properties open with it: cancelled.
    CVideoControl* AddVideo(CDelvarSession* session)
    {
        modal::CancelWhenShown properties(L"Video Properties");
        PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kAddVideo, 0), 0);
        auto* sheet = dynamic_cast<IComponentSheet*>(session->GetActiveWorksheet());
        if (!sheet) return nullptr;
        IControl* control = nullptr;
        if (!PumpUntil([&] { return sheet->GetComponentWorksheet()->FindControl(L"Video [1]", &control) && control; }))
            return nullptr;
        PumpUntil([&] { return properties.Done(); });
        Pump(20);
        return dynamic_cast<CVideoControl*>(control);
    }

    std::vector<std::unique_ptr<VideoClip>> clips;
};

// Two files of one camera view with a gap between them: [0.5 s, 5.5 s) and
// [7 s, 9 s); Lap 2, the Main, runs from 6 s to 10 s.
class TwoFileRoad : public VideoRoad {
protected:
    void SetUp() override { SetUpWith({{L"Onboard.avi", 50, 500000.0}, {L"Second.avi", 20, 7000000.0}}); }
};

// The log's absolute time of the cursor.
double CursorTime(CVideoControl* video)
{
    double time = 0;
    CMarker* cursor = video->GetCursorMarker();
    return cursor && cursor->GetAbsoluteTime(time) ? time : -1;
}

double OriginOf(CVideoSource* source)
{
    double time = 0;
    return source && source->GetTimeOrigin()->GetAbsoluteTime(time) ? time : -1;
}

// A real click on a button of the play control's tool bar.
void ClickButton(HWND toolbar, int command)
{
    RECT button{};
    SendMessageW(toolbar, TB_GETRECT, command, reinterpret_cast<LPARAM>(&button));
    ClickAt(toolbar, POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
}

// The graph in the left half of the sheet, the video in the right: the
// worksheet raises a component it focuses over the others, and the graph
// fills the sheet.
void PlaceSideBySide(IControl* graph, IControl* video)
{
    RECT g{};
    ASSERT_TRUE(graph->GetGridRect(&g));
    const int half = (g.right - g.left) / 2;
    graph->SetGridRect(RECT{g.left, g.top, g.left + half, g.bottom});
    video->SetGridRect(RECT{g.left + half, g.top, g.right, g.bottom});
    Pump(20);
}

// Pumps with the components' keys translated, as the program's loop does.
bool KeysUntil(const std::function<bool()>& done)
{
    return PumpUntil(done, 8000, [](MSG& message) { return TranslateControlAccelerator(&message); });
}

// A real click on the graph's plot where no other component covers it.
bool ClickOnPlot(CXYControl* graph)
{
    if (!graph->GetActiveGraph()) return false;
    const RECT plot = graph->GetActiveGraph()->GetPlotRect();
    for (int step = 1; step < 10; ++step) {
        for (int row = 1; row < 4; ++row) {
            POINT click{plot.left + (plot.right - plot.left) * step / 10, plot.top + (plot.bottom - plot.top) * row / 4};
            POINT screen = click;
            ClientToScreen(graph->GetWindow(), &screen);
            if (WindowFromPoint(screen) != graph->GetWindow()) continue;
            ClickAt(graph->GetWindow(), click);
            return true;
        }
    }
    return false;
}

}  // namespace

TEST_F(VideoRoad, TheVideoFollowsTheCursorItsSyncPointIsNudgedAndSetAndLeftStepsAFrame)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());
    auto* graph = dynamic_cast<CXYControl*>(AddGraph(session));
    ASSERT_NE(graph, nullptr);
    CChannel* speed = MainChannel("Speed");
    ASSERT_NE(speed, nullptr);
    graph->DropChannel(speed);
    ASSERT_TRUE(PumpUntil([&] { return graph->GetActiveGraph() != nullptr; }));
    CVideoControl* video = AddVideo(session);
    ASSERT_NE(video, nullptr);
    HWND window = video->GetMainVideo()->GetHwnd();
    ASSERT_NE(window, nullptr);
    PlaceSideBySide(graph, video);

    // Keys go to the graph: Home to the lap's start, then a sample a step.
    graph->GetCursor()->SetSnapMode(tdgraph::kSnapSample);
    ASSERT_TRUE(ClickOnPlot(graph)) << "the video covers the graph";
    Pump(10);
    PressKeys({VK_HOME});
    Pump(10);
    for (int step = 0; step < 3; ++step) {
        const double before = CursorTime(video);
        PressKeys({VK_RIGHT});
        ASSERT_TRUE(KeysUntil([&] { return CursorTime(video) != before; })) << "step " << step;
        const double t = CursorTime(video);
        const LONGLONG expected = static_cast<LONGLONG>((t - kOrigin) * 10);
        ASSERT_TRUE(PumpUntil([&] { return video->GetMainVideo()->GetPosition() == expected; }))
            << "cursor " << t << " position " << video->GetMainVideo()->GetPosition();
    }

    // A click on the video focuses the component. Ctrl+Shift+Right nudges
    // the sync point right: at 10 frames a second the origin moves a frame
    // (100,000 us) earlier and the picture at the cursor a frame later.
    CRange* main = session->GetProfile()->GetFirstRange();
    ASSERT_NE(main, nullptr);
    CVideoSource* source = main->GetDataSource()->GetVideoBlock()->GetView(0)->GetSource(0);
    ASSERT_EQ(OriginOf(source), kOrigin);
    POINT inside{20, 20};
    ClientToScreen(window, &inside);
    ASSERT_EQ(WindowFromPoint(inside), window) << "something covers the video";
    ClickAt(window, POINT{20, 20});
    Pump(10);
    PressKeys({VK_CONTROL, VK_SHIFT, VK_RIGHT});
    ASSERT_TRUE(KeysUntil([&] { return OriginOf(source) == kOrigin - 100000.0; })) << OriginOf(source);
    const double t = CursorTime(video);
    EXPECT_EQ(video->GetMainVideo()->GetPosition(), static_cast<LONGLONG>((t - (kOrigin - 100000.0)) * 10));

    // Left with the video focused steps a frame back and puts the cursor on
    // it: origin + frame / 10 s.
    const LONGLONG frameBefore = video->GetMainVideo()->GetFrame();
    PressKeys({VK_LEFT});
    ASSERT_TRUE(KeysUntil([&] { return video->GetMainVideo()->GetFrame() == frameBefore - 1; }))
        << "frame " << video->GetMainVideo()->GetFrame() << " after " << frameBefore;
    EXPECT_TRUE(KeysUntil([&] { return CursorTime(video) == OriginOf(source) + (frameBefore - 1) * 100000.0; }))
        << CursorTime(video) << " origin " << OriginOf(source);

    // The play control's buttons by real clicks: "Move Video Sync Point
    // Forward" nudges again; "Frame Back" steps the video and the cursor.
    ASSERT_TRUE(video->GetActions()->FindAction(CVideoControl::kCmdShowVideoControls)->Execute());
    HWND toolbar = video->GetPlayControl()->GetPlayControl();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(toolbar) != FALSE; }));
    // The play control has the focus; Tab gives it back to the component.
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == video->GetPlayControl()->GetSlider(); }));
    PressKeys({VK_TAB});
    EXPECT_TRUE(KeysUntil([&] { return GetFocus() == video->GetWindow(); })) << GetFocus();
    ClickButton(toolbar, CVideoControl::kCmdSyncForward);
    ASSERT_TRUE(PumpUntil([&] { return OriginOf(source) == kOrigin - 200000.0; })) << OriginOf(source);
    const LONGLONG frame = video->GetMainVideo()->GetFrame();
    ClickButton(toolbar, CVideoControl::kCmdFrameBack);
    ASSERT_TRUE(PumpUntil([&] { return video->GetMainVideo()->GetFrame() == frame - 1; }));
    EXPECT_TRUE(PumpUntil([&] { return CursorTime(video) == OriginOf(source) + (frame - 1) * 100000.0; }))
        << CursorTime(video) << " origin " << OriginOf(source);

    // Free: "Frame Forward" moves the video alone. Synced again with Yes:
    // the frame showing becomes the frame at the cursor, origin = t - position.
    ClickButton(toolbar, CVideoControl::kCmdSync);
    ASSERT_TRUE(PumpUntil([&] { return !video->IsSynced(); }));
    const double cursor = CursorTime(video);
    for (int click = 0; click < 2; ++click) {
        ClickButton(toolbar, CVideoControl::kCmdFrameForward);
        ASSERT_TRUE(PumpUntil([&] { return video->GetMainVideo()->GetFrame() == frame + click; })) << click;
    }
    EXPECT_EQ(CursorTime(video), cursor);
    std::wstring question;
    {
        modal::Answerer user([&] { question = modal::AnswerMessageBox(L"Set Video Sync Point", IDYES); });
        ClickButton(toolbar, CVideoControl::kCmdSync);
        EXPECT_TRUE(PumpUntil([&] { return video->IsSynced() && OriginOf(source) == cursor - (frame + 1) * 100000.0; }))
            << OriginOf(source);
        ASSERT_TRUE(user.Finish());
    }
    EXPECT_EQ(question, L"Are you sure you want to update the video sync point ?");

    // "Play/Pause" synced plays at 1x: the video runs and the cursor
    // follows; a second click stops both.
    const double before = CursorTime(video);
    ClickButton(toolbar, CVideoControl::kCmdPlayPause);
    auto idle = [&](const std::function<bool()>& done) {
        return PumpUntil([&] {
            session->QueryProfileState(0);
            return done();
        });
    };
    EXPECT_TRUE(idle([&] { return video->GetMainVideo()->IsRunning() && CursorTime(video) > before + 200000.0; }))
        << "running " << video->GetMainVideo()->IsRunning() << " cursor " << CursorTime(video) << " from " << before;
    ClickButton(toolbar, CVideoControl::kCmdPlayPause);
    EXPECT_TRUE(idle([&] { return !video->GetMainVideo()->IsRunning() && !video->IsAnimating(); }));
}

// The cursor between the two files: no video, and the message lists both
// with their spans. With Lap 3 as the Reference and overlays on, a data
// area 301 pixels wide is split 150 and 150 with one pixel between. Data >
// Start Animation at 1x plays the video and the cursor follows it.
TEST_F(TwoFileRoad, AGapListsBothFilesAReferenceSplitsTheAreaAndPlayingAt1xMovesTheCursor)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());
    // The graph offers the zoom span that playback runs over.
    ASSERT_NE(AddGraph(session), nullptr);
    CVideoControl* video = AddVideo(session);
    ASSERT_NE(video, nullptr);
    CRange* main = session->GetProfile()->GetFirstRange();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->GetName(), L"Lap 2");

    // The cursor put at 6.2 s, as a graph would, with the port told.
    CMarker* cursor = video->GetCursorMarker();
    ASSERT_NE(cursor, nullptr);
    auto* port = dynamic_cast<CDataPortT<CMarker>*>(video->GetDataPortRefs()[0]->GetPort());
    ASSERT_NE(port, nullptr);
    cursor->SetAbsoluteTime(6200000.0);
    port->SetValue(nullptr, cursor);
    ASSERT_TRUE(PumpUntil([&] { return !video->GetMainVideo()->HasFile(); }));
    const std::wstring message = video->GetMainVideo()->GetMessageText();
    EXPECT_EQ(message.rfind(L"No video at this cursor position\r\n  ", 0), 0u) << message;
    EXPECT_NE(message.find(L"\r\nVideo is synchronised to the range\r\n  [Onboard.avi] "), std::wstring::npos) << message;
    EXPECT_NE(message.find(L"\r\n  [Second.avi] "), std::wstring::npos) << message;

    // Into the second file: 7.5 s is 0.5 s into it.
    cursor->SetAbsoluteTime(7500000.0);
    port->SetValue(nullptr, cursor);
    ASSERT_TRUE(PumpUntil([&] { return video->GetMainVideo()->GetFileName() == clips[1]->Path(); }));
    EXPECT_TRUE(PumpUntil([&] { return video->GetMainVideo()->GetPosition() == 5000000; }))
        << video->GetMainVideo()->GetPosition();

    // Lap 3 as the Reference; overlays are on in a new session.
    HWND data = DataList();
    const int lap3 = FindItem(data, L"Lap 3");
    ASSERT_GE(lap3, 0);
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED;
    SendMessageW(data, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    LVITEMW state{};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(data, LVM_SETITEMSTATE, lap3, reinterpret_cast<LPARAM>(&state));
    SetFocus(data);
    EXPECT_TRUE(session->GetProfile()->GetDataSelectControl()->GetActionHandler()->ExecuteAction(
        dataselect_cmd::kSelectReference));
    ASSERT_TRUE(PumpUntil([&] { return video->GetReferenceRange() != nullptr; }));
    ASSERT_TRUE(video->ShowsReferenceVideo());
    // Client 307 wide: the data area inside the 3-pixel margins is 301.
    RECT place{};
    GetWindowRect(video->GetWindow(), &place);
    MapWindowPoints(nullptr, GetParent(video->GetWindow()), reinterpret_cast<POINT*>(&place), 2);
    RECT client{};
    GetClientRect(video->GetWindow(), &client);
    const int frameWidth = (place.right - place.left) - client.right;
    SetWindowPos(video->GetWindow(), nullptr, 0, 0, 307 + frameWidth, place.bottom - place.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    auto childPlace = [&](CVxlVideo* child) {
        RECT r{};
        GetWindowRect(child->GetHwnd(), &r);
        MapWindowPoints(nullptr, video->GetWindow(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    EXPECT_TRUE(PumpUntil([&] {
        const RECT m = childPlace(video->GetMainVideo()), r = childPlace(video->GetReferenceVideo());
        return m.left == 3 && m.right == 153 && r.left == 154 && r.right == 304 &&
               IsWindowVisible(video->GetReferenceVideo()->GetHwnd());
    })) << childPlace(video->GetMainVideo()).right << " " << childPlace(video->GetReferenceVideo()).left;

    // Each overlay image: the colour key, and the swatch of its range's key
    // entry from (4, 4) to (16, 16).
    auto* mainPort = dynamic_cast<CRLDataPort*>(video->GetDataPortRefs()[2]->GetPort());
    auto* referencePort = dynamic_cast<CRLDataPort*>(video->GetDataPortRefs()[3]->GetPort());
    ASSERT_TRUE(mainPort && referencePort);
    CRangeKeyItem* mainKey = nullptr;
    CRangeKeyItem* referenceKey = nullptr;
    mainPort->GetRangeKeyItem(main, &mainKey);
    referencePort->GetRangeKeyItem(video->GetReferenceRange(), &referenceKey);
    ASSERT_TRUE(mainKey && referenceKey) << mainKey << " " << referenceKey ;
    ASSERT_NE(mainKey->GetColor(0), referenceKey->GetColor(0));
    const COLORREF key = video->GetMainVideo()->GetColorKey();
    struct Overlay {
        CBackBuffer* buffer;
        COLORREF swatch;
    };
    for (const Overlay& o : {Overlay{video->GetMainOverlay(), mainKey->GetColor(0)},
                             Overlay{video->GetReferenceOverlay(), referenceKey->GetColor(0)}}) {
        int cx = 0, cy = 0;
        ASSERT_TRUE(o.buffer->GetSize(&cx, &cy));
        EXPECT_EQ(cx, 150);
        EXPECT_TRUE(PumpUntil([&] { return GetPixel(o.buffer->GetDC(), 4, 4) == o.swatch; }))
            << std::hex << GetPixel(o.buffer->GetDC(), 4, 4) << " swatch " << o.swatch;
        for (POINT p : {POINT{15, 15}, POINT{15, 4}}) EXPECT_EQ(GetPixel(o.buffer->GetDC(), p.x, p.y), o.swatch);
        for (POINT p : {POINT{3, 3}, POINT{16, 16}, POINT{cx - 1, cy - 1}})
            EXPECT_EQ(GetPixel(o.buffer->GetDC(), p.x, p.y), key) << p.x << "," << p.y;
    }

    // Printed: each video in its place. The main one shows a file, so its
    // frame or, where the renderer gives none, the border colour; the
    // reference one (11.5 s is in no file) its message over the border.
    RECT area{};
    GetClientRect(video->GetWindow(), &area);
    MemorySurface page(area.right, area.bottom, RGB(1, 2, 3));
    video->PrintTo(page);
    const RECT m = childPlace(video->GetMainVideo()), r = childPlace(video->GetReferenceVideo());
    const COLORREF border = video->GetMainVideo()->GetBorderColor();
    MemorySurface probe(area.right, area.bottom, RGB(1, 2, 3));
    if (!video->GetMainVideo()->DrawCurrentImage(probe)) {
        EXPECT_EQ(page.Pixel(m.left + 2, m.top + 2), border);
        EXPECT_EQ(page.Pixel(m.right - 2, m.bottom - 2), border);
    }
    EXPECT_EQ(page.Pixel(r.right - 10, r.top + 6), GetLightFaceColor()) << "no message in the reference's place";
    EXPECT_EQ(page.Pixel(r.right - 2, r.bottom - 2), border);

    // Playing at 1x with the video active: the video runs and the cursor
    // follows it (the host's idle steps the animation).
    ClickAt(video->GetMainVideo()->GetHwnd(), POINT{10, 10});
    Pump(10);
    CDelvarProfile* profile = session->GetProfile();
    EXPECT_TRUE(PumpUntil([&] { return video->GetAnimation()->IsActive(); })) << "the video is not active";
    IAnimationController* active = profile->GetAnimationController();
    ASSERT_NE(active, nullptr);
    active->SetRate(kAnimationRealTimeRate);
    const double before = [&] { double t = 0; cursor->GetAbsoluteTime(t); return t; }();
    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kStartAnimation, 0), 0);
    EXPECT_TRUE(PumpUntil([&] { return video->GetMainVideo()->IsRunning(); }, 5000)) << "the video does not play";
    EXPECT_TRUE(PumpUntil([&] {
        session->QueryProfileState(0);
        double t = 0;
        cursor->GetAbsoluteTime(t);
        return t > before + 200000.0;
    }, 5000)) << "the cursor does not follow";
    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kStartAnimation, 0), 0);
    EXPECT_TRUE(PumpUntil([&] { return !profile->GetAnimationController()->IsPlaying(); }, 5000));
}

// Playing with the video active, the file covering the whole of Lap 2 (6 s
// to 10 s, the span played when nothing is zoomed). At 1x the video runs
// and the cursor follows it; past the span's end the cursor wraps to its
// start and the video, seeked there, plays on. At 2x the video pauses, the
// cursor leads at twice the pace and the video is seeked after it.
TEST_F(VideoRoad, PlayingPastTheSpansEndWrapsAndAt2xTheCursorLeadsTheSeekedVideo)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());
    IControl* graph = AddGraph(session);
    ASSERT_NE(graph, nullptr);
    CVideoControl* video = AddVideo(session);
    ASSERT_NE(video, nullptr);
    PlaceSideBySide(graph, video);
    CVxlVideo* player = video->GetMainVideo();
    ClickAt(player->GetHwnd(), POINT{10, 10});
    ASSERT_TRUE(PumpUntil([&] { return video->GetAnimation()->IsActive(); })) << "the video is not active";

    CMarker* cursor = video->GetCursorMarker();
    ASSERT_NE(cursor, nullptr);
    auto* port = dynamic_cast<CDataPortT<CMarker>*>(video->GetDataPortRefs()[0]->GetPort());
    ASSERT_NE(port, nullptr);
    cursor->SetAbsoluteTime(9500000.0);
    port->SetValue(nullptr, cursor);
    ASSERT_TRUE(PumpUntil([&] { return player->GetPosition() == 90000000; })) << player->GetPosition();

    CDelvarProfile* profile = session->GetProfile();
    IAnimationController* active = profile->GetAnimationController();
    ASSERT_EQ(active, video->GetAnimation());
    active->SetRate(kAnimationRealTimeRate);
    // The latest cursor time seen while playing.
    double latest = 0;
    auto idle = [&](const std::function<bool()>& done, DWORD ms = 8000) {
        return PumpUntil([&] {
            session->QueryProfileState(0);
            latest = std::max(latest, CursorTime(video));
            return done();
        }, ms);
    };
    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kStartAnimation, 0), 0);
    ASSERT_TRUE(idle([&] { return player->IsRunning(); })) << "the video does not play";
    ASSERT_TRUE(idle([&] { return CursorTime(video) < 7000000.0; })) << "no wrap: cursor " << CursorTime(video);
    // Wrapped: the video plays on from the span's start, the cursor with it.
    EXPECT_TRUE(idle([&] { return player->IsRunning() && CursorTime(video) > 6100000.0; }))
        << "running " << player->IsRunning() << " cursor " << CursorTime(video);
    EXPECT_LT(CursorTime(video), 9000000.0);
    EXPECT_LT(player->GetPosition(), 85000000);
    // Never past the span: the video runs on to 10.5 s, the cursor not.
    EXPECT_LE(latest, 10000000.0);

    // 2x: the video pauses; the cursor covers about twice the time that
    // passes, and the video shows the cursor's time.
    active->SetRate(kAnimationRealTimeRate + 1);
    EXPECT_TRUE(idle([&] { return !player->IsRunning(); })) << "the video still runs on its own";
    cursor->SetAbsoluteTime(6000000.0);
    port->SetValue(nullptr, cursor);
    const DWORD started = GetTickCount();
    idle([] { return false; }, 1500);
    const double covered = CursorTime(video) - 6000000.0;
    const double passed = (GetTickCount() - started) * 1000.0;
    EXPECT_GT(covered, 1.5 * passed * 0.9) << covered << " us in " << passed << " us";
    EXPECT_LT(covered, 2.0 * passed * 1.1) << covered << " us in " << passed << " us";
    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kStartAnimation, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return !active->IsPlaying(); }));
    EXPECT_FALSE(player->IsRunning());
    EXPECT_EQ(player->GetPosition(), static_cast<LONGLONG>((CursorTime(video) - kOrigin) * 10));
}
