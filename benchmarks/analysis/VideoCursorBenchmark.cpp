// A cursor move to the painted worksheet with a synced video beside a graph,
// against the same worksheet before the video is added, in one run. A move
// is the cursor's notice, everything it sets off on the message queue, and
// the video's graph cued on the new frame (the renderer holds the frame it
// shows then); the goal is that the video keeps a move within a frame of
// 33 ms. The clip is 10 frames a second, 320 x 240, and lies under the whole
// lap the cursor moves through.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../../tests/support/VideoClip.h"
#include "../data/HostWindow.h"
#include "../data/WaveSamples.h"
#include "../support/BenchmarkSheet.h"
#include "analysis/video/VideoControl.h"
#include "data/markers/Marker.h"
#include "data/video/VideoBlock.h"
#include "tdgraph/control/XYControl.h"

namespace {

constexpr int kMoves = 60;
constexpr double kLogEnd = 60e6;
constexpr double kFrameMs = 1000.0 / 30;

// The cursor's time at a move: steps that are not whole frames.
double MoveTime(int move)
{
    return 1e6 + move * 130000.0;
}

double LastMoveTime()
{
    return MoveTime(kMoves - 1);
}

// The median time of moving the cursor through the lap in steps that are
// not whole frames, each step with its repaint (and the video's cue).
double MedianMove(CTestData* data, CVxlVideo* video)
{
    CMarker* cursor = data->SharedCursor();
    std::vector<double> moves;
    LARGE_INTEGER frequency, start, stop;
    ::QueryPerformanceFrequency(&frequency);
    for (int move = 0; move < kMoves; ++move) {
        ::QueryPerformanceCounter(&start);
        cursor->SetTime(MoveTime(move));
        data->cursor.SetValue(nullptr, cursor);
        PumpPending();
        if (video) {
            OAFilterState state = State_Stopped;
            video->GetState(&state);
        }
        ::GdiFlush();
        ::QueryPerformanceCounter(&stop);
        moves.push_back((stop.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart);
    }
    std::sort(moves.begin(), moves.end());
    return moves[moves.size() / 2];
}

} // namespace

int main()
{
    GraphLibraries libraries;
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    RegisterVideoControl();
    int result = 0;
    {
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        VideoClip clip(std::wstring(temp) + L"video_cursor_benchmark.avi", 320, 240, 10, 150);
        TestTree tree;
        HWND host = BenchmarkHostWindow(1200, 800);
        CTestLog log(kLogEnd);
        const std::vector<float> wave = WaveSamples(60000);
        CTestChannel* speed = log.Add("Speed", 1000.0, wave);
        CRangeGroup* laps = log.Group({{0, 20e6}, {20e6, 40e6}, {40e6, 60e6}});
        auto source = std::make_unique<CVideoSource>();
        source->SetFileName(clip.Path());
        source->GetTimeOrigin()->SetTime(0.0);
        log.GetSource().GetVideoBlock()->AddView(L"Onboard")->AddSource(std::move(source));

        BenchmarkSheet place(tree, L"Sheet", host, RECT{0, 0, 1200, 800});
        CWorksheet* sheet = place.sheet;
        CTestData* data = place.data;
        data->zoom.SetValue(nullptr, laps->GetRanges()[0]);
        CXYControl* graph = CreateGraph(sheet, L"Graph", RECT{0, 0, 50, 100});
        place.ShowMain({laps->GetRanges()[0]});
        graph->DropChannel(speed);
        ::ShowWindow(place.canvas, SW_SHOW);
        PumpPending();
        MedianMove(data, nullptr);
        const double without = MedianMove(data, nullptr);

        IControl* control = nullptr;
        sheet->CreateControl(CVideoControl::kTypeName, &control);
        auto* video = dynamic_cast<CVideoControl*>(control);
        if (!video) {
            std::printf("no video component\n");
            return 1;
        }
        video->Initialise();
        video->SetName(L"Video");
        video->SetGridRect(RECT{50, 0, 100, 100});
        // Bound to the sheet's data as the Add command binds a new component.
        sheet->GetRootContainer()->DetachDataPorts();
        sheet->AddControl(video);
        sheet->GetRootContainer()->AttachDataPorts();
        video->Release();
        PumpPending();
        MedianMove(data, video->GetMainVideo());
        const double with = MedianMove(data, video->GetMainVideo());
        // The file shown, seeked to the last move's time.
        const bool shown = video->GetMainVideo()->GetFileName() == clip.Path() &&
                           video->GetMainVideo()->GetPosition() == static_cast<LONGLONG>(LastMoveTime() * 10);
        std::printf("Cursor move and repaint, graph alone: median %.2f ms\n", without);
        std::printf("Cursor move and repaint, graph and synced video%s: median %.2f ms (%.2f ms more; goal within "
                    "%.1f ms)\n",
                    shown ? "" : " (the video did not follow)", with, with - without, kFrameMs);
        ::DestroyWindow(host);
        result = shown && with <= kFrameMs ? 0 : 1;
    }
    UnregisterVideoControl();
    ::CoUninitialize();
    return result;
}
