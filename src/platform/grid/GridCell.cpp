#include "platform/grid/GridCell.h"

#include <cwchar>
#include <cwctype>

namespace platform {

namespace {

bool IsNumberChar(wchar_t ch)
{
    return (ch >= L'0' && ch <= L'9') || ch == L'-' || ch == L'+' || ch == L'.' || ch == L'e' || ch == L'E';
}

} // namespace

bool GridCell::AcceptsText(std::wstring_view text) const
{
    if (!m_numeric)
        return true;
    // Surrounding blanks are forgiven; an empty text clears the number.
    size_t first = 0;
    size_t last = text.size();
    while (first < last && std::iswspace(text[first]))
        ++first;
    while (last > first && std::iswspace(text[last - 1]))
        --last;
    if (first == last)
        return true;
    for (size_t i = first; i < last; ++i) {
        if (!IsNumberChar(text[i]))
            return false;   // also keeps "inf", "nan" and hex forms out
    }
    const std::wstring number(text.substr(first, last - first));
    wchar_t* end = nullptr;
    std::wcstod(number.c_str(), &end);
    return end == number.c_str() + number.size();
}

bool GridCell::AcceptsChar(wchar_t ch) const
{
    if (!m_numeric || ch < L' ')
        return true;   // control characters (backspace, Ctrl+V and the like) are the editor's business
    return IsNumberChar(ch);
}

void GridCell::CopyContentFrom(const GridCell& other)
{
    m_text = other.m_text;
    m_data = other.m_data;
    m_format = other.m_format;
    m_textColour = other.m_textColour;
    m_backColour = other.m_backColour;
}

GridDefaultCell::GridDefaultCell() noexcept
{
    SetTextColour(GetSysColor(COLOR_WINDOWTEXT));
    SetBackColour(GetSysColor(COLOR_WINDOW));
}

} // namespace platform
