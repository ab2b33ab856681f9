/*
 * Writes the properties of a bag as attributes of one XML element. WriteBag sorts them by name and
 * calls Accept on each, which leads back to the Visit method for its type. That method turns the
 * value into text and sets it on the element given by Top.
 */
#include "data/files/PropertyXMLExporter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/xml/XmlAttribute.h"

void CPropertyXMLExporter::VisitString(CPropertyBag::CStringProperty& property)
{
    SetXmlAttribute(Top(), property.GetName(), property.GetValue());
}

void CPropertyXMLExporter::VisitAscii(CPropertyBag::CAsciiProperty& property)
{
    SetXmlAttribute(Top(), property.GetName(), property.GetValue());
}

void CPropertyXMLExporter::VisitInt(CPropertyBag::CIntProperty& property)
{
    SetXmlAttribute(Top(), property.GetName(), ToUtf8(FormatString(L"%d", property.GetValue())));
}

void CPropertyXMLExporter::VisitFloat(CPropertyBag::CFloatProperty& property)
{
    // %f writes six decimals, so 1.5 becomes 1.500000.
    SetXmlAttribute(Top(), property.GetName(), ToUtf8(FormatString(L"%f", static_cast<double>(property.GetValue()))));
}

void CPropertyXMLExporter::VisitColor(CPropertyBag::CColorProperty& property)
{
    // The unsigned colour is written as a signed number, so 0xFFFFFFFF comes out as -1.
    SetXmlAttribute(Top(), property.GetName(), ToUtf8(FormatString(L"%d", static_cast<int>(property.GetValue()))));
}

void CPropertyXMLExporter::WriteBag(const CPropertyBag& bag)
{
    // The bag keeps no order of its own: the names give the files one.
    std::vector<CPropertyBag::CProperty*> properties;
    // These pointers are borrowed, so the bag must not change until the last one is visited.
    for (const auto& entry : bag.GetProperties()) properties.push_back(entry.second.get());
    std::sort(properties.begin(), properties.end(),
              [](const auto* a, const auto* b) { return std::strcmp(a->GetName(), b->GetName()) < 0; });
    for (CPropertyBag::CProperty* property : properties) property->Accept(*this);
}
