#include "core/units/SIQuantity.h"

#include <climits>
#include <cstdarg>

#include "core/tstring.h"

namespace {

constexpr const char* kBaseSymbols[CSIQuantity::kBaseCount] = {"m", "kg", "s", "A", "K", "mol", "cd"};

// Bytes of a term's name: ASCII letters, and every byte of a multi-byte UTF-8
// character so that symbols such as "Ω" can be named.
bool IsNameByte(unsigned char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch >= 0x80;
}

int DigitValue(char ch)
{
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return 99;
}

// Reads an integer in the C "%i" form (sign, then decimal, "0x" hexadecimal or
// leading-zero octal) from the start of the text; what follows it is ignored.
bool ReadInteger(const char* text, int32_t& value)
{
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    int base = 10;
    if (text[0] == '0') {
        if ((text[1] == 'x' || text[1] == 'X') && DigitValue(text[2]) < 16) {
            base = 16;
            text += 2;
        } else {
            base = 8;
        }
    }
    if (DigitValue(*text) >= base) return false;
    int64_t magnitude = 0;
    for (; DigitValue(*text) < base; ++text) {
        magnitude = magnitude * base + DigitValue(*text);
        if (magnitude > INT_MAX) magnitude = INT_MAX;   // saturate: no exponent is that large
    }
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

// Exponents saturate instead of overflowing on absurd texts.
int32_t Saturated(int64_t value)
{
    return static_cast<int32_t>(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value);
}

void AppendFormatted(std::string& text, const char* format, ...)
{
    char buffer[32];
    va_list args;
    va_start(args, format);
    FormatToBuffer(buffer, static_cast<int>(sizeof(buffer)), format, args);
    va_end(args);
    text += buffer;
}

} // namespace

CSIQuantity::CSIQuantity()
{
    for (int i = 0; i < kBaseCount; ++i) m_terms[i] = {kBaseSymbols[i], 0};
}

const std::string& CSIQuantity::GetSIText()
{
    if (!(m_flags & kStale)) return m_siText;
    m_siText.clear();
    for (const Term& term : m_terms) {
        if (term.exponent == 0) continue;
        if (!m_siText.empty()) m_siText += '.';
        m_siText += term.symbol;
        if (term.exponent != 1) AppendFormatted(m_siText, "%d", term.exponent);
    }
    m_flags &= ~kStale;
    return m_siText;
}

bool CSIQuantity::ParseSIText(const std::string& text)
{
    // Once the exponents have changed, the stored text no longer tells them.
    if (!(m_flags & kStale) && text == m_siText) return true;
    for (Term& term : m_terms) term.exponent = 0;
    bool ok = true;
    size_t start = 0;
    while (ok && start <= text.size()) {
        size_t end = text.find('.', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) ok = ParseTerm(text.substr(start, end - start));
        start = end + 1;
    }
    m_siText = text;
    m_flags &= ~kStale;
    return ok;
}

bool CSIQuantity::ParseTerm(const std::string& piece)
{
    size_t nameLength = 0;
    while (nameLength < piece.size() && IsNameByte(static_cast<unsigned char>(piece[nameLength]))) ++nameLength;
    int32_t exponent = 1;
    if (nameLength < piece.size() && !ReadInteger(piece.c_str() + nameLength, exponent)) return false;
    const std::string name = piece.substr(0, nameLength);

    for (Term& term : m_terms) {
        if (name == term.symbol) {
            term.exponent = Saturated(int64_t{term.exponent} + exponent);
            return true;
        }
    }
    const CSIQuantity* other = FindQuantity(name);
    if (!other) return false;
    int64_t scaled[kBaseCount];   // copied first: a quantity may name itself
    for (int i = 0; i < kBaseCount; ++i) scaled[i] = int64_t{other->m_terms[i].exponent} * exponent;
    for (int i = 0; i < kBaseCount; ++i) m_terms[i].exponent = Saturated(m_terms[i].exponent + scaled[i]);
    return true;
}

void CSIQuantity::GetExponents(int* m, int* kg, int* s, int* a, int* k, int* mol, int* cd) const
{
    int* outs[kBaseCount] = {m, kg, s, a, k, mol, cd};
    for (int i = 0; i < kBaseCount; ++i) {
        if (outs[i]) *outs[i] = m_terms[i].exponent;
    }
}

void CSIQuantity::SetExponents(int m, int kg, int s, int a, int k, int mol, int cd)
{
    const int values[kBaseCount] = {m, kg, s, a, k, mol, cd};
    for (int i = 0; i < kBaseCount; ++i) m_terms[i].exponent = values[i];
    m_flags |= kStale;
}

bool CSIQuantity::IsDimensionless() const
{
    for (const Term& term : m_terms) {
        if (term.exponent != 0) return false;
    }
    return true;
}
