/*
 * Lays out items in a grid of rows and columns, each an axis with a cell list and pixel metrics.
 * Recalculate measures the items into axis extents when the layout is dirty, GetMinSize turns
 * extents into positions while m_sizeStale is set, and Arrange stretches the axes to a rectangle
 * and gives the items their bounds. Arrange does not measure, so Recalculate has to run first for
 * changed items to count. Each occupied cell is recorded twice, in its row and in its column, and
 * both records must change together. Layouts can be linked as master and slaves, which then share
 * column or row metrics so that their grids line up.
 */
#include "ui/window/VxlLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr DWORD kFirstColumn = 0x01;
constexpr DWORD kFirstRow = 0x02;
constexpr DWORD kLastColumn = 0x04;
constexpr DWORD kLastRow = 0x08;
// The two inner bits differ between the modes: for margins 0x10 is between
// rows, for spacing between columns.
constexpr DWORD kMarginBetweenRows = 0x10;
constexpr DWORD kMarginBetweenColumns = 0x20;
constexpr DWORD kSpacingBetweenColumns = 0x10;
constexpr DWORD kSpacingBetweenRows = 0x20;

// Lets a mode switch each edge or gap on by itself: mode 0x05 with size 4 gives 4 for the first
// and the last column and 0 for everything else.
int Choose(DWORD mode, DWORD bit, int size)
{
    return (mode & bit) ? size : 0;
}

// A layout that is not in the list leaves the list as it was.
void Unlink(std::vector<CVxlLayout*>& list, CVxlLayout* layout)
{
    list.erase(std::remove(list.begin(), list.end(), layout), list.end());
}

} // namespace

// An axis without cells counts as empty too, since all_of is true for an empty range.
bool CLayoutAxis::IsEmpty() const
{
    return std::all_of(cells.begin(), cells.end(), [](IVxlLayoutableItem* item) { return item == nullptr; });
}

CVxlLayout::CVxlLayout()
{
    ResetAxes();
}

CVxlLayout::~CVxlLayout()
{
    // Linked layouts must not keep pointing here.
    if (m_columnMaster) Unlink(m_columnMaster->m_columnSlaves, this);
    if (m_rowMaster) Unlink(m_rowMaster->m_rowSlaves, this);
    // The back pointer is compared first so that a slave that now follows another master keeps
    // that link.
    for (CVxlLayout* slave : m_columnSlaves) {
        if (slave->m_columnMaster == this) slave->m_columnMaster = nullptr;
    }
    for (CVxlLayout* slave : m_rowSlaves) {
        if (slave->m_rowMaster == this) slave->m_rowMaster = nullptr;
    }
}

// Gives a 1 by 1 grid only when the axes were cleared before, because EnsureAxes grows and does
// not shrink.
void CVxlLayout::ResetAxes()
{
    EnsureAxes(m_rows, 1, 1);
    EnsureAxes(m_columns, 1, 1);
}

// Only grows: short cell lists are padded with null, missing axes are appended with null cells,
// and longer lists stay as they are. Rows and columns need separate calls with the two counts
// swapped.
void CVxlLayout::EnsureAxes(Axes& axes, size_t count, size_t cells)
{
    for (const auto& axis : axes) {
        if (axis->cells.size() < cells) axis->cells.resize(cells, nullptr);
    }
    while (axes.size() < count) {
        auto axis = std::make_unique<CLayoutAxis>();
        axis->cells.resize(cells, nullptr);
        axes.push_back(std::move(axis));
    }
}

// Appends columns without lengthening the cell lists of the rows, so a row may hold fewer cells
// than there are columns. AddItem lengthens them before it writes. Counts of zero or less are
// ignored.
void CVxlLayout::EnsureColumnCount(int count)
{
    if (count > 0) EnsureAxes(m_columns, static_cast<size_t>(count), m_rows.size());
}

void CVxlLayout::EnsureRowCount(int count)
{
    if (count > 0) EnsureAxes(m_rows, static_cast<size_t>(count), m_columns.size());
}

