#include "reports/ChannelRangeFigures.h"

#include <immintrin.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <type_traits>

#include "data/SampleBlockReader.h"
#include "data/SampleReductions.h"

namespace {

using Reader = CSampleBlockReader<float>;

// The block, known to be all valid when every flag is set: the loops over
// it then look at no flag.
Reader::Block Checked(const Reader::Block& block)
{
    Reader::Block checked = block;
    checked.allValid = block.allValid || dataarray::FindFirstInvalid(block.flags, block.count) == block.count;
    return checked;
}

// The running values of a scan, sample by sample in index order.
struct ScanState {
    float largest = -FLT_MIN;   // replaced only by a strictly larger magnitude
    int64_t chosen = -1;
    float mean = 0.0f;          // running mean, in float as the deviations take it
    int n = 0;
    float k = 0.0f;             // n as a float, counted: exact below 2^24
};

// Counts up to here may be kept as floats (each a whole number exactly).
constexpr int64_t kFloatCountLimit = int64_t(1) << 24;

// Takes sample i of a block whose first sample has the index first. With
// kFloatCount the mean's count comes from the float counter rather than a
// conversion of n (the same value while n is below 2^24).
template <bool kAbsMax, bool kMean, bool kAllValid, bool kFloatCount = false>
inline void Take(ScanState& state, const Reader::Block& block, int64_t first, uint32_t i)
{
    if (!kAllValid && !block.flags[i]) return;
    const float v = block.values[i];
    if constexpr (kAbsMax) {
        const float magnitude = std::fabs(v);
        if (magnitude > state.largest) {
            state.largest = magnitude;
            state.chosen = first + i;
        }
    }
    if constexpr (kMean) {
        const float k = kFloatCount ? state.k : static_cast<float>(state.n);
        const float next = k + 1.0f;
        state.mean = state.mean * k / next + v / next;
        state.k = next;
        ++state.n;
    }
}

template <bool kAbsMax, bool kMean, bool kAllValid, bool kFloatCount>
void ScanBlockFrom(ScanState& state, const Reader::Block& block, int64_t first, uint32_t from)
{
    ScanState local = state;
    for (uint32_t i = from; i < block.count; ++i) Take<kAbsMax, kMean, kAllValid, kFloatCount>(local, block, first, i);
    state = local;
}

template <bool kAbsMax, bool kMean>
void ScanBlock(ScanState& state, const Reader::Block& block, int64_t first, uint32_t from = 0)
{
    const bool floatCount = state.n + static_cast<int64_t>(block.count) < kFloatCountLimit;
    if (block.allValid && floatCount) ScanBlockFrom<kAbsMax, kMean, true, true>(state, block, first, from);
    else if (block.allValid) ScanBlockFrom<kAbsMax, kMean, true, false>(state, block, first, from);
    else if (floatCount) ScanBlockFrom<kAbsMax, kMean, false, true>(state, block, first, from);
    else ScanBlockFrom<kAbsMax, kMean, false, false>(state, block, first, from);
}

// The lanes of the vector loops below: up to two vectors of eight runs.
constexpr int kVectorLanes = 8;
constexpr int kWideLanes = 2 * kVectorLanes;

// A sample of each of eight runs, one a lane.
__attribute__((target("avx2"))) inline __m256 SampleOfEight(const float* const* values, uint32_t i)
{
    return _mm256_setr_ps(values[0][i], values[1][i], values[2][i], values[3][i], values[4][i], values[5][i], values[6][i],
                          values[7][i]);
}

// The running means and the largest magnitudes of 8 x kVectors runs of
// common samples each, all valid, one run a lane: each lane's operations
// are the scalar loop's, in single precision, so each comes out as it would
// alone (a magnitude replaced only by a strictly larger one, so the first
// sample that has it is chosen); two vectors overlap their chains of
// divisions. chosen is -1 where no sample was larger. Gives the count.
template <int kVectors, bool kMean, bool kAbsMax>
__attribute__((target("avx2"))) float ScanValidAvx2(float* means, float* largest, int32_t* chosen,
                                                    const float* const* values, uint32_t common)
{
    __m256 mean[kVectors], most[kVectors];
    __m256i mostAt[kVectors];
    for (int g = 0; g < kVectors; ++g) {
        mean[g] = _mm256_loadu_ps(means + kVectorLanes * g);
        most[g] = _mm256_loadu_ps(largest + kVectorLanes * g);
        mostAt[g] = _mm256_set1_epi32(-1);
    }
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    float count = 0.0f;
    for (uint32_t i = 0; i < common; ++i) {
        const float next = count + 1.0f;
        const __m256 k = _mm256_set1_ps(count);
        const __m256 n = _mm256_set1_ps(next);
        const __m256 at = _mm256_castsi256_ps(_mm256_set1_epi32(static_cast<int32_t>(i)));
        for (int g = 0; g < kVectors; ++g) {
            const __m256 v = SampleOfEight(values + kVectorLanes * g, i);
            if constexpr (kMean) mean[g] = _mm256_add_ps(_mm256_div_ps(_mm256_mul_ps(mean[g], k), n), _mm256_div_ps(v, n));
            if constexpr (kAbsMax) {
                const __m256 size = _mm256_and_ps(v, magnitude);
                const __m256 larger = _mm256_cmp_ps(size, most[g], _CMP_GT_OQ);
                most[g] = _mm256_blendv_ps(most[g], size, larger);
                mostAt[g] = _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(mostAt[g]), at, larger));
            }
        }
        count = next;
    }
    for (int g = 0; g < kVectors; ++g) {
        _mm256_storeu_ps(means + kVectorLanes * g, mean[g]);
        _mm256_storeu_ps(largest + kVectorLanes * g, most[g]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(chosen + kVectorLanes * g), mostAt[g]);
    }
    return count;
}

