// Scripts through the whole parse protocol: the trees of valid scripts and
// the message, position and length of every kind of fault.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "MathTestFixture.h"
#include "TreePrinter.h"
#include "core/TextConversion.h"
#include "data/DataLayer.h"
#include "mathlang/functions/MathFunctionRegistry.h"
#include "mathlang/parse/MathParseState.h"

namespace {

// Each test gets its own MathWorld, whose profile and data block supply the names that quoted
// references such as 'Speed' and 'Gear' are looked up in. Parse sends one script through
// ParseMathScript, and the outcome carries the tree together with the error id, its place and the
// hints.
class MathParser : public ::testing::Test {
protected:
    MathParseOutcome Parse(const std::string& script) { return ParseMathScript(script.c_str(), m_world.Profile(), m_world.Block()); }

    MathWorld m_world;
};

// A valid script and the text that TreePrinter must give for its tree.
struct TreeCase {
    const char* script;
    const char* tree;
};

// Trees print with the operator first, and a second pair of parentheses marks a group node. Equal
// operators group to the left, power included: 2^3^2 is (2^3)^2 = 64, not 512. Unary minus binds
// looser than power, so -2^2 is -(2^2) = -4, and unary plus leaves no node. The bitwise & binds
// looser than ==. Constants are found whatever their case but print as written, and a Next: prefix
// is dropped from them.
const TreeCase kTreeCases[] = {
    {"1 + 2 * 3", "(op_add 1 (op_mul 2 3))"},
    {"1 * 2 + 3", "(op_add (op_mul 1 2) 3)"},
    {"-2^2", "(op_uminus (op_power 2 2))"},
    {"2^3^2", "(op_power (op_power 2 3) 2)"},
    {"1 < 2 < 3", "(op_lt (op_lt 1 2) 3)"},
    {"'Speed' & 'Rpm' == 'Gear'", "(op_band chan:'Speed' (op_eq chan:'Rpm' const:'Gear'))"},
    {"1 || 2 && 3 | 4 xor 5 & 6 != 7 >= 8 - 9 / 10",
     "(op_or 1 (op_and 2 (op_bor 3 (op_bxor 4 (op_band 5 (op_ne 6 (op_ge 7 (op_sub 8 (op_div 9 10)))))))))"},
    {"1 OR 2 AND 3 BOR 4 XOR 5 BAND 6 NEQ 7 GTE 8", "(op_or 1 (op_and 2 (op_bor 3 (op_bxor 4 (op_band 5 (op_ne 6 (op_ge 7 8)))))))"},
    {"1 - 2 - 3", "(op_sub (op_sub 1 2) 3)"},
    {"8 / 4 / 2", "(op_div (op_div 8 4) 2)"},
    {"1 eq 2 neq 3", "(op_ne (op_eq 1 2) 3)"},
    {"1 lt 2 gte 3 > 4 <= 5", "(op_le (op_gt (op_ge (op_lt 1 2) 3) 4) 5)"},
    {"+1", "1"},
    {"- - 1", "(op_uminus (op_uminus 1))"},
    {"!~1", "(op_not (op_bnot 1))"},
    {"not 1 and NOT 0", "(op_and (op_not 1) (op_not 0))"},
    {"bnot 1 ^ 2", "(op_bnot (op_power 1 2))"},
    {"2*-1", "(op_mul 2 (op_uminus 1))"},
    {"2^(-1)", "(op_power 2 ((op_uminus 1)))"},
    {"f()", "call:f()"},
    {"f(1, 2, 3)", "call:f(1, 2, 3)"},
    {"sqrt('Speed'[m/s] * 2)", "call:sqrt((op_mul chan:'Speed'[m/s] 2))"},
    {"a.b(1)", "call:a.b(1)"},
    {"a . b . c(1)", "call:a.b.c(1)"},
    {"f(g(1), h())", "call:f(call:g(1), call:h())"},
    {"Next:'Speed'[km/h]", "chan:Next:'Speed'[km/h]"},
    {"Previous:'Wheel Speed FL'", "chan:Previous:'Wheel Speed FL'"},
    {"'Block:Qualified'", "chan:'Block:Qualified'"},
    {"('Speed' - 'Rpm') / 2.5", "(op_div ((op_sub chan:'Speed' chan:'Rpm')) 2.5)"},
    {"\"text\" == \"\"", "(op_eq \"text\" \"\")"},
    {"'Gear'[mm]", "const:'Gear'[mm]"},
    {"'GEAR'", "const:'GEAR'"},
    {"Next:'Gear'", "const:'Gear'"},
    {"'Child' + 'Global'", "(op_add const:'Child' const:'Global')"},
    {"'Both'", "chan:'Both'"},
    {"'Speed'[]", "chan:'Speed'[]"},
    {".5 + 1.25", "(op_add .5 1.25)"},
    {"  1\n+\t2  ", "(op_add 1 2)"},
};

TEST_F(MathParser, BuildsTreesWithTheLanguagePrecedence)
{
    for (const TreeCase& test : kTreeCases) {
        // Names the script in a failure message, since all rows share the same checks.
        SCOPED_TRACE(test.script);
        MathParseOutcome outcome = Parse(test.script);
        EXPECT_EQ(outcome.errorId, 0) << ToUtf8(outcome.errorText);
        EXPECT_EQ(TreePrinter::Print(outcome.tree.get()), test.tree);
    }
}

TEST_F(MathParser, AcceptsAnEmptyScriptWithoutATree)
{
    for (const char* script : {"", "   ", "\r\n\t"}) {
        MathParseOutcome outcome = Parse(script);
        EXPECT_EQ(outcome.errorId, 0);
        // Blank scripts give a null tree with error 0, so a null tree alone does not mean a fault.
        EXPECT_EQ(outcome.tree, nullptr);
    }
}

// The position counts from 0 and the length covers the marked text: in 'Speed' 'Rpm' the second
// name stands at 8 and is 5 long with its quotes.
struct ErrorCase {
    const char* script;
    int id;
    int position;
    int length;
};

// The place depends on the fault. An operator without a right operand is marked itself, as in "1
// +". An unclosed parenthesis marks its opener: in "1 + (2 * (3)" the inner pair closes, so 4 is
// reported. An open quote runs to the end of the script: "1 + 'Speed + 2" has 14 characters, so 10
// remain from position 4. An unknown name is marked with its quotes but without its prefix. A
// dotted function name counts as joined, so "a . b" has length 3.
const ErrorCase kErrorCases[] = {
    {"1 2", 3023, 2, 1},
    {"1 <", 3023, 2, 1},
    {"(1 <", 3023, 3, 1},
    {"-", 3023, 0, 1},
    {"(", 3023, 0, 1},
    {")", 3023, 0, 1},
    {"'Speed' 'Rpm'", 3023, 8, 5},
    {"f(1)(2)", 3023, 4, 1},
    {"1[m]", 3023, 1, 3},
    {"f(1))", 3023, 4, 1},
    {"'Speed'[m][n]", 3023, 10, 3},
    {"('Speed')[m]", 3023, 9, 3},
    {"f(x)[m]", 3021, 2, 1},
    {"f(1)[m]", 3023, 4, 3},
    // Consistent states only reduce without a lookahead: these reach the
    // error rule of the construct they stand in.
    {"1 + 2 3", 3015, 2, 1},
    {"(1 2)", 3023, 3, 1},
    {"f(1 2)", 3022, 0, 1},
    {"1 +", 3015, 2, 1},
    {"1 *", 3015, 2, 1},
    {"1 /", 3015, 2, 1},
    {"1 -", 3015, 2, 1},
    {"1 ^", 3015, 2, 1},
    {"2^-1", 3015, 1, 1},
    {"1 ==", 3015, 2, 2},
    {"1 !=", 3015, 2, 2},
    {"1 xor", 3015, 2, 3},
    {"1 &&", 3015, 2, 2},
    {"1 ||", 3015, 2, 2},
    {"1 &", 3015, 2, 1},
    {"1 |", 3015, 2, 1},
    {"1 !", 3016, 2, 1},
    {"1 ~ 2", 3016, 2, 1},
    {"'Speed'!", 3016, 7, 1},
    {"(1 + 2", 3013, 0, 1},
    {"((1)", 3013, 0, 1},
    {"1 + (2 * (3)", 3013, 4, 1},
    {"'Speed' [", 3014, 8, 1},
    {"'Speed'[x", 3014, 7, 1},
    {"'nosuchname'", 3008, 0, 12},
    {"1 + Next:'nosuch'", 3008, 9, 8},
    {"'Speed", 3009, 0, 6},
    {"1 + 'Speed + 2", 3009, 4, 10},
    {"f(", 3022, 0, 1},
    {"f(1", 3022, 0, 1},
    {"f(,a)", 3022, 0, 1},
    {"f((1)", 3022, 0, 1},
    {"f(1 <", 3022, 0, 1},
    {"f(1,", 3022, 3, 1},
    {"grp.fn(", 3022, 0, 6},
    {"a", 3021, 0, 1},
    {"a.b", 3021, 0, 3},
    {"a . b", 3021, 0, 3},
    {"f a", 3021, 0, 1},
    {"f(a,)", 3021, 2, 1},
    {"Next:Prev:'Speed'", 3021, 0, 4},
    {"a.", 3003, 0, 1},
    {"a..b", 3003, 0, 1},
    {"a.b.", 3003, 0, 3},
    {"1 $ 2", 3010, 2, 1},
    {"1 = 2", 3010, 2, 1},
    {"#", 3010, 0, 1},
    {"\"open", 3010, 0, 1},
    // The error after an unknown character stays at that character.
    {"1 + $", 3010, 4, 1},
    {"f(1, @", 3010, 5, 1},
    // A quoted name is looked up before the token after it is read.
    {"'nosuch' $", 3008, 0, 8},
};

TEST_F(MathParser, ReportsEachFaultWithItsMessageAndPlace)
{
    for (const ErrorCase& test : kErrorCases) {
        SCOPED_TRACE(test.script);
        MathParseOutcome outcome = Parse(test.script);
        EXPECT_EQ(outcome.errorId, test.id);
        EXPECT_EQ(outcome.position, test.position);
        EXPECT_EQ(outcome.length, test.length);
        // The text of 3008 contains the name that was not found, so it cannot equal the plain
        // string from the table.
        if (test.id != 3008) {
            EXPECT_EQ(outcome.errorText, LoadResourceString(test.id));
        }
        // After an unknown character the expression read before it may be kept, so the tree is
        // left unchecked for 3010.
        if (test.id != 3010) {
            EXPECT_EQ(outcome.tree, nullptr);
        }
    }
}

TEST_F(MathParser, ErrorTextsComeFromTheStringTable)
{
    struct TextCase {
        const char* script;
        const wchar_t* text;
    };
    // The texts are spelled out here, while the test above compares them with the table they are
    // loaded from and would not notice a changed string. The accented name is UTF-8 in the script,
    // two bytes for each é, and must arrive in the message as single wide characters.
    const TextCase cases[] = {
        {"1 2", L"Incomplete expression."},
        {"1 +", L"Missing expression."},
        {"1 !", L"Expecting binary operator."},
        {"(1", L"Mismatched parentheses."},
        {"'Speed'[", L"Incomplete units."},
        {"'no such'", L"Unknown channel or constant 'no such'."},
        {"'\xC3\xA9t\xC3\xA9'", L"Unknown channel or constant '\u00e9t\u00e9'."},
        {"'Speed", L"Unterminated channel or constant quote"},
        {"f(", L"Missing function arguments or missing parenthesis."},
        {"f", L"Incomplete function or missing parenthesis."},
        {"f.", L"Unknown function."},
        {"1 ? 2", L"Unknown characters."},
    };
    for (const TextCase& test : cases) {
        SCOPED_TRACE(test.script);
        EXPECT_EQ(Parse(test.script).errorText, tstring(test.text));
    }
}

TEST_F(MathParser, KeepsTheExpressionBeforeAnUnknownCharacter)
{
    MathParseOutcome outcome = Parse("1 $ 2");
    EXPECT_EQ(outcome.errorId, 3010);
    // The outcome has both an error and a tree here, so a caller must look at the error id before
    // using the tree.
    EXPECT_EQ(TreePrinter::Print(outcome.tree.get()), "1");
}

TEST_F(MathParser, PlacesNodesAtTheirTokens)
{
    MathParseOutcome outcome = Parse("f(1, 2, 3) + ('Speed')");
    ASSERT_EQ(outcome.errorId, 0);
    // The node pointers below are borrowed from outcome.tree and are good only while outcome
    // lives.
    auto sum = dynamic_cast<CBinaryOperation*>(outcome.tree.get());
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->GetToken().position, 11);
    EXPECT_EQ(sum->GetToken().text, "+");
    auto call = dynamic_cast<CFunctionCall*>(sum->GetLeft());
    ASSERT_NE(call, nullptr);
    // Three arguments, though the list consists of two nested compound nodes with two children
    // each.
    EXPECT_EQ(call->GetArgumentCount(), 3);
    EXPECT_EQ(call->GetToken().position, 0);
    EXPECT_EQ(call->GetToken().length, 1);
    // A call's token keeps the place of the name but not its text; the name itself comes from
    // GetName.
    EXPECT_EQ(call->GetToken().text, "");
    // The list grows to the left: ((1, 2), 3), each comma its node's token.
    auto outer = dynamic_cast<CCompoundNode*>(call->GetArguments());
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->GetToken().position, 6);
    auto inner = dynamic_cast<CCompoundNode*>(outer->GetFirst());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetToken().position, 3);
    EXPECT_EQ(outer->GetSecond()->GetToken().text, "3");
    auto group = dynamic_cast<CGroupNode*>(sum->GetRight());
    ASSERT_NE(group, nullptr);
    // A group takes the place of its opening parenthesis, and the reference inside it starts one
    // further on.
    EXPECT_EQ(group->GetToken().position, 13);
    auto channel = dynamic_cast<CChannelNode*>(group->GetChild());
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->GetToken().position, 14);
    // The length includes both quotes: five letters and two quotes make 7.
    EXPECT_EQ(channel->GetToken().length, 7);
}

