#pragma once
// Minimum and maximum of the valid samples of an array, summarised in blocks
// of 16, 256, 4096 ... samples, built once per array. The extremes of any
// span then cost a few dozen reads instead of one per sample, so drawing a
// pixel column of a long log costs the same as one of a short log.
#include <windows.h>

#include <cstdint>
#include <vector>

class CColumnSummary {
public:
    static constexpr uint32_t kFanOut = 16;

    void Build(const float* values, const BYTE* flags, uint32_t count);
    bool IsBuilt() const { return m_values != nullptr; }
    // The extremes of the valid samples in [from, to); false when none.
    bool Extremes(uint32_t from, uint32_t to, float& minimum, float& maximum) const;

private:
    struct Level {
        std::vector<float> minimum, maximum;   // +inf/-inf for a block without valid samples
    };
    const float* m_values = nullptr;   // not owned: the array's buffer
    const BYTE* m_flags = nullptr;
    uint32_t m_count = 0;
    std::vector<Level> m_levels;
};