// The squared deviations of 8 x kVectors runs of common samples each from
// their means, added in double in sample order, one run a lane (four to a
// vector of doubles): each lane's sum as the scalar loop's.
template <int kVectors>
__attribute__((target("avx2"))) void AddSquaredDeviationsAvx2(double* sums, const float* const* values, const float* means,
                                                              uint32_t common)
{
    constexpr int kQuarters = 2 * kVectors;
    __m256d sum[kQuarters], mean[kQuarters];
    for (int q = 0; q < kQuarters; ++q) {
        sum[q] = _mm256_loadu_pd(sums + 4 * q);
        mean[q] = _mm256_cvtps_pd(_mm_loadu_ps(means + 4 * q));
    }
    for (uint32_t i = 0; i < common; ++i)
        for (int g = 0; g < kVectors; ++g) {
            const __m256 v = SampleOfEight(values + kVectorLanes * g, i);
            const __m256d low = _mm256_sub_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(v)), mean[2 * g]);
            const __m256d high = _mm256_sub_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(v, 1)), mean[2 * g + 1]);
            sum[2 * g] = _mm256_add_pd(sum[2 * g], _mm256_mul_pd(low, low));
            sum[2 * g + 1] = _mm256_add_pd(sum[2 * g + 1], _mm256_mul_pd(high, high));
        }
    for (int q = 0; q < kQuarters; ++q) _mm256_storeu_pd(sums + 4 * q, sum[q]);
}

// The runs of the lanes given, padded to a whole number of vectors with the
// first lane's (whose figures the padding lanes then hold, unused).
struct PaddedLanes {
    const float* values[kWideLanes];
    int vectors;

    PaddedLanes(const float* const* given, int lanes) : vectors(lanes > kVectorLanes ? 2 : 1)
    {
        for (int l = 0; l < kWideLanes; ++l) values[l] = given[l < lanes ? l : 0];
    }
};

// A block's scan for the figures asked for, at least one of the two.
void ScanBlock(bool absMax, bool mean, ScanState& state, const Reader::Block& block, int64_t first, uint32_t from = 0)
{
    if (absMax && mean) ScanBlock<true, true>(state, block, first, from);
    else if (absMax) ScanBlock<true, false>(state, block, first, from);
    else ScanBlock<false, true>(state, block, first, from);
}

// The fewest samples of the lanes' blocks, and whether every one is valid.
uint32_t CommonCount(const Reader::Block* blocks, int lanes, bool& allValid)
{
    uint32_t common = blocks[0].count;
    allValid = true;
    for (int l = 0; l < lanes; ++l) common = std::min(common, blocks[l].count), allValid = allValid && blocks[l].allValid;
    return common;
}

constexpr int kMostInOneLoop = 8;

