#pragma once
// A memory surface of a given size, filled with one colour, for drawing in
// tests and reading the pixels back.

#include <windows.h>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"

class MemorySurface {
public:
    // How the pixels are held: a bitmap compatible with the screen, or a
    // 32-bit DIB section whose rows run down or up.
    enum class Pixels { Compatible, TopDown32, BottomUp32 };

    MemorySurface(int cx, int cy, COLORREF fill, Pixels pixels = Pixels::Compatible);
    ~MemorySurface();
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;

    platform::DC& Dc() { return m_dc; }
    operator HDC() const { return m_dc; }
    COLORREF Pixel(int x, int y) const { return m_dc.GetPixel(x, y); }
    // The pixels of a DIB section (0x00RRGGBB, rows of cx pixels in the
    // section's order); none for a compatible bitmap.
    const DWORD* Bits() const { return m_bits; }
    // The bitmap alone, taken out of the surface (to add it to an image
    // list); the surface draws nothing afterwards.
    HBITMAP ReleaseBitmap();

private:
    platform::DC m_dc;
    platform::Bitmap m_bitmap;
    HGDIOBJ m_previous = nullptr;
    DWORD* m_bits = nullptr;   // the section's, not owned
};
