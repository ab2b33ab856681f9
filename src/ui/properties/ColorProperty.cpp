/*
 * Keeps a colour as a COLORREF and converts it to and from "red,green,blue" decimal text. A
 * separate helper reads single integers out of comma-separated text by character position.
 */
#include "ui/properties/ColorProperty.h"

#include <cstdio>

#include "PropertyText.h"
#include "core/tstring.h"

CCOLORREFProperty::CCOLORREFProperty(COLORREF initial)
    : CPropertyT<unsigned long>(initial), CNamedPropertyMixin("", nullptr)
{
}

CCOLORREFProperty::CCOLORREFProperty(const char* name, COLORREF initial, CNamedPropertyMap* map)
    : CPropertyT<unsigned long>(initial), CNamedPropertyMixin(name, map)
{
}

CCOLORREFProperty& CCOLORREFProperty::operator=(const CCOLORREFProperty& other)
{
    Assign(other.m_value);
    return *this;
}

void CCOLORREFProperty::SetFromString(const std::string& text)
{
    int red = 0;
    int green = 0;
    int blue = 0;
    // All three numbers must parse, otherwise the old colour stays.
    if (std::sscanf(text.c_str(), "%d,%d,%d", &red, &green, &blue) != 3) return;
    // Only the low byte of each part counts, so 300 becomes 44 and cannot spill into the next
    // channel.
    m_value = RGB(red & 0xFF, green & 0xFF, blue & 0xFF);
}

void CCOLORREFProperty::SetFromInt(int value)
{
    m_value = static_cast<unsigned long>(static_cast<unsigned int>(value));
}

std::string CCOLORREFProperty::ToString()
{
    return FormatNarrow("%d,%d,%d", GetRValue(m_value), GetGValue(m_value), GetBValue(m_value));
}

// Reads the number from position up to the next comma, which must be present: in "10,20," position
// 3 gives 20, in "10,20" it gives -1. An empty field or a position outside the text also gives -1.
int ReadCommaField(const tstring& text, int position)
{
    if (position < 0 || static_cast<size_t>(position) >= text.size()) return -1;
    const size_t comma = text.find(L',', static_cast<size_t>(position));
    if (comma == tstring::npos || comma == static_cast<size_t>(position)) return -1;
    return property_text::ParseInt32(text.c_str() + position, text.c_str() + comma);
}
