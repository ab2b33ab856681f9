#pragma once
// The tip that shows a cell's whole text over the cell when it is cut off:
// a borderless top-level popup (never activated, never taking the focus) in
// the given colours, hidden when the mouse leaves the cell's rectangle, on a
// click or a key, or by the program. A click on it reaches the window below.

#include <windows.h>

#include <memory>
#include <string_view>

namespace platform {

class GridTitleTip {
public:
    GridTitleTip();
    ~GridTitleTip();
    GridTitleTip(const GridTitleTip&) = delete;
    GridTitleTip& operator=(const GridTitleTip&) = delete;

    // Shows the text at the cell (screen coordinates), as wide as the text
    // needs, owned by the grid window. False when the text fits the cell (the
    // tip stays hidden) or the tip cannot be made.
    bool Show(HWND grid, const RECT& cellScreenRect, std::wstring_view text, HFONT font, UINT format,
              COLORREF back, COLORREF textColour);
    void Hide();
    bool IsVisible() const noexcept;
    HWND GetHwnd() const noexcept;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform
