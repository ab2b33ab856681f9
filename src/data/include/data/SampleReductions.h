#pragma once
// Reductions over runs of samples, each value with its valid-flag byte (no
// flags: every sample valid): extremes, statistics, first-index searches and
// the extremes of fixed groups. Written for SSE2 and AVX2 with several
// accumulators; each gives, bit for bit, what a plain loop over the samples
// in order gives: an invalid sample counts for nothing, a value that is not a
// number is never an extreme (but is summed), and of equal extremes the
// first found is kept, so that 0.0 and -0.0 come out as that loop finds them.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "data/InstructionSet.h"

namespace dataarray {

// The extremes, their indexes and the sum of the valid samples taken so far
// in sample order: a value below the minimum (above the maximum) replaces
// it. Float sums are kept in double, integer sums exactly.
template <class Value>
struct RunStatistics {
    using Sum = std::conditional_t<std::is_same_v<Value, float>, double, int64_t>;

    Value minimum{};
    Value maximum{};
    int64_t minimumIndex = 0;
    int64_t maximumIndex = 0;
    Sum sum = 0;
    int64_t count = 0;

    // Starts with the search's bounds (kept while no value passes them).
    RunStatistics(Value highest, Value lowest, int64_t index)
        : minimum(highest), maximum(lowest), minimumIndex(index), maximumIndex(index)
    {
    }
    void Take(int64_t index, Value value)
    {
        if (value > maximum) {
            maximum = value;
            maximumIndex = index;
        }
        if (value < minimum) {
            minimum = value;
            minimumIndex = index;
        }
        sum += value;
        ++count;
    }
};

// Takes count samples whose indexes start at first.
void FoldStatistics(RunStatistics<float>& statistics, const float* values, const BYTE* flags, size_t count,
                    int64_t first, InstructionSet set = BestInstructionSet());
void FoldStatistics(RunStatistics<int32_t>& statistics, const int32_t* values, const BYTE* flags, size_t count,
                    int64_t first, InstructionSet set = BestInstructionSet());

// Lowers low and raises high to the valid samples' extremes, as the loop
// "if (v < low) low = v; if (v > high) high = v;" does.
void FoldMinMax(float& low, float& high, const float* values, const BYTE* flags, size_t count,
                InstructionSet set = BestInstructionSet());
void FoldMinMax(int32_t& low, int32_t& high, const int32_t* values, const BYTE* flags, size_t count,
                InstructionSet set = BestInstructionSet());

// Adds the valid samples (in double) to the sum and their number to taken.
void FoldSum(double& sum, int64_t& taken, const float* values, const BYTE* flags, size_t count,
             InstructionSet set = BestInstructionSet());

// The index of the first valid sample equal to the value (-0.0 equals
// 0.0), or count when there is none.
size_t FindFirstEqual(const float* values, const BYTE* flags, size_t count, float value,
                      InstructionSet set = BestInstructionSet());
// The index of the first valid sample, or count when there is none.
size_t FindFirstValid(const BYTE* flags, size_t count);
// The index of the first invalid sample, or count when there is none.
size_t FindFirstInvalid(const BYTE* flags, size_t count);

// The extremes of the valid, finite samples of each group of size samples
// (a multiple of 16), the last group perhaps shorter: +infinity and
// -infinity for a group without one. Nothing is written for another size.
constexpr size_t kExtremesChunk = 16;
void GroupExtremes(const float* values, const BYTE* flags, size_t count, size_t size, float* minima, float* maxima,
                   InstructionSet set = BestInstructionSet());

} // namespace dataarray
