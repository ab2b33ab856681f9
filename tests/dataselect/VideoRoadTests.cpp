// The video component through the real program: a log whose side file
// places a clip (10 frames a second) on its time; Add > Video beside a
// graph; the cursor moved by real keys; the video's position worked out by
// hand from the cursor and the origin.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "MessagePump.h"
#include "ModalDialogs.h"
#include "ProgramRoad.h"
#include "RealInput.h"
#include "VideoClip.h"
#include "WindowPicture.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/video/VideoControl.h"
#include "data/markers/Marker.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "data/video/VideoBlock.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "display/window/CustomControl.h"
#include "display/worksheet/Worksheet.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/panes/XYGraph.h"

namespace {

constexpr int kFramesPerSecond = 10;
// The clip starts 0.5 s after the log's start.
constexpr double kOrigin = 500000.0;

class VideoRoad : public ProgramRoad {
protected:
    void SetUp() override
    {
        ProgramRoad::SetUp();
        const std::wstring folder = logPath.substr(0, logPath.find_last_of(L'\\'));
        clip = std::make_unique<VideoClip>(folder + L"\\Onboard.avi", 64, 48, kFramesPerSecond, 100);
        ASSERT_TRUE(clip->IsWritten());
        char side[1024];
        std::snprintf(side, sizeof side,
                      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<LDXFile Version=\"1.5\">\n  <Videos>\n"
                      "    <View Name=\"Onboard\">\n      <Source FileName=\"%ls\" TimeOrigin=\"%f\"/>\n"
                      "    </View>\n  </Videos>\n</LDXFile>\n",
                      clip->Path().c_str(), kOrigin);
        logs.WriteFile(L"Spa 23-07.ldx", side);
    }

    // Add > Video on the active worksheet; the component or null.
    CVideoControl* AddVideo(CDelvarSession* session)
    {
        PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kAddVideo, 0), 0);
        auto* sheet = dynamic_cast<IComponentSheet*>(session->GetActiveWorksheet());
        if (!sheet) return nullptr;
        IControl* control = nullptr;
        if (!PumpUntil([&] { return sheet->GetComponentWorksheet()->FindControl(L"Video [1]", &control) && control; }))
            return nullptr;
        Pump(20);
        if (HWND properties = GetLastActivePopup(frame->GetHwnd()); properties && properties != frame->GetHwnd())
            PostMessageW(properties, WM_COMMAND, IDCANCEL, 0);
        Pump(20);
        return dynamic_cast<CVideoControl*>(control);
    }

    std::unique_ptr<VideoClip> clip;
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

// Presses a check button of the play control's tool bar as the tool bar
// does on a click: the check toggled, then the command to its parent. (A
// real click was not delivered there under Wine: the point resolved to the
// component's own window.)
void ClickButton(HWND toolbar, int command)
{
    const bool checked = SendMessageW(toolbar, TB_ISBUTTONCHECKED, command, 0) != 0;
    SendMessageW(toolbar, TB_CHECKBUTTON, command, MAKELONG(!checked, 0));
    SendMessageW(GetParent(toolbar), WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), reinterpret_cast<LPARAM>(toolbar));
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

    // Nudging right at 10 frames a second: the origin a frame (100,000 us)
    // earlier, the picture at the cursor a frame later.
    CRange* main = session->GetProfile()->GetFirstRange();
    ASSERT_NE(main, nullptr);
    CVideoSource* source = main->GetDataSource()->GetVideoBlock()->GetView(0)->GetSource(0);
    ASSERT_EQ(OriginOf(source), kOrigin);
    ASSERT_TRUE(video->GetActions()->FindAction(CVideoControl::kCmdNudgeRight)->Execute());
    EXPECT_EQ(OriginOf(source), kOrigin - 100000.0);
    const double t = CursorTime(video);
    EXPECT_EQ(video->GetMainVideo()->GetPosition(), static_cast<LONGLONG>((t - (kOrigin - 100000.0)) * 10));

    // Left with the video focused steps a frame back and puts the cursor on
    // it: origin + frame / 10 s.
    const LONGLONG frameBefore = video->GetMainVideo()->GetFrame();
    ClickAt(window, POINT{20, 20});
    Pump(10);
    PressKeys({VK_LEFT});
    ASSERT_TRUE(KeysUntil([&] { return video->GetMainVideo()->GetFrame() == frameBefore - 1; }))
        << "frame " << video->GetMainVideo()->GetFrame() << " after " << frameBefore;
    EXPECT_TRUE(KeysUntil([&] { return CursorTime(video) == OriginOf(source) + (frameBefore - 1) * 100000.0; }))
        << CursorTime(video) << " origin " << OriginOf(source);

    // Free, the video moved on its own, then synced again with Yes: the
    // frame showing becomes the frame at the cursor, origin = t - position.
    ASSERT_TRUE(video->GetActions()->FindAction(CVideoControl::kCmdShowVideoControls)->Execute());
    HWND toolbar = video->GetPlayControl()->GetPlayControl();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(toolbar) != FALSE; }));
    ClickButton(toolbar, CVideoControl::kCmdSync);
    ASSERT_TRUE(PumpUntil([&] { return !video->IsSynced(); }));
    video->GetMainVideo()->SetFrame(40);
    const double cursor = CursorTime(video);
    std::wstring question;
    {
        modal::Answerer user([&] { question = modal::AnswerMessageBox(L"Set Video Sync Point", IDYES); });
        ClickButton(toolbar, CVideoControl::kCmdSync);
        EXPECT_TRUE(PumpUntil([&] { return video->IsSynced() && OriginOf(source) == cursor - 4000000.0; }))
            << OriginOf(source);
        ASSERT_TRUE(user.Finish());
    }
    EXPECT_EQ(question, L"Are you sure you want to update the video sync point ?");
}
