#pragma once
// Typed reading and writing of XML attributes for the system's own XML
// formats: every reader gets its default for an absent or unreadable value,
// every writer uses the same text forms.

#include <windows.h>
#include <libxml/tree.h>

#include <string>

#include "core/TextConversion.h"
#include "core/tstring.h"

class CXmlAttribute {
public:
    CXmlAttribute(xmlNodePtr element, const char* name);
    CXmlAttribute(xmlNodePtr element, const xmlChar* name);
    // Holds UTF-8 text the caller already has; owns nothing of libxml2.
    explicit CXmlAttribute(const char* utf8);
    ~CXmlAttribute();
    CXmlAttribute(const CXmlAttribute&) = delete;
    CXmlAttribute& operator=(const CXmlAttribute&) = delete;

    bool IsPresent() const { return m_text != nullptr; }

    tstring GetText();
    const char* GetTextA() const { return m_text ? m_text : ""; }

    int GetInt(int defaultValue);
    double GetDouble(double defaultValue);
    bool GetBool(bool defaultValue);
    COLORREF GetColor(COLORREF defaultValue);
    RECT GetRect(int left, int top, int right, int bottom);
    POINT GetPoint(int x, int y);

private:
    xmlChar* m_owned = nullptr;      // from xmlGetProp, freed with xmlFree
    const char* m_text = nullptr;    // null when the attribute is absent
    CWCharUTF8Conv m_conv;
};

// Each sets the attribute, replacing one of that name. Texts that are empty
// (or null) write nothing, so an empty text reads back as a missing one.
void SetXmlAttribute(xmlNodePtr element, const char* name, const tstring& value);
void SetXmlAttribute(xmlNodePtr element, const char* name, const std::string& value);
void SetXmlAttribute(xmlNodePtr element, const char* name, const char* value);
void SetXmlAttribute(xmlNodePtr element, const char* name, float value);
void SetXmlAttribute(xmlNodePtr element, const char* name, int value);
void SetXmlAttribute(xmlNodePtr element, const char* name, double value);
void SetXmlAttribute(xmlNodePtr element, const char* name, COLORREF value);
void SetXmlAttribute(xmlNodePtr element, const char* name, const RECT& value);
void SetXmlAttribute(xmlNodePtr element, const char* name, const POINT& value);
