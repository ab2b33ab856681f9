/*
 * Serves the calling thread's queue in rounds: empty it, check whether to stop, then sleep until a
 * message comes or a short time passes.
 */
#include "MessagePump.h"

namespace {

// Waits at most the time for a message to come; whether one did.
bool WaitForMessage(DWORD milliseconds)
{
    // MWMO_INPUTAVAILABLE also ends the wait for input that was seen earlier but is still in the
    // queue.
    return ::MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0;
}

} // namespace

void PumpMessages()
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds)
{
    constexpr DWORD kLookAgainMs = 10;
    const ULONGLONG deadline = ::GetTickCount64() + milliseconds;
    for (;;) {
        PumpMessages();
        if (done()) return true;
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline) return false;
        // now is below the deadline here, so the difference is above zero; with 4 ms left the wait
        // is 4, not 10.
        const DWORD left = static_cast<DWORD>(deadline - now);
        WaitForMessage(left < kLookAgainMs ? left : kLookAgainMs);
    }
}

void PumpUntilQuiet(DWORD quietMs, DWORD longestMs)
{
    const ULONGLONG deadline = ::GetTickCount64() + longestMs;
    do {
        PumpMessages();
    } while (WaitForMessage(quietMs) && ::GetTickCount64() < deadline);
    PumpMessages();
}
