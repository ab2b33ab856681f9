// uifilec: compiles the text form of a window layout into the binary UIFILE
// records the layout loader reads. Runs on the build machine.
//
//   uifilec <input.ui.txt> <output.ui>
//
// The text form is described in README.md beside this file.

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Ends the compile at the first mistake; main catches it and prints file, line and column. Both
// positions count from 1, and the column counts bytes, so a tab is one column and a two-byte UTF-8
// character is two.
class CompileError {
public:
    CompileError(int line, int column, std::string message) : line(line), column(column), message(std::move(message)) {}
    int line;
    int column;
    std::string message;
};

enum class TokenKind { Word, Integer, Text, Punct, Directive, End };

// An Integer token has its value in number and its spelling in text. The default kind is End, so a
// token returned before a kind is set marks the end of the input.
struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;       // word, decoded text, punctuation or directive name
    int64_t number = 0;
    int line = 0;
    int column = 0;
};

// The cast keeps isalnum defined for bytes of 0x80 and above, which are negative where char is
// signed. Dots, dashes and dollar signs belong to words, so Main.ok-1 is one token.
bool IsWordChar(char ch)
{
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.' || ch == '$' || ch == '-';
}

// Cuts the source into tokens on demand, one for each call of Next. It holds a reference to the
// source, not a copy, so the string has to outlive the lexer.
class Lexer {
public:
    explicit Lexer(const std::string& source) : m_source(source) {}

    Token Next()
    {
        SkipBlanksAndComments();
        Token token;
        token.line = m_line;
        token.column = m_column;
        if (m_pos >= m_source.size()) return token;
        const char ch = m_source[m_pos];
        if (ch == '{' || ch == '}' || ch == '=' || ch == ':') {
            Advance();
            token.kind = TokenKind::Punct;
            token.text = std::string(1, ch);
            return token;
        }
        if (ch == '"') return ReadText(token);
        if (ch == '!') {
            Advance();
            token.kind = TokenKind::Directive;
            token.text = ReadWord();
            if (token.text.empty()) throw CompileError(token.line, token.column, "a directive name must follow '!'");
            return token;
        }
        // Numbers are tested before words because digits and '-' are word characters too. A token
        // that starts with one of these is therefore a number or an error: 12ab is refused, while
        // ab12 is a name.
        if (ch == '-' || ch == '+' || std::isdigit(static_cast<unsigned char>(ch))) {
            const size_t start = m_pos;
            std::string word = ReadWord();
            if (word == "-" || word == "+") throw CompileError(token.line, token.column, "a number must follow the sign");
            if (word[0] == '-' || word[0] == '+' || std::isdigit(static_cast<unsigned char>(word[0]))) {
                token.kind = TokenKind::Integer;
                token.number = ParseInteger(word, token);
                token.text = word;
                return token;
            }
            m_pos = start;
        }
        if (IsWordChar(ch)) {
            token.kind = TokenKind::Word;
            token.text = ReadWord();
            return token;
        }
        // Without this test the message below would print a single byte of a multi-byte character.
        if (static_cast<unsigned char>(ch) >= 0x80)
            throw CompileError(token.line, token.column, "names must be ASCII (other text belongs in quotes)");
        throw CompileError(token.line, token.column, std::string("unexpected character '") + ch + "'");
    }

    // The raw rest of the current line (the newline stays).
    std::string RestOfLine()
    {
        std::string rest;
        while (m_pos < m_source.size() && m_source[m_pos] != '\n') {
            rest += m_source[m_pos];
            Advance();
        }
        return rest;
    }

private:
    void Advance()
    {
        // The newline is counted as it is passed, so m_line and m_column describe the byte at
        // m_pos. Callers check first that m_pos is still inside the source.
        if (m_source[m_pos] == '\n') {
            ++m_line;
            m_column = 1;
        } else {
            ++m_column;
        }
        ++m_pos;
    }

