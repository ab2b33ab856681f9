#pragma once
// Pictures of windows as the screen shows them, for tests that look for
// what a window drew (a trace across a graph, say).
#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <string>
#include <vector>

// The window's pixels as the screen shows them, row by row.
struct Picture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline Picture Grab(HWND window)
{
    Picture picture;
    RECT rect{};
    GetWindowRect(window, &rect);
    picture.width = rect.right - rect.left;
    picture.height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), picture.width, -picture.height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, dib);
    // Only the part on the screen: a copy reaching past its edges (a
    // maximised frame's borders) copies nothing at all.
    const RECT screenRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT shown{};
    if (IntersectRect(&shown, &rect, &screenRect))
        BitBlt(memory, shown.left - rect.left, shown.top - rect.top, shown.right - shown.left, shown.bottom - shown.top,
               screen, shown.left, shown.top, SRCCOPY);
    GdiFlush();
    const auto* words = static_cast<const DWORD*>(bits);
    for (int i = 0; i < picture.width * picture.height; ++i)
        picture.pixels.push_back(RGB((words[i] >> 16) & 0xFF, (words[i] >> 8) & 0xFF, words[i] & 0xFF));
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

// The share of the picture's middle columns with a pixel that differs
// between the two pictures (same window, same size).
inline double ChangedColumnShare(const Picture& before, const Picture& after)
{
    if (before.width != after.width || before.height != after.height || before.width < 10) return 0;
    const int from = before.width / 5, to = before.width * 4 / 5;
    int changed = 0;
    for (int x = from; x < to; ++x)
        for (int y = 0; y < before.height; ++y)
            if (before.At(x, y) != after.At(x, y)) {
                ++changed;
                break;
            }
    return static_cast<double>(changed) / (to - from);
}

// The share of the picture's middle columns (a fifth in from each side)
// that hold, away from the top and bottom tenth (frames, keys, titles), a
// pixel of clear colour: a trace drawn across, where axes, grid lines and
// texts are grey or black.
inline double ColouredColumnShare(const Picture& picture)
{
    if (picture.width < 10 || picture.height < 10) return 0;
    const int from = picture.width / 5, to = picture.width * 4 / 5;
    const int top = picture.height / 10, bottom = picture.height * 9 / 10;
    int coloured = 0;
    for (int x = from; x < to; ++x)
        for (int y = top; y < bottom; ++y) {
            const COLORREF c = picture.At(x, y);
            const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            if (std::max({r, g, b}) - std::min({r, g, b}) > 80) {
                ++coloured;
                break;
            }
        }
    return static_cast<double>(coloured) / (to - from);
}

// A picture as a PNG file.
inline bool SavePng(const Picture& picture, const std::wstring& path)
{
    if (picture.width <= 0 || picture.height <= 0) return false;
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
    bool saved = false;
    {
        std::vector<DWORD> words;
        words.reserve(picture.pixels.size());
        for (COLORREF c : picture.pixels)
            words.push_back(0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
        Gdiplus::Bitmap bitmap(picture.width, picture.height, picture.width * 4, PixelFormat32bppARGB,
                               reinterpret_cast<BYTE*>(words.data()));
        // {557CF406-1A04-11D3-9A73-0000F81EF32E}: the PNG encoder.
        const CLSID png = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
        saved = bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
    }
    Gdiplus::GdiplusShutdown(token);
    return saved;
}

// The window as the screen shows it, as a PNG file.
inline bool SavePng(HWND window, const std::wstring& path)
{
    return SavePng(Grab(window), path);
}
