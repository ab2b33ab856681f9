#pragma once
// A window of a float array's samples as one stretch of memory, for work
// that needs them all at once: where they lie when the array holds them in
// memory, else decoded into storage of the window's size, which goes with
// the window. The array never keeps a decoded copy of itself.

#include <cstdint>
#include <vector>

#include "data/SampleBlockReader.h"

class CSampleWindow {
public:
    // Samples [first, first + count), fewer at the end of the array.
    CSampleWindow(IDataArray* array, uint32_t first, uint32_t count);
    CSampleWindow(const CSampleWindow&) = delete;
    CSampleWindow& operator=(const CSampleWindow&) = delete;

    const float* Values() const { return m_values; }
    // Null when every sample is valid.
    const BYTE* Flags() const { return m_flags; }
    uint32_t GetCount() const { return m_count; }

private:
    CSampleBlockReader<float> m_reader;
    const float* m_values = nullptr;
    const BYTE* m_flags = nullptr;
    uint32_t m_count = 0;
    std::vector<float> m_decoded;
    std::vector<BYTE> m_decodedFlags;
};
