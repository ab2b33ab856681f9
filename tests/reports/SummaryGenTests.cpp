// Summary generators over rows of cells made by the tests: first of equal
// extremes, the consistency bands, kinds that never compete, totals, and
// their settings.
#include <gtest/gtest.h>

#include <memory>

#include "ChunkLoad.h"
#include "MessagePump.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "reports/ReportRange.h"
#include "reports/SummaryGenerators.h"

namespace {

// The cells here are made by hand so that each generator's choice can be worked out on paper.
// Generators write their marks, a flag and a colour, into the cells themselves, so a test keeps
// the plain pointers it got while building and reads them after AddResult or AddResults. Single
// rows come from Cells, which owns the values and must outlive the rows of plain pointers it hands
// out; whole bodies are CRptMatrix objects, whose generators share one CRowMinima. Summary values
// are made apart from the marking, by CreateSummaryRow with an arena. Settings are checked by
// writing to a chunk and loading it into a second generator, with Counter listening.
struct Cells {
    CRptRow Row() const
    {
        CRptRow row;
        for (const auto& cell : owned) row.push_back(cell.get());
        return row;
    }
    CRptNumericResult* Time(double seconds)
    {
        owned.push_back(std::make_unique<CRptNumericResult>(CRptNumericResult::kTimeValue, false, 0.0));
        // Time values are kept in microseconds: 60.5 s is stored as 60,500,000.
        owned.back()->SetTimeValue(seconds * 1e6);
        return owned.back().get();
    }
    CRptNumericResult* Float(float value)
    {
        owned.push_back(std::make_unique<CRptNumericResult>(CRptNumericResult::kFloatValue, false, 0.0));
        owned.back()->SetFloatValue(value, 1);
        return owned.back().get();
    }
    // Each cell is allocated on its own, so pointers returned earlier stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<CRptNumericResult>> owned;
};

class Counter : public IObserver {
public:
    void OnNotify(ISubject*, DWORD events) override
    {
        // Calls are counted, not only remembered, so that a repeated notification shows.
        ++count;
        last = events;
    }
    int count = 0;
    DWORD last = 0;
};

} // namespace

TEST(SummaryGenTest, ConsistencyBandsColourTimesNearTheBest)
{
    Cells cells;
    CRptNumericResult* best = cells.Time(60.0);
    CRptNumericResult* within = cells.Time(60.5);
    CRptNumericResult* second = cells.Time(61.0);
    CRptNumericResult* beyond = cells.Time(61.3);
    CReportSumGenRowNearMin consistency;
    // Margins are in tenths of a percent: from 60.0 s, 10 reaches 60.6 s and 20 reaches 61.2 s.
    // The bands are given widest first and must come back narrowest first, since 60.5 s lies in
    // both and has to take the narrower one's colour.
    consistency.SetBands({{20, RGB(0, 150, 0)}, {10, RGB(0, 200, 0)}});
    ASSERT_EQ(consistency.GetBands().front().margin, 10);
    consistency.AddResult(cells.Row());
    // The best time is what the others are measured from and gets no mark of its own here.
    EXPECT_EQ(best->GetFlags(), 0);
    EXPECT_EQ(within->GetFlags(), 2);
    EXPECT_EQ(within->GetColor(), RGB(0, 200, 0));
    EXPECT_EQ(second->GetFlags(), 2);
    EXPECT_EQ(second->GetColor(), RGB(0, 150, 0));
    EXPECT_EQ(beyond->GetFlags(), 0);

    // Float values are never coloured.
    Cells floats;
    // 60.1 is within 1 % of 60.0, so only its kind keeps the second value unmarked.
    floats.Float(60.0f);
    CRptNumericResult* close = floats.Float(60.1f);
    consistency.AddResult(floats.Row());
    EXPECT_EQ(close->GetFlags(), 0);
}

TEST(SummaryGenTest, RowExtremesMarkTheFirstOfEqualValues)
{
    Cells cells;
    CRptNumericResult* first = cells.Time(61.0);
    CRptNumericResult* tie = cells.Time(61.0);
    CRptNumericResult* slow = cells.Time(63.0);
    // Declared before the summaries made with it, so it is destroyed after them.
    CCellArena arena;   // the summaries'
    CReportSumGenRowMin eclectic;
    eclectic.AddResult(cells.Row());
    EXPECT_EQ(first->GetFlags(), 1);
    EXPECT_EQ(first->GetColor(), RGB(185, 220, 255));
    EXPECT_EQ(tie->GetFlags(), 0);
    auto summary = eclectic.CreateSummaryRow(cells.Row(), arena);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->GetText(), L"1:01.000");

    CReportSumGenRowMax maximum;
    // Run over the cells that the minimum generator has already marked; its mark has another
    // value, 4 against 1.
    maximum.AddResult(cells.Row());
    EXPECT_EQ(slow->GetFlags(), 4);
    // The first generator that marks a cell decides its background.
    EXPECT_EQ(first->GetColor(), RGB(185, 220, 255));
    auto largest = maximum.CreateSummaryRow(cells.Row(), arena);
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->GetText(), L"1:03.000");

    // A cell of another kind than the first numeric one never competes.
    Cells mixed;
    CRptNumericResult* time = mixed.Time(10.0);
    CRptNumericResult* small = mixed.Float(1.0f);
    CReportSumGenRowMin other;
    // The first numeric cell is a time, so the float 1.0 is left out and the time wins without a
    // rival.
    other.AddResult(mixed.Row());
    EXPECT_EQ(time->GetFlags(), 1);
    EXPECT_EQ(small->GetFlags(), 0);
}

