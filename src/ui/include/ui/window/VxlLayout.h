#pragma once
// The grid layout of a container: rows and columns sized to the preferred
// sizes of the items in them, with margins, spacing, border, stretch
// weights, spans and alignment, and column widths or row heights shared
// with other layouts (master and slaves).

#include <windows.h>

#include <memory>
#include <vector>

#include "interfaces/window/WindowInterfaces.h"

// The measures of one row or column.
struct CLayoutAxisMetrics {
    int extent = 10;        // including both margins
    int content = 0;        // largest preferred size of the single-cell items
    float stretch = 0.0f;   // largest stretch weight of those items
    int position = 0;       // from the layout rectangle's edge
    int leading = 0;        // margin before the content
    int trailing = 0;       // margin after it
};

class CLayoutAxis : public CLayoutAxisMetrics {
public:
    virtual ~CLayoutAxis() = default;
    // One per position on the other axis; null for an empty cell.
    std::vector<IVxlLayoutableItem*> cells;

    bool IsEmpty() const;
};

class CVxlLayout {
public:
    CVxlLayout();
    virtual ~CVxlLayout();
    CVxlLayout(const CVxlLayout&) = delete;
    CVxlLayout& operator=(const CVxlLayout&) = delete;

    // Whether surplus space is handed to the axes.
    virtual bool ShouldStretch(int minimum, int available) { return minimum < available; }

    // Rows or columns, and cells, a layout holds at most: far more than a
    // dialog needs, few enough that a damaged position cannot size the grid
    // past memory.
    static constexpr int kMaxAxisCount = 4096;
    static constexpr size_t kMaxCellCount = 1 << 16;

    // An item that would make the grid larger than those limits is left out.
    void AddItem(IVxlLayoutableItem* item);
    void RemoveItem(IVxlLayoutableItem* item);
    void Clear();

    void SetMarginMode(DWORD mode) { m_marginMode = mode; }
    void SetMarginSize(int size) { m_marginSize = size; }
    void SetBorder(int border) { m_border = border; }
    void SetCellSpacingMode(DWORD mode) { m_cellSpacingMode = mode; }
    void SetCellSpacing(int spacing) { m_cellSpacing = spacing; }

    void SetDirty(bool dirty);
    bool IsDirty() const { return m_dirty; }
    void Recalculate();
    SIZE GetMinSize();
    void Arrange(const RECT& rect);
    HWND FocusFirst();

    void GetCellRect(IVxlLayoutableItem* item, RECT& cell, RECT& margins);
    void GetSpanRect(int firstColumn, int lastColumn, int firstRow, int lastRow, RECT& cell, RECT& margins);

    void AddColumnSlave(CVxlLayout* slave);
    void AddRowSlave(CVxlLayout* slave);
    CVxlLayout* GetColumnMaster() const { return m_columnMaster; }
    CVxlLayout* GetRowMaster() const { return m_rowMaster; }

    void EnsureColumnCount(int count);
    void EnsureRowCount(int count);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }

    void GetColumnMetrics(std::vector<CLayoutAxisMetrics>& metrics) const;
    void GetRowMetrics(std::vector<CLayoutAxisMetrics>& metrics) const;
    void SetColumnMetrics(const std::vector<CLayoutAxisMetrics>& metrics);
    void SetRowMetrics(const std::vector<CLayoutAxisMetrics>& metrics);

    const std::vector<IVxlLayoutableItem*>& GetItems() const { return m_items; }

protected:
    using Axes = std::vector<std::unique_ptr<CLayoutAxis>>;

    static SIZE GetItemSize(IVxlLayoutableItem* item);
    static void EnsureAxes(Axes& axes, size_t count, size_t cells);
    static void TrimAxes(Axes& axes);
    void ComputeAxes(bool horizontal, Axes& axes, int first, int last, int between,
                     std::vector<IVxlLayoutableItem*>& multiCell);
    static void DistributeSpan(Axes& axes, int start, int span, int size);
    int PlaceAxes(Axes& axes, int first, int last, int between) const;
    bool StretchAxes(int minimum, int available, Axes& axes);
    static void Align(int size, int available, int align, int indent, int& offset, int& length);
    static void CopyMetrics(const Axes& axes, std::vector<CLayoutAxisMetrics>& metrics);
    static void PasteMetrics(Axes& axes, const std::vector<CLayoutAxisMetrics>& metrics);
    void MergeSlaveMetrics(bool columns);
    void ResetAxes();

    DWORD m_marginMode = 0;
    int m_marginSize = 0;
    int m_border = 0;
    DWORD m_cellSpacingMode = 0;
    int m_cellSpacing = 0;
    std::vector<IVxlLayoutableItem*> m_items;   // not owned
    Axes m_rows;                                 // indexed by Y; cells by X
    Axes m_columns;                              // indexed by X; cells by Y
    SIZE m_minSize{0, 0};
    bool m_dirty = true;
    bool m_sizeStale = true;
    bool m_recalculating = false;
    bool m_marking = false;
    CVxlLayout* m_columnMaster = nullptr;        // not owned
    CVxlLayout* m_rowMaster = nullptr;           // not owned
    std::vector<CVxlLayout*> m_columnSlaves;     // not owned
    std::vector<CVxlLayout*> m_rowSlaves;        // not owned
};
