/*
 * Collects the whole file as wide text in memory and converts it only in GetBytes. Call EndRecord
 * after the last field of each record.
 */
#include "GridTextWriter.h"

#include "core/TextConversion.h"

bool GridTextWriter::IsUsableSeparator(wchar_t separator) noexcept
{
    if (separator == L'\0' || separator == L'"' || separator == L'\r' || separator == L'\n') return false;
    return separator < 0xD800 || separator > 0xDFFF;
}

bool GridTextWriter::NeedsQuotes(std::wstring_view text) const noexcept
{
    for (wchar_t ch : text) {
        if (ch == m_separator || ch == L'"' || ch == L'\r' || ch == L'\n') return true;
    }
    return false;
}

void GridTextWriter::AddField(std::wstring_view text)
{
    if (m_recordStarted) m_text += m_separator;
    // Set even for an empty field, so two empty fields still produce one separator.
    m_recordStarted = true;
    if (!NeedsQuotes(text)) {
        m_text += text;
        return;
    }
    m_text += L'"';
    for (wchar_t ch : text) {
        if (ch == L'"') m_text += L'"';
        m_text += ch;
    }
    m_text += L'"';
}

void GridTextWriter::EndRecord()
{
    m_text += L"\r\n";
    m_recordStarted = false;
}

std::string GridTextWriter::GetBytes() const
{
    // The mark lets GridTextReader::DecodeBytes choose UTF-8 without testing the bytes.
    return "\xEF\xBB\xBF" + ToUtf8(m_text);
}
