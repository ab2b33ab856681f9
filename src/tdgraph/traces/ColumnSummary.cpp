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
    m_reader.reset();
    if (!data) {
        m_count = 0;
        return;
    }
    m_reader = std::make_unique<CSampleBlockReader<float>>(data);
    CSampleBlockReader<float>& reader = *m_reader;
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

void CColumnSummary::FoldSamples(uint32_t from, uint32_t to, float& minimum, float& maximum) const
{
    for (uint32_t first = from; first < to;) {
        const auto block = m_reader->Read(first, to - first);
        if (block.count == 0) return;
        // One group of the whole block (its size rounded up to whole chunks).
        const size_t size = (block.count + dataarray::kExtremesChunk - 1) / dataarray::kExtremesChunk *
                            dataarray::kExtremesChunk;
        float low = kNone, high = -kNone;
        dataarray::GroupExtremes(block.values, block.allValid ? nullptr : block.flags, block.count, size, &low, &high);
        minimum = std::min(minimum, low);
        maximum = std::max(maximum, high);
        first += block.count;
    }
}

bool CColumnSummary::Extremes(uint32_t from, uint32_t to, float& minimum, float& maximum) const
{
    minimum = kNone;
    maximum = -kNone;
    if (!m_data) return false;
    to = std::min(to, m_count);
    if (from >= to) return false;
    if (m_levels.empty()) {
        FoldSamples(from, to, minimum, maximum);
        return minimum <= maximum;
    }
    // The samples up to the first whole unit and after the last one, then
    // each level's units up to those that the next level covers.
    uint32_t lo = (from + kGroup - 1) / kGroup, hi = to / kGroup;
    if (lo >= hi) {
        FoldSamples(from, to, minimum, maximum);
        return minimum <= maximum;
    }
    FoldSamples(from, lo * kGroup, minimum, maximum);
    FoldSamples(hi * kGroup, to, minimum, maximum);
    auto fold = [&](size_t level, uint32_t i) {
        minimum = std::min(minimum, m_levels[level].minimum[i]);
        maximum = std::max(maximum, m_levels[level].maximum[i]);
    };
    for (size_t level = 0; lo < hi; ++level) {
        if (level + 1 >= m_levels.size()) {
            for (uint32_t i = lo; i < hi; ++i) fold(level, i);
            break;
        }
        while (lo < hi && lo % kFanOut) fold(level, lo++);
        while (hi > lo && hi % kFanOut) fold(level, --hi);
        lo /= kFanOut;
        hi /= kFanOut;
    }
    return minimum <= maximum;
}
