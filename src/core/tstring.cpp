/*
 * Loads, formats, converts, trims and searches wide text, with helpers for string lists and for
 * buffers supplied by a caller. Formatted text is built in a fixed-size stack buffer and then
 * assigned, so a longer result is cut rather than refused. Formats from resources are looked up
 * first and then take the same path through FormatV. The methods that change the text return the
 * object itself, so calls can be chained.
 */
#include "core/tstring.h"

#include <cstdio>
#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string_view>
#include <windows.h>

#include "core/ResourceModules.h"

namespace {

// Loads a string-table entry from the first resource module that holds it.
// The buffer is per call, so loads are safe on any thread.
bool LoadTableString(unsigned int id, wchar_t (&buffer)[tstring::kResourceCapacity])
{
    buffer[0] = L'\0';
    // The order of the modules decides which text wins when several hold the same id.
    for (HINSTANCE module : CResourceModules::Instance().Modules()) {
        if (LoadStringW(module, id, buffer, tstring::kResourceCapacity) > 0) return true;
    }
    buffer[0] = L'\0';
    return false;
}

} // namespace

// Returns the length without the terminator, which is always below capacity. With capacity 4,
// "abcdef" gives "abc" and 3. A null format gives an empty text.
int FormatToBuffer(wchar_t* buffer, int capacity, const wchar_t* format, va_list args)
{
    if (!buffer || capacity <= 0) return 0;
    if (!format) {
        buffer[0] = L'\0';
        return 0;
    }
    // The runtime leaves the buffer unterminated when the text fills it.
    int written = _vsnwprintf(buffer, capacity, format, args);
    // A negative result includes text that did not fit. A result equal to capacity is text that
    // fits with no room for the terminator, such as "abcd" in 4.
    if (written < 0 || written >= capacity) {
        buffer[capacity - 1] = L'\0';
        written = capacity - 1;
    }
    return written;
}

int FormatToBuffer(char* buffer, int capacity, const char* format, va_list args)
{
    if (!buffer || capacity <= 0) return 0;
    if (!format) {
        buffer[0] = '\0';
        return 0;
    }
    int written = _vsnprintf(buffer, capacity, format, args);
    if (written < 0 || written >= capacity) {
        buffer[capacity - 1] = '\0';
        written = capacity - 1;
    }
    return written;
}

