// The collection of a trace's points: for each sample of the time base (the
// fastest Y channel) in the trace's time window, X, the Y channels' average,
// the colour value and the gate read at its time.
#include <algorithm>
#include <cmath>
#include <utility>

#include "data/IDataArray.h"
#include "scatter/control/PlotControl.h"
#include "scatter/traces/PlotTrace.h"

using namespace scatter;

namespace {

// Reads one array at the time base's sample times less the base's delay,
// plus an offset of its own. An array with the time base's rate whose
// samples fall on those times is read by index: the same value as by time,
// without working out the position, and straight from the array's buffer
// where it lends one.
class SampleReader {
public:
    SampleReader() = default;
    SampleReader(IFloatDataArray* array, IFloatDataArray* base, double baseDelay, double offset)
        : m_array(array), m_offset(offset)
    {
        if (!array) return;
        const double rate = base->GetRate();
        if (array->GetRate() != rate || !(rate > 0)) return;
        const double shift = (base->GetStartTime() - baseDelay + offset - array->GetStartTime()) * rate / 1e6;
        const double whole = std::nearbyint(shift);
        if (std::fabs(shift - whole) > 1e-6 || std::fabs(whole) > 1e12) return;
        m_shift = static_cast<long long>(whole);
        m_count = array->GetCount();
        m_indexed = true;
        uint32_t lent = 0;
        array->GetBuffer(&m_values, &m_flags, &lent);
        if (lent != m_count || !m_values || !m_flags) Release();
    }
    ~SampleReader() { Release(); }
    SampleReader(SampleReader&& other) noexcept { *this = std::move(other); }
    SampleReader& operator=(SampleReader&& other) noexcept
    {
        if (this == &other) return *this;
        Release();
        m_array = other.m_array;
        m_offset = other.m_offset;
        m_indexed = other.m_indexed;
        m_shift = other.m_shift;
        m_count = other.m_count;
        m_values = std::exchange(other.m_values, nullptr);
        m_flags = std::exchange(other.m_flags, nullptr);
        return *this;
    }
    SampleReader(const SampleReader&) = delete;
    SampleReader& operator=(const SampleReader&) = delete;

    explicit operator bool() const { return m_array != nullptr; }
    bool ReadsByTime() const { return m_array && !m_indexed; }
    // Reading from a lent buffer: base sample j at j + Shift(), below Count().
    bool IsLent() const { return m_values != nullptr; }
    const float* Values() const { return m_values; }
    const BYTE* Flags() const { return m_flags; }
    long long Shift() const { return m_shift; }
    long long Count() const { return m_count; }
    // The value for base sample j, whose time less the base's delay is t.
    bool Read(int j, double t, float& value) const
    {
        if (!m_indexed) return m_array->GetValueAtTime(t + m_offset, value);
        const long long index = j + m_shift;
        if (index < 0 || index >= static_cast<long long>(m_count)) return false;
        if (!m_values) return m_array->GetValue(static_cast<uint32_t>(index), value);
        value = m_values[index];
        return m_flags[index] != 0;
    }

private:
    // Hands a lent buffer back, unchanged.
    void Release()
    {
        if (m_values) m_array->SetModified(m_values, 0);
        m_values = nullptr;
        m_flags = nullptr;
    }

    IFloatDataArray* m_array = nullptr;   // not owned
    double m_offset = 0;
    bool m_indexed = false;
    long long m_shift = 0;
    uint32_t m_count = 0;
    float* m_values = nullptr;   // lent by the array while the reader lives
    BYTE* m_flags = nullptr;
};

// Every sample of the window that has both values, X and Y read straight
// from lent buffers and already in display units: a plain copy.
void CollectLent(PlotPointSet& points, const SampleReader& x, const SampleReader& y, int first, int last,
                 const SampleClock& clock)
{
    const long long low = std::max({static_cast<long long>(first), -x.Shift(), -y.Shift()});
    const long long high = std::min({static_cast<long long>(last), x.Count() - 1 - x.Shift(), y.Count() - 1 - y.Shift()});
    const float* xValues = x.Values();
    const BYTE* xFlags = x.Flags();
    const float* yValues = y.Values();
    const BYTE* yFlags = y.Flags();
    for (long long j = low; j <= high; ++j) {
        const long long a = j + x.Shift(), b = j + y.Shift();
        if (!xFlags[a] || !yFlags[b]) continue;
        const uint32_t sample = static_cast<uint32_t>(j);
        points.AddSample(sample, xValues[a], yValues[b], [&] { return clock.TimeOf(sample); });
    }
}

} // namespace

