// Reports over logs of laps, at two sizes in one run, so that how their time
// grows shows beside the time itself:
// - a section-times report of 20 sections per lap, generated and laid out,
//   over 1,000, 4,000 and 16,000 laps: the growth from each to the next
//   (also of the generation without its progress screen, the sizes timed in
//   turn) against the 4 of a time linear in laps x sections, and the 4,000 laps
//   against their goal of 0.5 s. Its figures are checked equal to those of a plain loop
//   that finds each lap's sections from the boundary times and works out
//   every figure the report shows (section times, row bests, near-best
//   bands, the rolling best run, lap totals and the fastest lap, the best
//   and rolling best totals), whose time is printed beside;
// - a channel report of 20 channels with all 8 formulas, generated and laid
//   out, over 1,000, 4,000 and 16,000 laps: the growth from each to the next
//   (the sizes timed in turn) against the 4 of a time linear in channels x
//   formulas x laps and
//   against the growth of its plain loop on this machine, whose memory
//   makes even that loop grow faster than the laps. The plain loop: one pass
//   per channel and lap for the sum, the extremes and their times, the
//   largest magnitude and its time, the end values and the running mean,
//   and a second for the squared deviations from it, run over one, two,
//   four and eight laps at a time, and with AVX2 over eight or sixteen laps
//   a vector lane each (checked to give the same bits; the best of all is
//   printed); and the same report shown first in a table that held a
//   smaller one;
// - the progress screen's start, updates and close on their own;
// - a repaint after scrolling the table, whose text measurements are counted
//   (there should be none).
// Goals: each report's growth near 4; the 4,000 laps' section times within
// 500 ms.
#include <windows.h>

#include <immintrin.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "../../tests/reports/ReportLog.h"
#include "../data/BestTime.h"
#include "core/AppContext.h"
#include "core/CoreLibrary.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "data/DataLibrary.h"
#include "display/DisplayLibrary.h"
#include "frame/fonts/VxlFontMgr.h"
#include "platform/PlatformLibrary.h"
#include "reports/ChanReportGen.h"
#include "reports/ReportProfile.h"
#include "reports/SectionTimesReportGen.h"
#include "reports/table/ReportTable.h"
#include "ui/UiLibrary.h"
#include "ui/screens/VxlProgressScreen.h"

