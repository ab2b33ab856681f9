// Result cells made in an arena are deleted like cells on the heap: through
// a base pointer the most derived destructor runs once, and a matrix that
// replaces or clears them leaves the arena's storage alone. The matrix keeps
// cells in their rows as rows are put in between, and header nodes know
// their row once their subtree joins a tree.
#include <gtest/gtest.h>

#include "reports/ReportResult.h"
#include "reports/RptHeaderNode.h"

namespace {

int g_destroyed = 0;

class CCountedCell : public CRptNumericResult {
public:
    CCountedCell() : CRptNumericResult(kFloatValue, false, 0.0) {}
    ~CCountedCell() override { ++g_destroyed; }
};

} // namespace

TEST(CellArenaTest, CellsInAnArenaAreDestroyedOnceWhereverTheyLive)
{
    g_destroyed = 0;
    CCellArena arena;
    {
        std::unique_ptr<CRptResult> inArena = CRptResult::MakeIn<CCountedCell>(arena);
        std::unique_ptr<CRptResult> onHeap = std::make_unique<CCountedCell>();
        inArena->AddFlags(4);
    }
    EXPECT_EQ(g_destroyed, 2);
    {
        CRptMatrix matrix;
        for (int i = 0; i < 3000; ++i) {   // more than one block of the arena
            std::unique_ptr<CRptResult> cell = CRptResult::MakeIn<CCountedCell>(arena);
            static_cast<CRptNumericResult&>(*cell).SetFloatValue(static_cast<float>(i), 1);
            matrix.Set(static_cast<size_t>(i % 100), static_cast<size_t>(i / 100), std::move(cell));
        }
        matrix.Set(0, 0, std::make_unique<CCountedCell>());   // replaces an arena cell
        EXPECT_EQ(g_destroyed, 3);
        EXPECT_EQ(matrix.At(99, 29)->GetText(), L"2999.0");
        matrix.Clear();
        EXPECT_EQ(g_destroyed, 3 + 3000);
    }
    arena.Release();
}

// A cell keeps the text it was asked for only until its value changes.
TEST(CellArenaTest, ACellsTextFollowsItsValueAfterItWasShown)
{
    CCellArena arena;
    auto number = CRptResult::MakeIn<CRptNumericResult>(arena, CRptNumericResult::kFloatValue, false, 0.0);
    number->SetFloatValue(1.25f, 2);
    EXPECT_EQ(number->GetText(), L"1.25");
    number->SetFloatValue(2.5f, 1);
    EXPECT_EQ(number->GetText(), L"2.5");
    auto time = std::make_unique<CRptNumericResult>(CRptNumericResult::kTimeValue, false, 0.0);
    time->SetTimeValue(61.5e6);
    EXPECT_EQ(time->GetText(), L"1:01.500");
    CRptNumericResult other(*time);
    time->AddValue(other);
    EXPECT_EQ(time->GetText(), L"2:03.000");
    time->SetTimeValue(0.25e6);
    EXPECT_EQ(time->GetText(), L"0:00.250");
    number.reset();
    arena.Release();
}

// A matrix of one row (a totals row) keeps its cells when rows come.
TEST(CellArenaTest, AOneRowMatrixKeepsItsCellsAsRowsCome)
{
    CRptMatrix matrix;
    matrix.Grow(1, 3);
    CRptResult* cells[3] = {};
    for (size_t column : {0u, 2u}) {
        auto cell = std::make_unique<CCountedCell>();
        cells[column] = cell.get();
        matrix.Set(0, column, std::move(cell));
    }
    EXPECT_EQ(matrix.Row(0), (CRptRow{cells[0], nullptr, cells[2]}));
    EXPECT_EQ(matrix.Column(2), (CRptRow{cells[2]}));
    EXPECT_EQ(matrix.Column(1), (CRptRow{nullptr}));
    EXPECT_EQ(matrix.At(1, 0), nullptr);
    matrix.InsertRow(0);
    ASSERT_EQ(matrix.GetRowCount(), 2u);
    EXPECT_EQ(matrix.Row(1), (CRptRow{cells[0], nullptr, cells[2]}));
    EXPECT_EQ(matrix.Column(2), (CRptRow{nullptr, cells[2]}));
    EXPECT_EQ(matrix.Row(0), (CRptRow{nullptr, nullptr, nullptr}));
}

