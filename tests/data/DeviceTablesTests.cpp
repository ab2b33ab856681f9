/*
 * Checks two tables read from XML: one finds log channel items by number and name, the other finds
 * named bit masks by device type and version. The tests write small documents to a temporary
 * folder, load them and query the result. Lookups hand out pointers to entries, so comparing
 * pointers shows whether two queries met the same one. A final test loads the installed data
 * files.
 */
#include <gtest/gtest.h>

#include "DataTestFiles.h"
#include "TempFolder.h"
#include "data/devices/DeviceBitChannelTable.h"
#include "data/devices/LogChannelMap.h"

namespace {

TEST(LogChannelMap, ItemsByNumberAndName)
{
    TempFolder folder;
    const std::wstring path = folder.WriteFile(L"ldmap.xml", R"(<?xml version="1.0"?>
<Anything>
  <Item Id="22" Name="User Channel 1" XName="Oil Press"/>
  <item Id="5" Name="RPM" XName="Engine Speed" XUnit="rpm"/>
  <ITEM Id="5" Name="rpm" XName="Engine RPM" XUpSample="1"/>
  <Item Id="5" Name="Speed" XUpSample="fast"/>
  <Other Id="6" Name="Ignored" XName="Never"/>
  <Item Id="0x10" Name="Hex"/>
  <Item Name="No Number"/>
</Anything>)");
    // The root's name does not matter, and Item is accepted in any of the three spellings above,
    // while Other is passed over.
    CLogChannelMap map;
    ASSERT_TRUE(map.LoadFile(path));

    // RPM and rpm merge into one item; the later attributes win.
    const CLogChannelMapItemList five = map.FindById(5);
    ASSERT_EQ(five.size(), 2u);
    EXPECT_EQ(five[0]->name, "RPM");
    EXPECT_EQ(five[0]->xName, "Engine RPM");
    EXPECT_EQ(five[0]->xUnit, "rpm");
    EXPECT_EQ(five[0]->xUpSample, 1);
    // The flags tell which optional attributes were present. The merged item collects all three:
    // XName and XUnit from the first element, XUpSample from the second.
    EXPECT_EQ(five[0]->flags, 0x7u);
    EXPECT_EQ(five[1]->name, "Speed");
    EXPECT_EQ(five[1]->flags, CLogChannelMapItem::kHasXUpSample);
    EXPECT_EQ(five[1]->xUpSample, 3);   // present but not a number

    EXPECT_EQ(map.FindById(22).at(0)->xName, "Oil Press");
    EXPECT_TRUE(map.FindById(6).empty());
    // "0x10" is read as hexadecimal, giving 16. The item without an Id is kept under -1.
    EXPECT_EQ(map.FindById(16).size(), 1u);
    EXPECT_EQ(map.FindById(-1).size(), 1u);

    EXPECT_EQ(CLogChannelMap::FindByName(five, "speed"), five[1]);
    EXPECT_EQ(CLogChannelMap::FindByName(five, "Throttle"), nullptr);
    // five is a list made earlier and does not grow, so the map is asked again below for the new
    // count of 3.
    CLogChannelMapItem* added = map.FindOrAdd(5, "Throttle");
    EXPECT_EQ(added->flags, 0u);
    EXPECT_EQ(map.FindById(5).size(), 3u);
    EXPECT_EQ(map.FindOrAdd(5, "THROTTLE"), added);
}

TEST(LogChannelMap, MissingOrMalformedFilesLeaveTheMapEmpty)
{
    TempFolder folder;
    CLogChannelMap map;
    EXPECT_FALSE(map.LoadFile(folder.File(L"missing.xml")));
    // The Item is never closed, so parsing fails, and the item "A" read before the error must not
    // stay in the map.
    EXPECT_FALSE(map.LoadFile(folder.WriteFile(L"bad.xml", "<Map><Item Id=\"1\" Name=\"A\" XName=\"B\"></Map>")));
    EXPECT_FALSE(map.LoadFile(folder.WriteFile(L"empty.xml", "")));
    EXPECT_TRUE(map.IsEmpty());
}

// The first group is for numbers 10 and 12. Of its five items just "Launch" and "Top" count, as a
// zero or missing mask or an empty name drops an item.
const char kBitChannels[] = R"(<?xml version="1.0"?>
<Table>
  <Device Type="Zorvik" UpToVersion="300">
    <Group Id="10,x,12">
      <Item Mask="0x0004" Name="Launch"/>
      <Item Mask="0" Name="Zero"/>
      <Item Mask="8" Name=""/>
      <Item Name="No Mask"/>
      <Item Mask="0x8000" Name="Top"/>
    </Group>
  </Device>
  <device Type="Zorvik" UpToVersion="0">
    <Group Id="10"><Item Mask="1" Name="Any Version"/></Group>
  </device>
  <Device UpToVersion="500"><Group Id="10"><Item Mask="1" Name="No Type"/></Group></Device>
  <Device Type="DEFAULT"><Group Id="7"><Item Mask="2" Name="Default Bit"/></Group></Device>
  <Device Type="Quaz" UpToVersion="abc"><Group><Item Mask="1" Name="No Id"/></Group></Device>
</Table>)";

