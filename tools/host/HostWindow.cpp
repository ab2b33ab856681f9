/*
 * Ties a window to its CHostWindow object: the pointer travels through the creation parameter into
 * the window's user data, where WindowProc finds it for each message. Creation publishes the
 * window in the application context; destruction withdraws it, cuts the link and ends the message
 * loop.
 */
#include "HostWindow.h"

#include "HostResources.h"

#include "core/AppContext.h"
#include "platform/ModuleInstance.h"

namespace {

bool RegisterHostClass(WNDPROC proc)
{
    WNDCLASSEXW existing{sizeof(existing)};
    // Registering the same class name twice fails, so an existing class counts as success.
    if (GetClassInfoExW(platform::ModuleInstance(), CHostWindow::kClassName, &existing)) return true;
    WNDCLASSEXW windowClass{sizeof(windowClass)};
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = platform::ModuleInstance();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIconW(platform::ModuleInstance(), MAKEINTRESOURCEW(IDI_MAINFRAME));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    windowClass.lpszClassName = CHostWindow::kClassName;
    return RegisterClassExW(&windowClass) != 0;
}

} // namespace

CHostWindow::~CHostWindow()
{
    // DestroyWindow sends WM_DESTROY before it returns, so OnDestroy runs while the object still
    // exists.
    if (m_hwnd) DestroyWindow(m_hwnd);
}

HWND CHostWindow::Create(const wchar_t* title)
{
    if (m_hwnd) return m_hwnd;
    if (!RegisterHostClass(WindowProc)) return nullptr;
    // The result is not needed here, because WM_NCCREATE has already stored the handle in m_hwnd.
    CreateWindowExW(0, kClassName, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, platform::ModuleInstance(), this);
    return m_hwnd;
}

LRESULT CALLBACK CHostWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<CHostWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<CHostWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages sent before WM_NCCREATE, such as WM_GETMINMAXINFO, find no object yet.
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->HandleMessage(message, wParam, lParam);
}

LRESULT CHostWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        GetAppContext()->SetMainWindow(m_hwnd);
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        return DefWindowProcW(m_hwnd, message, wParam, lParam);
    }
}

void CHostWindow::OnDestroy()
{
    GetAppContext()->SetMainWindow(nullptr);
    // WM_NCDESTROY still follows; with the pointer cleared it goes to DefWindowProcW instead of
    // the object.
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
    m_hwnd = nullptr;
    PostQuitMessage(0);
}
