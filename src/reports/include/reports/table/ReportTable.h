#pragma once
// The report table: a tree of column headings across the top, a tree of row
// headings down the left, and a body of value cells where a row leaf meets
// a column leaf. The body scrolls with both headings following it; the
// table can show one message box instead, prints what it shows and walks
// its content for export.
#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/notifier/Notifier.h"
#include "display/colors/ColorScheme.h"
#include "platform/window/ScrollView.h"
#include "platform/window/WindowImpl.h"
#include "reports/table/BlockStore.h"
#include "reports/table/ReportTableCells.h"

class CVxlReportTable;
class IReportExporter;

// Column widths and row heights of one panel's grid: 2 pixels of padding
// around each non-empty column and row, a 1-pixel grid line after each.
class CReportTableGrid {
public:
    static constexpr int kPadding = reports::kCellPadding;
    static constexpr int kGap = 1;

    // A cell's place on the grid and its size.
    struct Item {
        int x, y, spanX, spanY;
        SIZE size;
    };
    // The first and one past the last column (row) on the grid.
    struct Span {
        int first, end;
    };

    void Clear();
    // Natural sizes of the cells' columns and rows (itemOf gives a cell's
    // place and size): single spans first, then the spanning cells widen
    // what they cover, evenly with the remainder to the last.
    template <class Cell, class ItemOf>
    void Compute(const std::vector<Cell*>& cells, ItemOf itemOf)
    {
        Clear();
        bool spans = false;
        for (Cell* cell : cells) {
            const Item item = itemOf(cell);
            spans = spans || item.spanX != 1 || item.spanY != 1;
            FitSingle(item);
        }
        if (spans)
            for (Cell* cell : cells) FitSpanning(itemOf(cell));
        UpdateStarts();
    }
    // Each shared column (row) as large as the largest of both grids.
    void ShareColumns(CReportTableGrid& other);
    void ShareRows(CReportTableGrid& other);
    RECT GetCellFrame(int firstColumn, int lastColumn, int firstRow, int lastRow) const;
    SIZE GetNaturalSize() const;
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    // The columns (rows) whose cells, with the grid line after them, reach
    // into [from, to).
    Span ColumnsWithin(int from, int to) const { return Within(m_columnStarts, from, to); }
    Span RowsWithin(int from, int to) const { return Within(m_rowStarts, from, to); }

private:
    void FitSingle(const Item& item);
    void FitSpanning(const Item& item);
    static void Fit(std::vector<int>& axis, int first, int span, int size);
    static Span Within(const std::vector<int>& starts, int from, int to);
    static void Share(std::vector<int>& a, std::vector<int>& b);
    // Where each column (row) starts, and past the last where the grid ends:
    // placing a cell then costs the same in the thousandth column as in the
    // first.
    void UpdateStarts();
    static int Position(const std::vector<int>& starts, int index);

    std::vector<int> m_columns;   // content width + paddings
    std::vector<int> m_rows;
    std::vector<int> m_columnStarts{0};
    std::vector<int> m_rowStarts{0};
};

class CVxlReportTablePanel : public IReportTablePanel {
public:
    CVxlReportTablePanel(CVxlReportTable* table, int backgroundRef, int textRef)
        : m_table(table), m_backgroundRef(backgroundRef), m_textRef(textRef)
    {
    }
    virtual ~CVxlReportTablePanel() = default;

    RECT GetCellFrame(int firstColumn, int lastColumn, int firstRow, int lastRow) const override
    {
        return m_grid.GetCellFrame(firstColumn, lastColumn, firstRow, lastRow);
    }
    COLORREF GetDefaultBackground(int output) const override;
    COLORREF GetDefaultTextColor(int output) const override;

    CReportTableGrid& GetGrid() { return m_grid; }
    bool IsDirty() const { return m_dirty; }
    void SetDirty() { m_dirty = true; }
    void ClearDirty() { m_dirty = false; }

protected:
    CVxlReportTable* m_table;   // not owned
    CReportTableGrid m_grid;
    bool m_dirty = true;

private:
    int m_backgroundRef;
    int m_textRef;
};

