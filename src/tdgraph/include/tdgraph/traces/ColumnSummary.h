#pragma once
// Minimum and maximum of the valid samples of an array, summarised in blocks
// of 64, 1024, 16384 ... samples, built once per array from its samples read a
// block at a time (logged words decoded on the way, never into a whole copy)
// with the vectorised group extremes. The extremes of any span then cost a
// few dozen reads instead of one per sample, so drawing a pixel column of a
// long log costs the same as one of a short log.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "data/IDataArray.h"

class CColumnSummary {
public:
    // Samples per unit of the first level (few enough units that building
    // them costs little more than reading the samples), and units of a
    // level per unit of the next.
    static constexpr uint32_t kGroup = 64;
    static constexpr uint32_t kFanOut = 16;

    void Build(IFloatDataArray* data);
    bool IsBuilt() const { return m_data != nullptr; }
    // The extremes of the valid samples in [from, to); false when none.
    bool Extremes(uint32_t from, uint32_t to, float& minimum, float& maximum) const;

private:
    struct Level {
        std::vector<float> minimum, maximum;   // +inf/-inf for a block without valid samples
    };
    IFloatDataArray* m_data = nullptr;   // not owned: the trace holds it
    uint32_t m_count = 0;
    std::vector<Level> m_levels;
};
