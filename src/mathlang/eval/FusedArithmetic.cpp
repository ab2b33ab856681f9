#include "mathlang/eval/FusedArithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/IDataType.h"
#include "data/markers/Range.h"
#include "mathlang/kernels/KernelShapes.h"

using mathkernels::FloatType;
using mathkernels::TypedBuffer;

namespace {

constexpr uint32_t kBlock = 256;

IDataArray* FloatArrayOf(const COperand* operand)
{
    auto array = dynamic_cast<const CArrayOperand*>(operand);
    return array && array->GetTypeName() == kFloatTypeName ? array->GetArray() : nullptr;
}

}  // namespace

bool CFusedArithmetic::StepOf(const std::string& operatorName, Step& step)
{
    static const struct {
        const char* name;
        Step step;
    } steps[] = {{"op_add", Step::kAdd},
                 {"op_sub", Step::kSubtract},
                 {"op_mul", Step::kMultiply},
                 {"op_div", Step::kDivide},
                 {"op_uminus", Step::kNegate}};
    for (const auto& entry : steps) {
        if (operatorName == entry.name) {
            step = entry.step;
            return true;
        }
    }
    return false;
}

bool CFusedArithmetic::CanTake(const COperand* operand)
{
    if (!operand) return false;
    if (dynamic_cast<const CFusedArithmetic*>(operand) || FloatArrayOf(operand)) return true;
    return dynamic_cast<const CScalarOperand*>(operand) && operand->GetTypeName() == kFloatTypeName;
}

std::string CFusedArithmetic::GetTypeName() const
{
    return kFloatTypeName;
}

IDataArray* CFusedArithmetic::BaseArray() const
{
    for (const Leaf& leaf : m_leaves) {
        if (leaf.array) return leaf.operand->GetArray();
    }
    return nullptr;
}

int CFusedArithmetic::Depth() const
{
    int depth = 0;
    int deepest = 0;
    for (const Instruction& instruction : m_program) {
        if (instruction.step == Step::kLoad)
            deepest = std::max(deepest, ++depth);
        else if (instruction.step != Step::kNegate)
            --depth;
    }
    return deepest;
}

std::unique_ptr<CFusedArithmetic> CFusedArithmetic::Wrap(std::unique_ptr<COperand>& operand)
{
    if (auto fused = dynamic_cast<CFusedArithmetic*>(operand.get())) {
        operand.release();
        return std::unique_ptr<CFusedArithmetic>(fused);
    }
    std::unique_ptr<CFusedArithmetic> wrapped(new CFusedArithmetic());
    const bool array = FloatArrayOf(operand.get()) != nullptr;
    wrapped->m_leaves.push_back({std::move(operand), array});
    wrapped->m_program.push_back({Step::kLoad, 0});
    return wrapped;
}

void CFusedArithmetic::Append(CFusedArithmetic& other)
{
    const int offset = static_cast<int>(m_leaves.size());
    for (Leaf& leaf : other.m_leaves) m_leaves.push_back(std::move(leaf));
    for (Instruction instruction : other.m_program) {
        if (instruction.step == Step::kLoad) instruction.leaf += offset;
        m_program.push_back(instruction);
    }
    m_overLog = m_overLog || other.m_overLog;
}

std::unique_ptr<CFusedArithmetic> CFusedArithmetic::Combine(std::unique_ptr<COperand>& left,
                                                            std::unique_ptr<COperand>& right, Step step,
                                                            const CMathEvalContext& context)
{
    if (step == Step::kLoad || step == Step::kNegate || !CanTake(left.get()) || !CanTake(right.get())) return nullptr;
    auto baseOf = [](const COperand* operand) {
        auto fused = dynamic_cast<const CFusedArithmetic*>(operand);
        return fused ? fused->BaseArray() : FloatArrayOf(operand);
    };
    auto depthOf = [](const COperand* operand) {
        auto fused = dynamic_cast<const CFusedArithmetic*>(operand);
        return fused ? fused->Depth() : 1;
    };
    IDataArray* a = baseOf(left.get());
    IDataArray* b = baseOf(right.get());
    if (!a && !b) return nullptr;   // two scalars: the kernel's own case
    if (std::max(depthOf(left.get()), depthOf(right.get()) + 1) > kMaxDepth) return nullptr;
    if (a && b) {
        if (!mathkernels::SameTimeBase(a, b)) return nullptr;
        // The kernel of two arrays makes its result over the log range at the
        // first one's rate: that must be the operands' own time base.
        CRange* log = context.GetRange() ? context.GetLogRange() : nullptr;
        if (log && (a->GetStartTime() != log->GetStartTime() || a->GetEndTime() != log->GetEndTime() ||
                    static_cast<int32_t>(a->GetCount()) !=
                        ComputeSampleCount(log->GetStartTime(), log->GetEndTime(), a->GetRate())))
            return nullptr;
    }
    std::unique_ptr<CFusedArithmetic> combined = Wrap(left);
    std::unique_ptr<CFusedArithmetic> second = Wrap(right);
    combined->Append(*second);
    combined->m_program.push_back({step, -1});
    combined->m_overLog = combined->m_overLog || (a && b);
    return combined;
}