// Removes the unused axes between the last used one and the final one, which stays as the empty
// trailing axis. With 6 axes and the last used at index 2, indices 3 and 4 go and the old index 5
// moves up to 3.
void CVxlLayout::TrimAxes(Axes& axes)
{
    if (axes.size() < 2) return;
    // Stays -1 when no axis is used; the erase then starts at the beginning and leaves just the
    // final axis.
    int lastUsed = -1;
    for (int i = static_cast<int>(axes.size()) - 1; i >= 0; --i) {
        if (!axes[static_cast<size_t>(i)]->IsEmpty()) {
            lastUsed = i;
            break;
        }
    }
    const auto first = axes.begin() + (lastUsed + 1);
    const auto last = axes.end() - 1;
    // True when the last used axis is the final one or the one before it, so there is nothing in
    // between to erase.
    if (first >= last) return;
    axes.erase(first, last);
}

// Writes the item into every cell its span covers, in the rows and in the columns alike. An item
// at X 2 with span 2 takes columns 2 and 3 and needs 5 columns with the trailing one. A cell that
// is already taken passes to the new item, while the earlier one stays in m_items.
void CVxlLayout::AddItem(IVxlLayoutableItem* item)
{
    if (!item) return;
    // Negative positions are placed at 0 and spans below 1 count as 1; the item's own values are
    // not changed.
    const size_t x = static_cast<size_t>(std::max(0, item->GetX()));
    const size_t y = static_cast<size_t>(std::max(0, item->GetY()));
    const size_t spanX = static_cast<size_t>(std::max(1, item->GetSpanX()));
    const size_t spanY = static_cast<size_t>(std::max(1, item->GetSpanY()));
    // The empty row and column that follow count too.
    const size_t rows = std::max(m_rows.size(), y + spanY + 1);
    const size_t columns = std::max(m_columns.size(), x + spanX + 1);
    constexpr size_t limit = kMaxAxisCount;
    // Nothing has been altered yet, so a refused item leaves the grid untouched. The product comes
    // last because by then both factors are known to be within the axis limit.
    if (rows > limit || columns > limit || rows * columns > kMaxCellCount) return;
    // One empty row and column always follow the last item: they take the
    // surplus when nothing stretches.
    EnsureAxes(m_rows, y + spanY + 1, x + spanX + 1);
    EnsureAxes(m_columns, x + spanX + 1, y + spanY + 1);
    for (size_t row = y; row < y + spanY; ++row) {
        for (size_t column = x; column < x + spanX; ++column) {
            m_rows[row]->cells[column] = item;
            m_columns[column]->cells[row] = item;
        }
    }
    m_items.push_back(item);
    SetDirty(true);
}

// Takes out one entry of the item. An item that was added twice keeps its cells until its second
// entry is removed as well.
void CVxlLayout::RemoveItem(IVxlLayoutableItem* item)
{
    auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it == m_items.end()) return;
    m_items.erase(it);
    // Every cell that still refers to the item is emptied, wherever it is
    // now: its position may have changed since it was added.
    if (std::find(m_items.begin(), m_items.end(), item) == m_items.end()) {
        for (Axes* axes : {&m_rows, &m_columns}) {
            for (const auto& axis : *axes) std::replace(axis->cells.begin(), axis->cells.end(), item, static_cast<IVxlLayoutableItem*>(nullptr));
        }
    }
    // Trimming has to follow the emptying of the cells, since TrimAxes judges an axis by what its
    // cells hold.
    TrimAxes(m_rows);
    TrimAxes(m_columns);
    SetDirty(true);
}

// Forgets the items without deleting them. They are dropped before SetDirty runs, so they are not
// told of the change.
void CVxlLayout::Clear()
{
    m_rows.clear();
    m_columns.clear();
    m_items.clear();
    ResetAxes();
    SetDirty(true);
}

// Spreads a change from clean to dirty to the items and to the linked layouts in both directions.
// The links form cycles: m_marking ends a walk that comes back here, and a layout that is already
// dirty passes nothing on.
void CVxlLayout::SetDirty(bool dirty)
{
    if (m_marking) return;
    m_marking = true;
    if (dirty != m_dirty) {
        m_dirty = dirty;
        // Becoming clean concerns this layout alone, so it is not passed on.
        if (dirty) {
            m_sizeStale = true;
            for (IVxlLayoutableItem* item : m_items) item->SetLayoutDirty(true);
            if (m_columnMaster) m_columnMaster->SetDirty(true);
            if (m_rowMaster) m_rowMaster->SetDirty(true);
            for (CVxlLayout* slave : m_columnSlaves) slave->SetDirty(true);
            for (CVxlLayout* slave : m_rowSlaves) slave->SetDirty(true);
        }
    }
    m_marking = false;
}