namespace {

constexpr int kRepeats = 3;
constexpr int kLapCount = 1000;        // the smaller log; the larger has four times as many
constexpr int kGrowth = 4;
constexpr int kSectionCount = 20;
constexpr int kChannels = 20;
constexpr double kRate = 20.0;         // samples per second
constexpr double kLapSeconds = 10.0;   // 200 samples a lap
constexpr double kSectionTimesGoalMs = 500.0;

const CReportProfileRules kCircuit(CReportProfileRules::Kind::Circuit);

double Show(CVxlReportTable& table, CReportResults& results)
{
    table.BeginUpdate();
    table.Clear();
    results.BuildTable(table);
    table.EndUpdate();
    return 0.0;
}

// The figures of a channel over lanes laps from the first, at once; each
// lap's figures as the report's formulas define them: extremes (first of
// equals, with their times), sum and mean over the lap's samples and both
// ends; the largest magnitude over the samples before the end one; the
// standard deviation from a running float mean and squared deviations
// summed in double. Eight figures and three times per lap.
template <int kLanes>
void LapFigures(const float* v, size_t perLap, int firstLap, float* out, double* outTimes, double period)
{
    double sum[kLanes], squares[kLanes];
    float lo[kLanes], hi[kLanes], big[kLanes], mean[kLanes];
    size_t loAt[kLanes], hiAt[kLanes], bigAt[kLanes], a[kLanes];
    for (int l = 0; l < kLanes; ++l) {
        a[l] = (firstLap + l) * perLap;
        sum[l] = squares[l] = 0;
        lo[l] = FLT_MAX, hi[l] = -FLT_MAX, big[l] = -FLT_MIN, mean[l] = 0.0f;
        loAt[l] = hiAt[l] = bigAt[l] = a[l];
    }
    for (size_t j = 0; j < perLap; ++j) {
        const float k = float(j);
        for (int l = 0; l < kLanes; ++l) {
            const size_t i = a[l] + j;
            const float x = v[i];
            sum[l] += x;
            if (x < lo[l]) lo[l] = x, loAt[l] = i;
            if (x > hi[l]) hi[l] = x, hiAt[l] = i;
            if (std::fabs(x) > big[l]) big[l] = std::fabs(x), bigAt[l] = i;
            mean[l] = mean[l] * k / (k + 1.0f) + x / (k + 1.0f);
        }
    }
    for (size_t j = 0; j < perLap; ++j)
        for (int l = 0; l < kLanes; ++l) {
            const double d = double(v[a[l] + j]) - mean[l];
            squares[l] += d * d;
        }
    for (int l = 0; l < kLanes; ++l) {
        const size_t b = a[l] + perLap;
        sum[l] += v[b];
        if (v[b] < lo[l]) lo[l] = v[b], loAt[l] = b;
        if (v[b] > hi[l]) hi[l] = v[b], hiAt[l] = b;
        const double n = double(perLap);
        float* o = out + l * 8;
        o[0] = float(sum[l] / (n + 1));
        o[1] = lo[l];
        o[2] = hi[l];
        o[3] = big[l];
        o[4] = v[a[l]];
        o[5] = v[b];
        o[6] = v[b] - v[a[l]];
        o[7] = float(std::sqrt(squares[l] / (n - 1)));
        double* t = outTimes + l * 3;
        t[0] = loAt[l] * period;
        t[1] = hiAt[l] * period;
        t[2] = bigAt[l] * period;
    }
}

// A sample of each of eight laps, perLap samples apart.
__attribute__((target("avx2"))) inline __m256 EightLaps(const float* p, size_t perLap)
{
    return _mm256_setr_ps(p[0], p[perLap], p[2 * perLap], p[3 * perLap], p[4 * perLap], p[5 * perLap], p[6 * perLap],
                          p[7 * perLap]);
}

// The same figures for 8 x kVectors laps at once, one lap per lane of an
// AVX2 vector (a sample of each lap loaded into the lanes), each lane's
// arithmetic that of the loop above, in its order: the same bits come out.
// Vectors of laps side by side overlap their chains of divisions.
template <int kVectors>
__attribute__((target("avx2"))) void LapFiguresAvx2(const float* v, size_t perLap, int firstLap, float* out,
                                                    double* outTimes, double period)
{
    constexpr int kLanes = 8 * kVectors;
    const float* base = v + size_t(firstLap) * perLap;
    __m256d sum[kVectors][2], squares[kVectors][2];
    __m256 lo[kVectors], hi[kVectors], big[kVectors], mean[kVectors];
    __m256i loAt[kVectors], hiAt[kVectors], bigAt[kVectors];
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    for (int g = 0; g < kVectors; ++g) {
        sum[g][0] = sum[g][1] = squares[g][0] = squares[g][1] = _mm256_setzero_pd();
        lo[g] = _mm256_set1_ps(FLT_MAX), hi[g] = _mm256_set1_ps(-FLT_MAX), big[g] = _mm256_set1_ps(-FLT_MIN);
        mean[g] = _mm256_setzero_ps();
        loAt[g] = hiAt[g] = bigAt[g] = _mm256_setzero_si256();
    }
    for (size_t j = 0; j < perLap; ++j) {
        const float k = float(j);
        const __m256 kv = _mm256_set1_ps(k), next = _mm256_set1_ps(k + 1.0f);
        const __m256i at = _mm256_set1_epi32(int(j));
        for (int g = 0; g < kVectors; ++g) {
            const __m256 x = EightLaps(base + j + size_t(g) * 8 * perLap, perLap);
            sum[g][0] = _mm256_add_pd(sum[g][0], _mm256_cvtps_pd(_mm256_castps256_ps128(x)));
            sum[g][1] = _mm256_add_pd(sum[g][1], _mm256_cvtps_pd(_mm256_extractf128_ps(x, 1)));
            const __m256 below = _mm256_cmp_ps(x, lo[g], _CMP_LT_OQ);
            lo[g] = _mm256_blendv_ps(lo[g], x, below);
            loAt[g] = _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(loAt[g]), _mm256_castsi256_ps(at), below));
            const __m256 above = _mm256_cmp_ps(x, hi[g], _CMP_GT_OQ);
            hi[g] = _mm256_blendv_ps(hi[g], x, above);
            hiAt[g] = _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(hiAt[g]), _mm256_castsi256_ps(at), above));
            const __m256 size = _mm256_and_ps(x, magnitude);
            const __m256 larger = _mm256_cmp_ps(size, big[g], _CMP_GT_OQ);
            big[g] = _mm256_blendv_ps(big[g], size, larger);
            bigAt[g] = _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(bigAt[g]), _mm256_castsi256_ps(at), larger));
            mean[g] = _mm256_add_ps(_mm256_div_ps(_mm256_mul_ps(mean[g], kv), next), _mm256_div_ps(x, next));
        }
    }
    __m256d meanWide[kVectors][2];
    for (int g = 0; g < kVectors; ++g) {
        meanWide[g][0] = _mm256_cvtps_pd(_mm256_castps256_ps128(mean[g]));
        meanWide[g][1] = _mm256_cvtps_pd(_mm256_extractf128_ps(mean[g], 1));
    }
    for (size_t j = 0; j < perLap; ++j)
        for (int g = 0; g < kVectors; ++g) {
            const __m256 x = EightLaps(base + j + size_t(g) * 8 * perLap, perLap);
            const __m256d d0 = _mm256_sub_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(x)), meanWide[g][0]);
            const __m256d d1 = _mm256_sub_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(x, 1)), meanWide[g][1]);
            squares[g][0] = _mm256_add_pd(squares[g][0], _mm256_mul_pd(d0, d0));
            squares[g][1] = _mm256_add_pd(squares[g][1], _mm256_mul_pd(d1, d1));
        }
    double sums[kLanes], squareSums[kLanes];
    float los[kLanes], his[kLanes], bigs[kLanes], means[kLanes];
    int loAts[kLanes], hiAts[kLanes], bigAts[kLanes];
    for (int g = 0; g < kVectors; ++g) {
        _mm256_storeu_pd(sums + 8 * g, sum[g][0]), _mm256_storeu_pd(sums + 8 * g + 4, sum[g][1]);
        _mm256_storeu_pd(squareSums + 8 * g, squares[g][0]), _mm256_storeu_pd(squareSums + 8 * g + 4, squares[g][1]);
        _mm256_storeu_ps(los + 8 * g, lo[g]), _mm256_storeu_ps(his + 8 * g, hi[g]), _mm256_storeu_ps(bigs + 8 * g, big[g]);
        _mm256_storeu_ps(means + 8 * g, mean[g]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(loAts + 8 * g), loAt[g]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(hiAts + 8 * g), hiAt[g]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bigAts + 8 * g), bigAt[g]);
    }
    for (int l = 0; l < kLanes; ++l) {
        const size_t a = (firstLap + l) * perLap, b = a + perLap;
        size_t loIndex = a + loAts[l], hiIndex = a + hiAts[l];
        double s = sums[l] + v[b];
        float low = los[l], high = his[l];
        if (v[b] < low) low = v[b], loIndex = b;
        if (v[b] > high) high = v[b], hiIndex = b;
        const double n = double(perLap);
        float* o = out + l * 8;
        o[0] = float(s / (n + 1));
        o[1] = low;
        o[2] = high;
        o[3] = bigs[l];
        o[4] = v[a];
        o[5] = v[b];
        o[6] = v[b] - v[a];
        o[7] = float(std::sqrt(squareSums[l] / (n - 1)));
        double* t = outTimes + l * 3;
        t[0] = loIndex * period;
        t[1] = hiIndex * period;
        t[2] = (a + bigAts[l]) * period;
    }
}

