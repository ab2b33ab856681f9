#pragma once
// Integer texts of the named properties: the C library's atoi rules with a
// guaranteed wrap modulo 2^32 (runtimes differ on overflow).

#include <cstdint>

namespace property_text {

template <class Char>
bool IsBlank(Char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// Leading blanks, an optional sign, then decimal digits up to the first other
// character; no digits give 0; a value beyond 32 bits wraps.
template <class Char>
int ParseInt32(const Char* text, const Char* end = nullptr)
{
    if (!text) return 0;
    auto more = [&](const Char* p) { return end ? p < end : *p != 0; };
    const Char* p = text;
    while (more(p) && IsBlank(*p)) ++p;
    bool negative = false;
    if (more(p) && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    uint32_t value = 0;
    while (more(p) && *p >= '0' && *p <= '9') {
        value = value * 10u + static_cast<uint32_t>(*p - '0');
        ++p;
    }
    if (negative) value = 0u - value;
    return static_cast<int>(value);
}

} // namespace property_text