// Returns the default size enlarged by the indents. Alignments 0, 1 and 3 count the indent once,
// the centred alignment 2 counts it on both sides: a width of 50 with indent 5 becomes 55, or 60
// when centred.
SIZE CVxlLayout::GetItemSize(IVxlLayoutableItem* item)
{
    SIZE size{0, 0};
    item->GetDefaultSize(&size);
    const int indentX = item->GetIndentX();
    if (indentX != 0) {
        const int align = item->GetAlignX();
        if (align == 0 || align == 1 || align == 3) size.cx += indentX;
        else if (align == 2) size.cx += 2 * indentX;
    }
    const int indentY = item->GetIndentY();
    if (indentY != 0) {
        const int align = item->GetAlignY();
        if (align == 0 || align == 1 || align == 3) size.cy += indentY;
        else if (align == 2) size.cy += 2 * indentY;
    }
    return size;
}

// Sizes each axis by its largest single-cell item and then adds the margins. Items that span
// several axes cannot be charged to one of them, so they are gathered in multiCell, once each, for
// DistributeSpan.
void CVxlLayout::ComputeAxes(bool horizontal, Axes& axes, int first, int last, int between,
                             std::vector<IVxlLayoutableItem*>& multiCell)
{
    int firstUsed = -1;
    int lastUsed = -1;
    for (size_t i = 0; i < axes.size(); ++i) {
        CLayoutAxis& axis = *axes[i];
        axis.content = 0;
        axis.stretch = 0.0f;
        for (IVxlLayoutableItem* item : axis.cells) {
            if (!item) continue;
            const int span = horizontal ? item->GetSpanX() : item->GetSpanY();
            if (span < 2) {
                const SIZE size = GetItemSize(item);
                axis.content = std::max(axis.content, static_cast<int>(horizontal ? size.cx : size.cy));
                axis.stretch = std::max(axis.stretch, static_cast<float>(horizontal ? item->GetStretchX() : item->GetStretchY()));
            } else if (std::find(multiCell.begin(), multiCell.end(), item) == multiCell.end()) {
                multiCell.push_back(item);
            }
        }
        // Only single-cell items count here: an axis that holds nothing but spanning items has no
        // content and gets no margins.
        if (axis.content > 0) {
            if (firstUsed < 0) firstUsed = static_cast<int>(i);
            lastUsed = static_cast<int>(i);
        }
    }
    // A second pass is needed because the last used axis is known only once all are measured. With
    // a margin of 4 at the first and last axis and none between, three contents of 20 give extents
    // of 24, 20 and 24.
    for (size_t i = 0; i < axes.size(); ++i) {
        CLayoutAxis& axis = *axes[i];
        if (axis.content <= 0) {
            axis.leading = axis.trailing = axis.extent = 0;
            continue;
        }
        axis.leading = static_cast<int>(i) == firstUsed ? first : between;
        axis.trailing = static_cast<int>(i) == lastUsed ? last : between;
        axis.extent = axis.content + axis.leading + axis.trailing;
    }
}

