/*
 * Reads typed values from a libxml2 attribute or a UTF-8 text, and writes such values as
 * attributes. A reader takes its text once, at construction, and the numeric, colour and geometry
 * getters return the caller's default when there is none. The typed SetXmlAttribute overloads
 * format their value and pass it down to the const char* form, which calls xmlSetProp.
 */
#include "core/xml/XmlAttribute.h"

#include <libxml/xmlmemory.h>

#include <cstdio>

#include "core/ValueText.h"
#include "core/xml/XmlFile.h"

CXmlAttribute::CXmlAttribute(xmlNodePtr element, const char* name)
    : CXmlAttribute(element, reinterpret_cast<const xmlChar*>(name))
{
}

CXmlAttribute::CXmlAttribute(xmlNodePtr element, const xmlChar* name)
{
    if (!element || !name) return;
    // xmlGetProp returns an allocated copy, or null when the attribute is absent. m_text points
    // into that copy, so it is freed in the destructor and no earlier.
    m_owned = xmlGetProp(element, name);
    m_text = reinterpret_cast<const char*>(m_owned);
    if (m_text) m_conv.SetNarrow(m_text);
}

// m_text keeps the caller's pointer, so the text must outlive this object.
CXmlAttribute::CXmlAttribute(const char* utf8) : m_text(utf8)
{
    if (m_text) m_conv.SetNarrow(m_text);
}

CXmlAttribute::~CXmlAttribute()
{
    if (m_owned) xmlFree(m_owned);
}

tstring CXmlAttribute::GetText()
{
    return m_text ? m_conv.GetWideString() : tstring();
}

int CXmlAttribute::GetInt(int defaultValue)
{
    if (!m_text || !*m_text) return defaultValue;
    try {
        return GetText().ToInt();
    } catch (const tstring::bad_format_exception&) {
        return defaultValue;
    }
}

double CXmlAttribute::GetDouble(double defaultValue)
{
    double value = defaultValue;
    if (m_text) ParseDoubleText(m_conv.GetWide(), value);
    return value;
}

bool CXmlAttribute::GetBool(bool defaultValue)
{
    if (!m_text || !*m_text) return defaultValue;
    // The first character decides: "true" and "10" give true, "yes" gives false.
    return m_text[0] == 't' || m_text[0] == 'T' || m_text[0] == '1';
}

COLORREF CXmlAttribute::GetColor(COLORREF defaultValue)
{
    COLORREF value = defaultValue;
    if (m_text) ParseColorText(m_conv.GetWide(), value);
    return value;
}

RECT CXmlAttribute::GetRect(int left, int top, int right, int bottom)
{
    RECT value{left, top, right, bottom};
    int l = 0, t = 0, r = 0, b = 0;
    // All four numbers must be read or the default stands whole: "1,2,3" changes nothing, while
    // text after the fourth number is ignored.
    if (m_text && sscanf(m_text, "%d,%d,%d,%d", &l, &t, &r, &b) == 4) value = RECT{l, t, r, b};
    return value;
}

POINT CXmlAttribute::GetPoint(int x, int y)
{
    POINT value{x, y};
    int px = 0, py = 0;
    if (m_text && sscanf(m_text, "%d,%d", &px, &py) == 2) value = POINT{px, py};
    return value;
}

void SetXmlAttribute(xmlNodePtr element, const char* name, const char* value)
{
    if (!element || !name || !value) return;
    const std::string text = MakeXmlText(value);
    xmlSetProp(element, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(text.c_str()));
}

void SetXmlAttribute(xmlNodePtr element, const char* name, const std::string& value)
{
    // An empty string leaves an existing attribute as it was; it does not clear it.
    if (value.empty()) return;
    SetXmlAttribute(element, name, value.c_str());
}

void SetXmlAttribute(xmlNodePtr element, const char* name, const tstring& value)
{
    if (value.empty()) return;
    SetXmlAttribute(element, name, ToUtf8(value));
}

void SetXmlAttribute(xmlNodePtr element, const char* name, float value)
{
    SetXmlAttribute(element, name, ToUtf8(FormatFloatText(value)));
}

void SetXmlAttribute(xmlNodePtr element, const char* name, double value)
{
    SetXmlAttribute(element, name, ToUtf8(FormatDoubleText(value)));
}

void SetXmlAttribute(xmlNodePtr element, const char* name, int value)
{
    SetXmlAttribute(element, name, ToUtf8(FormatString(L"%d", value)));
}

// COLORREF is an unsigned long, so a plain number of that type is written as a colour too.
void SetXmlAttribute(xmlNodePtr element, const char* name, COLORREF value)
{
    SetXmlAttribute(element, name, ToUtf8(FormatColorText(value)));
}

void SetXmlAttribute(xmlNodePtr element, const char* name, const RECT& value)
{
    // Uses the order and commas that GetRect reads back.
    SetXmlAttribute(element, name, ToUtf8(FormatString(L"%d,%d,%d,%d", value.left, value.top, value.right, value.bottom)));
}

void SetXmlAttribute(xmlNodePtr element, const char* name, const POINT& value)
{
    SetXmlAttribute(element, name, ToUtf8(FormatString(L"%d,%d", value.x, value.y)));
}
