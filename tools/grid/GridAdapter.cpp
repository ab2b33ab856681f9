/*
 * Puts one grid control behind an interface that another module can call: null headings become
 * empty strings, bool becomes BOOL, and exceptions from guarded calls become failure values. Load
 * reads and checks a whole separated text file before it empties the grid, then makes columns from
 * the first record and rows from the others. Save goes the other way and builds the complete
 * output in memory before it touches the file. Cell accessors handed out by GetCell and
 * GetDefaultCell work on the same grid, so they depend on this adapter staying alive.
 */
#include "GridAdapter.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "GridCellAdapter.h"
#include "GridResources.h"
#include "GridTextReader.h"
#include "GridTextWriter.h"
#include "core/SafeFile.h"
#include "core/tstring.h"

namespace {

// Only a starting rectangle for the window; the caller's layout has to size it afterwards.
constexpr RECT kInitialRect{0, 0, 100, 100};
constexpr UINT kLoadedColumnFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
// A grid file is read whole; anything larger is not a grid anyone could use.
constexpr unsigned long long kMaxFileSize = 256ull << 20;
// Each cell costs about a hundred bytes besides its text, so a file of short
// fields within the size limit could still ask for gigabytes: the cells are
// capped too (some 400 MB).
constexpr size_t kMaxLoadedCells = size_t{1} << 22;

BOOL ToBool(bool value) noexcept
{
    return value ? TRUE : FALSE;
}

// Runs an operation of the interface; an exception (out of memory) must not
// reach the caller, who is in another module.
template <class Result, class Operation>
Result Guarded(Result failure, Operation operation) noexcept
{
    try {
        return operation();
    } catch (...) {
        return failure;
    }
}

// The form for operations without a result: the caller gets no sign of a failure, and steps
// finished before the exception stay done.
template <class Operation>
void Guarded(Operation operation) noexcept
{
    try {
        operation();
    } catch (...) {
    }
}

// Keeps the grid from repainting while it is filled, then repaints it once
// with its scroll bars recomputed (when drawing was on before).
class ScopedNoRedraw {
public:
    // The old state is read in the initialiser list, before the body turns drawing off; read later
    // it would always be false.
    explicit ScopedNoRedraw(platform::GridCtrl& grid) : m_grid(grid), m_wasOn(grid.GetRedraw()) { m_grid.SetRedraw(false); }
    ~ScopedNoRedraw()
    {
        // If drawing was already off, someone further out is holding it off and will turn it on
        // again, so this guard leaves it alone.
        if (!m_wasOn) return;
        // Guarded because an exception that leaves a destructor ends the program.
        Guarded([&] { m_grid.SetRedraw(true, true); });
    }
    ScopedNoRedraw(const ScopedNoRedraw&) = delete;
    ScopedNoRedraw& operator=(const ScopedNoRedraw&) = delete;

private:
    platform::GridCtrl& m_grid;   // not owned
    bool m_wasOn;
};

} // namespace

// A new grid has nothing selected and its focus cell at (-1, -1), which is what GetFocusCell
// reports until the focus moves.
CGridAdapter::CGridAdapter() : m_grid(10, 10, 1, 1)
{
    m_grid.SetListMode(false);
    m_grid.ClearSelection();
    m_grid.SetFocusCell(-1, -1);
    m_grid.SetTrackFocusCell(false);
}

// There is no reference count: one call destroys the adapter and its grid, and the pointer must
// not be used again.
void CGridAdapter::Release()
{
    delete this;
}

BOOL CGridAdapter::Create(HWND parent, UINT id, DWORD style)
{
    Guarded([&] { m_grid.Create(parent, id, style, kInitialRect); });
    return FALSE;
}

BOOL CGridAdapter::DestroyWindow()
{
    return Guarded(FALSE, [&] { return ToBool(m_grid.DestroyWindow()); });
}

HWND CGridAdapter::GetHwnd()
{
    return m_grid.GetHwnd();
}

// Answers -1 when the insertion throws, since 0 is a valid column index.
int CGridAdapter::InsertColumn(LPCWSTR heading, UINT format, int column)
{
    return Guarded(-1, [&] { return m_grid.InsertColumn(heading ? heading : L"", format, column); });
}

BOOL CGridAdapter::DeleteColumn(int column)
{
    return Guarded(FALSE, [&] { return ToBool(m_grid.DeleteColumn(column)); });
}

int CGridAdapter::InsertRow(LPCWSTR heading, int row)
{
    return Guarded(-1, [&] { return m_grid.InsertRow(heading ? heading : L"", row); });
}

BOOL CGridAdapter::DeleteRow(int row)
{
    return Guarded(FALSE, [&] { return ToBool(m_grid.DeleteRow(row)); });
}

