#pragma once
// The edit box laid over a cell while it is edited. It ends on Enter (kept),
// Esc (dropped), Tab, Shift+Tab, Up and Down (kept, and the grid moves on in
// that direction), Left or Right at the ends of the text (kept, moving), and
// when it loses the focus (kept). A numeric cell's editor takes only the
// characters of a decimal number and keeps only a whole number. It tells its
// owner once, through the end callback, and is gone by then.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class GridCell;

class GridInPlaceEdit {
public:
    // accept: the typed text is to become the cell's; key: the key that ended
    // the edit (VK_RETURN, VK_ESCAPE, VK_TAB, VK_UP, VK_DOWN, VK_LEFT,
    // VK_RIGHT), 0 when the editor lost the focus or was ended by the
    // program; shift: Shift was down with that key.
    struct Result {
        bool accept;
        std::wstring text;
        UINT key;
        bool shift;
    };
    using EndHandler = std::function<void(const Result&)>;

    GridInPlaceEdit();
    ~GridInPlaceEdit();   // destroys the editor without telling the owner
    GridInPlaceEdit(const GridInPlaceEdit&) = delete;
    GridInPlaceEdit& operator=(const GridInPlaceEdit&) = delete;

    // Opens the editor as a child of the grid window over the cell's client
    // rectangle, with the font and the cell's DrawText format (alignment),
    // showing the text (or only firstChar when that is not 0) and taking the
    // focus. False when it cannot be created; nothing is then reported.
    bool Begin(HWND grid, const RECT& cellRect, HFONT font, const GridCell& cell, wchar_t firstChar,
               EndHandler onEnd);
    // Ends the edit as the program asks (key 0).
    void End(bool accept);
    bool IsActive() const noexcept;
    HWND GetHwnd() const noexcept;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform
