// Writes the reference lap of a 12 km lap whose distance channel holds a
// million samples (1000 Hz over 1000 s), beside one plain pass over the same
// distance samples (their sum), measured in the same run with the arrays
// already loaded. Prints both times and their ratio:
//   scripts/wine-run.sh build/benchmarks/data/reflap_benchmark.exe
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../support/BenchmarkDataContext.h"
#include "BestTime.h"
#include "LdTestFile.h"
#include "LdTestUnits.h"
#include "core/AppContext.h"
#include "data/ChannelProfile.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DataTypeRegistry.h"
#include "data/IDataArray.h"
#include "data/ldfile/RefLapExporter.h"
#include "data/markers/Range.h"

namespace {

constexpr int kRate = 1000;
// A million samples at 1000 Hz give the lap its 1000 s.
constexpr int kSamples = 1000000;
constexpr double kMetres = 12000;
constexpr int kRepeats = 5;

volatile double g_sink;

// Half-metre raw steps: 12 km fit the 16-bit samples.
LdTestChannel HalfMetres(int16_t id, const char* name)
{
    LdTestChannel channel;
    channel.id = id;
    channel.name = name;
    channel.unit = "m";
    channel.rate = kRate;
    channel.divisor = 2;
    channel.samples.resize(kSamples);
    // Dividing by kSamples - 1 puts the last sample exactly on the full distance: i = 999999 gives
    // 24000. The 2.0 makes the product a double, and the cast drops the fraction, so i = 499999
    // gives 11999.988, stored as 11999, or 5999.5 m. Neighbouring samples often repeat a value,
    // but none falls below the one before.
    for (int i = 0; i < kSamples; ++i)
        channel.samples[static_cast<size_t>(i)] = static_cast<int16_t>(2.0 * kMetres * i / (kSamples - 1));
    return channel;
}

} // namespace

int main()
{
    BenchmarkDataContext context;
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    const std::wstring log = std::wstring(folder) + L"reflap_benchmark.ld";
    const std::wstring out = std::wstring(folder) + L"reflap_benchmark.td1";
    {
        // The file's bytes live only in this block, so they are freed, and the handle closed,
        // before the log is opened and timed.
        LdTestLog test;
        test.venue = "Ridge";
        test.channels = {HalfMetres(1, "Lap Distance"), HalfMetres(2, "Corr Dist")};
        const std::string bytes = LdTestFile(test).Bytes();
        HANDLE file = ::CreateFileW(log.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        ::CloseHandle(file);
    }
    // Stays 1 unless the distance array is found and every timed export succeeds.
    int result = 1;
    {
        // The source lives in its own block so that it is gone before the log is deleted below.
        CDataSource source;
        // A failure at any step passes a null pointer down the chain, so the one test of distances
        // covers them all.
        CDataLayer* layer = OpenBenchmarkLog(source, context.profile, log) ? source.GetLayer(L"") : nullptr;
        CRange* lap = layer ? layer->GetAllRange() : nullptr;
        IFloatDataArray* distances = lap ? lap->GetDistanceArray() : nullptr;
        if (distances) {
            CRefLapExporter exporter(lap);
            exporter.Write(out);   // loads every array the export reads
            const double plain = BestMilliseconds(
                [&] {
                    float* values = nullptr;
                    uint32_t count = 0;
                    distances->GetBuffer(&values, nullptr, &count);
                    double sum = 0;
                    for (uint32_t i = 0; i < count; ++i) sum += values[i];
                    distances->SetModified(values, 0);
                    // The volatile store keeps the compiler from dropping the loop as unused work.
                    g_sink = sum;
                },
                kRepeats);
            const double length = BestMilliseconds([&] { g_sink = exporter.GetLapLength(); }, kRepeats);
            bool written = true;
            // Write stands before the && so that each repeat does the full export even after a
            // failure; one failure still leaves written false to the end.
            const double export_ = BestMilliseconds([&] { written = exporter.Write(out) && written; }, kRepeats);
            std::printf("reference lap of %.0f m from %u distance samples: %.2f ms (%s)\n", kMetres,
                        distances->GetCount(), export_, written ? "written" : "FAILED");
            std::printf("  of which the lap length from Lap Distance:      %.2f ms\n", length);
            std::printf("one plain pass over the distance samples:        %.2f ms\n", plain);
            std::printf("ratio: %.2f\n", plain > 0 ? export_ / plain : 0.0);
            // Released while the source is still open, after the last use of the array in the
            // printing above.
            distances->Release();
            result = written ? 0 : 1;
        } else {
            std::printf("the log could not be read\n");
        }
    }
    ::DeleteFileW(log.c_str());
    ::DeleteFileW(out.c_str());
    return result;
}
