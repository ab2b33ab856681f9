// One frame of playback at 1x: a tick of the time animation moving the cursor
// through the zoom range, and the repaint of everything that follows it on
// screen: a time/distance graph of four channels, the six gauges (the
// numeric list with up to 50 channels) and the Values window. First over a
// log of 10 million samples (400 channels, four laps), then over the first
// sample log of the installation. The clock is the benchmark's own (33 ms a
// tick, no sleeping), so a tick is measured as work only; a frame has 33 ms,
// and the goal is the worst tick within it.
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
#include "../support/BenchmarkDataContext.h"
#include "analysis/playback/TimeAnimationControl.h"
#include "data/ChannelBlock.h"
#include "dataselect/values/CursorValuesControl.h"
#include "display/worksheet/ControlWindow.h"
#include "gauges/GaugesLibrary.h"
#include "tdgraph/control/XYControl.h"

namespace {

constexpr int kChannels = 400;
constexpr int kTicks = 90;
constexpr double kLogEnd = 1000e6;   // 1000 s
constexpr double kFrameMs = 1000.0 / 30;
constexpr size_t kListChannels = 50;
constexpr wchar_t kSampleLog[] = L"install\\Sample Logs\\Brandmoor Practice 1.ld";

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

struct Ticks {
    double median = 0;
    double worst = 0;
    long long count = 0;
};

// The laps of the log: the first the Main range (and the zoom the playback
// runs through), the second the Reference, the rest Overlays.
struct Laps {
    CRange* main = nullptr;
    std::vector<CRange*> reference;
    std::vector<CRange*> overlays;
};

// The worksheet on a sheet of its own over the channels, played at 1x: each
// tick timed with the repaint it causes.
Ticks Play(TestTree& tree, const wchar_t* name, const Laps& laps, const std::vector<CChannel*>& channels)
{
    HWND host = BenchmarkHostWindow(1600, 900);
    CWorksheet* sheet = tree.sheets.Add(&tree.book);
    sheet->SetName(name);
    RECT area{0, 0, 1000, 900};
    HWND canvas = sheet->GetHostWindow()->CreateCanvas(host, &area);
    CTestData* data = CTestData::AddTo(sheet);
    data->SetMain({laps.main});
    data->SetReference(laps.reference);
    data->SetOverlay(laps.overlays);
    data->zoom.SetValue(nullptr, laps.main);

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
    sheet->SetDataSourceName(std::wstring(L"Book:") + name + L":Data");
    for (size_t i = 0; i < 4 && i < channels.size(); ++i) graph->DropChannel(channels[i]);
    for (size_t i = 0; i + 1 < gauges.size(); ++i) gauges[i]->DropChannel(channels.front());
    for (size_t i = 0; i < kListChannels && i < channels.size(); ++i) gauges.back()->DropChannel(channels[i]);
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
    const Ticks ticks{frames[frames.size() / 2], frames.back(), static_cast<long long>(animation->GetTickCount())};
    animation->SetPlaying(false);
    animation->SetClock(nullptr);
    values->Terminate();
    values->Release();
    animation->Release();
    tree.sheets.sheets.clear();
    ::DestroyWindow(host);
    return ticks;
}

// The folder above the benchmark's own: the build folder.
std::wstring BuildFolder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    for (int up = 0; up < 3; ++up) folder.erase(folder.find_last_of(L"\\/"));
    return folder + L"\\";
}

// The sample log's channels in their logged order.
std::vector<CChannel*> LoggedChannels(CDataSource& source)
{
    std::vector<CChannel*> channels;
    for (auto& [id, channel] : source.GetLayer(tstring())->GetLoggedChannelBlock()->GetChannelMap())
        channels.push_back(channel.get());
    std::sort(channels.begin(), channels.end(), [](CChannel* a, CChannel* b) { return a->GetIndex() < b->GetIndex(); });
    return channels;
}

void Print(const char* what, const Ticks& ticks)
{
    std::printf("Tick and repaint of a graph, six gauges and the Values window, %s (%lld ticks at 1x): median %.2f ms, "
                "worst %.2f ms (goal: worst within %.1f ms)\n",
                what, ticks.count, ticks.median, ticks.worst, kFrameMs);
}

} // namespace

int main()
{
    platform::LibraryStack<GraphTestLibraries, GaugesLibraryScope> libraries;
    {
        TestTree tree;
        CTestLog log(kLogEnd);
        const int samples = 10000000 / kChannels;
        const std::vector<float> wave = WaveSamples(static_cast<size_t>(samples));
        std::vector<CChannel*> channels;
        for (int i = 0; i < kChannels; ++i)
            channels.push_back(log.Add(("Channel " + std::to_string(i)).c_str(), samples / (kLogEnd / 1e6), wave));
        CRangeGroup* laps = log.Group({{0, 250e6}, {250e6, 500e6}, {500e6, 750e6}, {750e6, 1000e6}});
        const Laps fourLaps{laps->GetRanges()[0], {laps->GetRanges()[1]}, {laps->GetRanges()[2], laps->GetRanges()[3]}};
        Print("400 channels, 10 M samples", Play(tree, L"Long", fourLaps, channels));
    }
    BenchmarkDataContext context;
    CDataSource source;
    const std::wstring path = BuildFolder() + kSampleLog;
    if (!OpenBenchmarkLog(source, context.profile, path)) {
        std::printf("The sample log %ls cannot be opened: build the installation first.\n", path.c_str());
        return 1;
    }
    const std::vector<CChannel*> channels = LoggedChannels(source);
    if (channels.empty()) {
        std::printf("The sample log %ls has no channels.\n", path.c_str());
        return 1;
    }
    TestTree tree;
    Print("the first sample log", Play(tree, L"Sample", Laps{source.GetLayer(tstring())->GetAllRange()}, channels));
    return 0;
}
