#include "reports/RangeIndex.h"

#include <algorithm>
#include <cmath>

#include "data/markers/Range.h"
#include "reports/RangeFetch.h"

namespace {

// Where an entry sorts: a start that is no number goes first, where the
// searches take it to lie.
double SortKey(double start) { return std::isnan(start) ? -HUGE_VAL : start; }

} // namespace

void CRangeIntervalIndex::Rebuild(const std::vector<CRange*>& ranges, Reading reading)
{
    m_ranges = &ranges;
    m_read = 0;
    m_inOrder = true;
    m_answered = m_missed = false;
    m_entries.clear();
    m_entries.reserve(ranges.size());
    m_latestEnd.clear();
    m_latestEnd.reserve(ranges.size());
    if (reading == Reading::Whole) ReadAll();
}

void CRangeIntervalIndex::ReadNext()
{
    const std::vector<CRange*>& ranges = *m_ranges;
    const size_t i = m_read++;
    FetchAhead(i, ranges.size(), [&](size_t k) { return ranges[k]; });
    double start = 0.0, end = 0.0;
    if (!ranges[i]->GetStartTimeChecked(start) || !ranges[i]->GetEndTimeChecked(end)) return;
    const Entry entry{OverlapMilliseconds(start), OverlapMilliseconds(end), i, ranges[i]};
    if (!m_entries.empty() && SortKey(entry.start) < SortKey(m_entries.back().start)) m_inOrder = false;
    m_entries.push_back(entry);
    m_latestEnd.push_back(m_latestEnd.empty() ? entry.end : std::max(m_latestEnd.back(), entry.end));
}

void CRangeIntervalIndex::ReadUntil(double time)
{
    while (m_read < m_ranges->size() && m_inOrder && (m_entries.empty() || !(SortKey(m_entries.back().start) > time)))
        ReadNext();
    if (!m_inOrder) ReadAll();
}

void CRangeIntervalIndex::ReadAll()
{
    while (m_read < m_ranges->size()) ReadNext();
    if (m_inOrder) return;
    if (m_answered) m_missed = true;
    // By start, equal starts in the group's order: sorted in place, with no
    // storage of the size of the group taken for it.
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        return SortKey(a.start) < SortKey(b.start) || (SortKey(a.start) == SortKey(b.start) && a.order < b.order);
    });
    m_latestEnd.clear();
    double latest = -1e300;
    for (const Entry& entry : m_entries) m_latestEnd.push_back(latest = std::max(latest, entry.end));
    m_inOrder = true;
}

bool CRangeIntervalIndex::Complete()
{
    ReadAll();
    return !m_missed;
}

void CRangeIntervalIndex::Classify(double start, double end, int mode, std::vector<Overlap>& found)
{
    found.clear();
    const double spanStart = OverlapMilliseconds(start), spanEnd = OverlapMilliseconds(end);
    // Entries not read yet start after the span while the group is in order.
    ReadUntil(spanEnd);
    if (m_read < m_ranges->size()) m_answered = true;
    // Entries before the first whose running latest end reaches the span
    // all end before it; entries from the first that starts after the span
    // all start after it.
    const size_t first = std::lower_bound(m_latestEnd.begin(), m_latestEnd.end(), spanStart) - m_latestEnd.begin();
    const size_t last = std::upper_bound(m_entries.begin(), m_entries.end(), spanEnd,
                                         [](double value, const Entry& entry) { return value < entry.start; }) -
                        m_entries.begin();
    FetchFollowing(last, last - first);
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

void CRangeIntervalIndex::FetchFollowing(size_t next, size_t count) const
{
    // The ranges of the span after next were asked for by the call before:
    // their markers can be found now.
    count = std::clamp<size_t>(count, 8, 64);
    const size_t markersEnd = std::min(next + count, m_entries.size());
    for (size_t i = next; i < markersEnd; ++i) FetchMarkers(m_entries[i].range);
    const size_t rangesEnd = std::min(next + 2 * count, m_entries.size());
    for (size_t i = markersEnd; i < rangesEnd; ++i) FetchRange(m_entries[i].range);
}
