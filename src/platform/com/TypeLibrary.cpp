#include "platform/com/TypeLibrary.h"

#include "platform/LibrarySingleton.h"

#include <map>
#include <string>

#include "platform/Lock.h"
#include "platform/ModuleInstance.h"
#include "platform/com/ComPtr.h"

namespace platform {

namespace {

struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const { return memcmp(&a, &b, sizeof(GUID)) < 0; }
};

// Never released: the process may be shutting OLE down or unloading
// oleaut32 by the time static objects are destroyed. Objects are called on
// any thread that runs a script (the folder watcher's does), so look-ups lock.
class ModuleTypeLibrary {
public:
    HRESULT GetTypeInfo(REFGUID iid, ITypeInfo** out)
    {
        LockGuard lock(m_lock);
        auto found = m_infos.find(iid);
        if (found != m_infos.end()) return found->second.CopyTo(out);
        HRESULT hr = Load();
        if (FAILED(hr)) return hr;
        ComPtr<ITypeInfo> info;
        hr = m_library->GetTypeInfoOfGuid(iid, &info);
        if (FAILED(hr)) return hr;
        hr = InterfaceDescription(info);
        if (FAILED(hr)) return hr;
        m_infos.emplace(iid, info);
        return info.CopyTo(out);
    }

private:
    HRESULT Load()
    {
        if (m_library) return S_OK;
        std::wstring path(MAX_PATH, L'\0');
        for (;;) {
            const DWORD length = GetModuleFileNameW(ModuleInstance(), path.data(), static_cast<DWORD>(path.size()));
            if (length == 0) return HRESULT_FROM_WIN32(GetLastError());
            if (length < path.size()) {
                path.resize(length);
                break;
            }
            path.resize(path.size() * 2);
        }
        return LoadTypeLibEx(path.c_str(), REGKIND_NONE, &m_library);
    }

    // The library describes a dual interface twice; its dispatch description
    // refers to the interface description as implemented type -1.
    static HRESULT InterfaceDescription(ComPtr<ITypeInfo>& info)
    {
        TYPEATTR* attributes = nullptr;
        HRESULT hr = info->GetTypeAttr(&attributes);
        if (FAILED(hr)) return hr;
        const bool dualDispatch = attributes->typekind == TKIND_DISPATCH && (attributes->wTypeFlags & TYPEFLAG_FDUAL);
        info->ReleaseTypeAttr(attributes);
        if (!dualDispatch) return S_OK;
        HREFTYPE reference = 0;
        hr = info->GetRefTypeOfImplType(-1, &reference);
        if (FAILED(hr)) return hr;
        ComPtr<ITypeInfo> vtable;
        hr = info->GetRefTypeInfo(reference, &vtable);
        if (FAILED(hr)) return hr;
        info = vtable;
        return S_OK;
    }

    Lock m_lock;
    ComPtr<ITypeLib> m_library;
    std::map<GUID, ComPtr<ITypeInfo>, GuidLess> m_infos;
};

// Released by the platform library's finalisation, while OLE is still
// initialised.
constinit LibrarySingleton<ModuleTypeLibrary> g_library;

} // namespace

HRESULT GetModuleTypeInfo(REFGUID iid, ITypeInfo** info)
{
    if (!info) return E_POINTER;
    *info = nullptr;
    return g_library.Get().GetTypeInfo(iid, info);
}

void ReleaseModuleTypeLibrary() { g_library.Destroy(); }

} // namespace platform
