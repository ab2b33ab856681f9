#pragma once
// A window as the screen shows it, saved as a 32-bit BMP file for a look by
// people, with the number of colours in it as a check that it drew content.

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
};