// The figures a section-times report shows: section times lap by lap
// (laps are columns, sections rows), the best of each row, the times of the
// rolling best run of one lap's worth of sections, the near-best band of
// each time (-1 for none), the lap totals with the fastest one, and the
// totals of the best and rolling best columns.
struct SectionTimesFigures {
    SectionTimesFigures(int sections, int laps)
        : sections(sections), times(size_t(sections) * laps), band(times.size()), lapTotal(laps), best(sections),
          rolling(sections)
    {
    }
    bool operator==(const SectionTimesFigures&) const = default;

    int sections;
    std::vector<double> times;   // lap by lap, each lap's sections in order
    std::vector<int> band;
    std::vector<double> lapTotal;
    std::vector<double> best;
    std::vector<double> rolling;
    size_t rollingStart = 0;     // the run's first time in times
    int fastestLap = -1;
    double bestTotal = 0.0;
    double rollingTotal = 0.0;
};

double TimeOf(const CRptResult* cell) { return cell ? cell->GetTimeValue() : NAN; }

SectionTimesFigures ReadSectionTimes(CReportResults& results, int sections, int laps)
{
    SectionTimesFigures figures(sections, laps);
    const CRptMatrix& body = results.GetBody();
    figures.rollingStart = SIZE_MAX;
    for (int lap = 0; lap < laps; ++lap) {
        for (int s = 0; s < sections; ++s) {
            const size_t i = size_t(lap) * sections + s;
            const CRptResult* cell = body.At(s, lap);
            figures.times[i] = TimeOf(cell);
            figures.band[i] = -1;
            if (cell && (cell->GetFlags() & reports::kMarkNearMinimum)) figures.band[i] = cell->GetColor() == RGB(0, 200, 0) ? 0 : 1;
            if (cell && (cell->GetFlags() & reports::kMarkRollingMinimum)) figures.rollingStart = std::min(figures.rollingStart, i);
        }
        const CRptResult* total = results.GetTotals().At(0, lap);
        figures.lapTotal[lap] = TimeOf(total);
        if (total && (total->GetFlags() & reports::kMarkFastestTotal)) figures.fastestLap = lap;
    }
    for (int s = 0; s < sections; ++s) {
        figures.best[s] = TimeOf(results.GetSummaries().At(s, 0));
        figures.rolling[s] = TimeOf(results.GetSummaries().At(s, 1));
    }
    figures.bestTotal = TimeOf(results.GetSummaryTotals().At(0, 0));
    figures.rollingTotal = TimeOf(results.GetSummaryTotals().At(0, 1));
    return figures;
}

