/*
 * Checks a parsed expression and builds a typed tree from it. A visit takes its checked operands
 * from m_stack and pushes a new node that owns them, so operands have to be visited before the
 * operation that uses them. Once m_error is set, later visits return at once, which keeps the
 * first error and its position. After the walk, GetResult takes the last node, converts it to the
 * required type and makes it an array.
 */
#include "mathlang/eval/SyntaxCheckVisitor.h"

#include "MathStrings.h"
#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "mathlang/constants/MathConstant.h"
#include "mathlang/eval/ActiveCalculations.h"
#include "mathlang/functions/MathFunctionRegistry.h"
#include "mathlang/parse/UnitsList.h"

CChannel* FindExpressionChannel(CDataLayer* layer, const CQualifiedName& name)
{
    if (!layer) return nullptr;
    // The lookup that knows the running calculations comes first, then the details block and then
    // the setup sheet block, so a name found in both blocks means the details channel.
    if (CChannel* channel = GetActiveCalculations().FindChannel(layer, name)) return channel;
    CDataSource* source = layer->GetDataSource();
    if (!source) return nullptr;
    CChannel* found = nullptr;
    for (CChannelBlock* block : {source->GetDetailsChannelBlock(), source->GetSetupSheetChannelBlock()}) {
        if (block && block->FindChannel(name, &found)) return found;
    }
    return nullptr;
}

CSyntaxCheckVisitor::CSyntaxCheckVisitor(CDataLayer* layer, CChannelProfile* profile, CDataBlock* dataBlock)
    : m_layer(layer), m_profile(profile), m_dataBlock(dataBlock)
{
}

CSyntaxCheckVisitor::~CSyntaxCheckVisitor() = default;

std::unique_ptr<CMathNode> CSyntaxCheckVisitor::PopNode()
{
    // An empty stack is no error here. Callers treat the null as a missing operand and report it
    // with their own token.
    if (m_stack.empty()) return nullptr;
    std::unique_ptr<CMathNode> node = std::move(m_stack.back());
    m_stack.pop_back();
    return node;
}

void CSyntaxCheckVisitor::Report(int error, const MathToken& token)
{
    // The token's position and length tell where in the script the error lies. The error text is
    // left alone, so callers with more to say set it afterwards.
    m_error = error;
    m_position = token.position;
    m_length = token.length;
}

void CSyntaxCheckVisitor::ReportUnknownUnits(const MathToken& unitToken, IQuantity* quantity)
{
    Report(IDS_MATH_UNKNOWN_UNITS, unitToken);
    // The error id says that the unit is unknown, while the text comes from another resource and
    // lists the units that would be accepted.
    m_errorText.FormatResource(IDS_MATH_VALID_UNITS, ListQuantityUnits(quantity).c_str());
}

void CSyntaxCheckVisitor::VisitConstNode(CConstNode* node)
{
    if (m_error) return;
    CMathConstant* constant = node->ResolveConstant(m_profile, m_dataBlock);
    if (!constant) {
        Report(IDS_MATH_UNKNOWN_CONSTANT, node->GetToken());
        m_errorText.FormatResource(IDS_MATH_UNKNOWN_CONSTANT, FromUtf8(node->GetToken().text).c_str());
        return;
    }
    // A units text after a constant without a quantity has nothing to name.
    if (!node->HasKnownUnit()) {
        ReportUnknownUnits(node->GetUnitToken(), constant->GetQuantity());
        return;
    }
    auto copy = new CConstNode(*node);
    // Dimension 0 is a single value and 1 an array. A script that is just a constant is promoted
    // to an array in GetResult.
    copy->SetDimension(0);
    PushNode(copy);
}

void CSyntaxCheckVisitor::VisitLiteralNode(CLiteralNode* node)
{
    if (m_error) return;
    auto copy = new CLiteralNode(*node);
    copy->SetDimension(0);
    PushNode(copy);
}

void CSyntaxCheckVisitor::VisitChannelNode(CChannelNode* node)
{
    if (m_error) return;
    // One channel with a range of its own makes the whole expression range dependent; later visits
    // do not take the flag back.
    if (!m_rangeDependent && !node->GetRangeToken().text.empty()) m_rangeDependent = true;
    const CQualifiedName name(node->GetToken().text.c_str());
    CChannel* channel = FindExpressionChannel(m_layer, name);
    if (!channel) {
        // A name that only a running calculation holds is a reference back
        // into that calculation.
        const bool cyclic = m_layer && m_layer->FindChannel(name);
        Report(cyclic ? IDS_MATH_CYCLIC_REFERENCE : IDS_MATH_UNKNOWN_CHANNEL, node->GetToken());
        m_errorText.FormatResource(cyclic ? IDS_MATH_CYCLIC_REFERENCE : IDS_MATH_UNKNOWN_CHANNEL,
                                   FromUtf8(node->GetToken().text).c_str());
        return;
    }
    // Binding comes before the copy is made, so the typed tree carries the channel. The rate and
    // dependency visitors of the calculation read it from there.
    node->BindChannel(channel);
    if (!node->HasKnownUnit()) {
        CChannelDescriptor* descriptor = channel->GetDescriptor();
        ReportUnknownUnits(node->GetUnitToken(), descriptor ? descriptor->GetQuantity() : nullptr);
        return;
    }
    PushNode(new CChannelNode(*node));
}