TEST(DeviceBitChannelTable, EntriesByTypeAndVersion)
{
    TempFolder folder;
    CDeviceBitChannelTable table;
    ASSERT_TRUE(table.Load(folder.WriteFile(L"bitchans.xml", kBitChannels)));

    const CDeviceBitChannelInfo* v250 = table.Find(L"Zorvik", 250);
    ASSERT_NE(v250, nullptr);
    EXPECT_EQ(v250->GetUpToVersion(), 300);
    const auto bits = v250->FindBitChannels(12);
    ASSERT_EQ(bits.size(), 2u);
    EXPECT_EQ(bits[0]->name, "Launch");
    EXPECT_EQ(bits[0]->mask, 4);
    // The highest of 16 bits must stay positive, 32768, and not turn into a negative number.
    EXPECT_EQ(bits[1]->mask, 0x8000);
    // Number 10 also appears in the entry for any version, but entries are not merged: the count
    // stays at 2.
    EXPECT_EQ(v250->FindBitChannels(10).size(), 2u);
    EXPECT_TRUE(v250->FindBitChannels(11).empty());

    // UpToVersion includes its own number, so 300 still gets the first entry and 350 moves on to
    // the one for any version.
    struct Case { const wchar_t* type; int version; const char* firstBitOf10or7; } cases[] = {
        {L"Zorvik", 300, "Launch"},
        {L"Zorvik", 350, "Any Version"},
        {L"Zorvik", 0, "Any Version"},    // version 0 only picks entries for every version
        {L"zorvik", 250, "Default Bit"},  // type compared exactly
        {L"Kesh", 100, "Default Bit"},
        {L"Quaz", 100, nullptr},          // an entry without bit channels
    };
    for (const auto& c : cases) {
        const CDeviceBitChannelInfo* info = table.Find(c.type, c.version);
        ASSERT_NE(info, nullptr) << c.version;
        auto found = info->FindBitChannels(10);
        // Number 7 occurs just in the DEFAULT entry, so finding bits there and not under 10 shows
        // that the fallback was used.
        if (found.empty()) found = info->FindBitChannels(7);
        if (!c.firstBitOf10or7) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_FALSE(found.empty()) << c.version;
        EXPECT_EQ(found[0]->name, c.firstBitOf10or7) << c.version;
    }

    // Reloading empties the table first; a file without "DEFAULT" has no
    // fallback.
    ASSERT_TRUE(table.Load(folder.WriteFile(L"other.xml", "<T><Device Type=\"Zorv\"/></T>")));
    EXPECT_EQ(table.Find(L"Zorvik", 250), nullptr);
    EXPECT_NE(table.Find(L"Zorv", 1), nullptr);
    EXPECT_FALSE(table.Load(folder.File(L"missing.xml")));
    // A failed load empties the table as well, so "Zorv" from the previous load is gone.
    EXPECT_EQ(table.Find(L"Zorv", 1), nullptr);
}

TEST(DeviceTables, ShippedFilesParse)
{
    CLogChannelMap map;
    // Checks just that the file loads, not what it contains.
    EXPECT_TRUE(map.LoadFile(InstallDataPath(L"ldmap.xml")));
    CDeviceBitChannelTable table;
    EXPECT_TRUE(table.Load(InstallDataPath(L"bitchans.xml")));
}

}  // namespace