double StoredTime(CMarker* marker)
{
    double time = 0.0;
    marker->GetTime(time);
    return time;
}

// The section-times figures straight from the boundary times: each lap's
// sections found by one walk over the sections in time order (cut to the
// lap where they stick out), into storage reused from run to run. Rows are
// the sections' places in their lap; the bands are the track profiles'
// 1 % and 2 %; the rolling best sums every run afresh, first of equals.
class SectionTimesPlain {
public:
    SectionTimesPlain(int sections, int laps) : m_figures(sections, laps) {}

    void Run(double origin, const std::vector<double>& lapStart, const std::vector<double>& lapEnd,
             const std::vector<double>& sectionStart, const std::vector<double>& sectionEnd)
    {
        SectionTimesFigures& f = m_figures;
        const int rows = f.sections;
        const size_t laps = lapStart.size();
        const size_t count = sectionStart.size();
        size_t next = 0;
        for (size_t lap = 0; lap < laps; ++lap) {
            const double a = lapStart[lap] + origin, b = lapEnd[lap] + origin;
            while (next < count && sectionEnd[next] + origin <= a) ++next;
            double* times = &f.times[lap * rows];
            double total = 0.0;
            int row = 0;
            size_t k = next;
            for (; k < count && sectionStart[k] + origin < b && row < rows; ++k, ++row) {
                const double t = std::min(sectionEnd[k] + origin, b) - std::max(sectionStart[k] + origin, a);
                times[row] = t;
                total += t;
            }
            // A section running past the lap's end begins the next lap too.
            next = k > next && sectionEnd[k - 1] + origin > b ? k - 1 : k;
            f.lapTotal[lap] = total;
        }
        f.fastestLap = 0;
        for (size_t lap = 1; lap < laps; ++lap)
            if (f.lapTotal[lap] < f.lapTotal[f.fastestLap]) f.fastestLap = int(lap);
        m_bestLap.assign(rows, 0);
        for (size_t lap = 1; lap < laps; ++lap)
            for (int r = 0; r < rows; ++r)
                if (f.times[lap * rows + r] < f.times[m_bestLap[r] * rows + r]) m_bestLap[r] = lap;
        f.bestTotal = 0.0;
        for (int r = 0; r < rows; ++r) {
            f.best[r] = f.times[m_bestLap[r] * rows + r];
            f.bestTotal += f.best[r];
        }
        for (size_t lap = 0; lap < laps; ++lap)
            for (int r = 0; r < rows; ++r) {
                const size_t i = lap * rows + r;
                const double m = f.best[r], t = f.times[i];
                f.band[i] = lap == m_bestLap[r] ? -1 : m + m * 10 / 1000.0 >= t ? 0 : m + m * 20 / 1000.0 >= t ? 1 : -1;
            }
        double rollingBest = DBL_MAX;
        for (size_t s = 0; s + rows <= f.times.size(); ++s) {
            double sum = 0.0;
            for (int i = 0; i < rows; ++i) sum += f.times[s + i];
            if (sum < rollingBest) rollingBest = sum, f.rollingStart = s;
        }
        f.rollingTotal = 0.0;
        for (int i = 0; i < rows; ++i) f.rolling[(f.rollingStart + i) % rows] = f.times[f.rollingStart + i];
        for (int r = 0; r < rows; ++r) f.rollingTotal += f.rolling[r];
    }
    const SectionTimesFigures& Figures() const { return m_figures; }

private:
    SectionTimesFigures m_figures;
    std::vector<size_t> m_bestLap;
};

