#pragma once
// The numeric layer of the arrays: unit, display decimals, up-sampling mode,
// cached minimum and maximum, statistics, raw logged samples and unit
// conversion.

#include <optional>

#include "data/DataArray.h"
#include "data/KeptFolds.h"
#include "data/RawSampleView.h"
#include "data/SampleReductions.h"

template <class Value>
struct NumericLimits;
template <>
struct NumericLimits<float> {
    static constexpr float kLowest = -3.4028235e38f;
    static constexpr float kHighest = 3.4028235e38f;
};
template <>
struct NumericLimits<int32_t> {
    static constexpr int32_t kLowest = INT32_MIN;
    static constexpr int32_t kHighest = INT32_MAX;
};

namespace dataarray {

// Raw 16-bit samples to engineering values; false (nothing written) for a
// scaling that cannot be applied, such as a divisor of 0.
bool ScaleRawSamples(const RawSampleBlock& block, float* values, BYTE* flags, size_t count);
bool ScaleRawSamples(const RawSampleBlock& block, int32_t* values, BYTE* flags, size_t count);

// Both units exist and belong to one quantity.
bool AreUnitsConvertible(IUnit* from, IUnit* to);
// Stores every valid sample, converted, into the target (integers truncated
// towards zero); false when no converter could be made.
bool ConvertSamples(IUnit* from, IUnit* to, const float* values, const BYTE* flags, size_t count, IFloatDataArray* target);
bool ConvertSamples(IUnit* from, IUnit* to, const int32_t* values, const BYTE* flags, size_t count, IIntDataArray* target);

} // namespace dataarray

template <class I, class Com = typename DataArrayTraits<I>::Com>
class CNumericArray : public CDataArray<I, Com> {
public:
    using Base = CDataArray<I, Com>;
    using Value = typename Base::Value;
    using Statistics = ArrayStatistics<Value>;

    uint32_t STDMETHODCALLTYPE GetCount() override { return static_cast<uint32_t>(SampleCount()); }

    // INumericArray
    IUnit* STDMETHODCALLTYPE GetUnit() override { return m_unit; }
    void STDMETHODCALLTYPE SetUnit(IUnit* unit) override { m_unit = unit; }
    bool STDMETHODCALLTYPE ConvertToUnit(IUnit* unit, IDataArray** array) override;
    int STDMETHODCALLTYPE GetInterpolation() override { return m_interpolation; }
    void STDMETHODCALLTYPE SetInterpolation(int mode) override { m_interpolation = mode; }
    int STDMETHODCALLTYPE GetDecimalPlaces() override { return m_decimalPlaces; }
    void STDMETHODCALLTYPE SetDecimalPlaces(int places) override { m_decimalPlaces = places; }

    // Value at a time on the fixed-rate grid, by up-sampling mode.
    bool STDMETHODCALLTYPE GetValueAtTime(double time, Value& value) override;
    bool STDMETHODCALLTYPE GetMinMax(Value& minimum, Value& maximum) override;
    bool STDMETHODCALLTYPE GetStatistics(double from, double to, Statistics* statistics) override
    {
        return statistics && ComputeStatistics(from, to, *statistics);
    }

    bool STDMETHODCALLTYPE GetItemAtTime(double time, IDataItem** item) override
    {
        if (!item) return false;
        Value value{};
        if (!this->GetValueAtTime(time, value)) return false;
        if (!this->EnsureItem(item)) return false;
        FillItem(*item, value, true);
        return true;
    }
    bool STDMETHODCALLTYPE Clone(IDataArray** array) override;

