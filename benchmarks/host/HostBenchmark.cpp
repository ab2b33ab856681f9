// Two timings of the host program:
// - start-up: Vexlo.exe started until its main frame is visible (no
//   project), beside the same process start of a program that ends at once
//   (this benchmark with "--exit"): the difference is the program's own work;
// - opening a project with 20 session entries through the main frame (its
//   open guard, the project file, the first session loaded, the recent list
//   written), beside reading the project file plainly.
#include <windows.h>

#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "../data/BestTime.h"
#include "core/AppContext.h"
#include "core/CoreLibrary.h"
#include "host/app/Services.h"
#include "host/mainframe/ConsoleMainFrame.h"
#include "host/plugins/PluginMgr.h"
#include "platform/PlatformLibrary.h"
#include "ui/UiLibrary.h"

namespace {

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring text(path);
    return text.substr(0, text.rfind(L'\\'));
}

// The build tree: this program is in benchmarks\host.
std::wstring BuildFolder()
{
    std::wstring folder = ProgramFolder();
    for (int i = 0; i < 2; ++i) folder = folder.substr(0, folder.rfind(L'\\'));
    return folder;
}

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

struct FindFrame {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK MatchFrame(HWND hwnd, LPARAM data)
{
    auto* search = reinterpret_cast<FindFrame*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    wchar_t className[32] = {};
    GetClassNameW(hwnd, className, 32);
    if (process == search->processId && wcscmp(className, L"VxlDockFrame") == 0 && IsWindowVisible(hwnd)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Starts the command and waits until it ended (frame false) or showed its
// main frame, which is then closed.
void RunProcess(std::wstring commandLine, bool frame)
{
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return;
    if (frame) {
        FindFrame search{process.dwProcessId, nullptr};
        while (!search.found && WaitForSingleObject(process.hProcess, 2) == WAIT_TIMEOUT)
            EnumWindows(MatchFrame, reinterpret_cast<LPARAM>(&search));
        if (search.found) PostMessageW(search.found, WM_CLOSE, 0, 0);
    }
    WaitForSingleObject(process.hProcess, 60000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

void StartUp()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring program = BuildFolder() + L"\\tools\\host\\Vexlo.exe";
    // The first start of each warms the file cache and the server.
    RunProcess(L"\"" + std::wstring(self) + L"\" --exit", false);
    RunProcess(L"\"" + program + L"\"", true);
    const double bare = BestMilliseconds([&] { RunProcess(L"\"" + std::wstring(self) + L"\" --exit", false); }, 5);
    // Measured up to the shown frame only: closing is not start-up.
    LARGE_INTEGER frequency, start, shown;
    QueryPerformanceFrequency(&frequency);
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
        std::wstring commandLine = L"\"" + program + L"\"";
        STARTUPINFOW startup{sizeof(startup)};
        PROCESS_INFORMATION process{};
        QueryPerformanceCounter(&start);
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process))
            break;
        FindFrame search{process.dwProcessId, nullptr};
        while (!search.found && WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT)
            EnumWindows(MatchFrame, reinterpret_cast<LPARAM>(&search));
        QueryPerformanceCounter(&shown);
        if (search.found) PostMessageW(search.found, WM_CLOSE, 0, 0);
        WaitForSingleObject(process.hProcess, 60000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        best = std::min(best, (shown.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart);
    }
    std::printf("start-up to a shown main frame: %.1f ms; a bare process start: %.1f ms; "
                "the program's own work: %.1f ms (ratio %.1f)\n",
                best, bare, best - bare, best / bare);
}

void OpenProject()
{
    // The stub plug-ins of the host's tests, in a Plugins folder of our own.
    const std::wstring plugins = ProgramFolder() + L"\\Plugins";
    CreateDirectoryW(plugins.c_str(), nullptr);
    CopyFileW((BuildFolder() + L"\\tests\\host\\stubs\\Vexlo.StubA.dll").c_str(),
              (plugins + L"\\Vexlo.StubA.dll").c_str(), FALSE);
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"VexloBench20";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::string xml = "<?xml version=\"1.0\"?>\n<Project Version=\"101\" Name=\"VexloBench20\" Profile=\"Circuit\">\n"
                      "  <Sessions>\n";
    for (int i = 0; i < 20; ++i) {
        char entry[200];
        std::snprintf(entry, sizeof entry,
                      "    <Session Name=\"S%d\" XRef=\"Vexlo.StubA.session\" Plugin=\"Vexlo.StubA\"/>\n", i);
        xml += entry;
    }
    xml += "  </Sessions>\n</Project>\n";
    const std::wstring file = folder + L"\\Project.vxlprj";
    WriteBytes(file, xml);
    WriteBytes(folder + L"\\Vexlo.StubA.session", "stub-session Vexlo.StubA");

    if (!CreateServices(L"")) return;
    GetAppContext()->GetPrefsMgr()->SetString(L"DirectoriesPluginsFolder", plugins.c_str());
    GetAppContext()->GetPrefsMgr()->SetInt(L"SaveOnExit", 0);
    {
        CMainFrameHooks hooks;
        hooks.askSaveOrDiscard = [](HWND, bool) { return kSaveQuestionDiscard; };
        CConsoleMainFrame frame(hooks);
        frame.Create();
        frame.LoadSettings();
        const double open = BestMilliseconds(
            [&] {
                frame.OpenProject(file);
                frame.CloseProject(true);
            },
            20);
        const double plain = BestMilliseconds(
            [&] {
                HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
                char buffer[8192];
                DWORD read = 0;
                ReadFile(handle, buffer, sizeof buffer, &read, nullptr);
                CloseHandle(handle);
            },
            20);
        std::printf("opening and closing a project of 20 sessions: %.2f ms; reading its file plainly: %.3f ms "
                    "(ratio %.0f)\n",
                    open, plain, open / plain);
    }
    CPluginMgr::Destroy();
    ReleaseServices();
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc > 1 && std::wstring(argv[1]) == L"--exit") return 0;
    StartUp();
    OleInitialize(nullptr);
    platform::PlatformInitialise();
    CoreInitialise();
    UiInitialise();
    OpenProject();
    UiFinalise();
    CoreFinalise();
    platform::PlatformFinalise();
    OleUninitialize();
    return 0;
}
