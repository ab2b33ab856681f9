#pragma once
// Runs VBScript in this process through the Active Scripting engine, with
// named objects of the test visible to the script: a real automation client
// of those objects.

#include <oaidl.h>
#include <map>
#include <memory>
#include <string>

#include "LateBound.h"
#include "platform/com/ComPtr.h"

struct IActiveScript;
struct IActiveScriptParse64;
class ScriptSite;

class ScriptHost {
public:
    // Null when no VBScript engine is installed.
    static std::unique_ptr<ScriptHost> CreateVBScript();
    ~ScriptHost();

    // Must come before the first Run.
    HRESULT AddObject(const std::wstring& name, IDispatch* object);
    // Runs statements; a script error gives its result and LastError().
    HRESULT Run(const std::wstring& code);
    // The value of a global variable of the script.
    HRESULT Global(const std::wstring& name, Variant& value);
    const std::wstring& LastError() const;

private:
    ScriptHost() = default;
    platform::ComPtr<IActiveScript> m_script;
    platform::ComPtr<IActiveScriptParse64> m_parse;
    platform::ComPtr<ScriptSite> m_site;
};
