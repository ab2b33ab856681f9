#pragma once
// The vector instruction sets the bulk loops are written for: SSE2, which
// every x64 processor has, and AVX2, used where the processor has it.

namespace dataarray {

enum class InstructionSet { Sse2, Avx2 };

bool HasInstructionSet(InstructionSet set);
// AVX2 where the processor has it, else SSE2.
InstructionSet BestInstructionSet();

} // namespace dataarray
