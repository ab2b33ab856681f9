#pragma once
// The wait cursor for the lifetime of a local; the cursor before comes back.

#include <windows.h>

namespace platform {

class WaitCursor {
public:
    WaitCursor() noexcept : m_previous(::SetCursor(Cursor())) {}
    ~WaitCursor() { ::SetCursor(m_previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    // The system's shared cursor, loaded once: a rebuild on every keystroke
    // shows it, and each load asks the window system again.
    static HCURSOR Cursor() noexcept
    {
        static const HCURSOR cursor = ::LoadCursorW(nullptr, IDC_WAIT);
        return cursor;
    }

    HCURSOR m_previous;   // shared, not owned
};

} // namespace platform