TEST(SummaryGenTest, EachRowOfABodyIsMarkedOnItsOwn)
{
    // Rows of a body with gaps: each row's first numeric kind competes, the
    // first of equals wins, and the bands follow each row's own best.
    CRptMatrix body;
    // Puts a cell into the body, which takes ownership, and returns a plain pointer for the
    // checks. Positions never put stay as gaps.
    auto put = [&](size_t row, size_t column, int kind, double value) {
        auto cell = std::make_unique<CRptNumericResult>(kind, false, 0.0);
        if (kind == CRptNumericResult::kTimeValue)
            cell->SetTimeValue(value * 1e6);
        else
            cell->SetFloatValue(static_cast<float>(value), 1);
        CRptNumericResult* kept = cell.get();
        body.Set(row, column, std::move(cell));
        return kept;
    };
    constexpr int kTime = CRptNumericResult::kTimeValue, kFloat = CRptNumericResult::kFloatValue;
    put(0, 1, kTime, 60.0);
    CRptNumericResult* firstBest = put(0, 2, kTime, 59.0);
    CRptNumericResult* tie = put(0, 3, kTime, 59.0);
    CRptNumericResult* floatFirst = put(1, 0, kFloat, 5.0);
    CRptNumericResult* lowTime = put(1, 1, kTime, 1.0);
    CRptNumericResult* smallFloat = put(1, 2, kFloat, 3.0);
    CRptNumericResult* nearBest = put(2, 0, kTime, 100.5);
    CRptNumericResult* rowBest = put(2, 3, kTime, 100.0);
    // Rows 0 to 2 are filled, so row 3 has no best at all and the generators must pass over it.
    body.Grow(4, 4);   // an empty last row

    // Made after the last cell is put, as both generators below take each row's best from it.
    CRowMinima minima(body);   // found once for both
    CReportSumGenRowMin eclectic;
    eclectic.AddResults(body, minima);
    EXPECT_EQ(firstBest->GetFlags(), reports::kMarkRowMinimum);
    EXPECT_EQ(tie->GetFlags(), 0);
    // Row 1 begins with a float, so the floats 5 and 3 compete and 3 wins; the time of 1 s takes
    // no part.
    EXPECT_EQ(floatFirst->GetFlags(), 0);
    EXPECT_EQ(lowTime->GetFlags(), 0);
    EXPECT_EQ(smallFloat->GetFlags(), reports::kMarkRowMinimum);
    EXPECT_EQ(rowBest->GetFlags(), reports::kMarkRowMinimum);

    CReportSumGenRowNearMin consistency;
    consistency.SetBands({{10, RGB(0, 200, 0)}});
    consistency.AddResults(body, minima);
    // The tie equals the best but is not the first, so it is left for the bands: they reach from
    // 59 s to 59.59 s in row 0, and from 100 s to 101 s in row 2.
    EXPECT_EQ(tie->GetFlags(), reports::kMarkNearMinimum);
    EXPECT_EQ(body.At(0, 1)->GetFlags(), 0);   // 60 s is past 59 s and 1 %
    EXPECT_EQ(nearBest->GetFlags(), reports::kMarkNearMinimum);
    EXPECT_EQ(nearBest->GetColor(), RGB(0, 200, 0));
    EXPECT_EQ(lowTime->GetFlags(), 0);   // its row's best is a float
}

TEST(SummaryGenTest, TotalsAddValuesOfTheFirstKind)
{
    Cells cells;
    cells.Time(60.0);
    cells.Float(5.0f);
    cells.Time(1.5);
    CCellArena arena;
    CReportSumGenTotal totals;
    // The first value is a time, so 60.0 and 1.5 are added and the float 5 is left out, giving
    // 61.5 s.
    auto sum = totals.CreateSummaryRow(cells.Row(), arena);
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->GetText(), L"1:01.500");
    EXPECT_EQ(sum->GetFlags(), 16);
    EXPECT_EQ(sum->GetColor(), RGB(255, 255, 200));
    // A row without a value gives no summary instead of a zero.
    EXPECT_FALSE(totals.CreateSummaryRow(CRptRow{nullptr, nullptr}, arena));
}