void CSyntaxCheckVisitor::VisitUnaryOperation(CUnaryOperation* node)
{
    if (m_error) return;
    std::unique_ptr<CMathNode> operand = PopNode();
    // Unary operators accept exact matches and try no conversion. A missing operand takes the same
    // path as an unsuitable one.
    CMathFunctionDesc* function =
        operand ? GetMathFunctionRegistry()->FindOperatorOverload(node->GetOperator(), {operand->GetValueType()},
                                                                   kMatchExact)
                : nullptr;
    if (!function) {
        Report(IDS_MATH_UNARY_OPERAND, node->GetToken());
        return;
    }
    auto typed = new CUnaryOperation(node->GetOperator(), operand.release());
    typed->SetFunction(function);
    typed->SetTypeName(function->GetResultType().typeName);
    typed->SetDimension(function->GetResultType().dimension);
    PushNode(typed);
}

void CSyntaxCheckVisitor::VisitBinaryOperation(CBinaryOperation* node)
{
    if (m_error) return;
    // The right operand was pushed last and comes off first: for a - b the stack has b on top.
    // Swapping these lines would compute b - a.
    std::unique_ptr<CMathNode> right = PopNode();
    std::unique_ptr<CMathNode> left = PopNode();
    if (!left || !right) {
        Report(IDS_MATH_BINARY_OPERANDS, node->GetToken());
        return;
    }
    CMathFunctionRegistry* registry = GetMathFunctionRegistry();
    const MathValueTypeList types = {left->GetValueType(), right->GetValueType()};
    CMathFunctionDesc* function = registry->FindOperatorOverload(node->GetOperator(), types, kMatchExact);
    if (!function) {
        // Conversions are considered only after an exact match has failed, so operands that fit as
        // they are get no cast.
        function = registry->FindOperatorOverload(node->GetOperator(), types, kMatchImplicit);
        if (!function) {
            Report(IDS_MATH_BINARY_OPERANDS, node->GetToken());
            return;
        }
        std::unique_ptr<CMathNode>* operands[] = {&left, &right};
        for (int i = 0; i < 2; ++i) {
            std::unique_ptr<CMathNode>& operand = *operands[i];
            const std::string& wanted = function->GetArgumentType(i).typeName;
            // Only an operand whose type differs is converted. If the overload takes (X, X) and
            // the operands are X and Y, the left one stays as it is and the right one gets a cast
            // node.
            if (IsSameTypeName(operand->GetTypeName(), wanted)) continue;
            operand = ConvertNode(std::move(operand), wanted, true);
            if (!operand) {
                // ConvertNode sets the error id but knows no place in the script; reporting again
                // adds the operator's token.
                Report(IDS_MATH_CANNOT_CAST, node->GetToken());
                return;
            }
        }
    }
    auto typed = new CBinaryOperation(node->GetOperator(), left.release(), right.release());
    typed->SetFunction(function);
    typed->SetTypeName(function->GetResultType().typeName);
    typed->SetDimension(function->GetResultType().dimension);
    PushNode(typed);
}