TEST_F(MathParser, TypesLiteralsAndReferences)
{
    struct TypeCase {
        const char* script;
        const char* typeName;
        int dimension;
    };
    // Dimension 0 is a single value and 1 an array, so the constant 'Gear' has 0 and the channel
    // 'Speed' has 1. This test registers no f, yet the call parses and counts as a Float array.
    const TypeCase cases[] = {
        {"1", "Vexlo.Integer", 0}, {"1.5", "Vexlo.Float", 0}, {"\"s\"", "Vexlo.String", 0},
        {"'Gear'", "Vexlo.Float", 0}, {"'Speed'", "Vexlo.Float", 1}, {"f()", "Vexlo.Float", 1},
    };
    for (const TypeCase& test : cases) {
        SCOPED_TRACE(test.script);
        MathParseOutcome outcome = Parse(test.script);
        ASSERT_NE(outcome.tree, nullptr);
        EXPECT_EQ(outcome.tree->GetTypeName(), test.typeName);
        EXPECT_EQ(outcome.tree->GetDimension(), test.dimension);
    }
    MathParseOutcome call = Parse("a . b(1)");
    auto node = dynamic_cast<CFunctionCall*>(call.tree.get());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetName(), "a.b");
    // The length is that of the joined name a.b, not of the five characters that "a . b" takes in
    // the script.
    EXPECT_EQ(node->GetToken().length, 3);
}

