// The collection of a trace's points: for each sample of the time base (the
// fastest Y channel) in the trace's time window, X, the Y channels' average,
// the colour value and the gate read at its time.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "data/IDataArray.h"
#include "data/SampleBlockReader.h"
#include "scatter/control/PlotControl.h"
#include "scatter/traces/PlotTrace.h"

using namespace scatter;

namespace {

using BlockReader = CSampleBlockReader<float>;
constexpr uint32_t kBlock = BlockReader::kBlock;

// Reads one array at the time base's sample times less the base's delay,
// plus an offset of its own. An array with the time base's rate whose
// samples fall on those times is read by index, a block of base samples at
// a time, where its samples lie or decoded block by block (the same value
// as by time, without working out the position, and no whole decoded copy
// of a logged channel); any other array by time.
class SampleSource {
public:
    SampleSource() = default;
    SampleSource(IFloatDataArray* array, IFloatDataArray* base, double baseDelay, double offset)
        : m_array(array), m_offset(offset)
    {
        if (!array) return;
        const double rate = base->GetRate();
        if (array->GetRate() != rate || !(rate > 0)) return;
        const double shift = (base->GetStartTime() - baseDelay + offset - array->GetStartTime()) * rate / 1e6;
        const double whole = std::nearbyint(shift);
        if (std::fabs(shift - whole) > 1e-6 || std::fabs(whole) > 1e12) return;
        m_shift = static_cast<long long>(whole);
        m_reader = std::make_unique<BlockReader>(array);
        m_count = m_reader->GetCount();
    }

    explicit operator bool() const { return m_array != nullptr; }
    bool ReadsByTime() const { return m_array && !m_reader; }
    bool ReadsByIndex() const { return m_reader != nullptr; }

    // The values of base samples [j, j + count), count at most kBlock, read
    // by index: flags 0 where the array has no sample. Valid until the next
    // call.
    BlockReader::Block Window(long long j, uint32_t count)
    {
        const long long from = j + m_shift;
        const long long to = from + count;
        if (from >= 0 && to <= static_cast<long long>(m_count)) {
            const BlockReader::Block block = m_reader->Read(static_cast<uint32_t>(from), count);
            if (block.count == count) return block;
        }
        // Runs over an end of the array: the part inside copied, the rest
        // without a value.
        if (m_edgeValues.empty()) {
            m_edgeValues.resize(kBlock);
            m_edgeFlags.resize(kBlock);
        }
        std::fill_n(m_edgeFlags.begin(), count, BYTE(0));
        const long long low = std::max(from, 0LL);
        const long long high = std::min(to, static_cast<long long>(m_count));
        for (long long k = low; k < high;) {
            const BlockReader::Block part = m_reader->Read(static_cast<uint32_t>(k), static_cast<uint32_t>(high - k));
            if (part.count == 0) break;
            std::copy_n(part.values, part.count, m_edgeValues.begin() + (k - from));
            std::copy_n(part.flags, part.count, m_edgeFlags.begin() + (k - from));
            k += part.count;
        }
        BlockReader::Block block;
        block.values = m_edgeValues.data();
        block.flags = m_edgeFlags.data();
        block.count = count;
        return block;
    }

    // The value at a time less the base's delay, for a source read by time.
    bool ReadAt(double t, float& value) const { return m_array->GetValueAtTime(t + m_offset, value); }

private:
    IFloatDataArray* m_array = nullptr;   // not owned
    double m_offset = 0;
    long long m_shift = 0;
    uint32_t m_count = 0;
    std::unique_ptr<BlockReader> m_reader;
    std::vector<float> m_edgeValues;
    std::vector<BYTE> m_edgeFlags;
};

// One source's values over a block of base samples: by index from its
// window, else by time.
class BlockValues {
public:
    BlockValues(SampleSource& source, long long first, uint32_t count) : m_source(source)
    {
        if (source.ReadsByIndex()) m_block = source.Window(first, count);
    }
    // Sample i of the block, whose time less the base's delay is t.
    bool Read(uint32_t i, double t, float& value) const
    {
        if (!m_block.values) return m_source.ReadAt(t, value);
        value = m_block.values[i];
        return m_block.flags[i] != 0;
    }

private:
    SampleSource& m_source;
    BlockReader::Block m_block;
};

// Whether every sample of the block has a value: sixteen flags at a time.
bool EveryFlagSet(const BlockReader::Block& block)
{
    if (block.allValid) return true;
    const __m128i zero = _mm_setzero_si128();
    uint32_t i = 0;
    for (; i + 16 <= block.count; i += 16) {
        const __m128i flags = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.flags + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(flags, zero)) != 0) return false;
    }
    for (; i < block.count; ++i) {
        if (!block.flags[i]) return false;
    }
    return true;
}