// A log of laps of kSectionCount sections of varying length, and kChannels
// channels sampled over it unless only its sections are wanted.
struct LapLog {
    explicit LapLog(int lapCount, bool withChannels = true) : lapCount(lapCount), log(lapCount * kLapSeconds + 100.0)
    {
        CMarker* outing = log.Outing(0.0);
        std::vector<std::vector<double>> sections(lapCount, std::vector<double>(kSectionCount));
        for (int lap = 0; lap < lapCount; ++lap)
            for (int s = 0; s < kSectionCount; ++s)
                sections[lap][s] = (kLapSeconds / kSectionCount) * (1.0 + 0.01 * ((lap * 7 + s * 3) % 11 - 5));
        // Laps of exactly kLapSeconds keep the channel samples aligned.
        for (auto& lap : sections) {
            double sum = 0;
            for (double s : lap) sum += s;
            lap.back() += kLapSeconds - sum;
        }
        laps = log.AddLaps(outing, 0.0, sections, 1);
        if (!withChannels) return;
        const size_t samples = static_cast<size_t>(lapCount * kLapSeconds * kRate) + 1;
        channels.assign(kChannels, std::vector<float>(samples));
        for (int c = 0; c < kChannels; ++c) {
            for (size_t i = 0; i < samples; ++i)
                channels[c][i] = static_cast<float>(std::sin(0.01 * i * (c + 1)) * 100.0 + c);
            log.Add(ChannelName(c).c_str(), kRate, channels[c], 2);
        }
    }
    static std::string ChannelName(int c) { return "Channel " + std::to_string(c + 1); }

    int lapCount;
    CReportLog log;
    std::vector<CRange*> laps;
    std::vector<std::vector<float>> channels;
};

struct Timing {
    double shown;      // generated and laid out in the table
    double generated;  // generated alone
    double plain;      // the plain loop
    int plainLanes = 1; // the laps at a time of the fastest plain loop (the channel report's)
    double table = 0;  // laid out alone (the channel report's)
    double quiet = 0;  // generated without the progress screen (the section-times report's)
};

// A report generated and laid out in the table, the best of kRepeats; the
// results of the last are kept.
double ShownMilliseconds(CReportGenerator& generator, const std::vector<CRange*>& laps, CVxlReportTable& table,
                         std::unique_ptr<CReportResults>& results)
{
    return BestMilliseconds(
        [&] {
            results = generator.Generate(laps, nullptr);
            Show(table, *results);
        },
        kRepeats);
}

// The channel report of every channel with all formulas.
void AddChannelEntries(CChanReportGen& generator)
{
    generator.SetReportGroup(::kLaps);
    for (int c = 0; c < kChannels; ++c)
        for (const std::string& key : GetStandardFormulaKeys())
            generator.AddChannelEntry(CQualifiedName(LapLog::ChannelName(c).c_str()), key);
}

// The section-times report without its progress screen (a thread and a
// window of its own, whose start costs the same for any report).
class CQuietSectionTimesReportGen : public CSectionTimesReportGen {
public:
    using CSectionTimesReportGen::CSectionTimesReportGen;

protected:
    IVxlProgressScreen* StartProgressScreen() override { return nullptr; }
};

// The section-times report of a log, generated and shown, beside the plain
// loop; false when their figures differ.
bool TimeSectionTimes(LapLog& lapLog, CVxlReportTable& table, Timing& timing)
{
    CSectionTimesReportGen timesReport(nullptr, &kCircuit);
    timesReport.SetReportGroup(::kLaps);
    timesReport.SetRowGroupName(::kSections);
    std::unique_ptr<CReportResults> results;
    timing.shown = ShownMilliseconds(timesReport, lapLog.laps, table, results);
    const SectionTimesFigures reported = ReadSectionTimes(*results, kSectionCount, lapLog.lapCount);

    // The plain loop reads what the report reads: the boundary markers'
    // stored times under their common parent, laps and sections in their
    // groups' order.
    double origin = 0.0;
    lapLog.laps.front()->GetStartMarker()->GetParent()->GetAbsoluteTime(origin);
    std::vector<double> lapStart, lapEnd, sectionStart, sectionEnd;
    for (CRange* lap : lapLog.laps) {
        lapStart.push_back(StoredTime(lap->GetStartMarker()));
        lapEnd.push_back(StoredTime(lap->GetEndMarker()));
    }
    for (CRange* section : lapLog.log.Layer()->GetRangeBlock()->FindRangeGroup(::kSections)->GetRanges()) {
        sectionStart.push_back(StoredTime(section->GetStartMarker()));
        sectionEnd.push_back(StoredTime(section->GetEndMarker()));
    }
    SectionTimesPlain plain(kSectionCount, lapLog.lapCount);
    timing.plain = BestMilliseconds([&] { plain.Run(origin, lapStart, lapEnd, sectionStart, sectionEnd); }, kRepeats);
    if (!(plain.Figures() == reported)) {
        printf("section times, %d laps: the plain loop's figures differ from the report's\n", lapLog.lapCount);
        return false;
    }
    timing.generated = BestMilliseconds([&] { results = timesReport.Generate(lapLog.laps, nullptr); }, kRepeats);
    return true;
}

