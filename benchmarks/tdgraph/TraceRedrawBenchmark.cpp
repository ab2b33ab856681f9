// Redraw of a full-width view of a channel of 10 million samples beside one
// of 10 thousand samples, in the same run: drawing works per pixel column
// from a summary built once per array, so the long channel should cost no
// more than twice the short one. The first draw of a long channel, which
// builds the summary (in memory, and from 10 million logged words read in
// place), and zoom and pan of the long view should each repaint within a
// display frame (16.7 ms), measured as a channel added to a graph already
// shown (the graph's own first draw makes its drawing surfaces, and the
// process's first one its fonts). A plain polyline of one point per column
// into the same bitmap is the baseline of a redraw; one pass over the
// samples for each column's extremes, then their polyline, that of a first
// draw. Then the same for a status strip of 16 bit channels.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "../data/BestTime.h"
#include "../data/HostWindow.h"
#include "../data/WaveSamples.h"
#include "../support/BenchmarkSheet.h"
#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/panes/XYGraph.h"

namespace {

constexpr int kRepeats = 15;
constexpr double kLogEnd = 1000e6;   // a log of 1000 s
constexpr int kBitChannels = 16;
constexpr double kFrameMs = 1000.0 / 60;

// One graph over the whole canvas showing one channel (none yet: null).
CXYControl* AddGraph(CWorksheet* sheet, const char* channel, RECT grid, const wchar_t* name)
{
    CXYControl* graph = CreateGraph(sheet, name, grid);
    graph->SetShowDataLegend(false);
    CXYGraph* pane = graph->AddGraph();
    if (channel) pane->AddChannel(CQualifiedName(channel));
    return graph;
}

double Milliseconds(const std::function<void()>& work)
{
    return BestMilliseconds(work, 1);
}

struct FirstDraw {
    double graph;     // the graph's own first draw, without a channel
    double channel;   // then the first with the channel
};

// A channel's first draw into a graph already shown: the graph's own first
// draw (its drawing surfaces made) comes before, without the channel.
FirstDraw DrawFirst(CXYControl* graph, const char* channel, HDC dc)
{
    FirstDraw times{};
    times.graph = Milliseconds([&] {
        graph->UpdateLayout();
        graph->DrawFrame(dc);
        ::GdiFlush();
    });
    graph->GetActiveGraph()->AddChannel(CQualifiedName(channel));
    times.channel = Milliseconds([&] {
        graph->UpdateLayout();
        graph->DrawFrame(dc);
        ::GdiFlush();
    });
    return times;
}

double Redraw(CXYControl* graph, HDC dc)
{
    return BestMilliseconds(
        [&] {
            graph->SetPendingBits(tdgraph::kUpdateStatic);
            graph->UpdateLayout();
            graph->DrawFrame(dc);
            ::GdiFlush();
        },
        kRepeats);
}

// A bit that is on for a tenth of each fiftieth of the samples.
std::vector<int32_t> Pulses(size_t count)
{
    std::vector<int32_t> bits(count);
    const size_t period = std::max<size_t>(count / 50, 1);
    for (size_t i = 0; i < count; ++i) bits[i] = (i % period) < period / 10 ? 1 : 0;
    return bits;
}

struct StatusTimes {
    double longMs, shortMs, plainMs;
};

// A status strip of 16 bit channels of 10 million samples beside one of 16
// channels of 10 thousand: the rows look for changes of state block by
// block, so the long log should cost little more than the short one. The
// baseline tests every sample of one long row and fills its runs.
StatusTimes MeasureStatusStrips(CXYControl* graph, CTestData* data, HDC dc, CRange* main)
{
    const std::vector<int32_t> longBits = Pulses(10000000);
    CTestLog longLog(kLogEnd), shortLog(kLogEnd);
    CTestBitChannel* first = longLog.AddBits("Bit 0", 10000, longBits);
    platform::ComPtr<IDataArray> shared;
    first->GetDataArray(nullptr, &shared);
    for (int c = 1; c < kBitChannels; ++c) longLog.AddSharedBits(("Bit " + std::to_string(c)).c_str(), shared);
    for (int c = 0; c < kBitChannels; ++c) shortLog.AddBits(("Bit " + std::to_string(c)).c_str(), 10, Pulses(10000));
    graph->GetStrips().SetShowBitChannels(true);
    StatusTimes times{};
    for (auto [log, ms] : {std::pair{&longLog, &times.longMs}, std::pair{&shortLog, &times.shortMs}}) {
        data->SetMain({log->All()});
        // The port's news comes through the message queue.
        PumpPending();
        graph->UpdateLayout();
        graph->DrawFrame(dc);   // the first draw sums the blocks up
        *ms = Redraw(graph, dc);
    }
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    times.plainMs = BestMilliseconds(
        [&] {
            const double perPixel = longBits.size() / 1100.0;
            bool on = false;
            size_t start = 0;
            for (size_t i = 0; i < longBits.size(); ++i) {
                const bool now = longBits[i] != 0;
                if (now == on) continue;
                if (on) {
                    RECT r{static_cast<LONG>(start / perPixel), 10, static_cast<LONG>(i / perPixel) + 1, 12};
                    FillRect(dc, &r, brush);
                }
                on = now;
                start = i;
            }
            GdiFlush();
        },
        kRepeats);
    DeleteObject(brush);
    // The logs go: every graph takes the Main range back first.
    data->SetMain({main});
    graph->GetStrips().SetShowBitChannels(false);
    return times;
}

struct BandTimes {
    double moveMs, blitMs;
};

// A zoom band moved over the long graph and the picture made again, beside
// one blit of the whole client area: the band is inverted over a copy of
// the static layer, so a move should cost about two blits.
BandTimes MeasureBandMove(CXYControl* graph, HDC dc)
{
    CXYGraph* pane = graph->GetActiveGraph();
    const RECT plot = pane->GetPlotRect();
    CXYZoomBand& band = graph->GetZoomBand();
    band.Begin(pane, POINT{plot.left + 10, plot.top + 10}, CXYZoomBand::Shape::Free, CXYZoomBand::Kind::Drag);
    graph->UpdateLayout();
    graph->DrawFrame(dc);
    int step = 0;
    BandTimes times{};
    times.moveMs = BestMilliseconds(
        [&] {
            step = (step + 37) % 400;
            band.MoveTo(POINT{plot.left + 100 + step, plot.top + 40 + step / 4});
            graph->UpdateLayout();
            graph->DrawFrame(dc);
            GdiFlush();
        },
        kRepeats);
    band.Cancel();
    RECT client{};
    GetClientRect(graph->GetWindow(), &client);
    HDC source = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ old = SelectObject(source, bitmap);
    times.blitMs = BestMilliseconds(
        [&] {
            BitBlt(dc, 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
            GdiFlush();
        },
        kRepeats);
    SelectObject(source, old);
    DeleteObject(bitmap);
    DeleteDC(source);
    return times;
}

} // namespace

int main()
{
    GraphLibraries libraries;
    {
        TestTree tree;
        HWND host = BenchmarkHostWindow(1200, 800);
        BenchmarkSheet page(tree, L"Sheet", host, RECT{0, 0, 1200, 800});
        CWorksheet* sheet = page.sheet;
        CTestData* data = page.data;

        CTestLog log(kLogEnd);
        log.Add("Long", 10000, WaveSamples(10000000));   // 10 million samples
        log.Add("Short", 10, WaveSamples(10000));        // 10 thousand samples
        {
            std::vector<float> wave = WaveSamples(10000000);
            std::vector<int16_t> words(wave.size());
            for (size_t i = 0; i < wave.size(); ++i) words[i] = static_cast<int16_t>(wave[i] * 100);
            RawSampleBlock scaling;
            scaling.minimum = INT16_MIN;
            scaling.maximum = INT16_MAX;
            scaling.decimalExponent = 2;
            log.AddLogged("Logged", 10000, std::move(words), scaling, false);
        }
        CXYControl* longGraph = AddGraph(sheet, nullptr, RECT{0, 0, 100, 50}, L"Long");
        CXYControl* shortGraph = AddGraph(sheet, "Short", RECT{0, 50, 100, 100}, L"Short");
        CXYControl* loggedGraph = AddGraph(sheet, nullptr, RECT{0, 0, 100, 50}, L"Logged");
        CXYControl* statusGraph = CreateGraph(sheet, L"Status", RECT{0, 0, 100, 100});
        page.ShowMain({log.All()});

        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 1200, 400);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);