BOOL CGridAdapter::DeleteAllItems()
{
    return Guarded(FALSE, [&] { return ToBool(m_grid.DeleteAllItems()); });
}

int CGridAdapter::GetRowCount()
{
    return m_grid.GetRowCount();
}

BOOL CGridAdapter::SetRowCount(int count)
{
    return Guarded(FALSE, [&] { return ToBool(m_grid.SetRowCount(count)); });
}

int CGridAdapter::GetColumnCount()
{
    return m_grid.GetColumnCount();
}

BOOL CGridAdapter::SetColumnCount(int count)
{
    return Guarded(FALSE, [&] { return ToBool(m_grid.SetColumnCount(count)); });
}

int CGridAdapter::GetFixedRowCount()
{
    return m_grid.GetFixedRowCount();
}

BOOL CGridAdapter::SetFixedRowCount(int count)
{
    return Guarded(FALSE, [&] { return ToBool(m_grid.SetFixedRowCount(count)); });
}

int CGridAdapter::GetFixedColumnCount()
{
    return m_grid.GetFixedColumnCount();
}

BOOL CGridAdapter::SetFixedColumnCount(int count)
{
    return Guarded(FALSE, [&] { return ToBool(m_grid.SetFixedColumnCount(count)); });
}

int CGridAdapter::GetRowHeight(int row)
{
    return m_grid.GetRowHeight(row);
}

BOOL CGridAdapter::SetRowHeight(int row, int height)
{
    return Guarded(FALSE, [&] { return ToBool(m_grid.SetRowHeight(row, height)); });
}

int CGridAdapter::GetColumnWidth(int column)
{
    return m_grid.GetColumnWidth(column);
}

BOOL CGridAdapter::SetColumnWidth(int column, int width)
{
    return Guarded(FALSE, [&] { return ToBool(m_grid.SetColumnWidth(column, width)); });
}

void CGridAdapter::AutoSize(int style)
{
    Guarded([&] { m_grid.AutoSize(style); });
}

// Covers the window with cells of the default size and leaves one fixed row and one fixed column.
// It does nothing without a window or a default cell of positive size, which also keeps the
// divisions below from dividing by zero.
void CGridAdapter::FillClientArea()
{
    const HWND window = m_grid.GetHwnd();
    if (!window) return;
    const platform::GridDefaultCell* cell = m_grid.GetDefaultCell(false, false);
    if (!cell || cell->GetWidth() <= 0 || cell->GetHeight() <= 0) return;
    RECT client{};
    GetClientRect(window, &client);
    // The extra one covers the part cell left over by the integer division: a client area 400 wide
    // with cells 60 wide gives 400 / 60 + 1 = 7 columns, and 7 * 60 = 420 reaches past the edge.
    const int columns = (client.right - client.left) / cell->GetWidth() + 1;
    const int rows = (client.bottom - client.top) / cell->GetHeight() + 1;
    Guarded([&] {
        // The kit refuses counts below the fixed counts: lower those first.
        if (m_grid.GetFixedRowCount() > 1) m_grid.SetFixedRowCount(1);
        if (m_grid.GetFixedColumnCount() > 1) m_grid.SetFixedColumnCount(1);
        m_grid.SetRowCount(rows);
        m_grid.SetColumnCount(columns);
        m_grid.SetFixedRowCount(1);
        m_grid.SetFixedColumnCount(1);
        m_grid.ResetScrollBars();
        m_grid.Refresh();
    });
}

void CGridAdapter::Refresh()
{
    m_grid.Refresh();
}

void CGridAdapter::SetRedraw(BOOL allow, BOOL resetScrollBars)
{
    Guarded([&] { m_grid.SetRedraw(allow != FALSE, resetScrollBars != FALSE); });
}

// The caller owns the accessor and ends it with Release; null means out of memory. The position is
// not checked here: an accessor for a cell that does not exist is still returned, and it answers
// empty values.
IVxlGridCell* CGridAdapter::GetCell(int row, int column)
{
    return new (std::nothrow) CGridCellAdapter(m_grid, row, column);
}

IVxlGridCell* CGridAdapter::GetDefaultCell(BOOL fixedRow, BOOL fixedColumn)
{
    return new (std::nothrow) CGridCellAdapter(m_grid, fixedRow != FALSE, fixedColumn != FALSE);
}

// FALSE means there is no such cell, and *text is then left untouched. A null text pointer makes
// the call a plain test for the cell. The caller does not own the string and should not keep the
// pointer across a change to the cell.
BOOL CGridAdapter::GetItemText(int row, int column, LPCWSTR* text)
{
    const platform::GridCell* cell = m_grid.GetCell(row, column);
    if (!cell) return FALSE;
    if (text) *text = cell->GetText().c_str();
    return TRUE;
}

