#pragma once
// The eight array classes: float, integer, text and beacon values, each at a
// fixed rate and irregularly sampled. The data types create them.

#include <memory>

#include "data/NumericArray.h"

// Logged channels hand their samples over as a view of the log's mapping
// (ViewRawSamples): values are then read from the 16-bit words on request,
// and decoded into memory only by the operations that hand out or change
// every value.
class CFloatDataArray : public CSyncDataArray<CNumericArray<IFloatDataArray>> {
public:
    using Base = CSyncDataArray<CNumericArray<IFloatDataArray>>;

    bool STDMETHODCALLTYPE SetRawSamples(const RawSampleBlock& block) override
    {
        return Materialize() && SetRawSamplesImpl(block);
    }
    // For an array made with no samples: the words (2-byte aligned) stay
    // where they are, kept alive by the owner; false for an unusable scaling.
    bool ViewRawSamples(const RawSampleBlock& block, std::shared_ptr<const void> owner);
    // The view, while the values are still read from it.
    const dataarray::RawSampleView* GetRawView() const { return m_raw.get(); }
    // Copies the values (and valid flags) from first on, at most count, into
    // the caller's storage without keeping a decoded copy; the number copied.
    uint32_t CopyValues(uint32_t first, uint32_t count, float* values, BYTE* flags);

    bool STDMETHODCALLTYPE GetValue(uint32_t index, float& value) override
    {
        if (!m_raw) return Base::GetValue(index, value);
        if (index >= m_raw->count) return false;
        value = m_raw->scaler(m_raw->words[index]);
        return true;
    }
    bool STDMETHODCALLTYPE GetItem(uint32_t index, IDataItem** item) override
    {
        Materialize();
        return Base::GetItem(index, item);
    }
    bool STDMETHODCALLTYPE SetItem(uint32_t index, IDataItem* item) override
    {
        Materialize();
        return Base::SetItem(index, item);
    }
    bool STDMETHODCALLTYPE SetSamples(SAFEARRAY* values) override
    {
        Materialize();
        return Base::SetSamples(values);
    }
    bool STDMETHODCALLTYPE GetSamples(SAFEARRAY** values) override
    {
        Materialize();
        return Base::GetSamples(values);
    }
    bool STDMETHODCALLTYPE SetSampleFlags(SAFEARRAY* flags) override
    {
        Materialize();
        return Base::SetSampleFlags(flags);
    }
    bool STDMETHODCALLTYPE GetSampleFlags(SAFEARRAY** flags) override
    {
        Materialize();
        return Base::GetSampleFlags(flags);
    }
    bool STDMETHODCALLTYPE SetValue(uint32_t index, float value) override
    {
        Materialize();
        return Base::SetValue(index, value);
    }
    bool STDMETHODCALLTYPE SetValueAtTime(double time, float value) override
    {
        Materialize();
        return Base::SetValueAtTime(time, value);
    }
    void STDMETHODCALLTYPE GetBuffer(float** values, BYTE** flags, uint32_t* count) override
    {
        Materialize();
        Base::GetBuffer(values, flags, count);
    }
    bool STDMETHODCALLTYPE Clone(IDataArray** array) override
    {
        Materialize();
        return Base::Clone(array);
    }
    bool STDMETHODCALLTYPE ConvertToUnit(IUnit* unit, IDataArray** array) override
    {
        Materialize();
        return Base::ConvertToUnit(unit, array);
    }
    void STDMETHODCALLTYPE ShiftTime(double delta) override
    {
        Materialize();
        Base::ShiftTime(delta);
    }
};

class CFloatAsyncDataArray : public CAsyncDataArray<CNumericArray<IFloatDataArray>> {
public:
    platform::ComPtr<IDataArray> CreateFixedRateArray(const DataArrayDesc& description) override;

protected:
    void CompleteCopy(IDataArray* copy) override { CopyTimes(*this, copy); }
};

using CIntDataArrayCom = platform::ComObject<platform::ComAlso<IIntDataArray, INumericArray, IDataArray>, IFloatDataArray>;

// Also answers as a float array: values convert on the way out and round
// (halves to even) on the way in.
class CIntDataArray : public CSyncDataArray<CNumericArray<IIntDataArray, CIntDataArrayCom>> {
public:
    using CSyncDataArray::GetBuffer;
    using CSyncDataArray::GetMinMax;
    using CSyncDataArray::GetStatistics;
    using CSyncDataArray::GetValue;
    using CSyncDataArray::GetValueAtTime;
    using CSyncDataArray::SetModified;
    using CSyncDataArray::SetValue;
    using CSyncDataArray::SetValueAtTime;

    bool STDMETHODCALLTYPE SetRawSamples(const RawSampleBlock& block) override { return SetRawSamplesImpl(block); }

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
