/*
 * Builds one CSV line cell by cell, quoting filled cells and doubling quotes inside them, while
 * empty cells add only their comma.
 */
#include "data/files/CsvLine.h"

#include "core/TextConversion.h"

void CCsvLine::Separate()
{
    // Counts cells because the text is still empty after an empty first cell.
    if (m_cells++ > 0) m_text.push_back(',');
}

CCsvLine& CCsvLine::AddCell(const std::string& utf8)
{
    Separate();
    if (utf8.empty()) return *this;
    m_text.push_back('"');
    for (char ch : utf8) {
        if (ch == '"') m_text.push_back('"');
        m_text.push_back(ch);
    }
    m_text.push_back('"');
    return *this;
}

CCsvLine& CCsvLine::AddCell(const tstring& text)
{
    return AddCell(ToUtf8(text));
}

CCsvLine& CCsvLine::AddEmpty()
{
    Separate();
    return *this;
}
