#pragma once
// One cell of the grid: its text, the caller's value, state bits, DrawText
// format and colours. A cell is a plain text cell or a numeric cell (only
// numbers may be typed into it). Default cells also carry the size and font
// new rows, columns and cells start from.

#include <windows.h>
#include <commctrl.h>   // CLR_DEFAULT

#include <string>
#include <string_view>

namespace platform {

// Cell state bits.
enum GridCellState : UINT {
    GridCellFocused = 0x0001,
    GridCellSelected = 0x0002,
    GridCellDropHighlighted = 0x0004,
    GridCellReadOnly = 0x0008,
    GridCellFixed = 0x0010,
    GridCellFixedRow = 0x0020,
    GridCellFixedColumn = 0x0040,
    GridCellModified = 0x0080,
};

class GridCell {
public:
    explicit GridCell(bool numeric = false) noexcept : m_numeric(numeric) {}
    virtual ~GridCell() = default;

    const std::wstring& GetText() const noexcept { return m_text; }
    void SetText(std::wstring_view text) { m_text.assign(text); }
    LPARAM GetData() const noexcept { return m_data; }
    void SetData(LPARAM data) noexcept { m_data = data; }
    UINT GetState() const noexcept { return m_state; }
    void SetState(UINT state) noexcept { m_state = state; }
    UINT GetFormat() const noexcept { return m_format; }
    void SetFormat(UINT format) noexcept { m_format = format; }
    // CLR_DEFAULT: drawn in the default cell's colour.
    COLORREF GetTextColour() const noexcept { return m_textColour; }
    void SetTextColour(COLORREF colour) noexcept { m_textColour = colour; }
    COLORREF GetBackColour() const noexcept { return m_backColour; }
    void SetBackColour(COLORREF colour) noexcept { m_backColour = colour; }

    bool IsNumeric() const noexcept { return m_numeric; }
    // Whether the text may become the cell's by editing: anything for a text
    // cell, a whole decimal number (or nothing) for a numeric cell.
    bool AcceptsText(std::wstring_view text) const;
    // Whether a character may be typed into the cell's editor.
    bool AcceptsChar(wchar_t ch) const;

    // Text, value, format and colours of another cell (not its kind or state).
    void CopyContentFrom(const GridCell& other);

private:
    std::wstring m_text;
    LPARAM m_data = 0;
    UINT m_state = 0;
    UINT m_format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    COLORREF m_textColour = CLR_DEFAULT;
    COLORREF m_backColour = CLR_DEFAULT;
    bool m_numeric;
};

// One of the grid's four default cells (ordinary, fixed row, fixed column,
// fixed corner). Colours are real colours here, never CLR_DEFAULT.
class GridDefaultCell : public GridCell {
public:
    GridDefaultCell() noexcept;

    int GetWidth() const noexcept { return m_width; }
    void SetWidth(int width) noexcept { m_width = width; }
    int GetHeight() const noexcept { return m_height; }
    void SetHeight(int height) noexcept { m_height = height; }
    // not owned: the grid's font (WM_SETFONT), or the GUI font when none.
    HFONT GetFont() const noexcept { return m_font; }
    void SetFont(HFONT font) noexcept { m_font = font; }

private:
    int m_width = 0;
    int m_height = 0;
    HFONT m_font = nullptr;
};

} // namespace platform
