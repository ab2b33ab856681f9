/*
 * Shows a sheet file in an editable grid and writes it back. Open loads rows and ShowRows builds
 * the grid from them; Save reads them back through GetRows. Row 0 and column 0 of the grid hold
 * the headings, so a sheet cell lies one further down and right in the grid. The grid is made in
 * WM_CREATE, so the window must exist before a sheet is opened. m_modified, set when a cell edit
 * ends, drives the star in the title and the question on closing.
 */
#include "platform/spreadsheet/SpreadsheetWindow.h"

#include <commctrl.h>

#include <algorithm>

namespace platform {

namespace {

constexpr UINT kGridId = 1;
// Room to type beyond the sheet's own cells.
constexpr int kSpareRows = 20;
constexpr int kSpareColumns = 5;
// The message the setup-sheet host sends every spreadsheet window before it
// launches a sheet; nothing needs doing here.
constexpr UINT kLaunchSignal = 0x412;

// Counts as spreadsheets do, with no zero digit, hence the n - 1 in each step. Column 0 is A and
// 25 is Z; for 26, n is 27, which gives A, then n becomes 1 and gives another A: AA.
std::wstring ColumnLetters(int column)
{
    std::wstring letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), static_cast<wchar_t>(L'A' + (n - 1) % 26));
    return letters;
}

}  // namespace

// A path with no file behind it opens as a blank sheet, which Save later creates there. A file
// that exists but cannot be loaded returns false and leaves the present sheet as it was.
bool SpreadsheetWindow::Open(const std::wstring& path)
{
    SheetRows rows;
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES && !LoadSheetFile(path, rows)) return false;
    m_path = path;
    m_modified = false;
    ShowRows(rows);
    UpdateTitle();
    return true;
}

bool SpreadsheetWindow::Save()
{
    if (m_path.empty()) return false;
    // Text still being typed is not in the grid until the edit ends, so this comes before GetRows.
    m_grid.EndEditing(true);
    if (!SaveSheetFile(m_path, GetRows())) {
        ::MessageBoxW(m_hWnd, (L"The sheet could not be saved to " + m_path + L".").c_str(), L"Vexlo Sheet",
                    MB_OK | MB_ICONERROR);
        return false;
    }
    m_modified = false;
    UpdateTitle();
    return true;
}

// Returns the whole grid body, spare cells included: a sheet of 2 rows and 3 columns comes back as
// 22 rows of 8 cells.
SheetRows SpreadsheetWindow::GetRows() const
{
    SheetRows rows;
    for (int r = 1; r < m_grid.GetRowCount(); ++r) {
        std::vector<std::wstring> cells;
        for (int c = 1; c < m_grid.GetColumnCount(); ++c) {
            const GridCell* cell = m_grid.GetCell(r, c);
            cells.push_back(cell ? cell->GetText() : std::wstring());
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

void SpreadsheetWindow::ShowRows(const SheetRows& rows)
{
    size_t columns = 0;
    // Rows may differ in length; the longest sets the column count, and shorter ones leave their
    // last cells empty.
    for (const auto& row : rows) columns = std::max(columns, row.size());
    m_grid.SetRedraw(false);
    m_grid.DeleteAllItems();
    m_grid.SetRowCount(static_cast<int>(rows.size()) + kSpareRows + 1);
    m_grid.SetColumnCount(static_cast<int>(columns) + kSpareColumns + 1);
    m_grid.SetFixedRowCount(1);
    m_grid.SetFixedColumnCount(1);
    for (int c = 1; c < m_grid.GetColumnCount(); ++c) m_grid.GetCell(0, c)->SetText(ColumnLetters(c - 1));
    for (int r = 1; r < m_grid.GetRowCount(); ++r) m_grid.GetCell(r, 0)->SetText(std::to_wstring(r));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) m_grid.GetCell(static_cast<int>(r) + 1, static_cast<int>(c) + 1)->SetText(rows[r][c]);
    m_grid.AutoSize();
    m_grid.SetRedraw(true, true);
}

void SpreadsheetWindow::UpdateTitle()
{
    // Only the part after the last slash is shown: "C:\a\b.txt" gives "b.txt", or "b.txt*" once
    // changed.
    const size_t slash = m_path.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? m_path : m_path.substr(slash + 1);
    ::SetWindowTextW(m_hWnd, (name + (m_modified ? L"*" : L"") + L" - Vexlo Sheet").c_str());
}

bool SpreadsheetWindow::ConfirmClose()
{
    // Ending an edit can itself set m_modified through WM_NOTIFY, so it must come before the test.
    m_grid.EndEditing(true);
    if (!m_modified) return true;
    const int answer = ::MessageBoxW(m_hWnd, (L"Save the changes to " + m_path + L"?").c_str(), L"Vexlo Sheet",
                                   MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    // After Yes, a failed save returns false and the window stays open with the changes.
    return answer == IDNO || Save();
}

bool SpreadsheetWindow::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD)
{
    switch (message) {
    case WM_CREATE: {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        m_grid.Create(m_hWnd, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL, client);
        m_grid.SetEditable(true);
        ShowRows({});
        result = 0;
        return true;
    }
    case WM_SIZE:
        if (m_grid.GetHwnd()) ::MoveWindow(m_grid.GetHwnd(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return false;
    case WM_SETFOCUS:
        if (m_grid.GetHwnd()) ::SetFocus(m_grid.GetHwnd());
        return false;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Once the sheet is marked as changed, further edits need no new title.
        if (header && header->idFrom == kGridId && header->code == LVN_ENDLABELEDITW && !m_modified) {
            m_modified = true;
            UpdateTitle();
        }
        return false;
    }
    case WM_CLOSE:
        // The message counts as handled either way; otherwise default handling would destroy the
        // window even after Cancel.
        if (ConfirmClose()) DestroyWindow();
        result = 0;
        return true;
    case WM_DESTROY:
        // One window per program: the program ends with it.
        PostQuitMessage(0);
        return false;
    case kLaunchSignal:
        result = 0;
        return true;
    default:
        return false;
    }
}

} // namespace platform
