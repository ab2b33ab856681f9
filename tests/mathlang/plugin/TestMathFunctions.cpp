// An outside maths function server for the tests: an in-process COM server
// whose classes implement IVxlMathFunction, some well and some badly. It
// sees the program only through the automation interfaces.
#include <windows.h>
#include <oaidl.h>

#include <cmath>
#include <vector>

#include "VxlMaths.h"

namespace {

// Counts live server objects, references to the factories and LockServer locks together.
// DllCanUnloadNow refuses to unload while it is above zero.
LONG g_objects = 0;

enum class Behaviour {
    Gain,           // array: the channel times the gain, and a write into its argument
    Scale,          // scalar: the value times ten
    Keep,           // array: keeps both argument arrays, answers an empty result
    WrongDimension, // array declared, answers a number
    ZeroRate,       // array declared, answers an array of its own at rate 0
    HugeCount,      // array declared, answers an array of its own with too many samples
    Fail,           // answers a failure
};

struct ClassEntry {
    CLSID id;
    Behaviour behaviour;
};

// {7A8C1E00-5D3B-4F2A-9C61-2B7E0F4D9A0N}, N = 1..7
constexpr CLSID ClassId(BYTE n)
{
    return {0x7a8c1e00, 0x5d3b, 0x4f2a, {0x9c, 0x61, 0x2b, 0x7e, 0x0f, 0x4d, 0x9a, n}};
}

// The order must match the factories array in DllGetClassObject, because the index found here
// selects the factory there.
const ClassEntry kClasses[] = {
    {ClassId(1), Behaviour::Gain},     {ClassId(2), Behaviour::Scale},    {ClassId(3), Behaviour::Keep},
    {ClassId(4), Behaviour::WrongDimension}, {ClassId(5), Behaviour::ZeroRate}, {ClassId(6), Behaviour::HugeCount},
    {ClassId(7), Behaviour::Fail},
};

// Each pointer holds one reference, taken in ArrayArgument and given back by ReleaseKeptArguments.
// These arrays are not counted in g_objects, so DllCanUnloadNow checks this list as well.
std::vector<IVxlMathArray*> g_kept;

template <class T>
void Release(T*& p)
{
    // Accepts null and clears the caller's pointer, so Gain can release both of its arrays on
    // every path.
    if (p) p->Release();
    p = nullptr;
}

// An argument by position as a maths array, through the array's dispatch
// interface as a script would reach it.
IVxlMathArray* ArrayArgument(IVxlArgs* args, long index)
{
    VARIANT value;
    VariantInit(&value);
    // A failed lookup or an argument that is no object, such as a number, yields null.
    if (FAILED(args->Index(index, &value)) || V_VT(&value) != VT_DISPATCH) {
        VariantClear(&value);
        return nullptr;
    }
    IVxlMathArray* array = nullptr;
    // The query takes a reference of its own before the variant drops the one it holds; the caller
    // must release the array returned.
    V_DISPATCH(&value)->QueryInterface(__uuidof(IVxlMathArray), reinterpret_cast<void**>(&array));
    VariantClear(&value);
    return array;
}

float RealArgument(IVxlArgs* args, const wchar_t* name)
{
    BSTR text = SysAllocString(name);
    VARIANT value;
    VariantInit(&value);
    // An argument that is missing or not a 4-byte real becomes NaN, which then runs through the
    // multiplication and shows up in the result.
    const bool ok = args->Item(text, &value) == S_OK && V_VT(&value) == VT_R4;
    SysFreeString(text);
    return ok ? V_R4(&value) : NAN;
}

template <class T>
std::vector<T> ReadArray(IVxlMathArray* array, bool flags)
{
    std::vector<T> values;
    VARIANT value;
    VariantInit(&value);
    // T has to be the element type of the property read: float for the samples, BYTE for the
    // flags. Only the fact that the variant holds an array is checked here.
    if (SUCCEEDED(flags ? array->get_SampleFlags(&value) : array->get_Samples(&value)) && (V_VT(&value) & VT_ARRAY)) {
        T* data = nullptr;
        if (SUCCEEDED(SafeArrayAccessData(V_ARRAY(&value), reinterpret_cast<void**>(&data)))) {
            // Copied while the data is locked, because clearing the variant below destroys the
            // array.
            values.assign(data, data + V_ARRAY(&value)->rgsabound[0].cElements);
            SafeArrayUnaccessData(V_ARRAY(&value));
        }
    }
    VariantClear(&value);
    return values;
}

template <class T>
HRESULT WriteArray(IVxlMathArray* array, VARTYPE type, const std::vector<T>& values, bool flags)
{
    // T and type must describe the same element, as in float with VT_R4 or BYTE with VT_UI1, since
    // the loop writes T straight into the array's memory.
    SAFEARRAY* data = SafeArrayCreateVector(type, 0, static_cast<ULONG>(values.size()));
    if (!data) return E_OUTOFMEMORY;
    T* target = nullptr;
    SafeArrayAccessData(data, reinterpret_cast<void**>(&target));
    for (size_t i = 0; i < values.size(); ++i) target[i] = values[i];
    SafeArrayUnaccessData(data);
    VARIANT value;
    VariantInit(&value);
    V_VT(&value) = static_cast<VARTYPE>(VT_ARRAY | type);
    V_ARRAY(&value) = data;
    const HRESULT hr = flags ? array->put_SampleFlags(value) : array->put_Samples(value);
    VariantClear(&value);   // the caller keeps what it passes
    return hr;
}

HRESULT ReturnArray(IVxlMathArray* array, VARIANT* result)
{
    V_VT(result) = VT_DISPATCH;
    // The query gives the result its own reference, so callers still release the pointer they
    // passed in.
    return array->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&V_DISPATCH(result)));
}

