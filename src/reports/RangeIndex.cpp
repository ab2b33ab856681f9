#include "reports/RangeIndex.h"

#include <algorithm>
#include <cmath>

#include "data/markers/Range.h"

namespace {

double Milliseconds(double microseconds) { return std::floor(microseconds / 1000.0 + 0.5); }

} // namespace

CRangeIntervalIndex::CRangeIntervalIndex(const std::vector<CRange*>& ranges)
{
    m_entries.reserve(ranges.size());
    for (size_t i = 0; i < ranges.size(); ++i) {
        double start = 0.0, end = 0.0;
        if (!ranges[i]->GetStartTimeChecked(start) || !ranges[i]->GetEndTimeChecked(end)) continue;
        m_entries.push_back(Entry{Milliseconds(start), Milliseconds(end), i, ranges[i]});
    }
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.start < b.start; });
    m_latestEnd.reserve(m_entries.size());
    double latest = -1e300;
    for (const Entry& entry : m_entries) m_latestEnd.push_back(latest = std::max(latest, entry.end));
}

void CRangeIntervalIndex::Candidates(double start, double end, std::vector<CRange*>& out) const
{
    out.clear();
    const double spanStart = Milliseconds(start), spanEnd = Milliseconds(end);
    // Entries before the first whose running latest end reaches the span
    // all end before it; entries from the first that starts after the span
    // all start after it.
    const size_t first = std::lower_bound(m_latestEnd.begin(), m_latestEnd.end(), spanStart) - m_latestEnd.begin();
    const size_t last = std::upper_bound(m_entries.begin(), m_entries.end(), spanEnd,
                                         [](double value, const Entry& entry) { return value < entry.start; }) -
                        m_entries.begin();
    std::vector<const Entry*> found;
    for (size_t i = first; i < last; ++i)
        if (m_entries[i].end >= spanStart) found.push_back(&m_entries[i]);
    std::sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
    out.reserve(found.size());
    for (const Entry* entry : found) out.push_back(entry->range);
}
