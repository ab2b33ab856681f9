#pragma once
// An edit that holds a floating-point number: formatted with a number of
// decimal places (or significant digits), optionally shown in parentheses,
// limited to the characters of a number and validated against a range.
// Layouts create it as "CVxlFloatEdit".

#include "ui/controls/VxlEdit.h"

class CVxlFloatEdit : public CVxlEdit {
public:
    explicit CVxlFloatEdit(int decimalPlaces = 3);

    tstring GetText() override;
    void SetText(const tstring& text) override;
    bool ValidateText(tstring& message) override;
    bool IsValidChar(wchar_t ch, tstring& message) override;

    virtual void SetValue(float value);
    // Throws tstring::bad_format_exception when the text holds no number
    // (an empty text is 0 in significant-digits mode).
    virtual float GetValue();
    virtual void SetRange(float minimum, float maximum);

    void GetRange(float& minimum, float& maximum) const
    {
        minimum = m_minimum;
        maximum = m_maximum;
    }
    float GetMin() const { return m_minimum; }
    float GetMax() const { return m_maximum; }
    void SetDecimalPlaces(int places) { m_decimalPlaces = places; }
    int GetDecimalPlaces() const { return m_decimalPlaces; }
    void SetSignificantDigits(bool on) { m_significantDigits = on; }
    // Reads the value first, so it throws as GetValue does.
    void SetBracketed(bool on);
    bool IsBracketed() const { return m_bracketed; }

protected:
    // The number at the start of the text; false when there is none.
    static bool ReadFloat(const tstring& text, float& value);
    // The number in the text as GetValue reads it; false when there is none.
    bool ParseValue(const tstring& text, float& value) const;

    int m_decimalPlaces;
    float m_minimum;
    float m_maximum;
    bool m_significantDigits = false;
    bool m_bracketed = false;
};
