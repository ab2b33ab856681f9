// Two timings of the host program:
// - start-up: Vexlo.exe started until its main frame is visible (no
//   project), beside the same process start of a program that ends at once
//   (this benchmark with "--exit"): the difference is the program's own work;
// - opening a project with 20 session entries through the main frame (its
//   open guard, the project file, the first session loaded, the recent list
//   written), beside reading the project file plainly.
// Every step is watched: one that does not end in time (a message box
// nobody answers, a program that never shows its frame) or that crashes
// stops the benchmark with a message naming it and a failure code, the
// program it started ended too.
#include <windows.h>

#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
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

// The step under way, its deadline and the program it started, shared with
// the watchdog thread.
struct Watch {
    CRITICAL_SECTION lock;
    wchar_t step[512];
    ULONGLONG deadline;   // 0: no step
    HANDLE child;         // not owned
};
Watch g_watch;

// A figure the benchmark could not measure is not printed as one: it says
// what stopped it and ends with a failure code, and the program it started
// with it. No destructor runs (another thread may be stuck in one).
[[noreturn]] void Fail(const std::wstring& why)
{
    std::fflush(stdout);
    std::fwprintf(stderr, L"host_benchmark cannot run: %ls\n", why.c_str());
    std::fflush(stderr);
    EnterCriticalSection(&g_watch.lock);
    if (g_watch.child) TerminateProcess(g_watch.child, 1);
    TerminateProcess(GetCurrentProcess(), 1);
    ExitProcess(1);
}

// Names the step now under way, which has the given time to end.
void BeginStep(const std::wstring& step, DWORD patienceMs)
{
    EnterCriticalSection(&g_watch.lock);
    lstrcpynW(g_watch.step, step.c_str(), static_cast<int>(std::size(g_watch.step)));
    g_watch.deadline = GetTickCount64() + patienceMs;
    LeaveCriticalSection(&g_watch.lock);
}

void WatchChild(HANDLE child)
{
    EnterCriticalSection(&g_watch.lock);
    g_watch.child = child;
    LeaveCriticalSection(&g_watch.lock);
}

