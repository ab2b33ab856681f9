#include "platform/window/ClickFilter.h"

#include <utility>

namespace platform {
namespace {

// Posted to the window when it is hooked: the thread takes it once it reads
// its queue again, before the input waiting there.
UINT ReadyMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"Vexlo.ClickFilter.Ready");
    return message;
}

} // namespace

bool ClickFilter::Attach(HWND window)
{
    if (!SubclassWindow(window)) return false;
    m_pressed = false;
    m_ready = !::PostMessageW(window, ReadyMessage(), 0, 0);
    m_readyAt = ::GetTickCount();
    return true;
}

bool ClickFilter::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT& result,
                                       DWORD mapId)
{
    if (mapId != 0) return false;
    if (message == ReadyMessage()) {
        if (!m_ready) m_readyAt = ::GetTickCount();
        m_ready = true;
        result = 0;
        return true;
    }
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        m_pressed = !MadeBeforeReady(hwnd, lParam);
        if (m_pressed) return false;
        break;
    case WM_LBUTTONUP:
        if (std::exchange(m_pressed, false)) return false;
        break;
    default:
        return false;
    }
    result = 0;
    return true;
}

// GetMessageTime and GetMessagePos tell of the message last taken from the
// queue: they are this press's own only when it came from there. A press
// sent by code counts as made now.
bool ClickFilter::MadeBeforeReady(HWND hwnd, LPARAM lParam) const
{
    POINT at = PointFromLParam(lParam);
    ::ClientToScreen(hwnd, &at);
    const DWORD queued = ::GetMessagePos();
    if (static_cast<short>(LOWORD(queued)) != at.x || static_cast<short>(HIWORD(queued)) != at.y) return false;
    return !m_ready || static_cast<LONG>(static_cast<DWORD>(::GetMessageTime()) - m_readyAt) < 0;
}

} // namespace platform
