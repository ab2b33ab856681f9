#pragma once
// A window as the screen shows it (or as its paints drew it), saved as a
// 32-bit BMP file for a look by people, with the number of colours in it as
// a check that it drew content.

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "platform/gdi/ScreenPixels.h"

struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;   // 0x00RRGGBB, top row first

    explicit WindowPicture(HWND window)
    {
        RECT rect{};
        ::GetWindowRect(window, &rect);
        pixels = platform::CopyScreenPixels(rect);
        if (pixels.empty()) return;
        width = rect.right - rect.left;
        height = rect.bottom - rect.top;
    }

    // The window's client area as its own device context holds it: what its
    // paints drew, whether or not the screen shows it yet.
    static WindowPicture OfClient(HWND window)
    {
        WindowPicture picture;
        RECT client{};
        ::GetClientRect(window, &client);
        if (client.right <= 0 || client.bottom <= 0) return picture;
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB};
        HDC source = ::GetDC(window);
        HDC memory = ::CreateCompatibleDC(source);
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap && bits) {
            HGDIOBJ old = ::SelectObject(memory, bitmap);
            ::BitBlt(memory, 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
            ::GdiFlush();
            const auto* first = static_cast<const DWORD*>(bits);
            picture.pixels.assign(first, first + static_cast<size_t>(client.right) * client.bottom);
            picture.width = client.right;
            picture.height = client.bottom;
            ::SelectObject(memory, old);
        }
        if (bitmap) ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        ::ReleaseDC(window, source);
        return picture;
    }

    COLORREF At(int x, int y) const
    {
        const DWORD v = pixels[static_cast<size_t>(y) * width + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }

    size_t CountColours() const { return std::set<DWORD>(pixels.begin(), pixels.end()).size(); }

    bool Save(const std::wstring& path) const
    {
        if (pixels.empty()) return false;
        BITMAPINFOHEADER info{sizeof(info), width, -height, 1, 32, BI_RGB};
        const DWORD bytes = static_cast<DWORD>(pixels.size() * sizeof(DWORD));
        BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(file) + sizeof(info) + bytes), 0, 0,
                              static_cast<DWORD>(sizeof(file) + sizeof(info))};
        HANDLE out = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (out == INVALID_HANDLE_VALUE) return false;
        DWORD written = 0;
        bool ok = ::WriteFile(out, &file, sizeof(file), &written, nullptr) &&
                  ::WriteFile(out, &info, sizeof(info), &written, nullptr) &&
                  ::WriteFile(out, pixels.data(), bytes, &written, nullptr) && written == bytes;
        ::CloseHandle(out);
        return ok;
    }

private:
    WindowPicture() = default;
};