// Work on each of several logs timed with the logs taken in turn round
// after round, so that a change in the machine's load falls on all alike;
// the best of each. Before each, untimed, what the last left behind is
// cleared away (its cost is that of another log's size).
template <size_t kLogs>
void TimeInTurn(const std::function<void(int log)>& work, double (&best)[kLogs],
                const std::function<void()>& clear = [] {})
{
    constexpr int kRounds = 8;
    std::fill(std::begin(best), std::end(best), 1e300);
    for (int round = 0; round < kRounds; ++round)
        for (int k = 0; k < int(kLogs); ++k) {
            clear();
            best[k] = std::min(best[k], BestMilliseconds([&] { work(k); }, 1));
        }
}

// The section-times report of each log generated without its progress
// screen, the logs in turn.
void TimeQuietSectionTimes(LapLog* const (&logs)[3], Timing (&timings)[3])
{
    CQuietSectionTimesReportGen quiet[3] = {{nullptr, &kCircuit}, {nullptr, &kCircuit}, {nullptr, &kCircuit}};
    for (CQuietSectionTimesReportGen& generator : quiet) {
        generator.SetReportGroup(::kLaps);
        generator.SetRowGroupName(::kSections);
    }
    std::unique_ptr<CReportResults> results;
    double best[3];
    TimeInTurn([&](int k) { results = quiet[k].Generate(logs[k]->laps, nullptr); }, best, [&] { results.reset(); });
    for (int k = 0; k < 3; ++k) timings[k].quiet = best[k];
}

// The channel report's plain loop over every channel and lap, lanes laps at
// a time; the laps past the last whole group one at a time.
void ChannelPlainLoop(const LapLog& lapLog, int lanes, float* out, double* outTimes)
{
    const size_t perLap = static_cast<size_t>(kLapSeconds * kRate);
    const double period = 1e6 / kRate;
    const int laps = lapLog.lapCount;
    const int width = lanes < 0 ? -lanes : lanes;
    for (int c = 0; c < kChannels; ++c) {
        const float* v = lapLog.channels[c].data();
        for (int lap = 0; lap < laps;) {
            const size_t at = size_t(c) * laps + lap;
            float* o = out + at * 8;
            double* t = outTimes + at * 3;
            if (lap + width > laps || width == 1) {
                LapFigures<1>(v, perLap, lap, o, t, period);
                ++lap;
                continue;
            }
            switch (lanes) {
            case 2: LapFigures<2>(v, perLap, lap, o, t, period); break;
            case 4: LapFigures<4>(v, perLap, lap, o, t, period); break;
            case 8: LapFigures<8>(v, perLap, lap, o, t, period); break;
            case -8: LapFiguresAvx2<1>(v, perLap, lap, o, t, period); break;
            default: LapFiguresAvx2<2>(v, perLap, lap, o, t, period); break;
            }
            lap += width;
        }
    }
}

// The channel report of a log, generated and shown, beside the best of its
// plain loops (each checked to give the one-lap loop's bits); false when
// they differ.
bool TimeChannelReport(LapLog& lapLog, CVxlReportTable& table, Timing& timing, bool printLoops)
{
    CChanReportGen channelReport(nullptr, &kCircuit);
    AddChannelEntries(channelReport);
    std::unique_ptr<CReportResults> results;
    timing.shown = ShownMilliseconds(channelReport, lapLog.laps, table, results);
    timing.generated = BestMilliseconds([&] { results = channelReport.Generate(lapLog.laps, nullptr); }, kRepeats);
    // The table alone, each time from results just made (whose texts
    // nothing has asked for yet).
    timing.table = 1e300;
    for (int i = 0; i < kRepeats; ++i) {
        results = channelReport.Generate(lapLog.laps, nullptr);
        timing.table = std::min(timing.table, BestMilliseconds([&] { Show(table, *results); }, 1));
    }

    const size_t cells = size_t(kChannels) * lapLog.lapCount;
    std::vector<float> single(cells * 8), out(cells * 8);
    std::vector<double> singleTimes(cells * 3), outTimes(cells * 3);
    ChannelPlainLoop(lapLog, 1, single.data(), singleTimes.data());
    // Negative lane counts: 8 or 16 laps a vector lane each, with AVX2.
    std::vector<int> laneCounts = {1, 2, 4, 8};
    if (__builtin_cpu_supports("avx2")) laneCounts.insert(laneCounts.end(), {-8, -16});
    timing.plain = 1e300;
    for (int lanes : laneCounts) {
        ChannelPlainLoop(lapLog, lanes, out.data(), outTimes.data());
        if (std::memcmp(single.data(), out.data(), out.size() * sizeof(float)) != 0 ||
            std::memcmp(singleTimes.data(), outTimes.data(), outTimes.size() * sizeof(double)) != 0) {
            printf("channel report's plain loop, %d laps at a time: its figures differ from the one-lap loop's\n", lanes);
            return false;
        }
        const double plain =
            BestMilliseconds([&] { ChannelPlainLoop(lapLog, lanes, out.data(), outTimes.data()); }, kRepeats);
        if (printLoops)
            printf("channel report's plain loop, %s%d lap%s at a time: %.3f ms\n", lanes < 0 ? "AVX2, " : "",
                   lanes < 0 ? -lanes : lanes, lanes == 1 ? "" : "s", plain);
        if (plain < timing.plain) timing.plain = plain, timing.plainLanes = lanes;
    }
    return true;
}

