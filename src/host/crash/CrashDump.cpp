/*
 * Handles an unhandled exception by writing a minidump, telling the user where it is and ending
 * with the handler's result. The dump goes beside the program if that folder can be written,
 * otherwise to the user's local application data. FindCrashDump later looks in both places and
 * picks the newer file. The filter does this once per process, guarded by a shared flag.
 */
#include "host/crash/CrashDump.h"

#include <dbghelp.h>
#include <shlobj.h>

#include "core/tpath.h"
#include "platform/Handles.h"
#include "platform/RegKey.h"

namespace {

// Cleared when the filter starts handling a crash: a second one (say,
// during the message box) goes to the system.
volatile LONG g_armed = 1;

// Lives on the stack of the crashing thread, which waits for the writer thread to end before
// reading the path written back.
struct DumpRequest {
    DWORD threadId;
    EXCEPTION_POINTERS* exception;
    tstring written;
};

tstring ProgramPath()
{
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    return module;
}

// A zero time stands for "no such file" and is also returned for a directory of that name.
FILETIME LastWrite(const tstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return FILETIME{};
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return FILETIME{};
    return data.ftLastWriteTime;
}

bool WriteDumpTo(const tstring& path, DWORD threadId, EXCEPTION_POINTERS* exception)
{
    // Replaces an earlier dump of the same name, so each location holds the latest one.
    const platform::FileHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.IsNull()) return false;
    // The dump is written from a different thread, so the id of the crashing one must be passed
    // in. Without exception pointers the dump is written without this record.
    MINIDUMP_EXCEPTION_INFORMATION info{threadId, exception, TRUE};
    return MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal,
                             exception ? &info : nullptr, nullptr, nullptr) != FALSE;
}

DWORD WINAPI WriteCrashDump(void* argument)
{
    auto* request = static_cast<DumpRequest*>(argument);
    request->written = WriteCrashDumpFile(request->threadId, request->exception);
    return 0;
}

} // namespace

tstring CrashDumpPath()
{
    tpath path(ProgramPath());
    // The dump takes the program's name: C:\App\Tool.exe gives C:\App\Tool.dmp.
    path.ChangeExtension(L".dmp");
    path.Canonicalize();
    return path.GetString();
}

tstring UserCrashDumpPath()
{
    wchar_t appData[MAX_PATH] = {};
    // An empty path tells the callers that there is no user location to try.
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData))) return {};
    tpath folder{tstring(appData)};
    folder.Append(L"Vexlo");
    return tpath(folder.GetString(), tpath(CrashDumpPath()).GetFileName()).GetString();
}

tstring FindCrashDump()
{
    const tstring beside = CrashDumpPath();
    const tstring user = UserCrashDumpPath();
    const FILETIME besideTime = LastWrite(beside);
    const FILETIME userTime = LastWrite(user);
    const bool hasBeside = besideTime.dwLowDateTime || besideTime.dwHighDateTime;
    const bool hasUser = userTime.dwLowDateTime || userTime.dwHighDateTime;
    // With both files present the newer one wins, and equal times favour the one beside the
    // program.
    if (hasBeside && (!hasUser || CompareFileTime(&besideTime, &userTime) >= 0)) return beside;
    return hasUser ? user : tstring();
}

// Dumps are on by default: a missing key or value counts as enabled, and a stored 0 turns them
// off.
bool CrashDumpsEnabled()
{
    platform::RegKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Vexlo\\Orrel", KEY_READ) != ERROR_SUCCESS) return true;
    DWORD value = 0;
    if (!key.QueryDWORD(L"EnableDump", value)) return true;
    return value != 0;
}

tstring WriteCrashDumpFile(DWORD threadId, EXCEPTION_POINTERS* exception)
{
    const tstring beside = CrashDumpPath();
    if (WriteDumpTo(beside, threadId, exception)) return beside;
    const tstring user = UserCrashDumpPath();
    if (user.empty()) return {};
    // CreateFileW does not create folders, so the parent must exist before the second attempt.
    tpath(user).CreateParentFolder();
    if (WriteDumpTo(user, threadId, exception)) return user;
    return {};
}

tstring CrashMessageText(const tstring& dumpPath)
{
    if (dumpPath.empty()) {
        return FormatString(L"An unexpected error has occurred. An error report could not be written to \n\n%s\n\n"
                            L"Please restart the application.\n",
                            CrashDumpPath().c_str());
    }
    return FormatString(L"An unexpected error has occurred and an error report has been created at \n\n%s\n\n"
                        L"Please restart the application and use the 'Help|Send Error Report...' menu item\n"
                        L"to send the report and any additional information to Vexlo.\n",
                        dumpPath.c_str());
}

LONG WINAPI CrashFilter(EXCEPTION_POINTERS* exception)
{
    if (!g_armed || !CrashDumpsEnabled()) return EXCEPTION_CONTINUE_SEARCH;
    // The exchange lets one thread through: if two crash together, the first gets 1 and goes on,
    // the second gets 0 and leaves the crash to the system.
    if (InterlockedExchange(&g_armed, 0) == 0) return EXCEPTION_CONTINUE_SEARCH;
    // The dump is written from a thread of its own: the faulting thread's
    // stack may be what is broken.
    DumpRequest request{GetCurrentThreadId(), exception, {}};
    // If the thread cannot be created, the path stays empty and the message below says that no
    // report was written.
    if (const platform::KernelHandle thread{CreateThread(nullptr, 0, WriteCrashDump, &request, 0, nullptr)}) {
        WaitForSingleObject(thread, INFINITE);
    }
    MessageBoxW(nullptr, CrashMessageText(request.written).c_str(), L"Application Error", MB_ICONERROR);
    // Keeps the system's own fault box from appearing after the message the user has just closed.
    SetErrorMode(SEM_NOGPFAULTERRORBOX);
    return EXCEPTION_EXECUTE_HANDLER;
}
