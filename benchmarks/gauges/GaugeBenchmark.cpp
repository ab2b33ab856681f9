// A cursor move, notice to painted dial (and wheel), over a channel of 10
// million samples and over one of 10 thousand, in the same run: the value at the
// cursor is a lookup, so the long log should cost no more than 1.5 times the
// short one. The same for a worksheet of all six gauges with a numeric list
// of 50 channels, the cursor moved through its port to every gauge painted
// on screen. The automatic scale of a lap group of 10 million samples should
// cost no more than twice a plain min/max loop over the same samples.
#include <windows.h>

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "../data/BestTime.h"
#include "../data/HostWindow.h"
#include "../data/WaveSamples.h"
#include "../support/BenchmarkSheet.h"
#include "data/RangeExtent.h"
#include "display/worksheet/ControlWindow.h"
#include "gauges/DialGauge.h"
#include "gauges/BarGauge.h"
#include "gauges/GaugesLibrary.h"
#include "gauges/NumericGauge.h"
#include "gauges/NumericListGauge.h"
#include "gauges/StatusLightGauge.h"
#include "gauges/WheelGauge.h"

namespace {

constexpr int kRepeats = 15;
constexpr double kLogEnd = 1000e6;   // a log of 1000 s

template <class T>
T* AddGauge(CWorksheet* sheet, const char* typeName, const wchar_t* name, RECT grid)
{
    IControl* control = nullptr;
    sheet->CreateControl(typeName, &control);
    control->SetName(name);
    control->SetGridRect(grid);
    sheet->AddControl(control);
    control->Release();
    return dynamic_cast<T*>(control);
}

// Cursor moves to alternating times, each followed by the gauge's layout and
// paint into the DC; the best time of one move.
double MoveAndPaint(CTestData* data, CGauge* dial, HDC dc, double end)
{
    int step = 0;
    return BestMilliseconds(
        [&] {
            data->SharedCursor()->SetTime(end * ((++step % 97) + 1) / 100.0);
            data->cursor.SetValue(nullptr, data->SharedCursor());
            dial->UpdateLayout();
            dial->DrawFrame(dc);
            ::GdiFlush();
        },
        kRepeats);
}

// The six gauges of one log on a worksheet of their own, the list with 50
// channels.
struct SixGauges : BenchmarkSheet {
    using BenchmarkSheet::BenchmarkSheet;
    std::vector<CGauge*> gauges;
};

SixGauges MakeSixGauges(TestTree& tree, HWND host, const wchar_t* name, CRange* main,
                        const std::vector<CTestChannel*>& channels)
{
    SixGauges six(tree, name, host, RECT{0, 0, 1200, 800});
    six.gauges = {
        AddGauge<CGauge>(six.sheet, "Vexlo.Dial", L"Dial", RECT{0, 0, 30, 30}),
        AddGauge<CGauge>(six.sheet, "Vexlo.Bar", L"Bar", RECT{30, 0, 60, 10}),
        AddGauge<CGauge>(six.sheet, "Vexlo.NumericGauge", L"Numeric", RECT{30, 10, 60, 20}),
        AddGauge<CGauge>(six.sheet, "Vexlo.Light", L"Light", RECT{30, 20, 60, 30}),
        AddGauge<CGauge>(six.sheet, "Vexlo.Wheel", L"Wheel", RECT{0, 30, 30, 60}),
        AddGauge<CGauge>(six.sheet, "Vexlo.List", L"List", RECT{60, 0, 120, 120}),
    };
    six.ShowMain({main});
    for (size_t i = 0; i + 1 < six.gauges.size(); ++i) six.gauges[i]->DropChannel(channels.front());
    for (CTestChannel* channel : channels) six.gauges.back()->DropChannel(channel);
    return six;
}

// A cursor move through the port (each gauge redraws at once on its
// window) and the list's repaint; the best time of one move.
double MoveSixAndPaint(SixGauges& six, double end)
{
    ::ShowWindow(six.canvas, SW_SHOW);
    // The first paints of the shown sheet are not part of a move.
    for (int round = 0; round < 20; ++round) {
        PumpPending();
        ::Sleep(10);
    }
    int step = 0;
    const double best = BestMilliseconds(
        [&] {
            six.data->SharedCursor()->SetTime(end * ((++step % 97) + 1) / 100.0);
            six.data->cursor.SetValue(nullptr, six.data->SharedCursor());
            PumpPending();
            ::GdiFlush();
        },
        2 * kRepeats);
    ::ShowWindow(six.canvas, SW_HIDE);
    return best;
}

} // namespace

