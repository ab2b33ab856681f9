#include "tdgraph/traces/ColumnSummary.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/SampleBlockReader.h"
#include "data/SampleReductions.h"

namespace {
constexpr float kNone = std::numeric_limits<float>::infinity();
static_assert(CColumnSummary::kFanOut == dataarray::kExtremesGroup);
static_assert(CSampleBlockReader<float>::kBlock % CColumnSummary::kFanOut == 0);
}

void CColumnSummary::Build(IFloatDataArray* data)
{
    m_data = data;
    m_levels.clear();
    if (!data) {
        m_count = 0;
        return;
    }
    CSampleBlockReader<float> reader(data);
    m_count = reader.GetCount();
    if (m_count <= kFanOut) return;
    // Level 0 from the samples, each next level from the one below.
    Level samples;
    const uint32_t groups = (m_count + kFanOut - 1) / kFanOut;
    samples.minimum.resize(groups);
    samples.maximum.resize(groups);
    for (uint32_t first = 0; first < m_count; first += CSampleBlockReader<float>::kBlock) {
        const auto block = reader.Read(first, m_count - first);
        dataarray::GroupExtremes(block.values, block.flags, block.count, samples.minimum.data() + first / kFanOut,
                                 samples.maximum.data() + first / kFanOut);
    }
    m_levels.push_back(std::move(samples));
    for (uint32_t units = groups; units > kFanOut;) {
        const Level& below = m_levels.back();
        Level level;
        const uint32_t blocks = (units + kFanOut - 1) / kFanOut;
        level.minimum.assign(blocks, kNone);
        level.maximum.assign(blocks, -kNone);
        for (uint32_t i = 0; i < units; ++i) {
            float& low = level.minimum[i / kFanOut];
            float& high = level.maximum[i / kFanOut];
            low = std::min(low, below.minimum[i]);
            high = std::max(high, below.maximum[i]);
        }
        m_levels.push_back(std::move(level));
        units = blocks;
    }
}

bool CColumnSummary::Extremes(uint32_t from, uint32_t to, float& minimum, float& maximum) const
{
    minimum = kNone;
    maximum = -kNone;
    if (!m_data) return false;
    to = std::min(to, m_count);
    auto foldSample = [&](uint32_t i) {
        float v = 0.0f;
        if (!m_data->GetValue(i, v) || !std::isfinite(v)) return;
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