// Calls work with a lane count of 1 to 8 (more taken as 8) as a constant, so
// that each count has a loop of its own.
template <typename Work>
void WithLaneCount(int lanes, Work&& work)
{
    static_assert(kMostInOneLoop == 8, "one loop per lane count");
    switch (lanes) {
    case 1: work(std::integral_constant<int, 1>{}); break;
    case 2: work(std::integral_constant<int, 2>{}); break;
    case 3: work(std::integral_constant<int, 3>{}); break;
    case 4: work(std::integral_constant<int, 4>{}); break;
    case 5: work(std::integral_constant<int, 5>{}); break;
    case 6: work(std::integral_constant<int, 6>{}); break;
    case 7: work(std::integral_constant<int, 7>{}); break;
    default: work(std::integral_constant<int, 8>{}); break;
    }
}

// Calls work(first, count) for the lanes in groups of at most eight, count
// a constant, so that each group's lanes share one loop.
template <typename Work>
void InGroupsOfLanes(int lanes, Work&& work)
{
    for (int first = 0; first < lanes; first += kMostInOneLoop)
        WithLaneCount(std::min(kMostInOneLoop, lanes - first), [&](auto count) { work(first, count); });
}

// The first common samples of runs with invalid samples, sample by sample,
// each lane as a scan alone takes it.
template <int kLanes, bool kAbsMax, bool kMean>
void TakeLanes(ScanState* states, const Reader::Block* blocks, const int64_t* firsts, uint32_t common)
{
    ScanState local[kLanes];
    for (int l = 0; l < kLanes; ++l) local[l] = states[l];
    for (uint32_t i = 0; i < common; ++i)
        for (int l = 0; l < kLanes; ++l) Take<kAbsMax, kMean, false, true>(local[l], blocks[l], firsts[l], i);
    for (int l = 0; l < kLanes; ++l) states[l] = local[l];
}

// The first common samples of runs all valid, in vector lanes (see
// ScanValidAvx2).
void TakeValidLanesAvx2(bool absMax, bool mean, int lanes, ScanState* states, const float* const* values,
                        const int64_t* firsts, uint32_t common)
{
    const PaddedLanes padded(values, lanes);
    float means[kWideLanes] = {}, largest[kWideLanes] = {};
    int32_t chosen[kWideLanes];
    for (int l = 0; l < lanes; ++l) means[l] = states[l].mean, largest[l] = states[l].largest;
    const auto scan = [&](auto kMean, auto kAbsMax) {
        return padded.vectors == 2 ? ScanValidAvx2<2, kMean, kAbsMax>(means, largest, chosen, padded.values, common)
                                   : ScanValidAvx2<1, kMean, kAbsMax>(means, largest, chosen, padded.values, common);
    };
    using Yes = std::true_type;
    using No = std::false_type;
    const float count = absMax && mean ? scan(Yes{}, Yes{}) : absMax ? scan(No{}, Yes{}) : scan(Yes{}, No{});
    for (int l = 0; l < lanes; ++l) {
        if (mean) states[l].mean = means[l], states[l].k = count, states[l].n = static_cast<int>(common);
        if (absMax && chosen[l] >= 0) states[l].largest = largest[l], states[l].chosen = firsts[l] + chosen[l];
    }
}

// The first common samples of runs all valid. Every lane takes every sample
// from a count of 0, so one count serves them all and the lanes' divisions
// line up: in vector lanes where the processor has AVX2, else lane by lane
// in one loop, the magnitudes looked at in a loop of their own.
void TakeValidLanes(bool absMax, bool mean, int lanes, ScanState* states, const Reader::Block* blocks,
                    const int64_t* firsts, uint32_t common, bool avx2)
{
    const float* values[kWideLanes] = {};
    for (int l = 0; l < lanes; ++l) values[l] = blocks[l].values;
    if (avx2) return TakeValidLanesAvx2(absMax, mean, lanes, states, values, firsts, common);
    if (mean) {
        float means[kWideLanes];
        for (int l = 0; l < lanes; ++l) means[l] = states[l].mean;
        float count = 0.0f;
        for (uint32_t i = 0; i < common; ++i) {
            const float next = count + 1.0f;
            for (int l = 0; l < lanes; ++l) means[l] = means[l] * count / next + values[l][i] / next;
            count = next;
        }
        for (int l = 0; l < lanes; ++l)
            states[l].mean = means[l], states[l].k = count, states[l].n = static_cast<int>(common);
    }
    // The largest magnitude is the larger of the extremes' (NaNs left out,
    // as the comparison leaves them), taken by the first sample that has it.
    for (int l = 0; l < lanes && absMax; ++l) {
        float low = INFINITY, high = -INFINITY;
        dataarray::FoldMinMax(low, high, values[l], nullptr, common);
        const float most = std::max(-low, high);
        if (!(most > states[l].largest)) continue;
        states[l].largest = most;
        const size_t at = std::min(dataarray::FindFirstEqual(values[l], nullptr, common, most),
                                   dataarray::FindFirstEqual(values[l], nullptr, common, -most));
        states[l].chosen = firsts[l] + static_cast<int64_t>(at);
    }
}

