/*
 * Drives the grid layout without any windows: items go in, Recalculate works out the least column
 * and row extents, and Arrange spreads a rectangle over them and hands the items their bounds. The
 * checks compare the extents from Extents and the bounds kept by LayoutTestItem. Recalculate has
 * to come before Arrange, because Arrange starts from the extents it left. The metrics end with
 * one entry more than the occupied columns or rows; it is 0 until surplus space finds nothing that
 * stretches.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LayoutTestItem.h"
#include "ui/window/VxlLayout.h"

namespace {

std::vector<int> Extents(const CVxlLayout& layout, bool columns)
{
    std::vector<CLayoutAxisMetrics> metrics;
    if (columns) layout.GetColumnMetrics(metrics);
    else layout.GetRowMetrics(metrics);
    std::vector<int> extents;
    for (const CLayoutAxisMetrics& m : metrics) extents.push_back(m.extent);
    return extents;
}

// RECT is a plain Win32 struct without a comparison operator, so the four sides are compared one
// by one.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

::testing::AssertionResult Placed(const LayoutTestItem& item, RECT expected)
{
    // Returns a result instead of a bool so that a failing check prints both rectangles.
    if (SameRect(item.bounds, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "placed at (" << item.bounds.left << "," << item.bounds.top << ","
                                         << item.bounds.right << "," << item.bounds.bottom << "), expected ("
                                         << expected.left << "," << expected.top << "," << expected.right << ","
                                         << expected.bottom << ")";
}

// Two items side by side, 50 x 20 and 80 x 20.
struct TwoInARow : ::testing::Test {
    LayoutTestItem left{0, 0, 50, 20};
    LayoutTestItem right{1, 0, 80, 20};
    // Declared after the items, so it is destroyed before the items it was given.
    CVxlLayout layout;

    void Build(DWORD marginMode)
    {
        layout.SetMarginMode(marginMode);
        layout.SetMarginSize(4);
        layout.AddItem(&left);
        layout.AddItem(&right);
        layout.Recalculate();
    }
};

// The margin of 4 is added on both sides of the inner boundary but not outside: columns are 50 + 4
// and 4 + 80, the row stays 20. Starting at 10, the first column ends at 64, so the left item
// stops at 60 and the right one begins at 68.
TEST_F(TwoInARow, MarginsBetweenCells)
{
    Build(0x30);
    EXPECT_EQ(Extents(layout, true), (std::vector<int>{54, 84, 0}));
    EXPECT_EQ(Extents(layout, false), (std::vector<int>{20, 0}));
    const SIZE min = layout.GetMinSize();
    EXPECT_EQ(min.cx, 138);
    EXPECT_EQ(min.cy, 20);
    EXPECT_EQ(left.sizeCalls, 1);
    layout.Arrange(RECT{10, 5, 148, 25});
    EXPECT_TRUE(Placed(left, {10, 5, 60, 25}));
    EXPECT_TRUE(Placed(right, {68, 5, 148, 25}));
}

// Here the margin lies on the outer edges only. The columns have the same extents as with inner
// margins, 4 + 50 and 80 + 4, but the items now touch at 54. The row grows to 4 + 20 + 4 = 28.
TEST_F(TwoInARow, MarginsAround)
{
    Build(0x0F);
    EXPECT_EQ(Extents(layout, true), (std::vector<int>{54, 84, 0}));
    const SIZE min = layout.GetMinSize();
    EXPECT_EQ(min.cx, 138);
    EXPECT_EQ(min.cy, 28);
    layout.Arrange(RECT{0, 0, 138, 28});
    EXPECT_TRUE(Placed(left, {4, 4, 54, 24}));
    EXPECT_TRUE(Placed(right, {54, 4, 134, 24}));
}

// The rectangle is 178 wide and the minimum 138, which leaves 40 to give away: 20 to each column
// when both stretch, 40 to the first when only it does, and 40 to the trailing entry when none
// does. The items keep their own widths, because alignment 0 places them at the near edge of a
// wider column.
TEST_F(TwoInARow, SurplusGoesToStretchingColumns)
{
    struct Case {
        int stretchLeft, stretchRight;
        std::vector<int> extents;
        RECT left, right;
    } cases[] = {
        {1, 1, {74, 104, 0}, {0, 0, 50, 20}, {78, 0, 158, 20}},
        {1, 0, {94, 84, 0}, {0, 0, 50, 20}, {98, 0, 178, 20}},
        {0, 0, {54, 84, 40}, {0, 0, 50, 20}, {58, 0, 138, 20}},
    };
    for (const Case& c : cases) {
        // Items and grid are made anew for each case, because Arrange leaves the grown extents in
        // the layout.
        LayoutTestItem a{0, 0, 50, 20}, b{1, 0, 80, 20};
        a.stretchX = c.stretchLeft;
        b.stretchX = c.stretchRight;
        CVxlLayout grid;
        grid.SetMarginMode(0x30);
        grid.SetMarginSize(4);
        grid.AddItem(&a);
        grid.AddItem(&b);
        grid.Recalculate();
        grid.Arrange(RECT{0, 0, 178, 20});
        EXPECT_EQ(Extents(grid, true), c.extents) << c.stretchLeft << c.stretchRight;
        EXPECT_TRUE(Placed(a, c.left));
        EXPECT_TRUE(Placed(b, c.right));
    }
}

// The surplus is 40 - 30 = 10 for three equal shares. The first two get 3 each and the last takes
// the remaining 4, so the extents add up to exactly 40.
TEST(Layout, StretchSharesAreRoundedAndTheRemainderGoesLast)
{
    LayoutTestItem a{0, 0, 10, 10}, b{1, 0, 10, 10}, c{2, 0, 10, 10};
    for (LayoutTestItem* item : {&a, &b, &c}) item->stretchX = 1;
    CVxlLayout layout;
    for (LayoutTestItem* item : {&a, &b, &c}) layout.AddItem(item);
    layout.Recalculate();
    layout.Arrange(RECT{0, 0, 40, 10});
    EXPECT_EQ(Extents(layout, true), (std::vector<int>{13, 13, 14, 0}));

    // Arranging again in a larger rectangle grows only by the difference.
    layout.Arrange(RECT{0, 0, 43, 10});
    EXPECT_EQ(Extents(layout, true), (std::vector<int>{14, 14, 15, 0}));
    // A smaller one shrinks nothing.
    layout.Arrange(RECT{0, 0, 20, 10});
    EXPECT_EQ(Extents(layout, true), (std::vector<int>{14, 14, 15, 0}));
    EXPECT_TRUE(Placed(c, {28, 0, 38, 10}));
}

// The wide item needs 100 where its two columns offer 30 + 30. The missing 40 is split 20 and 20
// when neither column stretches, and goes entirely to the second when only that one does.
TEST(Layout, MultiCellItemsWidenTheirColumns)
{
    struct Case {
        int stretchRight;
        std::vector<int> extents;
    } cases[] = {{0, {50, 50, 0}}, {1, {30, 70, 0}}};
    for (const Case& c : cases) {
        LayoutTestItem a{0, 0, 30, 10}, b{1, 0, 30, 10}, wide{0, 1, 100, 10};
        b.stretchX = c.stretchRight;
        wide.spanX = 2;
        CVxlLayout layout;
        for (LayoutTestItem* item : {&a, &b, &wide}) layout.AddItem(item);
        layout.Recalculate();
        EXPECT_EQ(Extents(layout, true), c.extents);
        EXPECT_EQ(Extents(layout, false), (std::vector<int>{10, 10, 0}));
    }

    // Outer margins of the span do not count as room for the item.
    LayoutTestItem a{0, 0, 30, 10}, b{1, 0, 30, 10}, wide{0, 1, 100, 10};
    wide.spanX = 2;
    CVxlLayout layout;
    layout.SetMarginMode(0x0F);
    layout.SetMarginSize(4);
    for (LayoutTestItem* item : {&a, &b, &wide}) layout.AddItem(item);
    layout.Recalculate();
    // Columns 34 and 34 offer 60 inside their outer margins: 40 more, 20 each.
    EXPECT_EQ(Extents(layout, true), (std::vector<int>{54, 54, 0}));
    // Each row is 14 high: 4 + 10 for the first, 10 + 4 for the second. The wide item therefore
    // starts at 14 and reaches from margin to margin, 4 to 104, which is its full 100.
    layout.Arrange(RECT{0, 0, 108, 28});
    EXPECT_TRUE(Placed(wide, {4, 14, 104, 24}));

    // A tall item spanning three rows, two of them empty: the deficit 21
    // goes 7, 7 and the rest to the last row.
    LayoutTestItem r0{0, 0, 10, 10}, tall{1, 0, 10, 31};
    tall.spanY = 3;
    CVxlLayout rows;
    rows.AddItem(&r0);
    rows.AddItem(&tall);
    rows.Recalculate();
    EXPECT_EQ(Extents(rows, false), (std::vector<int>{17, 7, 7, 0}));
}

// The stretching column takes the full 100, so the item has room to move in. An indent also
// enlarges the drawn item: once for alignments 0 and 1 (30 + 8 = 38), twice when centred (30 + 16
// = 46, starting at (100 - 46) / 2 = 27).
TEST(Layout, AlignmentAndIndent)
{
    struct Case {
        int align, indent, size;
        int left, right;
    } cases[] = {
        {1, 8, 30, 54, 92},    // item size 38, offset 100 - 38 - 8
        {2, 8, 30, 27, 73},    // item size 46, centred
        {0, 8, 30, 8, 46},     // near edge after the indent, drawn 38 wide
        {3, 8, 30, 8, 100},    // fill less the indent
        {7, 0, 30, 0, 30},     // unknown values place like 0
    };
    for (const Case& c : cases) {
        LayoutTestItem item{0, 0, c.size, 10};
        item.alignX = c.align;
        item.indentX = c.indent;
        item.stretchX = 1;
        CVxlLayout layout;
        layout.AddItem(&item);
        layout.Recalculate();
        layout.Arrange(RECT{0, 0, 100, 10});
        EXPECT_EQ(item.bounds.left, c.left) << "align " << c.align;
        EXPECT_EQ(item.bounds.right, c.right) << "align " << c.align;
    }

    // Vertically the same rules, from the top.
    LayoutTestItem item{0, 0, 10, 10};
    item.alignY = 1;
    item.stretchY = 1;
    CVxlLayout layout;
    layout.AddItem(&item);
    layout.Recalculate();
    layout.Arrange(RECT{0, 0, 10, 50});
    EXPECT_TRUE(Placed(item, {0, 40, 10, 50}));
}

// Spacing applies at the left, at the right and between columns, never between rows. The second
// column starts at 3 + 2 + 10 + 2 = 17, while the second row follows the first directly at 3 + 10
// = 13.
TEST(Layout, SpacingAndBorder)
{
    LayoutTestItem a{0, 0, 10, 10}, b{1, 0, 10, 10}, c{0, 1, 10, 10};
    CVxlLayout layout;
    for (LayoutTestItem* item : {&a, &b, &c}) layout.AddItem(item);
    layout.SetBorder(3);
    layout.SetCellSpacing(2);
    layout.SetCellSpacingMode(0x01 | 0x04 | 0x10);   // around and between columns only
    layout.Recalculate();
    const SIZE min = layout.GetMinSize();
    EXPECT_EQ(min.cx, 3 + 2 + 10 + 2 + 10 + 2 + 3);
    EXPECT_EQ(min.cy, 3 + 10 + 10 + 3);
    layout.Arrange(RECT{0, 0, min.cx, min.cy});
    EXPECT_TRUE(Placed(b, {17, 3, 27, 13}));
    EXPECT_TRUE(Placed(c, {5, 13, 15, 23}));
}

TEST(Layout, EmptyLayoutAndRemoval)
{
    CVxlLayout empty;
    empty.SetBorder(2);
    EXPECT_EQ(empty.GetMinSize().cx, 14);   // one row and one column of 10 before any recalculation
    empty.SetDirty(true);
    empty.Recalculate();
    EXPECT_EQ(empty.GetMinSize().cx, 4);
    EXPECT_EQ(empty.GetMinSize().cy, 4);

    // Counts include the trailing entry: an item in column 2 and row 3 makes 2 + 1 + 1 = 4 columns
    // and 3 + 1 + 1 = 5 rows. With the item gone only the trailing entries are left.
    LayoutTestItem only{2, 3, 10, 10};
    CVxlLayout layout;
    layout.AddItem(&only);
    EXPECT_EQ(layout.GetColumnCount(), 4);
    EXPECT_EQ(layout.GetRowCount(), 5);
    layout.RemoveItem(&only);
    EXPECT_EQ(layout.GetColumnCount(), 1);
    EXPECT_EQ(layout.GetRowCount(), 1);
    layout.RemoveItem(&only);                // not in the layout: ignored

    LayoutTestItem a{0, 0, 10, 10}, distant{3, 0, 10, 10};
    layout.AddItem(&a);
    layout.AddItem(&distant);
    // The count after removal has to come from the items that remain, not from the column the
    // removed item now reports. Only the first column and the trailing entry may be left.
    distant.x = 1;                               // moved after it was added
    layout.RemoveItem(&distant);
    EXPECT_EQ(layout.GetColumnCount(), 2);
    layout.Recalculate();
    EXPECT_EQ(Extents(layout, true), (std::vector<int>{10, 0}));
    layout.Clear();
    EXPECT_TRUE(layout.GetItems().empty());
    EXPECT_EQ(layout.GetColumnCount(), 1);
}

// The dirty flag works as a gate in both directions. A layout that is already dirty does not mark
// its items again, and a clean one does not ask them for their sizes again.
TEST(Layout, DirtyMarkingReachesItemsOnceAndRecalculatesOnlyWhenDirty)
{
    LayoutTestItem a{0, 0, 10, 10};
    CVxlLayout layout;
    layout.AddItem(&a);                      // already dirty: nothing passed on
    EXPECT_EQ(a.dirtyCalls, 0);
    layout.Recalculate();
    EXPECT_FALSE(layout.IsDirty());
    layout.Recalculate();
    EXPECT_EQ(a.sizeCalls, 1);
    layout.SetDirty(true);
    layout.SetDirty(true);
    EXPECT_EQ(a.dirtyCalls, 1);
    layout.Recalculate();
    EXPECT_EQ(a.sizeCalls, 2);
}

// Linked layouts settle on the larger width per column: 70 against 90 gives 90, 20 against 10
// gives 20, together 110. Whichever of the two is recalculated, both end up with the same widths.
TEST(Layout, MastersShareColumnWidths)
{
    LayoutTestItem m0{0, 0, 70, 10}, m1{1, 0, 20, 10};
    LayoutTestItem s0{0, 0, 90, 10}, s1{1, 0, 10, 10};
    CVxlLayout master, slave;
    master.AddItem(&m0);
    master.AddItem(&m1);
    slave.AddItem(&s0);
    slave.AddItem(&s1);
    master.AddColumnSlave(&slave);
    // Linking the same slave a second time must not change the results below.
    master.AddColumnSlave(&slave);
    EXPECT_EQ(slave.GetColumnMaster(), &master);

    slave.Recalculate();                     // the slave brings its master up to date first
    EXPECT_FALSE(master.IsDirty());
    EXPECT_EQ(Extents(master, true), (std::vector<int>{90, 20, 0}));
    EXPECT_EQ(Extents(slave, true), (std::vector<int>{90, 20, 0}));
    EXPECT_EQ(master.GetMinSize().cx, 110);
    EXPECT_EQ(slave.GetMinSize().cx, 110);

    // Marking the slave dirty marks the master, and the master's items.
    slave.SetDirty(true);
    EXPECT_TRUE(master.IsDirty());
    EXPECT_EQ(m0.dirtyCalls, 1);
    // The shared width may also shrink: with the slave's item at 30, the master's own 70 decides.
    // Recalculating the master is enough to bring the slave's extents up to date.
    s0.size.cx = 30;
    master.Recalculate();
    EXPECT_EQ(Extents(slave, true), (std::vector<int>{70, 20, 0}));

    // A slave of more columns gives its master as many.
    LayoutTestItem wide{3, 0, 5, 10};
    slave.AddItem(&wide);
    master.Recalculate();
    EXPECT_EQ(master.GetColumnCount(), slave.GetColumnCount());

    // Destroying a linked layout unlinks it.
    auto* rows = new CVxlLayout;
    master.AddRowSlave(rows);
    delete rows;
    master.SetDirty(true);
    master.Recalculate();
    {
        // The second master takes the slave over from the first. When it is destroyed the slave is
        // left with no master at all, and must still be able to recalculate alone.
        CVxlLayout temporaryMaster;
        temporaryMaster.AddColumnSlave(&slave);
    }
    EXPECT_EQ(slave.GetColumnMaster(), nullptr);
    slave.SetDirty(true);
    slave.Recalculate();
}

// Asks for stretching whenever the space differs from the minimum, so a rectangle that is too
// small makes stretching columns give way. The base class leaves the columns at their minimum in
// that case.
class TableLayout : public CVxlLayout {
public:
    bool ShouldStretch(int minimum, int available) override { return minimum != available; }
};

TEST(Layout, SmallerRectangles)
{
    LayoutTestItem a{0, 0, 50, 10}, b{1, 0, 50, 10};
    a.stretchX = 1;
    CVxlLayout layout;
    layout.AddItem(&a);
    layout.AddItem(&b);
    layout.Recalculate();
    layout.Arrange(RECT{0, 0, 60, 10});
    EXPECT_TRUE(Placed(b, {50, 0, 100, 10}));   // overflows at its minimum place

    TableLayout table;
    LayoutTestItem c{0, 0, 50, 10}, d{1, 0, 50, 10};
    c.stretchX = 1;
    table.AddItem(&c);
    table.AddItem(&d);
    table.Recalculate();
    // The 40 missing from 100 come out of the stretching column alone: 50 - 40 = 10. The next
    // rectangle lacks another 40, but an extent stops at 0, so the fixed column keeps its 50 and
    // runs past the edge.
    table.Arrange(RECT{0, 0, 60, 10});
    EXPECT_EQ(Extents(table, true), (std::vector<int>{10, 50, 0}));
    EXPECT_TRUE(Placed(c, {0, 0, 10, 10}));
    table.Arrange(RECT{0, 0, 20, 10});
    EXPECT_EQ(Extents(table, true), (std::vector<int>{0, 50, 0}));
    EXPECT_TRUE(Placed(c, {0, 0, 0, 10}));      // no room across: zero width
}

} // namespace