void CGridAdapter::EnsureVisible(int row, int column)
{
    Guarded([&] { m_grid.EnsureVisible(row, column); });
}

BOOL CGridAdapter::IsCellVisible(int row, int column)
{
    return Guarded(FALSE, [&] { return ToBool(m_grid.IsCellVisible(row, column)); });
}

BOOL CGridAdapter::IsCellEditable(int row, int column)
{
    return ToBool(m_grid.IsCellEditable(row, column));
}

BOOL CGridAdapter::IsCellSelected(int row, int column)
{
    return ToBool(m_grid.IsCellSelected(row, column));
}

int CGridAdapter::GetSelectedCount()
{
    return m_grid.GetSelectedCount();
}

// Returns TRUE even when no cell has the focus, so callers must look for negative indices. Either
// pointer may be null if that index is not wanted.
BOOL CGridAdapter::GetFocusCell(int* row, int* column)
{
    int focusRow = -1;
    int focusColumn = -1;
    m_grid.GetFocusCell(focusRow, focusColumn);
    if (row) *row = focusRow;
    if (column) *column = focusColumn;
    return TRUE;
}

// Moves the focus and makes the selection a range of one cell, so that (3, 2) selects from (3, 2)
// to (3, 2). The repaint is asked for only if the grid has a window and the cell has a rectangle.
// The result is TRUE in every case and does not prove that the cell exists.
BOOL CGridAdapter::SelectCell(int row, int column)
{
    Guarded([&] {
        m_grid.SetFocusCell(row, column);
        m_grid.SetSelectedRange(row, column, row, column);
        RECT cell{};
        if (m_grid.GetHwnd() && m_grid.GetCellRect(row, column, cell)) InvalidateRect(m_grid.GetHwnd(), &cell, FALSE);
    });
    return TRUE;
}

int CGridAdapter::GetGridLines()
{
    return m_grid.GetGridLines();
}

void CGridAdapter::SetGridLines(int lines)
{
    Guarded([&] { m_grid.SetGridLines(lines); });
}

COLORREF CGridAdapter::GetGridBkColour()
{
    return m_grid.GetGridBkColour();
}

void CGridAdapter::SetGridBkColour(COLORREF colour)
{
    m_grid.SetGridBkColour(colour);
}

COLORREF CGridAdapter::GetGridLineColour()
{
    return m_grid.GetGridLineColour();
}

void CGridAdapter::SetGridLineColour(COLORREF colour)
{
    m_grid.SetGridLineColour(colour);
}

COLORREF CGridAdapter::GetTitleTipBackColour()
{
    return m_grid.GetTitleTipBackColour();
}

void CGridAdapter::SetTitleTipBackColour(COLORREF colour)
{
    m_grid.SetTitleTipBackColour(colour);
}

COLORREF CGridAdapter::GetTitleTipTextColour()
{
    return m_grid.GetTitleTipTextColour();
}

void CGridAdapter::SetTitleTipTextColour(COLORREF colour)
{
    m_grid.SetTitleTipTextColour(colour);
}

BOOL CGridAdapter::SetDefaultCellType(BOOL numeric)
{
    m_grid.SetDefaultCellType(numeric != FALSE);
    return TRUE;
}

BOOL CGridAdapter::Load(LPCWSTR path, WCHAR separator)
{
    return Guarded(FALSE, [&] { return ToBool(LoadFile(path, separator)); });
}

// SaveFile reports running out of memory while it builds the text; any other exception ends here
// as FALSE without a message.
BOOL CGridAdapter::Save(LPCWSTR path, WCHAR separator)
{
    return Guarded(FALSE, [&] { return ToBool(SaveFile(path, separator)); });
}

bool CGridAdapter::SaveFile(LPCWSTR path, WCHAR separator)
{
    // Checked before any text is built, so an unusable separator leaves an existing file
    // untouched.
    if (!GridTextWriter::IsUsableSeparator(separator)) {
        ShowError(LoadResourceString(IDS_GRID_CANNOT_SAVE).c_str());
        return false;
    }
    std::string bytes;
    try {
        GridTextWriter writer(separator);
        const int rows = m_grid.GetRowCount();
        const int columns = m_grid.GetColumnCount();
        // Without the test on columns, a grid that has rows but no columns would write one empty
        // record per row.
        for (int row = 0; row < rows && columns > 0; ++row) {
            for (int column = 0; column < columns; ++column) {
                const platform::GridCell* cell = m_grid.GetCell(row, column);
                // A missing cell still writes an empty field; skipping it would shift the rest of
                // the row one column to the left.
                writer.AddField(cell ? std::wstring_view(cell->GetText()) : std::wstring_view());
            }
            writer.EndRecord();
        }
        bytes = writer.GetBytes();
    } catch (const std::bad_alloc&) {
        ShowError(LoadResourceString(IDS_GRID_CANNOT_SAVE).c_str());
        return false;
    }
    unsigned long error = ERROR_SUCCESS;
    SafeWriteStep failedStep = SafeWriteStep::Open;
    // The file is written only now, with the whole content ready, so running out of memory above
    // cannot leave a half-written file.
    if (WriteFileSafely(path ? path : L"", bytes.data(), bytes.size(), error, &failedStep)) return true;
    // A failure in the write step gets the general message; for the other steps the system's own
    // error text is shown.
    if (failedStep == SafeWriteStep::Write)
        ShowError(LoadResourceString(IDS_GRID_CANNOT_SAVE).c_str());
    else
        ShowError(SystemErrorText(error).c_str());
    return false;
}

