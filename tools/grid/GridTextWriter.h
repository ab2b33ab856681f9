#pragma once
// Builds a grid text file: one line per record, fields separated by the
// separator, CR LF line ends, UTF-8 with a byte order mark. A field holding
// the separator, a double quote or a line break is put in double quotes with
// its inner quotes doubled; every other field is written as it is, so plain
// grids give the same lines as always.

#include <string>
#include <string_view>

class GridTextWriter {
public:
    // False for a separator no reader could tell from the text: a double
    // quote, a line break, the terminator or half a surrogate pair.
    static bool IsUsableSeparator(wchar_t separator) noexcept;

    explicit GridTextWriter(wchar_t separator) : m_separator(separator) {}

    void AddField(std::wstring_view text);
    void EndRecord();
    // The whole file.
    std::string GetBytes() const;

private:
    bool NeedsQuotes(std::wstring_view text) const noexcept;

    wchar_t m_separator;
    std::wstring m_text;
    bool m_recordStarted = false;
};
