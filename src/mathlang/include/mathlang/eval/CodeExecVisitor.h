#pragma once
// Computes a typed expression tree for one evaluation context at one output
// rate, as a stack machine over operands: constants, literals and channel
// references become operands (channels read for the range they name, in the
// written unit, moved in time and brought to the output rate), and every
// bound descriptor is called with its arguments. The first error stops the
// evaluation.

#include <memory>
#include <string>
#include <vector>

#include "core/tstring.h"
#include "mathlang/functions/MathCallContext.h"
#include "mathlang/functions/MathFunctionDesc.h"
#include "mathlang/operands/Operand.h"
#include "mathlang/syntax/MathNode.h"

class CCodeExecVisitor : public CMathNodeVisitor, public IMathError {
public:
    CCodeExecVisitor(const CMathEvalContext& context, double rate);
    ~CCodeExecVisitor() override;

    void VisitConstNode(CConstNode* node) override;
    void VisitLiteralNode(CLiteralNode* node) override;
    void VisitChannelNode(CChannelNode* node) override;
    void VisitCastNode(CCastNode* node) override;
    void VisitArrayNode(CArrayNode* node) override;
    void VisitUnaryOperation(CUnaryOperation* node) override;
    void VisitBinaryOperation(CBinaryOperation* node) override;
    void VisitFunctionCall(CFunctionCall* node) override;

    // The single array left on the stack, never shared with a channel and
    // with every valid sample that is not a number made invalid; one
    // reference for the caller. False after an error or without an array.
    bool GetResult(IDataArray** array);

    int GetError() override { return m_error; }
    void SetError(int code) override { m_error = code; }
    tstring GetErrorText() override { return m_errorText; }
    void SetErrorText(const tstring& text) override { m_errorText = text; }

private:
    using OperandPtr = std::unique_ptr<COperand>;

    void PushOperand(OperandPtr operand) { m_stack.push_back(std::move(operand)); }
    OperandPtr PopOperand();
    // Calls the node's descriptor with that many operands from the stack and
    // pushes its result; a call that gives nothing without an error of its
    // own stops the evaluation with a message naming the function.
    void CallNode(CFuncNode* node, int count, const std::string& name);
    OperandPtr CallFunction(CMathFunctionDesc* function, const MathOperandList& arguments);
    // Float arithmetic over the operands on top of the stack is held back
    // and computed in one pass when wanted (false: the node is called).
    bool HoldBack(CFuncNode* node, int count);
    // Computes held-back arithmetic in place; false when no result array
    // could be made.
    bool Settle(OperandPtr& operand, bool scrub);
    OperandPtr Resample(OperandPtr operand, const char* functionName);
    void Report(int error, const tstring& insert);
    void Report(int error, const tstring& first, const tstring& second);

    const CMathEvalContext m_context;
    double m_rate;
    std::vector<OperandPtr> m_stack;
    int m_error = 0;
    tstring m_errorText;
    // An array filled from a scalar that is a number: it holds no sample
    // that is not one.
    const COperand* m_numbersOnly = nullptr;   // on the stack, not owned
};
