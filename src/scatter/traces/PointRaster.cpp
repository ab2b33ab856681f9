#include "scatter/traces/PointRaster.h"

#include "scatter/traces/PointPainter.h"

namespace {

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
    const int side = 2 * scatter::PointSize(style, size) + 4;
    const int middle = side / 2;
    DWORD* bits = nullptr;
    platform::Bitmap bitmap;
    CreateDib(bitmap, reference, side, side, &bits);
    platform::DC dc;
    dc.CreateCompatibleDC(reference);
    std::vector<POINT> stamp;
    if (bitmap.IsNull() || dc.IsNull() || !bits) return stamp;
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    for (int i = 0; i < side * side; ++i) bits[i] = 0xFFFFFF;
    {
        CPointPainter painter(dc, style, size);
        painter.SetColor(RGB(0, 0, 0));
        painter.Paint(middle, middle);
    }
    ::GdiFlush();
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if ((bits[y * side + x] & 0xFFFFFF) == 0) stamp.push_back(POINT{x - middle, y - middle});
        }
    }
    ::SelectObject(dc, old);
    return stamp;
}

} // namespace

CPointRaster::CPointRaster(HDC dc, int style, int size) : m_dc(dc)
{
    if (::GetMapMode(dc) != MM_TEXT || ::GetClipBox(dc, &m_box) == NULLREGION) return;
    m_width = m_box.right - m_box.left;
    m_height = m_box.bottom - m_box.top;
    if (m_width <= 0 || m_height <= 0) return;
    m_stamp = StampOf(dc, style, size);
    DWORD* bits = nullptr;
    CreateDib(m_bitmap, dc, m_width, m_height, &bits);
    m_memory.CreateCompatibleDC(dc);
    if (m_bitmap.IsNull() || m_memory.IsNull() || !bits || m_stamp.empty()) return;
    m_old = ::SelectObject(m_memory, m_bitmap);
    ::BitBlt(m_memory, 0, 0, m_width, m_height, dc, m_box.left, m_box.top, SRCCOPY);
    ::GdiFlush();
    m_bits = bits;
}

CPointRaster::~CPointRaster()
{
    if (m_bits) ::BitBlt(m_dc, m_box.left, m_box.top, m_width, m_height, m_memory, 0, 0, SRCCOPY);
    if (m_old) ::SelectObject(m_memory, m_old);
}

void CPointRaster::Paint(int x, int y, COLORREF color)
{
    const DWORD pixel = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    const int left = x - m_box.left;
    const int top = y - m_box.top;
    for (const POINT& offset : m_stamp) {
        const int px = left + offset.x;
        const int py = top + offset.y;
        if (static_cast<unsigned>(px) < static_cast<unsigned>(m_width) && static_cast<unsigned>(py) < static_cast<unsigned>(m_height))
            m_bits[py * m_width + px] = pixel;
    }
}