// The collected points kept in a trace's point set.
class KeptPoints {
public:
    explicit KeptPoints(PlotPointSet& set) : m_set(set) {}

    void SetUnits(IUnit* x, IUnit* y, IUnit* z)
    {
        m_set.xUnit = x;
        m_set.yUnit = y;
        m_set.zUnit = z;
    }
    void StartTimes(const SampleClock& clock) { m_set.StartTimes(clock); }
    void Reserve(size_t count, bool withZ) { m_set.Reserve(count, withZ); }
    void AddRun(uint32_t sample, const float* xs, const float* ys, size_t count) { m_set.AddRun(sample, xs, ys, count); }
    template <class TimeOf>
    void AddSample(uint32_t sample, float x, float y, TimeOf timeOf)
    {
        m_set.AddSample(sample, x, y, timeOf);
    }
    void AddZ(float z) { m_set.AddZ(z); }
    void EndBlock() {}

private:
    PlotPointSet& m_set;
};

// The collected points handed to a painter as they come, a run at a time,
// in order: runs of samples where they lie, single points gathered over a
// block first. Nothing else of a point (time, colour value) is needed to
// draw it in one colour.
class PaintedPoints {
public:
    using Paint = std::function<void(const float* xs, const float* ys, size_t count)>;
    explicit PaintedPoints(const Paint& paint) : m_paint(paint)
    {
        m_xs.reserve(kBlock);
        m_ys.reserve(kBlock);
    }

    void SetUnits(IUnit*, IUnit*, IUnit*) {}
    void StartTimes(const SampleClock&) {}
    void Reserve(size_t, bool) {}
    void AddRun(uint32_t, const float* xs, const float* ys, size_t count)
    {
        EndBlock();
        m_paint(xs, ys, count);
        m_count += count;
    }
    template <class TimeOf>
    void AddSample(uint32_t, float x, float y, TimeOf)
    {
        m_xs.push_back(x);
        m_ys.push_back(y);
        ++m_count;
    }
    void AddZ(float) {}
    void EndBlock()
    {
        if (m_xs.empty()) return;
        m_paint(m_xs.data(), m_ys.data(), m_xs.size());
        m_xs.clear();
        m_ys.clear();
    }
    size_t Size() const { return m_count; }

private:
    const Paint& m_paint;
    std::vector<float> m_xs, m_ys;   // the block's single points
    size_t m_count = 0;
};

} // namespace

void CPlotTrace::CollectPointsFrom(const std::vector<CPlotTrace*>& traces)
{
    m_points.Clear();
    KeptPoints kept(m_points);
    CollectInto(traces, kept);
    m_validCount = static_cast<int>(m_points.Size());   // every collected point is valid
}

size_t CPlotTrace::CollectPainting(const std::function<void(const float*, const float*, size_t)>& paint)
{
    PaintedPoints painted(paint);
    CollectInto({this}, painted);
    painted.EndBlock();
    return painted.Size();
}

