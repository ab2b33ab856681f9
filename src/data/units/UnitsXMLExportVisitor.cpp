/*
 * Writes quantities and their units as XML elements while a quantity manager is walked. A stack of
 * open elements decides where each new one goes: EnterQuantity pushes two, VisitUnit adds a unit
 * under the top one, and LeaveQuantity takes the two off again. Enter and leave must therefore
 * come in pairs, or later elements land under the wrong parent.
 */
#include "data/units/UnitsXMLExportVisitor.h"

#include "core/units/Unit.h"
#include "core/xml/XmlAttribute.h"

namespace {

xmlNodePtr AppendElement(xmlNodePtr parent, const char* name)
{
    // The new node is linked into the parent's tree, so it is freed with the document.
    return xmlNewChild(parent, nullptr, reinterpret_cast<const xmlChar*>(name), nullptr);
}

// Attributes the reader requires are written even when empty: an empty unit
// name or quantity symbol must read back rather than drop the element.
void SetRequiredAttribute(xmlNodePtr element, const char* name, const std::string& utf8)
{
    xmlSetProp(element, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(utf8.c_str()));
}

} // namespace

bool CUnitsXMLExportVisitor::EnterQuantity(IQuantity* quantity)
{
    xmlNodePtr element = AppendElement(Top(), "Quantity");
    Push(element);
    SetXmlAttribute(element, "Name", quantity->GetName());
    SetRequiredAttribute(element, "Symbol", quantity->GetSymbol());
    SetXmlAttribute(element, "SI", quantity->GetSIText());
    Push(AppendElement(element, "Units"));
    return true;
}

bool CUnitsXMLExportVisitor::LeaveQuantity(IQuantity*)
{
    Pop();   // "Units"
    Pop();   // "Quantity"
    return true;
}

bool CUnitsXMLExportVisitor::VisitUnit(IUnit* unit)
{
    xmlNodePtr element = AppendElement(Top(), "Unit");
    Push(element);
    SetRequiredAttribute(element, "Name", ToUtf8(unit->GetName()));
    SetRequiredAttribute(element, "Symbol", unit->GetSymbol());
    SetXmlAttribute(element, "Display", unit->GetDisplay());
    // The aliases are reached through CUnit, so each unit visited has to be a CUnit.
    for (const std::string& alias : static_cast<CUnit*>(unit)->GetAliases().Items())
        SetRequiredAttribute(AppendElement(element, "Alias"), "Symbol", alias);
    // The same defaults as the importer uses for a missing Scalar or Offset.
    float scale = 1.0f, offset = 0.0f;
    unit->GetConversion(&scale, &offset);
    xmlNodePtr conversion = AppendElement(element, "SI2Unit");
    SetXmlAttribute(conversion, "Scalar", scale);
    SetXmlAttribute(conversion, "Offset", offset);
    Pop();
    return true;
}
