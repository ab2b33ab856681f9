#pragma once
// Pictures that tests save for a look: 32-bit pixels, top row first, written
// as a BMP file.
#include <windows.h>

#include <string>
#include <vector>

inline bool SaveBmp(const std::wstring& path, std::vector<DWORD> pixels, int width, int height)
{
    // Opaque, so that viewers that honour the fourth byte show the picture.
    for (DWORD& pixel : pixels) pixel |= 0xFF000000u;
    BITMAPINFOHEADER header{sizeof(header), width, -height, 1, 32, BI_RGB};
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(header);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size() * 4);
    HANDLE out = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = ::WriteFile(out, &file, sizeof(file), &written, nullptr) &&
              ::WriteFile(out, &header, sizeof(header), &written, nullptr) &&
              ::WriteFile(out, pixels.data(), static_cast<DWORD>(pixels.size() * 4), &written, nullptr);
    ::CloseHandle(out);
    return ok;
}