    bool Init(IDataType* type, const DataArrayDesc* description) override
    {
        m_interpolation = kInterpolateClosest;
        if (description) {
            m_unit = description->unit;
            m_decimalPlaces = description->decimalPlaces;
        }
        return Base::Init(type, description);
    }
    void GetDescription(DataArrayDesc& description) override
    {
        Base::GetDescription(description);
        description.count = static_cast<int32_t>(std::min<size_t>(SampleCount(), INT32_MAX));
        description.unit = m_unit;
    }
    bool EnsureItem(IDataItem** item) override
    {
        const bool created = !*item;
        if (!Base::EnsureItem(item)) return false;
        // Float items show the array's decimals.
        if constexpr (std::is_same_v<Value, float>) {
            if (created) {
                platform::ComPtr<INumericItem> numeric;
                if (SUCCEEDED((*item)->QueryInterface(__uuidof(INumericItem), reinterpret_cast<void**>(&numeric))) && numeric)
                    numeric->SetDecimalPlaces(m_decimalPlaces);
            }
        }
        return true;
    }

    virtual bool ComputeStatistics(double from, double to, Statistics& statistics);
    virtual Value GetLowestValue() const { return NumericLimits<Value>::kLowest; }
    virtual Value GetHighestValue() const { return NumericLimits<Value>::kHighest; }

protected:
    void FillItem(IDataItem* item, const Value& value, bool valid) override
    {
        Base::FillItem(item, value, valid);
        platform::ComPtr<INumericItem> numeric;
        if (SUCCEEDED(item->QueryInterface(__uuidof(INumericItem), reinterpret_cast<void**>(&numeric))) && numeric)
            numeric->SetUnit(m_unit);
    }

    // Copies what only the concrete class knows (sample times) to a copy.
    virtual void CompleteCopy(IDataArray* copy) {}

    bool SetRawSamplesImpl(const RawSampleBlock& block)
    {
        const size_t count = std::min<size_t>(block.count, this->m_values.size());
        if (count > 0 && !block.samples) return false;
        if (!dataarray::ScaleRawSamples(block, this->m_values.data(), this->m_flags.data(), count)) return false;
        this->MarkValuesChanged(kArrayValuesChanged);
        return true;
    }

    bool LinearValueAt(double position, Value& value) const;

    // Logged samples viewed in place, or the values in memory.
    size_t SampleCount() const { return m_raw ? m_raw->count : this->m_values.size(); }
    bool SampleAt(int64_t index, Value& value) const
    {
        if (index < 0 || index >= static_cast<int64_t>(SampleCount())) return false;
        if (m_raw) {
            Value read{};
            if (!m_raw->scaler.Read(m_raw->words[index], read)) return false;
            value = read;
            return true;
        }
        if (!this->m_flags[index]) return false;
        value = this->m_values[index];
        return true;
    }

    // Decodes viewed samples into values in memory, for the operations that
    // hand out or change every value; false when the memory cannot be had.
    bool Materialize()
    {
        if (!m_raw) return true;
        try {
            this->m_values.resize(m_raw->count);
            this->m_flags.resize(m_raw->count);
        } catch (const std::bad_alloc&) {
            this->m_values.clear();
            this->m_flags.clear();
            return false;
        }
        dataarray::DecodeView(*m_raw, 0, m_raw->count, this->m_values.data(), this->m_flags.data());
        m_raw.reset();
        m_whole.reset();
        return true;
    }

    // The extremes of the view's valid values: from the words' extremes
    // where the scaling keeps their order, else from every decoded value.
    void ViewMinMax(Value& low, Value& high)
    {
        const auto& scaler = m_raw->scaler;
        if (scaler.KeepsOrder()) {
            int16_t lowest = 0;
            int16_t highest = 0;
            if (!dataarray::RawMinMax(m_raw->words, m_raw->count, lowest, highest, scaler.ValidLowest(),
                                      scaler.ValidHighest()))
                return;
            const Value a = scaler(lowest);
            const Value b = scaler(highest);
            low = std::min(a, b);
            high = std::max(a, b);
            return;
        }
        ForEachViewBlock(0, m_raw->count, [&](const Value* values, const BYTE* flags, size_t count, int64_t) {
            dataarray::FoldMinMax(low, high, values, flags, count);
        });
    }

