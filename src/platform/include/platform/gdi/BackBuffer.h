#pragma once
// A bitmap with the memory device context it is selected into: a window
// draws into it and copies it to the screen in one step, so nothing flickers.
// It may live on between paints and be made again only when its size changes.

#include <windows.h>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"

namespace platform {

class BackBuffer {
public:
    BackBuffer() = default;
    // A buffer of the size (at least 1 x 1), compatible with the reference.
    BackBuffer(HDC reference, int cx, int cy) { Resize(reference, cx, cy); }
    ~BackBuffer() { Reset(); }
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    // Makes the buffer of the size (at least 1 x 1) unless it has that size
    // already; false when it could not be made (it is empty then).
    bool Resize(HDC reference, int cx, int cy)
    {
        cx = cx < 1 ? 1 : cx;
        cy = cy < 1 ? 1 : cy;
        if (!IsNull() && m_size.cx == cx && m_size.cy == cy) return true;
        Reset();
        if (!m_dc.CreateCompatibleDC(reference) || !m_bitmap.CreateCompatibleBitmap(reference, cx, cy)) {
            Reset();
            return false;
        }
        m_previous = m_dc.SelectObject(m_bitmap);
        m_size = SIZE{cx, cy};
        return true;
    }
    void Reset() noexcept
    {
        if (m_previous) m_dc.SelectObject(m_previous);
        m_previous = nullptr;
        m_dc.Reset();
        m_bitmap.Reset();
        m_size = SIZE{0, 0};
    }

    bool IsNull() const noexcept { return m_previous == nullptr; }
    // The context to draw into; none while empty.
    HDC Dc() const noexcept { return IsNull() ? nullptr : m_dc.Handle(); }
    DC& Context() noexcept { return m_dc; }
    HBITMAP Bitmap() const noexcept { return m_bitmap; }
    // 0 x 0 while empty.
    SIZE Size() const noexcept { return m_size; }

    // Copies the whole buffer to the target at x, y.
    bool Blit(HDC target, int x, int y) const
    {
        return !IsNull() && ::BitBlt(target, x, y, m_size.cx, m_size.cy, m_dc, 0, 0, SRCCOPY) != FALSE;
    }

private:
    DC m_dc;
    platform::Bitmap m_bitmap;
    HGDIOBJ m_previous = nullptr;   // selected into m_dc before the bitmap
    SIZE m_size{0, 0};
};

} // namespace platform
