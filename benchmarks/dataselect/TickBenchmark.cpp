// One frame of playback: a tick of the time animation moving the cursor
// through the zoom range, and the repaint of everything that follows it on
// screen: a time/distance graph of four channels, the six gauges (the
// numeric list with 50 channels) and the Values window (400 channels, four
// laps), over a log of 10 million samples. The clock is the benchmark's own
// (33 ms a tick, no sleeping), so a tick is measured as work only; a frame
// has 33 ms.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../support/MessageQueue.h"
#include "../../tests/display/TestTree.h"
#include "../../tests/tdgraph/GraphTestLibraries.h"
#include "../../tests/tdgraph/TestLog.h"
#include "../data/HostWindow.h"
#include "../data/WaveSamples.h"
#include "analysis/playback/TimeAnimationControl.h"
#include "dataselect/values/CursorValuesControl.h"
#include "display/worksheet/ControlWindow.h"
#include "gauges/GaugesLibrary.h"
#include "tdgraph/control/XYControl.h"

namespace {

constexpr int kChannels = 400;
constexpr int kTicks = 90;
constexpr double kLogEnd = 1000e6;   // 1000 s
constexpr double kFrameMs = 1000.0 / 30;

// 33 ms a reading; sleeping costs nothing.
class FrameClock : public IAnimationClock {
public:
    bool Now(std::int64_t& milliseconds) override
    {
        m_now += CTimeAnimationControl::kFramePeriod;
        milliseconds = m_now;
        return true;
    }
    void Sleep(int) override {}

private:
    std::int64_t m_now = 1000;
};

IControl* Add(CWorksheet* sheet, const char* type, const wchar_t* name, RECT grid)
{
    IControl* control = nullptr;
    if (!sheet->CreateControl(type, &control) || !control) return nullptr;
    control->Initialise();
    control->SetName(name);
    control->SetGridRect(grid);
    sheet->AddControl(control);
    control->Release();
    return control;
}

} // namespace

int main()
{
    platform::LibraryStack<GraphTestLibraries, GaugesLibraryScope> libraries;
    int result = 0;
    {
        TestTree tree;
        HWND host = BenchmarkHostWindow(1600, 900);
        CTestLog log(kLogEnd);
        const int samples = 10000000 / kChannels;
        const std::vector<float> wave = WaveSamples(static_cast<size_t>(samples));
        std::vector<CTestChannel*> channels;
        for (int i = 0; i < kChannels; ++i)
            channels.push_back(log.Add(("Channel " + std::to_string(i)).c_str(), samples / (kLogEnd / 1e6), wave));
        CRangeGroup* laps = log.Group({{0, 250e6}, {250e6, 500e6}, {500e6, 750e6}, {750e6, 1000e6}});
        CWorksheet* sheet = tree.sheets.Add(&tree.book);
        sheet->SetName(L"Sheet");
        RECT area{0, 0, 1000, 900};
        HWND canvas = sheet->GetHostWindow()->CreateCanvas(host, &area);
        auto* data = new CTestData();
        data->AddRef();
        data->Initialise();
        data->SetName(L"Data");
        data->SetGridRect(RECT{0, 0, 1, 1});
        sheet->AddControl(data);
        data->Release();
        CRange* main = laps->GetRanges()[0];
        data->SetMain({main});
        data->SetReference({laps->GetRanges()[1]});
        data->SetOverlay({laps->GetRanges()[2], laps->GetRanges()[3]});
        data->zoom.SetValue(nullptr, main);

        IControl* graph = Add(sheet, tdgraph::kTimeDistanceTypeName, L"Graph", RECT{0, 0, 60, 60});
        std::vector<IControl*> gauges = {
            Add(sheet, "Vexlo.Dial", L"Dial", RECT{60, 0, 80, 20}),
            Add(sheet, "Vexlo.Bar", L"Bar", RECT{80, 0, 100, 10}),
            Add(sheet, "Vexlo.NumericGauge", L"Numeric", RECT{80, 10, 100, 20}),
            Add(sheet, "Vexlo.Light", L"Light", RECT{60, 20, 80, 30}),
            Add(sheet, "Vexlo.Wheel", L"Wheel", RECT{80, 20, 100, 40}),
            Add(sheet, "Vexlo.List", L"List", RECT{0, 60, 100, 120}),
        };
        auto* values = new CCursorValuesControl(nullptr);
        values->AddRef();
        values->SetName(L"Values");
        sheet->AddControl(values);
        auto* animation = new CTimeAnimationControl();
        animation->AddRef();
        animation->SetName(L"Animation");
        sheet->AddControl(animation);
        sheet->SetDataSourceName(L"Book:Sheet:Data");
        for (int i = 0; i < 4; ++i) graph->DropChannel(channels[static_cast<size_t>(i)]);
        for (size_t i = 0; i + 1 < gauges.size(); ++i) gauges[i]->DropChannel(channels.front());
        for (int i = 0; i < 50; ++i) gauges.back()->DropChannel(channels[static_cast<size_t>(i)]);
        values->CreateWindowIn(host);
        ::MoveWindow(values->GetWindow(), 1000, 0, 600, 900, TRUE);
        ::ShowWindow(canvas, SW_SHOW);
        ::ShowWindow(values->GetWindow(), SW_SHOW);
        FrameClock clock;
        animation->SetClock(&clock);
        animation->SetRate(kAnimationRealTimeRate);
        animation->SetPlaying(true);
        for (int round = 0; round < 30; ++round) {
            PumpPending();
            ::Sleep(10);
        }
        std::vector<double> frames;
        LARGE_INTEGER frequency, start, stop;
        ::QueryPerformanceFrequency(&frequency);
        for (int tick = 0; tick < kTicks; ++tick) {
            ::QueryPerformanceCounter(&start);
            animation->Tick(true);
            PumpPending();
            ::GdiFlush();
            ::QueryPerformanceCounter(&stop);
            frames.push_back((stop.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart);
        }
        std::sort(frames.begin(), frames.end());
        const double median = frames[frames.size() / 2], worst = frames.back();
        std::printf("Tick and repaint of a graph, six gauges and the Values window (%d channels, 10 M samples, "
                    "%lld ticks): median %.2f ms, worst %.2f ms (goal within %.1f ms)\n",
                    kChannels, static_cast<long long>(animation->GetTickCount()), median, worst, kFrameMs);
        animation->SetPlaying(false);
        animation->SetClock(nullptr);
        values->Terminate();
        values->Release();
        animation->Release();
        ::DestroyWindow(host);
        result = median <= kFrameMs ? 0 : 1;
    }
    return result;
}
