// Printing a worksheet at 600 dpi: the page of a sheet whose graph shows a
// channel of 10 million samples beside the page of one showing 10 thousand,
// in the same run. Printing draws per device column from the channel's
// summary, so the long channel should cost about what the short one does.
// The baseline is a plain polyline of one point per device column of the
// graph into the same page.
#include <windows.h>

#include <cmath>
#include <cstdio>

#include "../../tests/display/TestPagePrinter.h"
#include "../data/BestTime.h"
#include "../data/HostWindow.h"
#include "../data/WaveSamples.h"
#include "../support/BenchmarkSheet.h"
#include "core/AppContext.h"
#include "interfaces/host/HostServices.h"
#include "tdgraph/panes/XYGraph.h"

namespace {

constexpr int kRepeats = 5;
constexpr double kLogEnd = 1000e6;   // a log of 1000 s
constexpr int kDpi = 600;
// A landscape letter page less 0.4 inch margins, in 600 dpi pixels.
constexpr RECT kPage{0, 0, 6120, 4620};

CWorksheet* SheetWithGraph(TestTree& tree, HWND host, const wchar_t* name, const char* channel, CTestLog& log)
{
    BenchmarkSheet page(tree, name, host, RECT{0, 0, 1200, 800});
    CWorksheet* sheet = page.sheet;
    CXYControl* graph = CreateGraph(sheet, L"Graph", RECT{0, 0, 100, 100});
    graph->SetShowDataLegend(false);
    graph->AddGraph()->AddChannel(CQualifiedName(channel));
    page.ShowMain({log.All()});
    return sheet;
}

} // namespace

int main()
{
    GraphLibraries libraries;
    {
        CTestPagePrinter printer;
        printer.page = kPage;
        printer.dpi = SIZE{kDpi, kDpi};
        printer.fit = true;
        GetAppContext()->SetPrinter(&printer);
        TestTree tree;
        HWND host = BenchmarkHostWindow(1200, 800);
        CTestLog log(kLogEnd);
        log.Add("Long", 10000, WaveSamples(10000000));   // 10 million samples
        log.Add("Short", 10, WaveSamples(10000));        // 10 thousand samples
        CWorksheet* longSheet = SheetWithGraph(tree, host, L"Long", "Long", log);
        CWorksheet* shortSheet = SheetWithGraph(tree, host, L"Short", "Short", log);

        // The page: a 1-bit-per-pixel bitmap, as a monochrome printer's band.
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateBitmap(kPage.right, kPage.bottom, 1, 1, nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);

        longSheet->RenderPage(dc, 0);   // builds the summaries once
        shortSheet->RenderPage(dc, 0);
        std::vector<POINT> points(kPage.right);
        for (size_t i = 0; i < points.size(); ++i)
            points[i] = POINT{static_cast<LONG>(i), static_cast<LONG>(2000 + 1000 * std::sin(i * 0.005))};
        const double plain = BestMilliseconds(
            [&] {
                Polyline(dc, points.data(), static_cast<int>(points.size()));
                GdiFlush();
            },
            kRepeats);
        auto render = [&](CWorksheet* sheet) {
            return BestMilliseconds(
                [&] {
                    const int saved = SaveDC(dc);
                    sheet->RenderPage(dc, 0);
                    RestoreDC(dc, saved);
                    GdiFlush();
                },
                kRepeats);
        };
        const double longMs = render(longSheet);
        const double shortMs = render(shortSheet);

        std::printf("plain polyline of %ld points (one per device column): %.3f ms\n", kPage.right, plain);
        std::printf("page at %d dpi, graph of 10M samples: %.3f ms\n", kDpi, longMs);
        std::printf("page at %d dpi, graph of 10k samples: %.3f ms\n", kDpi, shortMs);
        std::printf("ratio 10M / 10k: %.2f (goal: at most 2)\n", longMs / shortMs);
        std::printf("ratio 10M / plain: %.2f\n", longMs / plain);

        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        tree.sheets.sheets.clear();
        DestroyWindow(host);
        GetAppContext()->SetPrinter(nullptr);
    }
    return 0;
}
