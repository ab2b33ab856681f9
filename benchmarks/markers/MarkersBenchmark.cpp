// Times, in one run, each beside a plain loop doing the same work on bare
// vectors:
//  (a) the beacon marker rule and a lap rule (one script per lap) over a
//      3-hour log with 201 beacons (200 laps); the baseline reads the beacon
//      array's sample times and pairs them into laps;
//  (b) a lap rule over 10,000 beacon markers placed in a log; the baseline
//      pairs the 10,000 marker times into named laps;
//  (c) the start-of-run rule over the 3-hour log's speed (a saw-tooth, so
//      the walk back from the peak reaches the log's start); the baseline
//      makes three SSE2 passes over the logged words held in memory: their
//      maximum, the count above a tenth of it, and back to the first zero.
// Prints the times and the ratios (rule time / loop time).
#include <windows.h>
#include <emmintrin.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/BenchmarkDataContext.h"
#include "BenchmarkFiles.h"
#include "BestTime.h"
#include "LdTestFile.h"
#include "LdTestUnits.h"
#include "core/AppContext.h"
#include "core/tstring.h"
#include "data/Channel.h"
#include "data/ChannelProfile.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DataTypeRegistry.h"
#include "data/IDataArray.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "markers/rules/BeaconMarkerRule.h"
#include "markers/rules/RangeCondition.h"
#include "markers/rules/RangeRule.h"
#include "markers/rules/StartOfRun.h"

namespace {

constexpr int kSeconds = 3 * 3600;
constexpr int kRate = 10;
constexpr int kBeacons = 201;
constexpr int kLapSeconds = 53;
constexpr int kMarkers = 10000;
constexpr int kRepeats = 5;
const wchar_t* const kLapScript = L"nn = nn + 1; result = CreateOffsetRange(\"Lap $(nn)\", \"L$(nn)\");";

volatile size_t g_sink;   // keeps results alive

void Report(const char* name, double ruleMs, double loopMs)
{
    std::printf("%-52s %10.3f ms %10.3f ms %9.1fx\n", name, ruleMs, loopMs, ruleMs / loopMs);
}

LdTestChannel Channel(int16_t id, const char* name, std::vector<int16_t> samples)
{
    LdTestChannel c;
    c.id = id;
    c.name = name;
    c.rate = kRate;
    c.samples = std::move(samples);
    return c;
}

std::vector<int16_t> SpeedWords()
{
    std::vector<int16_t> speed(kSeconds * kRate);
    for (size_t i = 0; i < speed.size(); ++i) speed[i] = static_cast<int16_t>(i % 2000);
    return speed;
}

// The floor of any start-of-run search over the words: three passes.
size_t ThreePasses(const std::vector<int16_t>& words)
{
    const size_t count = words.size() & ~size_t{7};
    __m128i high = _mm_set1_epi16(INT16_MIN);
    for (size_t i = 0; i < count; i += 8)
        high = _mm_max_epi16(high, _mm_loadu_si128(reinterpret_cast<const __m128i*>(words.data() + i)));
    alignas(16) int16_t highs[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(highs), high);
    const __m128i threshold = _mm_set1_epi16(static_cast<int16_t>(*std::max_element(highs, highs + 8) / 10));
    size_t above = 0;
    for (size_t i = 0; i < count; i += 8) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words.data() + i));
        above += static_cast<size_t>(__builtin_popcount(_mm_movemask_epi8(_mm_cmpgt_epi16(w, threshold)))) / 2;
    }
    size_t zero = count;
    const __m128i zeros = _mm_setzero_si128();
    for (size_t i = count; i >= 8; i -= 8) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words.data() + i - 8));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(w, zeros))) zero = i - 8;
    }
    return above + zero;
}

bool WriteLog(const std::wstring& path)
{
    std::vector<int16_t> beacon(kSeconds * kRate, 0);
    for (int k = 0; k < kBeacons; ++k) {
        const std::vector<int16_t> words = BeaconWords(static_cast<uint32_t>(k + 1), 250, 1);
        std::copy(words.begin(), words.end(), beacon.begin() + (k + 1) * kLapSeconds * kRate);
    }
    LdTestLog log;
    log.channels = {Channel(1, "Speed", SpeedWords()), Channel(110, "Beacon", std::move(beacon))};
    return WriteFileBytes(path, LdTestFile(log).Bytes());
}

