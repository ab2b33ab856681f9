// The checker's typed trees and its messages, over the parse tests' world (a
// profile with constants and descriptors, no log: every channel is unknown).
#include <gtest/gtest.h>

#include "MathTestFixture.h"
#include "core/TextConversion.h"
#include "mathlang/eval/SyntaxCheckVisitor.h"
#include "mathlang/functions/MathFunctionDesc.h"
#include "mathlang/parse/MathParseState.h"

namespace {

// Copies of what the checker reports, taken because the checker itself is gone when Check returns.
// The outcome owns the tree, so node pointers taken from root are good only while the outcome
// lives.
struct CheckOutcome {
    int error = 0;
    int position = 0;
    int length = 0;
    tstring text;
    bool rangeDependent = false;
    std::unique_ptr<CMathNode> root;
};

class SyntaxCheck : public testing::Test {
protected:
    // Parses the script, lets the checker visit the tree, and asks for a result of the required
    // type. A script that does not parse fails the test here, because these tests are about errors
    // found after parsing.
    CheckOutcome Check(const std::string& script, const std::string& type = "Vexlo.Float")
    {
        CheckOutcome outcome;
        MathParseOutcome parsed = ParseMathScript(script.c_str(), m_world.Profile(), m_world.Block());
        EXPECT_EQ(parsed.errorId, 0) << script;
        // Without a tree the defaults go back: error 0 and a null root. That is why a test of a
        // good script checks the root as well as the error.
        if (!parsed.tree) return outcome;
        CSyntaxCheckVisitor checker(nullptr, m_world.Profile(), m_world.Block());
        parsed.tree->Accept(checker);
        // GetResult is given the required type, so it follows the visit and precedes the getters
        // for position, length and text.
        outcome.error = checker.GetResult(type, outcome.root);
        outcome.position = checker.GetErrorPosition();
        outcome.length = checker.GetErrorLength();
        outcome.text = checker.GetErrorText();
        outcome.rangeDependent = checker.IsRangeDependent();
        return outcome;
    }

    // Parser and checker must see the same profile and block, or names could resolve differently
    // in the two steps.
    MathWorld m_world;
};

// The descriptor names from the root down through single-operand nodes.
std::string Chain(CMathNode* node)
{
    std::string chain;
    while (auto function = dynamic_cast<CFuncNode*>(node)) {
        // "?" stands for a node that has no function bound to it. A literal is no function node
        // and ends the loop, so "1" as Float gives "to_array to_float". An operator adds its name
        // and then stops the walk.
        chain += (chain.empty() ? "" : " ") + (function->GetFunction() ? function->GetFunction()->GetName() : "?");
        if (auto cast = dynamic_cast<CCastNode*>(node))
            node = cast->GetOperand();
        else if (auto array = dynamic_cast<CArrayNode*>(node))
            node = array->GetOperand();
        else
            break;
    }
    return chain;
}

}  // namespace

TEST_F(SyntaxCheck, BindsConversionsAndMakesAnArrayOfTheRequiredType)
{
    struct Case {
        const char* script;
        const char* type;
        const char* chain;
        int dimension;
    };
    const Case cases[] = {
        {"1", "Vexlo.Float", "to_array to_float", 1},
        {"1.5", "Vexlo.Integer", "to_array to_int", 1},
        {"'Gear' + 1", "Vexlo.Float", "to_array op_add", 1},
        {"sqrt(4)", "Vexlo.Float", "to_array sqrt", 1},
    };
    for (const Case& c : cases) {
        CheckOutcome outcome = Check(c.script, c.type);
        ASSERT_EQ(outcome.error, 0) << c.script;
        ASSERT_NE(outcome.root, nullptr) << c.script;
        EXPECT_EQ(Chain(outcome.root.get()), c.chain) << c.script;
        EXPECT_EQ(outcome.root->GetDimension(), c.dimension) << c.script;
        EXPECT_TRUE(IsSameTypeName(outcome.root->GetTypeName(), c.type)) << c.script;
    }
    // The Integer literal under op_add was converted implicitly.
    CheckOutcome sum = Check("'Gear' + 1");
    // Goes from the array node at the root to its operand, op_add, whose right side is the literal
    // 1. The pointers belong to sum, which therefore has to be a named variable.
    auto add = dynamic_cast<CBinaryOperation*>(dynamic_cast<CArrayNode*>(sum.root.get())->GetOperand());
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(Chain(add->GetRight()), "to_float");
}

TEST_F(SyntaxCheck, ReportsTheFirstErrorWithItsPlaceAndText)
{
    struct Case {
        const char* script;
        int error;
        int position;
        int length;
        const wchar_t* text;
    };
    // Positions count characters from 0. In 2 * 'Gear'[km] the bracket is at 10 and [km] is 4
    // long, so the unit is marked and not the channel; 'Speed' has length 7 with its quotes. The
    // last row has no offending part, and its length is -1.
    const Case cases[] = {
        {"'Speed' * 2", 3006, 0, 7, L"Unknown channel 'Speed'."},
        {"2 * 'Gear'[km]", 3017, 10, 4, L"Valid units are:\n[m], [mm]."},
        {"\"a\" * 2", 3002, 4, 1, L""},
        {"-\"a\"", 3001, 0, 1, L""},
        {"\"a\"", 3019, 0, -1, L""},
    };
    for (const Case& c : cases) {
        CheckOutcome outcome = Check(c.script);
        EXPECT_EQ(outcome.error, c.error) << c.script;
        EXPECT_EQ(outcome.position, c.position) << c.script;
        EXPECT_EQ(outcome.length, c.length) << c.script;
        EXPECT_EQ(outcome.text, c.text) << c.script;
        // A failed check must not hand out a tree, not even a partial one.
        EXPECT_EQ(outcome.root, nullptr) << c.script;
    }
    // A wrong number of arguments lists the name's call forms above its
    // description.
    CheckOutcome count = Check("sqrt(1, 2)");
    EXPECT_EQ(count.error, 3004);
    EXPECT_NE(count.text.find(L"sqrt("), tstring::npos);
    EXPECT_NE(count.text.find(L"\n\nSquare root of x"), tstring::npos);
}

TEST_F(SyntaxCheck, StatisticsMakeTheExpressionRangeDependent)
{
    // A plain function on a constant serves as the counterpart, so the flag cannot simply be set
    // for everything.
    EXPECT_FALSE(Check("sqrt(4)").rangeDependent);
    EXPECT_TRUE(Check("stat_mean(to_array(1.5))").rangeDependent);
}
