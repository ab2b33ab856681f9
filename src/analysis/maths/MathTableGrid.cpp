// The table editors' grid: filling it from the table, its formats, the
// breakpoint counts, reading it back, the checks of its numbers, and its
// context menu and clipboard commands.
#include "analysis/maths/MathTableDialog.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

#include "core/NumberHelpers.h"
#include "core/units/Units.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/VxlGrid.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"

namespace {

// Significant digits written to a cell. ReadGrid later parses the cell's text, so digits dropped
// here are gone from the table once the changes are applied.
constexpr int kDigits = 6;
constexpr COLORREF kInvalidBack = RGB(248, 0, 0);
constexpr COLORREF kInvalidText = RGB(255, 255, 255);
constexpr UINT kSelectedState = 2;
// The standard edit commands the grid answers.
constexpr UINT kGridCopyCommand = 0xE122;
constexpr UINT kGridPasteCommand = 0xE125;

// A cell's number: empty reads as 0; anything but blanks around a number
// does not read.
bool ReadNumber(const tstring& text, double& value)
{
    size_t begin = 0;
    while (begin < text.size() && std::iswspace(text[begin])) ++begin;
    if (begin == text.size()) {
        value = 0.0;
        return true;
    }
    wchar_t* end = nullptr;
    // Stops at the first character that isn't part of a number and sets value even if the text is
    // then refused: "12abc" leaves 12 and returns false.
    value = std::wcstod(text.c_str() + begin, &end);
    if (end == text.c_str() + begin) return false;
    while (*end && std::iswspace(*end)) ++end;
    // wcstod also takes "inf" and "nan" and turns "1e999" into infinity, so the finite test is
    // needed besides the one for trailing text.
    return *end == L'\0' && std::isfinite(value);
}

} // namespace

tstring CMathTableDialog::CellText(int row, int column) const
{
    CVxlGridCellRef cell = m_grid ? m_grid->GetCell(row, column) : CVxlGridCellRef();
    return cell.IsNull() ? tstring() : cell.GetText();
}

void CMathTableDialog::SetCellNumber(int row, int column, float value)
{
    CVxlGridCellRef cell = m_grid->GetCell(row, column);
    if (!cell.IsNull()) cell.SetText(FromUtf8(FormatSignificantDigits(value, kDigits, false)).c_str());
}

void CMathTableDialog::WriteHeaderCell()
{
    if (!m_grid) return;
    if (IsThreeD()) {
        CVxlGridCellRef corner = m_grid->GetCell(0, 0);
        if (!corner.IsNull())
            corner.SetText(FormatString(L"%s \\ %s", UnitText(m_ySymbol).c_str(), UnitText(m_xSymbol).c_str()).c_str());
        return;
    }
    CVxlGridCellRef xCell = m_grid->GetCell(0, 0);
    if (!xCell.IsNull()) xCell.SetText(UnitText(m_xSymbol).c_str());
    CVxlGridCellRef tableCell = m_grid->GetCell(1, 0);
    if (!tableCell.IsNull()) tableCell.SetText(UnitText(m_tableSymbol).c_str());
}

