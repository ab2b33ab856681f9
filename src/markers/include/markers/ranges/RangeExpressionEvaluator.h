#pragma once
// Runs the statements of a range-expression script over a stack of typed
// operands: variables through a rule's variable manager, calls through a
// function table, variables and detail channels substituted into string
// literals. Scripts fail soft; only a script that nests past the parser's
// stack or grows a text past its bound is reported, to the log, and a text
// grown too long stops the script.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/tstring.h"
#include "markers/ranges/RangeExpression.h"
#include "markers/ranges/RangeFunction.h"

class CChannelBlock;
class CVariableMgr;

namespace ranges {

enum class ValueType { Range = 0, Marker = 1, Integer = 2, String = 3 };

struct CValue {
    ValueType type;
    int32_t value = 0;
    tstring text;
};

// Pops from an empty stack give 0 or the empty text.
class CValueStack {
public:
    void PushInteger(int32_t value) { m_values.push_back({ValueType::Integer, value, {}}); }
    void PushString(const tstring& text)
    {
        m_textLength += text.size();
        m_values.push_back({ValueType::String, 0, text});
    }
    void PushRange(int32_t handle) { m_values.push_back({ValueType::Range, handle, {}}); }
    void PushMarker(int32_t handle) { m_values.push_back({ValueType::Marker, handle, {}}); }
    int32_t PopInteger();
    int32_t PopRange();
    int32_t PopMarker();
    tstring PopString();
    size_t GetSize() const { return m_values.size(); }
    // The characters of all the texts held.
    size_t GetTextLength() const { return m_textLength; }

private:
    CValue Pop();

    std::vector<CValue> m_values;
    size_t m_textLength = 0;
};

// Optional blanks, an optional sign and digits; 0 without digits.
int32_t ReadDecimal(const tstring& text);

// Walks a statement with a stack of its own instead of the thread's, so that
// a tree of any depth runs: a node with operands is met once before them,
// when it schedules them, and once after them, when it takes their values.
class CRangeExpressionEvaluator : private CExpressionAction {
public:
    CRangeExpressionEvaluator(const CFunctionTable* functions, CVariableMgr* variables, CChannelBlock* channels)
        : m_functions(functions), m_variables(variables), m_channels(channels) {}

    // Runs one statement; nothing once the script was stopped.
    void Run(CExpression& statement);
    bool IsStopped() const { return m_stopped; }

    // The variable "result" read as a decimal integer; 0 when unknown.
    int32_t GetResult();
    const CValueStack& GetStack() const { return m_stack; }

private:
    struct Step {
        CExpression* node;
        bool operandsDone;
        bool numberWanted;   // an operand of a sum: its text is read as a number at once
    };

    void VisitInteger(CIntegerExpression& node) override;
    void VisitString(CStringExpression& node) override;
    void VisitBinaryOp(CBinaryOpExpression& node) override;
    void VisitFunction(CFunctionExpression& node) override;
    void VisitVariable(CVariableExpression& node) override;
    void VisitAssignment(CAssignmentExpression& node) override;
    void VisitCompound(CCompoundExpression& node) override;

    // Before the node's operands: schedules the node, then the operands to
    // run in the order given. True when that was done now.
    bool ScheduleOperands(CExpression& node, std::initializer_list<CExpression*> operands, bool numbers = false);
    // A text as the value of an operand: a number where one is wanted, else
    // the text, unless the texts held would pass their bound (then the
    // script stops, naming what it was given).
    void PushText(const tstring& text, const tstring& given);
    void StopForText(const tstring& given);
    CFunction* FindFunction(const std::string& name) const;

    CValueStack m_stack;
    std::vector<Step> m_steps;
    bool m_operandsDone = false;   // of the node being visited
    bool m_numberWanted = false;   // of the node being visited
    bool m_stopped = false;
    const CFunctionTable* m_functions;   // not owned; may be null
    CVariableMgr* m_variables;           // not owned; may be null
    CChannelBlock* m_channels;           // not owned; may be null
};

}  // namespace ranges

// Parses and runs the script, statement by statement (those completed before
// a syntax error still run), and returns the integer value of "result".
int32_t RunRangeScript(const CFunctionTable* functions, CVariableMgr* variables, CChannelBlock* channels,
                       const tstring& script);
int32_t RunRangeScript(const CFunctionTable* functions, CVariableMgr* variables, const tstring& script);

// Replaces each name between apostrophes by the value text of the detail
// channel of that name in the block; nothing when the block or the detail
// is missing. An unterminated name is dropped.
tstring ExpandDetailChannels(const tstring& text, CChannelBlock* channels);
