/*
 * Holds a table that maps one name to another, with a unit and a unitless-only setting, and keeps
 * it as XML. Lookups, additions and removals go through KeyOf, so names match in any case while
 * each item is saved with its own From text. Load adds to the table and Save writes it out in
 * full.
 */
#include "data/files/ImportMap.h"

#include <cctype>

#include "core/xml/XmlAttribute.h"
#include "data/files/XMLImpExp.h"
#include "data/files/XmlDocument.h"

std::string CImportMap::KeyOf(const std::string& name)
{
    std::string key = name;
    // tolower is undefined for negative values other than EOF, so bytes above 127 need the
    // unsigned cast.
    for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return key;
}

// The map keeps ownership; the pointer is dead once the item is removed or CopyFrom replaces the
// contents.
CImportMapItem* CImportMap::Find(const std::string& name) const
{
    auto it = m_items.find(KeyOf(name));
    return it == m_items.end() ? nullptr : it->second.get();
}

CImportMapItem* CImportMap::FindOrAdd(const std::string& name)
{
    auto& slot = m_items[KeyOf(name)];
    // Only a new slot gets an item, so asking for "rpm" after "RPM" returns the item made for
    // "RPM".
    if (!slot) slot = std::make_unique<CImportMapItem>(name);
    return slot.get();
}

void CImportMap::Remove(const std::string& name)
{
    m_items.erase(KeyOf(name));
}

std::unique_ptr<CImportMap> CImportMap::Clone() const
{
    auto copy = std::make_unique<CImportMap>();
    copy->CopyFrom(*this);
    return copy;
}

void CImportMap::CopyFrom(const CImportMap& other)
{
    // Copying onto itself would clear the source before it is read.
    if (&other == this) return;
    m_items.clear();
    for (const auto& [key, item] : other.m_items) m_items[key] = std::make_unique<CImportMapItem>(*item);
}

// Merges the file into the map without clearing it. When a From name repeats, the last To wins; a
// failed load changes nothing.
bool CImportMap::Load(const tstring& path)
{
    CXmlDocument document;
    if (!document.Load(path)) return false;
    // Load of the document fails when there is no root element, so the root is not null here.
    for (xmlNodePtr node = document.GetRoot()->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE || !XmlNodeNameEquals(node, "Item")) continue;
        CXmlAttribute from(node, "From");
        CXmlAttribute to(node, "To");
        if (!from.IsPresent() || !to.IsPresent()) continue;
        CImportMapItem* item = FindOrAdd(from.GetTextA());
        item->to = to.GetTextA();
        CXmlAttribute unit(node, "Unit");
        // Without the attribute, an item already in the map keeps its unit.
        if (unit.IsPresent()) item->unit = unit.GetTextA();
        CXmlAttribute unitlessOnly(node, "UnitlessOnly");
        if (unitlessOnly.IsPresent()) item->unitlessOnly = unitlessOnly.GetBool(true);
    }
    return true;
}

bool CImportMap::Save(const tstring& path) const
{
    CXmlDocument document;
    if (!document.CreateNew()) return false;
    xmlNodePtr root = document.CreateRoot("Items");
    for (const auto& [key, item] : m_items) {
        xmlNodePtr node = AddXmlChild(root, "Item");
        SetXmlAttribute(node, "From", item->from);
        SetXmlAttribute(node, "To", item->to);
        SetXmlAttribute(node, "Unit", item->unit);
        SetXmlAttribute(node, "UnitlessOnly", item->unitlessOnly ? "1" : "0");
    }
    return document.Save(path);
}
