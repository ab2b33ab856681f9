#pragma once
// The benchmarks serve this thread's message queue between timed steps.

#include <windows.h>

// Delivers everything queued for this thread.
inline void PumpPending()
{
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}
