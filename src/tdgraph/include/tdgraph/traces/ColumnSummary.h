#pragma once
// Minimum and maximum of the valid samples of an array, summarised in blocks
// of 256, 4096, 65536 ... samples, built once per array from its samples read
// a block at a time (logged words decoded on the way, never into a whole
// copy) with the vectorised group extremes. The extremes of any span then
// cost a few dozen reads and two short runs of samples instead of one read
// per sample, so drawing a pixel column of a long log costs the same as one
// of a short log. The first level is kept small: its storage is new memory,
// whose first touch costs more than reading the samples.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "data/IDataArray.h"
#include "data/SampleBlockReader.h"

class CColumnSummary {
public:
    // Samples per unit of the first level (few enough units that building
    // them costs little more than reading the samples), and units of a
    // level per unit of the next.
    static constexpr uint32_t kGroup = 256;
    static constexpr uint32_t kFanOut = 16;

    void Build(IFloatDataArray* data);
    bool IsBuilt() const { return m_data != nullptr; }
    // The extremes of the valid samples in [from, to); false when none.
    bool Extremes(uint32_t from, uint32_t to, float& minimum, float& maximum) const;

private:
    // Folds the samples [from, to) into the extremes, a block at a time.
    void FoldSamples(uint32_t from, uint32_t to, float& minimum, float& maximum) const;

    struct Level {
        std::vector<float> minimum, maximum;   // +inf/-inf for a block without valid samples
    };
    IFloatDataArray* m_data = nullptr;   // not owned: the trace holds it
    std::unique_ptr<CSampleBlockReader<float>> m_reader;   // its samples, for the runs no unit covers
    uint32_t m_count = 0;
    std::vector<Level> m_levels;
};
