/*
 * Implements the nodes of a parsed math expression: how they are visited, how references are bound
 * to constants and channels, and how their units are found. Accept walks operands before the
 * operation that uses them, so a visitor meets the parts in evaluation order. Constant and channel
 * nodes start with just a name. They must be resolved or bound before their type, default unit or
 * quantity can be used, and the unit queries share three helpers for both kinds.
 */
#include "mathlang/syntax/MathNode.h"

#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"
#include "data/IDataType.h"
#include "mathlang/constants/MathConstant.h"
#include "mathlang/constants/MathConstantLookup.h"
#include "mathlang/parse/MathFunctionName.h"

// The table is indexed by operation code, so its order must match the codes: 4 gives "op_add" and
// 19 "op_power". Slot 0 is a filler, and codes outside the range give null.
const char* GetMathOperatorName(int code)
{
    static const char* const names[] = {nullptr,  "op_uminus", "op_not", "op_bnot", "op_add", "op_sub", "op_mul",
                                        "op_div", "op_and",    "op_or",  "op_band", "op_bor", "op_bxor", "op_lt",
                                        "op_gt",  "op_le",     "op_ge",  "op_eq",   "op_ne",  "op_power"};
    return code >= 1 && code <= kMathPower ? names[code] : nullptr;
}

namespace {

// Units of a reference: the text written after it, else the default unit of
// what it refers to.
bool UnitText(const MathToken& written, bool resolved, const std::string& defaultUnit, bool useDefault,
              std::string& text)
{
    // A unit written in the script wins. The default applies only if the caller wants it and the
    // reference was resolved; false means that no unit is known.
    text = written.text;
    if (text.empty() && useDefault && resolved) text = defaultUnit;
    return !text.empty();
}

bool LookUpUnit(IQuantity* quantity, const std::string& symbol, IUnit** unit)
{
    IUnit* found = quantity ? quantity->FindUnit(symbol) : nullptr;
    // The caller's pointer is left untouched when the quantity is missing or does not know the
    // symbol.
    if (!found) return false;
    *unit = found;
    return true;
}

bool KnownUnit(const MathToken& written, bool resolved, IQuantity* quantity)
{
    // Position -1 marks that no unit was written, which is acceptable even for a reference that is
    // not resolved.
    if (written.position == -1) return true;
    if (!resolved || !quantity) return false;
    return quantity->FindUnit(written.text) != nullptr;
}

}  // namespace

CConstNode::CConstNode(const MathToken& token)
{
    SetToken(token);
    // Dimension 0 stands for a single value, against 1 for a channel with samples.
    SetDimension(0);
    m_unitToken.Clear();
}

void CConstNode::Accept(CMathNodeVisitor& visitor)
{
    visitor.VisitConstNode(this);
}

CMathConstant* CConstNode::ResolveConstant(CChannelProfile* profile, CDataBlock* dataBlock)
{
    // Assigned even when nothing is found, so a failed lookup also drops the constant of an
    // earlier one.
    m_constant = FindMathConstant(GetToken().text, profile, dataBlock);
    if (m_constant) SetTypeName(m_constant->GetType());
    return m_constant;
}

bool CConstNode::GetUnitText(std::string& text, bool useDefault) const
{
    return UnitText(m_unitToken, m_constant != nullptr, m_constant ? m_constant->GetUnit() : std::string(),
                    useDefault, text);
}

bool CConstNode::GetUnit(IUnit** unit) const
{
    std::string text;
    // Uses the default unit when none was written, unlike GetUnitText, which leaves that choice to
    // its caller.
    if (!GetUnitText(text, true) || !m_constant) return false;
    return LookUpUnit(m_constant->GetQuantity(), text, unit);
}

bool CConstNode::HasKnownUnit() const
{
    return KnownUnit(m_unitToken, m_constant != nullptr, m_constant ? m_constant->GetQuantity() : nullptr);
}

CLiteralNode::CLiteralNode(const MathToken& token)
{
    SetToken(token);
    SetDimension(0);
}

void CLiteralNode::Accept(CMathNodeVisitor& visitor)
{
    visitor.VisitLiteralNode(this);
}

CChannelNode::CChannelNode(const MathToken& token)
{
    SetToken(token);
    m_rangeToken.Clear();
    m_unitToken.Clear();
}

void CChannelNode::Accept(CMathNodeVisitor& visitor)
{
    visitor.VisitChannelNode(this);
}

