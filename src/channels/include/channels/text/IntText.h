#pragma once
// An integer as the channel dialogs show it: "%i", or "(%i)" when bracketed.

#include "core/tstring.h"

class CIntText {
public:
    explicit CIntText(int value) : m_value(value) {}

    tstring Format(bool bracketed = false) const { return FormatString(bracketed ? L"(%i)" : L"%i", m_value); }

private:
    int m_value;
};