    // Decodes the view's samples [begin, end) a block at a time into storage
    // on the stack and hands each block on; float samples read in place are
    // all valid (no flags).
    template <class Work>
    void ForEachViewBlock(int64_t begin, int64_t end, Work work) const
    {
        constexpr bool kAllValid = std::is_same_v<Value, float>;
        Value block[2048];
        BYTE valid[kAllValid ? 1 : std::size(block)];
        for (int64_t k = begin; k < end;) {
            const size_t count = static_cast<size_t>(std::min<int64_t>(std::size(block), end - k));
            dataarray::DecodeView(*m_raw, static_cast<size_t>(k), count, block, kAllValid ? nullptr : valid);
            work(block, kAllValid ? nullptr : valid, count, k);
            k += static_cast<int64_t>(count);
        }
    }

    // Takes the samples [begin, end) into the statistics.
    void FoldSamples(dataarray::RunStatistics<Value>& statistics, int64_t begin, int64_t end)
    {
        if (begin >= end) return;
        if (begin == 0 && end == static_cast<int64_t>(SampleCount())) {
            statistics = WholeStatistics();
            return;
        }
        // Short spans are read again rather than take the place of long ones.
        const bool keep = end - begin >= kKeptSpan;
        const uint64_t version = this->ValuesVersion();
        const dataarray::RunStatistics<Value>* kept = keep ? m_keptFolds.Find(begin, end, statistics, version) : nullptr;
        if (kept) {
            statistics = *kept;
            return;
        }
        const dataarray::RunStatistics<Value> start = statistics;
        if (!m_raw) {
            dataarray::FoldStatistics(statistics, this->m_values.data() + begin, this->m_flags.data() + begin,
                                      static_cast<size_t>(end - begin), begin);
        } else {
            ForEachViewBlock(begin, end, [&](const Value* values, const BYTE* flags, size_t count, int64_t first) {
                dataarray::FoldStatistics(statistics, values, flags, count, first);
            });
        }
        if (keep) m_keptFolds.Keep(begin, end, start, statistics, version);
    }

    // The statistics of every sample, worked out once for the values as
    // they are: scales and reports ask for them on every redraw.
    const dataarray::RunStatistics<Value>& WholeStatistics()
    {
        if (const dataarray::RunStatistics<Value>* known = KnownWholeStatistics()) return *known;
        // Taken before the samples are read: a write meanwhile leaves the
        // result stale, not trusted.
        const uint64_t version = this->ValuesVersion();
        dataarray::RunStatistics<Value> whole(GetHighestValue(), GetLowestValue(), 0);
        if (m_raw) {
            ForEachViewBlock(0, m_raw->count, [&](const Value* values, const BYTE* flags, size_t count, int64_t first) {
                dataarray::FoldStatistics(whole, values, flags, count, first);
            });
        } else {
            dataarray::FoldStatistics(whole, this->m_values.data(), this->m_flags.data(), this->m_values.size(), 0);
        }
        KeepWholeStatistics(whole, version);
        return *m_whole;
    }
    // Those statistics when worked out since the values last changed.
    const dataarray::RunStatistics<Value>* KnownWholeStatistics() const
    {
        return m_whole && m_wholeVersion == this->ValuesVersion() ? &*m_whole : nullptr;
    }
    void KeepWholeStatistics(const dataarray::RunStatistics<Value>& statistics, uint64_t version)
    {
        m_whole = statistics;
        m_wholeVersion = version;
    }

    using Scaler = std::conditional_t<std::is_same_v<Value, float>, dataarray::CRawScaler, dataarray::CRawIntScaler>;
    std::unique_ptr<dataarray::RawView<Scaler>> m_raw;
    // Of every sample, once worked out (or handed over with a view), for
    // the values as they were at m_wholeVersion.
    std::optional<dataarray::RunStatistics<Value>> m_whole;
    uint64_t m_wholeVersion = 0;
    // Of long spans asked for lately.
    static constexpr int64_t kKeptSpan = 4096;
    dataarray::KeptFolds<Value> m_keptFolds;