// Several runs at once, each taken in its own order so that each comes out
// as it would alone, while their chains of divisions overlap. All start
// afresh and fit in one block each, so the counts stay small; each lane's
// samples past the shortest run are taken after.
void ScanLanes(bool absMax, bool mean, int lanes, ScanState* states, const Reader::Block* blocks, const int64_t* firsts,
               bool avx2)
{
    bool allValid = true;
    const uint32_t common = CommonCount(blocks, lanes, allValid);
    if (allValid) {
        TakeValidLanes(absMax, mean, lanes, states, blocks, firsts, common, avx2);
    } else {
        InGroupsOfLanes(lanes, [&](int g, auto count) {
            if (absMax && mean) TakeLanes<count, true, true>(states + g, blocks + g, firsts + g, common);
            else if (absMax) TakeLanes<count, true, false>(states + g, blocks + g, firsts + g, common);
            else TakeLanes<count, false, true>(states + g, blocks + g, firsts + g, common);
        });
    }
    for (int l = 0; l < lanes; ++l) ScanBlock(absMax, mean, states[l], blocks[l], firsts[l], common);
}

inline void AddSquaredDeviation(double& sum, const Reader::Block& block, uint32_t i, float mean)
{
    if (!block.allValid && !block.flags[i]) return;
    const double deviation = static_cast<double>(block.values[i]) - mean;
    sum += deviation * deviation;
}

// Adds in sample order, so that the sum is the same however the samples
// come in blocks.
void AddSquaredDeviations(double& sum, const Reader::Block& block, float mean, uint32_t from = 0)
{
    for (uint32_t i = from; i < block.count; ++i) AddSquaredDeviation(sum, block, i, mean);
}

// The squared deviations of the first common samples of several runs, each
// lane in sample order.
template <int kLanes>
void AddSquaredDeviationLanes(double* sums, const Reader::Block* blocks, const float* means, uint32_t common)
{
    double local[kLanes];
    for (int l = 0; l < kLanes; ++l) local[l] = sums[l];
    for (uint32_t i = 0; i < common; ++i)
        for (int l = 0; l < kLanes; ++l) AddSquaredDeviation(local[l], blocks[l], i, means[l]);
    for (int l = 0; l < kLanes; ++l) sums[l] = local[l];
}

// The squared deviations of several runs, each lane in sample order: in
// vector lanes where every sample is valid and the processor has AVX2.
void AddSquaredDeviationLanes(double* sums, const Reader::Block* blocks, const float* means, int lanes, bool avx2)
{
    bool allValid = true;
    const uint32_t common = CommonCount(blocks, lanes, allValid);
    if (allValid && avx2) {
        const float* values[kWideLanes] = {};
        for (int l = 0; l < lanes; ++l) values[l] = blocks[l].values;
        const PaddedLanes padded(values, lanes);
        double wideSums[kWideLanes] = {};
        float wideMeans[kWideLanes] = {};
        std::copy(sums, sums + lanes, wideSums);
        std::copy(means, means + lanes, wideMeans);
        if (padded.vectors == 2) AddSquaredDeviationsAvx2<2>(wideSums, padded.values, wideMeans, common);
        else AddSquaredDeviationsAvx2<1>(wideSums, padded.values, wideMeans, common);
        std::copy(wideSums, wideSums + lanes, sums);
    } else {
        InGroupsOfLanes(
            lanes, [&](int g, auto count) { AddSquaredDeviationLanes<count>(sums + g, blocks + g, means + g, common); });
    }
    for (int l = 0; l < lanes; ++l) AddSquaredDeviations(sums[l], blocks[l], means[l], common);
}

static_assert(CChannelRangeFigures::kMaxTogether <= kWideLanes, "the lanes scanned together fit two vectors");

} // namespace

