#pragma once
// The eight array classes: float, integer, text and beacon values, each at a
// fixed rate and irregularly sampled. The data types create them.

#include <memory>

#include "data/NumericArray.h"

// Logged channels hand their samples over as a view of the log's mapping
// (ViewRawSamples): values are then read from the 16-bit words on request,
// and decoded into memory only by the operations that hand out or change
// every value. From then on the array is an ordinary one.
template <class Base>
class CViewableArray : public Base {
public:
    using Value = typename Base::Value;
    using Scaler = typename Base::Scaler;
    using View = dataarray::RawView<Scaler>;

    bool STDMETHODCALLTYPE SetRawSamples(const RawSampleBlock& block) override
    {
        return this->Materialize() && this->SetRawSamplesImpl(block);
    }
    // For an array made with no samples: the words (2-byte aligned) stay
    // where they are, kept alive by the owner; false for an unusable scaling.
    bool ViewRawSamples(const int16_t* words, uint32_t count, const Scaler& scaler, std::shared_ptr<const void> owner)
    {
        if (!this->m_values.empty() || !words || count == 0 || !scaler.CanView()) return false;
        auto view = std::make_unique<View>(words, count, scaler);
        view->owner = std::move(owner);
        this->m_raw = std::move(view);
        this->MarkValuesChanged(kArrayValuesChanged);
        return true;
    }
    bool ViewRawSamples(const RawSampleBlock& block, std::shared_ptr<const void> owner)
    {
        return ViewRawSamples(block.samples, block.count, Scaler(block), std::move(owner));
    }
    // For an array made with no samples: count samples whose values and
    // flags the caller writes, every one, before any is read, in storage
    // not cleared first; false when the memory cannot be had.
    bool SizeForOverwrite(uint32_t count)
    {
        if (!this->m_values.empty() || this->m_raw) return false;
        try {
            this->m_values = dataarray::UnclearedStorage<Value>(count);
            this->m_flags = dataarray::UnclearedStorage<BYTE>(count);
        } catch (const std::bad_alloc&) {
            this->m_values.clear();
            this->m_flags.clear();
            return false;
        }
        this->MarkValuesChanged(kArrayValuesChanged);
        return true;
    }
    // The view, while the values are still read from it.
    const View* GetRawView() const { return this->m_raw.get(); }
    // The statistics of every sample of the view, worked out by whoever
    // made it (from the same words and scaling).
    void SetWholeStatistics(const dataarray::RunStatistics<Value>& statistics)
    {
        if (this->m_raw) this->KeepWholeStatistics(statistics, this->ValuesVersion());
    }
    // Copies the values (and valid flags) from first on, at most count, into
    // the caller's storage without keeping a decoded copy; the number copied.
    uint32_t CopyValues(uint32_t first, uint32_t count, Value* values, BYTE* flags)
    {
        const size_t total = this->SampleCount();
        if (first >= total || !values) return 0;
        const uint32_t copied = static_cast<uint32_t>(std::min<size_t>(count, total - first));
        if (this->m_raw) {
            dataarray::DecodeView(*this->m_raw, first, copied, values, flags);
        } else {
            std::copy_n(this->m_values.data() + first, copied, values);
            if (flags) std::copy_n(this->m_flags.data() + first, copied, flags);
        }
        return copied;
    }

    bool STDMETHODCALLTYPE GetValue(uint32_t index, Value& value) override
    {
        if (!this->m_raw) return Base::GetValue(index, value);
        if (index >= this->m_raw->count) return false;
        return this->m_raw->scaler.Read(this->m_raw->words[index], value);
    }
    bool STDMETHODCALLTYPE GetItem(uint32_t index, IDataItem** item) override
    {
        if (!this->m_raw) return Base::GetItem(index, item);
        Value value{};
        if (!item || !this->SampleAt(index, value) || !this->EnsureItem(item)) return false;
        this->FillItem(*item, value, true);
        return true;
    }
    bool STDMETHODCALLTYPE SetItem(uint32_t index, IDataItem* item) override
    {
        this->Materialize();
        return Base::SetItem(index, item);
    }
    bool STDMETHODCALLTYPE SetSamples(SAFEARRAY* values) override
    {
        this->Materialize();
        return Base::SetSamples(values);
    }
    bool STDMETHODCALLTYPE GetSamples(SAFEARRAY** values) override
    {
        this->Materialize();
        return Base::GetSamples(values);
    }
    bool STDMETHODCALLTYPE SetSampleFlags(SAFEARRAY* flags) override
    {
        this->Materialize();
        return Base::SetSampleFlags(flags);
    }
    bool STDMETHODCALLTYPE GetSampleFlags(SAFEARRAY** flags) override
    {
        this->Materialize();
        return Base::GetSampleFlags(flags);
    }
    bool STDMETHODCALLTYPE SetValue(uint32_t index, Value value) override
    {
        this->Materialize();
        return Base::SetValue(index, value);
    }
    bool STDMETHODCALLTYPE SetValueAtTime(double time, Value value) override
    {
        this->Materialize();
        return Base::SetValueAtTime(time, value);
    }
    void STDMETHODCALLTYPE GetBuffer(Value** values, BYTE** flags, uint32_t* count) override
    {
        this->Materialize();
        Base::GetBuffer(values, flags, count);
    }
    bool STDMETHODCALLTYPE Clone(IDataArray** array) override
    {
        this->Materialize();
        return Base::Clone(array);
    }
    bool STDMETHODCALLTYPE ConvertToUnit(IUnit* unit, IDataArray** array) override
    {
        this->Materialize();
        return Base::ConvertToUnit(unit, array);
    }
    void STDMETHODCALLTYPE ShiftTime(double delta) override
    {
        this->Materialize();
        Base::ShiftTime(delta);
    }
};

