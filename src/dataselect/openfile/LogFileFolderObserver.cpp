#include "dataselect/openfile/LogFileFolderObserver.h"

#include "dataselect/openfile/DataFileOpenDialog.h"
#include "platform/ModuleInstance.h"

namespace {

const wchar_t kClassName[] = L"VexloLogFileFolderObserver";

void RegisterObserverClass(WNDPROC procedure)
{
    WNDCLASSW info{};
    if (GetClassInfoW(platform::ModuleInstance(), kClassName, &info)) return;
    info.lpfnWndProc = procedure;
    info.hInstance = platform::ModuleInstance();
    info.lpszClassName = kClassName;
    RegisterClassW(&info);
}

} // namespace

CVxlLogFileFolderObserver::CVxlLogFileFolderObserver(std::weak_ptr<CLogFolderChangeTarget> target, HWND parent)
    : m_target(std::move(target))
{
    RegisterObserverClass(&WindowProc);
    m_window = CreateWindowExW(0, kClassName, L"", parent ? (WS_CHILD | WS_DISABLED) : 0, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, parent ? parent : HWND_MESSAGE, nullptr,
                               platform::ModuleInstance(), nullptr);
}

CVxlLogFileFolderObserver::~CVxlLogFileFolderObserver()
{
    // Messages still queued for the window go with it.
    if (m_window) DestroyWindow(m_window);
}

void CVxlLogFileFolderObserver::OnChange()
{
    if (m_window) PostMessageW(m_window, kChangeMessage, 0, reinterpret_cast<LPARAM>(this));
}

CDataFileOpenDialog* CVxlLogFileFolderObserver::GetDialog() const
{
    const std::shared_ptr<CLogFolderChangeTarget> target = m_target.lock();
    return target ? target->dialog : nullptr;
}

LRESULT CALLBACK CVxlLogFileFolderObserver::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kChangeMessage && lParam) {
        auto* observer = reinterpret_cast<CVxlLogFileFolderObserver*>(lParam);
        // Only a message of the observer that owns this window is trusted.
        if (observer->m_window != hwnd) return 0;
        if (CDataFileOpenDialog* dialog = observer->GetDialog()) dialog->Refresh();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
