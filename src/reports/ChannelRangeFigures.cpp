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
};

template <bool kAbsMax, bool kMean, bool kAllValid>
void ScanBlock(ScanState& state, const Reader::Block& block, int64_t first)
{
    float largest = state.largest;
    int64_t chosen = state.chosen;
    float mean = state.mean;
    int n = state.n;
    for (uint32_t i = 0; i < block.count; ++i) {
        if (!kAllValid && !block.flags[i]) continue;
        const float v = block.values[i];
        if constexpr (kAbsMax) {
            const float magnitude = std::fabs(v);
            if (magnitude > largest) {
                largest = magnitude;
                chosen = first + i;
            }
        }
        if constexpr (kMean) {
            const float k = static_cast<float>(n);
            mean = mean * k / (k + 1.0f) + v / (k + 1.0f);
            ++n;
        }
    }
    state.largest = largest;
    state.chosen = chosen;
    state.mean = mean;
    state.n = n;
}

template <bool kAbsMax, bool kMean>
void ScanBlock(ScanState& state, const Reader::Block& block, int64_t first)
{
    if (block.allValid) ScanBlock<kAbsMax, kMean, true>(state, block, first);
    else ScanBlock<kAbsMax, kMean, false>(state, block, first);
}

// Adds in sample order, so that the sum is the same however the samples
// come in blocks.
void AddSquaredDeviations(double& sum, const Reader::Block& block, float mean)
{
    for (uint32_t i = 0; i < block.count; ++i) {
        if (!block.allValid && !block.flags[i]) continue;
        const double deviation = static_cast<double>(block.values[i]) - mean;
        sum += deviation * deviation;
    }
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
const CChannelRangeFigures::Scan& CChannelRangeFigures::GetScan()
{
    if (m_scan) return *m_scan;
    m_scan.emplace();
    Scan& scan = *m_scan;
    int64_t first = std::max(m_data->GetSampleIndex(m_start), 0);
    int64_t last = m_data->GetSampleIndex(m_end);
    const int64_t arrayCount = m_data->GetCount();
    if (last > arrayCount) last = arrayCount - 1;
    const bool absMax = (m_scans & kScanAbsMax) != 0;
    const bool stdDev = (m_scans & kScanStdDev) != 0 && last - first >= 2;
    if (!absMax && !stdDev) return scan;

    Reader reader(m_data);
    const int64_t stop = std::min<int64_t>(last, reader.GetCount());
    ScanState state;
    if (absMax && first == last) {
        const Reader::Block block = reader.Read(static_cast<uint32_t>(first), 1);
        if (block.count == 1 && block.flags[0]) {
            state.largest = std::fabs(block.values[0]);
            state.chosen = first;
        }
    }
    const bool scanAbsMax = absMax && first != last;
    Reader::Block single;   // the whole run when it fits in one block
    for (int64_t k = first; k < stop && (scanAbsMax || stdDev);) {
        const Reader::Block block = reader.Read(static_cast<uint32_t>(k), static_cast<uint32_t>(stop - k));
        if (block.count == 0) break;
        if (k == first && block.count == stop - first) single = block;
        if (scanAbsMax && stdDev) ScanBlock<true, true>(state, block, k);
        else if (scanAbsMax) ScanBlock<true, false>(state, block, k);
        else ScanBlock<false, true>(state, block, k);
        k += block.count;
    }
    if (absMax && state.chosen >= 0) {
        scan.hasAbsMax = true;
        scan.absMax = state.largest;
        scan.absMaxIndex = static_cast<uint32_t>(state.chosen);
    }
    if (stdDev && state.n >= 2) {
        // The deviations from the finished mean: a second look at the same
        // samples, still in hand when they fitted in one block.
        double sum = 0.0;
        if (single.count > 0) {
            AddSquaredDeviations(sum, single, state.mean);
        } else {
            for (int64_t k = first; k < stop;) {
                const Reader::Block block = reader.Read(static_cast<uint32_t>(k), static_cast<uint32_t>(stop - k));
                if (block.count == 0) break;
                AddSquaredDeviations(sum, block, state.mean);
                k += block.count;
            }
        }
        scan.hasStdDev = true;
        scan.stdDev = static_cast<float>(std::sqrt(sum / (state.n - 1)));
    }
    return scan;
}
