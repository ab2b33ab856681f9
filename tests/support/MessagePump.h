#pragma once
// Serving this thread's message queue from a test, as the program's message
// loop would.

#include <windows.h>

#include <functional>

// Delivers everything queued for this thread (posted messages, input, paints,
// due timers). A WM_QUIT is taken out of the queue and dropped.
void PumpMessages();

// Delivers messages until the condition holds or the time is up, waiting for
// new messages in between (and looking at the condition again at least every
// few milliseconds, for conditions other threads change); whether it holds.
bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds = 10000);

// Delivers messages until none has come for the quiet time (or the longest
// time has passed): what a step set off, including the messages those
// messages post, has been handled then.
void PumpUntilQuiet(DWORD quietMs = 20, DWORD longestMs = 2000);
