/*
 * Runs small scripts whose outcome is an integer. RunRangeScript parses the text into statement
 * trees, hands each to the evaluator and finally reads the variable "result". The evaluator walks
 * a tree with its own stack of steps and keeps operands on a value stack: a node with operands is
 * visited once to schedule them and again to pop their values. Text that grows past a limit stops
 * the whole script, and every later statement with it.
 */
#include "markers/ranges/RangeExpressionEvaluator.h"

#include <climits>
#include <cwctype>

#include "core/AppContext.h"
#include "core/TextConversion.h"
#include "data/ChannelBlock.h"
#include "data/DetailChannel.h"
#include "markers/ranges/RangeExprParser.h"
#include "markers/rules/VariableMgr.h"

namespace ranges {

// Skips leading white space, takes one optional sign and reads digits up to the first other
// character: " -12abc" gives -12, and "abc" gives 0. Values out of range are clamped, not wrapped.
int32_t ReadDecimal(const tstring& text)
{
    const wchar_t* at = text.c_str();
    while (std::iswspace(*at)) ++at;
    bool negative = false;
    if (*at == L'+' || *at == L'-') negative = *at++ == L'-';
    long long value = 0;
    for (; *at >= L'0' && *at <= L'9'; ++at) {
        value = value * 10 + (*at - L'0');
        // Holding the value at 2147483648 keeps long numbers from overflowing, yet leaves the
        // lowest integer reachable: "-2147483648" is read exactly, while "2147483648" becomes
        // 2147483647 below.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int32_t>(value);
}

namespace {

tstring Decimal(int32_t value)
{
    tstring text;
    text.Format(L"%d", value);
    return text;
}

void LogScriptError(const tstring& text)
{
    IAppContext* context = GetAppContext();
    // The text goes in as an argument and not as the format, so percent signs that come from a
    // script are not read as inserts.
    if (ILogMgr* log = context ? context->GetLogMgr() : nullptr) log->Log(LogLevel::Error, L"%1!s!", text.c_str());
}

}  // namespace

// The stack must not be empty; the typed pops check that first. Only strings count towards
// m_textLength, so only they are taken off it.
CValue CValueStack::Pop()
{
    CValue top = std::move(m_values.back());
    m_values.pop_back();
    if (top.type == ValueType::String) m_textLength -= top.text.size();
    return top;
}

// An empty stack gives 0, so a missing argument reads as 0. Range and marker handles pass as plain
// numbers.
int32_t CValueStack::PopInteger()
{
    if (m_values.empty()) return 0;
    CValue top = Pop();
    return top.type == ValueType::String ? ReadDecimal(top.text) : top.value;
}

// A marker handle gives 0, so it cannot be mistaken for a range; integers and text that holds a
// number are accepted.
int32_t CValueStack::PopRange()
{
    if (m_values.empty()) return 0;
    CValue top = Pop();
    if (top.type == ValueType::String) return ReadDecimal(top.text);
    return top.type == ValueType::Marker ? 0 : top.value;
}

int32_t CValueStack::PopMarker()
{
    if (m_values.empty()) return 0;
    CValue top = Pop();
    if (top.type == ValueType::String) return ReadDecimal(top.text);
    return top.type == ValueType::Range ? 0 : top.value;
}

// Integers and handles become decimal text, which is how a handle survives being stored in a
// variable.
tstring CValueStack::PopString()
{
    if (m_values.empty()) return tstring();
    CValue top = Pop();
    return top.type == ValueType::String ? std::move(top.text) : Decimal(top.value);
}

// The explicit stack keeps deeply nested scripts from using up the call stack.
void CRangeExpressionEvaluator::Run(CExpression& statement)
{
    if (m_stopped) return;
    m_steps.push_back({&statement, false, false});
    while (!m_steps.empty() && !m_stopped) {
        // A copy, because the visit may push new steps and move the vector's storage.
        const Step step = m_steps.back();
        m_steps.pop_back();
        m_operandsDone = step.operandsDone;
        m_numberWanted = step.numberWanted;
        step.node->Accept(*this);
    }
    // A stopped script leaves steps behind that point at nodes the caller frees after this call.
    m_steps.clear();
}

// On the first visit this queues the operands above a second visit of the node and returns true,
// and the caller must then return at once. On the second visit it returns false, with the
// operands' values on the stack. The first operand listed runs first, so its value lies deepest.
bool CRangeExpressionEvaluator::ScheduleOperands(CExpression& node, std::initializer_list<CExpression*> operands,
                                                 bool numbers)
{
    if (m_operandsDone) return false;
    // The node's own m_numberWanted is saved with the step, since its operands run with another
    // setting in between.
    m_steps.push_back({&node, true, m_numberWanted});
    // The first to run goes on top.
    for (auto operand = operands.end(); operand != operands.begin();) {
        --operand;
        if (*operand) m_steps.push_back({*operand, false, numbers});
    }
    return true;
}

void CRangeExpressionEvaluator::StopForText(const tstring& given)
{
    LogScriptError(FormatString(L"A range script was stopped: the text \"%s\" grew past %u characters.", given.c_str(),
                                static_cast<unsigned>(kMaxExpandedText)));
    m_stopped = true;
}

// Where a number is wanted the text is converted at once, so operands of + and - never count
// towards the text limit.
void CRangeExpressionEvaluator::PushText(const tstring& text, const tstring& given)
{
    if (m_numberWanted) {
        m_stack.PushInteger(ReadDecimal(text));
        return;
    }
    // Every text waiting for its call (the arguments of calls inside calls)
    // counts: together they may hold no more than one text may.
    if (m_stack.GetTextLength() + text.size() > kMaxExpandedText) {
        StopForText(given);
        return;
    }
    m_stack.PushString(text);
}

// Without a function table every name is unknown. The table keeps ownership of the function
// returned.
CFunction* CRangeExpressionEvaluator::FindFunction(const std::string& name) const
{
    if (!m_functions) return nullptr;
    auto found = m_functions->find(name);
    return found == m_functions->end() ? nullptr : found->second.get();
}

void CRangeExpressionEvaluator::VisitInteger(CIntegerExpression& node)
{
    m_stack.PushInteger(node.GetValue());
}

void CRangeExpressionEvaluator::VisitString(CStringExpression& node)
{
    bool cut = false;
    // Variables are expanded before channel names, so the value of a variable can supply a quoted
    // name that is then looked up.
    const tstring expanded = ExpandVariables(m_variables, node.GetText(), &cut);
    if (cut) {
        StopForText(node.GetText());
        return;
    }
    PushText(ExpandDetailChannels(expanded, m_channels), node.GetText());
}

void CRangeExpressionEvaluator::VisitBinaryOp(CBinaryOpExpression& node)
{
    // The right side runs first, which leaves the left one on top. For 7 - 2 the stack holds 2,
    // then 7; a pops 7, b pops 2, and the result is 5.
    if (ScheduleOperands(node, {node.GetRight(), node.GetLeft()}, true)) return;
    // Wrapping, as the machine's 32-bit arithmetic does.
    const uint32_t a = static_cast<uint32_t>(m_stack.PopInteger());
    const uint32_t b = static_cast<uint32_t>(m_stack.PopInteger());
    int32_t result = 0;
    if (node.GetOperator() == '+') result = static_cast<int32_t>(a + b);
    if (node.GetOperator() == '-') result = static_cast<int32_t>(a - b);
    m_stack.PushInteger(result);
}

void CRangeExpressionEvaluator::VisitFunction(CFunctionExpression& node)
{
    // An unknown function runs nothing, not even its arguments.
    CFunction* function = FindFunction(node.GetName());
    // Nothing is pushed either, so an enclosing call that finds the stack empty gets 0 or empty
    // text.
    if (!function) return;
    if (ScheduleOperands(node, {node.GetArguments()})) return;

    std::vector<tstring> texts;
    const std::string& signature = function->GetSignature();
    texts.reserve(signature.size());   // the arguments point into it
    std::vector<CFunctionArgument> arguments;
    char resultType = 'v';
    // Each letter before the dot pops one argument, the first from the top of the stack, and the
    // letter after the dot gives the type of the result. "s,s.r" pops two texts, skips the comma
    // and pushes a range handle.
    for (size_t i = 0; i < signature.size(); ++i) {
        const char letter = signature[i];
        if (letter == '.') {
            if (i + 1 < signature.size()) resultType = signature[i + 1];
            break;
        }
        switch (letter) {
        case 'i': arguments.push_back({'i', m_stack.PopInteger()}); break;
        case 'r': arguments.push_back({'r', m_stack.PopRange()}); break;
        case 'm': arguments.push_back({'m', m_stack.PopMarker()}); break;
        case 's':
            texts.push_back(m_stack.PopString());
            arguments.push_back({'s', 0, &texts.back()});
            break;
        default: break;
        }
    }
    const int32_t result = function->Call(arguments);
    // With the type still 'v' the returned number is dropped and the stack stays as it is.
    switch (resultType) {
    case 'i': m_stack.PushInteger(result); break;
    case 'r': m_stack.PushRange(result); break;
    case 'm': m_stack.PushMarker(result); break;
    default: break;
    }
}

// An unknown variable counts as empty text. The value is pushed without expanding quoted names in
// it.
void CRangeExpressionEvaluator::VisitVariable(CVariableExpression& node)
{
    tstring value;
    if (!m_variables || !m_variables->GetVariable(node.GetName(), value)) value.clear();
    PushText(value, node.GetName());
}

void CRangeExpressionEvaluator::VisitAssignment(CAssignmentExpression& node)
{
    if (ScheduleOperands(node, {node.GetValue()})) return;
    // Values are stored as text whatever their type was, and an assignment pushes nothing.
    const tstring value = m_stack.PopString();
    if (m_variables) m_variables->SetVariable(node.GetName(), value, true);
}

void CRangeExpressionEvaluator::VisitCompound(CCompoundExpression& node)
{
    // The second part runs before the first, so the first part's value ends on top, where
    // VisitFunction expects the first argument.
    ScheduleOperands(node, {node.GetSecond(), node.GetFirst()});
}

int32_t CRangeExpressionEvaluator::GetResult()
{
    tstring value;
    if (!m_variables || !m_variables->GetVariable(L"result", value)) return 0;
    return ReadDecimal(value);
}

}  // namespace ranges

// The variables belong to the caller and are not cleared here, so "result" keeps an earlier value
// when the script does not set it.
int32_t RunRangeScript(const CFunctionTable* functions, CVariableMgr* variables, CChannelBlock* channels,
                       const tstring& script)
{
    std::vector<ranges::ExpressionPtr> statements;
    if (ranges::RangeExprParse(ToUtf8(script), statements) == ranges::kParseTooDeep) {
        ranges::LogScriptError(FormatString(
            L"A range script nests deeper than its parser allows (%u stack entries): parser stack overflow. "
            L"Only the statements before that point were run.",
            static_cast<unsigned>(ranges::kMaxParserStack)));
    }
    ranges::CRangeExpressionEvaluator evaluator(functions, variables, channels);
    for (ranges::ExpressionPtr& statement : statements) {
        evaluator.Run(*statement);
        // Run has dropped its steps by now, so the tree can go before the next statement runs.
        statement.reset();
    }
    return evaluator.GetResult();
}

int32_t RunRangeScript(const CFunctionTable* functions, CVariableMgr* variables, const tstring& script)
{
    return RunRangeScript(functions, variables, nullptr, script);
}

// Replaces each name in single quotes by the formatted value of that detail channel. If Venue
// holds North, "At 'Venue' now" becomes "At North now". A name that is unknown, or belongs to
// another kind of channel, leaves nothing behind. Inserted values are not scanned again.
tstring ExpandDetailChannels(const tstring& text, CChannelBlock* channels)
{
    tstring result;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find(L'\'', at);
        if (open == tstring::npos) {
            result += text.substr(at);
            break;
        }
        result += text.substr(at, open - at);
        const size_t close = text.find(L'\'', open + 1);
        if (close == tstring::npos) break;   // an unterminated name is dropped
        const tstring name = text.substr(open + 1, close - open - 1);
        CChannel* channel = nullptr;
        CQualifiedName id;
        id.SetW(name);
        if (channels && channels->FindChannel(id, &channel)) {
            if (auto* detail = dynamic_cast<CDetailChannel*>(channel)) {
                tstring value;
                detail->FormatValue(value);
                result += value;
            }
        }
        at = close + 1;
    }
    return result;
}
