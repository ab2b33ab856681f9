#pragma once
// Owner of one unnamed platform event, for the handshakes of worker threads.

#include <windows.h>

class CEventHandle {
public:
    // Throws the last platform error as an HRESULT when the event cannot be
    // made.
    CEventHandle(BOOL manualReset, BOOL initiallySignalled);
    ~CEventHandle() { Close(); }
    CEventHandle(const CEventHandle&) = delete;
    CEventHandle& operator=(const CEventHandle&) = delete;

    void Set() { SetEvent(m_handle); }
    void Reset() { ResetEvent(m_handle); }
    void Close();
    // The raw handle, for waiting.
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};
