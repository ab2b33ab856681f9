#pragma once
// Samples of a busy signal (40 sine periods with a small saw on top), so
// that every drawn column has a spread of values.

#include <cmath>
#include <cstddef>
#include <vector>

inline std::vector<float> WaveSamples(size_t count)
{
    std::vector<float> values(count);
    for (size_t i = 0; i < count; ++i) values[i] = static_cast<float>(100 * std::sin(i * 6.2831853 / count * 40) + (i % 13));
    return values;
}
