/*
 * Reads extra x-axis settings for log channels from an XML file and keeps them by channel number
 * and name. Load finds the file in the install folder and LoadFile merges its Item elements into a
 * multimap, so one number can hold several differently named items. A shared instance, reached
 * through GetLogChannelMap, loads itself when it is constructed. The map owns the items; the lists
 * and pointers it returns are borrowed.
 */
#include "data/devices/LogChannelMap.h"

#include "platform/LibrarySingleton.h"

#include "core/TextConversion.h"
#include "core/xml/XmlAttribute.h"
#include "data/devices/InstallFiles.h"
#include "data/files/XMLImpExp.h"
#include "data/files/XmlDocument.h"

namespace {

// An integer attribute that is present but does not read as a number.
constexpr int kUpSampleNotANumber = 3;
// Fallback passed when reading an Id, so items without a usable number are filed together under
// -1.
constexpr int kNoNumber = -1;

}  // namespace

bool CLogChannelMap::Load()
{
    return LoadFile(GetInstallFilePath(L"ldmap.xml").GetString());
}

bool CLogChannelMap::LoadFile(const tstring& path)
{
    CXmlDocument document;
    if (!document.Load(path)) return false;
    for (xmlNodePtr node = document.GetRoot()->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE || !XmlNodeNameEquals(node, "Item")) continue;
        CXmlAttribute name(node, "Name");
        // A repeated Id and name returns the existing item, so later elements overwrite only the
        // attributes they carry. The flags record which were present, which lets an empty text be
        // told from a missing one.
        CLogChannelMapItem* item = FindOrAdd(CXmlAttribute(node, "Id").GetInt(kNoNumber), name.GetTextA());
        CXmlAttribute xName(node, "XName");
        if (xName.IsPresent()) {
            item->xName = xName.GetTextA();
            item->flags |= CLogChannelMapItem::kHasXName;
        }
        CXmlAttribute xUnit(node, "XUnit");
        if (xUnit.IsPresent()) {
            item->xUnit = xUnit.GetTextA();
            item->flags |= CLogChannelMapItem::kHasXUnit;
        }
        CXmlAttribute xUpSample(node, "XUpSample");
        if (xUpSample.IsPresent()) {
            item->xUpSample = xUpSample.GetInt(kUpSampleNotANumber);
            item->flags |= CLogChannelMapItem::kHasXUpSample;
        }
    }
    return true;
}

CLogChannelMapItemList CLogChannelMap::FindById(int number) const
{
    CLogChannelMapItemList items;
    auto [first, last] = m_items.equal_range(number);
    for (auto it = first; it != last; ++it) items.push_back(it->second.get());
    return items;
}

// Names are compared only among items with the same number, so equal names under different numbers
// stay separate.
CLogChannelMapItem* CLogChannelMap::FindOrAdd(int number, const std::string& name)
{
    if (CLogChannelMapItem* item = FindByName(FindById(number), name)) return item;
    auto it = m_items.emplace(number, std::make_unique<CLogChannelMapItem>(number, name));
    return it->second.get();
}

CLogChannelMapItem* CLogChannelMap::FindByName(const CLogChannelMapItemList& items, const std::string& name)
{
    for (CLogChannelMapItem* item : items) {
        if (IsSameName(item->name, name)) return item;
    }
    return nullptr;
}

namespace {
// Loaded when first made.
struct LoadedLogChannelMap : CLogChannelMap {
    // The result of Load is not kept: if the file cannot be loaded, the map still exists, without
    // items.
    LoadedLogChannelMap() { Load(); }
};
constinit platform::LibrarySingleton<LoadedLogChannelMap> g_map;
} // namespace

CLogChannelMap& GetLogChannelMap() { return g_map.Get(); }

namespace data_detail {
void FreeLogChannelMap() { g_map.Destroy(); }
} // namespace data_detail
