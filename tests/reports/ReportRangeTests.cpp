// Report ranges made in an arena are deleted like ranges on the heap (the
// most derived destructor runs once), give their range's names as the range
// gives them, and sort by end time from a given one on, equal ends keeping
// their order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "reports/ReportRange.h"

namespace {

int g_destroyed = 0;

class CCountedRange : public CReportRange {
public:
    explicit CCountedRange(CRange* range) : CReportRange(range, nullptr) {}
    ~CCountedRange() override { ++g_destroyed; }
};

// Ranges between times (microseconds) of one log, whose markers hang off a
// root at time 0.
class CStretches {
public:
    CRange* Add(double start, double end, const wchar_t* name = L"S1")
    {
        CMarker* a = m_markers.emplace_back(std::make_unique<CMarker>(&m_root, start, 0.0f)).get();
        CMarker* b = m_markers.emplace_back(std::make_unique<CMarker>(&m_root, end, 0.0f)).get();
        return m_ranges.emplace_back(std::make_unique<CRange>(a, b, name)).get();
    }

private:
    CMarker m_root{nullptr, 0.0, 0.0f};
    std::vector<std::unique_ptr<CMarker>> m_markers;
    std::vector<std::unique_ptr<CRange>> m_ranges;
};

} // namespace

TEST(ReportRangeTest, RangesInAnArenaAreDestroyedOnceWhereverTheyLive)
{
    CStretches stretches;
    CRange* range = stretches.Add(0.0, 1e6);
    g_destroyed = 0;
    CCellArena arena;
    {
        std::unique_ptr<CReportRange> inArena = CReportRange::MakeIn<CCountedRange>(&arena, range);
        std::unique_ptr<CReportRange> onHeap = CReportRange::MakeIn<CCountedRange>(nullptr, range);
        inArena->AddChild(std::move(onHeap));
    }
    EXPECT_EQ(g_destroyed, 2);
    {
        ReportRanges ranges;
        for (int i = 0; i < 3000; ++i) ranges.push_back(CReportRange::MakeIn<CCountedRange>(&arena, range));   // blocks
        EXPECT_EQ(ranges.back()->GetRange(), range);
    }
    EXPECT_EQ(g_destroyed, 2 + 3000);
    arena.Release();
}

TEST(ReportRangeTest, NamesAreTheRangesOwn)
{
    CStretches stretches;
    CRange* section = stretches.Add(0.0, 1e6, L"Turn 1 to Turn 2");
    section->SetOwnerName(L"Lap 3");
    CRange* lap = stretches.Add(0.0, 1e6, L"Lap 3");
    CCellArena arena;
    const std::unique_ptr<CReportRange> sectionRange = CReportRange::MakeIn<CReportRange>(&arena, section, nullptr);
    const std::unique_ptr<CReportRange> lapRange = CReportRange::MakeIn<CReportRange>(&arena, lap, nullptr);
    EXPECT_EQ(sectionRange->GetName(), L"Turn 1 to Turn 2");
    EXPECT_EQ(sectionRange->GetFullName(), L"Turn 1 to Turn 2, Lap 3");
    EXPECT_EQ(lapRange->GetName(), L"Lap 3");
    EXPECT_EQ(lapRange->GetFullName(), L"Lap 3");
}

TEST(ReportRangeTest, SortByEndTimeFromTheFirstGiven)
{
    CStretches stretches;
    // End times (seconds) in list order; the sort starts at the second.
    const double ends[] = {5, 9, 2, 7, 2, 3};
    ReportRanges ranges;
    std::vector<CReportRange*> made;
    for (double end : ends) {
        ranges.push_back(std::make_unique<CReportRange>(stretches.Add(0.0, end * 1e6), nullptr));
        made.push_back(ranges.back().get());
    }
    SortByEndTime(ranges, 1);
    const size_t expected[] = {0, 2, 4, 5, 3, 1};   // equal ends in their order
    for (size_t i = 0; i < ranges.size(); ++i) EXPECT_EQ(ranges[i].get(), made[expected[i]]) << i;

    // Already in order from the first given: left as they are.
    SortByEndTime(ranges, 1);
    for (size_t i = 0; i < ranges.size(); ++i) EXPECT_EQ(ranges[i].get(), made[expected[i]]) << i;
    SortByEndTime(ranges);
    const size_t all[] = {2, 4, 5, 0, 3, 1};
    for (size_t i = 0; i < ranges.size(); ++i) EXPECT_EQ(ranges[i].get(), made[all[i]]) << i;
}
