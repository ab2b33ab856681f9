/*
 * Gives each basic value type a named property that can be set from text or an int and written
 * back as text. Construction stores the initial value and passes the name and map to the mixin,
 * which does the registering. Assignment between properties goes through Assign, while the SetFrom
 * methods write m_value directly. The integer types share ParseInt32, so text without digits gives
 * 0 and larger numbers wrap at 32 bits.
 */
#include "ui/properties/NamedProperties.h"

#include <cstdlib>

#include "PropertyText.h"
#include "core/tstring.h"
#include "core/TextConversion.h"

using property_text::ParseInt32;

CIntProperty::CIntProperty(const char* name, int initial, CNamedPropertyMap* map)
    : CPropertyT<int>(initial), CNamedPropertyMixin(name, map)
{
}

// Copies the value only; this property keeps its own name and its place in the map.
CIntProperty& CIntProperty::operator=(const CIntProperty& other)
{
    Assign(other.m_value);
    return *this;
}

void CIntProperty::SetFromString(const std::string& text) { m_value = ParseInt32(text.c_str()); }
void CIntProperty::SetFromInt(int value) { m_value = value; }
std::string CIntProperty::ToString() { return FormatNarrow("%i", m_value); }

CUINTProperty::CUINTProperty(const char* name, unsigned int initial, CNamedPropertyMap* map)
    : CPropertyT<unsigned int>(initial), CNamedPropertyMixin(name, map)
{
}

CUINTProperty& CUINTProperty::operator=(const CUINTProperty& other)
{
    Assign(other.m_value);
    return *this;
}

// The signed parse loses nothing: "4294967295" wraps to -1 and the cast turns it back into
// 4294967295. The text "-1" gives the same value.
void CUINTProperty::SetFromString(const std::string& text) { m_value = static_cast<unsigned int>(ParseInt32(text.c_str())); }
void CUINTProperty::SetFromInt(int value) { m_value = static_cast<unsigned int>(value); }
std::string CUINTProperty::ToString() { return FormatNarrow("%u", m_value); }

CLongProperty::CLongProperty(const char* name, long initial, CNamedPropertyMap* map)
    : CPropertyT<long>(initial), CNamedPropertyMixin(name, map)
{
}

CLongProperty& CLongProperty::operator=(const CLongProperty& other)
{
    Assign(other.m_value);
    return *this;
}

// The parser yields an int, so "2147483648" is stored as -2147483648.
void CLongProperty::SetFromString(const std::string& text) { m_value = ParseInt32(text.c_str()); }
void CLongProperty::SetFromInt(int value) { m_value = value; }
std::string CLongProperty::ToString() { return FormatNarrow("%ld", m_value); }

CDWORDProperty::CDWORDProperty(const char* name, unsigned long initial, CNamedPropertyMap* map)
    : CPropertyT<unsigned long>(initial), CNamedPropertyMixin(name, map)
{
}

CDWORDProperty& CDWORDProperty::operator=(const CDWORDProperty& other)
{
    Assign(other.m_value);
    return *this;
}

// Going through unsigned int keeps the 32-bit pattern without sign extension, whatever the width
// of long.
void CDWORDProperty::SetFromString(const std::string& text) { m_value = static_cast<unsigned long>(static_cast<unsigned int>(ParseInt32(text.c_str()))); }
void CDWORDProperty::SetFromInt(int value) { m_value = static_cast<unsigned long>(static_cast<unsigned int>(value)); }
// Written as signed: with the 32-bit long of Windows, 4294967295 comes out as "-1", which
// SetFromString reads back as the same value.
std::string CDWORDProperty::ToString() { return FormatNarrow("%ld", static_cast<long>(m_value)); }

CFloatProperty::CFloatProperty(const char* name, float initial, CNamedPropertyMap* map)
    : CPropertyT<float>(initial), CNamedPropertyMixin(name, map)
{
}

CFloatProperty& CFloatProperty::operator=(const CFloatProperty& other)
{
    Assign(other.m_value);
    return *this;
}

// Text that does not start with a number gives 0, as atof does.
void CFloatProperty::SetFromString(const std::string& text) { m_value = static_cast<float>(std::atof(text.c_str())); }
void CFloatProperty::SetFromInt(int value) { m_value = static_cast<float>(value); }
// Six decimals are written, so 0.1 becomes "0.100000".
std::string CFloatProperty::ToString() { return FormatNarrow("%f", static_cast<double>(m_value)); }

CBoolProperty::CBoolProperty(const char* name, bool initial, CNamedPropertyMap* map)
    : CPropertyT<bool>(initial), CNamedPropertyMixin(name, map)
{
}

CBoolProperty& CBoolProperty::operator=(const CBoolProperty& other)
{
    Assign(other.m_value);
    return *this;
}

void CBoolProperty::SetFromString(const std::string& text)
{
    static const char* const kTrueTexts[] = {"TRUE", "1", "T", "YES", "Y", "ON"};
    // False is the starting point, so text that matches no entry, such as "2", clears the value
    // instead of keeping the old one.
    m_value = false;
    for (const char* trueText : kTrueTexts) {
        if (IsSameName(text, trueText)) {
            m_value = true;
            return;
        }
    }
}

// Unlike the text form, where only "1" counts among the numbers, any non-zero int is true here,
// including 2 and -1.
void CBoolProperty::SetFromInt(int value) { m_value = value != 0; }
std::string CBoolProperty::ToString() { return m_value ? "True" : "False"; }

CStringProperty::CStringProperty(const char* name, const tstring& initial, CNamedPropertyMap* map)
    : CPropertyT<tstring>(initial), CNamedPropertyMixin(name, map)
{
}

CStringProperty& CStringProperty::operator=(const CStringProperty& other)
{
    Assign(other.m_value);
    return *this;
}

// The value is held as wide text; UTF-8 is used only on the way in here and on the way out in
// ToString.
void CStringProperty::SetFromString(const std::string& text) { m_value = FromUtf8(text); }
// The number is stored as its decimal text, so -5 becomes "-5".
void CStringProperty::SetFromInt(int value) { m_value = FormatString(L"%d", value); }
std::string CStringProperty::ToString() { return ToUtf8(m_value); }

CAsciiStringProperty::CAsciiStringProperty(const char* name, const std::string& initial, CNamedPropertyMap* map)
    : CPropertyT<std::string>(initial), CNamedPropertyMixin(name, map)
{
}

CAsciiStringProperty& CAsciiStringProperty::operator=(const CAsciiStringProperty& other)
{
    Assign(other.m_value);
    return *this;
}

// The bytes are stored and returned as they are, with no conversion between encodings.
void CAsciiStringProperty::SetFromString(const std::string& text) { m_value = text; }
void CAsciiStringProperty::SetFromInt(int value) { m_value = FormatNarrow("%d", value); }
std::string CAsciiStringProperty::ToString() { return m_value; }