CChannelRangeFigures::CChannelRangeFigures(IFloatDataArray* data, double start, double end, unsigned scans)
    : m_data(data), m_start(start), m_end(end), m_scans(scans)
{
}

const FloatArrayStatistics* CChannelRangeFigures::GetStatistics()
{
    if (!m_statistics) {
        FloatArrayStatistics statistics;
        if (m_data->GetStatistics(m_start, m_end, &statistics)) m_statistics.emplace(statistics);
        else m_statistics.emplace();
    }
    return *m_statistics ? &**m_statistics : nullptr;
}

bool CChannelRangeFigures::GetStartValue(float& value)
{
    if (!m_startValue) {
        float v = 0.0f;
        m_startValue.emplace();
        if (m_data->GetValueAtTime(m_start, v)) m_startValue->emplace(v);
    }
    if (!*m_startValue) return false;
    value = **m_startValue;
    return true;
}

bool CChannelRangeFigures::GetEndValue(float& value)
{
    if (!m_endValue) {
        float v = 0.0f;
        m_endValue.emplace();
        if (m_data->GetValueAtTime(m_end, v) || GetLastSampleBefore(m_end, v)) m_endValue->emplace(v);
    }
    if (!*m_endValue) return false;
    value = **m_endValue;
    return true;
}

// The last sample when valid and the time lies after it: a range that runs
// past the log's end ends on it; one ending inside the log on an invalid
// sample has no value there.
bool CChannelRangeFigures::GetLastSampleBefore(double time, float& value) const
{
    const uint32_t count = m_data->GetCount();
    return count > 0 && time > m_data->GetSampleTime(count - 1) && m_data->GetValue(count - 1, value);
}

bool CChannelRangeFigures::GetAbsMax(float& value, double& time)
{
    const Scan& scan = GetScan();
    if (!scan.hasAbsMax) return false;
    value = scan.absMax;
    time = m_data->GetSampleTime(scan.absMaxIndex);
    return true;
}

bool CChannelRangeFigures::GetStdDev(float& value)
{
    const Scan& scan = GetScan();
    value = scan.stdDev;
    return scan.hasStdDev;
}

// The samples scanned run from the start's index (at least 0) up to, not
// including, the end's index. An end past the samples stops the scan after
// the last one, so that a range running past the log's end counts it as one
// ending on the sample count would. An absolute maximum over a single index
// takes that sample.
CChannelRangeFigures::ScanPlan CChannelRangeFigures::PlanScan() const
{
    ScanPlan plan;
    plan.first = std::max(m_data->GetSampleIndex(m_start), 0);
    plan.last = m_data->GetSampleIndex(m_end);
    const int64_t arrayCount = m_data->GetCount();
    if (plan.last > arrayCount) plan.last = arrayCount;
    plan.absMax = (m_scans & kScanAbsMax) != 0;
    plan.stdDev = (m_scans & kScanStdDev) != 0 && plan.last - plan.first >= 2;
    plan.scanAbsMax = plan.absMax && plan.first != plan.last;
    return plan;
}

void CChannelRangeFigures::Finish(const ScanPlan& plan, const ScanTotals& totals, double squares)
{
    Scan& scan = m_scan.emplace();
    if (plan.absMax && totals.chosen >= 0) {
        scan.hasAbsMax = true;
        scan.absMax = totals.largest;
        scan.absMaxIndex = static_cast<uint32_t>(totals.chosen);
    }
    if (plan.stdDev && totals.n >= 2) {
        scan.hasStdDev = true;
        scan.stdDev = static_cast<float>(std::sqrt(squares / (totals.n - 1)));
    }
}