std::unique_ptr<CFusedArithmetic> CFusedArithmetic::Negate(std::unique_ptr<COperand>& operand)
{
    if (!CanTake(operand.get()) || dynamic_cast<const CScalarOperand*>(operand.get())) return nullptr;
    std::unique_ptr<CFusedArithmetic> negated = Wrap(operand);
    negated->m_program.push_back({Step::kNegate, -1});
    return negated;
}

std::unique_ptr<CArrayOperand> CFusedArithmetic::Compute(CMathCallContext& context, bool scrub)
{
    const Leaf* base = nullptr;
    for (const Leaf& leaf : m_leaves) {
        if (leaf.array && !base) base = &leaf;
    }
    if (!base) return nullptr;
    std::unique_ptr<CArrayOperand> result(
        m_overLog ? mathkernels::CreateResultOverLog(context, kFloatTypeName, base->operand->GetArray()->GetRate(),
                                                     base->operand.get())
                  : mathkernels::CreateResultLike(kFloatTypeName, base->operand.get()));
    if (!result || !result->GetArray()) return nullptr;

    struct Source {
        std::unique_ptr<TypedBuffer<FloatType>> buffer;
        float scalar = 0.0f;
        bool valid = false;
    };
    std::vector<Source> sources(m_leaves.size());
    TypedBuffer<FloatType> output(result.get(), mathkernels::kValuesAndFlagsChanged);
    uint32_t count = output.Count();
    for (size_t i = 0; i < m_leaves.size(); ++i) {
        if (m_leaves[i].array) {
            sources[i].buffer = std::make_unique<TypedBuffer<FloatType>>(m_leaves[i].operand.get(), mathkernels::kReadOnly);
            count = std::min(count, sources[i].buffer->Count());
        } else {
            sources[i].valid = mathkernels::ReadScalar<FloatType>(m_leaves[i].operand.get(), sources[i].scalar);
        }
    }

    // The program runs over blocks of samples small enough to stay in the
    // cache, so each sample is read and written once. Single-precision
    // +, -, * and / give the kernels' values: they compute in double and
    // round once, which rounds the same for these operations.
    alignas(32) float values[kMaxDepth][kBlock];
    alignas(32) BYTE valid[kMaxDepth][kBlock];
    for (uint32_t start = 0; start < count; start += kBlock) {
        const uint32_t n = std::min(kBlock, count - start);
        int top = 0;
        for (const Instruction& instruction : m_program) {
            float* x = top >= 2 ? values[top - 2] : nullptr;
            float* y = top >= 1 ? values[top - 1] : nullptr;
            BYTE* p = top >= 2 ? valid[top - 2] : nullptr;
            BYTE* q = top >= 1 ? valid[top - 1] : nullptr;
            switch (instruction.step) {
            case Step::kLoad: {
                const Source& source = sources[instruction.leaf];
                if (source.buffer) {
                    std::memcpy(values[top], source.buffer->Values() + start, n * sizeof(float));
                    const BYTE* flags = source.buffer->Flags() + start;
                    for (uint32_t i = 0; i < n; ++i) valid[top][i] = flags[i] != 0;
                } else {
                    std::fill_n(values[top], n, source.scalar);
                    std::fill_n(valid[top], n, static_cast<BYTE>(source.valid));
                }
                ++top;
                continue;
            }
            case Step::kNegate:
                for (uint32_t i = 0; i < n; ++i) y[i] = -y[i];
                continue;
            case Step::kAdd:
                for (uint32_t i = 0; i < n; ++i) x[i] = x[i] + y[i];
                break;
            case Step::kSubtract:
                for (uint32_t i = 0; i < n; ++i) x[i] = x[i] - y[i];
                break;
            case Step::kMultiply:
                for (uint32_t i = 0; i < n; ++i) x[i] = x[i] * y[i];
                break;
            case Step::kDivide:
                // A zero divisor leaves the sample invalid.
                for (uint32_t i = 0; i < n; ++i) {
                    q[i] = q[i] & static_cast<BYTE>(y[i] != 0.0f);
                    x[i] = x[i] / y[i];
                }
                break;
            }
            for (uint32_t i = 0; i < n; ++i) p[i] &= q[i];
            --top;
        }
        float* out = output.Values() + start;
        BYTE* flags = output.Flags() + start;
        for (uint32_t i = 0; i < n; ++i) {
            const float value = values[0][i];
            const BYTE ok = valid[0][i] & static_cast<BYTE>(!scrub || value == value);
            out[i] = ok ? value : 0.0f;
            flags[i] = ok;
        }
    }
    return result;
}
