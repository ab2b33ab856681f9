#pragma once
// In-place editing of a grid window's cells: asks the parent first
// (LVN_BEGINLABELEDITW), lays the editor over the cell, and when it ends with
// text the cell accepts asks the parent again (LVN_ENDLABELEDITW) before the
// text becomes the cell's; then moves the focus cell as the ending key says.

#include <windows.h>

#include <memory>

#include "platform/grid/GridInPlaceEdit.h"

namespace platform {

class GridWindow;

class GridEditor {
public:
    explicit GridEditor(GridWindow& grid);
    ~GridEditor();

    bool Edit(int row, int column, wchar_t firstChar);
    void End(bool accept);
    bool IsEditing() const noexcept { return m_edit && m_edit->IsActive(); }
    // Drops the editor without a word to anyone (the window is going).
    void Abandon();

private:
    void OnEnd(const GridInPlaceEdit::Result& result);

    GridWindow& m_grid;
    std::unique_ptr<GridInPlaceEdit> m_edit;
    int m_row = -1;
    int m_column = -1;
};

} // namespace platform