TEST_F(MathParser, ListsTheUnitsOfTheReferenceForIncompleteUnits)
{
    EXPECT_EQ(Parse("'Speed'[").unitsHint, tstring(L"[km/h], [m/s], [mph]"));
    // The hint is also given when something other than a unit follows the bracket.
    EXPECT_EQ(Parse("'Gear' [ 1").unitsHint, tstring(L"[m], [mm]"));
    // A channel without a unit has no hint, and no hint outlives its parse.
    EXPECT_EQ(Parse("'Rpm'[").unitsHint, tstring());
    EXPECT_EQ(Parse("1 +").unitsHint, tstring());
}

TEST_F(MathParser, OffersTheHelpOfTheFunctionBeingCalled)
{
    // The registry is shared by the whole program, so the functions added here must be removed at
    // the end, or other tests would find them.
    CMathFunctionRegistry* registry = GetMathFunctionRegistry();
    const MathArgumentList one = {{{"Vexlo.Float", 0}, L"x"}};
    const MathArgumentList two = {{{"Vexlo.Float", 0}, L"x"}, {{"Vexlo.Float", 0}, L"y"}};
    auto f1 = new CMathInternalFuncDesc("f", 0, one, {"Vexlo.Float", 0}, nullptr, L"eff", L"");
    auto f2 = new CMathInternalFuncDesc("f", 0, two, {"Vexlo.Float", 0}, nullptr, L"eff two", L"");
    auto gh = new CMathInternalFuncDesc("g.h", 0, one, {"Vexlo.Float", 0}, nullptr, L"short", L"dotted");
    registry->AddFunction(f1);
    registry->AddFunction(f2);
    registry->AddFunction(gh);

    // The help lists the signature of each overload on its own line, then a blank line and the
    // description. With two overloads the description of the first is used: "eff", not "eff two".
    EXPECT_EQ(Parse("f(").functionHelp, tstring(L"f(x)\nf(x, y)\n\neff"));
    // The call of g.h is closed again, so the help is back at f, the innermost call still open.
    EXPECT_EQ(Parse("f(g.h(1),").functionHelp, tstring(L"f(x)\nf(x, y)\n\neff"));
    // The last constructor text, "dotted", is preferred to the short one. For f it is empty, so
    // the short text was shown above.
    EXPECT_EQ(Parse("g.h(").functionHelp, tstring(L"g.h(x)\n\ndotted"));
    {
        // Each part of a dotted name pushed its text: g, then g.h on top.
        MathParseState::Lock lock(GetMathParseState());
        EXPECT_EQ(GetMathParseState().GetHelpDepth(), 2u);
    }
    // Unknown names push empty help texts.
    EXPECT_EQ(Parse("f(nosuch(").functionHelp, tstring());
    EXPECT_EQ(Parse("nosuch(1,").functionHelp, tstring());

    registry->RemoveFunction(f1);
    registry->RemoveFunction(f2);
    registry->RemoveFunction(gh);
}

