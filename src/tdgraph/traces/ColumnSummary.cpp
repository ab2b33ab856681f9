#include "tdgraph/traces/ColumnSummary.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr float kNone = std::numeric_limits<float>::infinity();
}

void CColumnSummary::Build(const float* values, const BYTE* flags, uint32_t count)
{
    m_values = values;
    m_flags = flags;
    m_count = count;
    m_levels.clear();
    if (!values) return;
    // Level 0 from the samples, each next level from the one below.
    uint32_t units = count;
    const float* lowMin = nullptr;
    const float* lowMax = nullptr;
    while (units > kFanOut) {
        Level level;
        const uint32_t blocks = (units + kFanOut - 1) / kFanOut;
        level.minimum.assign(blocks, kNone);
        level.maximum.assign(blocks, -kNone);
        for (uint32_t i = 0; i < units; ++i) {
            float lo, hi;
            if (!lowMin) {
                if (flags && !flags[i]) continue;
                const float v = values[i];
                if (!std::isfinite(v)) continue;
                lo = hi = v;
            } else {
                lo = lowMin[i];
                hi = lowMax[i];
            }
            float& bMin = level.minimum[i / kFanOut];
            float& bMax = level.maximum[i / kFanOut];
            if (lo < bMin) bMin = lo;
            if (hi > bMax) bMax = hi;
        }
        m_levels.push_back(std::move(level));
        lowMin = m_levels.back().minimum.data();
        lowMax = m_levels.back().maximum.data();
        units = blocks;
    }
}

bool CColumnSummary::Extremes(uint32_t from, uint32_t to, float& minimum, float& maximum) const
{
    minimum = kNone;
    maximum = -kNone;
    if (!m_values) return false;
    to = std::min(to, m_count);
    auto foldSample = [&](uint32_t i) {
        if (m_flags && !m_flags[i]) return;
        const float v = m_values[i];
        if (!std::isfinite(v)) return;
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
    };
    uint32_t lo = from, hi = to;
    int level = -1;   // -1: samples
    auto fold = [&](uint32_t i) {
        if (level < 0) {
            foldSample(i);
        } else {
            minimum = std::min(minimum, m_levels[level].minimum[i]);
            maximum = std::max(maximum, m_levels[level].maximum[i]);
        }
    };
    while (lo < hi) {
        if (level + 1 >= static_cast<int>(m_levels.size())) {
            for (uint32_t i = lo; i < hi; ++i) fold(i);
            break;
        }
        while (lo < hi && lo % kFanOut) fold(lo++);
        while (hi > lo && hi % kFanOut) fold(--hi);
        lo /= kFanOut;
        hi /= kFanOut;
        ++level;
    }
    return minimum <= maximum;
}