// A visible top-level window of the class belonging to either process, or
// null.
struct ShownWindowSearch {
    DWORD processes[2];
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK MatchShownWindow(HWND hwnd, LPARAM data)
{
    auto* search = reinterpret_cast<ShownWindowSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    wchar_t className[32] = {};
    GetClassNameW(hwnd, className, 32);
    if ((process != search->processes[0] && process != search->processes[1]) ||
        wcscmp(className, search->className) != 0 || !IsWindowVisible(hwnd))
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

HWND FindShownWindow(DWORD process, DWORD otherProcess, const wchar_t* className)
{
    ShownWindowSearch search{{process, otherProcess}, className, nullptr};
    EnumWindows(MatchShownWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK AddChildText(HWND hwnd, LPARAM data)
{
    wchar_t text[256] = {};
    if (IsWindowVisible(hwnd) && InternalGetWindowText(hwnd, text, 256) > 0)
        *reinterpret_cast<std::wstring*>(data) += std::wstring(L" \"") + text + L"\"";
    return TRUE;
}

// "; a box shows ..." with the caption and texts of a visible dialog box of
// the benchmark or of the program it started, read without sending it
// messages (its thread may not answer); empty when none shows.
std::wstring DescribeShownBox()
{
    EnterCriticalSection(&g_watch.lock);
    const DWORD child = g_watch.child ? GetProcessId(g_watch.child) : 0;
    LeaveCriticalSection(&g_watch.lock);
    HWND box = FindShownWindow(GetCurrentProcessId(), child, L"#32770");
    if (!box) return {};
    wchar_t caption[256] = {};
    InternalGetWindowText(box, caption, 256);
    std::wstring text = std::wstring(L"; a box shows \"") + caption + L"\":";
    EnumChildWindows(box, AddChildText, reinterpret_cast<LPARAM>(&text));
    return text;
}

DWORD WINAPI WatchSteps(void*)
{
    for (;;) {
        Sleep(250);
        EnterCriticalSection(&g_watch.lock);
        const bool late = g_watch.deadline && GetTickCount64() > g_watch.deadline;
        const std::wstring step = g_watch.step;
        LeaveCriticalSection(&g_watch.lock);
        if (late) Fail(step + L" did not end in time" + DescribeShownBox());
    }
}

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* exception)
{
    wchar_t code[16];
    wsprintfW(code, L"0x%08lx", exception->ExceptionRecord->ExceptionCode);
    EnterCriticalSection(&g_watch.lock);
    const std::wstring step = g_watch.step;
    LeaveCriticalSection(&g_watch.lock);
    Fail(step + L" crashed (exception " + code + L")");
}

void StartWatching()
{
    InitializeCriticalSection(&g_watch.lock);
    lstrcpyW(g_watch.step, L"starting");
    SetUnhandledExceptionFilter(ReportCrash);
    HANDLE thread = CreateThread(nullptr, 0, WatchSteps, nullptr, 0, nullptr);
    if (!thread) Fail(L"its watchdog thread could not start (error " + std::to_wstring(GetLastError()) + L")");
    CloseHandle(thread);
}

std::wstring LastError()
{
    return L" (error " + std::to_wstring(GetLastError()) + L")";
}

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
    if (file == INVALID_HANDLE_VALUE) Fail(L"cannot write " + path + LastError());
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    if (!wrote || written != bytes.size()) Fail(L"cannot write " + path + LastError());
}

constexpr DWORD kPatienceMs = 60000;
// A step's own waits give up first, with their own message.
constexpr DWORD kStepPatienceMs = 2 * kPatienceMs + 30000;

// A started process, waited for and closed when it goes out of scope.
class StartedProcess {
public:
    explicit StartedProcess(std::wstring commandLine)
    {
        STARTUPINFOW startup{sizeof(startup)};
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &m_process))
            Fail(L"cannot start " + commandLine + LastError());
        WatchChild(m_process.hProcess);
    }
    ~StartedProcess()
    {
        if (WaitForSingleObject(m_process.hProcess, kPatienceMs) != WAIT_OBJECT_0) TerminateProcess(m_process.hProcess, 1);
        WatchChild(nullptr);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;

    // Waits for the process's visible main frame and asks it to close; a
    // process that ends or takes too long without one stops the benchmark.
    void CloseMainFrame(const std::wstring& program)
    {
        const ULONGLONG deadline = GetTickCount64() + kPatienceMs;
        HWND frame = nullptr;
        while (!frame) {
            if (WaitForSingleObject(m_process.hProcess, 1) != WAIT_TIMEOUT) {
                DWORD code = 0;
                GetExitCodeProcess(m_process.hProcess, &code);
                Fail(program + L" ended with code " + std::to_wstring(code) + L" without showing its main frame");
            }
            if (GetTickCount64() > deadline)
                Fail(program + L" showed no main frame within a minute" + DescribeShownBox());
            frame = FindShownWindow(m_process.dwProcessId, m_process.dwProcessId, L"VxlDockFrame");
        }
        PostMessageW(frame, WM_CLOSE, 0, 0);
    }

    void WaitForEnd(const std::wstring& program)
    {
        if (WaitForSingleObject(m_process.hProcess, kPatienceMs) != WAIT_OBJECT_0)
            Fail(program + L" did not end within a minute" + DescribeShownBox());
    }

private:
    PROCESS_INFORMATION m_process{};
};

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart;
}

// Time from the start of the program to its shown main frame; closing is
// not start-up.
double TimeToMainFrame(const std::wstring& program)
{
    LARGE_INTEGER start, shown;
    BeginStep(L"starting " + program + L" until its main frame shows", kStepPatienceMs);
    QueryPerformanceCounter(&start);
    StartedProcess process(L"\"" + program + L"\"");
    process.CloseMainFrame(program);
    QueryPerformanceCounter(&shown);
    BeginStep(L"closing the main frame of " + program, kStepPatienceMs);
    process.WaitForEnd(program);
    return Milliseconds(start, shown);
}