void CMathTableDialog::FillGrid()
{
    if (!m_grid) return;
    const int nx = static_cast<int>(m_x.breakpoints.size());
    const int ny = IsThreeD() ? static_cast<int>(m_y.breakpoints.size()) : 1;
    // Two axes grow the grid but don't shrink it, so spare rows remain for typing. One axis has
    // exactly the breakpoint row and the value row.
    if (IsThreeD()) m_grid->SetRowCount(std::max(m_grid->GetRowCount(), ny + 1));
    else m_grid->SetRowCount(2);
    m_grid->SetColumnCount(std::max(m_grid->GetColumnCount(), nx + 1));
    // Breakpoints are typed into row 0 and column 0, so these must be ordinary cells, not fixed
    // headers.
    m_grid->SetFixedRowCount(0);
    m_grid->SetFixedColumnCount(0);
    // The grid can be larger than the table, so old text has to go first; Recount would take a
    // leftover header for a breakpoint.
    for (int row = 0; row < m_grid->GetRowCount(); ++row) {
        for (int column = 0; column < m_grid->GetColumnCount(); ++column) {
            CVxlGridCellRef cell = m_grid->GetCell(row, column);
            if (!cell.IsNull()) cell.SetText(L"");
        }
    }
    for (int i = 0; i < nx; ++i) SetCellNumber(0, 1 + i, m_x.breakpoints[static_cast<size_t>(i)]);
    if (IsThreeD())
        for (int i = 0; i < ny; ++i) SetCellNumber(1 + i, 0, m_y.breakpoints[static_cast<size_t>(i)]);
    // With nx = 3 and ny = 2, value 4 goes to row 1 + 4 / 3 = 2 and column 1 + 4 % 3 = 2. The test
    // of nx keeps out a division by zero, and the nx * ny limit drops values beyond the axes.
    for (size_t k = 0; nx > 0 && k < m_values.size() && static_cast<int>(k) < nx * ny; ++k)
        SetCellNumber(1 + static_cast<int>(k) / nx, 1 + static_cast<int>(k) % nx, m_values[k]);
    FormatCells();
}

// Headers in button colours, values in window colours (red where they are
// no number), the unit texts in the corner cells.
void CMathTableDialog::FormatCells()
{
    if (!m_grid) return;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF faceText = ::GetSysColor(COLOR_BTNTEXT);
    for (int row = 0; row < m_grid->GetRowCount(); ++row) {
        for (int column = 0; column < m_grid->GetColumnCount(); ++column) {
            CVxlGridCellRef cell = m_grid->GetCell(row, column);
            if (cell.IsNull()) continue;
            cell.SetState(cell.GetState() | kSelectedState);
            if (row == 0 || column == 0) {
                cell.SetBackColour(face);
                cell.SetTextColour(faceText);
                continue;
            }
            double value = 0;
            const bool number = ReadNumber(cell.GetText(), value);
            cell.SetBackColour(number ? ::GetSysColor(COLOR_WINDOW) : kInvalidBack);
            cell.SetTextColour(number ? ::GetSysColor(COLOR_WINDOWTEXT) : kInvalidText);
        }
    }
    WriteHeaderCell();
    // Row 1 has a unit text in column 0 with one axis only; with two, that cell holds a
    // breakpoint, and -1 makes the loop skip it.
    for (int row : {0, IsThreeD() ? -1 : 1}) {
        CVxlGridCellRef cell = row >= 0 ? m_grid->GetCell(row, 0) : CVxlGridCellRef();
        if (cell.IsNull()) continue;
        cell.SetWordBreak(true);
        cell.SetBottomAlign(true);
    }
    Recount();
    if (m_grid->GetHwnd()) ::InvalidateRect(m_grid->GetHwnd(), nullptr, TRUE);
}

void CMathTableDialog::Recount()
{
    // Counts up to the first empty header: "10", "20", "", "40" gives 2, and the column under 40
    // isn't read. A header of blanks isn't empty here and counts, with the value 0.
    m_xCount = 0;
    while (1 + m_xCount < (m_grid ? m_grid->GetColumnCount() : 0) && !CellText(0, 1 + m_xCount).empty()) ++m_xCount;
    if (!IsThreeD()) {
        m_yCount = 1;
        return;
    }
    m_yCount = 0;
    while (1 + m_yCount < m_grid->GetRowCount() && !CellText(1 + m_yCount, 0).empty()) ++m_yCount;
}

void CMathTableDialog::OnCellEdited(int row, int column)
{
    // Headers keep their button colours even with bad text; CheckAxis finds that later. An edited
    // header can change the counts, so Recount runs for those too.
    if (row > 0 && column > 0 && m_grid) {
        double value = 0;
        const bool number = ReadNumber(CellText(row, column), value);
        CVxlGridCellRef cell = m_grid->GetCell(row, column);
        if (!cell.IsNull()) {
            cell.SetBackColour(number ? ::GetSysColor(COLOR_WINDOW) : kInvalidBack);
            cell.SetTextColour(number ? ::GetSysColor(COLOR_WINDOWTEXT) : kInvalidText);
        }
        if (m_grid->GetHwnd()) ::InvalidateRect(m_grid->GetHwnd(), nullptr, TRUE);
    }
    Recount();
}

