#pragma once
// Narrowing a device context's clip for a scope: the clip it had (or none)
// is put back afterwards.

#include <windows.h>

#include "platform/gdi/Rgn.h"

namespace platform {

// Intersects the clip with a region in device coordinates (none: leaves the
// clip as it is).
class ScopedClip {
public:
    ScopedClip(HDC dc, HRGN region) noexcept;
    ~ScopedClip();
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;

private:
    HDC m_dc;   // not owned
    Rgn m_old;
    bool m_hadClip = false;
};

// Intersects the clip with a rectangle in logical coordinates.
class ScopedRectClip {
public:
    ScopedRectClip(HDC dc, const RECT& rect) noexcept;
    ScopedRectClip(const ScopedRectClip&) = delete;
    ScopedRectClip& operator=(const ScopedRectClip&) = delete;

private:
    Rgn m_region;
    ScopedClip m_clip;
};

} // namespace platform
