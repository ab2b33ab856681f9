#pragma once
// The grid's copy and paste commands (the standard edit command ids): the
// selected cells as text, tab between cells and CR LF between rows, and
// such text put into the cells from the focus cell on. Paste fills only
// cells that exist and leaves the rest of the text out.

#include <string>

namespace platform {

class GridModel;
class GridSelection;

constexpr unsigned kGridCopyCommand = 0xE122;
constexpr unsigned kGridPasteCommand = 0xE125;

// The rectangle of the selected cells, row by row; cells of the rectangle
// that are not selected give empty fields.
std::wstring GridSelectionText(const GridModel& model, const GridSelection& selection);
// False when there is no focus cell; true when a cell changed.
bool PasteGridText(GridModel& model, const GridSelection& selection, const std::wstring& text);

// The system clipboard as Unicode text, for the window; false when it could
// not be opened or holds no text.
bool SetClipboardText(void* owner, const std::wstring& text);
bool GetClipboardText(void* owner, std::wstring& text);

} // namespace platform
