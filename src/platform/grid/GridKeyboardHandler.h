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

    // True when the key was the grid's. F2 and Enter edit the focus cell,
    // a printable character replaces its text.
    bool OnKeyDown(UINT key);
    bool OnChar(wchar_t ch);
    // Moves the focus cell as a navigation key does; false for other keys.
    bool Move(UINT key, bool shift, bool ctrl, bool extend);

private:
    int RowsPerPage() const;

    GridWindow& m_grid;
};

} // namespace platform
