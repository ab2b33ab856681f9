#pragma once
// The vector instruction sets the bulk loops are written for: SSE2, which
// every x64 processor has, and AVX2, used where the processor has it.

namespace dataarray {

enum class InstructionSet { Sse2, Avx2 };

bool HasInstructionSet(InstructionSet set);
// AVX2 where the processor has it, else SSE2.
InstructionSet BestInstructionSet();
// Whether a loop told to use the set takes its AVX2 path: the set is AVX2
// and the processor has it (else the SSE2 path).
bool UseAvx2(InstructionSet set);

} // namespace dataarray
