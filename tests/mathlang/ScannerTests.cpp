// The scanner on its own: token codes, texts and real offsets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mathlang/parse/MathExprScanner.h"

namespace {

// Runs scripts through the scanner and compares the tokens it cuts. Scan feeds one script in,
// calls Lex until the end code and copies each token's code, text, offset and length, and a table
// pairs scripts with the expected lists. The end code has two uses: with a token index it marks an
// unknown character, without one the end of the script. Two further tests cover long names and the
// reuse of one scanner.
struct Tok {
    int code;
    std::string text;
    int position;
    int length;
};

std::vector<Tok> Scan(const char* script)
{
    CMathExprScanner scanner;
    scanner.ScanString(script);
    std::vector<Tok> tokens;
    // The limit ends the loop should the end code never come, so a script here must have fewer
    // than 100 tokens.
    for (int guard = 0; guard < 100; ++guard) {
        // Reset before every call, because a value still below zero is how the plain end of the
        // script is recognised.
        int index = -1;
        const int code = scanner.Lex(nullptr, index);
        if (index >= 0) {
            const MathToken& token = scanner.GetToken(index);
            tokens.push_back({code, token.text, token.position, token.length});
        }
        // This comes after the push, so an unknown character is recorded and then ends the scan.
        if (code == kMathEnd) break;
    }
    return tokens;
}

struct ScanCase {
    const char* script;
    std::vector<Tok> tokens;   // an unknown character shows as code 0
};

// Offsets and lengths are in bytes and cover the quotes or brackets that the text leaves out:
// 'Wheel Speed' has 11 characters and length 13, and a name of two two-byte letters around a t has
// length 7. A real needs a digit after its point, so 5. is an integer and a point. Nothing after
// an unknown character is listed, since Scan stops there.
const ScanCase kScanCases[] = {
    {"a+b", {{kMathIdent, "a", 0, 1}, {kMathPlus, "+", 1, 1}, {kMathIdent, "b", 2, 1}}},
    {"And AND and aND", {{kMathIdent, "And", 0, 3}, {kMathAndOp, "AND", 4, 3}, {kMathAndOp, "and", 8, 3},
                         {kMathIdent, "aND", 12, 3}}},
    {"'Wheel Speed'[km/h]", {{kMathQName, "Wheel Speed", 0, 13}, {kMathUnits, "km/h", 13, 6}}},
    {"\"\" ''", {{kMathString, "", 0, 2}, {kMathQName, "", 3, 2}}},
    {".5", {{kMathReal, ".5", 0, 2}}},
    {"1.2.3", {{kMathReal, "1.2", 0, 3}, {kMathReal, ".3", 3, 2}}},
    {"1..2", {{kMathInteger, "1", 0, 1}, {kMathPoint, ".", 1, 1}, {kMathReal, ".2", 2, 2}}},
    {"5.", {{kMathInteger, "5", 0, 1}, {kMathPoint, ".", 1, 1}}},
    {"1.5e3", {{kMathReal, "1.5", 0, 3}, {kMathIdent, "e3", 3, 2}}},
    {"2 $ 3", {{kMathInteger, "2", 0, 1}, {kMathEnd, "$", 2, 1}}},
    {"'a\nb'", {{kMathQName, "a\nb", 0, 5}}},
    {"[a]b]", {{kMathUnits, "a", 0, 3}, {kMathIdent, "b", 3, 1}, {kMathEnd, "]", 4, 1}}},
    {"=", {{kMathEnd, "=", 0, 1}}},
    {"=>", {{kMathEnd, "=", 0, 1}}},
    {">= ! = &&& gte gtx", {{kMathGreaterEqualOp, ">=", 0, 2}, {kMathNotOp, "!", 3, 1}, {kMathEnd, "=", 5, 1}}},
    {"&&& gte gtx _x1", {{kMathAndOp, "&&", 0, 2}, {kMathBitAndOp, "&", 2, 1}, {kMathGreaterEqualOp, "gte", 4, 3},
                         {kMathIdent, "gtx", 8, 3}, {kMathIdent, "_x1", 12, 3}}},
    {"'A' 'B'", {{kMathQName, "A", 0, 3}, {kMathQName, "B", 4, 3}}},
    {"'Speed", {{kMathQNameOpen, "Speed", 0, 6}}},
    {"'A' [x", {{kMathQName, "A", 0, 3}, {kMathOpenBracket, "[", 4, 1}, {kMathIdent, "x", 5, 1}}},
    {"\"open", {{kMathEnd, "\"", 0, 1}}},
    // Each token at its own offset, also where its text occurs earlier.
    {"x1 1", {{kMathIdent, "x1", 0, 2}, {kMathInteger, "1", 3, 1}}},
    {"1+1", {{kMathInteger, "1", 0, 1}, {kMathPlus, "+", 1, 1}, {kMathInteger, "1", 2, 1}}},
    {"\t\r\n~ bnot BNOT xor XOR bor band neq eq lte lt gt or not ^ ( ) , : . | ||",
     {{kMathBitNotOp, "~", 3, 1}, {kMathBitNotOp, "bnot", 5, 4}, {kMathBitNotOp, "BNOT", 10, 4},
      {kMathXorOp, "xor", 15, 3}, {kMathXorOp, "XOR", 19, 3}, {kMathBitOrOp, "bor", 23, 3},
      {kMathBitAndOp, "band", 27, 4}, {kMathNotEqualOp, "neq", 32, 3}, {kMathEqualOp, "eq", 36, 2},
      {kMathLessEqualOp, "lte", 39, 3}, {kMathLessOp, "lt", 43, 2}, {kMathGreaterOp, "gt", 46, 2},
      {kMathOrOp, "or", 49, 2}, {kMathNotOp, "not", 52, 3}, {kMathCaret, "^", 56, 1}, {kMathOpenParen, "(", 58, 1},
      {kMathCloseParen, ")", 60, 1}, {kMathComma, ",", 62, 1}, {kMathColon, ":", 64, 1}, {kMathPoint, ".", 66, 1},
      {kMathBitOrOp, "|", 68, 1}, {kMathOrOp, "||", 70, 2}}},
    {"\xC3\xA9", {{kMathEnd, "\xC3", 0, 1}}},
    {"'\xC3\xA9t\xC3\xA9'", {{kMathQName, "\xC3\xA9t\xC3\xA9", 0, 7}}},
};

TEST(MathScanner, CutsScriptsIntoTokensAtTheirOffsets)
{
    for (const ScanCase& test : kScanCases) {
        SCOPED_TRACE(test.script);
        const std::vector<Tok> tokens = Scan(test.script);
        // The loop indexes both lists, so their sizes must agree first.
        ASSERT_EQ(tokens.size(), test.tokens.size());
        for (size_t i = 0; i < tokens.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(tokens[i].code, test.tokens[i].code);
            EXPECT_EQ(tokens[i].text, test.tokens[i].text);
            EXPECT_EQ(tokens[i].position, test.tokens[i].position);
            EXPECT_EQ(tokens[i].length, test.tokens[i].length);
        }
    }
}

TEST(MathScanner, KeepsLongNamesWhole)
{
    const std::string name(300, 'n');
    const std::vector<Tok> tokens = Scan(("'" + name + "'").c_str());
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].text, name);
    // 300 characters and the two quotes.
    EXPECT_EQ(tokens[0].length, 302);
}

TEST(MathScanner, StartsOverOnEachScript)
{
    CMathExprScanner scanner;
    // Only the first word is read, so the second is still waiting when the next script arrives.
    scanner.ScanString("abc def");
    int index = -1;
    EXPECT_EQ(scanner.Lex(nullptr, index), kMathIdent);
    scanner.ScanString("12");
    EXPECT_EQ(scanner.Lex(nullptr, index), kMathInteger);
    // Offsets count from the start of the new script.
    EXPECT_EQ(scanner.GetToken(index).position, 0);
    EXPECT_EQ(scanner.Lex(nullptr, index), kMathEnd);
    // Asking again after the end gives the end code again.
    EXPECT_EQ(scanner.Lex(nullptr, index), kMathEnd);
}

}  // namespace
