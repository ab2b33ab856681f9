#include "analysis/channels/SetupSheetEvents.h"

#include "analysis/channels/SessionChannelProfile.h"
#include "core/AppContext.h"
#include "core/tpath.h"
#include "platform/ModuleInstance.h"

namespace {

constexpr wchar_t kClassName[] = L"VxlSetupSheetsEvents";

bool RegisterWindowClass()
{
    WNDCLASSW existing{};
    if (GetClassInfoW(platform::ModuleInstance(), kClassName, &existing)) return true;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = platform::ModuleInstance();
    windowClass.lpszClassName = kClassName;
    return RegisterClassW(&windowClass) != 0;
}

} // namespace

CSetupSheetFileEvents::CSetupSheetFileEvents(CSessionChannelProfile* profile, tstring setupSheetsFolder)
    : m_profile(profile), m_folder(std::move(setupSheetsFolder))
{
    if (!RegisterWindowClass()) return;
    IAppContext* context = GetAppContext();
    HWND parent = context ? context->GetMainWindow() : nullptr;
    // Without the host's main window the sink still needs a window for its
    // messages: a message-only one.
    m_window = CreateWindowExW(0, kClassName, L"", parent ? WS_CHILD | WS_DISABLED : 0, 0, 0, 0, 0,
                               parent ? parent : HWND_MESSAGE, nullptr, platform::ModuleInstance(), nullptr);
    if (m_window) {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
    }
}

CSetupSheetFileEvents::~CSetupSheetFileEvents()
{
    if (m_window) DestroyWindow(m_window);
}

void CSetupSheetFileEvents::Delete()
{
    delete this;
}

void CSetupSheetFileEvents::UnregisterWindowClass()
{
    UnregisterClassW(kClassName, platform::ModuleInstance());
}

void CSetupSheetFileEvents::OnStart()
{
    CoInitialize(nullptr);
    OnChange();
}

void CSetupSheetFileEvents::OnStop()
{
    CoUninitialize();
}

void CSetupSheetFileEvents::OnChange()
{
    if (UpdateCache() && m_window && IsWindow(m_window))
        PostMessageW(m_window, kReloadMessage, 0, reinterpret_cast<LPARAM>(this));
}

bool CSetupSheetFileEvents::UpdateCache()
{
    bool changed = false;
    const tpath cache(m_folder, L"Cache");
    tpath_list cached;
    cache.FindFiles(L"*.vss", cached, false);
    for (const tpath& file : cached) {
        tpath workbook(m_folder, file.GetFileName());
        workbook.ChangeExtension(L".xls");
        if (workbook.Exists()) continue;
        if (file.Delete()) changed = true;
    }
    // Merging the workbooks themselves into the cache needs the spreadsheet
    // script host, which this program does not have yet.
    return changed;
}

LRESULT CALLBACK CSetupSheetFileEvents::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* sink = reinterpret_cast<CSetupSheetFileEvents*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == kReloadMessage && sink && lParam == reinterpret_cast<LPARAM>(sink)) {
        sink->m_profile->ReloadSetupSheets();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
