#pragma once
// Reads a grid text file as written by GridTextWriter, and the older plain
// form (ANSI text, nothing quoted). A field that starts with a double quote
// runs to the closing quote, with doubled quotes standing for one; outside
// quotes CR LF, LF or CR ends a record. A line end at the very end of the
// file ends the last record without starting another, while an empty line
// before it is a record of one empty field.

#include <string>
#include <string_view>
#include <vector>

class GridTextReader {
public:
    using Record = std::vector<std::wstring>;

    // The file's bytes as text: UTF-8 when they start with its byte order
    // mark or are well-formed UTF-8, otherwise the ANSI code page.
    static std::wstring DecodeBytes(std::string_view bytes);

    GridTextReader(std::wstring_view text, wchar_t separator) : m_text(text), m_separator(separator) {}

    // The next record; false at the end of the text.
    bool ReadRecord(Record& record);

private:
    std::wstring ReadField();
    std::wstring ReadQuotedField();
    bool AtLineEnd() const noexcept;

    std::wstring_view m_text;   // not owned
    wchar_t m_separator;
    size_t m_next = 0;
};
