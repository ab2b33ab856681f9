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

// A shift-reduce parser over an explicit stack, for the language's LALR(1)
// grammar: it accepts and refuses the same texts, builds the same trees and
// holds one stack entry where that parser holds one. Nothing recurses, so
// neither long "+" chains nor deep nesting can exhaust the thread's stack;
// nesting ends with kParseTooDeep where that parser's stack would pass its
// bound.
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
    enum class Symbol { Name, Equals, Group, Call, Comma, Plus, Minus, Expression, Arguments };

    struct Entry {
        Symbol symbol;
        ExpressionPtr node;   // Expression and Arguments
        std::string text;     // Name
    };

    // The bottom state and the statement list lie under the entries.
    static constexpr size_t kEntriesBelow = 2;

    void Advance()
    {
        m_current = std::move(m_next);
        m_next = m_scanner.Next();
    }
    bool HasRoomFor(size_t more)
    {
        if (kEntriesBelow + m_stack.size() + more <= kMaxParserStack) return true;
        m_result = kParseTooDeep;
        return false;
    }
    bool Push(Symbol symbol, ExpressionPtr node = nullptr, std::string text = std::string())
    {
        if (!HasRoomFor(1)) return false;
        m_stack.push_back({symbol, std::move(node), std::move(text)});
        return true;
    }
    Symbol Below(size_t depth) const { return m_stack[m_stack.size() - 1 - depth].symbol; }
    ExpressionPtr PopNode()
    {
        ExpressionPtr node = std::move(m_stack.back().node);
        m_stack.pop_back();
        return node;
    }

    // One statement up to its ";", or null with m_result set.
    ExpressionPtr Statement()
    {
        m_stack.clear();
        if (m_current.token == Token::Name && m_next.token == Token::Equals) {
            if (!Push(Symbol::Name, nullptr, m_current.text) || !Push(Symbol::Equals)) return nullptr;
            Advance();
            Advance();
        }
        bool operand = true;   // an expression is expected next
        for (;;) {
            if (operand) {
                if (!Operand(operand)) return nullptr;
                continue;
            }
            // An expression is on top: "e + e" and "e - e" reduce at once,
            // which groups them to the left.
            if (m_stack.size() >= 3 && (Below(1) == Symbol::Plus || Below(1) == Symbol::Minus)) {
                ExpressionPtr right = PopNode();
                const char op = Below(0) == Symbol::Plus ? '+' : '-';
                m_stack.pop_back();
                ExpressionPtr left = PopNode();
                m_stack.push_back({Symbol::Expression, std::make_unique<CBinaryOpExpression>(op, std::move(left), std::move(right))});
                continue;
            }
            switch (m_current.token) {
            case Token::Plus:
            case Token::Minus:
                if (!Push(m_current.token == Token::Plus ? Symbol::Plus : Symbol::Minus)) return nullptr;
                Advance();
                operand = true;
                break;
            case Token::Comma:
                if (!ReduceArgument() || !Push(Symbol::Comma)) return nullptr;
                Advance();
                operand = true;
                break;
            case Token::RightParen:
                if (!Close()) return nullptr;
                break;
            case Token::Semicolon:
                return EndStatement();
            default:
                return Fail();
            }
        }
    }

    bool Operand(bool& operand)
    {
        switch (m_current.token) {
        case Token::Integer:
            if (!Push(Symbol::Expression, std::make_unique<CIntegerExpression>(m_current.value))) return false;
            break;
        case Token::String:
            if (!Push(Symbol::Expression, std::make_unique<CStringExpression>(FromUtf8(m_current.text)))) return false;
            break;
        case Token::LeftParen:
            if (!Push(Symbol::Group)) return false;
            Advance();
            return true;
        case Token::Name:
            if (m_next.token == Token::LeftParen) {
                if (!Push(Symbol::Name, nullptr, m_current.text) || !Push(Symbol::Call)) return false;
                Advance();
                Advance();
                return true;
            }
            if (!Push(Symbol::Expression, std::make_unique<CVariableExpression>(FromUtf8(m_current.text)))) return false;
            break;
        default:
            Fail();
            return false;
        }
        Advance();
        operand = false;
        return true;
    }

    // An expression inside a call's parentheses joins its argument list:
    // the first one starts it, a later one (after ",") extends it to the
    // left, f(a, b, c) giving Compound(Compound(a, b), c).
    bool ReduceArgument()
    {
        if (m_stack.size() >= 2 && Below(1) == Symbol::Call) {
            m_stack.back().symbol = Symbol::Arguments;
            return true;
        }
        if (m_stack.size() >= 3 && Below(1) == Symbol::Comma && Below(2) == Symbol::Arguments) {
            ExpressionPtr next = PopNode();
            m_stack.pop_back();
            ExpressionPtr list = PopNode();
            m_stack.push_back({Symbol::Arguments, std::make_unique<CCompoundExpression>(std::move(list), std::move(next))});
            return true;
        }
        Fail();
        return false;
    }

    // ")" after an expression: a group gives its expression, a call its
    // function node.
    bool Close()
    {
        if (!HasRoomFor(1)) return false;   // the ")" is shifted before the reduction
        if (m_stack.size() >= 2 && Below(1) == Symbol::Group) {
            ExpressionPtr inner = PopNode();
            m_stack.pop_back();
            m_stack.push_back({Symbol::Expression, std::move(inner)});
            Advance();
            return true;
        }
        if (!ReduceArgument()) return false;
        ExpressionPtr arguments = PopNode();
        m_stack.pop_back();   // the call's "("
        const std::string name = std::move(m_stack.back().text);
        m_stack.pop_back();
        m_stack.push_back({Symbol::Expression, std::make_unique<CFunctionExpression>(name, std::move(arguments))});
        Advance();
        return true;
    }

    ExpressionPtr EndStatement()
    {
        if (!HasRoomFor(1)) return nullptr;   // the ";" is shifted before the reduction
        ExpressionPtr statement;
        if (m_stack.size() == 1) {
            statement = PopNode();
        } else if (m_stack.size() == 3 && Below(1) == Symbol::Equals && Below(2) == Symbol::Name) {
            ExpressionPtr value = PopNode();
            m_stack.pop_back();
            statement = std::make_unique<CAssignmentExpression>(FromUtf8(m_stack.back().text), std::move(value));
            m_stack.pop_back();
        } else {
            return Fail();
        }
        Advance();
        return statement;
    }

    ExpressionPtr Fail()
    {
        m_result = kParseSyntaxError;
        return nullptr;
    }

    Scanner m_scanner;
    Lexeme m_current;
    Lexeme m_next;
    std::vector<Entry> m_stack;
    int m_result = kParseSyntaxError;
};

}  // namespace

int RangeExprParse(const std::string& script, std::vector<ExpressionPtr>& statements)
{
    Parser parser(script);
    return parser.Parse(statements);
}

}  // namespace ranges
