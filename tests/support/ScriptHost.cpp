/*
 * Drives a VBScript engine through COM: CreateVBScript wires engine, parser and site together,
 * AddObject publishes a test's objects by name, and Run feeds the engine text. The engine calls
 * back into the site, which looks names up in its map and turns a script error into one line of
 * text. Host and site share that map and lastError.
 */
#include "ScriptHost.h"

#include <activscp.h>

#include "platform/com/ComObject.h"

class ScriptSite : public platform::ComObject<IActiveScriptSite> {
public:
    std::map<std::wstring, platform::ComPtr<IDispatch>> objects;
    std::wstring lastError;

    STDMETHODIMP GetLCID(LCID* lcid) override
    {
        if (!lcid) return E_POINTER;
        *lcid = 0x409;
        return S_OK;
    }
    STDMETHODIMP GetItemInfo(LPCOLESTR name, DWORD mask, IUnknown** item, ITypeInfo** info) override
    {
        if (item) *item = nullptr;
        if (info) *info = nullptr;
        auto found = objects.find(name);
        if (found == objects.end()) return TYPE_E_ELEMENTNOTFOUND;
        // The engine asks by the name given to AddNamedItem; QueryInterface hands it a reference
        // of its own to release.
        if ((mask & SCRIPTINFO_IUNKNOWN) && item)
            return found->second->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(item));
        if ((mask & SCRIPTINFO_ITYPEINFO) && info) return found->second->GetTypeInfo(0, 0x409, info);
        return S_OK;
    }
    STDMETHODIMP GetDocVersionString(BSTR* version) override
    {
        if (version) *version = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override { return S_OK; }
    STDMETHODIMP OnStateChange(SCRIPTSTATE) override { return S_OK; }
    STDMETHODIMP OnScriptError(IActiveScriptError* error) override
    {
        EXCEPINFO exception{};
        DWORD context = 0;
        ULONG line = 0;
        LONG column = 0;
        error->GetExceptionInfo(&exception);
        error->GetSourcePosition(&context, &line, &column);
        lastError = L"line " + std::to_wstring(line + 1) + L": " +
                    (exception.bstrDescription ? exception.bstrDescription : L"(no description)") +
                    L" (" + std::to_wstring(static_cast<unsigned long>(exception.scode)) + L")";
        // The strings filled in by GetExceptionInfo belong to the caller; SysFreeString accepts
        // null for those left unset.
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
        return S_OK;
    }
    STDMETHODIMP OnEnterScript() override { return S_OK; }
    STDMETHODIMP OnLeaveScript() override { return S_OK; }
};

std::unique_ptr<ScriptHost> ScriptHost::CreateVBScript()
{
    CLSID engine{};
    // An early return after the host exists destroys it, and its destructor closes the engine only
    // if one was created.
    if (FAILED(CLSIDFromProgID(L"VBScript", &engine))) return nullptr;
    std::unique_ptr<ScriptHost> host(new ScriptHost());
    if (FAILED(CoCreateInstance(engine, nullptr, CLSCTX_INPROC_SERVER, IID_IActiveScript,
                                reinterpret_cast<void**>(&host->m_script))))
        return nullptr;
    if (FAILED(host->m_script.As(host->m_parse))) return nullptr;
    host->m_site = platform::MakeComObject<ScriptSite>();
    if (FAILED(host->m_script->SetScriptSite(host->m_site.Get()))) return nullptr;
    if (FAILED(host->m_parse->InitNew())) return nullptr;
    return host;
}

ScriptHost::~ScriptHost()
{
    // Runs before the members release their pointers, so the engine lets go of the site while both
    // still exist.
    if (m_script) m_script->Close();
}

HRESULT ScriptHost::AddObject(const std::wstring& name, IDispatch* object)
{
    // The map is filled first, so that GetItemInfo can answer as soon as the engine knows the
    // name. A repeated name replaces the object.
    m_site->objects[name] = object;
    return m_script->AddNamedItem(name.c_str(), SCRIPTITEM_ISVISIBLE);
}

HRESULT ScriptHost::Run(const std::wstring& code)
{
    m_site->lastError.clear();
    // Connected, the engine runs the text at once.
    HRESULT hr = m_script->SetScriptState(SCRIPTSTATE_CONNECTED);
    if (FAILED(hr)) return hr;
    EXCEPINFO exception{};
    hr = m_parse->ParseScriptText(code.c_str(), nullptr, nullptr, nullptr, 0, 0, 0, nullptr, &exception);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return hr;
}

HRESULT ScriptHost::Global(const std::wstring& name, Variant& value)
{
    platform::ComPtr<IDispatch> globals;
    // A null item name means the global module, where Run's text also goes because it names no
    // item either.
    HRESULT hr = m_script->GetScriptDispatch(nullptr, &globals);
    if (FAILED(hr)) return hr;
    return LateBound(globals.Get()).Property(name.c_str(), value);
}

const std::wstring& ScriptHost::LastError() const
{
    return m_site->lastError;
}
