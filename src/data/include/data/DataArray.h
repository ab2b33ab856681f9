/*
 * Stores samples as two parallel buffers, values and validity bytes, and converts between times in
 * microseconds and sample indexes. The base template does this from a start time and a rate, and
 * the fixed-rate and irregular templates layered over it supply the time-based writes and buffer
 * access. Time lookups go through the virtual GetSampleIndex, so the irregular form can search its
 * stored times instead. Changes of values or flags end in MarkValuesChanged, which keeps cached
 * results honest. An irregular array turns into a fixed-rate one when asked for its data array.
 */
#pragma once
// The array class templates: CDataArray (what every array holds), then
// CSyncDataArray (fixed rate: sample i lies i / rate seconds after the start)
// and CAsyncDataArray (one stored time per sample). The numeric layer
// between them is NumericArray.h; the eight concrete classes are
// DataArrays.h.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

#include "data/ArrayStorage.h"
#include "data/IDataArray.h"
#include "data/IDataType.h"
#include "platform/com/ComObject.h"

// Declared but not defined, so an interface without a specialisation below fails to compile. Value
// is what gets stored, and Param is how a value is passed to setters: by reference for text and
// beacons, by value for numbers.
template <class I>
struct DataArrayTraits;
template <>
struct DataArrayTraits<IStringDataArray> {
    using Value = tstring;
    using Param = const tstring&;
    using Item = IStringDataItem;
    using Com = platform::ComObject<platform::ComAlso<IStringDataArray, IDataArray>>;
    static constexpr bool kNumeric = false;
};
template <>
struct DataArrayTraits<IBeaconDataArray> {
    using Value = BeaconPair;
    using Param = const BeaconPair&;
    using Item = IBeaconDataItem;
    using Com = platform::ComObject<platform::ComAlso<IBeaconDataArray, IDataArray>>;
    static constexpr bool kNumeric = false;
};
template <>
struct DataArrayTraits<IFloatDataArray> {
    using Value = float;
    using Param = float;
    using Item = IFloatDataItem;
    using Com = platform::ComObject<platform::ComAlso<IFloatDataArray, INumericArray, IDataArray>>;
    static constexpr bool kNumeric = true;
};
template <>
struct DataArrayTraits<IIntDataArray> {
    using Value = int32_t;
    using Param = int32_t;
    using Item = IIntDataItem;
    using Com = platform::ComObject<platform::ComAlso<IIntDataArray, INumericArray, IDataArray>>;
    static constexpr bool kNumeric = true;
};