void CPlotTrace::CollectPointsFrom(const std::vector<CPlotTrace*>& traces)
{
    m_points.Clear();
    m_validCount = 0;
    IFloatDataArray* xArray = m_x ? m_x->GetDataArray() : nullptr;
    IFloatDataArray* zArray = m_z ? m_z->GetDataArray() : nullptr;
    IFloatDataArray* gateArray = m_gating ? m_gating->GetDataArray() : nullptr;
    struct Source {
        CPlotTrace* trace;
        IFloatDataArray* array;
        IUnit* unit;
        IUnit* arrayUnit;
        SampleReader reader;
    };
    std::vector<Source> sources;
    const Source* base = nullptr;
    for (CPlotTrace* trace : traces) {
        IFloatDataArray* y = trace->GetYData() ? trace->GetYData()->GetDataArray() : nullptr;
        if (y) sources.push_back({trace, y, trace->GetYData()->GetUnit(), y->GetUnit(), {}});
    }
    for (const Source& source : sources) {
        const double rate = source.array->GetRate();
        if (rate > 0 && (!base || rate > base->array->GetRate())) base = &source;
    }
    if (!xArray || sources.empty() || !GetActiveRange() || !base) return;
    double start = 0, end = 0;
    GetTimeWindow(start, end);
    IFloatDataArray* timeBase = base->array;
    const int count = static_cast<int>(timeBase->GetCount());
    if (count <= 0) return;
    const int first = std::clamp(timeBase->GetSampleIndexAfter(start), 0, count - 1);
    const int last = std::clamp(timeBase->GetSampleIndex(end), 0, count - 1);
    if (last < first) return;
    m_points.xUnit = m_x->GetUnit();
    m_points.yUnit = sources.front().unit;
    m_points.zUnit = m_z ? m_z->GetUnit() : nullptr;
    IUnit* xFrom = xArray->GetUnit();
    IUnit* zFrom = zArray ? zArray->GetUnit() : nullptr;
    const double baseDelay = base->trace->GetYDelay();
    // Times of a regular time base come from its arithmetic (checked at both
    // ends of the window), not a call per sample.
    const SampleClock clock{timeBase->GetStartTime(), timeBase->GetRate(), baseDelay, static_cast<uint32_t>(first)};
    auto askedTime = [&](int j) { return timeBase->GetSampleTime(static_cast<uint32_t>(j)) - baseDelay; };
    auto clockTime = [&](int j) { return clock.TimeOf(static_cast<uint32_t>(j)); };
    const bool regular = clock.rate > 0 && clockTime(first) == askedTime(first) && clockTime(last) == askedTime(last);
    auto timeOf = [&](int j) { return regular ? clockTime(j) : askedTime(j); };
    if (regular) m_points.StartTimes(clock);
    const SampleReader x(xArray, timeBase, baseDelay, 0);
    const SampleReader z(zArray, timeBase, baseDelay, 0);
    const SampleReader gate(gateArray, timeBase, baseDelay, 0);
    bool byTime = x.ReadsByTime() || z.ReadsByTime() || gate.ReadsByTime();
    for (Source& source : sources) {
        source.reader = SampleReader(source.array, timeBase, baseDelay, source.trace->GetYDelay());
        byTime = byTime || source.reader.ReadsByTime();
    }
    m_points.Reserve(static_cast<size_t>(last - first) + 1, zArray != nullptr);
    const Source& only = sources.front();
    if (regular && sources.size() == 1 && !gate && !zArray && x.IsLent() && only.reader.IsLent() &&
        !ConvertsUnit(xFrom, m_points.xUnit) && !ConvertsUnit(only.arrayUnit, only.unit)) {
        CollectLent(m_points, x, only.reader, first, last, clock);
        m_validCount = static_cast<int>(m_points.Size());
        return;
    }
    for (int j = first; j <= last; ++j) {
        // Readers by index need no time.
        const double t = byTime ? timeOf(j) : 0.0;
        float gateValue = 0;
        if (gate && !(gate.Read(j, t, gateValue) && gateValue > 0)) continue;
        float xValue = 0;
        if (!x.Read(j, t, xValue)) continue;
        float sum = 0;
        int k = 0;
        for (const Source& source : sources) {
            float y = 0;
            if (!source.reader.Read(j, t, y)) continue;
            sum += ConvertUnit(y, source.arrayUnit, source.unit);
            ++k;
        }
        if (k == 0) continue;
        m_points.AddSample(static_cast<uint32_t>(j), ConvertUnit(xValue, xFrom, m_points.xUnit), k == 1 ? sum : sum / k,
                           [&] { return byTime ? t : timeOf(j); });
        if (!zArray) continue;
        float zValue = 0;
        z.Read(j, t, zValue);
        m_points.AddZ(ConvertUnit(zValue, zFrom, m_points.zUnit));
    }
    m_validCount = static_cast<int>(m_points.Size());   // every collected point is valid
}