    void SkipBlanksAndComments()
    {
        while (m_pos < m_source.size()) {
            const char ch = m_source[m_pos];
            if (ch == '#') {
                while (m_pos < m_source.size() && m_source[m_pos] != '\n') Advance();
            } else if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
                Advance();
            } else {
                break;
            }
        }
    }

    std::string ReadWord()
    {
        std::string word;
        while (m_pos < m_source.size() && IsWordChar(m_source[m_pos])) {
            word += m_source[m_pos];
            Advance();
        }
        return word;
    }

    // Decimal values must fit a signed 32-bit integer, while hexadecimal ones may use all 32 bits:
    // 0xFFFFFFFF is accepted and 4294967295 is not. Emitter::Int32 later stores 0xFFFFFFFF as the
    // same four bytes as -1.
    static int64_t ParseInteger(const std::string& word, const Token& at)
    {
        size_t i = 0;
        bool negative = false;
        if (word[i] == '-' || word[i] == '+') negative = word[i++] == '-';
        int base = 10;
        // The size test asks for a character after the 0, so a plain 0 stays decimal. For 0x
        // alone, i reaches the end of the word and the next check refuses it.
        if (word.size() > i + 1 && word[i] == '0' && (word[i + 1] == 'x' || word[i + 1] == 'X')) {
            base = 16;
            i += 2;
        }
        if (i >= word.size()) throw CompileError(at.line, at.column, "'" + word + "' is not a number");
        int64_t value = 0;
        for (; i < word.size(); ++i) {
            const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
            int digit;
            if (ch >= '0' && ch <= '9') digit = ch - '0';
            else if (base == 16 && ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
            else throw CompileError(at.line, at.column, "'" + word + "' is not a number");
            value = value * base + digit;
            // Testing after each digit keeps value from overflowing 64 bits: the largest value
            // carried on is 0xFFFFFFFF, and that times 16 plus 15 still fits easily.
            if (value > 0xFFFFFFFFll) throw CompileError(at.line, at.column, "'" + word + "' does not fit in 32 bits");
        }
        if (negative) value = -value;
        if (base == 10 && (value < INT32_MIN || value > INT32_MAX))
            throw CompileError(at.line, at.column, "'" + word + "' is outside the signed 32-bit range");
        if (base == 16 && value < INT32_MIN)
            throw CompileError(at.line, at.column, "'" + word + "' is outside the signed 32-bit range");
        return value;
    }

    // Decodes escapes while reading, so token.text ends up with the final bytes; bytes of 0x80 and
    // above pass through unchanged. A raw newline counts as a missing closing quote, and that
    // error points at the opening one.
    Token& ReadText(Token& token)
    {
        Advance();   // opening quote
        token.kind = TokenKind::Text;
        while (true) {
            if (m_pos >= m_source.size() || m_source[m_pos] == '\n')
                throw CompileError(token.line, token.column, "text without its closing '\"'");
            char ch = m_source[m_pos];
            Advance();
            if (ch == '"') break;
            if (ch != '\\') {
                token.text += ch;
                continue;
            }
            if (m_pos >= m_source.size()) throw CompileError(m_line, m_column, "escape at the end of the file");
            const char escape = m_source[m_pos];
            Advance();
            switch (escape) {
            case '"': token.text += '"'; break;
            case '\\': token.text += '\\'; break;
            case 'n': token.text += '\n'; break;
            case 't': token.text += '\t'; break;
            case 'r': token.text += '\r'; break;
            // Exactly two digits are taken, so \x414 gives 'A' followed by '4'. At the end of the
            // source hex becomes 0, which is no hexadecimal digit, so the same error covers that
            // case.
            case 'x': {
                int value = 0;
                for (int k = 0; k < 2; ++k) {
                    const char hex = m_pos < m_source.size() ? m_source[m_pos] : '\0';
                    if (!std::isxdigit(static_cast<unsigned char>(hex)))
                        throw CompileError(m_line, m_column, "\\x needs two hexadecimal digits");
                    value = value * 16 + (std::isdigit(static_cast<unsigned char>(hex)) ? hex - '0' : std::tolower(hex) - 'a' + 10);
                    Advance();
                }
                token.text += static_cast<char>(value);
                break;
            }
            default:
                throw CompileError(m_line, m_column - 1, std::string("unknown escape '\\") + escape + "'");
            }
        }
        return token;
    }

    const std::string& m_source;
    size_t m_pos = 0;
    int m_line = 1;
    int m_column = 1;
};

// Builds the record bytes.
class Emitter {
public:
    void Tag(char tag) { m_bytes.push_back(tag); }
    // Strings carry no length, and the zero byte is their only end mark. A NUL inside the text
    // would end it early and misplace what follows, which is why quoted values go through
    // CheckText first.
    void Text(const std::string& text)
    {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        m_bytes.push_back('\0');
    }
    // Keeps the low 32 bits and writes the least significant byte first, whatever the machine's
    // own byte order: 300 is 0x12C and becomes 2C 01 00 00.
    void Int32(int64_t value)
    {
        const auto bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
    }
    void Byte(int value) { m_bytes.push_back(static_cast<char>(value)); }
    const std::vector<char>& Bytes() const { return m_bytes; }

private:
    std::vector<char> m_bytes;
};

