/*
 * Holds text that comes either from a string resource, loaded on first use, or from a direct
 * assignment. Directly assigned text sets m_value to -1, so GetText will not load a resource over
 * it even when it is empty.
 */
#include "ui/properties/StringResProperty.h"

#include "core/TextConversion.h"

CStringResProperty::CStringResProperty(const char* name, int id, CNamedPropertyMap* map)
    : CResourceProperty(name, id, map)
{
}

CStringResProperty::CStringResProperty(const CStringResProperty& other, CNamedPropertyMap* map)
    : CResourceProperty(other, map)
{
}

const tstring& CStringResProperty::GetText()
{
    if (m_text.empty() && m_value >= 0) {
        // With no buffer the call gives the entry in place, however long.
        const wchar_t* entry = nullptr;
        const int length = LoadStringW(m_module, static_cast<UINT>(m_value), reinterpret_cast<LPWSTR>(&entry), 0);
        // The entry in place has no terminator of its own, so the returned length must set the
        // end.
        if (length > 0 && entry) m_text.assign(entry, static_cast<size_t>(length));
    }
    return m_text;
}

void CStringResProperty::AssignText(const tstring& text)
{
    m_value = -1;
    if (text != m_text || m_alwaysNotify) {
        m_text = text;
        InvokeChangeCallback();
    }
}

bool CStringResProperty::SetValue(const int& id)
{
    if (!CResourceProperty::SetValue(id)) return false;
    // Empty text makes the next GetText load the new id.
    m_text.clear();
    return true;
}

void CStringResProperty::SetFromString(const std::string& text)
{
    m_text = FromUtf8(text);
    m_value = -1;
}