void StartUp()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The program as a user runs it: the installed layout of the build.
    const std::wstring program = BuildFolder() + L"\\install\\Vexlo.exe";
    if (GetFileAttributesW(program.c_str()) == INVALID_FILE_ATTRIBUTES) Fail(program + L" does not exist");
    auto bareStart = [&] {
        BeginStep(L"starting and ending " + std::wstring(self) + L" --exit", kStepPatienceMs);
        StartedProcess bare(L"\"" + std::wstring(self) + L"\" --exit");
        bare.WaitForEnd(self);
    };
    // The first start of each warms the file cache and the server.
    bareStart();
    TimeToMainFrame(program);
    const double bare = BestMilliseconds(bareStart, 5);
    double best = TimeToMainFrame(program);
    for (int i = 1; i < 5; ++i) best = std::min(best, TimeToMainFrame(program));
    std::printf("start-up to a shown main frame: %.1f ms; a bare process start: %.1f ms; "
                "the program's own work: %.1f ms (ratio %.1f)\n",
                best, bare, best - bare, best / bare);
}

void OpenProject()
{
    BeginStep(L"preparing a project of 20 sessions", kStepPatienceMs);
    // The stub plug-ins of the host's tests, in a Plugins folder of our own.
    const std::wstring plugins = ProgramFolder() + L"\\Plugins";
    CreateDirectoryW(plugins.c_str(), nullptr);
    const std::wstring stub = BuildFolder() + L"\\tests\\host\\stubs\\Vexlo.StubA.dll";
    if (!CopyFileW(stub.c_str(), (plugins + L"\\Vexlo.StubA.dll").c_str(), FALSE)) Fail(L"cannot copy " + stub + LastError());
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

    BeginStep(L"making the host's services", kStepPatienceMs);
    if (!CreateServices(L"")) Fail(L"the host's services could not be made");
    GetAppContext()->GetPrefsMgr()->SetString(L"DirectoriesPluginsFolder", plugins.c_str());
    GetAppContext()->GetPrefsMgr()->SetInt(L"SaveOnExit", 0);
    {
        CMainFrameHooks hooks;
        hooks.askSaveOrDiscard = [](HWND, bool) { return kSaveQuestionDiscard; };
        BeginStep(L"making the main frame", kStepPatienceMs);
        CConsoleMainFrame frame(hooks);
        frame.Create();
        frame.LoadSettings();
        BeginStep(L"opening and closing " + file + L" through the main frame", kStepPatienceMs);
        const double open = BestMilliseconds(
            [&] {
                if (!frame.OpenProject(file)) Fail(L"the main frame could not open " + file);
                if (!frame.CloseProject(true)) Fail(L"the main frame could not close " + file);
            },
            20);
        BeginStep(L"reading " + file, kStepPatienceMs);
        const double plain = BestMilliseconds(
            [&] {
                HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
                if (handle == INVALID_HANDLE_VALUE) Fail(L"cannot read " + file + LastError());
                char buffer[8192];
                DWORD read = 0;
                ReadFile(handle, buffer, sizeof buffer, &read, nullptr);
                CloseHandle(handle);
            },
            20);
        std::printf("opening and closing a project of 20 sessions: %.2f ms; reading its file plainly: %.3f ms "
                    "(ratio %.0f)\n",
                    open, plain, open / plain);
        BeginStep(L"closing the main frame", kStepPatienceMs);
    }
    BeginStep(L"releasing the host's services", kStepPatienceMs);
    CPluginMgr::Destroy();
    ReleaseServices();
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc > 1 && std::wstring(argv[1]) == L"--exit") return 0;
    StartWatching();
    StartUp();
    OleInitialize(nullptr);
    platform::PlatformInitialise();
    CoreInitialise();
    UiInitialise();
    OpenProject();
    BeginStep(L"ending", kStepPatienceMs);
    UiFinalise();
    CoreFinalise();
    platform::PlatformFinalise();
    OleUninitialize();
    std::fflush(stdout);
    return 0;
}
