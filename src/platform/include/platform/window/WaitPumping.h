#pragma once
// Waiting on the UI thread without freezing it or deadlocking with a thread
// that sends to it.

#include <windows.h>

namespace platform {

// Answers of WaitPumping besides the index of the signalled handle.
constexpr DWORD kWaitTimedOut = WAIT_TIMEOUT;
constexpr DWORD kWaitQuit = 0xFFFFFFFE;     // a WM_QUIT arrived; it is in the queue again
constexpr DWORD kWaitFailed = WAIT_FAILED;

// Waits until one of the handles is signalled (an abandoned mutex counts as
// taken) or the time is up, and meanwhile handles the thread's messages of
// the wake mask: QS_ALLINPUT dispatches every message, so the windows keep
// working; QS_SENDMESSAGE only lets through what other threads send (nothing
// posted and no input runs here), so a thread that sends to this one while
// it waits cannot deadlock with it. A WM_QUIT ends the wait and is posted
// again for the loop outside. The answer: the index of the signalled handle,
// kWaitTimedOut, kWaitQuit or kWaitFailed.
DWORD WaitPumping(const HANDLE* handles, DWORD count, DWORD milliseconds, DWORD wakeMask = QS_ALLINPUT);

inline DWORD WaitPumping(HANDLE handle, DWORD milliseconds, DWORD wakeMask = QS_ALLINPUT)
{
    return WaitPumping(&handle, 1, milliseconds, wakeMask);
}

} // namespace platform
