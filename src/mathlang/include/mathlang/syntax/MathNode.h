/*
 * Nodes form a tree by ownership: a node with operands holds them through unique_ptr, while the
 * constants, channels and functions it refers to are plain pointers to objects owned elsewhere.
 * Each node starts with its token and a default type; resolving or binding then fills in the
 * reference, and the type is set to match. Work on the tree goes through Accept, which hands the
 * node to the matching callback of a CMathNodeVisitor, so passes over the tree need no casts.
 */
#pragma once
// The syntax tree of a maths script. The parser builds the first tree; the
// checker builds a typed copy with conversions and bound descriptors. Every
// visitor sees the nodes in post-order (children before their parent), so
// the evaluator can run a tree as a stack machine.

#include <memory>
#include <string>

#include "core/tstring.h"
#include "mathlang/syntax/MathToken.h"

class CChannel;
class CChannelProfile;
class CDataBlock;
class CDataLayer;
class CMathConstant;
class CMathFunctionDesc;
class CMathNodeVisitor;
class IUnit;
struct MathFunctionName;

// Only the leaves (constant, literal, channel) can be copied, because a unique_ptr child deletes
// the copy constructor. Copying a whole tree therefore means building new inner nodes around new
// children.
class CMathNode {
public:
    CMathNode() { m_token.Clear(); }
    CMathNode(const CMathNode& other) = default;
    CMathNode& operator=(const CMathNode&) = delete;
    virtual ~CMathNode() = default;

    // Ignored by default, so a range or unit can be offered to a node of unknown kind. Channels
    // take both, constants take the unit only, and elsewhere the token is dropped without a
    // report.
    virtual void SetRangeName(const MathToken& token) {}
    virtual void SetUnitName(const MathToken& token) {}
    virtual void Accept(CMathNodeVisitor& visitor) = 0;

    const std::string& GetTypeName() const { return m_typeName; }
    void SetTypeName(const std::string& name) { m_typeName = name; }
    int GetDimension() const { return m_dimension; }
    void SetDimension(int dimension) { m_dimension = dimension; }
    MathValueType GetValueType() const { return {m_typeName, m_dimension}; }
    const MathToken& GetToken() const { return m_token; }
    void SetToken(const MathToken& token) { m_token = token; }
    // Moves the span only; the token's text stays as it was.
    void SetPosition(int position, int length)
    {
        m_token.position = position;
        m_token.length = length;
    }

private:
    // An untyped node counts as a float array (dimension 1), whereas a default MathValueType has
    // an empty name and dimension 0, so the two do not compare equal.
    std::string m_typeName = "Vexlo.Float";
    int m_dimension = 1;
    MathToken m_token;
};

// The unit token is separate from the base's token, which keeps the span of the constant itself.
class CConstNode : public CMathNode {
public:
    explicit CConstNode(const MathToken& token);
    CConstNode(const CConstNode& other) = default;

    void SetUnitName(const MathToken& token) override { m_unitToken = token; }
    void Accept(CMathNodeVisitor& visitor) override;

    CMathConstant* GetConstant() const { return m_constant; }
    const MathToken& GetUnitToken() const { return m_unitToken; }

    // By the same rule as the parser (FindMathConstant), so a constant that
    // parses also resolves; the node takes the constant's data type.
    CMathConstant* ResolveConstant(CChannelProfile* profile, CDataBlock* dataBlock);
    bool GetUnitText(std::string& text, bool useDefault) const;
    bool GetUnit(IUnit** unit) const;
    bool HasKnownUnit() const;

private:
    // Null until ResolveConstant succeeds. A copied node shares the pointer, so the constant has
    // to outlive each copy that uses it.
    CMathConstant* m_constant = nullptr;   // not owned
    MathToken m_unitToken;
};

// Adds no fields: the literal stays as text in the base's token, and a copy needs nothing more.
class CLiteralNode : public CMathNode {
public:
    explicit CLiteralNode(const MathToken& token);
    CLiteralNode(const CLiteralNode& other) = default;

    void Accept(CMathNodeVisitor& visitor) override;
};

// The node is bound to a channel of one layer. For another layer it has to be resolved or bound
// again, or it goes on pointing at the first layer's channel.
class CChannelNode : public CMathNode {
public:
    explicit CChannelNode(const MathToken& token);
    CChannelNode(const CChannelNode& other) = default;

    void SetRangeName(const MathToken& token) override { m_rangeToken = token; }
    void SetUnitName(const MathToken& token) override { m_unitToken = token; }
    void Accept(CMathNodeVisitor& visitor) override;

    CChannel* GetChannel() const { return m_channel; }
    const MathToken& GetRangeToken() const { return m_rangeToken; }
    const MathToken& GetUnitToken() const { return m_unitToken; }

    CChannel* ResolveChannel(CDataLayer* layer);
    // Takes the channel found by the caller's own rule, with its data type
    // and dimension.
    void BindChannel(CChannel* channel);
    bool GetUnitText(std::string& text, bool useDefault) const;
    bool GetUnit(IUnit** unit) const;
    bool HasKnownUnit() const;

private:
    // Null until bound, and shared by copies of the node; it must not be used after its channel is
    // destroyed.
    CChannel* m_channel = nullptr;   // not owned
    MathToken m_rangeToken;
    MathToken m_unitToken;
};

