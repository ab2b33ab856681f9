/*
 * Runs range scripts, short and extreme, and checks what they return, which variables they leave
 * and which functions they call. RunRangeScript gets a function table, a variable store and the
 * script; it returns what the variable result holds afterwards, so a script that does not set it
 * shows an older value or 0. RangeExprParse is also called alone, to look at its return code and
 * the statements it read. The bounds fixture puts a log into the shared application context, so
 * that a stopped script can be told from one that ran through.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "LogFileTestSupport.h"
#include "Mutations.h"
#include "core/AppContext.h"
#include "core/TextConversion.h"
#include "markers/ranges/RangeExprParser.h"
#include "markers/ranges/RangeExpressionEvaluator.h"
#include "markers/rules/VariableMgr.h"

namespace {

// Records its calls; returns the sum of its integer arguments plus 100.
class RecordingFunction : public CFunction {
public:
    // Keeps a reference to the caller's vector, so the vector must outlive the function; the tests
    // declare calls before the table that owns the function.
    RecordingFunction(const char* signature, std::vector<std::wstring>& calls) : CFunction(signature), m_calls(calls) {}
    int32_t Call(const std::vector<CFunctionArgument>& arguments) override
    {
        // Each argument becomes type=value; in the order received, so mix(5, 6, 7) with the types
        // i, r and m is logged as i=5;r=6;m=7; and returns 100 + 5 + 6 + 7 = 118.
        std::wstring call;
        int32_t sum = 100;
        for (const CFunctionArgument& a : arguments) {
            call += std::wstring(1, static_cast<wchar_t>(a.type)) + L"=";
            call += a.type == 's' ? std::wstring(*a.text) : std::to_wstring(a.value);
            call += L";";
            if (a.type != 's') sum += a.value;
        }
        m_calls.push_back(call);
        return sum;
    }

private:
    std::vector<std::wstring>& m_calls;
};

std::wstring Variable(CVariableMgr& variables, const wchar_t* name)
{
    tstring value;
    return variables.GetVariable(name, value) ? std::wstring(value) : L"<none>";
}

// An error does not undo the complete statements before it. In ab = 1; cd = ; result = 9; the
// first sets ab, the second breaks the parse and the third is not reached, so the result is 0 and
// ab is 1. A byte such as the * in ab = 1 * ; is passed over and is no error.
TEST(RangeScript, StatementsAssignmentsAndResults)
{
    struct Case {
        const char* what;
        const wchar_t* script;
        int32_t result;
        const wchar_t* ab;   // the variable ab afterwards
    } cases[] = {
        {"sums", L"ab = 2 + 3; result = ab - 1;", 4, L"5"},
        {"left to right", L"ab = 10 - 1 - 2; result = ab;", 7, L"7"},
        {"parentheses", L"ab = 10 - (1 - 2); result = ab;", 11, L"11"},
        {"empty script", L"", 0, L"<none>"},
        {"blanks and line ends only", L"  \r\n\t\n ", 0, L"<none>"},
        {"a single letter is skipped, so the statement starts with =", L"x = 1;", 0, L"<none>"},
        {"statements before a syntax error run", L"ab = 1; cd = ; result = 9;", 0, L"1"},
        {"an unfinished statement does not run", L"ab = 1", 0, L"<none>"},
        {"no unary minus", L"ab = -1;", 0, L"<none>"},
        {"subtraction instead", L"ab = 0 - 1; result = ab;", -1, L"-1"},
        {"no call without arguments", L"ab = 1; cd = ab(); ab = 2;", 0, L"1"},
        {"no assignment inside an expression", L"ab = (cd = 1);", 0, L"<none>"},
        {"a text with leading digits", L"result = \"12abc\";", 12, L"<none>"},
        {"a text without digits", L"result = \"abc\";", 0, L"<none>"},
        {"text plus number", L"ab = 1; cd = ab + \"2\"; result = cd;", 3, L"1"},
        {"keywords", L"ab = true + true; result = false + ab;", 2, L"2"},
        {"a name that begins with a keyword", L"true1 = 5; falsehood = 6; result = true1 + falsehood;", 11, L"<none>"},
        {"keywords have case", L"True = 3; result = True;", 3, L"<none>"},
        {"true is not a variable", L"true = 1; result = 4;", 0, L"<none>"},
        {"windows line ends", L"ab = 1;\r\nresult = ab + 1;\r\n", 2, L"1"},
        {"unknown bytes are skipped", L"ab = 1 * ; result = 5;", 5, L"1"},
        {"an unclosed quote is skipped", L"ab = \"1; result = 3;", 3, L"1"},
        {"strings span lines; an unclosed detail name is dropped", L"ab = \"a\nb$$'c\"; result = 1;", 1, L"a\nb$"},
        {"variables are substituted in strings", L"lap = 7; ab = \"$(lap) done\";", 0, L"7 done"},
        {"unknown variables read as 0", L"result = nothing + 2;", 2, L"<none>"},
        {"literals past 32 bits saturate", L"result = 99999999999;", INT_MAX, L"<none>"},
        {"sums wrap", L"ab = 2147483647 + 1; result = ab;", INT_MIN, L"-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case: result and ab live in it and would otherwise carry over to
        // the next script.
        CSimpleVariableMgr variables;
        EXPECT_EQ(RunRangeScript(nullptr, &variables, c.script), c.result);
        EXPECT_EQ(Variable(variables, L"ab"), c.ab);
    }
}

// The return code and the statement list are separate answers: on a syntax error the list still
// holds the statements completed before it. A statement counts once its semicolon is read, so ab =
// 1 alone gives none.
TEST(RangeScript, ParseResults)
{
    struct Case {
        const char* script;
        int result;
        size_t statements;
    } cases[] = {
        {"", ranges::kParseAccepted, 0},
        {"ab = 1; cd = ab - 1 - 2;", ranges::kParseAccepted, 2},
        {"ab = 1; cd = ;", ranges::kParseSyntaxError, 1},
        {"fn(ab, cd, ef);", ranges::kParseAccepted, 1},
        {"ab = 1", ranges::kParseSyntaxError, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<ranges::ExpressionPtr> statements;
        EXPECT_EQ(ranges::RangeExprParse(c.script, statements), c.result);
        EXPECT_EQ(statements.size(), c.statements);
    }
    // Argument lists nest to the left: f(a, b, c) is Compound(Compound(a, b), c).
    std::vector<ranges::ExpressionPtr> statements;
    ranges::RangeExprParse("fn(ab, cd, ef);", statements);
    auto* call = dynamic_cast<ranges::CFunctionExpression*>(statements.at(0).get());
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->GetName(), "fn");
    auto* outer = dynamic_cast<ranges::CCompoundExpression*>(call->GetArguments());
    ASSERT_NE(outer, nullptr);
    EXPECT_NE(dynamic_cast<ranges::CCompoundExpression*>(outer->GetFirst()), nullptr);
    EXPECT_EQ(dynamic_cast<ranges::CVariableExpression*>(outer->GetSecond())->GetName(), L"ef");

    // Deep nesting ends the parse instead of the stack; the statements
    // before it still count.
    std::string deep = "ab = 1; cd = " + std::string(50000, '(') + "1" + std::string(50000, ')') + ";";
    // Empties the list so that the count below is of this parse alone. The pointers call and outer
    // lead into the expressions dropped here and must not be used after this.
    statements.clear();
    EXPECT_EQ(ranges::RangeExprParse(deep, statements), ranges::kParseTooDeep);
    EXPECT_EQ(statements.size(), 1u);
}

// Scripts at the language's bounds, run with a log to tell what stopped
// them.
class RangeScriptBounds : public testing::Test {
protected:
    // The log goes into the application context, which outlives the test, so TearDown has to take
    // it out again before the fixture releases m_log.
    void SetUp() override { GetAppContext()->SetLogMgr(m_log.Get()); }
    void TearDown() override { GetAppContext()->SetLogMgr(nullptr); }

    platform::ComPtr<TestLogMgr> m_log = platform::MakeComObject<TestLogMgr>();
};

std::wstring Repeated(const std::wstring& part, size_t count)
{
    std::wstring text;
    for (size_t i = 0; i < count; ++i) text += part;
    return text;
}

// The parser's stack holds 10000 entries: one for its bottom, one for the
// statements read, one per symbol of the statement in progress. A group is
// one entry, a call two (its name and "("), "e + (" three.
TEST_F(RangeScriptBounds, NestingRunsUpToTheParsersStackAndIsReportedBeyond)
{
    std::vector<std::wstring> calls;
    CFunctionTable functions;
    functions["fn"] = std::make_unique<RecordingFunction>("i.i", calls);
    // At its deepest the groups script has on the stack the bottom, the statements read, result,
    // =, 9994 opening parentheses, 7 and the first closing one: 2 + 2 + 9994 + 2 = 10000. The
    // calls need 4 + 2 * 4996 + 2 = 9998, the sums 4 + 3 * 3331 + 2 = 9999. Each call adds 100 to
    // the 1 inside, each sum adds 1.
    struct Case {
        const char* what;
        std::wstring script;
        int32_t result;
    } cases[] = {
        {"groups", L"result = " + Repeated(L"(", 9994) + L"7" + Repeated(L")", 9994) + L";", 7},
        {"calls", L"result = " + Repeated(L"fn(", 4996) + L"1" + Repeated(L")", 4996) + L";", 1 + 100 * 4996},
        {"sums", L"result = " + Repeated(L"1 + (", 3331) + L"1" + Repeated(L")", 3331) + L";", 3332},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSimpleVariableMgr variables;
        EXPECT_EQ(RunRangeScript(&functions, &variables, c.script), c.result);
        EXPECT_EQ(m_log->messages.size(), 0u);
    }
    // One entry more: the script's first statement runs, the parse ends with
    // a message, and "result" keeps its value.
    CSimpleVariableMgr variables;
    // One more parenthesis than in the groups case brings the count to 10001. The statement in
    // front does not change that, because the statements read share one entry however many they
    // are.
    const std::wstring deeper = L"result = 3; ab = " + Repeated(L"(", 9995) + L"7" + Repeated(L")", 9995) + L";";
    std::vector<ranges::ExpressionPtr> statements;
    EXPECT_EQ(ranges::RangeExprParse(ToUtf8(deeper), statements), ranges::kParseTooDeep);
    EXPECT_EQ(RunRangeScript(&functions, &variables, deeper), 3);
    EXPECT_EQ(Variable(variables, L"ab"), L"<none>");
    ASSERT_EQ(m_log->messages.size(), 1u);
    EXPECT_EQ(m_log->messages[0].level, LogLevel::Error);
    EXPECT_NE(m_log->messages[0].text.find(L"parser stack overflow"), std::wstring::npos);
}

// Long chains need no more stack than short ones, to parse, to run and to
// free.
TEST_F(RangeScriptBounds, ChainsOfAnyLengthRun)
{
    CSimpleVariableMgr variables;
    EXPECT_EQ(RunRangeScript(nullptr, &variables, L"result = 1" + Repeated(L" + 1", 19999) + L";"), 20000);
    std::vector<std::wstring> calls;
    CFunctionTable functions;
    functions["fn"] = std::make_unique<RecordingFunction>("i.i", calls);
    // The signature i.i takes one integer, so of the 20000 arguments fn gets only the first, 5,
    // and returns 105.
    EXPECT_EQ(RunRangeScript(&functions, &variables, L"result = fn(5" + Repeated(L", 2", 19999) + L");"), 105);
    EXPECT_EQ(m_log->messages.size(), 0u);
}

// A variable doubled in every statement stops at the bound of a text, with
// a message, instead of growing for ever.
TEST_F(RangeScriptBounds, TextsGrowingPastTheirBoundStopTheScript)
{
    CSimpleVariableMgr variables;
    // Doubling two characters n times gives 2 to the power n + 1: the 15th doubling reaches 65536
    // and fits, the 16th would make 131072 and stops the script. The final result = 2 is then not
    // run and the result stays 1. The quoted text itself is short; only substitution makes it
    // grow.
    const std::wstring script =
        L"result = 1; ab = \"xy\";" + Repeated(L" ab = \"$(ab)$(ab)\";", 28) + L" result = 2;";
    EXPECT_EQ(RunRangeScript(nullptr, &variables, script), 1);
    tstring value;
    ASSERT_TRUE(variables.GetVariable(L"ab", value));
    EXPECT_EQ(value.size(), 65536u);   // the last doubling that fitted
    ASSERT_EQ(m_log->messages.size(), 1u);
    EXPECT_EQ(m_log->messages[0].text,
              L"A range script was stopped: the text \"$(ab)$(ab)\" grew past 65536 characters.");
}

// A long text read by every term of a sum, or by the arguments of calls
// inside calls, is not held once per term: memory stays with the script
// and one text, and texts waiting for their calls together stop the script
// at the bound of one text.
TEST_F(RangeScriptBounds, ALongTextReadByManyTermsIsHeldOnce)
{
    // One character doubled 16 times is 65536, exactly the bound, so this part runs without a
    // message and leaves result at 5.
    const std::wstring grow = L"ab = \"x\";" + Repeated(L" ab = \"$(ab)$(ab)\";", 16) + L" result = 5;";
    // The text of ab has no digits and counts as 0 in a sum, so the 2000 terms leave 1 + 1 = 2.
    const std::wstring sum = L"result = 1" + Repeated(L" + ab", 2000) + L" + 1;";
    std::vector<std::wstring> calls;
    CFunctionTable functions;
    functions["two"] = std::make_unique<RecordingFunction>("s,s.i", calls);
    // Already the innermost two(ab, ab) has two texts of 65536 characters waiting, together past
    // the bound, so the script stops and result keeps the 5 set by grow.
    const std::wstring nested = L"result = " + Repeated(L"two(ab, ", 2000) + L"ab" + Repeated(L")", 2000) + L";";
    struct Case {
        const char* what;
        const std::wstring& script;
        int32_t result;
        size_t messages;
    } cases[] = {
        {"a sum of many terms of a long text", sum, 2, 0},
        {"calls inside calls, each with the long text", nested, 5, 1},
    };
    for (const Case& c : cases) {
        CSimpleVariableMgr variables;
        m_log->messages.clear();
        EXPECT_EQ(RunRangeScript(&functions, &variables, grow + c.script), c.result) << c.what;
        EXPECT_EQ(m_log->messages.size(), c.messages) << c.what;
        const mutation::Cost cost = mutation::Measure(ToUtf8(c.script), [&](const std::string&) {
            CSimpleVariableMgr fresh;
            RunRangeScript(&functions, &fresh, grow + c.script);
        });
        // The long text is 64 Ki characters, 128 KiB: held a few times at most.
        EXPECT_LT(cost.peakBytes, 8u << 20) << c.what;
    }
    // Needs the case of nested calls to stay last: the list is cleared before each case, and the
    // sum logs nothing.
    EXPECT_EQ(m_log->messages.back().text, L"A range script was stopped: the text \"ab\" grew past 65536 characters.");
}

TEST(RangeScript, LongNamesAndStringsAreCut)
{
    CSimpleVariableMgr variables;
    const std::wstring longName(100, L'v');
    const std::wstring longText(100, L't');
    RunRangeScript(nullptr, &variables, longName + L" = \"" + longText + L"\";");
    EXPECT_EQ(Variable(variables, std::wstring(63, L'v').c_str()), std::wstring(63, L't'));
    // A multi-byte character across the cut is dropped whole.
    const std::wstring accented = std::wstring(62, L'a') + L"\u00e9\u00e9";
    // In UTF-8 the accented letter takes two bytes. After 62 bytes it would fill the 63rd and
    // 64th, past the cut at 63, so only the 62 plain letters remain.
    RunRangeScript(nullptr, &variables, L"ab = \"" + accented + L"\";");
    EXPECT_EQ(Variable(variables, L"ab"), std::wstring(62, L'a'));
}

TEST(RangeScript, FunctionCalls)
{
    struct Case {
        const char* what;
        const wchar_t* script;
        std::vector<std::wstring> calls;
        int32_t result;
    } cases[] = {
        {"arguments in signature order, the last evaluated first", L"ab = 1; cd = 2; result = two(ab, cd);",
         {L"s=1;s=2;"}, 0},
        {"integers, ranges and markers", L"result = mix(5, 6, 7);", {L"i=5;r=6;m=7;"}, 118},
        {"a handle passed through a variable", L"ab = mix(1, 2, 3); result = mix(0, ab, 0);",
         {L"i=1;r=2;m=3;", L"i=0;r=106;m=0;"}, 206},
        {"an unknown function runs nothing, not even its arguments", L"nosuch(mix(1, 2, 3)); result = 4;", {}, 4},
        {"too few arguments pop nothing and do not crash", L"result = mix(1);", {L"i=1;r=0;m=0;"}, 101},
        {"a call without a result leaves nothing", L"result = 8; none(3);", {L"i=3;"}, 8},
        {"a range does not pass as a marker", L"ab = mix(0, 0, 0); result = 9; rm(mix(0, 0, 0), 1);",
         {L"i=0;r=0;m=0;", L"i=0;r=0;m=0;", L"m=0;i=1;"}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::wstring> calls;
        CFunctionTable functions;
        // The argument types stand before the dot, the result type after it. The function two is
        // declared to return a text, and its 100 does not reach result, which reads 0; none has no
        // result type, so result keeps the 8 it had.
        functions["two"] = std::make_unique<RecordingFunction>("s,s.s", calls);
        functions["mix"] = std::make_unique<RecordingFunction>("i,r,m.r", calls);
        functions["none"] = std::make_unique<RecordingFunction>("i", calls);
        functions["rm"] = std::make_unique<RecordingFunction>("m,i.i", calls);
        CSimpleVariableMgr variables;
        EXPECT_EQ(RunRangeScript(&functions, &variables, c.script), c.result);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(RangeScript, ResultIsNotClearedBetweenScripts)
{
    CSimpleVariableMgr variables;
    // The result is read from the store after the run, so the second script, which sets only ab,
    // returns the 42 of the first. Without a store the result is 0, even for a script that sets it
    // to 1.
    EXPECT_EQ(RunRangeScript(nullptr, &variables, L"result = 42;"), 42);
    EXPECT_EQ(RunRangeScript(nullptr, &variables, L"ab = 1;"), 42);
    EXPECT_EQ(RunRangeScript(nullptr, nullptr, L"result = 1;"), 0);
}

TEST(RuleVariables, NamesChainsAndExpansion)
{
    CSimpleVariableMgr grandparent;
    CSimpleVariableMgr parent(&grandparent);
    CSimpleVariableMgr child(&parent);
    tstring value;

    EXPECT_TRUE(child.SetVariable(L"Count", L"3", true));
    EXPECT_TRUE(child.GetVariable(L"COUNT", value));
    EXPECT_EQ(value, L"3");
    // Only ASCII letters fold.
    child.SetVariable(L"\u00c9t\u00e9", L"1", true);
    EXPECT_FALSE(child.GetVariable(L"\u00e9t\u00e9", value));

    grandparent.SetVariable(L"lap", L"1", true);
    // The name is looked for through the parents, without regard to case, before a new variable is
    // made, so this changes the lap of the grandparent two levels up.
    EXPECT_TRUE(child.SetVariable(L"Lap", L"2", true));
    EXPECT_TRUE(grandparent.GetVariable(L"lap", value));
    EXPECT_EQ(value, L"2");
    EXPECT_FALSE(parent.SetVariable(L"nowhere", L"1", false));
    EXPECT_FALSE(child.GetVariable(L"nowhere", value));

    // The second parent is read but never set.
    CSimpleVariableMgr first;
    CSimpleVariableMgr second;
    second.SetVariable(L"shared", L"old", true);
    CSimpleVariableMgr both(&first, &second);
    EXPECT_TRUE(both.GetVariable(L"shared", value));
    EXPECT_EQ(value, L"old");
    // The new value hides the one in the second parent for later reads through both, while second
    // itself keeps old.
    EXPECT_TRUE(both.SetVariable(L"shared", L"new", true));
    second.GetVariable(L"shared", value);
    EXPECT_EQ(value, L"old");
    both.GetVariable(L"shared", value);
    EXPECT_EQ(value, L"new");

    CSimpleVariableMgr a;
    a.SetVariable(L"a", L"7", true);
    const struct {
        const wchar_t* text;
        const wchar_t* expanded;
    } expansions[] = {
        {L"Lap $(a)", L"Lap 7"}, {L"$$5", L"$5"}, {L"$x", L""}, {L"Lap $(a", L"Lap "}, {L"$(b)-", L"-"},
        {L"no dollar", L"no dollar"},
    };
    for (const auto& e : expansions) EXPECT_EQ(ExpandVariables(&a, e.text), e.expanded) << e.text;
}

}  // namespace
