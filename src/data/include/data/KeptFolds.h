#pragma once
// The results of the last few statistics folds over spans of an array, so
// that a span asked for again (the scales of a plot over a lap, on every
// rebuild) is not read again. A result holds for the same span, the same
// state the fold started from, bit for bit, and the same count of the
// array's value changes.

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "data/SampleReductions.h"

namespace dataarray {

template <class Value>
class KeptFolds {
public:
    using Statistics = RunStatistics<Value>;

    // The kept result of folding [begin, end) onto start, or null.
    const Statistics* Find(int64_t begin, int64_t end, const Statistics& start, uint64_t version) const
    {
        for (const std::optional<Kept>& kept : m_kept) {
            if (kept && kept->begin == begin && kept->end == end && kept->version == version &&
                SameState(kept->start, start))
                return &kept->result;
        }
        return nullptr;
    }
    // Keeps a result in place of the oldest one.
    void Keep(int64_t begin, int64_t end, const Statistics& start, const Statistics& result, uint64_t version)
    {
        m_kept[m_next].emplace(Kept{begin, end, version, start, result});
        m_next = (m_next + 1) % m_kept.size();
    }

private:
    struct Kept {
        int64_t begin;
        int64_t end;
        uint64_t version;
        Statistics start;
        Statistics result;
    };

    // Bit for bit: 0.0 and -0.0 lead a fold to different results.
    template <class T>
    static bool SameBits(const T& a, const T& b)
    {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    static bool SameState(const Statistics& a, const Statistics& b)
    {
        return SameBits(a.minimum, b.minimum) && SameBits(a.maximum, b.maximum) && a.minimumIndex == b.minimumIndex &&
               a.maximumIndex == b.maximumIndex && SameBits(a.sum, b.sum) && a.count == b.count;
    }

    // Enough for the laps of a group asked for in turn.
    std::array<std::optional<Kept>, 8> m_kept;
    size_t m_next = 0;
};

} // namespace dataarray
