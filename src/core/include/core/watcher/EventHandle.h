#pragma once
// One unnamed platform event for the handshakes of worker threads: the
// platform's event owner, made or thrown.

#include <windows.h>

#include "platform/Handles.h"

class CEventHandle {
public:
    // Throws the last platform error as an HRESULT when the event cannot be
    // made.
    CEventHandle(BOOL manualReset, BOOL initiallySignalled);
    CEventHandle(const CEventHandle&) = delete;
    CEventHandle& operator=(const CEventHandle&) = delete;

    void Set() { m_event.Set(); }
    void Reset() { m_event.ResetSignal(); }
    void Close() { m_event.Reset(); }
    // The raw handle, for waiting.
    HANDLE Get() const { return m_event.Handle(); }

private:
    platform::EventHandle m_event;
};
