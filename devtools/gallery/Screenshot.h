#pragma once
// A window's pixels as the screen shows them, saved as a BMP file and
// summed up: how many colours its client area shows, how much of it differs
// from the most common colour, and how many rows hold an edge (a change
// between neighbouring pixels).

#include <windows.h>

#include <string>
#include <vector>

struct ScreenshotSummary {
    int width = 0;
    int height = 0;
    int colours = 0;
    double foreground = 0.0;   // share of pixels not in the commonest colour
    int edgeRows = 0;
};

class CScreenshot {
public:
    // Copies the window's client area from the screen.
    explicit CScreenshot(HWND window);

    bool SaveBmp(const std::wstring& path) const;
    ScreenshotSummary Summarise() const;
    bool IsEmpty() const { return m_pixels.empty(); }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<DWORD> m_pixels;   // 32-bit BGRX rows, top row first
};