    Value m_minimum{};
    Value m_maximum{};
    bool m_hasValidSample = false;
    IUnit* m_unit = nullptr;   // not owned
    int m_decimalPlaces = 3;
    int m_interpolation = kInterpolateClosest;
};

template <class I, class Com>
bool CNumericArray<I, Com>::GetValueAtTime(double time, Value& value)
{
    const double rate = this->m_rate;
    if (!(rate > 0.0)) return false;
    const double offset = time - this->m_startTime;
    int64_t index = 0;
    switch (m_interpolation) {
    case kInterpolatePrevious:
        if (!dataarray::FloorIndex((offset + 0.5) / dataarray::kMicroseconds * rate, index)) return false;
        return SampleAt(index, value);
    case kInterpolateNext:
        if (!dataarray::CeilIndex(rate * (offset - 0.5) / dataarray::kMicroseconds, index)) return false;
        return SampleAt(index, value);
    case kInterpolateLinear:
        return LinearValueAt(offset * rate / dataarray::kMicroseconds, value);
    default:
        if (!dataarray::ToIndex(RoundIndexToNearest(offset * rate / dataarray::kMicroseconds), index)) return false;
        return SampleAt(index, value);
    }
}

template <class I, class Com>
bool CNumericArray<I, Com>::LinearValueAt(double position, Value& value) const
{
    const int64_t count = static_cast<int64_t>(SampleCount());
    int64_t low = 0;
    if (!dataarray::FloorIndex(position, low)) return false;
    const int64_t high = static_cast<double>(low) < position ? low + 1 : low;
    Value lowValue{};
    Value highValue{};
    if (low >= 0 && high < count) {
        if (!SampleAt(low, lowValue) || !SampleAt(high, highValue)) return false;
        if (low == high) {
            value = lowValue;
            return true;
        }
    } else {
        // At or just short of the end the last sample holds; nothing else
        // outside the samples has a value.
        if (high == count && low >= 0) return SampleAt(low == count ? count - 1 : low, value);
        return false;
    }
    const double fraction = position - static_cast<double>(low);
    if constexpr (std::is_same_v<Value, float>) {
        value = static_cast<float>(lowValue + (highValue - lowValue) * fraction);
    } else {
        const int64_t step = static_cast<int64_t>((static_cast<double>(highValue) - lowValue) * fraction);
        value = static_cast<Value>(std::clamp<int64_t>(lowValue + step, INT32_MIN, INT32_MAX));
    }
    return true;
}

template <class I, class Com>
bool CNumericArray<I, Com>::GetMinMax(Value& minimum, Value& maximum)
{
    const DWORD stale = this->m_changeFlags & kArrayValuesChanged;
    if (stale) {
        Value low = GetHighestValue();
        Value high = GetLowestValue();
        if (const dataarray::RunStatistics<Value>* whole = KnownWholeStatistics()) {
            low = std::min(low, whole->minimum);
            high = std::max(high, whole->maximum);
        } else if (m_raw) {
            ViewMinMax(low, high);
        } else {
            dataarray::FoldMinMax(low, high, this->m_values.data(), this->m_flags.data(), this->m_values.size());
        }
        // Any valid sample leaves low <= high; none leaves them crossed.
        const bool any = !(low > high);
        // Without a valid sample there is no range: answer 0 and 0, as for
        // an empty array, rather than the search's starting values.
        if (stale & kArrayMinimumChanged) m_minimum = any ? low : Value{};
        if (stale & kArrayMaximumChanged) m_maximum = any ? high : Value{};
        m_hasValidSample = any;
        this->m_changeFlags &= ~kArrayValuesChanged;
    }
    minimum = m_minimum;
    maximum = m_maximum;
    return m_hasValidSample;
}

