/*
 * Turns a syntax tree into one line of text that a test can compare. Print walks the tree with a
 * fresh printer, and each visit takes its operands' texts off a shared stack and pushes one text
 * in their place. Children must therefore be visited before their parent, and a complete walk
 * leaves exactly one text. Literals 1 and 2 under a binary operation become two entries, then one.
 */
#pragma once
// Prints a syntax tree as a prefix form, from the post-order visits:
// operations as (op_name operands), groups in parentheses, calls as
// call:name(arguments), references as chan:'name' or const:'name' with an
// optional range name before and units after.

#include <string>
#include <vector>

#include "mathlang/syntax/MathNode.h"

class TreePrinter : public CMathNodeVisitor {
public:
    static std::string Print(CMathNode* root)
    {
        if (!root) return "<none>";
        TreePrinter printer;
        root->Accept(printer);
        // More or fewer than one text left means that visits and operands did not match.
        return printer.m_stack.size() == 1 ? printer.m_stack.back() : "<unbalanced>";
    }

    void VisitConstNode(CConstNode* node) override
    {
        m_stack.push_back("const:'" + node->GetToken().text + "'" + Units(node->GetUnitToken()));
    }
    void VisitLiteralNode(CLiteralNode* node) override
    {
        const bool text = node->GetTypeName() == "Vexlo.String";
        m_stack.push_back(text ? "\"" + node->GetToken().text + "\"" : node->GetToken().text);
    }
    void VisitChannelNode(CChannelNode* node) override
    {
        // A position below 0 marks a token that was not written, as for units.
        const MathToken& range = node->GetRangeToken();
        m_stack.push_back("chan:" + (range.position >= 0 ? range.text + ":" : std::string()) + "'" +
                          node->GetToken().text + "'" + Units(node->GetUnitToken()));
    }
    void VisitGroupNode(CGroupNode*) override
    {
        const std::string child = Pop();
        m_stack.push_back("(" + child + ")");
    }
    void VisitUnaryOperation(CUnaryOperation* node) override
    {
        const std::string operand = Pop();
        m_stack.push_back("(" + std::string(GetMathOperatorName(node->GetOperator())) + " " + operand + ")");
    }
    void VisitBinaryOperation(CBinaryOperation* node) override
    {
        // The right operand was pushed last, so it comes off first.
        const std::string right = Pop();
        const std::string left = Pop();
        m_stack.push_back("(" + std::string(GetMathOperatorName(node->GetOperator())) + " " + left + " " + right + ")");
    }
    void VisitFunctionCall(CFunctionCall* node) override
    {
        std::vector<std::string> arguments(node->GetArgumentCount());
        // Filled from the back, because the last argument is on top of the stack.
        for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) *it = Pop();
        std::string text = "call:" + node->GetName() + "(";
        for (size_t i = 0; i < arguments.size(); ++i) text += (i ? ", " : "") + arguments[i];
        m_stack.push_back(text + ")");
    }

private:
    static std::string Units(const MathToken& units)
    {
        return units.position >= 0 ? "[" + units.text + "]" : std::string();
    }
    std::string Pop()
    {
        // A marker keeps a missing operand visible in the result.
        if (m_stack.empty()) return "<missing>";
        std::string top = m_stack.back();
        m_stack.pop_back();
        return top;
    }

    std::vector<std::string> m_stack;
};
