#pragma once
// The ranges of a group ordered by start time, so that the ranges that may
// meet an interval are found without visiting every range of the group
// (sections of a thousand laps, asked once per lap).
#include <vector>

class CRange;

class CRangeIntervalIndex {
public:
    // The ranges' times as they are now (rounded to milliseconds, as the
    // overlap classification compares them); ranges without both times are
    // left out.
    explicit CRangeIntervalIndex(const std::vector<CRange*>& ranges);
    // Every range whose start is not after the interval's end and whose end
    // is not before its start, in the group's order.
    void Candidates(double start, double end, std::vector<CRange*>& out) const;

private:
    struct Entry {
        double start;
        double end;
        size_t order;
        CRange* range;
    };
    std::vector<Entry> m_entries;   // by start
    std::vector<double> m_latestEnd;   // the latest end of the entries up to each one
};