// Searches the layer first, then the source's details channels, then its setup sheet channels, and
// binds the first match. Without a layer the node ends up unbound.
CChannel* CChannelNode::ResolveChannel(CDataLayer* layer)
{
    m_channel = nullptr;
    if (!layer) return nullptr;
    const CQualifiedName name(GetToken().text.c_str());
    m_channel = layer->FindChannel(name);
    CDataSource* source = layer->GetDataSource();
    if (!m_channel && source) {
        CChannel* found = nullptr;
        if (CChannelBlock* details = source->GetDetailsChannelBlock(); details && details->FindChannel(name, &found))
            m_channel = found;
        else if (CChannelBlock* setup = source->GetSetupSheetChannelBlock(); setup && setup->FindChannel(name, &found))
            m_channel = found;
    }
    BindChannel(m_channel);
    return m_channel;
}

void CChannelNode::BindChannel(CChannel* channel)
{
    m_channel = channel;
    // Unbinding leaves the type name and dimension at their last values.
    if (!m_channel) return;
    if (CChannelDescriptor* descriptor = m_channel->GetDescriptor()) SetTypeName(descriptor->GetDataTypeName());
    // A detail channel holds one value for the whole source, so it counts as a scalar like a
    // constant.
    SetDimension(dynamic_cast<CDetailChannel*>(m_channel) ? 0 : 1);
}

bool CChannelNode::GetUnitText(std::string& text, bool useDefault) const
{
    CChannelDescriptor* descriptor = m_channel ? m_channel->GetDescriptor() : nullptr;
    return UnitText(m_unitToken, m_channel != nullptr, descriptor ? descriptor->GetDisplayUnitName() : std::string(),
                    useDefault, text);
}

bool CChannelNode::GetUnit(IUnit** unit) const
{
    std::string text;
    if (!GetUnitText(text, true) || !m_channel) return false;
    CChannelDescriptor* descriptor = m_channel->GetDescriptor();
    return LookUpUnit(descriptor ? descriptor->GetQuantity() : nullptr, text, unit);
}

bool CChannelNode::HasKnownUnit() const
{
    CChannelDescriptor* descriptor = m_channel ? m_channel->GetDescriptor() : nullptr;
    return KnownUnit(m_unitToken, m_channel != nullptr, descriptor ? descriptor->GetQuantity() : nullptr);
}

void CGroupNode::Accept(CMathNodeVisitor& visitor)
{
    m_child->Accept(visitor);
    visitor.VisitGroupNode(this);
}

void CCompoundNode::Accept(CMathNodeVisitor& visitor)
{
    // A compound only joins its two parts, first before second, and is not itself reported to the
    // visitor.
    m_first->Accept(visitor);
    m_second->Accept(visitor);
}

void CCastNode::Accept(CMathNodeVisitor& visitor)
{
    m_operand->Accept(visitor);
    visitor.VisitCastNode(this);
}

void CArrayNode::Accept(CMathNodeVisitor& visitor)
{
    m_operand->Accept(visitor);
    visitor.VisitArrayNode(this);
}

void CUnaryOperation::Accept(CMathNodeVisitor& visitor)
{
    m_operand->Accept(visitor);
    visitor.VisitUnaryOperation(this);
}

void CBinaryOperation::Accept(CMathNodeVisitor& visitor)
{
    // For a - b the visitor sees a, then b, then the subtraction. A visitor that stacks its
    // operands therefore has to pop b first.
    m_left->Accept(visitor);
    m_right->Accept(visitor);
    visitor.VisitBinaryOperation(this);
}

CFunctionCall::CFunctionCall(const MathFunctionName& name, CMathNode* arguments)
    : m_name(name.name), m_arguments(arguments)
{
    // The call's position is that of the function name alone, without the arguments.
    SetPosition(name.token.position, name.token.length);
}

void CFunctionCall::Accept(CMathNodeVisitor& visitor)
{
    if (m_arguments) m_arguments->Accept(visitor);
    visitor.VisitFunctionCall(this);
}

namespace {

// Arguments are the leaves of nested compound nodes. For f(a, b, c) one compound holds another,
// which gives 2 + 1 = 3 whichever side the nesting is on.
int CountArguments(const CMathNode* node)
{
    if (auto compound = dynamic_cast<const CCompoundNode*>(node))
        return CountArguments(compound->GetFirst()) + CountArguments(compound->GetSecond());
    return 1;
}

}  // namespace

int CFunctionCall::GetArgumentCount() const
{
    // A call without arguments has no node at all; the counting function would return 1 for a null
    // pointer.
    return m_arguments ? CountArguments(m_arguments.get()) : 0;
}