namespace dataarray {

// Times are in microseconds and rates in samples per second, so this factor appears wherever the
// two meet.
constexpr double kMicroseconds = 1000000.0;

// Whole-number index from a computed position; false when the position is
// not a number or lies far outside any array.
inline bool ToIndex(double position, int64_t& index)
{
    // Written as a negated range test so that a NaN, which fails every comparison, is refused too.
    // The limit lies just below 2 to the power 53, where doubles still represent whole numbers
    // exactly, and it keeps the cast within int64_t.
    if (!(position > -9.0e15 && position < 9.0e15)) return false;
    index = static_cast<int64_t>(position);
    return true;
}

// floor and ceil as indexes, exact within the range ToIndex accepts, without
// the library calls that the baseline instruction set needs for them.
inline bool FloorIndex(double position, int64_t& index)
{
    if (!ToIndex(position, index)) return false;
    // The cast drops the fraction towards zero, which is too high for negatives: -2.5 becomes -2,
    // and since -2 > -2.5 it is lowered to -3.
    if (static_cast<double>(index) > position) --index;
    return true;
}
inline bool CeilIndex(double position, int64_t& index)
{
    if (!ToIndex(position, index)) return false;
    // The mirror case: 2.5 is cut to 2 and raised to 3, while -2.5 is cut to -2, already its
    // ceiling.
    if (static_cast<double>(index) < position) ++index;
    return true;
}

inline int SaturateIndex(int64_t index)
{
    return static_cast<int>(std::clamp<int64_t>(index, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// An index out of a position: saturated for positions beyond any array, 0
// for a position that is not a number.
inline int SaturateIndex(double position)
{
    // NaN has to be caught first, because both limit tests below would be false for it and the
    // cast would be undefined.
    if (std::isnan(position)) return 0;
    if (position <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (position >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(position);
}

inline int FloorToInt(double position)
{
    int64_t index = 0;
    // When FloorIndex refuses the position, the double overload takes over and answers an int
    // limit, or 0 for NaN.
    return FloorIndex(position, index) ? SaturateIndex(index) : SaturateIndex(std::floor(position));
}
inline int CeilToInt(double position)
{
    int64_t index = 0;
    return CeilIndex(position, index) ? SaturateIndex(index) : SaturateIndex(std::ceil(position));
}

// SAFEARRAY exchange of the values; false for a value type without one.
bool CopyFromSafeArray(SAFEARRAY* source, VARTYPE type, ArrayStorage<tstring>& values);
bool CopyFromSafeArray(SAFEARRAY* source, VARTYPE type, ArrayStorage<float>& values);
bool CopyFromSafeArray(SAFEARRAY* source, VARTYPE type, ArrayStorage<int32_t>& values);
inline bool CopyFromSafeArray(SAFEARRAY*, VARTYPE, ArrayStorage<BeaconPair>&) { return false; }
bool CopyToSafeArray(const ArrayStorage<tstring>& values, VARTYPE type, SAFEARRAY** target);
bool CopyToSafeArray(const ArrayStorage<float>& values, VARTYPE type, SAFEARRAY** target);
bool CopyToSafeArray(const ArrayStorage<int32_t>& values, VARTYPE type, SAFEARRAY** target);
inline bool CopyToSafeArray(const ArrayStorage<BeaconPair>&, VARTYPE, SAFEARRAY** target)
{
    // Cleared even though the call fails, so the caller is not left with an old pointer.
    if (target) *target = nullptr;
    return false;
}
bool CopyFlagsFromSafeArray(SAFEARRAY* source, ArrayStorage<BYTE>& flags);
bool CopyFlagsToSafeArray(const ArrayStorage<BYTE>& flags, SAFEARRAY** target);

} // namespace dataarray

template <class I, class Com = typename DataArrayTraits<I>::Com>
class CDataArray : public Com {
public:
    using Traits = DataArrayTraits<I>;
    using Interface = I;
    using Value = typename Traits::Value;
    using Param = typename Traits::Param;
    using ItemInterface = typename Traits::Item;

    // IDataArray
    IDataType* STDMETHODCALLTYPE GetDataType() override { return m_type.Get(); }
    double STDMETHODCALLTYPE GetStartTime() override { return m_startTime; }
    double STDMETHODCALLTYPE GetEndTime() override { return m_endTime; }
    void STDMETHODCALLTYPE SetStartTime(double time) override { m_startTime = time; }
    void STDMETHODCALLTYPE SetEndTime(double time) override { m_endTime = time; }
    double STDMETHODCALLTYPE GetRate() override { return m_rate; }
    double STDMETHODCALLTYPE GetPeriod() override { return m_rate > 0.0 ? 1.0 / m_rate : 0.0; }
    uint32_t STDMETHODCALLTYPE GetCount() override { return static_cast<uint32_t>(m_values.size()); }
    double STDMETHODCALLTYPE GetSampleTime(uint32_t index) override
    {
        // At a rate of 100 and index 5 this is the start plus 50000 microseconds. The index is not
        // checked against the count, and without a rate each index answers the start.
        return m_rate > 0.0 ? m_startTime + index * dataarray::kMicroseconds / m_rate : m_startTime;
    }
    int STDMETHODCALLTYPE GetSampleIndex(double time) override
    {
        return dataarray::FloorToInt(Position(time));
    }
    int STDMETHODCALLTYPE GetNearestSampleIndex(double time) override;
    int STDMETHODCALLTYPE GetSampleIndexAfter(double time) override
    {
        return dataarray::CeilToInt(Position(time));
    }
    double STDMETHODCALLTYPE GetSamplePosition(double time) override { return Position(time); }

    bool STDMETHODCALLTYPE GetItem(uint32_t index, IDataItem** item) override
    {
        // A sample not marked valid is treated like one out of range: the caller's item is neither
        // created nor changed.
        if (!item || index >= m_values.size() || !m_flags[index]) return false;
        if (!EnsureItem(item)) return false;
        FillItem(*item, m_values[index], true);
        return true;
    }
    bool STDMETHODCALLTYPE SetItem(uint32_t index, IDataItem* item) override
    {
        if (!item || index >= m_values.size()) return false;
        platform::ComPtr<ItemInterface> typed;
        // An item that does not offer this array's value interface is refused before anything is
        // stored.
        if (FAILED(item->QueryInterface(__uuidof(ItemInterface), reinterpret_cast<void**>(&typed))) || !typed)
            return false;
        Value value{};
        if (!typed->GetValue(value)) return false;
        StoreValue(index, value);
        return true;
    }
    bool STDMETHODCALLTYPE GetItemAtTime(double time, IDataItem** item) override
    {
        const int index = this->GetSampleIndex(time);
        // A time before the start gives a negative index, which must be refused before the cast
        // turns it into a huge unsigned one.
        if (index < 0) return false;
        return GetItem(static_cast<uint32_t>(index), item);
    }
    bool STDMETHODCALLTYPE GetDataArray(IDataArray** array) override
    {
        if (!array) return false;
        // The array hands out itself, not a copy, so the reference added here belongs to the
        // caller and later changes show through it.
        this->AddRef();
        *array = AsDataArray();
        return true;
    }
    bool STDMETHODCALLTYPE SetSamples(SAFEARRAY* values) override
    {
        // The type supplies the element VARTYPE for the conversion, so an array that was not
        // initialised with a type cannot take samples.
        if (!m_type) return false;
        if (!dataarray::CopyFromSafeArray(values, m_type->GetVarType(), m_values)) return false;
        MarkValuesChanged(kArrayValuesChanged);
        return true;
    }
    bool STDMETHODCALLTYPE GetSamples(SAFEARRAY** values) override
    {
        return dataarray::CopyToSafeArray(m_values, m_type ? m_type->GetVarType() : static_cast<VARTYPE>(VT_EMPTY), values);
    }
    bool STDMETHODCALLTYPE SetSampleFlags(SAFEARRAY* flags) override
    {
        if (!dataarray::CopyFlagsFromSafeArray(flags, m_flags)) return false;
        MarkValuesChanged(kArrayValuesChanged);
        return true;
    }
    bool STDMETHODCALLTYPE GetSampleFlags(SAFEARRAY** flags) override
    {
        return dataarray::CopyFlagsToSafeArray(m_flags, flags);
    }
    bool STDMETHODCALLTYPE SetRawSamples(const RawSampleBlock&) override { return false; }
    bool STDMETHODCALLTYPE SetRawSamplesAlt(const RawSampleBlock&) override { return false; }
    bool STDMETHODCALLTYPE Clone(IDataArray** array) override
    {
        if (array) *array = nullptr;
        return false;
    }
    void STDMETHODCALLTYPE ShiftTime(double delta) override;

    // Typed operations shared by the four value interfaces.
    bool STDMETHODCALLTYPE GetValue(uint32_t index, Value& value) override
    {
        if (index >= m_values.size()) return false;
        // The value is handed out even when its flag is 0, and only the result tells whether it is
        // valid. GetValueAtTime differs: it leaves the caller's value untouched for an invalid
        // sample.
        value = m_values[index];
        return m_flags[index] != 0;
    }
    bool STDMETHODCALLTYPE SetValue(uint32_t index, Param value) override
    {
        if (index >= m_values.size()) return false;
        StoreValue(index, value);
        return true;
    }
    bool STDMETHODCALLTYPE GetValueAtTime(double time, Value& value) override
    {
        const int index = this->GetSampleIndex(time);
        if (index < 0 || static_cast<size_t>(index) >= m_values.size() || !m_flags[index]) return false;
        value = m_values[index];
        return true;
    }

    // Class operations.
    virtual bool Init(IDataType* type, const DataArrayDesc* description)
    {
        m_type = type;
        // Done before the early returns, so results cached earlier go stale even when there is no
        // description or no count.
        MarkValuesChanged(kArrayValuesChanged);
        if (!description) return true;
        m_startTime = description->startTime;
        m_endTime = description->endTime;
        m_rate = description->rate;
        if (description->count <= 0) return true;
        try {
            // The samples start as default values with flag 0, so none counts as valid until it is
            // stored or flagged.
            m_values.assign(static_cast<size_t>(description->count), Value{});
            m_flags.assign(static_cast<size_t>(description->count), 0);
        } catch (const std::bad_alloc&) {
            // Either assignment may have thrown, so both buffers are emptied to keep their lengths
            // equal.
            m_values.clear();
            m_flags.clear();
            return false;
        }
        return true;
    }
    virtual void GetDescription(DataArrayDesc& description)
    {
        description.rate = m_rate;
        // The description holds a signed 32-bit count, so a larger size is capped instead of
        // wrapping to a negative number.
        description.count = static_cast<int32_t>(std::min<size_t>(m_values.size(), INT32_MAX));
        description.startTime = m_startTime;
        description.endTime = m_endTime;
    }
    // Same type, times, rate, count (and unit), no valid sample.
    virtual platform::ComPtr<IDataArray> CreateEmptyCopy()
    {
        platform::ComPtr<IDataArray> copy;
        if (!m_type) return copy;
        DataArrayDesc description;
        // Preset because the GetDescription of this class does not write the field; an override
        // may still replace it in the next call.
        description.decimalPlaces = 0;
        GetDescription(description);
        m_type->CreateArray(&description, &copy);
        return copy;
    }
    virtual bool EnsureItem(IDataItem** item)
    {
        // An item the caller already holds is reused, so one item can serve a whole loop of
        // GetItem calls.
        if (*item) return true;
        if (!m_type) return false;
        m_type->CreateItem(item);
        return *item != nullptr;
    }

    // Direct access for the classes of this family and their kernels.
    DWORD GetChangeFlags() const { return m_changeFlags; }
    const dataarray::ArrayStorage<Value>& Values() const { return m_values; }
    const dataarray::ArrayStorage<BYTE>& Flags() const { return m_flags; }

protected:
    IDataArray* AsDataArray() { return static_cast<I*>(this); }

    double Position(double time) const
    {
        // The inverse of GetSampleTime, with the fraction kept. With start 1000000, rate 100 and
        // time 1055000 it gives 5.5, so GetSampleIndex answers 5 and GetSampleIndexAfter 6. The
        // result may be negative or past the end, so callers check the range.
        return m_rate > 0.0 ? (time - m_startTime) * m_rate / dataarray::kMicroseconds : 0.0;
    }

    // Storing also makes the sample valid. The index is not checked here, so callers must do it
    // first.
    void StoreValue(size_t index, const Value& value)
    {
        m_values[index] = value;
        m_flags[index] = 1;
        MarkValuesChanged(kArrayValuesChanged);
    }

    // Every change of values or valid flags comes through here: the flags
    // name the cached extremes now stale, and any such change moves the
    // count that tells whether values worked out earlier still hold.
    void MarkValuesChanged(DWORD flags)
    {
        m_changeFlags |= flags;
        // The version counts value changes only; flags without this bit are recorded above but do
        // not move it.
        if (flags & kArrayValuesChanged) ++m_valuesVersion;
    }
    uint64_t ValuesVersion() const { return m_valuesVersion; }

    // Sets a value into an item that answers the array's value interface.
    virtual void FillItem(IDataItem* item, const Value& value, bool valid)
    {
        platform::ComPtr<ItemInterface> typed;
        // An item without the value interface is left as it was, and the caller is not told.
        if (FAILED(item->QueryInterface(__uuidof(ItemInterface), reinterpret_cast<void**>(&typed))) || !typed)
            return;
        typed->SetValue(value);
        typed->SetValid(valid);
    }

    // Moves every sample by whole positions, emptying those left behind.
    void ShiftSamples(int64_t positions);

    DWORD m_changeFlags = 0;
    uint64_t m_valuesVersion = 0;
    platform::ComPtr<IDataType> m_type;
    double m_startTime = 0.0;
    double m_endTime = 0.0;
    // Samples per second; 0 means no fixed spacing, and the time conversions of this class test
    // for it before dividing.
    double m_rate = 0.0;
    dataarray::ArrayStorage<Value> m_values;
    // One byte per value at the same index, nonzero for valid. It must stay as long as m_values,
    // because the accessors check an index against m_values alone before reading here.
    dataarray::ArrayStorage<BYTE> m_flags;
};

double RoundIndexToNearest(double position);

template <class I, class Com>
int CDataArray<I, Com>::GetNearestSampleIndex(double time)
{
    // The result is not limited to the existing samples, so it can be negative or beyond the last
    // index.
    return dataarray::SaturateIndex(RoundIndexToNearest(Position(time)));
}

template <class I, class Com>
void CDataArray<I, Com>::ShiftSamples(int64_t positions)
{
    const int64_t count = static_cast<int64_t>(m_values.size());
    if (positions == 0 || count == 0) return;
    // Nothing would remain in place, so all samples are emptied. This test also keeps the iterator
    // offsets below inside the buffers.
    if (positions >= count || -positions >= count) {
        std::fill(m_values.begin(), m_values.end(), Value{});
        std::fill(m_flags.begin(), m_flags.end(), BYTE{0});
    } else if (positions > 0) {
        // Source and target overlap, so moving to higher positions must start from the end or
        // samples would be overwritten before they are read. Shifting 1, 2, 3, 4 by +1 leaves an
        // empty sample, then 1, 2, 3; the last one drops out because the count is fixed.
        std::move_backward(m_values.begin(), m_values.end() - positions, m_values.end());
        std::move_backward(m_flags.begin(), m_flags.end() - positions, m_flags.end());
        std::fill(m_values.begin(), m_values.begin() + positions, Value{});
        std::fill(m_flags.begin(), m_flags.begin() + positions, BYTE{0});
    } else {
        const int64_t back = -positions;
        // Towards lower positions the copy runs forwards for the same reason, and the freed places
        // at the end are emptied.
        std::move(m_values.begin() + back, m_values.end(), m_values.begin());
        std::move(m_flags.begin() + back, m_flags.end(), m_flags.begin());
        std::fill(m_values.end() - back, m_values.end(), Value{});
        std::fill(m_flags.end() - back, m_flags.end(), BYTE{0});
    }
    MarkValuesChanged(kArrayValuesChanged);
}

template <class I, class Com>
void CDataArray<I, Com>::ShiftTime(double delta)
{
    // Without a rate there is no period to move samples by: only the span moves.
    if (!(m_rate > 0.0)) {
        m_startTime += delta;
        m_endTime += delta;
        return;
    }
    const double period = dataarray::kMicroseconds / m_rate;
    int64_t positions = 0;
    // A delta that is NaN or far too large is refused here, before the span has been touched, so
    // the array stays unchanged.
    if (!dataarray::FloorIndex(delta * m_rate / dataarray::kMicroseconds, positions)) return;
    // Since positions was rounded down, the remainder is not negative apart from rounding. With a
    // period of 10000, a delta of 25000 gives 2 positions and 5000 left over, while -5000 gives -1
    // position and +5000.
    const double fraction = delta - positions * period;
    m_startTime += fraction;
    m_endTime += fraction;
    // Keep the start at or below one period: whole periods above it become
    // sample positions.
    if (m_startTime > period) {
        int64_t periods = 0;
        // Ceiling minus one leaves a start of exactly one period alone. With a period of 10000, a
        // start of 25000 gives 2 periods and leaves 5000, and 30000 also gives 2 and leaves 10000.
        if (!dataarray::ToIndex(std::ceil(m_startTime / period) - 1.0, periods)) periods = 0;
        periods = std::max<int64_t>(periods, 0);
        m_startTime -= periods * period;
        m_endTime -= periods * period;
        // Picks up a period that rounding in the division above may have left over.
        while (m_startTime > period) {
            m_startTime -= period;
            m_endTime -= period;
            ++periods;
        }
        // What the start gave up is added to the sample shift, so the samples that stay in the
        // array still move by delta in total.
        positions += periods;
    }
    ShiftSamples(positions);
}

// Fixed-rate forms of the typed time operations and of buffer access.
template <class Base>
class CSyncDataArray : public Base {
public:
    using Value = typename Base::Value;
    using Param = typename Base::Param;

    bool STDMETHODCALLTYPE SetValueAtTime(double time, Param value) override
    {
        // The index is rounded down, so a time between two samples writes to the earlier one.
        const int index = this->GetSampleIndex(time);
        if (index < 0 || static_cast<size_t>(index) >= this->m_values.size()) return false;
        this->StoreValue(static_cast<size_t>(index), value);
        return true;
    }
    void STDMETHODCALLTYPE GetBuffer(Value** values, BYTE** flags, uint32_t* count) override
    {
        // The pointers lead into the array's own storage and are not to be freed; resizing the
        // array can make them dangle. Writing through them bypasses StoreValue, so the writer must
        // set the validity bytes and then call SetModified.
        if (values) *values = this->m_values.data();
        if (flags) *flags = this->m_flags.data();
        if (count) *count = static_cast<uint32_t>(this->m_values.size());
    }
    // The flags apply to the whole array; the pointer is ignored.
    void STDMETHODCALLTYPE SetModified(Value*, DWORD flags) override { this->MarkValuesChanged(flags); }
};

// Irregularly sampled: one time per sample, filled by appending.
template <class Base>
class CAsyncDataArray : public Base {
public:
    using Value = typename Base::Value;
    using Param = typename Base::Param;

    double STDMETHODCALLTYPE GetRate() override { return 0.0; }
    double STDMETHODCALLTYPE GetPeriod() override { return 0.0; }
    double STDMETHODCALLTYPE GetSampleTime(uint32_t index) override
    {
        return index < m_times.size() ? m_times[index] : 0.0;
    }
    // The nearest sample; on equal distance the later one.
    int STDMETHODCALLTYPE GetSampleIndex(double time) override
    {
        // Index 0 does not exist in an empty array, so callers still have to compare the result
        // with the count.
        if (m_times.empty()) return 0;
        // The binary search needs ascending times, an order that SetValueAtTime keeps by refusing
        // earlier ones.
        const auto found = std::lower_bound(m_times.begin(), m_times.end(), time);
        // Times after the last sample answer the last one, where the fixed-rate form would give an
        // index past the end.
        if (found == m_times.end()) return static_cast<int>(m_times.size() - 1);
        const size_t index = static_cast<size_t>(found - m_times.begin());
        // With samples at 0 and 10, time 4 is 6 from the later and 4 from the earlier, so the
        // earlier wins; at 5 the strict comparison fails and the later is taken.
        if (index > 0 && m_times[index] - time > time - m_times[index - 1]) return static_cast<int>(index - 1);
        return static_cast<int>(index);
    }
    bool STDMETHODCALLTYPE GetValueAtTime(double time, Value& value) override
    {
        // Times outside the recorded span therefore still read the first or last sample, provided
        // it is valid.
        const int index = GetSampleIndex(time);
        if (index < 0 || static_cast<size_t>(index) >= this->m_values.size() || !this->m_flags[index]) return false;
        value = this->m_values[index];
        return true;
    }
    bool STDMETHODCALLTYPE SetValueAtTime(double time, Param value) override
    {
        // Only appending is possible: a time before the last one is refused, while an equal one is
        // accepted as a further sample.
        if (!m_times.empty() && m_times.back() > time) return false;
        try {
            this->m_values.push_back(value);
            this->m_flags.push_back(1);
            m_times.push_back(time);
        } catch (const std::bad_alloc&) {
            // An append may fail after some of the three vectors have grown. Cutting all to the
            // shortest restores matching lengths: if values reached 6 but flags stayed at 5, all
            // go back to 5.
            const size_t count = std::min({this->m_values.size(), this->m_flags.size(), m_times.size()});
            this->m_values.resize(count);
            this->m_flags.resize(count);
            m_times.resize(count);
            return false;
        }
        this->MarkValuesChanged(kArrayValuesChanged);
        return true;
    }
    // No direct access to the samples of an irregular array.
    void STDMETHODCALLTYPE GetBuffer(Value** values, BYTE** flags, uint32_t* count) override
    {
        // Only the count is written; the two pointers keep whatever the caller had in them, so the
        // count must be tested before they are used.
        if (count) *count = 0;
    }
    void STDMETHODCALLTYPE SetModified(Value*, DWORD) override {}
    bool STDMETHODCALLTYPE SetSamples(SAFEARRAY* values) override
    {
        // Numeric irregular arrays refuse bulk values; for text and beacons the base decides, and
        // it refuses beacons because they have no SAFEARRAY form.
        if constexpr (Base::Traits::kNumeric) return false;
        else return Base::SetSamples(values);
    }
    bool STDMETHODCALLTYPE GetSamples(SAFEARRAY** values) override
    {
        if constexpr (Base::Traits::kNumeric) {
            if (values) *values = nullptr;
            return false;
        } else {
            return Base::GetSamples(values);
        }
    }
    // Sample times move with the span.
    void STDMETHODCALLTYPE ShiftTime(double delta) override
    {
        this->m_startTime += delta;
        this->m_endTime += delta;
        // The values themselves do not change, so neither the change flags nor the version is
        // touched.
        for (double& time : m_times) time += delta;
    }
    bool STDMETHODCALLTYPE GetDataArray(IDataArray** array) override;

    bool Init(IDataType* type, const DataArrayDesc* description) override
    {
        if (!Base::Init(type, description)) return false;
        // The base has just stored the description's rate. Clearing it makes the inherited time
        // arithmetic treat the array as having no fixed rate.
        this->m_rate = 0.0;
        try {
            // Preset samples need a time each to keep the three vectors equally long; they all
            // start at time 0.
            m_times.assign(this->m_values.size(), 0.0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    // The smallest of 1, 2, 5, ... 1000 samples per second above the mean
    // rate over the array's span; 1000 and more unrounded.
    double GetNominalRate() const;
    int64_t GetNominalCount() const;
    // The fixed-rate class of the same value type, initialised.
    virtual platform::ComPtr<IDataArray> CreateFixedRateArray(const DataArrayDesc& description) = 0;

    const std::vector<double>& Times() const { return m_times; }
    // Copies the sample times into an irregular array of the same class.
    static void CopyTimes(const CAsyncDataArray& source, IDataArray* target)
    {
        // A null target or one of another class is silently skipped. Only times are copied, so the
        // target should already hold as many samples as the source.
        if (auto* async = dynamic_cast<CAsyncDataArray*>(target)) async->m_times = source.m_times;
    }

protected:
    // Ascending, in microseconds, and parallel to m_values and m_flags.
    std::vector<double> m_times;
};

template <class Base>
double CAsyncDataArray<Base>::GetNominalRate() const
{
    const double span = this->m_endTime - this->m_startTime;
    // Guards the division below: an empty, negative or NaN span counts as one sample per second.
    if (!(span > 0.000001)) return 1.0;
    // For example, 300 samples over 10000000 microseconds have a mean rate of 30, which selects
    // 50.
    const double mean = this->m_values.size() * dataarray::kMicroseconds / span;
    static constexpr double kRates[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
    for (double rate : kRates) {
        // The comparison is strict, so a mean of exactly 50 moves on to 100.
        if (rate > mean) return rate;
    }
    return mean;
}

double RoundCountToNearest(double count);

template <class Base>
int64_t CAsyncDataArray<Base>::GetNominalCount() const
{
    const double span = this->m_endTime - this->m_startTime;
    int64_t count = 0;
    // The answer -1 marks a count that cannot be worked out, which GetDataArray treats as failure.
    // A rate of 50 over 10 seconds gives 500.
    if (!dataarray::ToIndex(RoundCountToNearest(GetNominalRate() * span / dataarray::kMicroseconds), count)) return -1;
    // A negative span would give a negative count, so it becomes 0 and stays distinct from the -1
    // above.
    return std::max<int64_t>(count, 0);
}

// Unlike the base, which answers itself, this builds a new fixed-rate array holding the latest
// known value at each step. The result is a snapshot: later appends here do not reach it.
template <class Base>
bool CAsyncDataArray<Base>::GetDataArray(IDataArray** array)
{
    if (!array) return false;
    DataArrayDesc description;
    this->GetDescription(description);
    const int64_t nominalCount = GetNominalCount();
    // Checked before the cast below, as the description holds only 32 bits.
    if (nominalCount < 0 || nominalCount > INT32_MAX) return false;
    description.rate = GetNominalRate();
    description.count = static_cast<int32_t>(nominalCount);
    platform::ComPtr<IDataArray> copy = CreateFixedRateArray(description);
    if (!copy) return false;
    platform::ComPtr<typename Base::Interface> fixed;
    copy.As(fixed);
    const size_t count = this->m_values.size();
    // Without source samples there is nothing to hold, so the new array is returned as created.
    if (fixed && count > 0) {
        Value* values = nullptr;
        BYTE* flags = nullptr;
        uint32_t outCount = 0;
        fixed->GetBuffer(&values, &flags, &outCount);
        const double start = this->m_startTime;
        // The outputs are spread evenly over the span by their actual number. An outCount of 0
        // makes this value meaningless, but the loop then never uses it.
        const double step = (this->m_endTime - this->m_startTime) / outCount;
        const double* times = m_times.data();
        const Value* sourceValues = this->m_values.data();
        const BYTE* sourceFlags = this->m_flags.data();
        // Output times rise, so j never has to go back and one pass covers both arrays. Starting
        // at 0 also means that outputs before the first sample time take the first sample.
        size_t j = 0;
        for (uint32_t i = 0; i < outCount; ++i) {
            const double time = start + i * step;
            // The latest sample at or before the output time.
            while (j + 1 < count && time >= times[j + 1]) ++j;
            // With samples at 0 and 35000 and a step of 20000, outputs at 0 and 20000 repeat the
            // first sample and 40000 takes the second. The flag is copied along, so an invalid
            // sample stays invalid for as long as it is held.
            values[i] = sourceValues[j];
            flags[i] = sourceFlags[j];
        }
        // The loop wrote straight into the buffer, so the new array has to be told that its values
        // changed.
        fixed->SetModified(values, kArrayValuesChanged);
    }
    *array = copy.Detach();
    return true;
}
