#include "markers/ranges/RangeExprParser.h"

#include <climits>

#include "core/TextConversion.h"

namespace ranges {
namespace {

enum class Token { End, Integer, String, Name, LeftParen, RightParen, Plus, Comma, Minus, Semicolon, Equals };

struct Lexeme {
    Token token = Token::End;
    int32_t value = 0;
    std::string text;
};

// Nesting deeper than this ends the parse as the parser's stack limit would.
constexpr int kMaxDepth = 1000;

bool IsNameChar(unsigned char c)
{
    return c >= 'A' && c <= 'z';
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// At most kMaxTokenText bytes, cut before a UTF-8 continuation byte.
std::string TokenText(const std::string& source, size_t from, size_t length)
{
    if (length <= kMaxTokenText) return source.substr(from, length);
    size_t cut = kMaxTokenText;
    while (cut > 0 && (static_cast<unsigned char>(source[from + cut]) & 0xC0) == 0x80) --cut;
    return source.substr(from, cut);
}

// The longest match wins; on equal lengths the keyword beats the name.
class Scanner {
public:
    explicit Scanner(const std::string& text) : m_text(text) {}

    Lexeme Next()
    {
        while (m_at < m_text.size()) {
            const unsigned char c = static_cast<unsigned char>(m_text[m_at]);
            if (IsDigit(c)) return Integer();
            if (c == '"') {
                const size_t close = m_text.find('"', m_at + 1);
                if (close != std::string::npos) {
                    Lexeme lexeme{Token::String, 0, TokenText(m_text, m_at + 1, close - m_at - 1)};
                    m_at = close + 1;
                    return lexeme;
                }
                ++m_at;   // an unclosed quote is skipped like any unknown byte
                continue;
            }
            if (IsNameChar(c) && m_at + 1 < m_text.size() &&
                (IsNameChar(static_cast<unsigned char>(m_text[m_at + 1])) ||
                 IsDigit(static_cast<unsigned char>(m_text[m_at + 1]))))
                return Name();
            ++m_at;
            switch (c) {
            case '(': return {Token::LeftParen};
            case ')': return {Token::RightParen};
            case '+': return {Token::Plus};
            case ',': return {Token::Comma};
            case '-': return {Token::Minus};
            case ';': return {Token::Semicolon};
            case '=': return {Token::Equals};
            default: break;   // blanks, line ends and unknown bytes
            }
        }
        return {Token::End};
    }

private:
    Lexeme Integer()
    {
        long long value = 0;
        while (m_at < m_text.size() && IsDigit(static_cast<unsigned char>(m_text[m_at]))) {
            value = value * 10 + (m_text[m_at++] - '0');
            if (value > INT_MAX) value = INT_MAX;   // literals past the range saturate
        }
        return {Token::Integer, static_cast<int32_t>(value)};
    }

    Lexeme Name()
    {
        const size_t from = m_at;
        while (m_at < m_text.size() &&
               (IsNameChar(static_cast<unsigned char>(m_text[m_at])) || IsDigit(static_cast<unsigned char>(m_text[m_at]))))
            ++m_at;
        const std::string word = m_text.substr(from, m_at - from);
        if (word == "true") return {Token::Integer, 1};
        if (word == "false") return {Token::Integer, 0};
        return {Token::Name, 0, TokenText(m_text, from, m_at - from)};
    }

    const std::string& m_text;
    size_t m_at = 0;
};

// Recursive descent over the language's LALR(1) grammar; it accepts and
// refuses the same texts.
class Parser {
public:
    explicit Parser(const std::string& text) : m_scanner(text)
    {
        m_current = m_scanner.Next();
        m_next = m_scanner.Next();
    }

    int Parse(std::vector<ExpressionPtr>& statements)
    {
        while (m_current.token != Token::End) {
            ExpressionPtr statement = Statement();
            if (!statement) return m_result;
            statements.push_back(std::move(statement));
        }
        return kParseAccepted;
    }

private:
    void Advance()
    {
        m_current = std::move(m_next);
        m_next = m_scanner.Next();
    }
    ExpressionPtr Fail(int result = kParseSyntaxError)
    {
        m_result = result;
        return nullptr;
    }

    ExpressionPtr Statement()
    {
        ExpressionPtr statement;
        if (m_current.token == Token::Name && m_next.token == Token::Equals) {
            const tstring name = FromUtf8(m_current.text);
            Advance();
            Advance();
            ExpressionPtr value = Expression(0);
            if (!value) return nullptr;
            statement = std::make_unique<CAssignmentExpression>(name, std::move(value));
        } else {
            statement = Expression(0);
            if (!statement) return nullptr;
        }
        if (m_current.token != Token::Semicolon) return Fail();
        Advance();
        return statement;
    }

    ExpressionPtr Expression(int depth)
    {
        if (depth > kMaxDepth) return Fail(kParseTooDeep);
        ExpressionPtr left = Primary(depth);
        while (left && (m_current.token == Token::Plus || m_current.token == Token::Minus)) {
            const char op = m_current.token == Token::Plus ? '+' : '-';
            Advance();
            ExpressionPtr right = Primary(depth);
            if (!right) return nullptr;
            left = std::make_unique<CBinaryOpExpression>(op, std::move(left), std::move(right));
        }
        return left;
    }

    ExpressionPtr Primary(int depth)
    {
        switch (m_current.token) {
        case Token::Integer: {
            auto node = std::make_unique<CIntegerExpression>(m_current.value);
            Advance();
            return node;
        }
        case Token::String: {
            auto node = std::make_unique<CStringExpression>(FromUtf8(m_current.text));
            Advance();
            return node;
        }
        case Token::LeftParen: {
            Advance();
            ExpressionPtr inner = Expression(depth + 1);
            if (!inner) return nullptr;
            if (m_current.token != Token::RightParen) return Fail();
            Advance();
            return inner;
        }
        case Token::Name: {
            const std::string name = m_current.text;
            Advance();
            if (m_current.token != Token::LeftParen) return std::make_unique<CVariableExpression>(FromUtf8(name));
            Advance();
            ExpressionPtr arguments = Expression(depth + 1);
            while (arguments && m_current.token == Token::Comma) {
                Advance();
                ExpressionPtr next = Expression(depth + 1);
                if (!next) return nullptr;
                arguments = std::make_unique<CCompoundExpression>(std::move(arguments), std::move(next));
            }
            if (!arguments) return nullptr;
            if (m_current.token != Token::RightParen) return Fail();
            Advance();
            return std::make_unique<CFunctionExpression>(name, std::move(arguments));
        }
        default:
            return Fail();
        }
    }

    Scanner m_scanner;
    Lexeme m_current;
    Lexeme m_next;
    int m_result = kParseSyntaxError;
};

}  // namespace

int RangeExprParse(const std::string& script, std::vector<ExpressionPtr>& statements)
{
    Parser parser(script);
    return parser.Parse(statements);
}

}  // namespace ranges