std::unique_ptr<CRangeRule> LapRule()
{
    auto rule = std::make_unique<CRangeRule>(L"Laps");
    rule->AddMarkerGroup(L"Beacons");
    rule->AddCondition(std::make_unique<CMarkersRangeCondition>(L"BCN", L"BCN", kLapScript));
    return rule;
}

struct PlainLap {
    double start;
    double end;
    std::wstring name;
};

// The plain work: consecutive times paired into named laps.
size_t PairTimes(const std::vector<double>& times)
{
    std::vector<PlainLap> laps;
    laps.reserve(times.size());
    for (size_t i = 1; i < times.size(); ++i) {
        tstring name;
        name.Format(L"Lap %d", static_cast<int>(i));
        laps.push_back({times[i - 1], times[i], name});
    }
    return laps.size();
}

std::vector<double> BeaconTimes(CDataLayer* layer)
{
    std::vector<double> times;
    CChannel* channel = layer->FindChannel(CQualifiedName("Beacon (Internal)"));
    IDataArray* array = nullptr;
    if (!channel || channel->GetDataArray(nullptr, &array) != 0 || !array) return times;
    for (uint32_t i = 0; i < array->GetCount(); ++i) times.push_back(array->GetSampleTime(i));
    array->Release();
    return times;
}

}  // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    BenchmarkDataContext context;

    const std::wstring folder = BenchmarkFolder(L"vexlo-markers-benchmark");
    const std::wstring path = folder + L"\\laps.ld";
    if (!WriteLog(path)) {
        std::printf("could not write %ls\n", path.c_str());
        return 1;
    }
    int result = 0;
    {
        CDataSource source;
        if (!OpenBenchmarkLog(source, context.profile, path)) {
            std::printf("could not open %ls\n", path.c_str());
            return 1;
        }
        CDataLayer* layer = source.GetLayer(tstring());
        CMarkerBlock* markers = layer->GetMarkerBlock();
        CBeaconMarkerRule beacons;
        std::unique_ptr<CRangeRule> laps = LapRule();
        int made = 0;
        const double ruleMs = BestMilliseconds(
            [&] {
                beacons.Apply(markers);
                made = laps->Apply(layer->GetRangeBlock(), nullptr, L"Log", L"Log");
            },
            kRepeats);
        const double loopMs = BestMilliseconds([&] { g_sink = PairTimes(BeaconTimes(layer)); }, kRepeats);
        std::printf("3-hour log: %d beacon markers, %d laps\n",
                    static_cast<int>(markers->FindGroup(L"Beacons")->GetMarkers().size()), made);
        Report("beacon markers and laps, 3-hour log", ruleMs, loopMs);
        if (made != kBeacons - 1) result = 1;

        CAutoDetectSOR start(L"Runs");
        start.SetChannelName(L"Speed");
        int found = 0;
        const double startMs = BestMilliseconds([&] { found = start.Apply(markers); }, kRepeats);
        const std::vector<int16_t> words = SpeedWords();
        const double passesMs = BestMilliseconds([&] { g_sink = ThreePasses(words); }, kRepeats);
        std::printf("start of run found: %d\n", found);
        Report("start of run over the 3-hour log's speed", startMs, passesMs);

        // 10,000 beacon markers placed by hand, one second apart.
        CMarkerGroup* group = markers->GetOrCreateGroup(L"Beacons");
        group->DeleteAllMarkers();
        group->SetModified(true);   // the beacon rule leaves it alone now
        std::vector<std::unique_ptr<CMarker>> placed;
        std::vector<double> times;
        for (int i = 0; i < kMarkers; ++i) {
            std::unique_ptr<CMarker> marker = markers->GetOriginMarker()->CreateChild(1e6 * (i + 1));
            marker->SetClassName(L"BCN");
            marker->SetChannelBlock(layer->GetChannelBlock());
            placed.push_back(std::move(marker));
            times.push_back(1e6 * (i + 1));
        }
        group->AddMarkers(std::move(placed), false);
        const double scriptMs = BestMilliseconds(
            [&] { made = laps->Apply(layer->GetRangeBlock(), nullptr, L"Log", L"Log"); }, kRepeats);
        const double pairMs = BestMilliseconds([&] { g_sink = PairTimes(times); }, kRepeats);
        std::printf("%d markers: %d laps\n", kMarkers, made);
        Report("range script over 10,000 markers", scriptMs, pairMs);
        if (made != kMarkers - 1) result = 1;
    }
    return result;
}