class CFloatDataArray : public CViewableArray<CSyncDataArray<CNumericArray<IFloatDataArray>>> {};

class CFloatAsyncDataArray : public CAsyncDataArray<CNumericArray<IFloatDataArray>> {
public:
    platform::ComPtr<IDataArray> CreateFixedRateArray(const DataArrayDesc& description) override;

protected:
    void CompleteCopy(IDataArray* copy) override { CopyTimes(*this, copy); }
};

using CIntDataArrayCom = platform::ComObject<platform::ComAlso<IIntDataArray, INumericArray, IDataArray>, IFloatDataArray>;

// Also answers as a float array: values convert on the way out and round
// (halves to even) on the way in.
// Logged integer channels (status words, their bits, the beacon's companion)
// are read in place like float ones.
class CIntDataArray : public CViewableArray<CSyncDataArray<CNumericArray<IIntDataArray, CIntDataArrayCom>>> {
public:
    using Base = CViewableArray<CSyncDataArray<CNumericArray<IIntDataArray, CIntDataArrayCom>>>;
    using Base::GetBuffer;
    using Base::GetMinMax;
    using Base::GetStatistics;
    using Base::GetValue;
    using Base::GetValueAtTime;
    using Base::SetModified;
    using Base::SetValue;
    using Base::SetValueAtTime;

    // IFloatDataArray
    bool STDMETHODCALLTYPE GetValue(uint32_t index, float& value) override;
    bool STDMETHODCALLTYPE SetValue(uint32_t index, float value) override;
    bool STDMETHODCALLTYPE GetValueAtTime(double time, float& value) override;
    bool STDMETHODCALLTYPE SetValueAtTime(double time, float value) override;
    bool STDMETHODCALLTYPE GetMinMax(float& minimum, float& maximum) override;
    bool STDMETHODCALLTYPE GetStatistics(double from, double to, FloatArrayStatistics* statistics) override;
    // A converted copy of the values, valid until the matching SetModified;
    // writes into it never reach the integer samples.
    void STDMETHODCALLTYPE GetBuffer(float** values, BYTE** flags, uint32_t* count) override;
    void STDMETHODCALLTYPE SetModified(float* values, DWORD flags) override;

private:
    std::vector<std::unique_ptr<float[]>> m_floatBuffers;
};

class CIntAsyncDataArray : public CAsyncDataArray<CNumericArray<IIntDataArray>> {
public:
    platform::ComPtr<IDataArray> CreateFixedRateArray(const DataArrayDesc& description) override;

protected:
    void CompleteCopy(IDataArray* copy) override { CopyTimes(*this, copy); }
};

class CStringDataArray : public CSyncDataArray<CDataArray<IStringDataArray>> {};

class CStringAsyncDataArray : public CAsyncDataArray<CDataArray<IStringDataArray>> {
public:
    platform::ComPtr<IDataArray> CreateFixedRateArray(const DataArrayDesc& description) override;
};

class CBeaconDataArray : public CSyncDataArray<CDataArray<IBeaconDataArray>> {};

class CBeaconAsyncDataArray : public CAsyncDataArray<CDataArray<IBeaconDataArray>> {
public:
    platform::ComPtr<IDataArray> CreateFixedRateArray(const DataArrayDesc& description) override;
};

// Creates an array of a class, initialised; null when that fails.
template <class T>
platform::ComPtr<IDataArray> MakeDataArray(IDataType* type, const DataArrayDesc* description)
{
    platform::ComPtr<T> array = platform::MakeComObject<T>();
    platform::ComPtr<IDataArray> result;
    if (!array || !array->Init(type, description)) return result;
    array->QueryInterface(__uuidof(IDataArray), reinterpret_cast<void**>(&result));
    return result;
}
