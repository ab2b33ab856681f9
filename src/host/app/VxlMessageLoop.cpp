/*
 * Runs the thread's message loop: idle work while the queue is empty, then a blocking wait for the
 * next message. Filters see a message before it is dispatched and can consume it, and most message
 * kinds start a new round of idle work once handled.
 */
#include "host/app/VxlMessageLoop.h"

#include <algorithm>

namespace {

// The caret-blink system timer.
constexpr UINT kSysTimerMessage = 0x0118;

template <class T>
void RemoveFrom(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

void CVxlMessageLoop::RemoveMessageFilter(CMessageFilter* filter)
{
    RemoveFrom(m_filters, filter);
}

void CVxlMessageLoop::RemoveIdleHandler(CIdleHandler* handler)
{
    RemoveFrom(m_idleHandlers, handler);
}

// Mouse moves, paints and caret blinks arrive so often that restarting idle work for them would
// keep it running without need.
bool CVxlMessageLoop::IsIdleMessage(const MSG& message)
{
    switch (message.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_PAINT:
    case kSysTimerMessage:
        return false;
    default:
        return true;
    }
}

int CVxlMessageLoop::Run()
{
    bool doIdle = true;
    int idleCount = 0;
    for (;;) {
        // The peek leaves the message in the queue for GetMessageW below. The count rises from 0
        // until a pass asks for no more.
        while (doIdle && !PeekMessageW(&m_message, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++)) doIdle = false;
        }
        const BOOL got = GetMessageW(&m_message, nullptr, 0, 0);
        if (got == -1) continue;
        if (!got) break;
        if (!PreTranslateMessage(&m_message)) {
            TranslateMessage(&m_message);
            DispatchMessageW(&m_message);
        }
        if (IsIdleMessage(m_message)) {
            doIdle = true;
            idleCount = 0;
        }
    }
    // GetMessageW returned 0 for WM_QUIT, whose wParam carries the exit code.
    return static_cast<int>(m_message.wParam);
}

BOOL CVxlMessageLoop::PreTranslateMessage(MSG* message)
{
    // Goes from the back of the list, so later entries get the message first.
    for (auto filter = m_filters.rbegin(); filter != m_filters.rend(); ++filter) {
        if ((*filter)->PreTranslateMessage(message)) return TRUE;
    }
    return FALSE;
}

BOOL CVxlMessageLoop::OnIdle(int idleCount)
{
    BOOL more = m_frame ? m_frame->ForwardIdle(idleCount) : FALSE;
    // The handlers all run in each pass, even when an earlier one has already asked for more.
    for (CIdleHandler* handler : m_idleHandlers) {
        if (handler->OnIdle()) more = TRUE;
    }
    return more;
}
