#pragma once
// The samples the histogram benchmarks count: pseudo-random values spread
// evenly over a range in steps of 0.0001, every thousandth one invalid.
#include <windows.h>

#include <vector>

struct NoisySamples {
    NoisySamples(int count, float low, float high) : values(count), valid(count, 1)
    {
        const unsigned steps = static_cast<unsigned>((high - low) * 10000.0f);
        unsigned seed = 12345;
        for (int i = 0; i < count; ++i) {
            seed = seed * 1664525u + 1013904223u;
            values[i] = static_cast<float>((seed >> 8) % steps) / 10000.0f + low;
            if (i % 1000 == 0) valid[i] = 0;
        }
    }

    std::vector<float> values;
    std::vector<BYTE> valid;
};