// The channel report of each log generated and shown, and the plain loop
// that was fastest over the smallest, the logs in turn: how the report grows
// beside how a loop that only reads the samples grows on this machine. Each
// log has its report, results and table of its own, as when either is shown
// again and again alone.
template <size_t kLogs>
void TimeChannelGrowth(LapLog* const (&logs)[kLogs], HWND parent, int lanes, double (&shown)[kLogs],
                       double (&plain)[kLogs])
{
    std::unique_ptr<CChanReportGen> reports[kLogs];
    CVxlReportTable tables[kLogs];
    for (size_t k = 0; k < kLogs; ++k) {
        reports[k] = std::make_unique<CChanReportGen>(nullptr, &kCircuit);
        AddChannelEntries(*reports[k]);
        tables[k].CreateTable(parent);
        ::MoveWindow(tables[k].m_hWnd, 0, 0, 780, 560, TRUE);
    }
    std::unique_ptr<CReportResults> results[kLogs];
    TimeInTurn(
        [&](int k) {
            results[k] = reports[k]->Generate(logs[k]->laps, nullptr);
            Show(tables[k], *results[k]);
        },
        shown);
    for (CVxlReportTable& table : tables) table.DestroyWindow();
    std::vector<float> out(size_t(kChannels) * logs[kLogs - 1]->lapCount * 8);
    std::vector<double> outTimes(size_t(kChannels) * logs[kLogs - 1]->lapCount * 3);
    TimeInTurn([&](int k) { ChannelPlainLoop(*logs[k], lanes, out.data(), outTimes.data()); }, plain);
}

// The progress screen alone: shown, five of the generator's steps (a text
// and a new position) 10 ms apart as work would space them, closed.
void TimeProgressScreen(HWND parent)
{
    double start = 1e300, steps = 1e300, close = 1e300;
    for (int i = 0; i < kRepeats; ++i) {
        CVxlProgressScreen* screen = nullptr;
        start = std::min(start, BestMilliseconds(
                                    [&] {
                                        screen = new CVxlProgressScreen(parent);
                                        screen->Start();
                                        screen->SetRange(0, kLapCount);
                                    },
                                    1));
        double spent = 0.0;
        for (int k = 1; k <= 5; ++k) {
            ::Sleep(10);
            spent += BestMilliseconds(
                [&] {
                    screen->SetText(k % 2 ? L"Generating Times for 'Lap 1'" : L"Generating Times for 'Lap 2'");
                    screen->SetPos(k * 100);
                },
                1);
        }
        steps = std::min(steps, spent);
        close = std::min(close, BestMilliseconds([&] { screen->Close(); }, 1));
    }
    printf("progress screen: start %.1f ms, five steps %.2f ms, close %.1f ms\n", start, steps, close);
}

} // namespace

