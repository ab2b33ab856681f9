// Crashes of a child process (this test program, run for one test that
// faults on purpose): the dump file and the message the user is shown.
#include <gtest/gtest.h>

#include <shlobj.h>

#include "HostTestSupport.h"
#include "TempFolder.h"
#include "host/crash/CrashDump.h"

namespace {

constexpr const wchar_t* kCrashSwitch = L"VEXLO_CRASH_CHILD";
// Writing a minidump takes Wine's dbghelp tens of seconds, more in a fresh prefix.
constexpr DWORD kTimeoutMs = 240000;

const std::wstring kMessageStart = L"An unexpected error has occurred and an error report has been created at \n\n";
const std::wstring kMessageEnd =
    L"\n\nPlease restart the application and use the 'Help|Send Error Report...' menu item\n"
    L"to send the report and any additional information to Vexlo.\n";

// Runs in the child only: installs the filter and writes through a null
// pointer.
TEST(CrashChild, FaultsWithTheFilterInstalled)
{
    if (!GetEnvironmentVariableW(kCrashSwitch, nullptr, 0)) GTEST_SKIP() << "runs as a child of CrashDump tests";
    SetUnhandledExceptionFilter(CrashFilter);
    *static_cast<volatile int*>(nullptr) = 1;
}

BOOL CALLBACK LongestStatic(HWND child, LPARAM lParam)
{
    auto* text = reinterpret_cast<std::wstring*>(lParam);
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    if (_wcsicmp(className, L"Static") != 0) return TRUE;
    wchar_t buffer[2048] = {};
    GetWindowTextW(child, buffer, 2048);
    if (wcslen(buffer) > text->size()) *text = buffer;
    return TRUE;
}

struct CrashOutcome {
    bool boxShown = false;
    std::wstring message;
    DWORD exitCode = 0;
    bool exited = false;
};

// Copies this program into the folder, runs the faulting test there,
// reads and closes the message box.
CrashOutcome CrashChildIn(const TempFolder& folder)
{
    CrashOutcome outcome;
    const std::wstring program = folder.File(L"host_tests.exe");
    CopyFileW((TestProgramFolder() + L"\\host_tests.exe").c_str(), program.c_str(), FALSE);
    CopyFileW((TestProgramFolder() + L"\\Vexlo.Grid.dll").c_str(), folder.File(L"Vexlo.Grid.dll").c_str(), FALSE);
    std::wstring commandLine =
        L"\"" + program + L"\" --gtest_filter=CrashChild.FaultsWithTheFilterInstalled --gtest_catch_exceptions=0";
    SetEnvironmentVariableW(kCrashSwitch, L"1");
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        folder.Path().c_str(), &startup, &process);
    SetEnvironmentVariableW(kCrashSwitch, nullptr);
    if (!started) return outcome;
    if (HWND box = WaitForProcessWindow(process.hProcess, process.dwProcessId, L"Application Error", kTimeoutMs)) {
        outcome.boxShown = true;
        EnumChildWindows(box, LongestStatic, reinterpret_cast<LPARAM>(&outcome.message));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    outcome.exited = WaitForSingleObject(process.hProcess, kTimeoutMs) == WAIT_OBJECT_0;
    if (!outcome.exited) TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &outcome.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return outcome;
}

bool IsMinidump(const std::wstring& path)
{
    const std::string bytes = ReadFileBytes(path);
    return bytes.size() > 32 && bytes.compare(0, 4, "MDMP") == 0;
}

std::wstring LocalAppDataDump()
{
    wchar_t folder[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder);
    return std::wstring(folder) + L"\\Vexlo\\host_tests.dmp";
}

TEST(CrashDump, WritesTheDumpBesideTheProgramAndSaysWhere)
{
    CleanPreferenceKeys clean;
    // A switch of the wrong type leaves dumps on.
    WriteRegString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Vexlo\\Orrel", L"EnableDump", L"0");
    TempFolder folder;
    const CrashOutcome outcome = CrashChildIn(folder);
    ASSERT_TRUE(outcome.boxShown);
    const std::wstring dump = folder.File(L"host_tests.dmp");
    EXPECT_EQ(kMessageStart + dump + kMessageEnd, outcome.message);
    EXPECT_TRUE(outcome.exited);
    EXPECT_TRUE(IsMinidump(dump));
}

// Where the program's folder cannot take the file, the dump goes to the
// user's own folder, and the message names that one.
TEST(CrashDump, FallsBackToTheUsersFolderWhenTheProgramFolderRefuses)
{
    CleanPreferenceKeys clean;
    DeleteFileW(LocalAppDataDump().c_str());
    TempFolder folder;
    CreateDirectoryW(folder.File(L"host_tests.dmp").c_str(), nullptr);  // no file can take its name
    const CrashOutcome outcome = CrashChildIn(folder);
    ASSERT_TRUE(outcome.boxShown);
    EXPECT_EQ(kMessageStart + LocalAppDataDump() + kMessageEnd, outcome.message);
    EXPECT_TRUE(IsMinidump(LocalAppDataDump()));
    DeleteFileW(LocalAppDataDump().c_str());
}

TEST(CrashDump, SwitchedOffLeavesTheCrashToTheSystem)
{
    CleanPreferenceKeys clean;
    WriteRegDword(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Vexlo\\Orrel", L"EnableDump", 0);
    TempFolder folder;
    const CrashOutcome outcome = CrashChildIn(folder);
    EXPECT_FALSE(outcome.boxShown);
    EXPECT_TRUE(outcome.exited);
    EXPECT_NE(0u, outcome.exitCode);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.File(L"host_tests.dmp").c_str()));
}

TEST(CrashDump, MessageOwnsUpWhenNoDumpCouldBeWritten)
{
    const std::wstring text = CrashMessageText(L"");
    EXPECT_NE(std::wstring::npos, text.find(L"could not be written"));
    EXPECT_EQ(std::wstring::npos, text.find(L"has been created"));
    EXPECT_EQ(kMessageStart + L"C:\\x.dmp" + kMessageEnd, CrashMessageText(L"C:\\x.dmp"));
}

TEST(CrashDump, PathIsTheProgramsWithTheDumpExtension)
{
    EXPECT_EQ(TestProgramFolder() + L"\\host_tests.dmp", CrashDumpPath());
    EXPECT_TRUE(CrashDumpsEnabled());
}

} // namespace
