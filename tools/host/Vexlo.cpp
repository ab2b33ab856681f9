// The host program's entry: COM, OLE and the common controls, the crash
// filter, the services, the plug-ins, the main window and the one message
// loop, torn down in the reverse order when the loop ends.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <ctime>

#include "HostModule.h"
#include "core/CoreLibrary.h"
#include "core/tstring.h"
#include "host/app/Services.h"
#include "host/HostLibrary.h"
#include "host/app/VxlMessageLoop.h"
#include "host/crash/CrashDump.h"
#include "host/mainframe/ConsoleMainFrame.h"
#include "host/mainframe/MainFrameResources.h"
#include "host/plugins/PluginMgr.h"
#include "platform/PlatformLibrary.h"
#include "ui/UiLibrary.h"

namespace {

// The library of the host's automation objects.
constexpr GUID kHostTypeLibrary = {0x3858f7d4, 0x8625, 0x4e42, {0x89, 0x60, 0x4e, 0xee, 0xe7, 0x50, 0xf7, 0x35}};

// Exit code of a start-up that could not create its services or window.
constexpr int kStartupFailed = 1;

CHostModule* g_module = nullptr;  // not owned; lives in wWinMain

// The libraries the program links, initialised lowest first and finalised in
// the reverse order once every window and plug-in is gone.
using LinkedLibraries =
    platform::LibraryStack<platform::PlatformLibraryScope, CoreLibraryScope, UiLibraryScope, HostLibraryScope>;

int Run(const wchar_t* commandLine, int showCommand)
{
    if (!CreateServices(commandLine)) {
        MessageBoxW(nullptr, L"Vexlo could not create its services and cannot start.", L"Vexlo", MB_ICONERROR);
        return kStartupFailed;
    }
    _tzset();  // the environment was set by the preferences
    CPluginMgr::Instance();

    int result = kStartupFailed;
    {
        CConsoleMainFrame frame;
        frame.m_label.Assign(IDS_MAINFRAME_TITLE);
        frame.m_icon.Assign(IDI_MAINFRAME);
        if (frame.Create()) {
            frame.LoadSettings();
            frame.RestorePlacement();
            frame.LoadLogo();
            frame.OpenFromCommandLine(commandLine);
            CVxlMessageLoop loop(&frame);
            loop.AddMessageFilter(&frame);
            g_module->AddMessageLoop(&loop);
            result = loop.Run();
            g_module->RemoveMessageLoop();
        }
    }
    // Also after a window that could not be created: plug-ins are finalised
    // and services released, and the failure shows in the exit code.
    CPluginMgr::Destroy();
    ReleaseServices();
    return result;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, wchar_t* commandLine, int showCommand)
{
    OleInitialize(nullptr);
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_COOL_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    int result = 0;
    {
        LinkedLibraries libraries;
        CHostModule module(instance, kHostTypeLibrary);
        g_module = &module;
        module.RegisterTypeLibrary();
        SetUnhandledExceptionFilter(CrashFilter);
        result = Run(commandLine, showCommand);
        g_module = nullptr;
    }
    OleUninitialize();
    return result;
}
