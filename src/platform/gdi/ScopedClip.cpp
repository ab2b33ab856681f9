/*
 * Narrows a device context's clipping for the life of an object and puts the earlier clipping back
 * at the end.
 */
#include "platform/gdi/ScopedClip.h"

namespace platform {

ScopedClip::ScopedClip(HDC dc, HRGN region) noexcept : m_dc(dc), m_old(::CreateRectRgn(0, 0, 0, 0))
{
    // GetClipRgn copies into an existing region, so m_old is created first. With no clip before,
    // the destructor removes clipping altogether.
    m_hadClip = ::GetClipRgn(dc, m_old) == 1;
    if (region) ::ExtSelectClipRgn(dc, region, RGN_AND);
}

ScopedClip::~ScopedClip()
{
    ::SelectClipRgn(m_dc, m_hadClip ? m_old.Handle() : nullptr);
}

namespace {

HRGN DeviceRectRegion(HDC dc, const RECT& rect)
{
    // Clip regions are in device units, not logical ones.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::LPtoDP(dc, corners, 2);
    return ::CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

} // namespace

ScopedRectClip::ScopedRectClip(HDC dc, const RECT& rect) noexcept
    : m_region(DeviceRectRegion(dc, rect)), m_clip(dc, m_region)
{
}

} // namespace platform
