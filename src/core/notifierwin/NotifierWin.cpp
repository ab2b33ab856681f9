#include "NotifierWin.h"

#include "core/notifier/Notifier.h"

namespace {

constinit CNotifierWin* g_window = nullptr;

} // namespace

CNotifierWin* CNotifierWin::Get()
{
    return g_window;
}

CNotifierWin* CNotifierWin::GetOrCreate()
{
    if (!g_window) g_window = new CNotifierWin;
    if (!g_window->m_hWnd && !g_window->CreateHwnd()) return nullptr;
    return g_window;
}

void CNotifierWin::Destroy()
{
    delete std::exchange(g_window, nullptr);
}

CNotifierWin::~CNotifierWin()
{
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    DropWaiting();
}

// A message-only window: it needs no main window, so deferred delivery works
// in a plug-in with a private context and in programs without a frame.
bool CNotifierWin::CreateHwnd()
{
    return Create(HWND_MESSAGE, nullptr, L"", WS_DISABLED) != nullptr;
}

ULONG_PTR CNotifierWin::Post(CNotifier* notifier)
{
    if (!m_hWnd) return 0;
    // Tickets rather than notifier addresses travel in the queue, so a message
    // of a destroyed notifier can never reach a new one at the same address.
    // The ticket is recorded before the message goes: the window's thread
    // may take the message before PostMessage returns here.
    ULONG_PTR ticket = 0;
    {
        platform::LockGuard hold(m_lock);
        ticket = ++m_lastTicket;
        m_waiting.emplace(ticket, notifier);
    }
    if (::PostMessageW(m_hWnd, kDeliverMessage, 0, static_cast<LPARAM>(ticket))) return ticket;
    Cancel(ticket);
    return 0;
}

void CNotifierWin::Cancel(ULONG_PTR ticket)
{
    platform::LockGuard hold(m_lock);
    m_waiting.erase(ticket);
}

void CNotifierWin::DropWaiting()
{
    std::unordered_map<ULONG_PTR, CNotifier*> waiting;
    {
        platform::LockGuard hold(m_lock);
        waiting.swap(m_waiting);
    }
    for (const auto& [ticket, notifier] : waiting) notifier->OnDeliveryMessage(false);
}

void CNotifierWin::OnDeliver(ULONG_PTR ticket)
{
    CNotifier* notifier = nullptr;
    {
        platform::LockGuard hold(m_lock);
        const auto found = m_waiting.find(ticket);
        if (found == m_waiting.end()) return;
        notifier = found->second;
        m_waiting.erase(found);
    }
    notifier->OnDeliveryMessage(true);
}

bool CNotifierWin::ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0) return false;
    switch (message) {
    case kDeliverMessage:
        if (lParam == 0) return false;
        OnDeliver(static_cast<ULONG_PTR>(lParam));
        result = 0;
        return true;
    case WM_NCDESTROY:
        DropWaiting();
        break;
    }
    return false;
}
