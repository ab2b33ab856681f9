/*
 * Builds registry key paths through the preferences manager and tells whether a plug-in's key
 * under HKEY_LOCAL_MACHINE can be opened for reading. Without a context or manager the path is
 * empty, and the test then answers false.
 */
#include "mathlang/functions/MathsInstallKeys.h"

#include "core/AppContext.h"
#include "core/TextConversion.h"
#include "platform/RegKey.h"

namespace {

constexpr int kKeyPathCapacity = 256;

}  // namespace

tstring GetMathsInstallKeyPath(const wchar_t* preference)
{
    IAppContext* context = GetAppContext();
    IPrefsMgr* prefs = context ? context->GetPrefsMgr() : nullptr;
    if (!prefs) return tstring();
    wchar_t path[kKeyPathCapacity] = {};
    prefs->GetRegistryPath(preference, path, kKeyPathCapacity);
    path[kKeyPathCapacity - 1] = L'\0';
    return tstring(path);
}

bool IsInstalledMathPlugin(const std::string& progId)
{
    const tstring keyPath = GetMathsInstallKeyPath(L"Plugins");
    // With an empty ProgId the path would name just the parent key, which says nothing about one
    // plug-in.
    if (keyPath.empty() || progId.empty()) return false;
    platform::RegKey key;
    return key.Open(HKEY_LOCAL_MACHINE, (keyPath + L"\\" + FromUtf8(progId)).c_str(), KEY_READ) == ERROR_SUCCESS;
}