using TableMouseEvent = std::function<void(UINT message, WPARAM, LPARAM)>;

class CVxlReportTableHeader : public platform::WindowImpl<CVxlReportTableHeader>, public CVxlReportTablePanel {
public:
    static constexpr int kRows = 0;
    static constexpr int kColumns = 1;
    static platform::WindowClassInfo GetWndClassInfo() { return {L"CVxlReportTableHeader", nullptr, CS_DBLCLKS, IDC_ARROW, 0}; }

    CVxlReportTableHeader(CVxlReportTable* table, int orientation);
    bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override;

    CRptTblHeaderCell* AddTopCell();
    const std::vector<std::unique_ptr<CRptTblHeaderCell>>& GetTopCells() const { return m_cells; }
    CRptTblHeaderCell* FindCell(CRptHeaderNode* node) const;
    void DeleteCells();
    // Places the cells on the grid (only when dirty).
    void LayoutCells(HDC dc);
    // The cells in the order they were placed (children before parents).
    const std::vector<CRptTblCell*>& GetPlaced() const { return m_placed; }
    void SetOffset(int offset);
    int GetOffset() const { return m_offset; }
    int GetOrientation() const { return m_orientation; }
    SIZE GetDefaultSize() const;
    // Paints the cells in content coordinates.
    void PaintContent(HDC dc, const RECT* clip, int output);

    TableMouseEvent mouse;

private:
    int Place(CRptTblHeaderCell* cell, int depth, int position, int treeDepth);

    int m_orientation;
    std::vector<std::unique_ptr<CRptTblHeaderCell>> m_cells;
    std::vector<CRptTblCell*> m_placed;   // not owned
    int m_offset = 0;
};

// The cells of a table's body by the grid's columns and rows, each found
// at once by its column and row.
class CReportBodyIndex {
public:
    void Clear();
    // Indexes the cells by their leaves' places (one per cell, in order),
    // each of which must cover one column and row of the grid.
    void Build(const std::vector<CRptTblBodyCell*>& cells, const std::vector<POINT>& places, int columns, int rows);
    bool IsBuilt() const { return m_built; }
    // The last cell made at the column and row (the one drawn over the
    // others there), or null.
    CRptTblBodyCell* At(int column, int row) const;
    // Whether some place holds more than one cell (a parent row with one
    // child lies on its child's row, say).
    bool HasSharedPlaces() const { return m_shared; }

private:
    std::vector<CRptTblBodyCell*> m_cells;   // row by row; not owned
    int m_columns = 0;
    int m_rows = 0;
    bool m_built = false;
    bool m_shared = false;
};

class CVxlReportTableBody : public platform::WindowImpl<CVxlReportTableBody>, public CVxlReportTablePanel {
public:
    static constexpr int kMessageMargin = 4;
    static platform::WindowClassInfo GetWndClassInfo() { return {L"CVxlReportTableBody", nullptr, CS_DBLCLKS, IDC_ARROW, 0}; }

    explicit CVxlReportTableBody(CVxlReportTable* table);
    bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override;

    CRptTblBodyCell* AddCell(CRptTblHeaderCell* row, CRptTblHeaderCell* column);
    CRptTblBodyCell* FindCell(CRptTblHeaderCell* row, CRptTblHeaderCell* column) const;
    // The body cells in the order added.
    const std::vector<CRptTblBodyCell*>& GetCells() const { return m_cells.Objects(); }
    void DeleteCells();
    void LayoutCells(HDC dc);
    void SetMessage(const tstring& text);
    bool IsMessageMode() const { return m_messageMode; }
    const tstring& GetMessageText() const { return m_message; }
    SIZE GetDefaultSize() const;
    // Re-fits the scroll bars to the content.
    void UpdateContent();
    POINT GetOffset() const { return m_scroll.GetOffset(); }
    void ScrollTo(POINT offset) { m_scroll.ScrollTo(offset); }
    void SetOnScroll(std::function<void(POINT, POINT)> follow) { m_scroll.onScroll = std::move(follow); }
    void PaintContent(HDC dc, const RECT* clip, int output);