// A recursive-descent parser that writes records as it goes, without building a tree. m_token is
// its one token of lookahead: a parsing method finds its first token there and leaves there the
// first token it did not use. An error discards the bytes written so far, because the exception
// leaves Compile before it returns them.
class Compiler {
public:
    explicit Compiler(const std::string& source) : m_lexer(source) {}

    std::vector<char> Compile()
    {
        Advance();
        while (m_token.kind != TokenKind::End) {
            if (m_token.kind == TokenKind::Directive) {
                Directive();
            } else {
                Window();
            }
        }
        // Written unless '!unterminated' stood anywhere in the source. A '!end' does not replace
        // it: that directive writes its own 'q' where it stands, and this one still follows.
        if (m_terminate) m_out.Tag('q');
        return m_out.Bytes();
    }

private:
    void Advance() { m_token = m_lexer.Next(); }

    [[noreturn]] void Fail(const std::string& message) const { throw CompileError(m_token.line, m_token.column, message); }

    std::string ExpectWord(const char* what)
    {
        if (m_token.kind != TokenKind::Word) Fail(std::string("expected ") + what);
        std::string word = m_token.text;
        Advance();
        return word;
    }

    void ExpectPunct(const char* punct)
    {
        if (m_token.kind != TokenKind::Punct || m_token.text != punct) Fail(std::string("expected '") + punct + "'");
        Advance();
    }

    bool AtPunct(const char* punct) const { return m_token.kind == TokenKind::Punct && m_token.text == punct; }

    static void CheckText(const std::string& text, const Token& at)
    {
        if (text.find('\0') != std::string::npos) throw CompileError(at.line, at.column, "text may not hold a NUL byte");
    }

    // <name> : <class> { <key> = <value> ... <nested windows> ... }
    void Window()
    {
        const Token name = m_token;
        ExpectWord("an instance name");
        WindowBody(name);
    }

    // A window whose name token was read already.
    void WindowBody(const Token& nameToken)
    {
        // Nested windows arrive with their name already read, since only the ':' or '=' behind a
        // word tells a window from a property.
        const std::string& name = nameToken.text;
        ExpectPunct(":");
        const std::string className = ExpectWord("a class name");
        // The set spans the whole file, so one name under two different parents is refused too.
        // Names written by '!open' do not enter it, so directives can repeat a name.
        if (!m_names.insert(name).second)
            throw CompileError(nameToken.line, nameToken.column, "instance name '" + name + "' is used twice");
        m_out.Tag('[');
        m_out.Text(name);
        m_out.Text(className);
        ExpectPunct("{");
        // added means that ']' is out, nested that 'p' is out. For a : A { x = 1 b : B { } c : C {
        // } } the tags run [ i ] p [ ] [ ] o, with one 'p' before the first child and one 'o'
        // after the last.
        bool added = false;
        bool nested = false;
        while (!AtPunct("}")) {
            // Tested before the word check so that a missing '}' is reported at the name of the
            // innermost open window and not at the end of the file.
            if (m_token.kind == TokenKind::End)
                throw CompileError(nameToken.line, nameToken.column, "window '" + name + "' is not closed with '}'");
            if (m_token.kind != TokenKind::Word) Fail("expected a property or a nested window");
            const Token key = m_token;
            Advance();
            if (AtPunct("=")) {
                // Once a child has begun, this window's ']' is already written, so a further
                // property would come after the window was completed.
                if (nested)
                    throw CompileError(key.line, key.column,
                                       "property '" + key.text + "' must come before the windows nested in '" + name + "'");
                Advance();
                Value(key.text);
                continue;
            }
            if (!AtPunct(":")) Fail("expected '=' after a property name or ':' after an instance name");
            // The first nested window: this one is complete, is added to its
            // parent, and becomes the parent of what follows.
            if (!added) {
                m_out.Tag(']');
                added = true;
            }
            if (!nested) {
                m_out.Tag('p');
                nested = true;
            }
            WindowBody(key);
        }
        Advance();
        if (!added) m_out.Tag(']');
        if (nested) m_out.Tag('o');
    }