HRESULT Gain(IVxlArgs* args, VARIANT* result)
{
    IVxlMathArray* input = ArrayArgument(args, 0);
    const float gain = RealArgument(args, L"Gain");
    IVxlMathArray* output = nullptr;
    // Without a usable first argument no result array is created, and the call ends with
    // E_INVALIDARG.
    HRESULT hr = input ? args->CreateResultArray(&output) : E_INVALIDARG;
    if (SUCCEEDED(hr) && output) {
        // Both copies are made before the input is overwritten further down.
        const std::vector<float> samples = ReadArray<float>(input, false);
        const std::vector<BYTE> flags = ReadArray<BYTE>(input, true);
        long count = 0;
        output->get_Count(&count);
        // Both vectors start at zero, so a sample skipped in the loop goes out with value 0 and
        // flag 0, that is, invalid.
        std::vector<float> values(count);
        std::vector<BYTE> valid(count);
        for (long i = 0; i < count; ++i) {
            double time = 0;
            // Starts out of range, so a lookup that sets nothing skips the sample.
            long at = -1;
            // The two arrays may differ in rate, so samples are matched by time: output index to
            // time, then time to input index.
            output->SampleTime(i, &time);
            input->SampleIndex(time, &at);
            if (at < 0 || at >= static_cast<long>(samples.size()) || !flags[at]) continue;
            values[i] = samples[at] * gain;
            valid[i] = 1;
        }
        WriteArray(output, VT_R4, values, false);
        WriteArray(output, VT_UI1, valid, true);
        // A function that writes into its argument changes only its copy.
        WriteArray(input, VT_R4, std::vector<float>(samples.size(), -7.0f), false);
        hr = ReturnArray(output, result);
    }
    Release(output);
    Release(input);
    return hr;
}

// Reference counting, QueryInterface for the interface and IDispatch, and
// no type information: what every object of the server shares.
template <class I>
class ServerObject : public I {
public:
    // The first count depends on who takes the object. OwnArray starts at 1, a reference that goes
    // straight into the result variant; Function starts at 0 and Factory adds the first.
    explicit ServerObject(ULONG references) : m_refs(references) { InterlockedIncrement(&g_objects); }
    virtual ~ServerObject() { InterlockedDecrement(&g_objects); }
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(I) || iid == m_also) {
            *out = static_cast<I*>(this);
            this->AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // Kept in a local because the member is gone once the object has deleted itself.
        const ULONG refs = --m_refs;
        if (!refs) delete this;
        return refs;
    }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }

protected:
    IID m_also = IID_NULL;   // one more interface answered

private:
    ULONG m_refs;
};

// An array object of the function's own, answering by name only; it claims
// the data array interface but serves only its dispatch part.
class OwnArray : public ServerObject<IDispatch> {
public:
    OwnArray(double rate, double end) : ServerObject(1), m_rate(rate), m_end(end) { m_also = __uuidof(IVxlDataArray); }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        // A name's place in this list plus one is its dispatch id, so the order must agree with
        // the cases in Invoke. Names are compared without regard to case.
        static const wchar_t* const kNames[] = {L"Type", L"Rate", L"StartTime", L"EndTime"};
        for (UINT n = 0; n < count; ++n) {
            ids[n] = DISPID_UNKNOWN;
            for (DISPID id = 0; id < 4; ++id) {
                if (lstrcmpiW(names[n], kNames[id]) == 0) ids[n] = id + 1;
            }
            if (ids[n] == DISPID_UNKNOWN) return DISP_E_UNKNOWNNAME;
        }
        return S_OK;
    }
    // Answers every call as a property read, without looking at the flags or parameters. No sample
    // count or data is offered, so a reader has just the type, the rate and the two times to go
    // by.
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        VariantInit(result);
        switch (id) {
        case 1:
            V_VT(result) = VT_BSTR;
            V_BSTR(result) = SysAllocString(L"Vexlo.Float");
            return S_OK;
        case 2:
            V_VT(result) = VT_R8;
            V_R8(result) = m_rate;
            return S_OK;
        case 3:
            V_VT(result) = VT_R8;
            V_R8(result) = 0;
            return S_OK;
        case 4:
            V_VT(result) = VT_R8;
            V_R8(result) = m_end;
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    double m_rate;
    double m_end;
};