// Widens the axes under a spanning item until they hold it. Two axes of 24 with outer margins of 4
// offer 48 - 8 = 40; an item of 53 lacks 13, so without stretching axes the first gains 6 and the
// last 7.
void CVxlLayout::DistributeSpan(Axes& axes, int start, int span, int size)
{
    // In 64 bits: a position set after the item was placed may be anything.
    if (span < 2 || start < 0 || static_cast<long long>(start) + span > static_cast<long long>(axes.size())) return;
    const int end = start + span - 1;
    int available = 0;
    float stretchTotal = 0.0f;
    for (int i = start; i <= end; ++i) {
        available += axes[static_cast<size_t>(i)]->extent;
        if (axes[static_cast<size_t>(i)]->stretch > 0.0f) stretchTotal += axes[static_cast<size_t>(i)]->stretch;
    }
    // The item stays inside the outer margins of its span but may cover the inner ones, as in
    // GetSpanRect.
    available -= axes[static_cast<size_t>(start)]->leading + axes[static_cast<size_t>(end)]->trailing;
    if (available >= size) return;
    const int deficit = size - available;
    int given = 0;
    if (stretchTotal > 0.0f) {
        CLayoutAxis* lastStretching = nullptr;
        for (int i = start; i <= end; ++i) {
            CLayoutAxis* axis = axes[static_cast<size_t>(i)].get();
            if (axis->stretch <= 0.0f) continue;
            // Each share is handed out one step late, so that the last stretching axis can take
            // what rounding down leaves over: a deficit of 10 over three equal stretches becomes
            // 3, 3 and 4.
            if (lastStretching) {
                const float ratio = lastStretching->stretch / stretchTotal;
                const int share = static_cast<int>(static_cast<float>(deficit) * ratio);
                if (share > 0) {
                    lastStretching->extent += share;
                    given += share;
                }
            }
            lastStretching = axis;
        }
        if (given >= 0 && given < deficit) lastStretching->extent += deficit - given;
        return;
    }
    // With no stretching axis, all share alike and the last one also takes the remainder of the
    // division.
    const int per = deficit / span;
    if (per > 0) {
        for (int i = start; i < end; ++i) {
            axes[static_cast<size_t>(i)]->extent += per;
            given += per;
        }
    }
    if (given >= 0 && given < deficit) axes[static_cast<size_t>(end)]->extent += deficit - given;
}

void CVxlLayout::Recalculate()
{
    // A slave first brings its master, and through it all the master's
    // slaves, up to date; detached meanwhile so the master does not come back.
    if (CVxlLayout* master = m_columnMaster) {
        m_columnMaster = nullptr;
        master->Recalculate();
        m_columnMaster = master;
    }
    // One layout may be master for both columns and rows; it was brought up to date above and need
    // not run again.
    if (CVxlLayout* master = m_rowMaster; master && master != m_columnMaster) {
        m_rowMaster = nullptr;
        master->Recalculate();
        m_rowMaster = master;
    }
    // A master recalculates its slaves while this flag is set, so a slave that asks its master in
    // turn gets an immediate return instead of an endless recursion.
    if (m_recalculating) return;
    m_recalculating = true;
    if (m_dirty) {
        // The items refresh their default sizes before GetItemSize reads them in the steps below.
        for (IVxlLayoutableItem* item : m_items) item->CalcDefaultSize();
        // Shared by both calls, so an item that spans rows and columns is listed once. For one
        // that spans in a single direction, DistributeSpan returns at once in the other.
        std::vector<IVxlLayoutableItem*> multiCell;
        ComputeAxes(false, m_rows, Choose(m_marginMode, kFirstRow, m_marginSize),
                    Choose(m_marginMode, kLastRow, m_marginSize), Choose(m_marginMode, kMarginBetweenRows, m_marginSize),
                    multiCell);
        ComputeAxes(true, m_columns, Choose(m_marginMode, kFirstColumn, m_marginSize),
                    Choose(m_marginMode, kLastColumn, m_marginSize),
                    Choose(m_marginMode, kMarginBetweenColumns, m_marginSize), multiCell);
        for (IVxlLayoutableItem* item : multiCell) {
            const SIZE size = GetItemSize(item);
            DistributeSpan(m_columns, item->GetX(), item->GetSpanX(), size.cx);
            DistributeSpan(m_rows, item->GetY(), item->GetSpanY(), size.cy);
        }
        m_sizeStale = true;

        // MergeSlaveMetrics pairs axes by index and stops at the shortest list. Padding all
        // layouts to the largest count gives each axis its partner: 3 and 5 columns both become 5.
        if (!m_columnSlaves.empty()) {
            int count = GetColumnCount();
            for (CVxlLayout* slave : m_columnSlaves) count = std::max(count, slave->GetColumnCount());
            EnsureColumnCount(count);
            for (CVxlLayout* slave : m_columnSlaves) slave->EnsureColumnCount(count);
        }
        if (!m_rowSlaves.empty()) {
            int count = GetRowCount();
            for (CVxlLayout* slave : m_rowSlaves) count = std::max(count, slave->GetRowCount());
            EnsureRowCount(count);
            for (CVxlLayout* slave : m_rowSlaves) slave->EnsureRowCount(count);
        }
        // The slaves measure themselves before the merge, because their own ComputeAxes would
        // overwrite merged figures.
        for (CVxlLayout* slave : m_columnSlaves) slave->Recalculate();
        for (CVxlLayout* slave : m_rowSlaves) slave->Recalculate();
        MergeSlaveMetrics(true);
        MergeSlaveMetrics(false);
        // Cleared at the end, so a SetDirty(true) raised during the measuring finds the flag
        // already set and spreads nothing.
        m_dirty = false;
    }
    m_recalculating = false;
}

