#pragma once
// The wait cursor for the lifetime of a local; the cursor before comes back.

#include <windows.h>

namespace platform {

class WaitCursor {
public:
    WaitCursor() noexcept : m_previous(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { ::SetCursor(m_previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_previous;   // shared, not owned
};

} // namespace platform
