// Stands in for a device program in the device tests: it writes the command
// line it got and the folder it started in to "ran.txt" beside itself, and
// copies "status.txt" from beside itself to the status file the variable
// VEXLO_FAKE_STATUS names, as a download does.
#include <windows.h>

#include <string>

namespace {

std::wstring OwnFolder()
{
    wchar_t path[MAX_PATH * 4] = {};
    ::GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L'\\'));
}

void WriteUtf16(const std::wstring& path, const std::wstring& text)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
    ::CloseHandle(file);
}

} // namespace

int wmain()
{
    const std::wstring folder = OwnFolder();
    wchar_t current[MAX_PATH * 4] = {};
    ::GetCurrentDirectoryW(static_cast<DWORD>(std::size(current)), current);
    WriteUtf16(folder + L"\\ran.txt", std::wstring(::GetCommandLineW()) + L"\n" + current);
    wchar_t status[MAX_PATH * 4] = {};
    if (::GetEnvironmentVariableW(L"VEXLO_FAKE_STATUS", status, static_cast<DWORD>(std::size(status))))
        ::CopyFileW((folder + L"\\status.txt").c_str(), status, FALSE);
    return 0;
}