int main()
{
    platform::LibraryStack<GraphLibraries, GaugesLibraryScope> libraries;
    {
        TestTree tree;
        HWND host = BenchmarkHostWindow(1200, 800);
        BenchmarkSheet first(tree, L"Sheet", host, RECT{0, 0, 1200, 800});
        CWorksheet* sheet = first.sheet;
        HWND firstCanvas = first.canvas;

        CTestLog log(kLogEnd);
        const std::vector<float> wave = WaveSamples(10000000);
        CTestChannel* longChannel = log.Add("Long", 10000, wave);   // 10 million samples
        CTestChannel* shortChannel = log.Add("Short", 10, WaveSamples(10000));
        CRangeGroup* laps = log.Group({{0, 250e6}, {250e6, 500e6}, {500e6, 750e6}, {750e6, 1000e6}});
        CTestData* data = first.data;
        CDialGauge* longDial = AddGauge<CDialGauge>(sheet, "Vexlo.Dial", L"Long", RECT{0, 0, 40, 40});
        CDialGauge* shortDial = AddGauge<CDialGauge>(sheet, "Vexlo.Dial", L"Short", RECT{40, 0, 80, 40});
        CWheelGauge* longWheel = AddGauge<CWheelGauge>(sheet, "Vexlo.Wheel", L"LongWheel", RECT{0, 40, 40, 80});
        CWheelGauge* shortWheel = AddGauge<CWheelGauge>(sheet, "Vexlo.Wheel", L"ShortWheel", RECT{40, 40, 80, 80});
        first.ShowMain({laps->GetRanges()[1]});
        longDial->DropChannel(longChannel);
        shortDial->DropChannel(shortChannel);
        longWheel->DropChannel(longChannel);
        shortWheel->DropChannel(shortChannel);

        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 600, 600);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        longDial->UpdateLayout();
        longDial->DrawFrame(dc);
        shortDial->UpdateLayout();
        shortDial->DrawFrame(dc);
        for (CGauge* wheel : {static_cast<CGauge*>(longWheel), static_cast<CGauge*>(shortWheel)}) {
            wheel->UpdateLayout();
            wheel->DrawFrame(dc);
        }

        const double longMove = MoveAndPaint(data, longDial, dc, 250e6);
        const double shortMove = MoveAndPaint(data, shortDial, dc, 250e6);
        const double longWheelMove = MoveAndPaint(data, longWheel, dc, 250e6);
        const double shortWheelMove = MoveAndPaint(data, shortWheel, dc, 250e6);

        // Six gauges and a 50-channel list on each log, one worksheet each.
        std::vector<CTestChannel*> longList{longChannel}, shortList{shortChannel};
        for (int i = 1; i < 50; ++i) {
            longList.push_back(log.Share(FormatNarrow("Long%d", i).c_str(), longChannel, i % 8));
            shortList.push_back(log.Share(FormatNarrow("Short%d", i).c_str(), shortChannel, i % 8));
        }
        SixGauges longSix = MakeSixGauges(tree, host, L"LongSix", laps->GetRanges()[1], longList);
        SixGauges shortSix = MakeSixGauges(tree, host, L"ShortSix", laps->GetRanges()[1], shortList);
        ::ShowWindow(firstCanvas, SW_HIDE);
        ::ShowWindow(shortSix.canvas, SW_HIDE);
        // Each set twice, in turn, the better time of each.
        double longSixMove = MoveSixAndPaint(longSix, 250e6);
        double shortSixMove = MoveSixAndPaint(shortSix, 250e6);
        longSixMove = std::min(longSixMove, MoveSixAndPaint(longSix, 250e6));
        shortSixMove = std::min(shortSixMove, MoveSixAndPaint(shortSix, 250e6));
        const auto rows = ::SendMessageW(dynamic_cast<CNumericListGauge*>(longSix.gauges.back())->GetListWindow(),
                                         LVM_GETITEMCOUNT, 0, 0);

        float lo = 0, hi = 0;
        bool scaled = false;
        const double scaleMs = BestMilliseconds(
            [&] { scaled = GetRangeGroupExtent(laps->GetRanges()[1], longChannel, lo, hi, false); }, kRepeats);
        float plainLo = FLT_MAX, plainHi = -FLT_MAX;
        const double plainMs = BestMilliseconds(
            [&] {
                float a = FLT_MAX, b = -FLT_MAX;
                for (float v : wave) {
                    a = std::min(a, v);
                    b = std::max(b, v);
                }
                plainLo = a;
                plainHi = b;
            },
            kRepeats);

        std::printf("cursor move to painted dial: %.3f ms (10 million samples) vs %.3f ms (10 thousand): %.2fx (goal <= 1.5)\n",
                    longMove, shortMove, longMove / shortMove);
        std::printf("cursor move to painted wheel: %.3f ms (10 million samples) vs %.3f ms (10 thousand): %.2fx (goal <= 1.5)\n",
                    longWheelMove, shortWheelMove, longWheelMove / shortWheelMove);
        std::printf("cursor move to six painted gauges with a %d-row list: %.3f ms (10 million samples) vs %.3f ms (10 thousand): %.2fx (goal <= 1.5)\n",
                    static_cast<int>(rows), longSixMove, shortSixMove, longSixMove / shortSixMove);
        std::printf("automatic scale of a 10-million-sample lap group: %.2f ms vs plain min/max loop %.2f ms: %.2fx (goal <= 2)\n",
                    scaleMs, plainMs, scaleMs / plainMs);
        std::printf("scale %s %.3f..%.3f, plain %.3f..%.3f\n", scaled ? "found" : "missing", lo, hi, plainLo, plainHi);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        tree.sheets.sheets.clear();
        DestroyWindow(host);
    }
    return 0;
}
