#include "reports/ChannelRangeFigures.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "data/SampleBlockReader.h"

namespace {

using Reader = CSampleBlockReader<float>;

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

// Two runs in one loop, each taken in its own order so that each comes out
// as it would alone, while their chains of divisions overlap.
// Both start afresh and fit in one block each, so the counts stay small.
template <bool kAbsMax, bool kMean, bool kAllValid>
void ScanPairFrom(ScanState& a, const Reader::Block& blockA, int64_t firstA, ScanState& b, const Reader::Block& blockB,
                  int64_t firstB)
{
    const uint32_t common = std::min(blockA.count, blockB.count);
    ScanState x = a, y = b;
    for (uint32_t i = 0; i < common; ++i) {
        Take<kAbsMax, kMean, kAllValid, true>(x, blockA, firstA, i);
        Take<kAbsMax, kMean, kAllValid, true>(y, blockB, firstB, i);
    }
    a = x;
    b = y;
    ScanBlock<kAbsMax, kMean>(a, blockA, firstA, common);
    ScanBlock<kAbsMax, kMean>(b, blockB, firstB, common);
}

template <bool kAbsMax, bool kMean>
void ScanPair(ScanState& a, const Reader::Block& blockA, int64_t firstA, ScanState& b, const Reader::Block& blockB,
              int64_t firstB)
{
    if (blockA.allValid && blockB.allValid) ScanPairFrom<kAbsMax, kMean, true>(a, blockA, firstA, b, blockB, firstB);
    else ScanPairFrom<kAbsMax, kMean, false>(a, blockA, firstA, b, blockB, firstB);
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
        const uint32_t count = m_data->GetCount();
        if (m_data->GetValueAtTime(m_end, v) || (count > 0 && m_data->GetValue(count - 1, v))) m_endValue->emplace(v);
    }
    if (!*m_endValue) return false;
    value = **m_endValue;
    return true;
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
// including, the end's index, which is pulled back to the last sample only
// when it lies beyond the sample count. An absolute maximum over a single
// index takes that sample.
CChannelRangeFigures::ScanPlan CChannelRangeFigures::PlanScan() const
{
    ScanPlan plan;
    plan.first = std::max(m_data->GetSampleIndex(m_start), 0);
    plan.last = m_data->GetSampleIndex(m_end);
    const int64_t arrayCount = m_data->GetCount();
    if (plan.last > arrayCount) plan.last = arrayCount - 1;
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
        const Reader::Block block = reader.Read(static_cast<uint32_t>(k), static_cast<uint32_t>(stop - k));
        if (block.count == 0) break;
        if (k == plan.first && block.count == stop - plan.first) single = block;
        if (plan.scanAbsMax && plan.stdDev) ScanBlock<true, true>(state, block, k);
        else if (plan.scanAbsMax) ScanBlock<true, false>(state, block, k);
        else ScanBlock<false, true>(state, block, k);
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

void CChannelRangeFigures::ScanTogether(CChannelRangeFigures& a, CChannelRangeFigures& b)
{
    // Without an array there is nothing to scan (nor is a scan ever asked
    // for: the formulas fail first).
    if (!a.m_data || !b.m_data) return;
    if (a.m_scan || b.m_scan || a.m_scans != b.m_scans) {
        a.GetScan();
        b.GetScan();
        return;
    }
    const ScanPlan planA = a.PlanScan();
    const ScanPlan planB = b.PlanScan();
    Reader readerA(a.m_data);
    Reader readerB(b.m_data);
    const int64_t stopA = std::min<int64_t>(planA.last, readerA.GetCount());
    const int64_t stopB = std::min<int64_t>(planB.last, readerB.GetCount());
    // Together only when both scan every sample of a run that fits one block.
    const auto fits = [](const ScanPlan& plan, int64_t stop) {
        return plan.scanAbsMax == plan.absMax && stop > plan.first && stop - plan.first <= Reader::kBlock;
    };
    if (!fits(planA, stopA) || !fits(planB, stopB) || planA.stdDev != planB.stdDev ||
        planA.scanAbsMax != planB.scanAbsMax || !(planA.stdDev || planA.scanAbsMax)) {
        a.GetScan();
        b.GetScan();
        return;
    }
    const Reader::Block blockA = readerA.Read(static_cast<uint32_t>(planA.first), static_cast<uint32_t>(stopA - planA.first));
    const Reader::Block blockB = readerB.Read(static_cast<uint32_t>(planB.first), static_cast<uint32_t>(stopB - planB.first));
    if (blockA.count != stopA - planA.first || blockB.count != stopB - planB.first) {
        a.GetScan();
        b.GetScan();
        return;
    }
    ScanState stateA, stateB;
    if (planA.scanAbsMax && planA.stdDev) ScanPair<true, true>(stateA, blockA, planA.first, stateB, blockB, planB.first);
    else if (planA.scanAbsMax) ScanPair<true, false>(stateA, blockA, planA.first, stateB, blockB, planB.first);
    else ScanPair<false, true>(stateA, blockA, planA.first, stateB, blockB, planB.first);
    double squaresA = 0.0, squaresB = 0.0;
    const bool deviationsA = planA.stdDev && stateA.n >= 2;
    const bool deviationsB = planB.stdDev && stateB.n >= 2;
    if (deviationsA && deviationsB) {
        const uint32_t common = std::min(blockA.count, blockB.count);
        for (uint32_t i = 0; i < common; ++i) {
            AddSquaredDeviation(squaresA, blockA, i, stateA.mean);
            AddSquaredDeviation(squaresB, blockB, i, stateB.mean);
        }
        AddSquaredDeviations(squaresA, blockA, stateA.mean, common);
        AddSquaredDeviations(squaresB, blockB, stateB.mean, common);
    } else {
        if (deviationsA) AddSquaredDeviations(squaresA, blockA, stateA.mean);
        if (deviationsB) AddSquaredDeviations(squaresB, blockB, stateB.mean);
    }
    a.Finish(planA, {stateA.largest, stateA.chosen, stateA.n}, squaresA);
    b.Finish(planB, {stateB.largest, stateB.chosen, stateB.n}, squaresB);
}