    TableMouseEvent mouse;

private:
    SIZE MessageBoxSize() const;
    void PaintCells(HDC dc, const RECT* clip, int output);

    CBlockStore<CRptTblBodyCell> m_cells;
    CRptTblTextPool m_texts;
    CReportBodyIndex m_index;
    std::vector<POINT> m_places;   // each cell's column and row in the last layout; kept for the next
    // Draws each cell on screen in turn.
    CRptTblDrawnBodyCell m_drawn{this};
    bool m_messageMode = false;
    tstring m_message;
    SIZE m_messageSize{0, 0};
    platform::ScrollView m_scroll{&m_hWnd};
};

class CVxlReportTable : public platform::WindowImpl<CVxlReportTable>, public IObserver {
public:
    static constexpr int kBorder = 4;
    static platform::WindowClassInfo GetWndClassInfo() { return {L"CVxlReportTable", nullptr, CS_DBLCLKS, IDC_ARROW, 0}; }

    CVxlReportTable();
    ~CVxlReportTable();
    CVxlReportTable(const CVxlReportTable&) = delete;
    CVxlReportTable& operator=(const CVxlReportTable&) = delete;

    // Creates the window with its three children.
    HWND CreateTable(HWND parent);
    bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override;

    void SetColorScheme(CColorScheme* scheme);
    void RefreshColors();
    // The colour of one of the six component entries for an output.
    COLORREF GetColor(int entry, int output) const;

    void BeginUpdate() { m_updating = true; }
    bool IsUpdating() const { return m_updating; }
    void EndUpdate();
    void Clear();
    void SetMessage(const tstring& text);
    CRptTblHeaderCell* AddRowHeaderCell() { return m_rowHeader.AddTopCell(); }
    CRptTblHeaderCell* AddColumnHeaderCell() { return m_columnHeader.AddTopCell(); }
    CRptTblBodyCell* AddBodyCell(CRptTblHeaderCell* row, CRptTblHeaderCell* column) { return m_body.AddCell(row, column); }
    const std::vector<std::unique_ptr<CRptTblHeaderCell>>& GetRowHeaderCells() const { return m_rowHeader.GetTopCells(); }
    const std::vector<std::unique_ptr<CRptTblHeaderCell>>& GetColumnHeaderCells() const { return m_columnHeader.GetTopCells(); }
    void GetRowLeafCells(std::vector<CRptTblHeaderCell*>& leaves) const;
    void GetColumnLeafCells(std::vector<CRptTblHeaderCell*>& leaves) const;
    CRptTblHeaderCell* FindRowHeaderCell(CRptHeaderNode* node) const { return m_rowHeader.FindCell(node); }
    CRptTblHeaderCell* FindColumnHeaderCell(CRptHeaderNode* node) const { return m_columnHeader.FindCell(node); }
    CRptTblBodyCell* FindBodyCell(CRptTblHeaderCell* row, CRptTblHeaderCell* column) const { return m_body.FindCell(row, column); }
    // What the windows show, in print colours, centred in the client area.
    void Print(HDC dc);
    void Export(IReportExporter& exporter) const;

    void OnNotify(ISubject* subject, DWORD events) override;

    CVxlReportTableHeader& GetRowHeader() { return m_rowHeader; }
    CVxlReportTableHeader& GetColumnHeader() { return m_columnHeader; }
    CVxlReportTableBody& GetBody() { return m_body; }
    // Places the three children in the client area.
    void Relayout();

    // Left button downs and mouse moves anywhere in the table.
    TableMouseEvent mouse;

private:
    static void Leaves(const std::vector<std::unique_ptr<CRptTblHeaderCell>>& cells, std::vector<CRptTblHeaderCell*>& out);
    static tstring HeadingOf(const CRptTblHeaderCell* leaf);

    CVxlReportTableHeader m_rowHeader;
    CVxlReportTableHeader m_columnHeader;
    CVxlReportTableBody m_body;
    bool m_updating = false;
    CColorScheme* m_scheme = nullptr;   // not owned
    std::vector<std::unique_ptr<CColorSchemeEntryRef>> m_colors;   // by entry index 0..7
};
