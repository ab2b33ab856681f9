/*
 * Draws large numbers of points by writing pixels directly instead of making a GDI call for each.
 * The constructor has CPointPainter draw one point on a small surface, keeps the inked pixels as a
 * stamp, and chooses where to write: the device context's own bitmap, or a copy of its clip box.
 * Paint and PaintAll then set the stamp at each point, counted from the clip box's corner. A copy
 * reaches the device context only in the destructor, and would cover anything drawn there with GDI
 * in the meantime.
 */
#include "scatter/traces/PointRaster.h"

#include <algorithm>

#include "scatter/axes/PixelMapper.h"
#include "scatter/traces/PointPainter.h"

namespace {

// Two floats from p as two doubles.
__m128d LoadTwo(const float* p)
{
    // Loads just eight bytes and needs no alignment, so it reads nothing beyond the two floats.
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}

// Calls put(h(x), v(y)) for each point in order, two points mapped at once.
template <class Put>
void MapPoints(const float* xs, const float* ys, size_t count, const AxisPixelMapper& horizontal,
               const AxisPixelMapper& vertical, Put put)
{
    // Copies the loop keeps in registers.
    const AxisPixelMapper h = horizontal, v = vertical;
    size_t i = 0;
    // Written as i + 1 < count because count - 1 would wrap round for an empty array. Five points
    // make two pairs, and the fifth is mapped alone after the loop.
    for (; i + 1 < count; i += 2) {
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        // When MapTwo refuses a pair, both of its values go through the single mapping instead.
        if (!h.MapTwo(LoadTwo(xs + i), x0, x1)) {
            x0 = h(xs[i]);
            x1 = h(xs[i + 1]);
        }
        if (!v.MapTwo(LoadTwo(ys + i), y0, y1)) {
            y0 = v(ys[i]);
            y1 = v(ys[i + 1]);
        }
        put(x0, y0);
        put(x1, y1);
    }
    if (i < count) put(h(xs[i]), v(ys[i]));
}

DWORD PixelOf(COLORREF color)
{
    // A COLORREF has red in its lowest byte, a 32-bit DIB pixel blue: RGB(1, 2, 3) is 0x030201 and
    // becomes 0x010203.
    return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

// A 32-bit top-down DIB section of a size; its bits through bits.
void CreateDib(platform::Bitmap& bitmap, HDC reference, int width, int height, DWORD** bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap.CreateDIBSection(reference, &info, reinterpret_cast<void**>(bits));
}

// The pixels GDI inks for one point drawn at the middle of a small surface.
std::vector<POINT> StampOf(HDC reference, int style, int size)
{
    // Leaves a margin round the mark: size 5 gives side 14 and middle 7, and the mark covers 5 to
    // 9.
    const int side = 2 * scatter::PointSize(style, size) + 4;
    const int middle = side / 2;
    DWORD* bits = nullptr;
    platform::Bitmap bitmap;
    CreateDib(bitmap, reference, side, side, &bits);
    platform::DC dc;
    dc.CreateCompatibleDC(reference);
    std::vector<POINT> stamp;
    // An empty stamp makes the constructor give up.
    if (bitmap.IsNull() || dc.IsNull() || !bits) return stamp;
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    for (int i = 0; i < side * side; ++i) bits[i] = 0xFFFFFF;
    {
        // The painter lives in its own block so that it restores the pen and brush while the
        // surface is still selected.
        CPointPainter painter(dc, style, size);
        painter.SetColor(RGB(0, 0, 0));
        painter.Paint(middle, middle);
    }
    ::GdiFlush();
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // The ground is white and the ink black; the mask drops the top byte, which holds no
            // colour.
            if ((bits[y * side + x] & 0xFFFFFF) == 0) stamp.push_back(POINT{x - middle, y - middle});
        }
    }
    ::SelectObject(dc, old);
    return stamp;
}

} // namespace

// Any early return leaves the raster without offsets, so callers ask IsReady before they paint.
CPointRaster::CPointRaster(HDC dc, int style, int size) : m_dc(dc)
{
    // The stamp and its offsets count pixels, which equal logical units only in this mapping mode.
    if (::GetMapMode(dc) != MM_TEXT) return;
    const int region = ::GetClipBox(dc, &m_box);
    if (region == NULLREGION || region == ERROR) return;
    m_width = m_box.right - m_box.left;
    m_height = m_box.bottom - m_box.top;
    if (m_width <= 0 || m_height <= 0) return;
    m_stamp = StampOf(dc, style, size);
    if (m_stamp.empty()) return;
    // Direct writes bypass GDI's clipping, so they are tried only when the clip region is one
    // rectangle. For any other shape the copy is used, because its final BitBlt is clipped.
    if (!(region == SIMPLEREGION && UsePixelsInPlace()) && !UseCopy()) return;
    for (const POINT& offset : m_stamp) {
        m_reach.left = std::min<LONG>(m_reach.left, offset.x);
        m_reach.right = std::max<LONG>(m_reach.right, offset.x);
        m_reach.top = std::min<LONG>(m_reach.top, offset.y);
        m_reach.bottom = std::max<LONG>(m_reach.bottom, offset.y);
        // Offsets need the stride of the chosen surface: (-1, 2) at stride 100 becomes 199.
        m_offsets.push_back(static_cast<ptrdiff_t>(offset.y) * m_stride + offset.x);
    }
}

