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
#include "ProgramRoad.h"
#include "RealInput.h"
#include "VideoClip.h"
#include "WindowPicture.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/video/VideoControl.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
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

TEST_F(VideoRoad, TheVideoFollowsTheCursorMovedByKeys)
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
}
