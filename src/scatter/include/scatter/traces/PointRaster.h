#pragma once
// Points of one style and size written straight into the pixels of a 32-bit
// copy of the device context's clip box, which goes back to the context
// when the raster does: millions of points cost memory writes rather than
// a GDI call each. Each shape is the set of pixels GDI draws for it (found
// once by drawing it), so the result is the one the GDI calls give.
#include <windows.h>

#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"

class CPointRaster {
public:
    CPointRaster(HDC dc, int style, int size);
    ~CPointRaster();
    CPointRaster(const CPointRaster&) = delete;
    CPointRaster& operator=(const CPointRaster&) = delete;

    // False when the context cannot be painted this way (a scaled mapping,
    // no memory for the copy): the caller draws with GDI then.
    bool IsReady() const { return m_bits != nullptr; }
    void Paint(int x, int y, COLORREF color);

private:
    HDC m_dc;   // not owned
    RECT m_box{0, 0, 0, 0};
    int m_width = 0;
    int m_height = 0;
    platform::DC m_memory;
    platform::Bitmap m_bitmap;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
    std::vector<POINT> m_stamp;   // pixel offsets from the point
};
