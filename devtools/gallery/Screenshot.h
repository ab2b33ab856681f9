#pragma once
// A window's pixels as the screen shows them, saved as a BMP file and
// looked at area by area: whether an area shows drawn content.

#include <windows.h>

#include <string>
#include <vector>

class CScreenshot {
public:
    // Copies the window's client area from the screen.
    explicit CScreenshot(HWND window);

    bool SaveBmp(const std::wstring& path) const;
    // Whether the area (client coordinates of the captured window) shows
    // drawn content: a second colour on a fair share of its pixels. A control
    // painted over, or never painted, is one colour.
    bool HasContent(RECT area) const;
    bool IsEmpty() const { return m_pixels.empty(); }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<DWORD> m_pixels;   // 32-bit BGRX rows, top row first
};
