#include "reports/RangeIndex.h"

#include <algorithm>
#include <cmath>

#include "data/markers/Range.h"

void CRangeIntervalIndex::Rebuild(const std::vector<CRange*>& ranges)
{
    m_entries.clear();
    m_entries.reserve(ranges.size());
    for (size_t i = 0; i < ranges.size(); ++i) {
        double start = 0.0, end = 0.0;
        if (!ranges[i]->GetStartTimeChecked(start) || !ranges[i]->GetEndTimeChecked(end)) continue;
        m_entries.push_back(Entry{OverlapMilliseconds(start), OverlapMilliseconds(end), i, ranges[i]});
    }
    // By start, equal starts in the group's order: sorted in place, with no
    // storage of the size of the group taken for it (groups mostly come in
    // order already). A start that is no number goes first, where the
    // searches below take it to lie.
    const auto key = [](const Entry& entry) { return std::isnan(entry.start) ? -HUGE_VAL : entry.start; };
    const auto earlier = [key](const Entry& a, const Entry& b) {
        return key(a) < key(b) || (key(a) == key(b) && a.order < b.order);
    };
    if (!std::is_sorted(m_entries.begin(), m_entries.end(), earlier)) std::sort(m_entries.begin(), m_entries.end(), earlier);
    m_latestEnd.clear();
    m_latestEnd.reserve(m_entries.size());
    double latest = -1e300;
    for (const Entry& entry : m_entries) m_latestEnd.push_back(latest = std::max(latest, entry.end));
}

void CRangeIntervalIndex::Classify(double start, double end, int mode, std::vector<Overlap>& found) const
{
    found.clear();
    const double spanStart = OverlapMilliseconds(start), spanEnd = OverlapMilliseconds(end);
    // Entries before the first whose running latest end reaches the span
    // all end before it; entries from the first that starts after the span
    // all start after it.
    const size_t first = std::lower_bound(m_latestEnd.begin(), m_latestEnd.end(), spanStart) - m_latestEnd.begin();
    const size_t last = std::upper_bound(m_entries.begin(), m_entries.end(), spanEnd,
                                         [](double value, const Entry& entry) { return value < entry.start; }) -
                        m_entries.begin();
    std::vector<std::pair<const Entry*, int>>& overlapping = m_overlapping;
    overlapping.clear();
    for (size_t i = first; i < last; ++i) {
        const Entry& entry = m_entries[i];
        if (const int kind = OverlapKind(spanStart, spanEnd, entry.start, entry.end, mode))
            overlapping.emplace_back(&entry, kind);
    }
    std::sort(overlapping.begin(), overlapping.end(),
              [](const auto& a, const auto& b) { return a.first->order < b.first->order; });
    found.reserve(overlapping.size());
    for (const auto& [entry, kind] : overlapping) found.push_back(Overlap{entry->range, kind});
}
