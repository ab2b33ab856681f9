/*
 * Turns a grid file's bytes into wide text and splits it into records, one per ReadRecord call.
 * DecodeBytes comes first; the reader then walks a view of its result, so that string must outlive
 * the reader. The parsing methods share the position m_next, which only moves forward.
 */
#include "GridTextReader.h"

#include <windows.h>

#include <climits>

namespace {

std::wstring Decode(UINT codePage, DWORD flags, std::string_view bytes, bool& ok)
{
    ok = true;
    std::wstring text;
    // MultiByteToWideChar fails on a length of zero, so empty input returns here as a success.
    if (bytes.empty()) return text;
    if (bytes.size() > INT_MAX) {
        ok = false;
        return text;
    }
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
    if (length <= 0) {
        ok = false;
        return text;
    }
    text.resize(static_cast<size_t>(length));
    MultiByteToWideChar(codePage, flags, bytes.data(), size, text.data(), length);
    return text;
}

} // namespace

std::wstring GridTextReader::DecodeBytes(std::string_view bytes)
{
    bool ok = false;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return Decode(CP_UTF8, 0, bytes.substr(3), ok);
    // The strict flag makes malformed UTF-8 fail instead of being replaced, which is what lets
    // ANSI files reach the fallback.
    std::wstring text = Decode(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, ok);
    if (ok) return text;
    return Decode(CP_ACP, 0, bytes, ok);
}

bool GridTextReader::AtLineEnd() const noexcept
{
    return m_next < m_text.size() && (m_text[m_next] == L'\r' || m_text[m_next] == L'\n');
}

bool GridTextReader::ReadRecord(Record& record)
{
    record.clear();
    if (m_next >= m_text.size()) return false;
    for (;;) {
        // Runs again after each separator, so with a semicolon "a;" gives two fields, the second
        // empty.
        record.push_back(ReadField());
        if (m_next < m_text.size() && m_text[m_next] == m_separator) {
            ++m_next;
            continue;
        }
        break;
    }
    if (AtLineEnd()) {
        const bool cr = m_text[m_next] == L'\r';
        ++m_next;
        // CR LF counts as one line end; a leftover LF would read as an extra empty record.
        if (cr && m_next < m_text.size() && m_text[m_next] == L'\n') ++m_next;
    }
    return true;
}

std::wstring GridTextReader::ReadField()
{
    std::wstring field;
    if (m_next < m_text.size() && m_text[m_next] == L'"') field = ReadQuotedField();
    // Unquoted text, and anything after a closing quote, runs to the next
    // separator or line end.
    while (m_next < m_text.size() && m_text[m_next] != m_separator && !AtLineEnd()) field += m_text[m_next++];
    return field;
}

std::wstring GridTextReader::ReadQuotedField()
{
    std::wstring field;
    ++m_next;
    while (m_next < m_text.size()) {
        const wchar_t ch = m_text[m_next++];
        if (ch != L'"') {
            field += ch;
            continue;
        }
        // The text "a""b" yields a"b; a lone quote ends the field.
        if (m_next < m_text.size() && m_text[m_next] == L'"') {
            field += L'"';
            ++m_next;
            continue;
        }
        break;
    }
    return field;
}