class Function : public ServerObject<IVxlMathFunction> {
public:
    explicit Function(Behaviour behaviour) : ServerObject(0), m_behaviour(behaviour) {}

    // Calls by name are refused; the function can be reached only through Evaluate in the
    // interface itself.
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    STDMETHODIMP Evaluate(IVxlArgs* args, VARIANT* result) override
    {
        switch (m_behaviour) {
        case Behaviour::Gain:
            return Gain(args, result);
        case Behaviour::Scale:
            V_VT(result) = VT_R4;
            // If Value is missing, RealArgument's NaN is multiplied and returned with S_OK.
            V_R4(result) = RealArgument(args, L"Value") * 10.0f;
            return S_OK;
        case Behaviour::Keep: {
            for (long i = 0; i < 2; ++i) {
                // The reference from ArrayArgument is deliberately not released, so the array
                // object outlives this call.
                if (IVxlMathArray* array = ArrayArgument(args, i)) g_kept.push_back(array);
            }
            IVxlMathArray* output = nullptr;
            if (FAILED(args->CreateResultArray(&output)) || !output) return E_FAIL;
            // The result now has its own reference, so the local one is dropped. Nothing was
            // written to the array before it is returned.
            const HRESULT hr = ReturnArray(output, result);
            output->Release();
            return hr;
        }
        case Behaviour::WrongDimension:
            V_VT(result) = VT_R4;
            V_R4(result) = 1.0f;
            return S_OK;
        case Behaviour::ZeroRate:
            V_VT(result) = VT_DISPATCH;
            // One second of data at rate 0, so no sample period can be derived from it.
            V_DISPATCH(result) = new OwnArray(0.0, 1000000.0);
            return S_OK;
        case Behaviour::HugeCount:
            V_VT(result) = VT_DISPATCH;
            // 1.0e12 microseconds are a million seconds; at 1 MHz that makes 1e12 samples, far
            // more than a 32-bit count can hold.
            V_DISPATCH(result) = new OwnArray(1000000.0, 1.0e12);
            return S_OK;
        case Behaviour::Fail:
            return E_FAIL;
        }
        // Reached only with a value outside the enumeration, as every named case returns.
        return E_UNEXPECTED;
    }

private:
    Behaviour m_behaviour;
};

class Factory : public IClassFactory {
public:
    explicit Factory(Behaviour behaviour) : m_behaviour(behaviour) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Factories are static and never deleted, so references have no counter of their own and go
    // into g_objects, where they hold the server loaded.
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&g_objects); }
    STDMETHODIMP_(ULONG) Release() override { return InterlockedDecrement(&g_objects); }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        Function* function = new Function(m_behaviour);
        // Holds the new object, which starts at 0 references, during the query. On success the
        // query's reference remains after the Release; on failure the Release brings the count to
        // 0 and deletes the object.
        function->AddRef();
        const HRESULT hr = function->QueryInterface(iid, out);
        function->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL lock) override
    {
        // A lock shares the counter with objects and references, so each lock needs its matching
        // unlock before the server can unload.
        lock ? InterlockedIncrement(&g_objects) : InterlockedDecrement(&g_objects);
        return S_OK;
    }

private:
    Behaviour m_behaviour;
};

}  // namespace

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID id, REFIID iid, void** out)
{
    // Built on the first call and kept from then on. Entry i serves the class id at index i of
    // kClasses.
    static Factory factories[] = {Factory(Behaviour::Gain),          Factory(Behaviour::Scale),
                                  Factory(Behaviour::Keep),          Factory(Behaviour::WrongDimension),
                                  Factory(Behaviour::ZeroRate),      Factory(Behaviour::HugeCount),
                                  Factory(Behaviour::Fail)};
    for (size_t i = 0; i < sizeof(kClasses) / sizeof(kClasses[0]); ++i) {
        if (IsEqualCLSID(id, kClasses[i].id)) return factories[i].QueryInterface(iid, out);
    }
    *out = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    // The kept arrays count too: unloading with some still held would lose the pointers needed to
    // release them.
    return g_objects == 0 && g_kept.empty() ? S_OK : S_FALSE;
}

// What the kept argument arrays show now (their sample counts, summed),
// before the server lets them go; -1 when it kept none.
extern "C" long ReleaseKeptArguments()
{
    if (g_kept.empty()) return -1;
    long total = 0;
    for (IVxlMathArray* array : g_kept) {
        long count = 0;
        // An array that can no longer tell its count adds nothing to the total but is released all
        // the same.
        if (SUCCEEDED(array->get_Count(&count))) total += count;
        array->Release();
    }
    // Emptied so that no reference is released twice; a second call returns -1, and the list no
    // longer holds up unloading.
    g_kept.clear();
    return total;
}
