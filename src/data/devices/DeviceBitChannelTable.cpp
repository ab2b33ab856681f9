/*
 * Reads the bit channels of devices from an XML file and finds those that suit a device type and
 * version. The table loads itself when it is constructed, which GetDeviceBitChannelTable reaches
 * through a shared singleton. Pointers handed out belong to the table, so they end with a new Load
 * or with FreeDeviceBitChannelTable.
 */
#include "data/devices/DeviceBitChannelTable.h"

#include "platform/LibrarySingleton.h"

#include "core/GlobalNames.h"
#include "core/xml/XmlAttribute.h"
#include "data/devices/InstallFiles.h"
#include "data/files/XMLImpExp.h"
#include "data/files/XmlDocument.h"

namespace {

// Turns a bad number into false, so that one wrong piece in a list does not end the whole load.
bool ParseChannelNumber(tstring piece, int& number)
{
    piece.Trim();
    if (piece.empty()) return false;
    try {
        number = piece.ToInt();
        return true;
    } catch (const tstring::bad_format_exception&) {
        return false;
    }
}

}  // namespace

void CDeviceBitChannelInfo::AddBitChannel(int number, const std::string& name, uint16_t mask)
{
    m_bitChannels.emplace(number, std::make_unique<CBitChannelInfo>(name, mask));
}

std::vector<const CBitChannelInfo*> CDeviceBitChannelInfo::FindBitChannels(int number) const
{
    std::vector<const CBitChannelInfo*> channels;
    auto [first, last] = m_bitChannels.equal_range(number);
    for (auto it = first; it != last; ++it) channels.push_back(it->second.get());
    return channels;
}

CDeviceBitChannelTable::CDeviceBitChannelTable()
{
    Load(GetInstallFilePath(L"bitchans.xml").GetString());
}

bool CDeviceBitChannelTable::Load(const tstring& path)
{
    // Cleared together, because m_default points into m_devices. A file that fails to load
    // therefore leaves an empty table without a default.
    m_devices.clear();
    m_default = nullptr;
    CXmlDocument document;
    if (!document.Load(path)) return false;
    for (xmlNodePtr device = document.GetRoot()->children; device; device = device->next) {
        if (device->type != XML_ELEMENT_NODE || !XmlNodeNameEquals(device, "Device")) continue;
        CXmlAttribute type(device, "Type");
        if (!type.IsPresent()) continue;
        // A missing UpToVersion becomes 0, which Find takes as no upper limit.
        m_devices.push_back(
            std::make_unique<CDeviceBitChannelInfo>(type.GetText(), CXmlAttribute(device, "UpToVersion").GetInt(0)));
        CDeviceBitChannelInfo* info = m_devices.back().get();
        if (info->GetDeviceType() == FixedTexts().DefaultBitChannelDevice) m_default = info;
        for (xmlNodePtr group = device->children; group; group = group->next) {
            if (group->type != XML_ELEMENT_NODE || !XmlNodeNameEquals(group, "Group")) continue;
            CXmlAttribute ids(group, "Id");
            if (!ids.IsPresent()) continue;
            std::vector<tstring> pieces;
            ids.GetText().Split(L",", pieces);
            // Each number in the list gets all items of the group: "3, 4,x" with two items adds
            // both to 3 and both to 4, and skips x.
            for (const tstring& piece : pieces) {
                int number = 0;
                if (!ParseChannelNumber(piece, number)) continue;
                for (xmlNodePtr item = group->children; item; item = item->next) {
                    if (item->type != XML_ELEMENT_NODE || !XmlNodeNameEquals(item, "Item")) continue;
                    CXmlAttribute mask(item, "Mask");
                    CXmlAttribute name(item, "Name");
                    if (!mask.IsPresent() || !name.IsPresent()) continue;
                    // Only the low 16 bits count, so a mask of 65536 becomes 0 and its item is
                    // skipped.
                    const uint16_t bits = static_cast<uint16_t>(mask.GetInt(0));
                    if (*name.GetTextA() == '\0' || bits == 0) continue;
                    info->AddBitChannel(number, name.GetTextA(), bits);
                }
            }
        }
    }
    return true;
}

// The first entry that fits wins, so file order matters. With limits 100, 200 and 0 in that order,
// version 150 gets the second entry and version 250 the third. Version 0 matches only an entry
// without a limit. If nothing fits, the default is returned, which may be null.
const CDeviceBitChannelInfo* CDeviceBitChannelTable::Find(const tstring& deviceType, int version) const
{
    const tstring& defaultDevice = FixedTexts().DefaultBitChannelDevice;
    for (const auto& device : m_devices) {
        // The default device is passed over here, so even a request by its own name is answered by
        // m_default.
        if (device->GetDeviceType() == defaultDevice || device->GetDeviceType() != deviceType) continue;
        const int upTo = device->GetUpToVersion();
        if (upTo == 0 || (version != 0 && upTo >= version)) return device.get();
    }
    return m_default;
}

namespace {
constinit platform::LibrarySingleton<CDeviceBitChannelTable> g_table;
}

CDeviceBitChannelTable& GetDeviceBitChannelTable() { return g_table.Get(); }

namespace data_detail {
void FreeDeviceBitChannelTable() { g_table.Destroy(); }
} // namespace data_detail
