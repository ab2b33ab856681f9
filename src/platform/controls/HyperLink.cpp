#include "platform/controls/HyperLinkImpl.h"

#include "platform/RegKey.h"

namespace platform {

namespace {

// The value of the leading decimal digits; none give 0.
int LeadingNumber(const wchar_t* text)
{
    int value = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) value = value * 10 + (*text - L'0');
    return value;
}

} // namespace

bool ParseLinkColor(const wchar_t* text, COLORREF& color)
{
    if (!text) return false;
    const wchar_t* firstComma = wcschr(text, L',');
    if (!firstComma) return false;
    const wchar_t* green = firstComma + 1;
    const wchar_t* secondComma = wcschr(green, L',');
    if (!secondComma) return false;
    const wchar_t* blue = secondComma + 1;
    if (*blue == L'\0') return false;
    color = RGB(LeadingNumber(text) & 0xFF, LeadingNumber(green) & 0xFF, LeadingNumber(blue) & 0xFF);
    return true;
}

void ReadBrowserLinkColors(COLORREF& link, COLORREF& visited)
{
    RegKey key;
    if (key.Open(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Explorer\\Settings") != ERROR_SUCCESS) return;
    // Twelve characters hold "255,255,255" and its end; a longer value is
    // not a colour.
    std::wstring text;
    if (key.QueryString(L"Anchor Color", text, 12)) ParseLinkColor(text.c_str(), link);
    if (key.QueryString(L"Anchor Color Visited", text, 12)) ParseLinkColor(text.c_str(), visited);
}

} // namespace platform
