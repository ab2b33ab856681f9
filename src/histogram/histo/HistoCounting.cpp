#include "histogram/histo/HistoCounting.h"

#include <algorithm>

#include "core/units/Units.h"
#include "data/IDataArray.h"

double CUnitConversion::ToSI(double value) const
{
    return m_unit ? m_unit->ToSI(static_cast<float>(value)) : value;
}

double CUnitConversion::FromSI(double value) const
{
    return m_unit ? m_unit->FromSI(static_cast<float>(value)) : value;
}

bool CUnitConversion::IsSameUnit(const IUnitConversion* other) const
{
    const auto* same = dynamic_cast<const CUnitConversion*>(other);
    return same && same->m_unit == m_unit;
}

BufferScope::BufferScope(IFloatDataArray* data) : m_data(data)
{
    data->GetBuffer(&values, &valid, &count);
}

BufferScope::~BufferScope()
{
    m_data->SetModified(values, 0);
}

namespace {

// The common case, without a gate: the samples' bands found a block at a
// time, then counted into four arrays in turn, so that samples of one band
// in a row do not each wait for the count the one before wrote.
void CountIntoBins(const float* values, const BYTE* valid, SampleSpan span, const CBandIndexer& indexer,
                   std::vector<int>& bins)
{
    constexpr int kBlock = 1024;
    constexpr int kLanes = 4;
    // One more count per lane for the samples that fall in no band.
    const size_t stride = bins.size() + 1;
    std::vector<int> counts(kLanes * stride, 0);
    int* lanes[kLanes] = {counts.data() + 1, counts.data() + stride + 1, counts.data() + 2 * stride + 1,
                          counts.data() + 3 * stride + 1};
    const unsigned bands = static_cast<unsigned>(bins.size());
    int32_t found[kBlock];
    for (int first = span.first; first <= span.last; first += kBlock) {
        const int n = std::min(kBlock, span.last - first + 1);
        indexer.GetBandIndices(values + first, valid ? valid + first : nullptr, static_cast<uint32_t>(n), found);
        // A band past the last (an axis with bands the bins lack) counts
        // nowhere, as -1 does.
        int i = 0;
        for (; i + kLanes <= n; i += kLanes) {
            for (int lane = 0; lane < kLanes; ++lane) {
                const int32_t band = found[i + lane];
                ++lanes[lane][static_cast<unsigned>(band) < bands ? band : -1];
            }
        }
        for (; i < n; ++i) {
            if (static_cast<unsigned>(found[i]) < bands) ++lanes[0][found[i]];
        }
    }
    for (unsigned band = 0; band < bands; ++band)
        bins[band] += lanes[0][band] + lanes[1][band] + lanes[2][band] + lanes[3][band];
}

} // namespace

SampleSpan SpanOfWindow(IFloatDataArray* data, double start, double end)
{
    SampleSpan span;
    span.first = data->GetSampleIndexAfter(start);
    if (span.first < 0) span.first = 0;
    span.last = data->GetSampleIndex(end);
    const int count = static_cast<int>(data->GetCount());
    if (span.last >= count) span.last = count - 1;
    return span;
}

void CountSamplesIntoBins(const float* values, const BYTE* valid, SampleSpan span, const CBandIndexer& indexer,
                          IFloatDataArray* data, IFloatDataArray* gate, std::vector<int>& bins)
{
    if (bins.empty()) return;
    if (!gate) {
        CountIntoBins(values, valid, span, indexer, bins);
        return;
    }
    int* counts = bins.data();
    const unsigned bands = static_cast<unsigned>(bins.size());
    for (int i = span.first; i <= span.last; ++i) {
        if (valid && !valid[i]) continue;
        float open = 0;
        if (!gate->GetValueAtTime(data->GetSampleTime(static_cast<uint32_t>(i)), open) || open <= 0) continue;
        const unsigned band = static_cast<unsigned>(indexer.GetBandIndex(values[i]));
        if (band < bands) ++counts[band]; // -1 wraps past every band
    }
}
