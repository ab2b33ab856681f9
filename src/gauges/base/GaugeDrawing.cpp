/*
 * Narrows a device context's clipping for the lifetime of a scope object and then restores the
 * earlier clip, or none if there was none.
 */
#include "gauges/GaugeDrawing.h"

CScopedClip::CScopedClip(HDC dc, HRGN region) : m_dc(dc), m_old(::CreateRectRgn(0, 0, 0, 0))
{
    m_hadClip = ::GetClipRgn(dc, m_old) == 1;
    if (region) ::ExtSelectClipRgn(dc, region, RGN_AND);
}

CScopedClip::~CScopedClip()
{
    ::SelectClipRgn(m_dc, m_hadClip ? m_old : nullptr);
    ::DeleteObject(m_old);
}

namespace {

HRGN DeviceRectRegion(HDC dc, const RECT& rect)
{
    // Clip regions are measured in device units, so the logical corners are converted first.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::LPtoDP(dc, corners, 2);
    return ::CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

} // namespace

CScopedRectClip::CScopedRectClip(HDC dc, const RECT& rect) : m_region(DeviceRectRegion(dc, rect)), m_clip(dc, m_region) {}

CScopedRectClip::~CScopedRectClip()
{
    if (m_region) ::DeleteObject(m_region);
}
