#pragma once
// A number as the channel dialogs and graph pages show it: "%.*f" to a
// number of decimal places, or "(%.*f)" when bracketed. The places come
// from descriptors, which files and scripts fill: they are held to 0 to
// kMaxDecimals, so no text grows beyond what a value needs.

#include <algorithm>

#include "core/tstring.h"

class CFloatText {
public:
    static constexpr int kMaxDecimals = 10;

    explicit CFloatText(float value) : m_value(value) {}

    static int ClampDecimals(int decimals) { return std::clamp(decimals, 0, kMaxDecimals); }
    tstring Format(int decimals, bool bracketed = false) const
    {
        return FormatString(bracketed ? L"(%.*f)" : L"%.*f", ClampDecimals(decimals), static_cast<double>(m_value));
    }

private:
    float m_value;
};
