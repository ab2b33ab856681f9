#include "platform/window/WaitPumping.h"

namespace platform {
namespace {

// Handles what is waiting in the queue; false when a WM_QUIT came (it is
// posted again).
bool HandleWaitingMessages(DWORD wakeMask)
{
    MSG message;
    if (wakeMask == QS_SENDMESSAGE) {
        // Peeking delivers the messages other threads sent; nothing is removed.
        ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        return true;
    }
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return true;
}

} // namespace

DWORD WaitPumping(const HANDLE* handles, DWORD count, DWORD milliseconds, DWORD wakeMask)
{
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        DWORD left = milliseconds;
        if (milliseconds != INFINITE) {
            const ULONGLONG waited = ::GetTickCount64() - start;
            left = waited >= milliseconds ? 0 : static_cast<DWORD>(milliseconds - waited);
        }
        // Each wake empties the queue of what the mask names, so waiting for
        // new messages only misses none.
        const DWORD woken = ::MsgWaitForMultipleObjectsEx(count, handles, left, wakeMask, 0);
        if (woken < WAIT_OBJECT_0 + count) return woken - WAIT_OBJECT_0;
        if (woken >= WAIT_ABANDONED_0 && woken < WAIT_ABANDONED_0 + count) return woken - WAIT_ABANDONED_0;
        if (woken == WAIT_TIMEOUT) return kWaitTimedOut;
        if (woken != WAIT_OBJECT_0 + count) return kWaitFailed;
        if (!HandleWaitingMessages(wakeMask)) return kWaitQuit;
        if (left == 0) return kWaitTimedOut;
    }
}

} // namespace platform
