// Run on the display and in the Wine prefix of a program that scripts/run.sh
// started: finds the program's main frame, checks that the analysis plug-in
// is loaded and that the new-project wizard of the first start stands in
// front of the frame it disables, then cancels the wizard and closes the
// frame. Exit status 0 once the program has ended by itself; 1, with the
// step that failed on standard error, otherwise.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>

#include "ProgramWindows.h"
#include "WindowOrder.h"

namespace {

using namespace program_windows;

constexpr wchar_t kFrameClass[] = L"VxlDockFrame";
constexpr wchar_t kWizardCaption[] = L"New Project";
constexpr wchar_t kPlugin[] = L"Vexlo.Delvarer.dll";

HWND MainFrame()
{
    for (HWND window : TopWindows(0))
        if (ClassOf(window) == kFrameClass) return window;
    return nullptr;
}

bool HasModule(DWORD process, const wchar_t* name)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    MODULEENTRY32W module{};
    module.dwSize = sizeof(module);
    bool found = false;
    for (BOOL more = Module32FirstW(snapshot, &module); more && !found; more = Module32NextW(snapshot, &module))
        found = _wcsicmp(module.szModule, name) == 0;
    CloseHandle(snapshot);
    return found;
}

int Failed(const char* step)
{
    fprintf(stderr, "%s\n", step);
    return 1;
}

} // namespace

int main()
{
    HWND frame = nullptr;
    if (!WaitFor([&] { return (frame = MainFrame()) != nullptr; })) return Failed("the program's main frame did not show");
    DWORD process = 0;
    GetWindowThreadProcessId(frame, &process);
    if (!HasModule(process, kPlugin)) return Failed("the program has not loaded its analysis plug-in");

    HWND wizard = nullptr;
    if (!WaitFor([&] { return (wizard = TopWindow(process, kWizardCaption)) != nullptr; }))
        return Failed("the new-project wizard of the first start did not show");
    modal::ServeWhatWaited(wizard);
    if (IsWindowEnabled(frame)) return Failed("the wizard leaves the frame enabled");
    if (!modal::InFrontOf(wizard, frame)) return Failed("the wizard is behind the frame it disables");

    PostMessageW(wizard, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    if (!WaitFor([&] { return !IsWindow(wizard) || !IsWindowVisible(wizard); }))
        return Failed("the wizard did not close on Cancel");
    HANDLE program = OpenProcess(SYNCHRONIZE, FALSE, process);
    PostMessageW(frame, WM_CLOSE, 0, 0);
    const bool ended = program && WaitForSingleObject(program, kPatienceMs) == WAIT_OBJECT_0;
    if (program) CloseHandle(program);
    if (!ended) return Failed("the program did not end when its frame closed");
    printf("the program showed with its plug-in and its wizard in front, and ended when closed\n");
    return 0;
}
