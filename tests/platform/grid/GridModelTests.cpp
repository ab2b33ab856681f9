// The grid's contents without a window: counts, inserting and deleting rows
// and columns, fixed counts, sizes, cell kinds and default cells.

#include <gtest/gtest.h>

#include "platform/grid/GridCtrl.h"

using platform::GridCell;
using platform::GridCtrl;

namespace {

// The tables below fill this by position, so the order of the fields carries meaning: {12, 10, 1,
// 1} is 12 rows, 10 columns, one fixed row and one fixed column.
struct Counts {
    int rows, columns, fixedRows, fixedColumns;
};

// Compares with EXPECT rather than ASSERT, so one wrong count does not hide the other three. The
// failing case is named by the caller's SCOPED_TRACE.
void ExpectCounts(const GridCtrl& grid, Counts expected)
{
    EXPECT_EQ(grid.GetRowCount(), expected.rows);
    EXPECT_EQ(grid.GetColumnCount(), expected.columns);
    EXPECT_EQ(grid.GetFixedRowCount(), expected.fixedRows);
    EXPECT_EQ(grid.GetFixedColumnCount(), expected.fixedColumns);
}

// Runs each change on a grid of its own, so the cases do not depend on their order. A refused
// change must also leave the four counts at 10, 10, 1, 1, which is why the counts are compared
// after failures too.
TEST(GridModel, CountChangesAreKeptOrRefused)
{
    struct Case {
        const char* name;
        // A plain function pointer, which a lambda converts to only while it captures nothing. A
        // case must therefore work on the grid it is handed.
        bool (*change)(GridCtrl&);
        bool succeeds;
        Counts after;   // starting from 10 x 10 with 1 fixed row and column
    };
    // The boundaries matter most here. One row is accepted because it equals the fixed count,
    // while zero falls below it and is refused. Deleting row 4 leaves one fixed row, but deleting
    // row 0 takes the fixed one away, giving {9, 10, 0, 1}. InsertRow answers an index, so its
    // case compares with 0 to get the bool the table needs.
    const Case cases[] = {
        {"more rows", [](GridCtrl& g) { return g.SetRowCount(12); }, true, {12, 10, 1, 1}},
        {"fewer columns", [](GridCtrl& g) { return g.SetColumnCount(3); }, true, {10, 3, 1, 1}},
        {"rows down to the fixed ones", [](GridCtrl& g) { return g.SetRowCount(1); }, true, {1, 10, 1, 1}},
        {"rows below the fixed ones", [](GridCtrl& g) { return g.SetRowCount(0); }, false, {10, 10, 1, 1}},
        {"negative count", [](GridCtrl& g) { return g.SetColumnCount(-1); }, false, {10, 10, 1, 1}},
        {"fixed rows up to the count", [](GridCtrl& g) { return g.SetFixedRowCount(10); }, true, {10, 10, 10, 1}},
        {"fixed columns above the count", [](GridCtrl& g) { return g.SetFixedColumnCount(11); }, false, {10, 10, 1, 1}},
        {"no fixed columns", [](GridCtrl& g) { return g.SetFixedColumnCount(0); }, true, {10, 10, 1, 0}},
        {"delete a row", [](GridCtrl& g) { return g.DeleteRow(4); }, true, {9, 10, 1, 1}},
        {"delete the fixed row", [](GridCtrl& g) { return g.DeleteRow(0); }, true, {9, 10, 0, 1}},
        {"delete a row it lacks", [](GridCtrl& g) { return g.DeleteRow(10); }, false, {10, 10, 1, 1}},
        {"delete a column it lacks", [](GridCtrl& g) { return g.DeleteColumn(-1); }, false, {10, 10, 1, 1}},
        {"delete everything", [](GridCtrl& g) { return g.DeleteAllItems(); }, true, {0, 0, 0, 0}},
        {"insert a row past the end", [](GridCtrl& g) { return g.InsertRow(L"x", 11) >= 0; }, false, {10, 10, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridCtrl grid(10, 10, 1, 1);
        EXPECT_EQ(c.change(grid), c.succeeds);
        ExpectCounts(grid, c.after);
    }
}

TEST(GridModel, ResizingKeepsTheCellsThatStay)
{
    GridCtrl grid(3, 3, 1, 1);
    grid.GetCell(2, 2)->SetText(L"kept");
    grid.GetCell(2, 2)->SetData(42);
    ASSERT_TRUE(grid.SetRowCount(8));
    // Two columns leave indices 0 and 1, so cell (2, 2) is dropped here. Growing to five
    // afterwards creates a new cell in its place.
    ASSERT_TRUE(grid.SetColumnCount(2));
    ASSERT_TRUE(grid.SetColumnCount(5));
    EXPECT_EQ(grid.GetCell(2, 2)->GetText(), L"");   // its column went and came back empty
    grid.GetCell(7, 4)->SetText(L"far");
    // Asking for the count the grid already has must succeed and touch nothing. Cell (7, 4) is the
    // last of the 8 x 5 grid, so it would be the first to suffer from a rebuild.
    ASSERT_TRUE(grid.SetRowCount(8));
    EXPECT_EQ(grid.GetCell(7, 4)->GetText(), L"far");
    // With 8 rows the valid indices are 0 to 7. An index outside answers null, so callers with an
    // unchecked position have to test the pointer.
    EXPECT_EQ(grid.GetCell(8, 0), nullptr);
    EXPECT_EQ(grid.GetCell(0, -1), nullptr);
}

// Follows the text B through the insertions: it starts at (1, 1), the new column 1 pushes it to
// (1, 2), and the new row 1 pushes it on to (2, 2).
TEST(GridModel, InsertingPutsHeadingsAndMovesCells)
{
    GridCtrl grid(3, 3, 1, 1);
    grid.GetCell(1, 1)->SetText(L"B");
    const UINT format = DT_RIGHT | DT_SINGLELINE;
    EXPECT_EQ(grid.InsertColumn(L"Speed", format, 1), 1);
    EXPECT_EQ(grid.GetColumnCount(), 4);
    EXPECT_EQ(grid.GetCell(0, 1)->GetText(), L"Speed");
    EXPECT_EQ(grid.GetCell(1, 2)->GetText(), L"B");
    // The format given with the heading applies down the whole column, not just to the heading
    // cell in row 0.
    for (int row = 0; row < 3; ++row) EXPECT_EQ(grid.GetCell(row, 1)->GetFormat(), format);

    EXPECT_EQ(grid.InsertRow(L"Lap 1", 1), 1);
    // A row's heading lands in column 0, whereas a column's heading lands in row 0.
    EXPECT_EQ(grid.GetCell(1, 0)->GetText(), L"Lap 1");
    EXPECT_EQ(grid.GetCell(2, 2)->GetText(), L"B");
    // An index of -1 appends. The grid has rows 0 to 3 and columns 0 to 3 by now, so both calls
    // answer 4.
    EXPECT_EQ(grid.InsertRow(L"last", -1), 4);
    EXPECT_EQ(grid.InsertColumn(L"end", DT_LEFT, -1), 4);

    // An empty grid gets the row or column the heading needs.
    GridCtrl empty(0, 0, 0, 0);
    EXPECT_EQ(empty.InsertColumn(L"A", DT_LEFT, -1), 0);
    EXPECT_EQ(empty.GetRowCount(), 1);
    EXPECT_EQ(empty.GetCell(0, 0)->GetText(), L"A");
}

TEST(GridModel, FixedCellsCarryTheirStateAndNewCellsTheirDefaults)
{
    GridCtrl grid(4, 4, 0, 0);
    // The defaults are changed before any cell is fixed and before the column is added below,
    // since it is the cells created later that are checked for these formats. The first argument
    // picks the fixed-row default, the second the fixed-column one.
    grid.GetDefaultCell(false, false)->SetFormat(DT_CENTER | DT_SINGLELINE);
    grid.GetDefaultCell(true, false)->SetFormat(DT_RIGHT | DT_SINGLELINE);
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    ASSERT_TRUE(grid.SetFixedColumnCount(1));
    using platform::GridCellFixed, platform::GridCellFixedRow, platform::GridCellFixedColumn;
    // Masks the state down to the three fixed bits, so that other state bits cannot upset the
    // comparisons.
    const UINT bits = GridCellFixed | GridCellFixedRow | GridCellFixedColumn;
    // The corner lies in both the fixed row and the fixed column, so it carries all three bits.
    EXPECT_EQ(grid.GetCell(0, 0)->GetState() & bits, bits);
    EXPECT_EQ(grid.GetCell(0, 2)->GetState() & bits, UINT(GridCellFixed | GridCellFixedRow));
    EXPECT_EQ(grid.GetCell(2, 0)->GetState() & bits, UINT(GridCellFixed | GridCellFixedColumn));
    EXPECT_EQ(grid.GetCell(2, 2)->GetState() & bits, 0u);
    // Lowering the count must clear the bits on cells that already exist. The row is then fixed
    // again because the new column's heading is checked next.
    ASSERT_TRUE(grid.SetFixedRowCount(0));
    EXPECT_EQ(grid.GetCell(0, 2)->GetState() & bits, 0u);
    ASSERT_TRUE(grid.SetFixedRowCount(1));

    // The new column has index 4. Its cell in row 0 takes the fixed-row default and its cell in
    // row 3 the ordinary one.
    ASSERT_TRUE(grid.SetColumnCount(5));
    EXPECT_EQ(grid.GetCell(0, 4)->GetFormat(), UINT(DT_RIGHT | DT_SINGLELINE));
    EXPECT_EQ(grid.GetCell(3, 4)->GetFormat(), UINT(DT_CENTER | DT_SINGLELINE));
    EXPECT_EQ(grid.GetCell(3, 4)->GetState() & bits, 0u);

    EXPECT_EQ(grid.GetDefaultCell(true, true)->GetBackColour(), ::GetSysColor(COLOR_BTNFACE));
    // The two defaults must be separate objects, or formatting one kind of heading would change
    // the other.
    EXPECT_NE(grid.GetDefaultCell(true, false), grid.GetDefaultCell(false, true));
}

TEST(GridModel, CellTypesFollowTheDefaultAndReplacementKeepsContent)
{
    GridCtrl grid(3, 3, 1, 1);
    EXPECT_FALSE(grid.GetCell(1, 1)->IsNumeric());
    grid.SetDefaultCellType(true);
    EXPECT_TRUE(grid.GetDefaultCellType());
    // The grid had rows 0 to 2, so the appended one is row 3. Its cells are numeric, while the
    // older cell (1, 1) keeps its type.
    grid.InsertRow(L"n", -1);
    EXPECT_TRUE(grid.GetCell(3, 2)->IsNumeric());
    EXPECT_FALSE(grid.GetCell(1, 1)->IsNumeric());

    GridCell* before = grid.GetCell(1, 1);
    before->SetText(L"12");
    before->SetData(7);
    before->SetBackColour(RGB(1, 2, 3));
    // Adds the read-only bit to the present state; assigning it alone would wipe the other bits.
    before->SetState(before->GetState() | platform::GridCellReadOnly);
    ASSERT_TRUE(grid.SetCellType(1, 1, true));
    // Asks for the cell again, because the earlier pointer must not be relied on once the cell has
    // been replaced.
    const GridCell* after = grid.GetCell(1, 1);
    EXPECT_TRUE(after->IsNumeric());
    EXPECT_EQ(after->GetText(), L"12");
    EXPECT_EQ(after->GetData(), 7);
    EXPECT_EQ(after->GetBackColour(), RGB(1, 2, 3));
    EXPECT_TRUE(after->GetState() & platform::GridCellReadOnly);
    EXPECT_FALSE(grid.SetCellType(5, 5, true));
}

TEST(GridModel, SizesStartFromTheFontAndAnswerMinusOneOutside)
{
    GridCtrl grid(3, 3, 1, 1);
    const int height = grid.GetRowHeight(1);
    const int width = grid.GetColumnWidth(1);
    EXPECT_EQ(height, grid.GetDefaultCell(false, false)->GetHeight());
    EXPECT_EQ(width, grid.GetDefaultCell(false, false)->GetWidth());
    EXPECT_GT(height, 10);
    EXPECT_GT(width, 3 * height);   // a dozen characters across, one line high
    EXPECT_EQ(grid.GetRowHeight(3), -1);
    EXPECT_EQ(grid.GetColumnWidth(-1), -1);
    // Zero is a valid size and reads back as 0, unlike the -1 that stands for a row or column the
    // grid lacks.
    EXPECT_TRUE(grid.SetRowHeight(2, 0));
    EXPECT_EQ(grid.GetRowHeight(2), 0);
    EXPECT_FALSE(grid.SetColumnWidth(3, 10));
    EXPECT_FALSE(grid.SetColumnWidth(1, -5));
    // Neither refused call, one for a missing column and one with a negative width, may alter the
    // width measured at the start.
    EXPECT_EQ(grid.GetColumnWidth(1), width);
}

} // namespace
