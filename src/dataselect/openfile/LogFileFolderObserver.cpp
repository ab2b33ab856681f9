#include "dataselect/openfile/LogFileFolderObserver.h"

#include "dataselect/openfile/DataFileOpenDialog.h"
#include "platform/ModuleInstance.h"

namespace {

const wchar_t kClassName[] = L"VexloLogFileFolderObserver";
// The window knows its sink by this property, set by the sink itself: the
// change message carries nothing, so a stray one from elsewhere only
// causes a rescan.
const wchar_t kSinkProperty[] = L"Vexlo.LogFolderSink";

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
    if (m_window) SetPropW(m_window, kSinkProperty, this);
}

CVxlLogFileFolderObserver::~CVxlLogFileFolderObserver()
{
    // Messages still queued for the window go with it.
    if (m_window) {
        RemovePropW(m_window, kSinkProperty);
        DestroyWindow(m_window);
    }
}

void CVxlLogFileFolderObserver::OnChange()
{
    if (m_window) PostMessageW(m_window, kChangeMessage, 0, 0);
}

CDataFileOpenDialog* CVxlLogFileFolderObserver::GetDialog() const
{
    const std::shared_ptr<CLogFolderChangeTarget> target = m_target.lock();
    return target ? target->dialog : nullptr;
}

LRESULT CALLBACK CVxlLogFileFolderObserver::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kChangeMessage) {
        auto* observer = static_cast<CVxlLogFileFolderObserver*>(GetPropW(hwnd, kSinkProperty));
        if (observer)
            if (CDataFileOpenDialog* dialog = observer->GetDialog()) dialog->Refresh();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
