#include "NotifierWin.h"

#include "core/notifier/Notifier.h"
#include "core/ResourceModules.h"

namespace {

constexpr wchar_t kClassName[] = L"VxlNotifier";

CNotifierWin* g_window = nullptr;

} // namespace

CNotifierWin* CNotifierWin::Get()
{
    return g_window;
}

CNotifierWin* CNotifierWin::GetOrCreate()
{
    if (!g_window) g_window = new CNotifierWin;
    if (!g_window->m_hwnd && !g_window->CreateHwnd()) return nullptr;
    return g_window;
}

void CNotifierWin::Destroy()
{
    delete std::exchange(g_window, nullptr);
}

CNotifierWin::~CNotifierWin()
{
    if (m_hwnd) DestroyWindow(m_hwnd);
    DropWaiting();
    // Classes of a DLL outlive its unloading unless removed.
    UnregisterClassW(kClassName, GetCodeModule());
}

// A message-only window: it needs no main window, so deferred delivery works
// in a plug-in with a private context and in programs without a frame.
bool CNotifierWin::CreateHwnd()
{
    const HINSTANCE module = GetCodeModule();
    WNDCLASSEXW windowClass{};
    if (!GetClassInfoExW(module, kClassName, &windowClass)) {
        windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = module;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = kClassName;
        if (!RegisterClassExW(&windowClass)) return false;
    }
    m_hwnd = CreateWindowExW(0, kClassName, L"", WS_DISABLED, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, HWND_MESSAGE, nullptr, module, this);
    return m_hwnd != nullptr;
}

ULONG_PTR CNotifierWin::Post(CNotifier* notifier)
{
    if (!m_hwnd) return 0;
    // Tickets rather than notifier addresses travel in the queue, so a message
    // of a destroyed notifier can never reach a new one at the same address.
    const ULONG_PTR ticket = ++m_lastTicket;
    if (!PostMessageW(m_hwnd, kDeliverMessage, 0, static_cast<LPARAM>(ticket))) return 0;
    m_waiting.emplace(ticket, notifier);
    return ticket;
}

void CNotifierWin::DropWaiting()
{
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (const auto& [ticket, notifier] : waiting) notifier->OnDeliveryMessage(false);
}

void CNotifierWin::OnDeliver(ULONG_PTR ticket)
{
    const auto found = m_waiting.find(ticket);
    if (found == m_waiting.end()) return;
    CNotifier* notifier = found->second;
    m_waiting.erase(found);
    notifier->OnDeliveryMessage(true);
}

LRESULT CALLBACK CNotifierWin::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<CNotifierWin*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && message == kDeliverMessage && lParam != 0) {
            self->OnDeliver(static_cast<ULONG_PTR>(lParam));
            return 0;
        }
        if (self && message == WM_NCDESTROY) {
            self->m_hwnd = nullptr;
            self->DropWaiting();
        }
    } catch (...) {
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