TEST(CellArenaTest, RowsPutInBetweenTakeNoCellsFromTheRowsAround)
{
    g_destroyed = 0;
    CRptMatrix matrix;
    matrix.Grow(0, 4);
    CRptResult* cells[3][4] = {};
    // Column 2 is filled before the middle row exists, column 3 after it,
    // column 1 is left empty: the row appears wherever a channel first
    // has the formula.
    for (size_t row : {0u, 1u}) {
        auto cell = std::make_unique<CCountedCell>();
        cells[row == 0 ? 0 : 2][2] = cell.get();
        matrix.Set(row, 2, std::move(cell));
    }
    matrix.InsertRow(1);
    for (size_t row : {0u, 1u, 2u}) {
        auto cell = std::make_unique<CCountedCell>();
        cells[row][3] = cell.get();
        matrix.Set(row, 3, std::move(cell));
    }
    ASSERT_EQ(matrix.GetRowCount(), 3u);
    ASSERT_EQ(matrix.GetColumnCount(), 4u);
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 4; ++column)
            EXPECT_EQ(matrix.At(row, column), cells[row][column]) << row << ", " << column;
    EXPECT_EQ(matrix.At(3, 3), nullptr);
    EXPECT_EQ(matrix.At(0, 4), nullptr);
    EXPECT_EQ(matrix.Row(2), (CRptRow{nullptr, nullptr, cells[2][2], cells[2][3]}));
    EXPECT_EQ(matrix.Column(2), (CRptRow{cells[0][2], nullptr, cells[2][2]}));
    EXPECT_EQ(matrix.Column(1), (CRptRow{nullptr, nullptr, nullptr}));
    EXPECT_EQ(matrix.Row(1), (CRptRow{nullptr, nullptr, nullptr, cells[1][3]}));
    EXPECT_EQ(matrix.Column(7), (CRptRow{nullptr, nullptr, nullptr}));
    // A row appended past the end and a cell replaced in place.
    matrix.InsertRow(10);
    EXPECT_EQ(matrix.GetRowCount(), 4u);
    matrix.Set(1, 3, std::make_unique<CCountedCell>());
    EXPECT_EQ(g_destroyed, 1);
    matrix.Clear();
    EXPECT_EQ(g_destroyed, 6);
    EXPECT_TRUE(matrix.IsEmpty());
}

TEST(CellArenaTest, HeaderNodesFindTheirRowsAfterTheirSubtreeJoinsATree)
{
    CRptHeaderNode root(L"root");
    CRptHeaderNode* first = root.AddChild(std::make_unique<CRptHeaderNode>(L"a"));
    EXPECT_EQ(first->GetLeafIndex(), 0);
    // A subtree whose rows were asked for before it joined the tree.
    auto subtree = std::make_unique<CRptHeaderNode>(L"b");
    CRptHeaderNode* leaf = subtree->AddChild(std::make_unique<CRptHeaderNode>(L"b1"));
    CRptHeaderNode* second = subtree->AddChild(std::make_unique<CRptHeaderNode>(L"b2"));
    EXPECT_EQ(second->GetLeafIndex(), 1);
    EXPECT_EQ(leaf->GetLeafIndex(), 0);
    root.AddChild(std::move(subtree));
    EXPECT_EQ(leaf->GetLeafIndex(), 1);
    EXPECT_EQ(second->GetLeafIndex(), 2);
    // Rows put in before them move them down.
    root.InsertBefore(std::make_unique<CRptHeaderNode>(L"c"), first);
    EXPECT_EQ(first->GetLeafIndex(), 1);
    EXPECT_EQ(second->GetLeafIndex(), 3);
}