TEST(SummaryGenTest, TheRollingMinimumIsTheFirstOfTheWindowsSummedInFull)
{
    // 40 laps of 3 sections off one outing marker, all contiguous; section
    // time i of the run is 125 s plus a fraction of a microsecond, as
    // rolling_window_table.py has them.
    constexpr int kRows = 3, kLaps = 40;
    // Squares modulo 5 are only 0, 1 or 4, so the fractions used repeat as 0.1, 0.2, 0.4, 0.4,
    // 0.2. The smallest three in a row are 0.2, 0.1, 0.2, first at i = 4 and again at 9, 14 and so
    // on. Those windows tie exactly when each is summed afresh; a running total could drift by a
    // rounding and prefer a later one.
    const double fractions[] = {0.1, 0.2, 0.3, 0.7, 0.4};
    CMarker outing(nullptr, 0.0, 0.0f);
    std::vector<std::unique_ptr<CMarker>> markers;
    std::vector<std::unique_ptr<CRange>> laps;
    std::vector<std::unique_ptr<CReportRange>> columns;
    CRptMatrix body;
    for (int lap = 0; lap < kLaps; ++lap) {
        // A lap is three sections of 125 s, and each begins at the time where the one before ends,
        // under the same outing marker.
        markers.push_back(std::make_unique<CMarker>(&outing, lap * 375e6, 0.0f));
        markers.push_back(std::make_unique<CMarker>(&outing, (lap + 1) * 375e6, 0.0f));
        laps.push_back(std::make_unique<CRange>(markers[markers.size() - 2].get(), markers.back().get(), L"Lap"));
        columns.push_back(std::make_unique<CReportRange>(laps.back().get(), nullptr));
        for (int row = 0; row < kRows; ++row) {
            // The run goes down a lap's sections and then on to the next lap, so i = 4 is row 1 of
            // lap 1.
            const int i = lap * kRows + row;
            auto cell = std::make_unique<CRptNumericResult>(CRptNumericResult::kTimeValue, false, 0.0);
            cell->SetTimeValue(125e6 + fractions[i * i % 5]);
            // The cells point at the column's range; the body is declared after the columns and so
            // is destroyed before them.
            cell->SetReportRange(columns.back().get());
            body.Set(row, lap, std::move(cell));
        }
    }
    CReportSumGenContigMin rolling;
    CRowMinima minima(body);
    rolling.AddResults(body, minima);
    // The script's window: row 1 of lap 1 on.
    std::vector<std::pair<int, int>> marked;
    // Walked in run order, so the window appears as i = 4, 5, 6, crossing from lap 1 into lap 2.
    for (int lap = 0; lap < kLaps; ++lap)
        for (int row = 0; row < kRows; ++row)
            if (body.At(row, lap)->GetFlags() & reports::kMarkRollingMinimum) marked.emplace_back(row, lap);
    EXPECT_EQ(marked, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {0, 2}}));
}

TEST(SummaryGenTest, SettingsRoundTripAndNotify)
{
    CReportSumGenRowNearMin bands;
    bands.AddBand({25, RGB(1, 2, 3)});
    bands.SetEnabled(false);
    WrittenRootChunk saved([&](IChunkWriter* root) { bands.SaveTo(root); });
    IChunkReader* child = saved.FirstChild();
    ASSERT_TRUE(child);
    CReportSumGenRowNearMin loaded;
    // Loading has to replace this band; adding to it would leave two.
    loaded.AddBand({10, RGB(9, 9, 9)});
    Counter counter;
    loaded.Subscribe(&counter, reports::kSummaryGenChanged);
    loaded.Load(child);
    ASSERT_EQ(loaded.GetBands().size(), 1u);
    EXPECT_EQ(loaded.GetBands()[0].margin, 25);
    EXPECT_EQ(loaded.GetBands()[0].color, RGB(1, 2, 3));
    EXPECT_FALSE(loaded.IsEnabled());

    // A generator of another name keeps its own enabled flag.
    CReportSumGenTotal totals;
    // The chunk says disabled, but it was saved by the near-minimum generator.
    totals.Load(child);
    EXPECT_TRUE(totals.IsEnabled());

    loaded.SetEnabled(true);
    // Setting the same value again changes nothing and must not add a notification.
    loaded.SetEnabled(true);
    // The count is read only after messages have been handled, so that a late second notification
    // would be seen.
    PumpFor(50);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(counter.last, reports::kSummaryGenChanged);
    auto clone = loaded.Clone();
    EXPECT_EQ(static_cast<CReportSumGenRowNearMin*>(clone.get())->GetBands().size(), 1u);
    // The counter was declared after the generator and is destroyed first, so it is taken off
    // while both exist.
    loaded.Unsubscribe(&counter, reports::kSummaryGenChanged);
}