template <class I, class Com>
bool CNumericArray<I, Com>::ComputeStatistics(double from, double to, Statistics& statistics)
{
    const int64_t count = static_cast<int64_t>(SampleCount());
    statistics.minimum = Value{};
    statistics.maximum = Value{};
    statistics.mean = Value{};
    statistics.minimumTime = from;
    statistics.maximumTime = from;
    if (count == 0) return false;
    // The range is clamped to the samples' span: an end outside it takes the
    // stored end sample, since no value exists at a time outside the samples.
    const double firstTime = this->GetSampleTime(0);
    const double lastTime = this->GetSampleTime(static_cast<uint32_t>(count - 1));
    if (to < firstTime || from > lastTime || from > to) return false;
    const bool fromOutside = from <= firstTime;
    const bool toOutside = to >= lastTime;
    const int64_t first = fromOutside ? 0 : std::max<int64_t>(this->GetSampleIndex(from), 0);
    const int64_t last = toOutside ? count - 1 : std::min<int64_t>(this->GetSampleIndex(to), count - 1);
    // Sums are exact for integers and kept in double for floats; the mean is
    // divided once at the end. The ends take the values at the range's
    // times, the samples between them are folded in bulk.
    dataarray::RunStatistics<Value> taken(GetHighestValue(), GetLowestValue(), first);
    if (fromOutside && toOutside) {
        FoldSamples(taken, 0, count);
    } else {
        Value v{};
        if (fromOutside ? SampleAt(first, v) : this->GetValueAtTime(from, v)) taken.Take(first, v);
        if (last > first) {
            FoldSamples(taken, first + 1, last);
            if (toOutside ? SampleAt(last, v) : this->GetValueAtTime(to, v)) taken.Take(last, v);
        }
    }
    if (taken.count == 0) return false;
    statistics.minimum = taken.minimum;
    statistics.maximum = taken.maximum;
    statistics.minimumTime = this->GetSampleTime(static_cast<uint32_t>(taken.minimumIndex));
    statistics.maximumTime = this->GetSampleTime(static_cast<uint32_t>(taken.maximumIndex));
    if constexpr (std::is_same_v<Value, float>) statistics.mean = static_cast<float>(taken.sum / taken.count);
    else statistics.mean = static_cast<int32_t>(taken.sum / taken.count);
    return true;
}

template <class I, class Com>
bool CNumericArray<I, Com>::Clone(IDataArray** array)
{
    if (!array) return false;
    *array = nullptr;
    platform::ComPtr<IDataArray> copy = this->CreateEmptyCopy();
    platform::ComPtr<I> typed;
    if (!copy || FAILED(copy.As(typed)) || !typed) return false;
    CompleteCopy(copy.Get());
    const size_t count = std::min<size_t>(this->m_values.size(), typed->GetCount());
    for (size_t i = 0; i < count; ++i) {
        if (this->m_flags[i]) typed->SetValue(static_cast<uint32_t>(i), this->m_values[i]);
    }
    *array = copy.Detach();
    return true;
}

template <class I, class Com>
bool CNumericArray<I, Com>::ConvertToUnit(IUnit* unit, IDataArray** array)
{
    if (!array || !unit || !m_unit) return false;
    if (unit == m_unit) {
        this->AddRef();
        *array = this->AsDataArray();
        return true;
    }
    if (!dataarray::AreUnitsConvertible(m_unit, unit)) return false;
    platform::ComPtr<IDataArray> copy = this->CreateEmptyCopy();
    platform::ComPtr<I> typed;
    platform::ComPtr<INumericArray> numeric;
    if (!copy || FAILED(copy.As(typed)) || FAILED(copy.As(numeric))) return false;
    CompleteCopy(copy.Get());
    numeric->SetUnit(unit);
    const size_t count = std::min<size_t>(this->m_values.size(), typed->GetCount());
    if (!dataarray::ConvertSamples(m_unit, unit, this->m_values.data(), this->m_flags.data(), count, typed.Get()))
        return false;
    *array = copy.Detach();
    return true;
}