void CSyntaxCheckVisitor::VisitFunctionCall(CFunctionCall* node)
{
    if (m_error) return;
    CMathFunctionRegistry* registry = GetMathFunctionRegistry();
    // The unknown name and the wrong argument count are told apart in two steps, so that the
    // second error can show the forms in which the function may be called.
    const MathPositionList named = registry->FindByName(node->GetName());
    if (named.empty()) {
        Report(IDS_MATH_UNKNOWN_FUNCTION, node->GetToken());
        return;
    }
    const int count = node->GetArgumentCount();
    MathPositionList candidates;
    for (int position : named) {
        if (registry->GetFunction(position)->GetArgumentCount() == count) candidates.push_back(position);
    }
    if (candidates.empty()) {
        Report(IDS_MATH_ARGUMENT_COUNT, node->GetToken());
        tstring forms;
        tstring description;
        registry->GetCallForms(node->GetName(), forms);
        registry->GetDescription(node->GetName(), description);
        m_errorText = forms + L"\n\n" + description;
        return;
    }
    std::vector<std::unique_ptr<CMathNode>> arguments(count);
    // Arguments come off the stack in reverse. For f(a, b, c) the first node popped is c and goes
    // to index 2, which restores the written order.
    for (int i = count - 1; i >= 0; --i) {
        arguments[i] = PopNode();
        if (!arguments[i]) {
            Report(IDS_MATH_ARGUMENT_TYPE, node->GetToken());
            return;
        }
    }
    MathValueTypeList types;
    for (const auto& argument : arguments) types.push_back(argument->GetValueType());
    CMathFunctionDesc* function = nullptr;
    int level = kMatchExact;
    // The levels go from strict to loose, and the first one that yields an overload wins. The loop
    // raises the level once more after a hit, which the decrement below undoes: a match at
    // kMatchExact leaves the loop one higher and is set back to kMatchExact.
    for (; level <= kMatchAnyConversion && !function; ++level) function = registry->SelectOverload(candidates, types, level);
    --level;
    if (!function) {
        Report(IDS_MATH_ARGUMENT_TYPE, node->GetToken());
        return;
    }
    if (!m_rangeDependent && function->GetCategory() == kMathCategoryFunction &&
        (function->GetLowFlags() & kMathRangeDependent))
        m_rangeDependent = true;
    if (level != kMatchExact) {
        for (int i = 0; i < count; ++i) {
            const std::string& wanted = function->GetArgumentType(i).typeName;
            if (IsSameTypeName(arguments[i]->GetTypeName(), wanted)) continue;
            // An overload found at the implicit level is reached with implicit conversions alone;
            // a looser level admits the others too.
            arguments[i] = ConvertNode(std::move(arguments[i]), wanted, level == kMatchImplicit);
            if (!arguments[i]) {
                Report(IDS_MATH_CANNOT_CAST, node->GetToken());
                return;
            }
        }
    }
    CMathNode* chain = nullptr;
    // The list becomes a left-leaning chain: a, b, c turns into ((a, b), c). One argument stands
    // alone, and a call without arguments gets a null chain.
    for (auto& argument : arguments) chain = chain ? new CCompoundNode(chain, argument.release()) : argument.release();
    auto typed = new CFunctionCall(node->GetName(), chain);
    typed->SetFunction(function);
    typed->SetTypeName(function->GetResultType().typeName);
    typed->SetDimension(function->GetResultType().dimension);
    PushNode(typed);
}

std::unique_ptr<CMathNode> CSyntaxCheckVisitor::ConvertNode(std::unique_ptr<CMathNode> node, const std::string& type,
                                                            bool implicitOnly)
{
    // The search depends on the dimension as well as the type name. The cast node then takes both
    // from the conversion's result, as later overload choices rely on them.
    CMathFunctionDesc* conversion =
        GetMathFunctionRegistry()->FindConversion(node->GetDimension(), node->GetTypeName(), type, implicitOnly);
    if (!conversion) {
        m_error = IDS_MATH_CANNOT_CAST;
        return nullptr;
    }
    auto cast = std::make_unique<CCastNode>(node.release());
    cast->SetFunction(conversion);
    cast->SetTypeName(conversion->GetResultType().typeName);
    cast->SetDimension(conversion->GetResultType().dimension);
    return cast;
}

std::unique_ptr<CMathNode> CSyntaxCheckVisitor::MakeArrayNode(std::unique_ptr<CMathNode> node)
{
    // The promotion has to fit the node's present type exactly. This is why GetResult converts the
    // type first and promotes afterwards.
    CMathFunctionDesc* promotion =
        GetMathFunctionRegistry()->FindCategoryOverload(kMathCategoryPromotion, {node->GetValueType()}, kMatchExact);
    if (!promotion) {
        m_error = IDS_MATH_UNKNOWN_DIMENSION;
        return nullptr;
    }
    auto array = std::make_unique<CArrayNode>(node.release());
    array->SetFunction(promotion);
    array->SetTypeName(promotion->GetResultType().typeName);
    array->SetDimension(promotion->GetResultType().dimension);
    return array;
}

int CSyntaxCheckVisitor::GetResult(const std::string& requiredType, std::unique_ptr<CMathNode>& root)
{
    // The root is emptied first, so it is null on each error return. The call takes the node off
    // the stack and is meant to be made once, after the walk.
    root.reset();
    if (m_error) return m_error;
    std::unique_ptr<CMathNode> node = PopNode();
    if (!node) {
        m_error = IDS_MATH_EMPTY_SCRIPT;
        return m_error;
    }
    if (!IsSameTypeName(node->GetTypeName(), requiredType)) {
        // The final conversion may use more than the implicit ones, because the required type is
        // set by the caller and not by the script.
        node = ConvertNode(std::move(node), requiredType, false);
        if (!node) {
            // The failure concerns the expression as a whole, so no token's position is given. The
            // id returned says so too, whereas m_error keeps the one set by ConvertNode.
            m_position = 0;
            m_length = -1;
            return IDS_MATH_CANNOT_CAST_EXPRESSION;
        }
    }
    if (node->GetDimension() != 1) {
        node = MakeArrayNode(std::move(node));
        if (!node) {
            m_position = 0;
            m_length = -1;
            return IDS_MATH_CANNOT_MAKE_ARRAY;
        }
    }
    root = std::move(node);
    return 0;
}
