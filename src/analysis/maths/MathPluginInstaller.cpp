/*
 * Registers a plug-in DLL with the system, first through its own COM entry point and, where that
 * fails, with the RegAsm tool of the newest .NET Framework found in the registry. InstallPlugin
 * runs the chain: it asks for the framework folder, builds a quoted command line for the tool in
 * it and waits for the tool's exit code. Failures travel as empty strings or false, so a step that
 * finds nothing ends the chain without starting a process.
 */
#include "analysis/maths/MathPluginInstaller.h"

#include <tuple>
#include <vector>

#include "core/tpath.h"
#include "platform/Process.h"
#include "platform/RegKey.h"
#include "platform/window/WaitPumping.h"

namespace math_plugins {

namespace {

constexpr size_t kMaxCommandLine = 260;
constexpr DWORD kNameCapacity = 128;

// "vM.N" read as its two numbers.
bool ReadPolicyName(const wchar_t* name, int& major, int& minor)
{
    wchar_t rest = 0;
    // The extra %lc catches trailing text: "v2.0" converts two fields and passes, "v2.0x" converts
    // three and fails, and a name without the leading v converts none.
    return swscanf(name, L"v%d.%d%lc", &major, &minor, &rest) == 2;
}

bool ReadBuild(const wchar_t* name, int& build)
{
    wchar_t rest = 0;
    return swscanf(name, L"%d%lc", &build, &rest) == 1;
}

} // namespace

tstring FindDotNetFrameworkFolder(HKEY root, const wchar_t* keyPath)
{
    platform::RegKey framework;
    if (framework.Open(root, keyPath, KEY_READ) != ERROR_SUCCESS) return tstring();
    std::wstring installRoot;
    if (!framework.QueryString(L"InstallRoot", installRoot, MAX_PATH) || installRoot.empty()) return tstring();
    platform::RegKey policy;
    if (policy.Open(framework, L"Policy", KEY_READ) != ERROR_SUCCESS) return tstring();
    // Every version, not only 1.x: machines with only .NET 2.0 or later have
    // the tool too. The newest wins.
    std::tuple<int, int, int> newest{-1, -1, -1};
    for (DWORD v = 0;; ++v) {
        wchar_t versionName[kNameCapacity] = {};
        // RegEnumKeyExW overwrites the length with that of the name it returned, so it has to be
        // reset to the buffer size before each call.
        DWORD versionLength = kNameCapacity;
        if (::RegEnumKeyExW(policy, v, versionName, &versionLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        int major = 0, minor = 0;
        if (!ReadPolicyName(versionName, major, minor)) continue;
        platform::RegKey version;
        if (version.Open(policy, versionName, KEY_READ) != ERROR_SUCCESS) continue;
        for (DWORD b = 0;; ++b) {
            wchar_t buildName[kNameCapacity] = {};
            DWORD buildLength = kNameCapacity;
            if (::RegEnumValueW(version, b, buildName, &buildLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            int build = 0;
            // Tuples compare major first, then minor, then build, so {2, 0, 50727} beats {1, 1,
            // 4322} in whatever order the registry lists them.
            if (ReadBuild(buildName, build)) newest = std::max(newest, std::make_tuple(major, minor, build));
        }
    }
    if (std::get<0>(newest) < 0) return tstring();
    const tstring folder = FormatString(L"v%d.%d.%d", std::get<0>(newest), std::get<1>(newest), std::get<2>(newest));
    tpath path(installRoot, folder);
    path.Canonicalize();
    return path.GetString();
}

tstring RegAsmCommandLine(const tstring& regAsm, const tstring& dll)
{
    const tstring line = L"\"" + regAsm + L"\" \"" + dll + L"\" /codebase";
    // Quotes, blank and switch take 15 characters, so the two paths may have 244 together; a
    // longer line comes back empty and RunAndWait refuses it.
    return line.size() < kMaxCommandLine ? line : tstring();
}

bool RunAndWait(const tstring& commandLine)
{
    if (commandLine.empty()) return false;
    const platform::KernelHandle tool = platform::StartProcess(nullptr, commandLine, CREATE_NO_WINDOW);
    if (tool.IsNull()) return false;
    // The windows keep painting and answering while the tool runs; a quit
    // ends the wait and is left for the main loop.
    if (platform::WaitPumping(tool, INFINITE) != 0) return false;
    // Starts as a failure, so an exit code that can't be fetched doesn't count as success.
    DWORD code = 1;
    ::GetExitCodeProcess(tool, &code);
    return code == 0;
}

bool InstallPlugin(const tstring& dll, HKEY root, const wchar_t* dotNetKey)
{
    if (HMODULE module = ::LoadLibraryW(dll.c_str())) {
        using Register = HRESULT(STDAPICALLTYPE*)();
        auto registerServer = reinterpret_cast<Register>(::GetProcAddress(module, "DllRegisterServer"));
        // Settled while the module is still loaded, since the function lives in it. A DLL without
        // the export, or one whose call fails, goes on to RegAsm.
        const bool registered = registerServer && SUCCEEDED(registerServer());
        ::FreeLibrary(module);
        if (registered) return true;
    }
    const tstring framework = FindDotNetFrameworkFolder(root, dotNetKey);
    if (framework.empty()) return false;
    const tstring regAsm = tpath(framework, L"RegAsm.exe").GetString();
    if (!tpath(regAsm).Exists()) return false;
    return RunAndWait(RegAsmCommandLine(regAsm, dll));
}

} // namespace math_plugins
