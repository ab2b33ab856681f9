// A scatter plot of 10 million points (X and Y at 10 kHz over 1000 s),
// rebuilt and drawn into its bitmap, beside the best plain loop over the
// same samples: read X and Y, map them to the plot's pixels two at a time
// (SSE2, halves to even) and set those pixels in a reused 32-bit buffer. The
// pixels the loop sets are checked to be the ones the plot drew. The goal is
// the plot within 2 times the loop. Beside it: the plot drawn again (its
// points read and drawn again), and the points collected and kept, as a
// click or a trend line asks for them, and the plot rebuilt and drawn over
// a lap of most of the log, whose scales come from a span of the samples.
// Then the paints that follow a cursor move, which draw the cursor layer
// over the plot layer as it is: over 10 million points they should cost the
// same as over a thousand. Last the search for the point nearest a click.
#include <windows.h>
#include <emmintrin.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "../data/BestTime.h"
#include "../data/HostWindow.h"
#include "../data/WaveSamples.h"
#include "../support/BenchmarkSheet.h"
#include "MemorySurface.h"
#include "scatter/ScatterLibrary.h"
#include "scatter/control/PlotControl.h"
#include "scatter/traces/PlotMainTrace.h"

namespace {

constexpr int kRepeats = 5;
constexpr size_t kLong = 10000000;
constexpr size_t kShort = 1000;
constexpr double kLogEnd = 1000e6;
constexpr double kGoal = 2.0;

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
    plot->GetSettings().SetStyle(style);
    plot->GetSettings().SetLinePointMode(scatter::kPointsOnly);
    plot->SetShowDataLegend(false);
    return plot;
}

// The plain loop: the samples' pixels by the axes' mapping (the value's
// offset from the axis minimum times length / span, rounded halves to even),
// set to a colour within the clip rectangle of a width-wide buffer.
void PlainLoop(const float* xs, const float* ys, size_t count, const AxisPixelMap& h, const AxisPixelMap& v,
               POINT origin, const RECT& clip, int width, DWORD* pixels, DWORD pixel)
{
    const __m128d x0 = _mm_set1_pd(h.minimum), y0 = _mm_set1_pd(v.minimum);
    const __m128d sx = _mm_set1_pd(h.length / h.span), sy = _mm_set1_pd(v.length / v.span);
    auto put = [&](int x, int y) {
        const int px = origin.x + x, py = origin.y - y;
        if (px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom)
            pixels[static_cast<size_t>(py) * width + px] = pixel;
    };
    size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        const __m128d x = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(xs + i))));
        const __m128d y = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(ys + i))));
        const __m128i px = _mm_cvtpd_epi32(_mm_mul_pd(_mm_sub_pd(x, x0), sx));
        const __m128i py = _mm_cvtpd_epi32(_mm_mul_pd(_mm_sub_pd(y, y0), sy));
        put(_mm_cvtsi128_si32(px), _mm_cvtsi128_si32(py));
        put(_mm_cvtsi128_si32(_mm_srli_si128(px, 4)), _mm_cvtsi128_si32(_mm_srli_si128(py, 4)));
    }
    for (; i < count; ++i)
        put(static_cast<int>(std::nearbyint((xs[i] - h.minimum) * (h.length / h.span))),
            static_cast<int>(std::nearbyint((ys[i] - v.minimum) * (v.length / v.span))));
}

// A change of the Cursor port and the paint that shows it.
double MoveCursor(CPlotControl* plot, CMarker* cursor, CMarkerDataPort& port)
{
    int step = 0;
    return BestMilliseconds(
        [&] {
            cursor->SetTime(1e6 * (1 + (++step % 5)));
            port.SetValue(nullptr, cursor);
            ::UpdateWindow(plot->GetWindow());
            ::GdiFlush();
        },
        kRepeats * 4);
}

} // namespace

