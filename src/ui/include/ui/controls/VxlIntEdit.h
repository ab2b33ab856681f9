#pragma once
// An edit that holds an integer (decimal, 0x hexadecimal or 0 octal),
// limited to the characters of a decimal number and validated against a
// range. Layouts create it as "CVxlIntEdit".

#include <climits>

#include "ui/controls/VxlEdit.h"

class CVxlIntEdit : public CVxlEdit {
public:
    CVxlIntEdit();

    bool ValidateText(tstring& message) override;
    bool IsValidChar(wchar_t ch, tstring& message) override;

    // 0 for an empty text or one that holds no number.
    virtual int GetValue();
    virtual void SetValue(int value);
    virtual void SetRange(int minimum, int maximum);

    void GetRange(int& minimum, int& maximum) const
    {
        minimum = m_minimum;
        maximum = m_maximum;
    }
    int GetMin() const { return m_minimum; }
    int GetMax() const { return m_maximum; }

protected:
    // The number at the start of the text; false when there is none.
    static bool ReadInt(const tstring& text, int& value);

    int m_minimum = INT_MIN;
    int m_maximum = INT_MAX;
};
