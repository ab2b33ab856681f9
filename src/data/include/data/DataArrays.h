#pragma once
// The eight array classes: float, integer, text and beacon values, each at a
// fixed rate and irregularly sampled. The data types create them.

#include <memory>

#include "data/NumericArray.h"

class CFloatDataArray : public CSyncDataArray<CNumericArray<IFloatDataArray>> {
public:
    bool STDMETHODCALLTYPE SetRawSamples(const RawSampleBlock& block) override { return SetRawSamplesImpl(block); }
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
