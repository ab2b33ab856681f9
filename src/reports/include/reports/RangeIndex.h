#pragma once
// The ranges of a group ordered by start time, so that the ranges that may
// meet an interval are found without visiting every range of the group
// (sections of a thousand laps, asked once per lap).
#include <utility>
#include <vector>

class CRange;

class CRangeIntervalIndex {
public:
    // The ranges' times as they are now (rounded to milliseconds, as the
    // overlap classification compares them); ranges without both times are
    // left out.
    explicit CRangeIntervalIndex(const std::vector<CRange*>& ranges) { Rebuild(ranges); }
    // The same over other ranges (or the same ranges moved), in the storage
    // the index already has.
    void Rebuild(const std::vector<CRange*>& ranges);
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
    void Classify(double start, double end, int mode, std::vector<Overlap>& found) const;

private:
    struct Entry {
        double start;
        double end;
        size_t order;
        CRange* range;
    };
    // Asks for the lines of the markers of about count ranges from the
    // entry at next, and of the ranges of as many after those.
    void FetchFollowing(size_t next, size_t count) const;

    std::vector<Entry> m_entries;   // by start, in overlap milliseconds
    std::vector<double> m_latestEnd;   // the latest end of the entries up to each one
    mutable std::vector<std::pair<const Entry*, int>> m_overlapping;   // Classify's, kept from call to call
};
