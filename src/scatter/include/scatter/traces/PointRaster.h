#pragma once
// Points of one style and size written straight into 32-bit pixels:
// millions of points cost memory writes rather than a GDI call each. A
// context that draws into a 32-bit top-down DIB section, clipped to a
// rectangle, is written in place; any other gets a copy of its clip box,
// which goes back to the context when the raster does. Each shape is the
// set of pixels GDI draws for it (found once by drawing it), so the result
// is the one the GDI calls give.
#include <windows.h>

#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"

class AxisPixelMapper;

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
    // Points of one colour at the pixels (origin.x + h(x), origin.y - v(y)),
    // in order.
    void PaintAll(const float* xs, const float* ys, size_t count, const AxisPixelMapper& h, const AxisPixelMapper& v,
                  POINT origin, COLORREF color);

private:
    // The context's own pixels at the clip box, when it has them.
    bool UsePixelsInPlace();
    // A copy of the clip box's pixels.
    bool UseCopy();
    // The shape at (x, y) of the clip box's pixels.
    void Stamp(int x, int y, DWORD pixel);

    HDC m_dc;   // not owned
    RECT m_box{0, 0, 0, 0};
    int m_width = 0;
    int m_height = 0;
    platform::DC m_memory;
    platform::Bitmap m_bitmap;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;      // the clip box's top left pixel
    ptrdiff_t m_stride = 0;       // pixels from one row to the next
    bool m_inPlace = false;       // m_bits are the context's own
    std::vector<POINT> m_stamp;   // pixel offsets from the point
    RECT m_reach{0, 0, 0, 0};     // the offsets' extremes, inclusive
    std::vector<ptrdiff_t> m_offsets;   // the offsets within the rows
};
