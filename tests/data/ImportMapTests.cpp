/*
 * Loads an import map from XML, looks entries up, changes the map and compares the saved file byte
 * for byte. One map goes through all the steps, so the expected file depends on both the load and
 * the entry added after it.
 */
#include <gtest/gtest.h>

#include "FileBytes.h"
#include "TempFolder.h"
#include "data/files/ImportMap.h"

namespace {

TEST(ImportMap, LoadsMergesAndSavesInKeyOrder)
{
    TempFolder folder;
    const std::wstring path = folder.WriteFile(L"Mappings.xml", R"(<?xml version="1.0"?>
<Items>
  <Item From="RPM" To="Engine Speed" Unit="rpm" UnitlessOnly="false"/>
  <item From="rpm" To="Engine RPM"/>
  <Item From="Oil P" To="Oil Pressure" Unit="bar" UnitlessOnly="T"/>
  <Item From="Water T" To="Water Temp" UnitlessOnly="no"/>
  <Item From="No To"/>
  <Other From="X" To="Y"/>
</Items>)");
    CImportMap map;
    ASSERT_TRUE(map.Load(path));
    // Keys ignore case, so the RPM and rpm items merge: the later To wins, while the first
    // spelling and the unit, which the second item lacks, stay.
    CImportMapItem* rpm = map.Find("Rpm");
    ASSERT_NE(rpm, nullptr);
    EXPECT_EQ(rpm->from, "RPM");
    EXPECT_EQ(rpm->to, "Engine RPM");
    EXPECT_EQ(rpm->unit, "rpm");
    EXPECT_FALSE(rpm->unitlessOnly);
    EXPECT_TRUE(map.Find("oil p")->unitlessOnly);
    EXPECT_FALSE(map.Find("Water T")->unitlessOnly);
    EXPECT_EQ(map.Find("No To"), nullptr);
    EXPECT_EQ(map.Find("X"), nullptr);

    // A new entry has no To or Unit, so those attributes are left out on saving, and its flag
    // starts as true.
    map.FindOrAdd("Empty");
    const std::wstring saved = folder.File(L"saved.xml");
    ASSERT_TRUE(map.Save(saved));
    EXPECT_EQ(ReadFileBytes(saved),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Items>\n"
              "  <Item From=\"Empty\" UnitlessOnly=\"1\"/>\n"
              "  <Item From=\"Oil P\" To=\"Oil Pressure\" Unit=\"bar\" UnitlessOnly=\"1\"/>\n"
              "  <Item From=\"RPM\" To=\"Engine RPM\" Unit=\"rpm\" UnitlessOnly=\"0\"/>\n"
              "  <Item From=\"Water T\" To=\"Water Temp\" UnitlessOnly=\"0\"/>\n"
              "</Items>\n");
    map.Remove("OIL P");
    EXPECT_EQ(map.Find("Oil P"), nullptr);
    EXPECT_FALSE(map.Load(folder.File(L"missing.xml")));
    // The folder does not exist, and Windows forbids angle brackets in file names.
    EXPECT_FALSE(map.Save(folder.Path() + L"\\missing\\<bad>.xml"));
}

}  // namespace
