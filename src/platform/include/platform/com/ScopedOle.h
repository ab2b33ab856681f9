#pragma once
// OLE (or COM) initialised for the lifetime of the object, on this thread.

#include <ole2.h>

namespace platform {

class ScopedOleInit {
public:
    ScopedOleInit() : m_hr(OleInitialize(nullptr)) {}
    ~ScopedOleInit()
    {
        if (SUCCEEDED(m_hr)) OleUninitialize();
    }
    ScopedOleInit(const ScopedOleInit&) = delete;
    ScopedOleInit& operator=(const ScopedOleInit&) = delete;
    HRESULT Result() const { return m_hr; }

private:
    HRESULT m_hr;
};

} // namespace platform