// Gives the axes of the same index in the master and its slaves the largest value of each metric:
// extents of 40 in the master and 55 in a slave become 55 in both.
void CVxlLayout::MergeSlaveMetrics(bool columns)
{
    const std::vector<CVxlLayout*>& slaves = columns ? m_columnSlaves : m_rowSlaves;
    if (slaves.empty()) return;
    std::vector<Axes*> all{columns ? &m_columns : &m_rows};
    for (CVxlLayout* slave : slaves) all.push_back(columns ? &slave->m_columns : &slave->m_rows);
    size_t count = all.front()->size();
    for (Axes* axes : all) count = std::min(count, axes->size());
    for (size_t i = 0; i < count; ++i) {
        CLayoutAxisMetrics merged = *(*all.front())[i];
        for (Axes* axes : all) {
            const CLayoutAxisMetrics& m = *(*axes)[i];
            merged.extent = std::max(merged.extent, m.extent);
            merged.content = std::max(merged.content, m.content);
            merged.stretch = std::max(merged.stretch, m.stretch);
            merged.position = std::max(merged.position, m.position);
            merged.leading = std::max(merged.leading, m.leading);
            merged.trailing = std::max(merged.trailing, m.trailing);
        }
        // The cast limits the assignment to the metrics; the cell lists remain those of each
        // layout.
        for (Axes* axes : all) static_cast<CLayoutAxisMetrics&>(*(*axes)[i]) = merged;
    }
    m_sizeStale = true;
    // Positions follow from the extents, so each slave has to place its axes again as well.
    for (CVxlLayout* slave : slaves) slave->m_sizeStale = true;
}

// Places the axes end to end and returns the total with the border on both sides. Spacing is put
// only before an axis with content. With border 5, spacing 2 throughout and extents 20, 0 and 30,
// the middle one empty, the positions are 7, 27 and 29 and the result is 66.
int CVxlLayout::PlaceAxes(Axes& axes, int first, int last, int between) const
{
    int position = m_border;
    int gap = first;
    bool any = false;
    for (const auto& axis : axes) {
        if (axis->content > 0) {
            position += gap;
            gap = between;
            any = true;
        }
        axis->position = position;
        position += axis->extent;
    }
    if (any) position += last;
    return position + m_border;
}

// Besides returning the size, this writes the position of each axis, so cell rectangles are right
// only after it has run on the current extents.
SIZE CVxlLayout::GetMinSize()
{
    if (!m_sizeStale) return m_minSize;
    m_minSize.cx = PlaceAxes(m_columns, Choose(m_cellSpacingMode, kFirstColumn, m_cellSpacing),
                             Choose(m_cellSpacingMode, kLastColumn, m_cellSpacing),
                             Choose(m_cellSpacingMode, kSpacingBetweenColumns, m_cellSpacing));
    m_minSize.cy = PlaceAxes(m_rows, Choose(m_cellSpacingMode, kFirstRow, m_cellSpacing),
                             Choose(m_cellSpacingMode, kLastRow, m_cellSpacing),
                             Choose(m_cellSpacingMode, kSpacingBetweenRows, m_cellSpacing));
    m_sizeStale = false;
    return m_minSize;
}

