// A cursor move to the painted Values window: 400 channels, one column for
// each of four laps (Main, Reference and two Overlays), over a log of 10
// million samples (25,000 a channel) beside one of 10 thousand (25 a
// channel), in the same run. The values at the cursor are lookups of the
// rows on screen, so the long log should cost no more than 1.5 times the
// short one.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../data/BestTime.h"
#include "../data/HostWindow.h"
#include "../data/WaveSamples.h"
#include "../support/BenchmarkSheet.h"
#include "dataselect/values/CursorValuesControl.h"
#include "dataselect/values/CursorValuesView.h"

namespace {

constexpr int kChannels = 400;
constexpr int kRepeats = 30;
constexpr double kLogEnd = 1000e6;   // 1000 s

struct ValuesSheet {
    CTestData* data = nullptr;
    CCursorValuesControl* values = nullptr;
};

// A sheet of its own with the log's data source and a Values window on
// the host; the four laps of the log as Main, Reference and Overlays.
ValuesSheet MakeSheet(TestTree& tree, HWND host, const wchar_t* name, CTestLog& log, int samplesPerChannel)
{
    const std::vector<float> wave = WaveSamples(static_cast<size_t>(samplesPerChannel));
    for (int i = 0; i < kChannels; ++i) {
        const std::string channel = "Channel " + std::to_string(i);
        log.Add(channel.c_str(), samplesPerChannel / (kLogEnd / 1e6), wave);
    }
    CRangeGroup* laps = log.Group({{0, 250e6}, {250e6, 500e6}, {500e6, 750e6}, {750e6, 1000e6}});
    BenchmarkSheet page(tree, name);
    CWorksheet* worksheet = page.sheet;
    ValuesSheet sheet;
    sheet.data = page.data;
    sheet.data->SetMain({laps->GetRanges()[0]});
    sheet.data->SetReference({laps->GetRanges()[1]});
    sheet.data->SetOverlay({laps->GetRanges()[2], laps->GetRanges()[3]});
    sheet.values = new CCursorValuesControl(nullptr);
    sheet.values->AddRef();
    sheet.values->SetName(L"Values");
    worksheet->AddControl(sheet.values);
    worksheet->SetDataSourceName(FormatString(L"Book:%s:Data", name));
    sheet.values->CreateWindowIn(host);
    ::MoveWindow(sheet.values->GetWindow(), 0, 0, 600, 800, TRUE);
    return sheet;
}

// Cursor moves through the port, each painted at once; the best time of one.
double MoveAndPaint(ValuesSheet& sheet)
{
    ::ShowWindow(sheet.values->GetWindow(), SW_SHOW);
    for (int round = 0; round < 20; ++round) {
        PumpPending();
        ::Sleep(5);
    }
    int step = 0;
    const double best = BestMilliseconds(
        [&] {
            sheet.data->SharedCursor()->SetTime(250e6 * ((++step % 97) + 1) / 100.0);
            sheet.data->cursor.SetValue(nullptr, sheet.data->SharedCursor());
            PumpPending();
            ::GdiFlush();
        },
        kRepeats);
    ::ShowWindow(sheet.values->GetWindow(), SW_HIDE);
    return best;
}

} // namespace

int main()
{
    GraphLibraries libraries;
    {
        TestTree tree;
        HWND host = BenchmarkHostWindow(600, 800);
        CTestLog longLog(kLogEnd), shortLog(kLogEnd);
        ValuesSheet longSheet = MakeSheet(tree, host, L"Long", longLog, 10000000 / kChannels);
        ValuesSheet shortSheet = MakeSheet(tree, host, L"Short", shortLog, 10000 / kChannels);
        const double longMove = MoveAndPaint(longSheet);
        const double shortMove = MoveAndPaint(shortSheet);
        const int rows = static_cast<int>(longSheet.values->GetRows().size());
        const int columns = static_cast<int>(longSheet.values->GetColumns().size());
        std::printf("Values window, %d rows x %d columns, cursor move and paint: 10 M samples %.3f ms, "
                    "10 k samples %.3f ms, ratio %.2f (goal <= 1.5)\n",
                    rows, columns, longMove, shortMove, longMove / shortMove);
        for (ValuesSheet* sheet : {&longSheet, &shortSheet}) {
            sheet->values->Terminate();
            sheet->values->Release();
        }
        ::DestroyWindow(host);
    }
    return 0;
}
