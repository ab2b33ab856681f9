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

namespace {

// The common case, without a gate: the samples' bands found a block at a
// time, then counted into four arrays in turn, so that samples of one band
// in a row do not each wait for the count the one before wrote.
class CLaneCounts {
public:
    explicit CLaneCounts(size_t bands)
        : m_bands(static_cast<unsigned>(bands)), m_stride(bands + 1), m_counts(kLanes * m_stride, 0)
    {
        // One more count per lane, before its bands, for the samples that
        // fall in no band.
        for (int lane = 0; lane < kLanes; ++lane) m_lanes[lane] = m_counts.data() + lane * m_stride + 1;
    }

    void Add(const float* values, const BYTE* valid, uint32_t count, const CBandIndexer& indexer)
    {
        int32_t found[kBlock];
        for (uint32_t first = 0; first < count; first += kBlock) {
            const uint32_t n = std::min<uint32_t>(kBlock, count - first);
            indexer.GetBandIndices(values + first, valid ? valid + first : nullptr, n, found);
            // A band past the last (an axis with bands the bins lack) counts
            // nowhere, as -1 does.
            uint32_t i = 0;
            for (; i + kLanes <= n; i += kLanes) {
                for (int lane = 0; lane < kLanes; ++lane) {
                    const int32_t band = found[i + lane];
                    ++m_lanes[lane][static_cast<unsigned>(band) < m_bands ? band : -1];
                }
            }
            for (; i < n; ++i) {
                if (static_cast<unsigned>(found[i]) < m_bands) ++m_lanes[0][found[i]];
            }
        }
    }

    void AddTo(std::vector<int>& bins) const
    {
        for (unsigned band = 0; band < m_bands; ++band)
            bins[band] += m_lanes[0][band] + m_lanes[1][band] + m_lanes[2][band] + m_lanes[3][band];
    }

private:
    static constexpr uint32_t kBlock = 1024;
    static constexpr int kLanes = 4;

    unsigned m_bands;
    size_t m_stride;
    std::vector<int> m_counts;
    int* m_lanes[kLanes] = {};
};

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

void CountSamplesIntoBins(IFloatDataArray* data, SampleSpan span, const CBandIndexer& indexer, IFloatDataArray* gate,
                          std::vector<int>& bins)
{
    if (bins.empty() || span.Count() == 0) return;
    CSampleBlockReader<float> reader(data);
    if (span.last >= static_cast<int>(reader.GetCount())) return;
    if (!gate) {
        CLaneCounts lanes(bins.size());
        ForEachSampleBlock(reader, static_cast<uint32_t>(span.first), static_cast<uint32_t>(span.last) + 1,
                           [&](const CSampleBlockReader<float>::Block& block, uint32_t) {
                               lanes.Add(block.values, block.allValid ? nullptr : block.flags, block.count, indexer);
                           });
        lanes.AddTo(bins);
        return;
    }
    int* counts = bins.data();
    const unsigned bands = static_cast<unsigned>(bins.size());
    ForEachValidSample(reader, span, [&](uint32_t i, float value) {
        float open = 0;
        if (!gate->GetValueAtTime(data->GetSampleTime(i), open) || open <= 0) return;
        const unsigned band = static_cast<unsigned>(indexer.GetBandIndex(value));
        if (band < bands) ++counts[band]; // -1 wraps past every band
    });
}
