/*
 * Chooses between AVX2 and SSE2 from a processor check made once and then remembered; SSE2 is
 * taken as present.
 */
#include "data/InstructionSet.h"

namespace dataarray {

bool HasInstructionSet(InstructionSet set)
{
    if (set == InstructionSet::Sse2) return true;
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
}

InstructionSet BestInstructionSet()
{
    return HasInstructionSet(InstructionSet::Avx2) ? InstructionSet::Avx2 : InstructionSet::Sse2;
}

bool UseAvx2(InstructionSet set)
{
    // Asking for AVX2 is not enough: the processor must support it too.
    return set == InstructionSet::Avx2 && HasInstructionSet(InstructionSet::Avx2);
}

} // namespace dataarray
