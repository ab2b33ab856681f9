/*
 * Copies a window's client area from the screen once, in the constructor, and answers everything
 * from that copy. Whatever covers the window is copied with it, so the window must be in front and
 * painted beforehand. If the copy fails, the size stays zero and both SaveBmp and HasContent
 * return false.
 */
#include "Screenshot.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "platform/gdi/ScreenPixels.h"

CScreenshot::CScreenshot(HWND window)
{
    RECT client{};
    if (!::GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return;
    ::MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    m_pixels = platform::CopyScreenPixels(client);
    if (m_pixels.empty()) return;
    m_width = client.right - client.left;
    m_height = client.bottom - client.top;
}

bool CScreenshot::SaveBmp(const std::wstring& path) const
{
    if (m_pixels.empty()) return false;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = m_width;
    // A negative height marks the rows as running from the top down, as m_pixels holds them; a
    // positive one would flip the picture.
    header.biHeight = -m_height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    // Opaque, so that viewers do not read the unused byte as transparency.
    std::vector<DWORD> opaque(m_pixels);
    for (DWORD& pixel : opaque) pixel |= 0xFF000000;
    const DWORD pixelBytes = static_cast<DWORD>(opaque.size() * sizeof(DWORD));
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;   // "BM"
    file.bfOffBits = sizeof(file) + sizeof(header);
    file.bfSize = file.bfOffBits + pixelBytes;
    std::ofstream out(path.c_str(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(reinterpret_cast<const char*>(opaque.data()), pixelBytes);
    return static_cast<bool>(out);
}

bool CScreenshot::HasContent(RECT area) const
{
    const RECT whole{0, 0, m_width, m_height};
    // Clipping also keeps the row and column indexes below inside m_pixels.
    if (!::IntersectRect(&area, &area, &whole)) return false;
    std::map<DWORD, size_t> colours;
    for (int y = area.top; y < area.bottom; ++y) {
        const DWORD* row = m_pixels.data() + static_cast<size_t>(y) * m_width;
        for (int x = area.left; x < area.right; ++x) ++colours[row[x] & 0xFFFFFF];
    }
    size_t total = 0, commonest = 0;
    for (const auto& entry : colours) {
        total += entry.second;
        commonest = std::max(commonest, entry.second);
    }
    // Both limits below must hold: a 100 x 20 area needs 20 pixels off the commonest colour (1%),
    // a 20 x 20 area needs 8 although 1% is only 4.
    const size_t others = total - commonest;
    // At least a line's worth: an etched rule or an empty edit's border.
    return others >= 8 && others * 100 >= total;
}
