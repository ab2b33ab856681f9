#include "MessagePump.h"

namespace {

// Waits at most the time for a message to come; whether one did.
bool WaitForMessage(DWORD milliseconds)
{
    return ::MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0;
}

} // namespace

void PumpMessages(const MessageFilter& filter)
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (filter && filter(message)) continue;
        if (message.message == WM_QUIT) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds, const MessageFilter& filter)
{
    constexpr DWORD kLookAgainMs = 10;
    const ULONGLONG deadline = ::GetTickCount64() + milliseconds;
    for (;;) {
        PumpMessages(filter);
        if (done()) return true;
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline) return false;
        const DWORD left = static_cast<DWORD>(deadline - now);
        WaitForMessage(left < kLookAgainMs ? left : kLookAgainMs);
    }
}

void PumpFor(DWORD milliseconds, const MessageFilter& filter)
{
    PumpUntil([] { return false; }, milliseconds, filter);
}

void PumpUntilQuiet(DWORD quietMs, DWORD longestMs, const MessageFilter& filter)
{
    const ULONGLONG deadline = ::GetTickCount64() + longestMs;
    do {
        PumpMessages(filter);
    } while (WaitForMessage(quietMs) && ::GetTickCount64() < deadline);
    PumpMessages(filter);
}