bool CPointRaster::UsePixelsInPlace()
{
    POINT window{}, viewport{};
    if (::GetGraphicsMode(m_dc) != GM_COMPATIBLE) return false;
    if (!::GetWindowOrgEx(m_dc, &window) || !::GetViewportOrgEx(m_dc, &viewport)) return false;
    // With equal origins, logical and device coordinates agree, so the clip box can index the
    // bitmap directly.
    if (window.x != viewport.x || window.y != viewport.y) return false;
    DIBSECTION section{};
    HGDIOBJ bitmap = ::GetCurrentObject(m_dc, OBJ_BITMAP);
    // GetObject fills a whole DIBSECTION only for a DIB section; any other bitmap returns a
    // smaller size.
    if (!bitmap || ::GetObjectW(bitmap, sizeof(section), &section) != sizeof(section)) return false;
    const BITMAP& pixels = section.dsBm;
    if (pixels.bmBitsPixel != 32 || !pixels.bmBits) return false;
    if (m_box.left < 0 || m_box.top < 0 || m_box.right > pixels.bmWidth || m_box.bottom > pixels.bmHeight) return false;
    // GDI's drawing so far is in the pixels before they are written.
    ::GdiFlush();
    const ptrdiff_t stride = pixels.bmWidthBytes / 4;
    DWORD* corner = static_cast<DWORD*>(pixels.bmBits) + m_box.top * stride + m_box.left;
    // The section's height comes without the sign that tells whether its
    // rows run downwards: a pixel written at the clip box's top left corner
    // of a top-down section is the one GDI reads there.
    const DWORD kept = *corner;
    // Every colour bit is flipped, so reading the old colour cannot pass for a match: 0x123456
    // gives 0xEDCBA9.
    const DWORD probe = (kept ^ 0x00FFFFFF) & 0x00FFFFFF;
    *corner = probe;
    const COLORREF read = ::GetPixel(m_dc, m_box.left, m_box.top);
    *corner = kept;
    if (read != RGB((probe >> 16) & 0xFF, (probe >> 8) & 0xFF, probe & 0xFF)) return false;
    m_stride = stride;
    m_bits = corner;
    m_inPlace = true;
    return true;
}

// The copy starts with what the device context shows, because the whole rectangle goes back and
// would otherwise wipe out whatever lies between the points.
bool CPointRaster::UseCopy()
{
    DWORD* bits = nullptr;
    CreateDib(m_bitmap, m_dc, m_width, m_height, &bits);
    m_memory.CreateCompatibleDC(m_dc);
    if (m_bitmap.IsNull() || m_memory.IsNull() || !bits) return false;
    m_old = ::SelectObject(m_memory, m_bitmap);
    ::BitBlt(m_memory, 0, 0, m_width, m_height, m_dc, m_box.left, m_box.top, SRCCOPY);
    ::GdiFlush();
    m_stride = m_width;
    m_bits = bits;
    return true;
}

CPointRaster::~CPointRaster()
{
    if (m_bits && !m_inPlace) ::BitBlt(m_dc, m_box.left, m_box.top, m_width, m_height, m_memory, 0, 0, SRCCOPY);
    // The bitmap leaves the memory context before the members are destroyed, as GDI does not
    // delete a bitmap that is still selected.
    if (m_old) ::SelectObject(m_memory, m_old);
}

void CPointRaster::Paint(int x, int y, COLORREF color)
{
    Stamp(x - m_box.left, y - m_box.top, PixelOf(color));
}

void CPointRaster::Stamp(int x, int y, DWORD pixel)
{
    // Wholly inside the clip box: no pixel needs its own check.
    if (x + m_reach.left >= 0 && x + m_reach.right < m_width && y + m_reach.top >= 0 && y + m_reach.bottom < m_height) {
        DWORD* at = m_bits + static_cast<ptrdiff_t>(y) * m_stride + x;
        for (const ptrdiff_t offset : m_offsets) at[offset] = pixel;
        return;
    }
    for (const POINT& offset : m_stamp) {
        // A negative coordinate turns into a huge unsigned number, so one comparison checks both
        // edges: -1 becomes 4294967295.
        const unsigned px = static_cast<unsigned>(x + offset.x);
        const unsigned py = static_cast<unsigned>(y + offset.y);
        if (px < static_cast<unsigned>(m_width) && py < static_cast<unsigned>(m_height)) m_bits[py * m_stride + px] = pixel;
    }
}

void CPointRaster::PaintAll(const float* xs, const float* ys, size_t count, const AxisPixelMapper& horizontal,
                            const AxisPixelMapper& vertical, POINT origin, COLORREF color)
{
    const DWORD pixel = PixelOf(color);
    // The origin is moved to the clip box once for all points: origin.y 199 and m_box.top 50 give
    // 149, and a mapped height of 10 lands on row 139.
    const int left = origin.x - m_box.left;
    const int top = origin.y - m_box.top;
    const unsigned width = static_cast<unsigned>(m_width);
    const unsigned height = static_cast<unsigned>(m_height);
    if (m_stamp.size() == 1 && m_stamp.front().x == 0 && m_stamp.front().y == 0) {
        // One pixel a point: the common case, kept to a store.
        DWORD* const bits = m_bits;
        const ptrdiff_t stride = m_stride;
        MapPoints(xs, ys, count, horizontal, vertical, [&](int x, int y) {
            const unsigned px = static_cast<unsigned>(left + x);
            const unsigned py = static_cast<unsigned>(top - y);
            if (px < width && py < height) bits[py * stride + px] = pixel;
        });
        return;
    }
    MapPoints(xs, ys, count, horizontal, vertical, [&](int x, int y) { Stamp(left + x, top - y, pixel); });
}
