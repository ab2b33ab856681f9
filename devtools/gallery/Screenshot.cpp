#include "Screenshot.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"

CScreenshot::CScreenshot(HWND window)
{
    RECT client{};
    if (!::GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return;
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    m_width = client.right;
    m_height = client.bottom;

    platform::ClientDC screen(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = m_width;
    info.bmiHeader.biHeight = -m_height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    platform::Bitmap bitmap;
    if (!bitmap.CreateDIBSection(screen, &info, &bits) || !bits) return;
    platform::DC memory;
    memory.CreateCompatibleDC(screen);
    {
        platform::ScopedSelectObject selected(memory, bitmap);
        ::BitBlt(memory, 0, 0, m_width, m_height, screen, origin.x, origin.y, SRCCOPY);
    }
    ::GdiFlush();
    const auto* first = static_cast<const DWORD*>(bits);
    m_pixels.assign(first, first + static_cast<size_t>(m_width) * m_height);
}

bool CScreenshot::SaveBmp(const std::wstring& path) const
{
    if (m_pixels.empty()) return false;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = m_width;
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
    const size_t others = total - commonest;
    // At least a line's worth: an etched rule or an empty edit's border.
    return others >= 8 && others * 100 >= total;
}
