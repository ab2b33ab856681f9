#pragma once
// The substitute spreadsheet's main window: class "XLMAIN", a grid of one
// sheet's cells with the column letters and row numbers around them.

#include <string>

#include "platform/grid/GridCtrl.h"
#include "platform/spreadsheet/SheetText.h"
#include "platform/window/WindowImpl.h"

namespace platform {

class SpreadsheetWindow
    : public WindowImpl<SpreadsheetWindow, Window, WindowTraits<WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN>> {
public:
    static WindowClassInfo GetWndClassInfo() { return {L"XLMAIN"}; }

    // Shows the sheet's cells; false, with the grid unchanged, when the file
    // is not a sheet. A missing file opens as an empty sheet.
    bool Open(const std::wstring& path);
    // Writes the grid back to the file it came from.
    bool Save();
    bool IsModified() const { return m_modified; }
    SheetRows GetRows() const;
    GridCtrl& Grid() { return m_grid; }

    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD) override;

private:
    void ShowRows(const SheetRows& rows);
    void UpdateTitle();
    // Asks whether to save changes; false when the user cancels.
    bool ConfirmClose();

    GridCtrl m_grid;
    std::wstring m_path;
    bool m_modified = false;
};

} // namespace platform
