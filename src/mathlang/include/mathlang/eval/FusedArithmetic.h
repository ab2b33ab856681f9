#pragma once
// Float arithmetic (+, -, *, / and negation) over sample arrays of one time
// base and scalars, held back while an expression is evaluated and computed
// in one pass over the samples when its value is wanted, instead of one
// pass and one result array per operator. The rules are the operator
// kernels' own: a sample is valid where every operand is and no divisor is
// zero; single-precision results as the kernels round them.

#include <memory>
#include <string>
#include <vector>

#include "mathlang/functions/MathCallContext.h"
#include "mathlang/operands/Operand.h"

class CFusedArithmetic : public COperand {
public:
    enum class Step : unsigned char { kLoad, kAdd, kSubtract, kMultiply, kDivide, kNegate };

    // The step of an operator name ("op_add" ...); false for any other.
    static bool StepOf(const std::string& operatorName, Step& step);
    // An operand the arithmetic can take in: a float array or scalar, or
    // arithmetic held back before.
    static bool CanTake(const COperand* operand);

    // The operands combined by the step (one operand for negation), or null
    // when their time bases differ or would not give the operator kernels'
    // result; the operands are then left to the caller.
    static std::unique_ptr<CFusedArithmetic> Combine(std::unique_ptr<COperand>& left, std::unique_ptr<COperand>& right,
                                                     Step step, const CMathEvalContext& context);
    static std::unique_ptr<CFusedArithmetic> Negate(std::unique_ptr<COperand>& operand);

    std::string GetTypeName() const override;
    int GetDimension() const override { return 1; }

    // The computed array; with scrub, samples that are not a number are
    // made invalid in the same pass. Null when no result array could be made.
    std::unique_ptr<CArrayOperand> Compute(CMathCallContext& context, bool scrub);

private:
    struct Leaf {
        std::unique_ptr<COperand> operand;
        bool array = false;
    };
    struct Instruction {
        Step step;
        int leaf;   // for kLoad
    };
    static constexpr int kMaxDepth = 16;

    CFusedArithmetic() = default;
    static std::unique_ptr<CFusedArithmetic> Wrap(std::unique_ptr<COperand>& operand);
    void Append(CFusedArithmetic& other);
    IDataArray* BaseArray() const;
    int Depth() const;

    std::vector<Leaf> m_leaves;
    std::vector<Instruction> m_program;   // postfix
    // An operator over two arrays makes its result over the log range.
    bool m_overLog = false;
};
