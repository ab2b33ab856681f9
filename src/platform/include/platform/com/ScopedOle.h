#pragma once
// OLE, or COM alone (apartment-threaded), initialised for the lifetime of the
// object, on this thread; uninitialised only when the initialisation
// succeeded.

#include <ole2.h>

namespace platform {

template <HRESULT(WINAPI* Initialise)(LPVOID), void(WINAPI* Uninitialise)()>
class ScopedInit {
public:
    ScopedInit() : m_hr(Initialise(nullptr)) {}
    ~ScopedInit()
    {
        if (SUCCEEDED(m_hr)) Uninitialise();
    }
    ScopedInit(const ScopedInit&) = delete;
    ScopedInit& operator=(const ScopedInit&) = delete;
    HRESULT Result() const { return m_hr; }

private:
    HRESULT m_hr;
};

using ScopedOleInit = ScopedInit<OleInitialize, OleUninitialize>;
using ScopedComInit = ScopedInit<CoInitialize, CoUninitialize>;

} // namespace platform