int CMathTableDialog::OnEndEdit(INT_PTR, INT_PTR row, INT_PTR column)
{
    OnCellEdited(static_cast<int>(row), static_cast<int>(column));
    return 0;
}

// Column 0 holds the Y breakpoints or unit texts and stays in place. The new cells get "0", header
// included, because an empty header would end the count there and cut off the columns to its
// right. Between 10 and 20 that 0 breaks the order, so CheckAxis refuses until a fitting
// breakpoint is typed.
void CMathTableDialog::InsertColumn(int column)
{
    if (!m_grid || column <= 0) return;
    m_grid->AddColumn(column);
    for (int row = 0; row < m_grid->GetRowCount(); ++row) {
        CVxlGridCellRef cell = m_grid->GetCell(row, column);
        if (!cell.IsNull()) cell.SetText(L"0");
    }
    FormatCells();
}

// Works with two axes only, as the one-axis form depends on its two rows. The new Y breakpoint is
// also "0".
void CMathTableDialog::InsertRow(int row)
{
    if (!m_grid || row <= 0 || !IsThreeD()) return;
    m_grid->AddRow(row);
    for (int column = 0; column < m_grid->GetColumnCount(); ++column) {
        CVxlGridCellRef cell = m_grid->GetCell(row, column);
        if (!cell.IsNull()) cell.SetText(L"0");
    }
    FormatCells();
}

void CMathTableDialog::DeleteColumn(int column)
{
    if (!m_grid || column <= 0) return;
    m_grid->DeleteColumn(column);
    FormatCells();
}

void CMathTableDialog::DeleteRow(int row)
{
    if (!m_grid || row <= 0 || !IsThreeD()) return;
    m_grid->DeleteRow(row);
    FormatCells();
}

// Reading the grid

std::vector<float> CMathTableDialog::ReadLine(bool row, int index, int count) const
{
    // With row set, index picks the row and i runs over its columns; otherwise the two swap.
    // Counting from 1 skips the header or corner cell. ReadNumber's result is dropped, which
    // relies on ValidateChanges having refused bad text.
    std::vector<float> numbers;
    for (int i = 1; i <= count; ++i) {
        double value = 0;
        ReadNumber(row ? CellText(index, i) : CellText(i, index), value);
        numbers.push_back(static_cast<float>(value));
    }
    return numbers;
}

// Inverse of FillGrid: rows are appended one after another, so m_values ends up with m_xCount *
// m_yCount numbers, X fastest. Recount must run first; with one axis it sets m_yCount to 1, so
// just the value row is read.
void CMathTableDialog::ReadGrid()
{
    Recount();
    m_x.breakpoints = ReadLine(true, 0, m_xCount);
    m_y.breakpoints = IsThreeD() ? ReadLine(false, 0, m_yCount) : std::vector<float>();
    m_values.clear();
    for (int row = 1; row <= m_yCount; ++row) {
        const std::vector<float> line = ReadLine(true, row, m_xCount);
        m_values.insert(m_values.end(), line.begin(), line.end());
    }
}

// Accepts breakpoints that strictly rise or strictly fall. The second one sets the direction: 10,
// 20, 15 steps up, then down, and fails at the third; 10, 10 fails at the second. The bad cell is
// selected, so the user sees which one is meant.
bool CMathTableDialog::CheckAxis(bool row, int count)
{
    double previous = 0;
    int direction = 0;
    for (int i = 1; i <= count; ++i) {
        double value = 0;
        const int cellRow = row ? 0 : i;
        const int cellColumn = row ? i : 0;
        bool bad = !ReadNumber(CellText(cellRow, cellColumn), value);
        if (!bad && i > 1) {
            const int step = value > previous ? 1 : value < previous ? -1 : 0;
            bad = step == 0 || (direction != 0 && step != direction);
            direction = step;
        }
        if (bad) {
            m_grid->SelectCell(cellRow, cellColumn);
            return false;
        }
        previous = value;
    }
    return true;
}

