/*
 * Starts a process that inherits no handles and returns an owning handle to it, or an empty handle
 * when the start fails.
 */
#include "platform/Process.h"

#include <vector>

namespace platform {

KernelHandle StartProcess(const wchar_t* application, const std::wstring& commandLine, DWORD flags)
{
    // The system may write into the command line.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(application, commandLine.empty() ? nullptr : line.data(), nullptr, nullptr, FALSE, flags,
                          nullptr, nullptr, &startup, &process))
        return KernelHandle();
    // Held only so that the thread handle is closed on return; the thread itself runs on.
    const KernelHandle thread(process.hThread);
    return KernelHandle(process.hProcess);
}

} // namespace platform