    // The kind of the token, not the key, picks the record: 5 writes an 'i' record and "5" an 's'
    // record. Advance comes last because the value is taken from m_token.
    void Value(const std::string& key)
    {
        if (m_token.kind == TokenKind::Integer) {
            m_out.Tag('i');
            m_out.Text(key);
            m_out.Int32(m_token.number);
        } else if (m_token.kind == TokenKind::Text) {
            CheckText(m_token.text, m_token);
            m_out.Tag('s');
            m_out.Text(key);
            m_out.Text(m_token.text);
        } else {
            Fail("expected a number or a quoted text as the value of '" + key + "'");
        }
        Advance();
    }

    // Records written one by one, for layouts the structured form cannot
    // express (used to test how damaged layouts are read).
    void Directive()
    {
        const Token directive = m_token;
        const std::string what = directive.text;
        // Has to run before Advance, while the lexer still stands right behind the directive's
        // name. Advance would read the bytes as ordinary tokens and fail on 5B, which is not a
        // decimal number.
        if (what == "bytes") ReadBytesLine(directive);
        Advance();
        if (what == "open") {
            // Unlike WindowBody, this neither records the name nor asks for a matching '!close',
            // so unbalanced records can be written.
            m_out.Tag('[');
            m_out.Text(ExpectWord("an instance name"));
            m_out.Text(ExpectWord("a class name"));
        } else if (what == "close") {
            m_out.Tag(']');
        } else if (what == "int") {
            const std::string key = ExpectWord("a property name");
            if (m_token.kind != TokenKind::Integer) Fail("expected a number");
            m_out.Tag('i');
            m_out.Text(key);
            m_out.Int32(m_token.number);
            Advance();
        } else if (what == "text") {
            const std::string key = ExpectWord("a property name");
            if (m_token.kind != TokenKind::Text) Fail("expected a quoted text");
            CheckText(m_token.text, m_token);
            m_out.Tag('s');
            m_out.Text(key);
            m_out.Text(m_token.text);
            Advance();
        } else if (what == "push") {
            m_out.Tag('p');
        } else if (what == "pop") {
            m_out.Tag('o');
        } else if (what == "end") {
            m_out.Tag('q');
        } else if (what == "bytes") {
            for (int value : m_bytesLine) m_out.Byte(value);
        } else if (what == "unterminated") {
            m_terminate = false;
        } else {
            throw CompileError(directive.line, directive.column, "unknown directive '!" + what + "'");
        }
    }

    // Hexadecimal bytes such as 5B or 0c, up to the end of the line.
    void ReadBytesLine(const Token& directive)
    {
        m_bytesLine.clear();
        std::istringstream words(m_lexer.RestOfLine());
        std::string hex;
        while (words >> hex) {
            // A comment needs a blank before its '#': 5B#x is tested as one word and refused
            // because it is not two digits long.
            if (hex[0] == '#') break;
            if (hex.size() != 2 || !std::isxdigit(static_cast<unsigned char>(hex[0])) ||
                !std::isxdigit(static_cast<unsigned char>(hex[1])))
                throw CompileError(directive.line, directive.column, "'!bytes' takes hexadecimal bytes such as 5B or 0c, not '" + hex + "'");
            m_bytesLine.push_back(std::stoi(hex, nullptr, 16));
        }
    }

    Lexer m_lexer;
    std::vector<int> m_bytesLine;
    Token m_token;
    Emitter m_out;
    std::set<std::string> m_names;
    bool m_terminate = true;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: uifilec <input.ui.txt> <output.ui>\n";
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
        std::cerr << argv[1] << ": error: cannot read the file\n";
        return 1;
    }
    std::stringstream buffer;
    buffer << input.rdbuf();
    std::vector<char> bytes;
    try {
        // buffer.str() returns a temporary that the compiler's lexer refers to. It lives until the
        // end of this full expression, so construction and Compile have to stay in one statement.
        bytes = Compiler(buffer.str()).Compile();
    } catch (const CompileError& error) {
        std::cerr << argv[1] << ":" << error.line << ":" << error.column << ": error: " << error.message << "\n";
        return 1;
    }
    // The bytes go to a neighbouring path first, so the output path is not touched until the
    // layout has compiled and been handed to the stream.
    const std::string temporary = std::string(argv[2]) + ".tmp";
    {
        std::ofstream output(temporary, std::ios::binary | std::ios::trunc);
        output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!output) {
            std::cerr << argv[2] << ": error: cannot write the file\n";
            return 1;
        }
    }
    // The block above has ended, so the stream is flushed and closed before the file is renamed.
    if (std::rename(temporary.c_str(), argv[2]) != 0) {
        std::cerr << argv[2] << ": error: cannot write the file\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
