/*
 * Provides an edit control for a float, kept as text with fixed decimals or significant digits
 * and, on request, in parentheses. SetValue formats and SetText adds the parentheses; GetText
 * strips them again before GetValue parses. ValidateText checks the stripped m_text for format,
 * characters and range.
 */
#include "ui/controls/VxlFloatEdit.h"

#include <cfloat>
#include <cwchar>

#include "../res/ControlStrings.h"
#include "core/NumberHelpers.h"
#include "core/TextConversion.h"

namespace {

constexpr wchar_t kBackspace = 8;

} // namespace

bool CVxlFloatEdit::ReadFloat(const tstring& text, float& value)
{
    // Stops at the first character that doesn't fit, so "1.5x" reads as 1.5; ValidateText catches
    // the rest. Empty text fails.
    return swscanf(text.c_str(), L"%f", &value) == 1;
}

CVxlFloatEdit::CVxlFloatEdit(int decimalPlaces)
    : m_decimalPlaces(decimalPlaces), m_minimum(-FLT_MAX), m_maximum(FLT_MAX)
{
    m_numeric.SetFromInt(0);
    m_lastValidText.Format(L"%.*f", m_decimalPlaces, 0.0);
}

tstring CVxlFloatEdit::GetText()
{
    CVxlEdit::GetText();
    if (m_bracketed && m_text.size() >= 2 && m_text.front() == L'(' && m_text.back() == L')')
        m_text = tstring(m_text, 1, m_text.size() - 2);
    return m_text;
}

void CVxlFloatEdit::SetText(const tstring& text)
{
    CVxlEdit::SetText(m_bracketed ? tstring(L"(" + text + L")") : text);
}

bool CVxlFloatEdit::ParseValue(const tstring& text, float& value) const
{
    // In significant-digits mode an empty field means 0; otherwise it is an error.
    if (m_significantDigits && text.empty()) {
        value = 0.0f;
        return true;
    }
    return ReadFloat(text, value);
}

float CVxlFloatEdit::GetValue()
{
    float value = 0.0f;
    // Throws when the text holds no number, so callers must expect that while the user is typing.
    if (!ParseValue(GetText(), value)) throw tstring::bad_format_exception();
    return value;
}

void CVxlFloatEdit::SetValue(float value)
{
    tstring text;
    if (m_significantDigits) {
        text = FromUtf8(FormatSignificantDigits(value, m_decimalPlaces, false));
    } else {
        text.Format(L"%.*f", m_decimalPlaces, static_cast<double>(value));
    }
    SetText(text);
}

void CVxlFloatEdit::SetRange(float minimum, float maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void CVxlFloatEdit::SetBracketed(bool on)
{
    // Read before the flag flips, because GetText strips parentheses according to the current
    // mode. "2.50" is then rewritten as "(2.50)".
    const float value = GetValue();
    if (on == m_bracketed) return;
    m_bracketed = on;
    SetValue(value);
}

bool CVxlFloatEdit::IsValidChar(wchar_t ch, tstring& message)
{
    if ((ch >= L'0' && ch <= L'9') || ch == L'+' || ch == L'-' || ch == L'.' || ch == kBackspace) return true;
    message = LoadResourceString(IDS_FLOAT_CHARACTERS);
    return false;
}

bool CVxlFloatEdit::ValidateText(tstring& message)
{
    if (IsLocked()) return true;
    float value = 0.0f;
    // Expects m_text without parentheses, as GetText leaves it.
    if (!ParseValue(m_text, value)) {
        message = LoadResourceString(IDS_INVALID_FORMAT);
        SelectAllText();
        return false;
    }
    for (wchar_t ch : m_text) {
        if (IsValidChar(ch, message)) continue;
        SelectAllText();
        return false;
    }
    // Both limits are themselves allowed.
    if (value > m_maximum || value < m_minimum) {
        message = FormatResourceString(IDS_FLOAT_RANGE, m_decimalPlaces, static_cast<double>(m_minimum),
                                       m_decimalPlaces, static_cast<double>(m_maximum));
        SelectAllText();
        return false;
    }
    return true;
}
