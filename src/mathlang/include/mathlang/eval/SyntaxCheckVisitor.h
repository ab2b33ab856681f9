#pragma once
// Turns a parse tree into a typed tree: every constant and channel reference
// resolved and its units text validated, every operator, call and conversion
// bound to one function descriptor, and the whole expression converted to
// the output channel's data type and made an array. The first error stands:
// its message id, its place in the script and, for some errors, a text.

#include <memory>
#include <string>
#include <vector>

#include "core/TextConversion.h"
#include "core/tstring.h"
#include "mathlang/syntax/MathNode.h"

class CChannelProfile;
class CDataBlock;
class CDataLayer;
class CMathBlock;
class IQuantity;

class CSyntaxCheckVisitor : public CMathNodeVisitor {
public:
    // Channels resolve in the layer (none: every reference is unknown);
    // constants in the data block's maths, its children and the profile's
    // global maths.
    CSyntaxCheckVisitor(CDataLayer* layer, CChannelProfile* profile, CDataBlock* dataBlock);
    ~CSyntaxCheckVisitor() override;

    void VisitConstNode(CConstNode* node) override;
    void VisitLiteralNode(CLiteralNode* node) override;
    void VisitChannelNode(CChannelNode* node) override;
    void VisitUnaryOperation(CUnaryOperation* node) override;
    void VisitBinaryOperation(CBinaryOperation* node) override;
    void VisitFunctionCall(CFunctionCall* node) override;

    // The typed tree converted to the data type, as an array; the caller
    // owns it. Returns the error id, 0 when there is a tree.
    int GetResult(const std::string& requiredType, std::unique_ptr<CMathNode>& root);
    bool IsRangeDependent() const { return m_rangeDependent; }
    int GetError() const { return m_error; }
    int GetErrorPosition() const { return m_position; }
    int GetErrorLength() const { return m_length; }
    const tstring& GetErrorText() const { return m_errorText; }

private:
    void PushNode(CMathNode* node) { m_stack.emplace_back(node); }
    std::unique_ptr<CMathNode> PopNode();
    void Report(int error, const MathToken& token);
    std::unique_ptr<CMathNode> ConvertNode(std::unique_ptr<CMathNode> node, const std::string& type, bool implicitOnly);
    std::unique_ptr<CMathNode> MakeArrayNode(std::unique_ptr<CMathNode> node);
    void ReportUnknownUnits(const MathToken& unitToken, IQuantity* quantity);

    CDataLayer* m_layer;            // not owned
    CChannelProfile* m_profile;     // not owned
    CDataBlock* m_dataBlock;        // not owned
    std::vector<std::unique_ptr<CMathNode>> m_stack;
    bool m_rangeDependent = false;
    int m_error = 0;
    tstring m_errorText;
    int m_position = 0;
    int m_length = 0;
};

// A channel of an expression by name: the layer's blocks past those in which
// a channel of that name is being calculated, then the log's details and
// setup sheet.
CChannel* FindExpressionChannel(CDataLayer* layer, const CQualifiedName& name);
