#include "mathlang/eval/FusedArithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/IDataType.h"
#include "data/SampleBlockReader.h"
#include "data/markers/Range.h"
#include "mathlang/kernels/FloatSteps.h"
#include "mathlang/kernels/KernelShapes.h"

using mathkernels::FloatType;
using mathkernels::TypedBuffer;

namespace {

IDataArray* FloatArrayOf(const COperand* operand)
{
    auto array = dynamic_cast<const CArrayOperand*>(operand);
    return array && array->GetTypeName() == kFloatTypeName ? array->GetArray() : nullptr;
}

// Samples per part of a computation.
constexpr uint32_t kPart = 1024;

// An operand of one part of the samples. Flags are worked on only where
// some sample may be invalid: logged floats are valid throughout.
struct PartOperand {
    const float* values = nullptr;
    const BYTE* flags = nullptr;   // null: every sample valid
    bool scalar = false;
    float constant = 0.0f;
    bool EveryValid() const { return scalar || !flags; }
};

mathkernels::FloatStep FloatStepOf(CFusedArithmetic::Step step)
{
    switch (step) {
    case CFusedArithmetic::Step::kAdd: return mathkernels::FloatStep::kAdd;
    case CFusedArithmetic::Step::kSubtract: return mathkernels::FloatStep::kSubtract;
    case CFusedArithmetic::Step::kMultiply: return mathkernels::FloatStep::kMultiply;
    default: return mathkernels::FloatStep::kDivide;
    }
}

// x op y over a part into out (and outFlags where some sample may be
// invalid), the result's operand in result. With finish (the last step),
// the result's last pass is made too: its flags, the scrub when asked, 0 for
// every invalid sample; true when it was.
bool ApplyPartStep(mathkernels::FloatStep op, const PartOperand& x, const PartOperand& y, bool scrub, bool finish,
                   const BYTE* ones, uint32_t n, float* out, BYTE* outFlags, PartOperand& result)
{
    using mathkernels::FloatStep;
    // A divisor that is a scalar other than 0 makes no sample invalid.
    const bool safe = op != FloatStep::kDivide || (y.scalar && y.constant != 0.0f);
    const float* first = x.scalar ? y.values : x.values;
    const float* second = x.scalar || y.scalar ? nullptr : y.values;
    const float constant = x.scalar ? x.constant : y.constant;
    if (x.EveryValid() && y.EveryValid() && safe) {
        if (finish) {
            mathkernels::ApplyFinishedFloatValues(op, first, second, constant, x.scalar, scrub, out, outFlags, n);
            return true;
        }
        mathkernels::ApplyFloatValues(op, first, second, constant, x.scalar, out, n);
        result = {out, nullptr};
        return false;
    }
    const auto set = dataarray::BestInstructionSet();
    const BYTE* xFlags = x.flags ? x.flags : ones;
    const BYTE* yFlags = y.flags ? y.flags : ones;
    if (x.scalar) mathkernels::ApplyFloatStep(op, y.values, yFlags, x.constant, true, out, outFlags, n, set, scrub);
    else if (y.scalar) mathkernels::ApplyFloatStep(op, x.values, xFlags, y.constant, false, out, outFlags, n, set, scrub);
    else mathkernels::ApplyFloatStep(op, x.values, xFlags, y.values, yFlags, out, outFlags, n, set, scrub);
    result = {out, outFlags};
    return finish;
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
    // Every sample of the result is written below (those past an operand's
    // end, or all when a scalar is invalid, by the output's holder).
    std::unique_ptr<CArrayOperand> result(
        m_overLog ? mathkernels::CreateResultOverLog(context, kFloatTypeName, base->operand->GetArray()->GetRate(),
                                                     base->operand.get(), true)
                  : mathkernels::CreateResultLike(kFloatTypeName, base->operand.get(), true));
    if (!result || !result->GetArray()) return nullptr;

    // Array leaves are read through block readers; scalars stay single
    // values.
    struct Source {
        std::unique_ptr<CSampleBlockReader<float>> reader;
        float scalar = 0.0f;
    };
    std::vector<Source> sources(m_leaves.size());
    mathkernels::OverwrittenBuffer<FloatType> output(result.get(), true);
    uint32_t count = output.Count();
    for (size_t i = 0; i < m_leaves.size(); ++i) {
        if (m_leaves[i].array) {
            sources[i].reader = std::make_unique<CSampleBlockReader<float>>(m_leaves[i].operand->GetArray());
            count = std::min(count, sources[i].reader->GetCount());
        } else if (!mathkernels::ReadScalar<FloatType>(m_leaves[i].operand.get(), sources[i].scalar)) {
            // Every operand reaches the result: an invalid scalar leaves no
            // sample valid.
            return result;
        }
    }

    // The program runs over parts of the samples small enough that every
    // operand, step and result of a part stays in the first-level cache, so
    // each sample is read and written once: operands are read where they lie
    // (logged words decoded a part at a time), each step writes into storage
    // kept for its depth and the last one straight into the result, with the
    // result's last pass.
    const size_t depth = static_cast<size_t>(Depth());
    std::vector<float> values(depth * kPart);
    std::vector<BYTE> valid(depth * kPart);
    std::vector<BYTE> ones(kPart, 1);
    PartOperand stack[kMaxDepth];
    for (uint32_t at = 0; at < count; at += kPart) {
        const uint32_t n = std::min(kPart, count - at);
        int top = 0;
        bool finished = false;
        for (size_t step = 0; step < m_program.size(); ++step) {
            const Instruction& instruction = m_program[step];
            if (instruction.step == Step::kLoad) {
                const Source& source = sources[instruction.leaf];
                if (source.reader) {
                    const auto block = source.reader->Read(at, n);
                    stack[top++] = {block.values, block.allValid ? nullptr : block.flags};
                } else {
                    stack[top++] = {nullptr, nullptr, true, source.scalar};
                }
                continue;
            }
            const bool last = step + 1 == m_program.size();
            const int target = instruction.step == Step::kNegate ? top - 1 : top - 2;
            float* out = last ? output.Values() + at : values.data() + target * kPart;
            BYTE* outFlags = last ? output.Flags() + at : valid.data() + target * kPart;
            if (instruction.step == Step::kNegate) {
                const PartOperand y = stack[top - 1];
                for (uint32_t i = 0; i < n; ++i) out[i] = -y.values[i];
                stack[top - 1] = {out, y.flags};
                continue;
            }
            const PartOperand x = stack[top - 2];
            const PartOperand y = stack[top - 1];
            --top;
            finished = ApplyPartStep(FloatStepOf(instruction.step), x, y, last && scrub, last, ones.data(), n, out,
                                     outFlags, stack[top - 1]);
        }
        // The result's flags (where no step wrote them), the scrub, and 0
        // for every invalid sample.
        if (!finished) mathkernels::FinishFloatValues(output.Values() + at, stack[0].flags, scrub, output.Flags() + at, n);
    }
    output.Written(count);
    return result;
}