int main()
{
    platform::PlatformInitialise();
    CoreInitialise();
    UiInitialise();
    DataInitialise();
    DisplayInitialise();
    GetAppContext()->SetFontMgr(new CVxlFontMgr);
    RegisterReportTableFonts();
    {
        HWND parent = ::CreateWindowExW(0, L"STATIC", L"reports", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                                        0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        CVxlReportTable table;
        table.CreateTable(parent);
        ::MoveWindow(table.m_hWnd, 0, 0, 780, 560, TRUE);

        LapLog small(kLapCount), large(kLapCount * kGrowth);
        // Section times at three sizes, the largest with no channels.
        {
            LapLog largest(kLapCount * kGrowth * kGrowth, false);
            LapLog* const logs[3] = {&small, &large, &largest};
            Timing times[3];
            for (int k = 0; k < 3; ++k)
                if (!TimeSectionTimes(*logs[k], table, times[k])) return 1;
            TimeQuietSectionTimes(logs, times);
            for (int k = 0; k < 3; ++k) {
                const LapLog& log = *logs[k];
                printf("section times, %d laps x %d sections: report %.1f ms (generation %.1f ms, without the progress "
                   "screen %.1f ms), plain loop %.3f ms, ratio %.1f\n",
                       log.lapCount, kSectionCount, times[k].shown, times[k].generated, times[k].quiet,
                       times[k].plain, times[k].shown / times[k].plain);
            }
            // The progress screen's start is the same at any size: the growth
            // of the work itself is that of the generation without it.
            for (int k = 1; k < 3; ++k)
                printf("section times growth, %d to %d laps: %.2f shown, %.2f generated without the progress screen "
                       "(linear: %d)\n",
                       logs[k - 1]->lapCount, logs[k]->lapCount, times[k].shown / times[k - 1].shown,
                       times[k].quiet / times[k - 1].quiet, kGrowth);
            printf("section times, %d laps x %d sections generated and shown: %.1f ms (goal %.0f ms)%s\n",
                   large.lapCount, kSectionCount, times[1].shown, kSectionTimesGoalMs,
                   times[1].shown <= kSectionTimesGoalMs ? "" : ", MISSED");
        }
        TimeProgressScreen(parent);

        // Channel report: the first time into a table that held a smaller
        // report (its storage grows), then at both sizes.
        {
            CChanReportGen first(nullptr, &kCircuit);
            AddChannelEntries(first);
            std::unique_ptr<CReportResults> results;
            const double shownFirst = BestMilliseconds(
                [&] {
                    results = first.Generate(small.laps, nullptr);
                    Show(table, *results);
                },
                1);
            printf("channel report, %d laps, shown first: %.1f ms\n", small.lapCount, shownFirst);
        }
        {
            LapLog largest(kLapCount * kGrowth * kGrowth);
            LapLog* const logs[3] = {&small, &large, &largest};
            Timing channels[3];
            for (int k = 0; k < 3; ++k)
                if (!TimeChannelReport(*logs[k], table, channels[k], k == 0)) return 1;
            for (int k = 0; k < 3; ++k)
                printf("channel report, %d channels x 8 formulas x %d laps: report %.1f ms (generation %.1f ms, table "
                       "%.1f ms), plain loop %.3f ms, ratio %.1f\n",
                       kChannels, logs[k]->lapCount, channels[k].shown, channels[k].generated, channels[k].table,
                       channels[k].plain, channels[k].shown / channels[k].plain);
            double shownInTurn[3], plainInTurn[3];
            TimeChannelGrowth(logs, parent, channels[0].plainLanes, shownInTurn, plainInTurn);
            for (int k = 1; k < 3; ++k)
                printf("channel report growth, %d to %d laps, the sizes in turn: %.1f to %.1f ms, %.2f (generation "
                       "%.2f, table %.2f); its plain loop's %.3f to %.3f ms, %.2f (linear: %d)\n",
                       logs[k - 1]->lapCount, logs[k]->lapCount, shownInTurn[k - 1], shownInTurn[k],
                       shownInTurn[k] / shownInTurn[k - 1], channels[k].generated / channels[k - 1].generated,
                       channels[k].table / channels[k - 1].table, plainInTurn[k - 1], plainInTurn[k],
                       plainInTurn[k] / plainInTurn[k - 1], kGrowth);
        }

        // A repaint after scrolling measures no text.
        ::UpdateWindow(table.m_hWnd);
        const long before = ReportTableMeasureCount();
        const double scroll = BestMilliseconds(
            [&] {
                table.GetBody().ScrollTo(POINT{table.GetBody().GetOffset().x + 37, table.GetBody().GetOffset().y + 53});
                ::RedrawWindow(table.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            },
            kRepeats);
        printf("scroll and repaint: %.2f ms, text measurements %ld\n", scroll, ReportTableMeasureCount() - before);
        table.DestroyWindow();
        ::DestroyWindow(parent);
    }
    UnregisterReportTableFonts();
    GetAppContext()->SetFontMgr(nullptr);
    DisplayFinalise();
    DataFinalise();
    UiFinalise();
    CoreFinalise();
    platform::PlatformFinalise();
    return 0;
}