class CGroupNode : public CMathNode {
public:
    // Adopts the child, which must come from new and belong to no other node. The same holds for
    // the raw node pointers of the constructors below.
    explicit CGroupNode(CMathNode* child) : m_child(child) {}

    void Accept(CMathNodeVisitor& visitor) override;
    CMathNode* GetChild() const { return m_child.get(); }

private:
    std::unique_ptr<CMathNode> m_child;
};

// One comma of an argument list; the list grows to the left.
class CCompoundNode : public CMathNode {
public:
    // For the arguments a, b, c the tree is Compound(Compound(a, b), c): the first part may be
    // another compound, the second is the latest argument.
    CCompoundNode(CMathNode* first, CMathNode* second) : m_first(first), m_second(second) {}

    // The visitor has no callback for a compound, so a visitor is never told of the comma itself
    // and meets only the arguments.
    void Accept(CMathNodeVisitor& visitor) override;
    CMathNode* GetFirst() const { return m_first.get(); }
    CMathNode* GetSecond() const { return m_second.get(); }

private:
    std::unique_ptr<CMathNode> m_first;
    std::unique_ptr<CMathNode> m_second;
};

// Base of the nodes carried out by a function descriptor. It stays abstract, since it does not
// implement Accept.
class CFuncNode : public CMathNode {
public:
    CMathFunctionDesc* GetFunction() const { return m_function; }
    void SetFunction(CMathFunctionDesc* function) { m_function = function; }

private:
    // Null until SetFunction is called, so test it on a tree that has not been checked.
    CMathFunctionDesc* m_function = nullptr;   // owned by the registry
};

class CCastNode : public CFuncNode {
public:
    explicit CCastNode(CMathNode* operand) : m_operand(operand) {}

    void Accept(CMathNodeVisitor& visitor) override;
    CMathNode* GetOperand() const { return m_operand.get(); }

private:
    std::unique_ptr<CMathNode> m_operand;
};

// Same shape as CCastNode; the separate class gives it its own visitor callback.
class CArrayNode : public CFuncNode {
public:
    explicit CArrayNode(CMathNode* operand) : m_operand(operand) {}

    void Accept(CMathNodeVisitor& visitor) override;
    CMathNode* GetOperand() const { return m_operand.get(); }

private:
    std::unique_ptr<CMathNode> m_operand;
};

// The operator code leads to the descriptor: kMathNot is 2, so its descriptor carries 0x102 in its
// flags.
class CUnaryOperation : public CFuncNode {
public:
    CUnaryOperation(MathOperator op, CMathNode* operand) : m_operator(op), m_operand(operand) {}

    void Accept(CMathNodeVisitor& visitor) override;
    MathOperator GetOperator() const { return m_operator; }
    CMathNode* GetOperand() const { return m_operand.get(); }

private:
    MathOperator m_operator;
    std::unique_ptr<CMathNode> m_operand;
};

// Left and right are kept in order, which matters for subtract, divide, power and the comparisons.
class CBinaryOperation : public CFuncNode {
public:
    CBinaryOperation(MathOperator op, CMathNode* left, CMathNode* right) : m_operator(op), m_left(left), m_right(right) {}

    void Accept(CMathNodeVisitor& visitor) override;
    MathOperator GetOperator() const { return m_operator; }
    CMathNode* GetLeft() const { return m_left.get(); }
    CMathNode* GetRight() const { return m_right.get(); }

private:
    MathOperator m_operator;
    std::unique_ptr<CMathNode> m_left;
    std::unique_ptr<CMathNode> m_right;
};

class CFunctionCall : public CFuncNode {
public:
    // Takes the name's text, position and length; the token text stays empty.
    CFunctionCall(const MathFunctionName& name, CMathNode* arguments);
    // Sets no token, so the call keeps position -1 and length 0 until SetPosition or SetToken
    // gives it a place in the script.
    CFunctionCall(const std::string& name, CMathNode* arguments) : m_name(name), m_arguments(arguments) {}

    void Accept(CMathNodeVisitor& visitor) override;
    const std::string& GetName() const { return m_name; }
    // Check for null before visiting the result; with two or more arguments it is the outermost
    // compound.
    CMathNode* GetArguments() const { return m_arguments.get(); }
    int GetArgumentCount() const;

private:
    std::string m_name;
    std::unique_ptr<CMathNode> m_arguments;   // null without arguments
};

// Callbacks do nothing by default, so a visitor overrides just the kinds it handles. A kind it
// forgets passes silently, which for a stack-based visitor would leave the stack out of step.
class CMathNodeVisitor {
public:
    virtual ~CMathNodeVisitor() = default;
    virtual void VisitConstNode(CConstNode* node) {}
    virtual void VisitLiteralNode(CLiteralNode* node) {}
    virtual void VisitChannelNode(CChannelNode* node) {}
    virtual void VisitGroupNode(CGroupNode* node) {}
    virtual void VisitCastNode(CCastNode* node) {}
    virtual void VisitArrayNode(CArrayNode* node) {}
    virtual void VisitUnaryOperation(CUnaryOperation* node) {}
    virtual void VisitBinaryOperation(CBinaryOperation* node) {}
    virtual void VisitFunctionCall(CFunctionCall* node) {}
};