// Spreads the difference between the minimum and the available size over the stretching axes in
// proportion to their stretch. A result of true tells Arrange that the positions must be worked
// out again.
bool CVxlLayout::StretchAxes(int minimum, int available, Axes& axes)
{
    if (minimum <= 0 || !ShouldStretch(minimum, available)) return false;
    float total = 0.0f;
    for (const auto& axis : axes) {
        if (axis->stretch > 0.0f) total += axis->stretch;
    }
    if (total > 0.0f) {
        // Negative when the space is smaller than the minimum, provided ShouldStretch let it
        // through; the axes then shrink, though not below 0.
        const int extra = available - minimum;
        int remainder = extra;
        CLayoutAxis* lastStretching = nullptr;
        for (const auto& axis : axes) {
            if (axis->stretch <= 0.0f) continue;
            const float ratio = axis->stretch / total;
            // Halves go to the even neighbour (the default rounding mode).
            const int share = static_cast<int>(std::nearbyint(static_cast<float>(extra) * ratio));
            axis->extent = std::max(0, axis->extent + share);
            remainder -= share;
            lastStretching = axis.get();
        }
        // Rounding can miss the total, and the last stretching axis makes up for it. An extra of
        // 10 over three equal stretches gives 3 each and 1 more here; over stretches 1 and 3 it
        // gives 2 and 8 with nothing left.
        if (remainder != 0) lastStretching->extent = std::max(0, lastStretching->extent + remainder);
    } else if (minimum < available && !axes.empty()) {
        // The last axis is the empty trailing one: the grid stays top left.
        axes.back()->extent = available - minimum;
    }
    return true;
}

// Works out offset and length in one direction. For size 40, available 100 and indent 10, the
// default gives offset 10 and length 40, case 1 offset 50, case 2 offset 30, and case 3 offset 10
// with length 90.
void CVxlLayout::Align(int size, int available, int align, int indent, int& offset, int& length)
{
    length = std::min(size, available - indent);
    switch (align) {
    case 1:
        offset = available - size - indent;
        break;
    case 2:
        offset = (available - size) / 2;
        break;
    case 3:
        offset = indent;
        length = available - indent;
        break;
    default:
        offset = indent;
        break;
    }
    // An item larger than its space would start before the cell when centred or aligned to the far
    // edge; size 120 in 100 gives -10 when centred, which becomes 0.
    offset = std::max(0, offset);
    length = std::max(0, length);
}

void CVxlLayout::Arrange(const RECT& rect)
{
    // The extents keep the stretch of an earlier Arrange until they are measured again, so this
    // includes it.
    const SIZE minimum = GetMinSize();
    if (StretchAxes(minimum.cx, rect.right - rect.left, m_columns)) m_sizeStale = true;
    if (StretchAxes(minimum.cy, rect.bottom - rect.top, m_rows)) m_sizeStale = true;
    // Called for its side effect: after stretching it moves the axes to the positions that fit
    // their new extents.
    GetMinSize();
    for (IVxlLayoutableItem* item : m_items) {
        RECT cell{};
        RECT margins{};
        GetCellRect(item, cell, margins);
        const SIZE size = GetItemSize(item);
        const int availableWidth = (cell.right - cell.left) - margins.left - margins.right;
        const int availableHeight = (cell.bottom - cell.top) - margins.top - margins.bottom;
        int x = 0;
        int width = 0;
        int y = 0;
        int height = 0;
        // Without room the offset and length stay 0. An item whose cells lie outside the grid gets
        // an empty cell and so ends up with no size at the top left of rect.
        if (availableWidth >= 1) Align(size.cx, availableWidth, item->GetAlignX(), item->GetIndentX(), x, width);
        if (availableHeight >= 1) Align(size.cy, availableHeight, item->GetAlignY(), item->GetIndentY(), y, height);
        const int left = rect.left + cell.left + margins.left + x;
        const int top = rect.top + cell.top + margins.top + y;
        const RECT bounds{left, top, left + width, top + height};
        item->SetBounds(&bounds);
    }
}

void CVxlLayout::GetCellRect(IVxlLayoutableItem* item, RECT& cell, RECT& margins)
{
    // The last cell in 64 bits, then clamped: a far position or span must
    // not wrap round to a small one.
    const auto last = [](int first, int span) {
        return static_cast<int>(std::min<long long>(INT_MAX, static_cast<long long>(first) + std::max(1, span) - 1));
    };
    // A position of 2 with span 3 ends at index 4. A last index clamped to INT_MAX is then turned
    // down by the range check in GetSpanRect.
    const int x = item->GetX();
    const int y = item->GetY();
    GetSpanRect(x, last(x, item->GetSpanX()), y, last(y, item->GetSpanY()), cell, margins);
}

