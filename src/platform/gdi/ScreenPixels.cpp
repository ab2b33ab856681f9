/*
 * Copies a rectangle of the screen into a vector of 32-bit pixels, top row first, by way of a
 * memory bitmap. An empty rectangle or a failed bitmap gives an empty vector.
 */
#include "platform/gdi/ScreenPixels.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"

namespace platform {

std::vector<DWORD> CopyScreenPixels(const RECT& screen)
{
    const int width = screen.right - screen.left;
    const int height = screen.bottom - screen.top;
    if (width <= 0 || height <= 0) return {};
    ClientDC screenDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;   // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Bitmap bitmap;
    if (!bitmap.CreateDIBSection(screenDC, &info, &bits) || !bits) return {};
    DC memory;
    memory.CreateCompatibleDC(screenDC);
    {
        ScopedSelectObject selected(memory, bitmap);
        ::BitBlt(memory, 0, 0, width, height, screenDC, screen.left, screen.top, SRCCOPY);
    }
    ::GdiFlush();
    const auto* first = static_cast<const DWORD*>(bits);
    // GDI may batch its drawing, hence the flush before the bits are read. They belong to the
    // bitmap and go with it, so they are copied out.
    return std::vector<DWORD>(first, first + static_cast<size_t>(width) * height);
}

} // namespace platform