        // The process's first draw of any graph makes its fonts once: the
        // short graph goes first.
        const double firstShort = Milliseconds([&] {
            shortGraph->UpdateLayout();
            shortGraph->DrawFrame(dc);
            ::GdiFlush();
        });
        const FirstDraw firstLong = DrawFirst(longGraph, "Long", dc);
        const FirstDraw firstLogged = DrawFirst(loggedGraph, "Logged", dc);

        // The baseline: one polyline point per column.
        std::vector<POINT> points(1100);
        for (size_t i = 0; i < points.size(); ++i) points[i] = POINT{static_cast<LONG>(i), static_cast<LONG>(200 + 100 * std::sin(i * 0.05))};
        const double plain = BestMilliseconds(
            [&] {
                Polyline(dc, points.data(), static_cast<int>(points.size()));
                GdiFlush();
            },
            kRepeats);
        // The least a first draw of the long channel does: each column's
        // extremes from one pass over its valid samples, then their line.
        const std::vector<float> longValues = WaveSamples(10000000);
        const std::vector<BYTE> longFlags(longValues.size(), 1);
        std::vector<POINT> extremes(2 * 1100);
        const double plainFirst = BestMilliseconds(
            [&] {
                const size_t perColumn = longValues.size() / 1100;
                for (size_t column = 0; column < 1100; ++column) {
                    float low = longValues[column * perColumn], high = low;
                    for (size_t i = column * perColumn; i < (column + 1) * perColumn; ++i) {
                        const float v = longFlags[i] ? longValues[i] : low;
                        low = std::min(low, v);
                        high = std::max(high, v);
                    }
                    extremes[2 * column] = POINT{static_cast<LONG>(column), static_cast<LONG>(200 - 100 * low)};
                    extremes[2 * column + 1] = POINT{static_cast<LONG>(column), static_cast<LONG>(200 - 100 * high)};
                }
                Polyline(dc, extremes.data(), static_cast<int>(extremes.size()));
                GdiFlush();
            },
            kRepeats);
        const double longMs = Redraw(longGraph, dc);
        const double shortMs = Redraw(shortGraph, dc);