// Runs from the start of the first axis to the end of the last, so the gaps between them belong to
// the cell; only the outer margins are reported. Both rectangles stay empty when the range is
// reversed or leaves the grid.
void CVxlLayout::GetSpanRect(int firstColumn, int lastColumn, int firstRow, int lastRow, RECT& cell, RECT& margins)
{
    cell = RECT{};
    margins = RECT{};
    const int columns = GetColumnCount();
    const int rows = GetRowCount();
    if (firstColumn < 0 || firstRow < 0 || lastColumn < firstColumn || lastRow < firstRow || lastColumn >= columns ||
        lastRow >= rows)
        return;
    const CLayoutAxis& left = *m_columns[static_cast<size_t>(firstColumn)];
    const CLayoutAxis& right = *m_columns[static_cast<size_t>(lastColumn)];
    const CLayoutAxis& top = *m_rows[static_cast<size_t>(firstRow)];
    const CLayoutAxis& bottom = *m_rows[static_cast<size_t>(lastRow)];
    cell = RECT{left.position, top.position, right.position + right.extent, bottom.position + bottom.extent};
    margins = RECT{left.leading, top.leading, right.trailing, bottom.trailing};
}

// Goes through the cells row by row and stops at the first window that accepts the focus; a null
// result from SetFocus moves the search on.
HWND CVxlLayout::FocusFirst()
{
    for (const auto& row : m_rows) {
        for (IVxlLayoutableItem* item : row->cells) {
            if (!item) continue;
            IVxlWindow* window = item->GetWindow();
            if (!window) continue;
            if (HWND focused = window->SetFocus()) return focused;
        }
    }
    return nullptr;
}

// Links both sides, and a slave added twice is listed once. Linking does not mark anything dirty:
// the metrics are merged by the next Recalculate that finds the master dirty.
void CVxlLayout::AddColumnSlave(CVxlLayout* slave)
{
    if (!slave || slave == this) return;
    // A slave follows one master: the old one must not keep a pointer to it.
    if (slave->m_columnMaster && slave->m_columnMaster != this) Unlink(slave->m_columnMaster->m_columnSlaves, slave);
    if (std::find(m_columnSlaves.begin(), m_columnSlaves.end(), slave) == m_columnSlaves.end())
        m_columnSlaves.push_back(slave);
    slave->m_columnMaster = this;
}

// Column and row links are independent, so a layout may follow one master for its columns and
// another for its rows.
void CVxlLayout::AddRowSlave(CVxlLayout* slave)
{
    if (!slave || slave == this) return;
    if (slave->m_rowMaster && slave->m_rowMaster != this) Unlink(slave->m_rowMaster->m_rowSlaves, slave);
    if (std::find(m_rowSlaves.begin(), m_rowSlaves.end(), slave) == m_rowSlaves.end()) m_rowSlaves.push_back(slave);
    slave->m_rowMaster = this;
}

// Copies just the metrics part of each axis; the cells are left out.
void CVxlLayout::CopyMetrics(const Axes& axes, std::vector<CLayoutAxisMetrics>& metrics)
{
    metrics.clear();
    for (const auto& axis : axes) metrics.push_back(*axis);
}

// Pairs the entries by index and ignores a surplus on either side, so metrics from a grid of
// another size may be passed in.
void CVxlLayout::PasteMetrics(Axes& axes, const std::vector<CLayoutAxisMetrics>& metrics)
{
    const size_t count = std::min(axes.size(), metrics.size());
    for (size_t i = 0; i < count; ++i) static_cast<CLayoutAxisMetrics&>(*axes[i]) = metrics[i];
}

void CVxlLayout::GetColumnMetrics(std::vector<CLayoutAxisMetrics>& metrics) const { CopyMetrics(m_columns, metrics); }
void CVxlLayout::GetRowMetrics(std::vector<CLayoutAxisMetrics>& metrics) const { CopyMetrics(m_rows, metrics); }

void CVxlLayout::SetColumnMetrics(const std::vector<CLayoutAxisMetrics>& metrics)
{
    PasteMetrics(m_columns, metrics);
    // The next GetMinSize derives the positions from the pasted extents, replacing the pasted
    // positions.
    m_sizeStale = true;
}

void CVxlLayout::SetRowMetrics(const std::vector<CLayoutAxisMetrics>& metrics)
{
    PasteMetrics(m_rows, metrics);
    m_sizeStale = true;
}
