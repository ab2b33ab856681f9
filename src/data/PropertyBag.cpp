/*
 * Keeps named, typed properties that can be read from and written to text. The bag owns its
 * property objects; lookups lend out plain pointers. Set is the path that creates or changes a
 * property by name and then tells the listener, if there is one.
 */
#include "data/PropertyBag.h"

#include <cstdio>

#include "core/TextConversion.h"


bool CPropertyBag::CStringProperty::FromText(const char* text)
{
    // Null text counts as empty and succeeds, unlike in the number types, where it fails.
    SetValue(FromUtf8(text ? text : ""));
    return true;
}

bool CPropertyBag::CStringProperty::ToText(std::string& text) const
{
    text = ToUtf8(GetValue());
    return true;
}

bool CPropertyBag::CAsciiProperty::FromText(const char* text)
{
    SetValue(text ? text : "");
    return true;
}

bool CPropertyBag::CAsciiProperty::ToText(std::string& text) const
{
    text = GetValue();
    return true;
}

bool CPropertyBag::CIntProperty::FromText(const char* text)
{
    int value = 0;
    // The %i format takes the base from the prefix, so "0x10" reads as 16 and "010" as 8. Text
    // without a number leaves the property as it was.
    if (!text || std::sscanf(text, "%i", &value) != 1) return false;
    SetValue(value);
    return true;
}

bool CPropertyBag::CIntProperty::ToText(std::string& text) const
{
    text = FormatNarrow("%i", GetValue());
    return true;
}

bool CPropertyBag::CFloatProperty::FromText(const char* text)
{
    float value = 0.0f;
    if (!text || std::sscanf(text, "%f", &value) != 1) return false;
    SetValue(value);
    return true;
}

bool CPropertyBag::CFloatProperty::ToText(std::string& text) const
{
    // %f writes six digits after the point, so 0.1234567 becomes "0.123457".
    text = FormatNarrow("%f", static_cast<double>(GetValue()));
    return true;
}

bool CPropertyBag::CColorProperty::FromText(const char* text)
{
    int value = 0;
    if (!text || std::sscanf(text, "%i", &value) != 1) return false;
    SetValue(static_cast<COLORREF>(value));
    return true;
}

bool CPropertyBag::CColorProperty::ToText(std::string& text) const
{
    // Colours travel as signed numbers: 0xFFFFFFFF is written as "-1", and FromText casts it back
    // to the same colour.
    text = FormatNarrow("%i", static_cast<int>(GetValue()));
    return true;
}

// Each property is cloned, so the two bags share no objects. The listener is not taken over, so
// changes to the copy do not reach it.
CPropertyBag::CPropertyBag(const CPropertyBag& other) : m_events(nullptr)
{
    for (const auto& [name, property] : other.m_properties)
        m_properties.emplace(name, std::unique_ptr<CProperty>(property->Clone()));
}

CPropertyBag::CProperty* CPropertyBag::FindProperty(const char* name) const
{
    if (!name) return nullptr;
    auto found = m_properties.find(name);
    // The pointer stays the bag's and dangles once the property is removed.
    return found == m_properties.end() ? nullptr : found->second.get();
}

bool CPropertyBag::RemoveProperty(const char* name)
{
    // Removal does not call m_events.
    return name && m_properties.erase(name) != 0;
}

void CPropertyBag::Accept(IVisitor& visitor)
{
    for (auto& entry : m_properties) entry.second->Accept(visitor);
}

template <class P, class Value>
P* CPropertyBag::Set(const char* name, const Value& value)
{
    if (!name) return nullptr;
    bool changed = false;
    P* property = nullptr;
    auto found = m_properties.find(name);
    if (found != m_properties.end()) {
        property = dynamic_cast<P*>(found->second.get());
        // A name keeps the type it was created with: setting it as another type returns null and
        // changes nothing.
        if (!property) return nullptr;
        changed = property->SetValue(value);
    } else {
        auto created = std::make_unique<P>(name, value);
        property = created.get();
        m_properties.emplace(name, std::move(created));
        changed = true;
    }
    // Called after the value is stored, so a listener that looks it up sees the new one. A new
    // property always counts as changed.
    if (changed && m_events) m_events->OnPropertyChanged(name);
    return property;
}

// The body of Set is visible only here, so each property type needs its own instantiation for
// other sources to link.
template CPropertyBag::CStringProperty* CPropertyBag::Set<CPropertyBag::CStringProperty>(const char*, const tstring&);
template CPropertyBag::CAsciiProperty* CPropertyBag::Set<CPropertyBag::CAsciiProperty>(const char*, const std::string&);
template CPropertyBag::CIntProperty* CPropertyBag::Set<CPropertyBag::CIntProperty>(const char*, const int&);
template CPropertyBag::CFloatProperty* CPropertyBag::Set<CPropertyBag::CFloatProperty>(const char*, const float&);
template CPropertyBag::CColorProperty* CPropertyBag::Set<CPropertyBag::CColorProperty>(const char*, const COLORREF&);