TEST_F(MathParser, StartsEachParseAfresh)
{
    // Leaves an error, a position and an open call's help in the shared state, so that the checks
    // below have something to find if the start does not clear it.
    Parse("f(1 +");
    MathParseState& state = GetMathParseState();
    {
        // The block gives the lock back before Parse is called again further down.
        MathParseState::Lock lock(state);
        state.BeginMathParse("", nullptr, nullptr);
        EXPECT_EQ(state.GetErrorId(), 0);
        EXPECT_EQ(state.GetPosition(), 0);
        EXPECT_EQ(state.GetLength(), 0);
        EXPECT_EQ(state.GetHelpDepth(), 0u);
        EXPECT_EQ(state.GetUnitsHint(), tstring());
    }
    MathParseOutcome outcome = Parse("1");
    EXPECT_EQ(outcome.errorId, 0);
    // After a valid script the place is that of the last token read, here the single "1".
    EXPECT_EQ(outcome.position, 0);
    EXPECT_EQ(outcome.length, 1);
}

TEST_F(MathParser, EndsTooDeepANestingWithIncompleteExpression)
{
    // Every parenthesis takes a stack entry; the stacks stop at 10000.
    const std::string deep = std::string(12000, '(') + "1" + std::string(12000, ')');
    MathParseOutcome outcome = Parse(deep);
    // Running out of stack is reported with the same id as a syntax error, and no part of the tree
    // is returned.
    EXPECT_EQ(outcome.errorId, 3023);
    EXPECT_EQ(outcome.tree, nullptr);
    // 3000 levels stay below the limit, which shows that depth and not the parentheses themselves
    // caused the failure.
    const std::string fits = std::string(3000, '(') + "1" + std::string(3000, ')');
    outcome = Parse(fits);
    EXPECT_EQ(outcome.errorId, 0);
    EXPECT_NE(outcome.tree, nullptr);
}

