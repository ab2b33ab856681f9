/*
 * Holds a parsed script as a tree of typed nodes and lets outside code work on it without casts. A
 * node's Accept calls the one Visit method of CExpressionAction that matches its concrete class
 * and goes no further, so the visitor itself reaches the operands through the getters and decides
 * their order. Ownership runs downward through ExpressionPtr, while the getters lend plain
 * pointers. Destruction takes a separate path: nodes with children hand them to a shared work
 * list.
 */
#pragma once
// The statement trees of a range-expression script and their visitor. Each
// node owns its children. A tree may be as deep as a script is long (a
// chain of "+"), so it is freed by a loop, never by nested destructors.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/tstring.h"

namespace ranges {

class CExpressionAction;
class CExpression;

using ExpressionPtr = std::unique_ptr<CExpression>;

// A new node class with children must override ReleaseChildren and call FreeChildren in its own
// destructor. Leaving out either one brings back destruction that nests as deep as the tree.
class CExpression {
public:
    virtual ~CExpression() = default;
    virtual void Accept(CExpressionAction& action) = 0;

protected:
    // Moves the node's children out.
    virtual void ReleaseChildren(std::vector<ExpressionPtr>& into) {}
    // For the destructors of nodes with children: frees the subtrees one
    // node at a time.
    void FreeChildren()
    {
        // The call below is virtual, and during destruction it reaches only the class whose
        // destructor is running. From ~CExpression it would find the empty version, so each
        // derived destructor calls this itself.
        std::vector<ExpressionPtr> pending;
        ReleaseChildren(pending);
        while (!pending.empty()) {
            // The node is moved to a local first because ReleaseChildren may make the vector
            // reallocate. It dies at the end of the pass, already childless. For (a + b) + c the
            // list starts as [a + b, c]; c is freed, then a + b leaves [a, b] and dies with two
            // null children, so nesting stays one level deep.
            ExpressionPtr node = std::move(pending.back());
            pending.pop_back();
            // Null entries are normal: a node emptied here pushes its moved-from pointers again
            // when its own destructor runs.
            if (node) node->ReleaseChildren(pending);
        }
    }
};

// Argument lists: f(a, b, c) holds Compound(Compound(a, b), c).
class CCompoundExpression : public CExpression {
public:
    CCompoundExpression(ExpressionPtr first, ExpressionPtr second)
        : m_first(std::move(first)), m_second(std::move(second)) {}
    ~CCompoundExpression() override { FreeChildren(); }
    void Accept(CExpressionAction& action) override;
    // Borrowed pointer, valid while this node lives and keeps its children; null once they are
    // released.
    CExpression* GetFirst() const { return m_first.get(); }
    CExpression* GetSecond() const { return m_second.get(); }

private:
    void ReleaseChildren(std::vector<ExpressionPtr>& into) override
    {
        into.push_back(std::move(m_first));
        into.push_back(std::move(m_second));
    }

    ExpressionPtr m_first;
    ExpressionPtr m_second;
};

class CAssignmentExpression : public CExpression {
public:
    CAssignmentExpression(const tstring& name, ExpressionPtr value) : m_name(name), m_value(std::move(value)) {}
    ~CAssignmentExpression() override { FreeChildren(); }
    void Accept(CExpressionAction& action) override;
    const tstring& GetName() const { return m_name; }
    CExpression* GetValue() const { return m_value.get(); }

private:
    void ReleaseChildren(std::vector<ExpressionPtr>& into) override { into.push_back(std::move(m_value)); }

    tstring m_name;
    ExpressionPtr m_value;
};

// A leaf: it has nothing to release, so the inherited empty ReleaseChildren and default destructor
// suffice.
class CIntegerExpression : public CExpression {
public:
    explicit CIntegerExpression(int32_t value) : m_value(value) {}
    void Accept(CExpressionAction& action) override;
    int32_t GetValue() const { return m_value; }

private:
    int32_t m_value;
};

class CStringExpression : public CExpression {
public:
    explicit CStringExpression(const tstring& text) : m_text(text) {}
    void Accept(CExpressionAction& action) override;
    const tstring& GetText() const { return m_text; }

private:
    tstring m_text;
};

class CVariableExpression : public CExpression {
public:
    explicit CVariableExpression(const tstring& name) : m_name(name) {}
    void Accept(CExpressionAction& action) override;
    const tstring& GetName() const { return m_name; }

private:
    tstring m_name;
};

// Left-to-right chains grow on the left: 10 - 3 - 2 is held as (10 - 3) - 2 and gives 5, so
// swapping the operands would change results.
class CBinaryOpExpression : public CExpression {
public:
    CBinaryOpExpression(char op, ExpressionPtr left, ExpressionPtr right)
        : m_op(op), m_left(std::move(left)), m_right(std::move(right)) {}
    ~CBinaryOpExpression() override { FreeChildren(); }
    void Accept(CExpressionAction& action) override;
    char GetOperator() const { return m_op; }
    CExpression* GetLeft() const { return m_left.get(); }
    CExpression* GetRight() const { return m_right.get(); }

private:
    void ReleaseChildren(std::vector<ExpressionPtr>& into) override
    {
        into.push_back(std::move(m_left));
        into.push_back(std::move(m_right));
    }

    char m_op;
    ExpressionPtr m_left;
    ExpressionPtr m_right;
};

// The function name stays UTF-8: function tables are keyed by it.
class CFunctionExpression : public CExpression {
public:
    CFunctionExpression(const std::string& name, ExpressionPtr arguments)
        : m_name(name), m_arguments(std::move(arguments)) {}
    ~CFunctionExpression() override { FreeChildren(); }
    void Accept(CExpressionAction& action) override;
    const std::string& GetName() const { return m_name; }
    CExpression* GetArguments() const { return m_arguments.get(); }

private:
    void ReleaseChildren(std::vector<ExpressionPtr>& into) override { into.push_back(std::move(m_arguments)); }

    std::string m_name;
    ExpressionPtr m_arguments;
};

class CExpressionAction {
public:
    virtual void VisitInteger(CIntegerExpression& node) = 0;
    virtual void VisitString(CStringExpression& node) = 0;
    virtual void VisitBinaryOp(CBinaryOpExpression& node) = 0;
    virtual void VisitFunction(CFunctionExpression& node) = 0;
    virtual void VisitVariable(CVariableExpression& node) = 0;
    virtual void VisitAssignment(CAssignmentExpression& node) = 0;
    virtual void VisitCompound(CCompoundExpression& node) = 0;

protected:
    // Protected and not virtual: a visitor cannot be deleted through this interface, only as its
    // own type.
    ~CExpressionAction() = default;
};

// The Accept bodies stand here because they need the complete CExpressionAction; inline lets
// several sources include them.
inline void CCompoundExpression::Accept(CExpressionAction& action) { action.VisitCompound(*this); }
inline void CAssignmentExpression::Accept(CExpressionAction& action) { action.VisitAssignment(*this); }
inline void CIntegerExpression::Accept(CExpressionAction& action) { action.VisitInteger(*this); }
inline void CStringExpression::Accept(CExpressionAction& action) { action.VisitString(*this); }
inline void CVariableExpression::Accept(CExpressionAction& action) { action.VisitVariable(*this); }
inline void CBinaryOpExpression::Accept(CExpressionAction& action) { action.VisitBinaryOp(*this); }
inline void CFunctionExpression::Accept(CExpressionAction& action) { action.VisitFunction(*this); }

}  // namespace ranges
