#pragma once
// An object selected into a device context for the lifetime of a local: the
// object selected before is put back when it goes. Not for regions (their
// selection answers a region type, not the previous region): use
// SelectClipRgn for them.

#include <windows.h>

namespace platform {

class ScopedSelectObject {
public:
    // Selecting none selects nothing.
    ScopedSelectObject(HDC dc, HGDIOBJ object) noexcept
        : m_dc(dc), m_previous(object ? ::SelectObject(dc, object) : nullptr)
    {}
    ~ScopedSelectObject()
    {
        if (m_previous) ::SelectObject(m_dc, m_previous);
    }
    ScopedSelectObject(const ScopedSelectObject&) = delete;
    ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;

    HGDIOBJ Previous() const noexcept { return m_previous; }

private:
    HDC m_dc;   // not owned
    HGDIOBJ m_previous;
};

} // namespace platform
