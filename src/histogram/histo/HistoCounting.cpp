#include "histogram/histo/HistoCounting.h"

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
    int* counts = bins.data();
    const unsigned bands = static_cast<unsigned>(bins.size());
    auto add = [&](float value) {
        const unsigned band = static_cast<unsigned>(indexer.GetBandIndex(value));
        if (band < bands) ++counts[band]; // -1 wraps past every band
    };
    if (!gate) {
        // The common case, kept free of per-sample tests it does not need.
        if (valid) {
            for (int i = span.first; i <= span.last; ++i) {
                if (valid[i]) add(values[i]);
            }
        } else {
            for (int i = span.first; i <= span.last; ++i) add(values[i]);
        }
        return;
    }
    for (int i = span.first; i <= span.last; ++i) {
        if (valid && !valid[i]) continue;
        float open = 0;
        if (!gate->GetValueAtTime(data->GetSampleTime(static_cast<uint32_t>(i)), open) || open <= 0) continue;
        add(values[i]);
    }
}