// Covers the whole grid, past the counted breakpoints as well, so stray text in a spare cell also
// refuses. Empty cells pass as 0.
bool CMathTableDialog::CheckValues()
{
    for (int row = 1; row < m_grid->GetRowCount(); ++row) {
        for (int column = 1; column < m_grid->GetColumnCount(); ++column) {
            double value = 0;
            if (ReadNumber(CellText(row, column), value)) continue;
            m_grid->SelectCell(row, column);
            return false;
        }
    }
    return true;
}

// Context menu

void CMathTableDialog::UpdateMenu()
{
    auto enable = [this](int id, bool on) {
        if (CVxlAction* action = GetActions()->FindAction(id)) action->SetEnabled(on);
    };
    enable(kInsertColumn, m_menuColumn > 0);
    enable(kDeleteColumn, m_menuColumn > 0);
    enable(kInsertRow, IsThreeD() && m_menuRow > 0);
    enable(kDeleteRow, IsThreeD() && m_menuRow > 0);
    enable(kCopy, true);
    enable(kPaste, ::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(CF_TEXT));
}

void CMathTableDialog::ShowContextMenu(int row, int column)
{
    // Kept for OnAction, which takes the cell to insert at or delete from these members.
    m_menuRow = row;
    m_menuColumn = column;
    // Built on first use and kept. Its items are bound to the actions, so UpdateMenu sets the
    // actions' state before the menu opens.
    if (!m_menu) {
        m_menu = std::make_unique<CVxlPopupMenu>();
        const struct {
            int id;
            bool separatorAfter;
        } items[] = {{kInsertColumn, false}, {kInsertRow, true}, {kDeleteColumn, false},
                     {kDeleteRow, true},     {kCopy, false},     {kPaste, false}};
        int order = 0;
        for (const auto& entry : items) {
            auto item = std::make_unique<CVxlMenuItem>(GetActions()->FindAction(entry.id));
            item->SetOrder(order++);
            item->SetSeparatorAfter(entry.separatorAfter);
            m_menu->AddChild(std::move(item), false);
        }
        m_menu->UpdateSeparators();
    }
    UpdateMenu();
    POINT screen{};
    ::GetCursorPos(&screen);
    m_menu->TrackPopup(this, &screen, false, false);
}

// The grid's own copy and paste; the keys keep their meaning in the
// dialog's edit boxes.
void CMathTableDialog::Clipboard(bool copy)
{
    // The shortcuts can arrive while another control has the focus; that window then gets the
    // plain copy or paste message. A child window of the grid counts as the grid.
    HWND grid = m_grid ? m_grid->GetHwnd() : nullptr;
    HWND focus = ::GetFocus();
    if (focus && focus != grid && !::IsChild(grid, focus)) {
        ::SendMessageW(focus, copy ? WM_COPY : WM_PASTE, 0, 0);
        return;
    }
    if (!grid) return;
    ::SendMessageW(grid, WM_COMMAND, copy ? kGridCopyCommand : kGridPasteCommand, 0);
    // Pasted cells are checked like edited ones.
    if (!copy) FormatCells();
}

int CMathTableDialog::OnRightClick(INT_PTR, INT_PTR row, INT_PTR column)
{
    if (row >= 0 && column >= 0) ShowContextMenu(static_cast<int>(row), static_cast<int>(column));
    return 0;
}

int CMathTableDialog::OnAction(CVxlAction* action)
{
    if (!action) return 0;
    switch (action->GetId()) {
    case kInsertColumn: InsertColumn(m_menuColumn); break;
    case kInsertRow: InsertRow(m_menuRow); break;
    case kDeleteColumn: DeleteColumn(m_menuColumn); break;
    case kDeleteRow: DeleteRow(m_menuRow); break;
    case kCopy:
    case kPaste: Clipboard(action->GetId() == kCopy); break;
    default: return 0;
    }
    return 1;
}

