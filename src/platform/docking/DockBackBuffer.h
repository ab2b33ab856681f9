#pragma once
// The back buffer the docking windows paint their frames and captions into
// before one blit, so that dragging does not flicker.

#include <windows.h>

#include <algorithm>

namespace platform::docking {

// An owned memory DC with a bitmap of the given size selected into it.
class DockBackBuffer {
public:
    DockBackBuffer(HDC target, int cx, int cy)
        : m_dc(::CreateCompatibleDC(target)), m_bitmap(::CreateCompatibleBitmap(target, std::max(cx, 1), std::max(cy, 1)))
    {
        m_old = ::SelectObject(m_dc, m_bitmap);
    }
    ~DockBackBuffer()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    DockBackBuffer(const DockBackBuffer&) = delete;
    DockBackBuffer& operator=(const DockBackBuffer&) = delete;
    HDC Dc() const noexcept { return m_dc; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

} // namespace platform::docking
