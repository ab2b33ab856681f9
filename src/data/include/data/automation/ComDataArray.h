#pragma once
// The automation face of one data array (IVxlDataArray): its type, rate,
// times and unit, and its samples and valid flags as SAFEARRAYs. The arrays
// last fetched or taken are kept; callers always receive copies of them and
// the wrapper keeps copies of what it is given, so neither side frees or
// changes the other's array (the COM rules for out and in parameters).

#include "VxlData.h"
#include "data/IDataArray.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

class CComDataSource;
class IQuantityMgr;

// The members of IVxlDataArray over a wrapped array, for any face that
// derives from that interface.
class CComDataArrayMembers {
public:
    CComDataArrayMembers() = default;
    ~CComDataArrayMembers();
    CComDataArrayMembers(const CComDataArrayMembers&) = delete;
    CComDataArrayMembers& operator=(const CComDataArrayMembers&) = delete;

    // Releases the old array and drops both kept SAFEARRAYs; holds one
    // reference to the new array (may be null).
    void SetDataArray(IDataArray* array);
    IDataArray* GetDataArray() const { return m_array.Get(); }
    // Where unit names are looked up; held, so that it lives as long as the
    // arrays it made. Null for none.
    void SetSource(CComDataSource* source);

    HRESULT GetType(BSTR* type);
    HRESULT GetRate(double* rate);
    HRESULT GetCount(long* count);
    HRESULT GetUnit(BSTR* unit);
    HRESULT PutUnit(BSTR unit);
    HRESULT GetStartTime(double* time);
    HRESULT GetEndTime(double* time);
    HRESULT GetSamples(VARIANT* samples);
    HRESULT PutSamples(const VARIANT& samples);
    HRESULT GetSampleFlags(VARIANT* flags);
    HRESULT PutSampleFlags(const VARIANT& flags);
    HRESULT SampleTime(long index, double* time);
    HRESULT SampleIndex(double time, long* index);

private:
    // Keeps the array (taking it over) in place of the kept one.
    static void Keep(SAFEARRAY*& kept, SAFEARRAY* array);
    HRESULT Hand(SAFEARRAY*& kept, bool flags, VARIANT* out);
    HRESULT Take(SAFEARRAY*& kept, SAFEARRAY* given, bool taken);
    // One property of the wrapped array into the out parameter.
    template <class Value, class Read>
    HRESULT ReadInto(Value* out, Read read);

    platform::ComPtr<IDataArray> m_array;
    platform::ComPtr<IVxlDataSource> m_sourceReference;
    CComDataSource* m_source = nullptr;   // kept alive by the reference
    SAFEARRAY* m_samples = nullptr;       // owned, locked
    SAFEARRAY* m_flags = nullptr;         // owned, locked
};

// The IVxlDataArray members of the face I, each running the shared members.
template <class I>
class CComDataArrayFace : public platform::Dual<I> {
public:
    STDMETHODIMP get_Type(BSTR* type) override { return Members().GetType(type); }
    STDMETHODIMP get_Rate(double* rate) override { return Members().GetRate(rate); }
    STDMETHODIMP get_Count(long* count) override { return Members().GetCount(count); }
    STDMETHODIMP get_Unit(BSTR* unit) override { return Members().GetUnit(unit); }
    STDMETHODIMP put_Unit(BSTR unit) override { return Members().PutUnit(unit); }
    STDMETHODIMP get_StartTime(double* time) override { return Members().GetStartTime(time); }
    STDMETHODIMP get_EndTime(double* time) override { return Members().GetEndTime(time); }
    STDMETHODIMP get_Samples(VARIANT* samples) override { return Members().GetSamples(samples); }
    STDMETHODIMP put_Samples(VARIANT samples) override { return PutSamples(samples); }
    STDMETHODIMP get_SampleFlags(VARIANT* flags) override { return Members().GetSampleFlags(flags); }
    STDMETHODIMP put_SampleFlags(VARIANT flags) override { return PutSampleFlags(flags); }
    STDMETHODIMP SampleTime(long index, double* time) override { return Members().SampleTime(index, time); }
    STDMETHODIMP SampleIndex(double time, long* index) override { return Members().SampleIndex(time, index); }

protected:
    virtual CComDataArrayMembers& Members() = 0;
    // Writes go through these, so that a wrapper can copy its array first.
    virtual HRESULT PutSamples(const VARIANT& samples) { return Members().PutSamples(samples); }
    virtual HRESULT PutSampleFlags(const VARIANT& flags) { return Members().PutSampleFlags(flags); }
};

class CComDataArray : public platform::ComObject<CComDataArrayFace<IVxlDataArray>> {
public:
    CComDataArray() = default;
    void SetDataArray(IDataArray* array) { m_members.SetDataArray(array); }
    IDataArray* GetDataArray() const { return m_members.GetDataArray(); }
    void SetSource(CComDataSource* source) { m_members.SetSource(source); }

protected:
    ~CComDataArray() override = default;
    CComDataArrayMembers& Members() override { return m_members; }

private:
    CComDataArrayMembers m_members;
};

// A new array of the type over [start, end] at the rate, with
// (end - start) x rate / 1 000 000 samples to the nearest (ties to even),
// no unit and 3 decimal places. E_INVALIDARG when that count is not a
// number in the 32-bit range, E_FAIL when the type makes no array.
HRESULT CreateArrayOverSpan(IDataType* type, double start, double end, double rate, IDataArray** array);
