#pragma once
// Cuts a maths script into tokens. Every token keeps its real offset in the
// script; the first character that starts no token ends the input.

#include <string>
#include <vector>

#include "mathlang/syntax/MathToken.h"

class MathParseState;

// Token codes, the parser's terminal symbols.
enum MathTokenCode : int {
    kMathEnd = 0,
    kMathQName = 258,
    kMathQNameOpen = 259,
    kMathInteger = 260,
    kMathReal = 261,
    kMathString = 262,
    kMathUnits = 263,
    kMathIdent = 264,
    kMathStar = 265,
    kMathSlash = 266,
    kMathPlus = 267,
    kMathMinus = 268,
    kMathGreaterOp = 269,
    kMathGreaterEqualOp = 270,
    kMathLessOp = 271,
    kMathLessEqualOp = 272,
    kMathEqualOp = 273,
    kMathNotEqualOp = 274,
    kMathAndOp = 275,
    kMathOrOp = 276,
    kMathNotOp = 277,
    kMathBitAndOp = 278,
    kMathBitOrOp = 279,
    kMathXorOp = 280,
    kMathBitNotOp = 281,
    kMathCaret = 282,
    kMathOpenParen = 283,
    kMathCloseParen = 284,
    kMathComma = 285,
    kMathPoint = 286,
    kMathColon = 287,
    kMathOpenBracket = 288,
};

class CMathExprScanner {
public:
    // Replaces the input by a private copy of the text and starts over.
    void ScanString(const char* text);
    // The next token code; its value is kept and numbered (GetToken). The
    // parse state hears each token's span, and of an unknown character.
    int Lex(MathParseState* state, int& tokenIndex);
    const MathToken& GetToken(int index) const { return m_tokens[index]; }
    // Releases the kept token values.
    void Reset();

private:
    int Emit(MathParseState* state, int code, size_t start, size_t end, std::string text, int& tokenIndex);
    int KeywordCode(const std::string& word) const;

    std::string m_text;
    size_t m_position = 0;
    std::vector<MathToken> m_tokens;
};
