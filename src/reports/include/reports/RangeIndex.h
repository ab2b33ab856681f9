#pragma once
// The ranges of a group ordered by start time, so that the ranges that may
// meet an interval are found without visiting every range of the group
// (sections of a thousand laps, asked once per lap).
#include <cstddef>
#include <utility>
#include <vector>

class CRange;

class CRangeIntervalIndex {
public:
    // Reading the ranges: all at once, or only as far as the spans asked for
    // reach. A log larger than the cache has its ranges read from memory
    // once that way, each lap's sections just before the report reads them
    // again, instead of every range twice; it is exact while the group lists
    // its ranges in start order, which Complete checks.
    enum class Reading { Whole, AsAsked };

    explicit CRangeIntervalIndex(const std::vector<CRange*>& ranges, Reading reading = Reading::Whole)
    {
        Rebuild(ranges, reading);
    }
    // The ranges' times as they are now (rounded to milliseconds, as the
    // overlap classification compares them; ranges without both times are
    // left out), in the storage the index already has. The ranges must stay
    // as they are while the index is in use.
    void Rebuild(const std::vector<CRange*>& ranges, Reading reading = Reading::Whole);
    // A range that overlaps a span, and how (OverlapKind's bits).
    struct Overlap {
        CRange* range;
        int kind;
    };
    // The group's ranges that overlap the span in the ways the mode selects,
    // in the group's order, as ClassifyOverlaps finds them from the times the
    // index was made with (each range's time is found through its markers'
    // parents: worked out once, not once per span). Spans are mostly asked
    // for in time order (the laps of a log): the ranges after the span are
    // fetched into the cache for the next.
    void Classify(double start, double end, int mode, std::vector<Overlap>& found);
    // Reads the ranges no span reached. False when an answer given may have
    // missed ranges (read as asked, the group turned out not to be in start
    // order after spans were answered); the index is whole afterwards, and
    // answers it gives then are exact.
    bool Complete();

private:
    struct Entry {
        double start;
        double end;
        size_t order;
        CRange* range;
    };
    // Reads the group's next range.
    void ReadNext();
    // Reads ranges until one starts after the time (in overlap milliseconds),
    // or all of them when they are out of order.
    void ReadUntil(double time);
    void ReadAll();
    // Asks for the lines of the markers of about count ranges from the
    // entry at next, and of the ranges of as many after those.
    void FetchFollowing(size_t next, size_t count) const;

    const std::vector<CRange*>* m_ranges = nullptr;   // not owned: the group's
    size_t m_read = 0;   // of the group's ranges
    bool m_inOrder = true;   // the entries as read are in start order
    bool m_answered = false;   // spans were answered before all was read
    bool m_missed = false;   // and the group then turned out of order
    std::vector<Entry> m_entries;   // by start, in overlap milliseconds
    std::vector<double> m_latestEnd;   // the latest end of the entries up to each one
    std::vector<std::pair<const Entry*, int>> m_overlapping;   // Classify's, kept from call to call
};
