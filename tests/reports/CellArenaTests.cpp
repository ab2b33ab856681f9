// Result cells made in an arena are deleted like cells on the heap: through
// a base pointer the most derived destructor runs once, and a matrix that
// replaces or clears them leaves the arena's storage alone.
#include <gtest/gtest.h>

#include "reports/ReportResult.h"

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
