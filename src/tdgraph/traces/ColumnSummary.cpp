#include "tdgraph/traces/ColumnSummary.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/SampleBlockReader.h"
#include "data/SampleReductions.h"

namespace {
constexpr float kNone = std::numeric_limits<float>::infinity();
static_assert(CColumnSummary::kGroup % dataarray::kExtremesChunk == 0);
static_assert(CColumnSummary::kFanOut % dataarray::kExtremesChunk == 0);
static_assert(CSampleBlockReader<float>::kBlock % CColumnSummary::kGroup == 0);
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
    if (m_count <= kGroup) return;
    // Level 0 from the samples, each next level from the one below.
    Level samples;
    const uint32_t groups = (m_count + kGroup - 1) / kGroup;
    samples.minimum.resize(groups);
    samples.maximum.resize(groups);
    for (uint32_t first = 0; first < m_count; first += CSampleBlockReader<float>::kBlock) {
        const auto block = reader.Read(first, m_count - first);
        dataarray::GroupExtremes(block.values, block.allValid ? nullptr : block.flags, block.count, kGroup,
                                 samples.minimum.data() + first / kGroup, samples.maximum.data() + first / kGroup);
    }
    m_levels.push_back(std::move(samples));
    // A level's minima are finite or +inf and its maxima finite or -inf, so
    // the group extremes of the level below (which pass over infinities)
    // are those of its blocks; the other extreme of each goes to spare.
    std::vector<float> spare((groups + kFanOut - 1) / kFanOut);
    for (uint32_t units = groups; units > kFanOut;) {
        const Level& below = m_levels.back();
        Level level;
        const uint32_t blocks = (units + kFanOut - 1) / kFanOut;
        level.minimum.resize(blocks);
        level.maximum.resize(blocks);
        dataarray::GroupExtremes(below.minimum.data(), nullptr, units, kFanOut, level.minimum.data(), spare.data());
        dataarray::GroupExtremes(below.maximum.data(), nullptr, units, kFanOut, spare.data(), level.maximum.data());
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
        // Each level's unit spans kGroup of the samples or kFanOut of the
        // level below.
        const uint32_t span = level < 0 ? kGroup : kFanOut;
        while (lo < hi && lo % span) fold(lo++);
        while (hi > lo && hi % span) fold(--hi);
        lo /= span;
        hi /= span;
        ++level;
    }
    return minimum <= maximum;
}
