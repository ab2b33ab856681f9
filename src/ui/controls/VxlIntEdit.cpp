/*
 * Restricts an edit box to whole numbers within a range. Typed characters are checked by
 * IsValidChar and the complete text by ValidateText, which reports the first failure as a message
 * and selects the text.
 */
#include "ui/controls/VxlIntEdit.h"

#include "../res/ControlStrings.h"

namespace {

constexpr wchar_t kBackspace = 8;

} // namespace

bool CVxlIntEdit::ReadInt(const tstring& text, int& value)
{
    try {
        value = text.ToInt();
        return true;
    } catch (const tstring::bad_format_exception&) {
        return false;
    }
}

CVxlIntEdit::CVxlIntEdit()
{
    m_numeric.SetFromInt(0);
    m_lastValidText = L"0";
}

// Empty or unreadable text also gives 0, so a caller cannot tell it from a typed 0 without
// validating.
int CVxlIntEdit::GetValue()
{
    const tstring text = GetText();
    int value = 0;
    if (text.empty() || !ReadInt(text, value)) return 0;
    return value;
}

void CVxlIntEdit::SetValue(int value)
{
    SetText(FormatString(L"%d", value));
}

// Both limits are inclusive. The current text is not checked again until ValidateText runs.
void CVxlIntEdit::SetRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

bool CVxlIntEdit::IsValidChar(wchar_t ch, tstring& message)
{
    if ((ch >= L'0' && ch <= L'9') || ch == L'+' || ch == L'-' || ch == kBackspace) return true;
    message = LoadResourceString(IDS_INT_CHARACTERS);
    return false;
}

bool CVxlIntEdit::ValidateText(tstring& message)
{
    int value = 0;
    if (m_text.empty() || !ReadInt(m_text, value)) {
        message = LoadResourceString(IDS_INVALID_FORMAT);
        SelectAllText();
        return false;
    }
    for (wchar_t ch : m_text) {
        if (IsValidChar(ch, message)) continue;
        // Replaces the per-key message that IsValidChar has just set.
        message = LoadResourceString(IDS_INVALID_CHARACTERS);
        SelectAllText();
        return false;
    }
    if (value < m_minimum || value > m_maximum) {
        message = FormatResourceString(IDS_INT_RANGE, m_minimum, m_maximum);
        SelectAllText();
        return false;
    }
    return true;
}
