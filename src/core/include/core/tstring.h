#pragma once
// The system's text type: the platform's wide string plus string-table
// loading, printf-style formatting (Microsoft C runtime rules: in a wide
// format "%s" takes a wide string), case mapping, trimming, replacing,
// splitting, character-class tests and parsing.

#include <cstdarg>
#include <string>
#include <vector>

class tstring : public std::wstring {
public:
    // Thrown by value by the parsing operations.
    class bad_format_exception {};

    // Formatted output holds at most this many characters.
    static constexpr int kFormatCapacity = 1024;
    // String-table entries hold at most this many characters.
    static constexpr int kResourceCapacity = 2048;

    tstring() = default;
    // An empty text copies nothing: GCC 12 falsely warns that copying a
    // constant empty wide string reads past it (-Warray-bounds, "forming
    // offset [2, 3] is out of the bounds [0, 2]") once the copy is inlined.
    tstring(const wchar_t* text) : std::wstring(text && *text ? std::wstring(text) : std::wstring()) {}
    tstring(const wchar_t* text, size_type count) : std::wstring(text, count) {}
    tstring(const std::wstring& text) : std::wstring(text) {}
    tstring(std::wstring&& text) noexcept : std::wstring(std::move(text)) {}
    tstring(const tstring& other, size_type pos, size_type count = npos) : std::wstring(other, pos, count) {}
    tstring(size_type count, wchar_t ch) : std::wstring(count, ch) {}
    tstring(const tstring&) = default;
    tstring(tstring&&) noexcept = default;
    tstring& operator=(const tstring&) = default;
    tstring& operator=(tstring&&) noexcept = default;
    tstring& operator=(const wchar_t* text)
    {
        if (text && *text)
            assign(text);
        else
            clear();
        return *this;
    }
    tstring& operator=(const std::wstring& text) { assign(text); return *this; }

    tstring& LoadFromResource(unsigned int id);
    tstring& Format(const wchar_t* format, ...);
    tstring& FormatResource(unsigned int id, ...);
    tstring& FormatV(const wchar_t* format, va_list args);
    tstring& FormatResourceV(unsigned int id, va_list args);

    tstring& MakeUpper();
    tstring& MakeLower();
    tstring ToUpper() const;
    tstring ToLower() const;

    bool IsAlpha() const;
    bool IsDigits() const;
    bool IsIntegerText() const;

    int ToInt() const;
    float ToFloat() const;

    tstring& Trim(wchar_t ch = L' ');
    tstring& TrimLeft(wchar_t ch);
    tstring& TrimRight(wchar_t ch);

    tstring& ReplaceChar(wchar_t from, wchar_t to);
    tstring& Replace(const wchar_t* what, const wchar_t* with);
    int Split(const wchar_t* delimiter, std::vector<tstring>& pieces) const;
};

using tstring_list = std::vector<tstring>;

tstring LoadResourceString(unsigned int id);
tstring FormatResourceString(unsigned int id, ...);
tstring FormatString(const wchar_t* format, ...);

tstring_list::iterator FindString(tstring_list& list, const tstring& text);
tstring_list::iterator FindStringNoCase(tstring_list& list, const tstring& text);
int IndexOfString(const tstring_list& list, const tstring& text);
int IndexOfStringNoCase(const tstring_list& list, const tstring& text);

// The text and its terminator copied into a caller's buffer of *capacity
// characters; without a buffer or with too little room, *capacity becomes
// the size needed and nothing is copied. False when nothing was copied.
bool CopyToCallerBuffer(const tstring& text, wchar_t* buffer, int* capacity);

// Formats into a caller's buffer with the Microsoft runtime's rules; the
// result is always terminated (cut to capacity - 1 characters). Returns the
// number of characters written.
int FormatToBuffer(wchar_t* buffer, int capacity, const wchar_t* format, va_list args);
int FormatToBuffer(char* buffer, int capacity, const char* format, va_list args);
// Narrow text formatted with the same rules, at most kFormatCapacity - 1
// characters.
std::string FormatNarrow(const char* format, ...);