int main()
{
    platform::LibraryStack<GraphLibraries, platform::LibraryScope<ScatterInitialise, ScatterFinalise>> libraries;
    int result = 0;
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
        PumpPending();

        RECT client{};
        ::GetClientRect(longPlot->GetWindow(), &client);
        const int width = client.right, height = client.bottom;
        MemorySurface picture(width, height, RGB(0, 0, 0), MemorySurface::Pixels::TopDown32);
        HDC dc = picture;
        auto pictureAt = [&](int x, int y) { return picture.Bits()[static_cast<size_t>(y) * width + x] & 0xFFFFFF; };

        // The points alone: no cursor over them.
        longPlot->SetCursorStyle(scatter::kCursorNone);
        auto rebuildAndDraw = [&] {
            longPlot->AddUpdateFlags(tdgraph::kUpdateMainData);
            longPlot->UpdateLayout();
            longPlot->DrawFrame(dc);
            ::GdiFlush();
        };
        auto drawAgain = [&] {
            longPlot->Invalidate();
            longPlot->DrawFrame(dc);
            ::GdiFlush();
        };
        const double plot = BestMilliseconds(rebuildAndDraw, kRepeats);
        const double draw = BestMilliseconds(drawAgain, kRepeats);
        CPlotMainTrace* longTrace = longPlot->GetTraceList().front().get();
        const int points = longTrace->GetValidPointCount();
        // The points kept, as a click looking for the nearest one or a
        // trend line asks for them.
        const double keep = BestMilliseconds(
            [&] {
                longPlot->AddUpdateFlags(tdgraph::kUpdateMainData);
                longPlot->UpdateLayout();
                longTrace->GetPoints();
            },
            kRepeats);

        const RECT r = longPlot->GetTileRect(0);
        const AxisPixelMap h = longPlot->GetHorzTicks()->GetPixelMap();
        const AxisPixelMap v = longPlot->GetVertTicks()->GetPixelMap();
        const POINT origin{r.left + 1, r.bottom - 1};
        // The plot clips its points to the inside of its frame.
        const RECT clip{r.left + 1, r.top + 1, r.right, r.bottom};
        std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
        constexpr DWORD kSet = 1;
        const double plain = BestMilliseconds(
            [&] { PlainLoop(xs.data(), ys.data(), kLong, h, v, origin, clip, width, pixels.data(), kSet); }, kRepeats);

        // The same pixels: those of the trace's colour inside the frame.
        const COLORREF color = longPlot->GetTraceColor(0, false);
        const DWORD traceColor = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
        long long differ = 0, set = 0;
        for (int y = clip.top; y < clip.bottom; ++y) {
            for (int x = clip.left; x < clip.right; ++x) {
                const bool loop = pixels[static_cast<size_t>(y) * width + x] == kSet;
                set += loop ? 1 : 0;
                differ += loop != (pictureAt(x, y) == traceColor) ? 1 : 0;
            }
        }

        longPlot->GetSettings().SetStyle(scatter::kStyleCircle);
        const double circles = BestMilliseconds(drawAgain, kRepeats);
        longPlot->GetSettings().SetStyle(scatter::kStylePixel);

        // Over a lap of most of the log: its scales come from a span of the
        // samples, not all of them.
        page.data->SetMain({log.Lap(kLogEnd / 10, kLogEnd * 9 / 10, L"Lap")});
        PumpPending();
        const double lapPlot = BestMilliseconds(rebuildAndDraw, kRepeats);
        const double lapDraw = BestMilliseconds(drawAgain, kRepeats);
        const int lapPoints = longTrace->GetValidPointCount();
        page.data->SetMain({log.All()});
        PumpPending();
        longPlot->SetCursorStyle(scatter::kCursorCross);

        // Cursor moves over the window, painted through WM_PAINT.
        CMarker* cursor = data->SharedCursor();
        for (CPlotControl* shown : {longPlot, shortPlot}) ::UpdateWindow(shown->GetWindow());
        // A click looking for the nearest point: a scan of every point.
        const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        const double nearest = BestMilliseconds(
            [&] { longTrace->MoveCursorToNearestPoint(longPlot->GetCursor(), middle.x, middle.y); }, kRepeats);
        // One plot shown at a time, so that each paint is its own.
        ::ShowWindow(shortPlot->GetWindow(), SW_HIDE);
        const double longCursor = MoveCursor(longPlot, cursor, data->cursor);
        ::ShowWindow(shortPlot->GetWindow(), SW_SHOW);
        ::ShowWindow(longPlot->GetWindow(), SW_HIDE);
        const double shortCursor = MoveCursor(shortPlot, cursor, data->cursor);

        std::printf("scatter plot of %d points, rebuilt and drawn as pixels: %.1f ms; drawn again: %.1f ms; "
                    "drawn as rings: %.1f ms; collected and kept: %.1f ms\n",
                    points, plot, draw, circles, keep);
        std::printf("plain loop mapping the same %zu samples to pixels: %.1f ms (%lld pixels set, %lld differ from the "
                    "plot's)\n",
                    kLong, plain, set, differ);
        std::printf("plot %.2fx the loop (goal %.0fx); drawn again %.2fx; collected and kept %.2fx\n", plot / plain,
                    kGoal, draw / plain, keep / plain);
        std::printf("over a lap of %d points: rebuilt and drawn %.1f ms, drawn again %.1f ms (rebuilt %.2fx drawn)\n",
                    lapPoints, lapPlot, lapDraw, lapPlot / lapDraw);
        std::printf("cursor move painted over %zu points: %.2f ms; over %zu points: %.2f ms\n", kLong, longCursor,
                    kShort, shortCursor);
        std::printf("nearest point to a click among %d points: %.1f ms\n", points, nearest);
        if (differ != 0 || set == 0) {
            std::printf("the plain loop's pixels are not the plot's\n");
            result = 1;
        }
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
    return result;
}
