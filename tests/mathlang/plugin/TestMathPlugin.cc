// An outside maths plug-in for the plug-in item tests, registered by the
// tests under the ProgId "Vexlo.TestMathPlugin". Its settings text is the
// comma-separated list of its output channels (a trailing comma leaves an
// empty last entry); settings starting with "!" make Register fail. The
// summary tells what was called so far.
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "mathlang/items/VxlMathPlugin.h"

namespace {

// A small in-process COM server. DllGetClassObject passes callers to one static factory, which
// makes a TestPlugin per request. A plug-in's channel list and summary are worked out on demand
// from its settings text, its call counters and the name last read from a data source. Its
// constructor and destructor keep two DLL-wide counters, which plain exports let a test read to
// check that plug-ins are made and let go.
const CLSID kClassId = {0x5d0e3b7a, 0x1c42, 0x4f6e, {0x9a, 0x31, 0x6b, 0x27, 0xd4, 0x80, 0x15, 0xc9}};

// Both counters change through interlocked calls. g_live falls again in the destructor, while
// g_created only grows, so a test can tell "made and released" from "not made at all".
LONG g_live = 0;
LONG g_created = 0;

BSTR MakeBstr(const std::wstring& text)
{
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

class TestPlugin : public IVxlMathPlugin {
public:
    TestPlugin()
    {
        InterlockedIncrement(&g_live);
        InterlockedIncrement(&g_created);
    }
    virtual ~TestPlugin() { InterlockedDecrement(&g_live); }

    // The three accepted ids share one pointer because the interface derives from IDispatch in a
    // single line. A hit adds a reference, which the caller has to release.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IVxlMathPlugin)) {
            *out = static_cast<IVxlMathPlugin*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The new count is held in a local because m_references is gone once the object has
        // deleted itself.
        const ULONG left = InterlockedDecrement(&m_references);
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // The type info call merely probes that the source answers; the count is not used. Both
    // failure tests stand before the counter and the name, so a refused registration leaves the
    // summary as it was.
    HRESULT STDMETHODCALLTYPE Register(IDispatch* source) override
    {
        if (!source) return E_POINTER;
        UINT count = 0;
        if (FAILED(source->GetTypeInfoCount(&count))) return E_FAIL;
        if (!m_settings.empty() && m_settings[0] == L'!') return E_FAIL;
        ++m_registered;
        m_sourceName = NameOf(source);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unregister(IDispatch*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_InputChannels(SAFEARRAY** names) override { return Names({}, names); }
    HRESULT STDMETHODCALLTYPE get_OutputChannels(SAFEARRAY** names) override { return Names(Outputs(), names); }
    HRESULT STDMETHODCALLTYPE get_Summary(BSTR* text) override
    {
        // With settings "A,B", one Register and a source named "Log" this gives "Outputs A,B;
        // registered 1; executed 0; source Log". The source part is left out while the name is
        // empty.
        std::wstring summary = L"Outputs " + m_settings + L"; registered " + std::to_wstring(m_registered) +
                               L"; executed " + std::to_wstring(m_executed);
        if (!m_sourceName.empty()) summary += L"; source " + m_sourceName;
        *text = MakeBstr(summary);
        return S_OK;
    }
    // Writes no channel data: it counts the run and replaces the source name that Register stored.
    HRESULT STDMETHODCALLTYPE Execute(IDispatch* source) override
    {
        if (!source) return E_POINTER;
        ++m_executed;
        m_sourceName = NameOf(source);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ShowSettings() override
    {
        // Stands for a user's edit without a window: "A" becomes "A,Edited", so the next
        // get_OutputChannels reports one more channel.
        m_settings += L",Edited";
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Settings(BSTR* text) override
    {
        *text = MakeBstr(m_settings);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Settings(BSTR text) override
    {
        // A null BSTR is a valid empty string, hence the two fallbacks. Taking the length from the
        // BSTR keeps embedded nulls.
        m_settings.assign(text ? text : L"", text ? SysStringLen(text) : 0);
        return S_OK;
    }

private:
    // The data source's "Name" by late binding, as a script-minded plug-in
    // reads it; empty when the object has no such member.
    static std::wstring NameOf(IDispatch* source)
    {
        // A writable array, since GetIDsOfNames takes non-const strings.
        OLECHAR member[] = L"Name";
        LPOLESTR names[] = {member};
        DISPID id = 0;
        if (FAILED(source->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return {};
        DISPPARAMS none = {};
        VARIANT result;
        VariantInit(&result);
        if (FAILED(source->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, nullptr,
                                  nullptr)))
            return {};
        // Results other than a string count as no name. The text is copied here because
        // VariantClear frees the BSTR.
        std::wstring text = result.vt == VT_BSTR && result.bstrVal ? result.bstrVal : L"";
        VariantClear(&result);
        return text;
    }

    std::vector<std::wstring> Outputs() const
    {
        std::vector<std::wstring> names;
        // Index 0 of an empty wstring reads its terminating null, so empty settings pass this test
        // and give no names.
        std::wstring text = m_settings[0] == L'!' ? m_settings.substr(1) : m_settings;
        if (text.empty()) return names;
        size_t start = 0;
        for (;;) {
            // "A,B," yields "A", then "B", then starts at 4, the text's length, where substr still
            // works and returns the empty last entry.
            const size_t comma = text.find(L',', start);
            names.push_back(text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
            if (comma == std::wstring::npos) break;
            start = comma + 1;
        }
        return names;
    }
    // An empty list still gives an array, one with zero elements. SafeArrayPutElement stores its
    // own copy of the string, so the local one is freed on every turn.
    static HRESULT Names(const std::vector<std::wstring>& names, SAFEARRAY** out)
    {
        *out = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(names.size()));
        if (!*out) return E_OUTOFMEMORY;
        for (LONG i = 0; i < static_cast<LONG>(names.size()); ++i) {
            BSTR name = MakeBstr(names[i]);
            SafeArrayPutElement(*out, &i, name);
            SysFreeString(name);
        }
        return S_OK;
    }

    LONG m_references = 1;
    std::wstring m_settings;
    int m_registered = 0;
    std::wstring m_sourceName;
    int m_executed = 0;
};

// The single instance is static, so the reference counts are fixed numbers and QueryInterface has
// no need to add one.
class Factory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        if (outer) return CLASS_E_NOAGGREGATION;
        auto plugin = new TestPlugin();
        // The new object starts with one reference. On success QueryInterface makes it two and
        // Release leaves the caller's one; on failure Release drops it to zero and deletes the
        // object.
        const HRESULT hr = plugin->QueryInterface(iid, out);
        plugin->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID iid, void** out)
{
    if (classId != kClassId) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(iid, out);
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    // Refusing to unload keeps the DLL, and with it the counters, in place when COM asks to free
    // unused servers.
    return S_FALSE;
}

// Objects alive now, and made since the DLL was loaded.
extern "C" __declspec(dllexport) LONG TestPluginLiveObjects()
{
    return g_live;
}

extern "C" __declspec(dllexport) LONG TestPluginObjectsCreated()
{
    return g_created;
}