        // Zoom in to a tenth, then pan by 50 columns, repainting each time.
        CXYHorizontalAxis* axis = longGraph->GetHorizontalAxis();
        bool in = false;
        const double zoom = BestMilliseconds(
            [&] {
                in = !in;
                axis->Zoom(in ? 0.1 : 10.0);
                longGraph->UpdateLayout();
                longGraph->DrawFrame(dc);
                GdiFlush();
            },
            kRepeats);
        axis->Zoom(0.1);
        int direction = 1;
        const double pan = BestMilliseconds(
            [&] {
                direction = -direction;
                axis->PanByPixels(50 * direction);
                longGraph->UpdateLayout();
                longGraph->DrawFrame(dc);
                GdiFlush();
            },
            kRepeats);

        const StatusTimes status = MeasureStatusStrips(statusGraph, data, dc, log.All());
        const BandTimes band = MeasureBandMove(longGraph, dc);

        std::printf("plain polyline of 1100 points: %.3f ms\n", plain);
        std::printf("first draw of the process (10k samples, fonts and surfaces made): %.3f ms\n", firstShort);
        std::printf("first draw of a graph without channels (its surfaces made): %.3f ms and %.3f ms\n", firstLong.graph,
                    firstLogged.graph);
        std::printf("first draw of 10M samples held in memory (summary built): %.3f ms, %.2f frames (goal: within one)\n",
                    firstLong.channel, firstLong.channel / kFrameMs);
        std::printf("plain first draw (one pass for the columns' extremes, their polyline): %.3f ms; ratio %.2f\n",
                    plainFirst, firstLong.channel / plainFirst);
        std::printf("first draw of 10M logged words read in place (summary built): %.3f ms, %.2f frames\n",
                    firstLogged.channel, firstLogged.channel / kFrameMs);
        std::printf("redraw, 10M samples: %.3f ms\n", longMs);
        std::printf("redraw, 10k samples: %.3f ms\n", shortMs);
        std::printf("ratio 10M / 10k: %.2f (goal: at most 2)\n", longMs / shortMs);
        std::printf("ratio 10M / plain: %.2f\n", longMs / plain);
        std::printf("zoom step of the 10M view, repainted: %.3f ms\n", zoom);
        std::printf("pan step of the 10M view, repainted: %.3f ms (frame: 16.7 ms)\n", pan);
        std::printf("status strip of %d bit channels, redraw: 10M samples %.3f ms, 10k samples %.3f ms, ratio %.2f; "
                    "plain loop over every sample of one 10M row: %.3f ms\n",
                    kBitChannels, status.longMs, status.shortMs, status.longMs / status.shortMs, status.plainMs);
        std::printf("zoom band move over the 10M graph, repainted: %.3f ms; one blit of the whole client: %.3f ms; "
                    "ratio %.2f\n",
                    band.moveMs, band.blitMs, band.moveMs / band.blitMs);

        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        tree.sheets.sheets.clear();
        DestroyWindow(host);
    }
    return 0;
}
