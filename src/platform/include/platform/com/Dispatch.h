#pragma once
// IDispatch for dual interfaces, served from the module's type library:
//
//   class CThing : public platform::ComObject<platform::Dual<IVxlThing, IVxlBase>> { ... };
//
// Dual<I, Bases...> derives from the dual interface I, answers I, IDispatch
// and the listed base interfaces, and implements IDispatch with the type
// information of I (platform::GetModuleTypeInfo): names are looked up and
// calls made through that description, so the implementing class only writes
// the interface's own members.

#include <oaidl.h>

#include "platform/com/ComPtr.h"
#include "platform/com/TypeLibrary.h"

namespace platform {

template <class I, class... Bases>
class Dual : public I {
public:
    using Interface = I;
    static bool Answers(REFIID iid)
    {
        return IsEqualIID(iid, __uuidof(I)) || IsEqualIID(iid, IID_IDispatch) ||
               (IsEqualIID(iid, __uuidof(Bases)) || ...);
    }

    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        if (!count) return E_POINTER;
        *count = 1;
        return S_OK;
    }

    STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) override
    {
        if (!info) return E_POINTER;
        *info = nullptr;
        if (index != 0) return DISP_E_BADINDEX;
        return GetModuleTypeInfo(__uuidof(I), info);
    }

    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
        if (!names || !ids) return E_POINTER;
        ComPtr<ITypeInfo> info;
        const HRESULT hr = GetModuleTypeInfo(__uuidof(I), &info);
        if (FAILED(hr)) return hr;
        return info->GetIDsOfNames(names, count, ids);
    }

    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override
    {
        if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
        if (!params) return E_POINTER;
        ComPtr<ITypeInfo> info;
        const HRESULT hr = GetModuleTypeInfo(__uuidof(I), &info);
        if (FAILED(hr)) return hr;
        return info->Invoke(static_cast<I*>(this), id, flags, params, result, exception, argumentError);
    }

protected:
    Dual() = default;
    ~Dual() = default;
};

} // namespace platform