std::string FormatNarrow(const char* format, ...)
{
    char text[tstring::kFormatCapacity];
    va_list args;
    va_start(args, format);
    FormatToBuffer(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

tstring& tstring::LoadFromResource(unsigned int id)
{
    if (id == 0) {
        clear();
        return *this;
    }
    wchar_t buffer[kResourceCapacity];
    // An id found in no module leaves the buffer empty, so the string becomes empty instead of
    // keeping its old text.
    LoadTableString(id, buffer);
    assign(buffer);
    return *this;
}

tstring& tstring::Format(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
    return *this;
}

tstring& tstring::FormatResource(unsigned int id, ...)
{
    va_list args;
    va_start(args, id);
    FormatResourceV(id, args);
    va_end(args);
    return *this;
}

tstring& tstring::FormatV(const wchar_t* format, va_list args)
{
    // The separate buffer lets an argument point at this string's own text, which is replaced only
    // after formatting is done.
    wchar_t buffer[kFormatCapacity];
    const int length = FormatToBuffer(buffer, kFormatCapacity, format, args);
    assign(buffer, static_cast<size_type>(length));
    return *this;
}

tstring& tstring::FormatResourceV(unsigned int id, va_list args)
{
    wchar_t format[kResourceCapacity];
    // A missing id gives an empty format, and so an empty result whatever the arguments are.
    LoadTableString(id, format);
    return FormatV(format, args);
}

tstring& tstring::MakeUpper()
{
    for (wchar_t& ch : *this) {
        // Only ASCII letters change, so "é" stays as it is. The searches that ignore case compare
        // through ToUpper and share this limit: they match "A" with "a", but not "É" with "é".
        if (ch < 0x80) ch = static_cast<wchar_t>(towupper(ch));
    }
    return *this;
}

tstring& tstring::MakeLower()
{
    for (wchar_t& ch : *this) {
        if (ch < 0x80) ch = static_cast<wchar_t>(towlower(ch));
    }
    return *this;
}

tstring tstring::ToUpper() const
{
    tstring copy(*this);
    return copy.MakeUpper();
}

tstring tstring::ToLower() const
{
    tstring copy(*this);
    return copy.MakeLower();
}

// An empty text passes, as it does in IsDigits and IsIntegerText; a caller that needs at least one
// character must test for that itself.
bool tstring::IsAlpha() const
{
    for (wchar_t ch : *this) {
        if (!iswalpha(ch)) return false;
    }
    return true;
}

bool tstring::IsDigits() const
{
    for (wchar_t ch : *this) {
        if (ch < L'0' || ch > L'9') return false;
    }
    return true;
}

// Looks at the characters only, not at their order or the value's range. "FF" and "+-" pass, yet
// ToInt throws on both.
bool tstring::IsIntegerText() const
{
    for (wchar_t ch : *this) {
        const bool ok = (ch >= L'0' && ch <= L'9') || (ch >= L'A' && ch <= L'F') || (ch >= L'a' && ch <= L'f') ||
                        ch == L'X' || ch == L'x' || ch == L'+' || ch == L'-';
        if (!ok) return false;
    }
    return true;
}

int tstring::ToInt() const
{
    int value = 0;
    // %i takes the base from the prefix: "0x1F" gives 31 and "010" gives 8. Text after the number
    // is ignored, so "12abc" gives 12; an empty text throws.
    if (swscanf(c_str(), L"%i", &value) != 1) throw bad_format_exception();
    return value;
}

float tstring::ToFloat() const
{
    float value = 0.0f;
    // As in ToInt, only the start of the text has to be a number: "1.5pt" is accepted, while an
    // empty text throws.
    if (swscanf(c_str(), L"%f", &value) != 1) throw bad_format_exception();
    return value;
}

tstring& tstring::Trim(wchar_t ch)
{
    TrimLeft(ch);
    return TrimRight(ch);
}

tstring& tstring::TrimLeft(wchar_t ch)
{
    size_type count = 0;
    while (count < size() && (*this)[count] == ch) ++count;
    if (count > 0) erase(0, count);
    return *this;
}

tstring& tstring::TrimRight(wchar_t ch)
{
    // Without this test size() - 1 would wrap round to a huge index.
    if (empty()) return *this;
    size_type pos = size() - 1;
    while (pos > 0 && (*this)[pos] == ch) --pos;
    erase(pos + 1);
    return *this;
}

tstring& tstring::ReplaceChar(wchar_t from, wchar_t to)
{
    for (wchar_t& ch : *this) {
        if (ch == from) ch = to;
    }
    return *this;
}

// Neither argument may point into this string: both are viewed in place while the text is being
// changed. A null replacement deletes the matches.
tstring& tstring::Replace(const wchar_t* what, const wchar_t* with)
{
    if (!what || !*what) return *this;
    const std::wstring_view whatText(what);
    const std::wstring_view withText(with ? with : L"");
    size_type pos = find(whatText, 0);
    while (pos != npos) {
        replace(pos, whatText.size(), withText);
        // The search goes on after the inserted text, so replacing "." with ".." turns "a.b" into
        // "a..b" and ends.
        pos = find(whatText, pos + withText.size());
    }
    return *this;
}

// Empty pieces are kept between delimiters but not at the end: "a,,b," split at "," gives "a", ""
// and "b". A null or empty delimiter gives the whole text as one piece, and an empty text gives
// none.
int tstring::Split(const wchar_t* delimiter, std::vector<tstring>& pieces) const
{
    pieces.clear();
    const std::wstring_view delim(delimiter ? delimiter : L"");
    size_type pos = 0;
    if (!delim.empty()) {
        while (pos < size()) {
            const size_type match = find(delim, pos);
            if (match == npos) break;
            pieces.emplace_back(*this, pos, match - pos);
            pos = match + delim.size();
        }
    }
    if (pos < size()) pieces.emplace_back(*this, pos);
    return static_cast<int>(pieces.size());
}

tstring LoadResourceString(unsigned int id)
{
    tstring text;
    return text.LoadFromResource(id);
}

tstring FormatResourceString(unsigned int id, ...)
{
    va_list args;
    va_start(args, id);
    tstring text;
    text.FormatResourceV(id, args);
    va_end(args);
    return text;
}

tstring FormatString(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    tstring text;
    text.FormatV(format, args);
    va_end(args);
    return text;
}

tstring_list::iterator FindString(tstring_list& list, const tstring& text)
{
    return std::find(list.begin(), list.end(), text);
}

tstring_list::iterator FindStringNoCase(tstring_list& list, const tstring& text)
{
    // The sought text is converted once; each item is converted as it is compared.
    const tstring upper = text.ToUpper();
    return std::find_if(list.begin(), list.end(), [&](const tstring& item) { return item.ToUpper() == upper; });
}

int IndexOfString(const tstring_list& list, const tstring& text)
{
    const auto it = std::find(list.begin(), list.end(), text);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

int IndexOfStringNoCase(const tstring_list& list, const tstring& text)
{
    const tstring upper = text.ToUpper();
    const auto it = std::find_if(list.begin(), list.end(), [&](const tstring& item) { return item.ToUpper() == upper; });
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The capacity counts characters including the terminator. A caller can pass a null buffer to
// learn the size, then call again: "abc" reports 4.
bool CopyToCallerBuffer(const tstring& text, wchar_t* buffer, int* capacity)
{
    if (!capacity) return false;
    const int needed = static_cast<int>(text.size()) + 1;
    // The needed size is reported only on failure; a successful copy leaves the capacity as the
    // caller set it.
    if (!buffer || needed > *capacity) {
        *capacity = needed;
        return false;
    }
    // The count includes the terminator, which c_str() supplies.
    wmemcpy(buffer, text.c_str(), needed);
    return true;
}