const CChannelRangeFigures::Scan& CChannelRangeFigures::GetScan()
{
    if (m_scan) return *m_scan;
    const ScanPlan plan = PlanScan();
    if (!plan.absMax && !plan.stdDev) return m_scan.emplace();

    Reader reader(m_data);
    const int64_t stop = std::min<int64_t>(plan.last, reader.GetCount());
    ScanState state;
    if (plan.absMax && plan.first == plan.last) {
        const Reader::Block block = reader.Read(static_cast<uint32_t>(plan.first), 1);
        if (block.count == 1 && block.flags[0]) {
            state.largest = std::fabs(block.values[0]);
            state.chosen = plan.first;
        }
    }
    Reader::Block single;   // the whole run when it fits in one block
    for (int64_t k = plan.first; k < stop && (plan.scanAbsMax || plan.stdDev);) {
        const Reader::Block block = Checked(reader.Read(static_cast<uint32_t>(k), static_cast<uint32_t>(stop - k)));
        if (block.count == 0) break;
        if (k == plan.first && block.count == stop - plan.first) single = block;
        ScanBlock(plan.scanAbsMax, plan.stdDev, state, block, k);
        k += block.count;
    }
    double squares = 0.0;
    if (plan.stdDev && state.n >= 2) {
        // The deviations from the finished mean: a second look at the same
        // samples, still in hand when they fitted in one block.
        if (single.count > 0) {
            AddSquaredDeviations(squares, single, state.mean);
        } else {
            for (int64_t k = plan.first; k < stop;) {
                const Reader::Block block = reader.Read(static_cast<uint32_t>(k), static_cast<uint32_t>(stop - k));
                if (block.count == 0) break;
                AddSquaredDeviations(squares, block, state.mean);
                k += block.count;
            }
        }
    }
    Finish(plan, {state.largest, state.chosen, state.n}, squares);
    return *m_scan;
}

void CChannelRangeFigures::ScanTogether(CChannelRangeFigures* const* figures, size_t count, dataarray::InstructionSet set)
{
    const bool avx2 = dataarray::UseAvx2(set);
    // Together only the figures, of one kind of scan, that scan every sample
    // of a run fitting one block; the others alone. Without an array there
    // is nothing to scan (nor is a scan ever asked for: the formulas fail
    // first).
    CChannelRangeFigures* lanes[kMaxTogether];
    ScanPlan plans[kMaxTogether];
    // A reader per array; lanes over one array whose samples are read in
    // place share it.
    std::optional<Reader> readers[kMaxTogether];
    Reader::Block blocks[kMaxTogether];
    int n = 0;
    for (size_t f = 0; f < count; ++f) {
        CChannelRangeFigures& one = *figures[f];
        if (!one.m_data || one.m_scan) continue;
        const ScanPlan plan = one.PlanScan();
        Reader* reader = nullptr;
        for (int l = 0; l < n && !reader; ++l)
            if (lanes[l]->m_data == one.m_data && readers[l] && readers[l]->ReadsInPlace()) reader = &*readers[l];
        if (!reader) reader = &readers[n].emplace(one.m_data);
        const int64_t stop = std::min<int64_t>(plan.last, reader->GetCount());
        const bool fits = plan.scanAbsMax == plan.absMax && stop > plan.first && stop - plan.first <= Reader::kBlock &&
                          (plan.stdDev || plan.scanAbsMax);
        const bool sameKind = n == 0 || (plan.stdDev == plans[0].stdDev && plan.scanAbsMax == plans[0].scanAbsMax);
        if (fits && sameKind && n < static_cast<int>(kMaxTogether)) {
            blocks[n] = Checked(reader->Read(static_cast<uint32_t>(plan.first), static_cast<uint32_t>(stop - plan.first)));
            if (blocks[n].count == stop - plan.first) {
                lanes[n] = &one;
                plans[n] = plan;
                ++n;
                continue;
            }
        }
        readers[n].reset();
        one.GetScan();
    }
    if (n == 0) return;
    ScanState states[kMaxTogether];
    int64_t firsts[kMaxTogether];
    for (int l = 0; l < n; ++l) firsts[l] = plans[l].first;
    const bool absMax = plans[0].scanAbsMax, stdDev = plans[0].stdDev;
    ScanLanes(absMax, stdDev, n, states, blocks, firsts, avx2);
    double squares[kMaxTogether] = {};
    if (stdDev) {
        // Lanes with fewer than two samples have no deviations to sum.
        Reader::Block summed[kMaxTogether];
        float means[kMaxTogether];
        double sums[kMaxTogether] = {};
        int index[kMaxTogether];
        int m = 0;
        for (int l = 0; l < n; ++l)
            if (states[l].n >= 2) summed[m] = blocks[l], means[m] = states[l].mean, index[m++] = l;
        if (m > 0) AddSquaredDeviationLanes(sums, summed, means, m, avx2);
        for (int k = 0; k < m; ++k) squares[index[k]] = sums[k];
    }
    for (int l = 0; l < n; ++l) lanes[l]->Finish(plans[l], {states[l].largest, states[l].chosen, states[l].n}, squares[l]);
}