template <class Out>
void CPlotTrace::CollectInto(const std::vector<CPlotTrace*>& traces, Out& out)
{
    IFloatDataArray* xArray = m_x ? m_x->GetDataArray() : nullptr;
    IFloatDataArray* zArray = m_z ? m_z->GetDataArray() : nullptr;
    IFloatDataArray* gateArray = m_gating ? m_gating->GetDataArray() : nullptr;
    struct Source {
        CPlotTrace* trace;
        IFloatDataArray* array;
        IUnit* unit;
        IUnit* arrayUnit;
        SampleSource reader;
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
    IUnit* const xUnit = m_x->GetUnit();
    IUnit* const zUnit = m_z ? m_z->GetUnit() : nullptr;
    out.SetUnits(xUnit, sources.front().unit, zUnit);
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
    if (regular) out.StartTimes(clock);
    SampleSource x(xArray, timeBase, baseDelay, 0);
    SampleSource z(zArray, timeBase, baseDelay, 0);
    SampleSource gate(gateArray, timeBase, baseDelay, 0);
    bool byTime = x.ReadsByTime() || z.ReadsByTime() || gate.ReadsByTime();
    for (Source& source : sources) {
        source.reader = SampleSource(source.array, timeBase, baseDelay, source.trace->GetYDelay());
        byTime = byTime || source.reader.ReadsByTime();
    }
    out.Reserve(static_cast<size_t>(last - first) + 1, zArray != nullptr);
    Source& only = sources.front();
    // X and one Y read by index, in display units already, and nothing else:
    // blocks whose samples all have values are copied whole.
    const bool plain = regular && sources.size() == 1 && !gate && !zArray && x.ReadsByIndex() &&
                       only.reader.ReadsByIndex() && !ConvertsUnit(xFrom, xUnit) &&
                       !ConvertsUnit(only.arrayUnit, only.unit);
    std::vector<BlockValues> yBlocks;
    yBlocks.reserve(sources.size());
    for (int j0 = first; j0 <= last; j0 += static_cast<int>(kBlock)) {
        const uint32_t n = static_cast<uint32_t>(std::min(last - j0 + 1, static_cast<int>(kBlock)));
        if (plain) {
            const BlockReader::Block xs = x.Window(j0, n);
            const BlockReader::Block ys = only.reader.Window(j0, n);
            if (EveryFlagSet(xs) && EveryFlagSet(ys)) {
                out.AddRun(static_cast<uint32_t>(j0), xs.values, ys.values, n);
                continue;
            }
            for (uint32_t i = 0; i < n; ++i) {
                if (!xs.flags[i] || !ys.flags[i]) continue;
                const uint32_t sample = static_cast<uint32_t>(j0) + i;
                out.AddSample(sample, xs.values[i], ys.values[i], [&] { return clock.TimeOf(sample); });
            }
            out.EndBlock();
            continue;
        }
        const BlockValues xBlock(x, j0, n);
        const BlockValues zBlock(z, j0, n);
        const BlockValues gateBlock(gate, j0, n);
        yBlocks.clear();
        for (Source& source : sources) yBlocks.emplace_back(source.reader, j0, n);
        for (uint32_t i = 0; i < n; ++i) {
            const int j = j0 + static_cast<int>(i);
            // Sources by index need no time.
            const double t = byTime ? timeOf(j) : 0.0;
            float gateValue = 0;
            if (gate && !(gateBlock.Read(i, t, gateValue) && gateValue > 0)) continue;
            float xValue = 0;
            if (!xBlock.Read(i, t, xValue)) continue;
            float sum = 0;
            int k = 0;
            for (size_t s = 0; s < sources.size(); ++s) {
                float y = 0;
                if (!yBlocks[s].Read(i, t, y)) continue;
                sum += ConvertUnit(y, sources[s].arrayUnit, sources[s].unit);
                ++k;
            }
            if (k == 0) continue;
            out.AddSample(static_cast<uint32_t>(j), ConvertUnit(xValue, xFrom, xUnit), k == 1 ? sum : sum / k,
                          [&] { return byTime ? t : timeOf(j); });
            if (!zArray) continue;
            float zValue = 0;
            zBlock.Read(i, t, zValue);
            out.AddZ(ConvertUnit(zValue, zFrom, zUnit));
        }
        out.EndBlock();
    }
}
