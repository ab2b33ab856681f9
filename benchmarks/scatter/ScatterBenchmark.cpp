// A scatter plot of 10 million points (X and Y at 10 kHz over 1000 s),
// collected and drawn into its plot layer, beside the plainest loop over the
// same samples: read X and Y, map them to the plot's pixels and set those
// pixels in a reused 32-bit buffer. The goal is within 3 times the loop.
// Then a cursor move, which copies the plot layer and draws the cursor over
// it without touching the points: over 10 million points it should cost the
// same as over a thousand. Last the search for the point nearest a click.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "../data/BestTime.h"
#include "../data/HostWindow.h"
#include "../data/WaveSamples.h"
#include "../support/BenchmarkSheet.h"
#include "scatter/ScatterLibrary.h"
#include "scatter/control/PlotControl.h"
#include "scatter/traces/PlotMainTrace.h"

namespace {

constexpr int kRepeats = 5;
constexpr size_t kLong = 10000000;
constexpr size_t kShort = 1000;
constexpr double kLogEnd = 1000e6;

CPlotControl* AddPlot(CWorksheet* sheet, const wchar_t* name, const wchar_t* x, const wchar_t* y, int style)
{
    IControl* control = nullptr;
    sheet->CreateControl(scatter::kScatterTypeName, &control);
    auto* plot = dynamic_cast<CPlotControl*>(control);
    control->Initialise();
    control->SetName(name);
    control->SetGridRect(RECT{0, 0, 100, 100});
    sheet->AddControl(control);
    control->Release();
    plot->SetXChannel(x);
    plot->AddTraceForChannel(y);
    plot->SetStyle(style);
    plot->SetLinePointMode(scatter::kPointsOnly);
    plot->SetShowDataLegend(false);
    return plot;
}

double Rebuild(CPlotControl* plot, HDC dc)
{
    return BestMilliseconds(
        [&] {
            plot->AddUpdateFlags(tdgraph::kUpdateMainData);
            plot->UpdateLayout();
            plot->DrawFrame(dc);
            ::GdiFlush();
        },
        kRepeats);
}

// The cursor moved (quietly) and the plot's cursor layer redrawn, as a
// change of the Cursor port does.
double MoveCursor(CPlotControl* plot, CMarker* cursor)
{
    int step = 0;
    return BestMilliseconds(
        [&] {
            cursor->SetTime(1e6 * (1 + (++step % 5)));
            plot->RedrawCursor(false);
            ::GdiFlush();
        },
        kRepeats * 4);
}

} // namespace

int main()
{
    platform::LibraryStack<GraphLibraries, platform::LibraryScope<ScatterInitialise, ScatterFinalise>> libraries;
    {
        TestTree tree;
        HWND host = BenchmarkHostWindow(1000, 700);
        BenchmarkSheet page(tree, L"Sheet", host, RECT{0, 0, 1000, 700});
        CWorksheet* sheet = page.sheet;
        CTestData* data = page.data;

        const std::vector<float> xs = WaveSamples(kLong);
        std::vector<float> ys(kLong);
        for (size_t i = 0; i < kLong; ++i) ys[i] = static_cast<float>(50 * std::cos(i * 0.00001) + (i % 7));
        CTestLog log(kLogEnd);
        log.Add("LongX", kLong / 1000.0, xs);
        log.Add("LongY", kLong / 1000.0, ys);
        log.Add("ShortX", kShort / 1000.0, std::vector<float>(xs.begin(), xs.begin() + kShort));
        log.Add("ShortY", kShort / 1000.0, std::vector<float>(ys.begin(), ys.begin() + kShort));
        CPlotControl* longPlot = AddPlot(sheet, L"Long", L"LongX", L"LongY", scatter::kStylePixel);
        CPlotControl* shortPlot = AddPlot(sheet, L"Short", L"ShortX", L"ShortY", scatter::kStylePixel);
        page.ShowMain({log.All()});

        RECT client{};
        ::GetClientRect(longPlot->GetWindow(), &client);
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ old = ::SelectObject(dc, bitmap);

        const double plot = Rebuild(longPlot, dc);
        const double collect = BestMilliseconds(
            [&] {
                longPlot->AddUpdateFlags(tdgraph::kUpdateMainData);
                longPlot->UpdateLayout();
            },
            kRepeats);
        longPlot->SetStyle(scatter::kStyleCircle);
        const double circles = Rebuild(longPlot, dc);
        longPlot->SetStyle(scatter::kStylePixel);
        const int points = longPlot->GetTraceList().front()->GetValidPointCount();

        // The plain loop: the same samples to the same pixels.
        const RECT r = longPlot->GetTileRect(0);
        float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        longPlot->GetHorzTicks()->GetRange(x0, x1);
        longPlot->GetVertTicks()->GetRange(y0, y1);
        const int width = client.right, height = client.bottom;
        std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
        const double plain = BestMilliseconds(
            [&] {
                const double sx = (r.right - r.left - 2) / (static_cast<double>(x1) - x0);
                const double sy = (r.bottom - r.top - 2) / (static_cast<double>(y1) - y0);
                for (size_t i = 0; i < kLong; ++i) {
                    const int px = r.left + 1 + static_cast<int>(std::lrint((xs[i] - x0) * sx));
                    const int py = r.bottom - 1 - static_cast<int>(std::lrint((ys[i] - y0) * sy));
                    if (px >= 0 && px < width && py >= 0 && py < height) pixels[static_cast<size_t>(py) * width + px] = 0xFF0000;
                }
            },
            kRepeats);

        // Cursor moves over the window: the plot layer copied, the cursor drawn.
        CMarker* cursor = data->SharedCursor();
        for (CPlotControl* shown : {longPlot, shortPlot}) {
            ::RedrawWindow(shown->GetWindow(), nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
        }
        // A click looking for the nearest point: a scan of every point.
        CPlotMainTrace* longTrace = longPlot->GetTraceList().front().get();
        const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        const double nearest = BestMilliseconds(
            [&] { longTrace->MoveCursorToNearestPoint(longPlot->GetCursor(), middle.x, middle.y); }, kRepeats);
        const double longCursor = MoveCursor(longPlot, cursor);
        const double shortCursor = MoveCursor(shortPlot, cursor);

        std::printf("scatter plot of %d points, rebuilt and drawn as pixels: %.1f ms, as rings: %.1f ms\n", points, plot,
                    circles);
        std::printf("of which collecting the points, scales and trend line: %.1f ms\n", collect);
        std::printf("plain loop mapping the same %zu samples to pixels: %.1f ms (plot %.1fx the loop; goal 3x)\n", kLong,
                    plain, plot / plain);
        std::printf("cursor move over %zu points: %.2f ms; over %zu points: %.2f ms\n", kLong, longCursor, kShort,
                    shortCursor);
        std::printf("nearest point to a click among %d points: %.1f ms\n", points, nearest);
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        tree.sheets.sheets.clear();
        ::DestroyWindow(host);
    }
    ScatterFinalise();
    TdGraphFinalise();
    DisplayFinalise();
    DataFinalise();
    UiFinalise();
    CoreFinalise();
    platform::PlatformFinalise();
    return 0;
}
