// A cursor move, notice to painted dial (and wheel), over a channel of 10
// million samples and over one of 10 thousand, in the same run: the value at the
// cursor is a lookup, so the long log should cost no more than 1.5 times the
// short one. The automatic scale of a lap group of 10 million samples should
// cost no more than twice a plain min/max loop over the same samples.
#include <windows.h>

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "../../tests/display/TestTree.h"
#include "../../tests/tdgraph/TestLog.h"
#include "../data/BestTime.h"
#include "../data/HostWindow.h"
#include "../data/WaveSamples.h"
#include "core/CoreLibrary.h"
#include "data/DataLibrary.h"
#include "display/DisplayLibrary.h"
#include "display/worksheet/ControlWindow.h"
#include "gauges/DialGauge.h"
#include "gauges/GaugesLibrary.h"
#include "gauges/WheelGauge.h"
#include "platform/PlatformLibrary.h"
#include "tdgraph/TdGraphLibrary.h"
#include "ui/UiLibrary.h"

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

} // namespace

int main()
{
    platform::PlatformInitialise();
    CoreInitialise();
    UiInitialise();
    DataInitialise();
    DisplayInitialise();
    TdGraphInitialise();
    GaugesInitialise();
    {
        TestTree tree;
        CWorksheet* sheet = tree.sheets.Add(&tree.book);
        sheet->SetName(L"Sheet");
        HWND host = BenchmarkHostWindow(1200, 800);
        RECT area{0, 0, 1200, 800};
        sheet->GetHostWindow()->CreateCanvas(host, &area);

        CTestLog log(kLogEnd);
        const std::vector<float> wave = WaveSamples(10000000);
        CTestChannel* longChannel = log.Add("Long", 10000, wave);   // 10 million samples
        CTestChannel* shortChannel = log.Add("Short", 10, WaveSamples(10000));
        CRangeGroup* laps = log.Group({{0, 250e6}, {250e6, 500e6}, {500e6, 750e6}, {750e6, 1000e6}});
        auto* data = new CTestData();
        data->AddRef();
        data->Initialise();
        data->SetName(L"Data");
        data->SetGridRect(RECT{0, 0, 1, 1});
        sheet->AddControl(data);
        data->Release();
        CDialGauge* longDial = AddGauge<CDialGauge>(sheet, "Vexlo.Dial", L"Long", RECT{0, 0, 40, 40});
        CDialGauge* shortDial = AddGauge<CDialGauge>(sheet, "Vexlo.Dial", L"Short", RECT{40, 0, 80, 40});
        CWheelGauge* longWheel = AddGauge<CWheelGauge>(sheet, "Vexlo.Wheel", L"LongWheel", RECT{0, 40, 40, 80});
        CWheelGauge* shortWheel = AddGauge<CWheelGauge>(sheet, "Vexlo.Wheel", L"ShortWheel", RECT{40, 40, 80, 80});
        data->SetMain({laps->GetRanges()[1]});
        sheet->SetDataSourceName(L"Book:Sheet:Data");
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
        std::printf("automatic scale of a 10-million-sample lap group: %.2f ms vs plain min/max loop %.2f ms: %.2fx (goal <= 2)\n",
                    scaleMs, plainMs, scaleMs / plainMs);
        std::printf("scale %s %.3f..%.3f, plain %.3f..%.3f\n", scaled ? "found" : "missing", lo, hi, plainLo, plainHi);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        tree.sheets.sheets.clear();
        DestroyWindow(host);
    }
    GaugesFinalise();
    TdGraphFinalise();
    DisplayFinalise();
    DataFinalise();
    UiFinalise();
    CoreFinalise();
    platform::PlatformFinalise();
    return 0;
}