// Fails without showing a message, unlike SaveFile, so telling the user is up to the caller.
bool CGridAdapter::LoadFile(LPCWSTR path, WCHAR separator)
{
    // Refused before the file is even opened, because loading stores its texts in the grid's own
    // cells.
    if (m_grid.IsVirtualMode()) return false;
    std::string bytes;
    unsigned long error = ERROR_SUCCESS;
    if (!path || !ReadFileWhole(path, bytes, error, kMaxFileSize)) return false;
    std::vector<GridTextReader::Record> records;
    {
        // The block frees the decoded text before the grid is filled, and the raw bytes go as soon
        // as they are decoded. With a file near the size limit, keeping them would hold hundreds
        // of megabytes beside the records and the cells.
        const std::wstring text = GridTextReader::DecodeBytes(bytes);
        bytes = std::string();
        if (!ReadRecords(text, separator, records)) return false;
    }
    // Everything is read and within bounds before the grid changes: a file
    // that cannot be loaded leaves the grid as it was.
    ScopedNoRedraw noRedraw(m_grid);
    m_grid.DeleteAllItems();
    // A file without records counts as loaded and leaves the grid empty.
    if (records.empty()) return true;
    for (const std::wstring& heading : records.front())
        m_grid.InsertColumn(heading.c_str(), kLoadedColumnFormat, -1);
    // Taken from the grid after the insertions, so the loop below is bounded by the columns that
    // really exist.
    const int columns = m_grid.GetColumnCount();
    // Record 0 has become the headings. In the others, field 0 is the row heading and field n goes
    // to column n: after a first record of Name, A, B, the record r1, 5 makes row r1 with 5 under
    // A and nothing set under B.
    for (size_t index = 1; index < records.size(); ++index) {
        GridTextReader::Record& record = records[index];
        const int row = m_grid.InsertRow(record.front().c_str(), -1);
        // A row that could not be inserted is left out, and the rows after it are still tried.
        if (row < 0) continue;
        for (size_t field = 1; field < record.size() && static_cast<int>(field) < columns; ++field) {
            if (platform::GridCell* cell = m_grid.GetCell(row, static_cast<int>(field)))
                cell->SetText(record[field]);
        }
        record = GridTextReader::Record();   // the texts now live in the cells
    }
    return true;
}

// Stops at the first record that would pass the cell limit; the records gathered until then stay
// in the vector, so the caller must ignore them on false.
bool CGridAdapter::ReadRecords(std::wstring_view text, WCHAR separator, std::vector<GridTextReader::Record>& records)
{
    GridTextReader reader(text, separator);
    GridTextReader::Record record;
    size_t cells = 0;
    size_t columns = 0;
    while (reader.ReadRecord(record)) {
        // Each row has the first record's columns, whatever its own count.
        if (records.empty()) columns = std::max<size_t>(record.size(), 1);
        // Counts what the grid will create, not what the record holds: with 4 columns a record of
        // 2 fields still adds 4. At that width 1,048,576 records reach the limit of 4,194,304
        // exactly and pass, and one more fails.
        cells += columns;
        if (cells > kMaxLoadedCells) return false;
        if (record.size() > columns) record.resize(columns);   // the fields beyond are dropped anyway
        records.push_back(std::move(record));
        // A moved-from record has no dependable content, so reading goes on with a fresh one.
        record = GridTextReader::Record();
    }
    return true;
}

// The message box is owned by the top-level window above the grid, so that whole window is
// disabled while it is open. Without a grid window it has no owner. The null caption gives the
// system's default error title.
void CGridAdapter::ShowError(const wchar_t* text)
{
    const HWND window = m_grid.GetHwnd();
    const HWND owner = window ? GetAncestor(window, GA_ROOT) : nullptr;   // not owned
    MessageBoxW(owner, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}
