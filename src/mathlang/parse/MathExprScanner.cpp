/*
 * Cuts the text of a math expression into tokens, one for each call of Lex. ScanString must come
 * first, since it stores the text and rewinds the position. Lex then skips blanks, tries
 * operators, numbers, names, quoted text and units in turn, and passes the match to Emit. Emit
 * stores the token, moves the position on and reports the span to the parse state, so that errors
 * can point at it. The parser receives a code and an index into the stored tokens.
 */
#include "mathlang/parse/MathExprScanner.h"

#include <cstring>

#include "mathlang/parse/MathParseState.h"

namespace {

// ASCII letters only, whatever the locale. Other characters are accepted inside quotes or
// brackets, but outside them they count as unknown.
bool IsLetter(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

struct Keyword {
    const char* lower;
    const char* upper;
    int code;
};

// Two spellings are stored because the comparison is exact: "and" and "AND" are operators, while
// "And" is an ordinary identifier.
constexpr Keyword kKeywords[] = {
    {"gt", "GT", kMathGreaterOp},   {"gte", "GTE", kMathGreaterEqualOp}, {"lt", "LT", kMathLessOp},
    {"lte", "LTE", kMathLessEqualOp}, {"eq", "EQ", kMathEqualOp},        {"neq", "NEQ", kMathNotEqualOp},
    {"and", "AND", kMathAndOp},     {"or", "OR", kMathOrOp},             {"not", "NOT", kMathNotOp},
    {"band", "BAND", kMathBitAndOp}, {"bor", "BOR", kMathBitOrOp},       {"xor", "XOR", kMathXorOp},
    {"bnot", "BNOT", kMathBitNotOp},
};

struct Operator {
    const char* text;
    int code;
};

// Two-character operators first: the longest match wins.
constexpr Operator kOperators[] = {
    {">=", kMathGreaterEqualOp}, {"<=", kMathLessEqualOp}, {"==", kMathEqualOp}, {"!=", kMathNotEqualOp},
    {"&&", kMathAndOp},          {"||", kMathOrOp},        {"*", kMathStar},     {"/", kMathSlash},
    {"+", kMathPlus},            {"-", kMathMinus},        {">", kMathGreaterOp}, {"<", kMathLessOp},
    {"!", kMathNotOp},           {"&", kMathBitAndOp},     {"|", kMathBitOrOp},  {"~", kMathBitNotOp},
    {"^", kMathCaret},           {"(", kMathOpenParen},    {")", kMathCloseParen}, {",", kMathComma},
    {":", kMathColon},
};

}  // namespace

void CMathExprScanner::ScanString(const char* text)
{
    m_text = text ? text : "";
    m_position = 0;
    m_tokens.clear();
}

// Drops the tokens but keeps the text and position, so token indexes handed out earlier are
// invalid afterwards.
void CMathExprScanner::Reset()
{
    m_tokens.clear();
}

int CMathExprScanner::KeywordCode(const std::string& word) const
{
    for (const Keyword& keyword : kKeywords) {
        if (word == keyword.lower || word == keyword.upper) return keyword.code;
    }
    return kMathIdent;
}

int CMathExprScanner::Emit(MathParseState* state, int code, size_t start, size_t end, std::string text,
                           int& tokenIndex)
{
    MathToken token;
    token.text = std::move(text);
    token.position = static_cast<int32_t>(start);
    token.length = static_cast<int32_t>(end - start);
    if (state) state->RecordTokenSpan(token.position, token.length);
    m_position = end;
    // The index is taken before the push, so it is the slot the new token is about to fill.
    tokenIndex = static_cast<int>(m_tokens.size());
    m_tokens.push_back(std::move(token));
    return code;
}

int CMathExprScanner::Lex(MathParseState* state, int& tokenIndex)
{
    // Stays -1 when the end is reached without a token, so the caller must not use it as an index
    // then.
    tokenIndex = -1;
    const size_t size = m_text.size();
    size_t p = m_position;
    while (p < size && IsBlank(m_text[p])) ++p;
    m_position = p;
    // A zero byte ends the script as the end of the text does.
    if (p >= size || m_text[p] == '\0') return kMathEnd;

    const char ch = m_text[p];
    const char* rest = m_text.c_str() + p;
    for (const Operator& op : kOperators) {
        const size_t length = std::strlen(op.text);
        if (m_text.compare(p, length, op.text) == 0) return Emit(state, op.code, p, p + length, std::string(rest, length), tokenIndex);
    }
    // A point starts a number only if a digit follows. "1.5" and ".5" are reals; "12." gives the
    // integer 12 and then a separate point. There is no exponent form: "1e5" scans as the integer
    // 1 and the name e5.
    if (IsDigit(ch) || (ch == '.' && p + 1 < size && IsDigit(m_text[p + 1]))) {
        size_t end = p;
        while (end < size && IsDigit(m_text[end])) ++end;
        int code = kMathInteger;
        if (end + 1 < size && m_text[end] == '.' && IsDigit(m_text[end + 1])) {
            end += 1;
            while (end < size && IsDigit(m_text[end])) ++end;
            code = kMathReal;
        }
        return Emit(state, code, p, end, m_text.substr(p, end - p), tokenIndex);
    }
    if (ch == '.') return Emit(state, kMathPoint, p, p + 1, ".", tokenIndex);
    if (IsLetter(ch) || ch == '_') {
        size_t end = p + 1;
        while (end < size && (IsLetter(m_text[end]) || IsDigit(m_text[end]) || m_text[end] == '_')) ++end;
        std::string word = m_text.substr(p, end - p);
        const int code = KeywordCode(word);
        return Emit(state, code, p, end, std::move(word), tokenIndex);
    }
    if (ch == '\'') {
        const size_t close = m_text.find('\'', p + 1);
        // An unclosed quote takes the rest of the text as the name and has its own code, so the
        // parser can tell it from a finished one.
        if (close == std::string::npos) return Emit(state, kMathQNameOpen, p, size, m_text.substr(p + 1), tokenIndex);
        return Emit(state, kMathQName, p, close + 1, m_text.substr(p + 1, close - p - 1), tokenIndex);
    }
    if (ch == '"') {
        const size_t close = m_text.find('"', p + 1);
        // An unclosed double quote has no code of its own. It falls through to the unknown
        // character handling at the end.
        if (close != std::string::npos)
            return Emit(state, kMathString, p, close + 1, m_text.substr(p + 1, close - p - 1), tokenIndex);
    }
    if (ch == '[') {
        const size_t close = m_text.find(']', p + 1);
        // Without a closing bracket just the "[" is consumed, and scanning goes on right behind
        // it.
        if (close == std::string::npos) return Emit(state, kMathOpenBracket, p, p + 1, "[", tokenIndex);
        return Emit(state, kMathUnits, p, close + 1, m_text.substr(p + 1, close - p - 1), tokenIndex);
    }
    // A character that starts no token ends the input here.
    Emit(state, kMathEnd, p, p + 1, std::string(1, ch), tokenIndex);
    // This must follow Emit, which has recorded the character's span for the error. Moving to the
    // end of the text then makes further calls return the end without a new span.
    if (state) state->OnUnknownCharacter();
    m_position = size;
    return kMathEnd;
}