TEST_F(MathParser, SerialisesParsesFromSeveralThreads)
{
    // Each thread parses its own scripts; the one parse state is shared, so
    // an unserialised parse would mix trees and errors between threads.
    const ErrorCase scripts[] = {{"1 +", 3015, 2, 1}, {"f(1, 2", 3022, 0, 1}, {"'Speed' [", 3014, 8, 1},
                                 {"1 + 2 * 3", 0, 8, 1}};
    // Each thread counts in its own element, so the counters need no lock; the main thread checks
    // them after the joins.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop goes on changing t. The rest is
        // captured by reference and lives until the joins.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                // The offset t starts the four threads on four different scripts, so a mix-up
                // between them would show as a wrong id, place or tree.
                const ErrorCase& test = scripts[(t + i) % 4];
                MathParseOutcome outcome = Parse(test.script);
                const bool tree = outcome.tree != nullptr;
                if (outcome.errorId != test.id || outcome.position != test.position ||
                    outcome.length != test.length || tree != (test.id == 0))
                    ++mismatches[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int count : mismatches) EXPECT_EQ(count, 0);
}

// A calculation for a layer names the channels of that layer; what the
// profile would answer (its active log, its overrides) does not count then.
TEST_F(MathParser, ChannelNamesComeFromTheLayerBeingCalculated)
{
    // The braces matter: with parentheses around tstring() this line would declare a function.
    CDataLayer layer{tstring()};
    // 'Lap Gain' exists only in the layer and 'Elsewhere' only in the profile's overrides, so each
    // name tells which source answered.
    layer.GetLoggedDescriptorBlock()->AddDescriptor(std::make_unique<CNumericChannelDescriptor>(CQualifiedName("Lap Gain")));
    m_world.Profile()->GetOverrides()->AddDescriptor(std::make_unique<CNumericChannelDescriptor>(CQualifiedName("Elsewhere")));
    // The two names swap results with the layer: given one, 'Lap Gain' is found and 'Elsewhere'
    // fails with 3008; without it the reverse holds. 'Speed' and 'Gear' are found even with a
    // layer.
    const struct {
        const char* script;
        bool withLayer;
        int error;
        const char* tree;
    } cases[] = {
        {"'Lap Gain' * 2", true, 0, "(op_mul chan:'Lap Gain' 2)"},
        {"'Speed' + 'Gear'", true, 0, "(op_add chan:'Speed' const:'Gear')"},   // the item's own data block first
        {"'Elsewhere' * 2", true, 3008, ""},
        {"'Lap Gain' * 2", false, 3008, ""},
        {"'Elsewhere' * 2", false, 0, "(op_mul chan:'Elsewhere' 2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        MathParseOutcome outcome =
            ParseMathScript(c.script, m_world.Profile(), m_world.Block(), c.withLayer ? &layer : nullptr);
        EXPECT_EQ(outcome.errorId, c.error);
        // A missing tree is compared as an empty string, which the failing rows expect.
        EXPECT_EQ(outcome.tree ? TreePrinter::Print(outcome.tree.get()) : std::string(), c.tree);
    }
}

TEST_F(MathParser, WorksWithoutProfileOrDataBlock)
{
    MathParseOutcome outcome = ParseMathScript("'Speed' + 1", nullptr, nullptr);
    // With nothing to look names up in, a quoted name is simply unknown and does not fail in
    // another way.
    EXPECT_EQ(outcome.errorId, 3008);
    // A script without quoted names needs neither profile nor data block.
    outcome = ParseMathScript("1 + sin(2)", nullptr, nullptr);
    EXPECT_EQ(outcome.errorId, 0);
}

}  // namespace
