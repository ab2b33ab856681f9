#pragma once
// Keyboard navigation of a grid window: the arrows, Home/End (with Ctrl: the
// first or last row too), Page Up/Down and Tab/Shift+Tab move the focus cell
// among the ordinary cells; Shift extends the selection from the anchor.

#include <windows.h>

namespace platform {

class GridWindow;

class GridKeyboardHandler {
public:
    explicit GridKeyboardHandler(GridWindow& grid) noexcept : m_grid(grid) {}

    // True when the key was the grid's.
    bool OnKeyDown(UINT key);
    bool OnChar(wchar_t ch);

private:
    int RowsPerPage() const;

    GridWindow& m_grid;
};

} // namespace platform
