/*
 * Reads a units XML file into a newly made quantity manager. Import loads the document and hands
 * each Quantity under the root to ReadQuantity, which adds it and has its units, conversions and
 * aliases filled in from the child elements. An entry that lacks a required attribute is skipped
 * and the rest is still read.
 */
#include "data/units/UnitsXMLImporter.h"

#include <libxml/parser.h>

#include <cmath>

#include "core/TextConversion.h"
#include "core/units/Unit.h"
#include "core/ValueText.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlFile.h"
#include "data/files/XMLImpExp.h"

namespace {

bool IsElement(xmlNodePtr node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && XmlNodeNameEquals(node, name);
}

// A number attribute as a float, or the fallback when it is absent or no
// number.
float ReadNumber(xmlNodePtr element, const char* name, float fallback)
{
    CXmlAttribute attribute(element, name);
    float value = fallback;
    // The parse result is not checked: this relies on ParseFloatText leaving value alone when the
    // text is no number.
    if (attribute.IsPresent()) ParseFloatText(attribute.GetText().c_str(), value);
    return value;
}

void FreeDocument(xmlDocPtr document)
{
    xmlFreeDoc(document);
}

} // namespace

bool CUnitsXMLImporter::Import(const wchar_t* path)
{
    // Cleared first, so that a failed import does not leave an earlier file's manager as the
    // result.
    m_result = nullptr;
    if (!path) return false;
    // The system's one way of loading XML (no network, no entities, no
    // console messages): a bad file simply gives no manager.
    std::unique_ptr<xmlDoc, decltype(&FreeDocument)> document(LoadXmlFile(path), &FreeDocument);
    if (!document) return false;
    xmlNodePtr root = xmlDocGetRootElement(document.get());
    if (!root) return false;

    IQuantityMgr* manager = nullptr;
    if (!CreateQuantityMgr(&manager)) return false;
    m_result = manager;
    for (xmlNodePtr node = root->children; node; node = node->next) {
        if (IsElement(node, "Quantity")) ReadQuantity(manager, node);
    }
    return true;
}

void CUnitsXMLImporter::ReadQuantity(IQuantityMgr* manager, xmlNodePtr element)
{
    CXmlAttribute symbol(element, "Symbol");
    // The symbol has to be present but may be empty, as the exporter writes it in that case too.
    if (!symbol.IsPresent()) return;
    CXmlAttribute name(element, "Name");
    CXmlAttribute si(element, "SI");
    IQuantity* quantity = manager->AddQuantity(symbol.GetTextA(), name.GetText(), si.GetTextA());
    if (quantity) ReadUnits(quantity, element);
}

void CUnitsXMLImporter::ReadUnits(IQuantity* quantity, xmlNodePtr parent)
{
    // Unit elements may stand directly under the quantity or inside Units at any depth; they all
    // end up in the same quantity.
    for (xmlNodePtr node = parent->children; node; node = node->next) {
        if (IsElement(node, "Units")) {
            ReadUnits(quantity, node);
        } else if (IsElement(node, "Unit")) {
            ReadUnit(quantity, node);
        }
    }
}

void CUnitsXMLImporter::ReadUnit(IQuantity* quantity, xmlNodePtr element)
{
    CXmlAttribute name(element, "Name");
    CXmlAttribute symbol(element, "Symbol");
    if (!name.IsPresent() || !symbol.IsPresent()) return;
    CXmlAttribute display(element, "Display");
    IUnit* unit = quantity->AddUnit(name.GetText(), symbol.GetTextA(), display.GetText());
    if (!unit) return;
    // Children are applied in document order, so if a unit has several conversion elements, the
    // last one is set last and stands.
    for (xmlNodePtr node = element->children; node; node = node->next) {
        if (IsElement(node, "Prefix")) {
            // A factor that gives no usable scale (not a number, zero) counts
            // as 1, as a missing one does.
            float factor = ReadNumber(node, "Factor", 1.0f);
            if (factor == 0.0f || !std::isfinite(factor)) factor = 1.0f;
            // The scale is the reciprocal of the factor: 1000 gives 0.001, with no offset. The
            // division is done in double and narrowed afterwards.
            unit->SetConversion(static_cast<float>(1.0 / factor), 0.0f);
        } else if (IsElement(node, "SI2Unit")) {
            unit->SetConversion(ReadNumber(node, "Scalar", 1.0f), ReadNumber(node, "Offset", 0.0f));
        } else if (IsElement(node, "Alias")) {
            CXmlAttribute alias(node, "Symbol");
            if (alias.IsPresent()) static_cast<CUnit*>(unit)->GetAliases().Add(alias.GetTextA());
        }
    }
}
