/*
 * Tests how descriptors and data blocks are written to and read from files: XML in both directions
 * and binary channel lists for reading only. Registries choose the importer or exporter by the
 * extension of the path. A sample block goes out through an exporter, is compared byte for byte
 * with a checked-in file and comes back through the importer. Hand-written XML and channel lists
 * built in memory cover the tolerant side of reading: unknown elements, wrong type names and units
 * that are not in the table.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DataTestFiles.h"
#include "FileBytes.h"
#include "LdTestImage.h"
#include "ModelTestSupport.h"
#include "TempFolder.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorAlias.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataBlock.h"
#include "data/files/DataBlockCHLImporter.h"
#include "data/files/DataBlockImpExpRegistry.h"
#include "data/files/DataBlockXMLExporter.h"
#include "data/files/DataBlockXMLImporter.h"
#include "data/files/DescriptorImpExpRegistry.h"
#include "data/files/DescriptorXMLExporter.h"
#include "data/files/DescriptorXMLImporter.h"
#include "data/files/ImpExpLookup.h"

namespace {

using DescriptorFileTest = ModelTest;

TEST(ImpExpRegistries, FindByExtension)
{
    // The extension is what follows the last dot, so "run.xml.bak" gives bak and a name without a
    // dot gives nothing.
    struct Case { const wchar_t* text; const wchar_t* extension; } extensions[] = {
        {L"C:\\logs\\run.1.xml", L"xml"}, {L"run.xml.bak", L"bak"}, {L".xml", L"xml"}, {L"xml", L""}, {L"", L""},
    };
    for (const auto& c : extensions) EXPECT_EQ(GetExtensionOf(c.text), c.extension) << c.text;

    const CDataBlockImpExpRegistry& blocks = GetDataBlockImpExpRegistry();
    // Extensions match in any mix of upper and lower case.
    EXPECT_NE(dynamic_cast<CDataBlockXMLImporter*>(blocks.FindImporter(L"DATA.XML")), nullptr);
    EXPECT_NE(dynamic_cast<CDataBlockCHLImporter*>(blocks.FindImporter(L"data.Chl")), nullptr);
    EXPECT_EQ(blocks.FindImporter(L"data"), nullptr);
    // A null path falls back to the XML importer, whereas a path without an extension finds none.
    EXPECT_NE(dynamic_cast<CDataBlockXMLImporter*>(blocks.FindImporter(nullptr)), nullptr);
    // Channel lists can be read but not written.
    EXPECT_EQ(blocks.FindExporter(L"a.chl"), nullptr);
    EXPECT_NE(blocks.FindExporter(L"run.1.xml"), nullptr);
    EXPECT_EQ(blocks.FindImporter(L"run.xml.bak"), nullptr);
    EXPECT_STREQ(blocks.FindImporter(L"x.chl")->GetFilterName(), L"CHL Channels File");
    EXPECT_STREQ(blocks.FindExporter(L"x.xml")->GetFilterName(), L"XML DataBlock File");

    const CDescriptorImpExpRegistry& descriptors = GetDescriptorImpExpRegistry();
    EXPECT_NE(dynamic_cast<CDescriptorXMLImporter*>(descriptors.FindImporter(L".xml")), nullptr);
    EXPECT_STREQ(descriptors.FindExporter(L"Overrides.XML")->GetFilterName(), L"XML Descriptor File");
    EXPECT_EQ(descriptors.FindExporter(L"x.chl"), nullptr);
}

// A block of the kinds of descriptors the files hold.
std::unique_ptr<CChannelDescriptorBlock> SampleBlock()
{
    auto block = std::make_unique<CChannelDescriptorBlock>(nullptr, tstring());
    // A new block starts with flags of 7; setting 0 covers the value that is left out of the file.
    block->SetFlags(0);
    auto speed = std::make_unique<CChannelDescriptor>(CQualifiedName("Speed"));
    speed->SetDataTypeName("Vexlo.Float");
    speed->SetAsciiProperty("DisplayUnit", "km/h");
    speed->SetIntProperty("DisplayDPS", 2);
    // A stored 0 must survive as a setting of its own and not be taken for an absent one.
    speed->SetFloatProperty("DisplayMin", 0.0f);
    // The quotes and the accented letter exercise both the escaping and the encoding of the file.
    speed->SetStringProperty("DisplayName", L"Vitesse \"\u00e9\"");
    speed->SetColorProperty("TraceColor", RGB(1, 2, 3));
    block->AddDescriptor(std::move(speed));
    // Has no properties: a descriptor file leaves it out, a data block file keeps it.
    block->AddDescriptor(std::make_unique<CChannelDescriptor>(CQualifiedName("Unused")));
    auto alias = std::make_unique<CChannelDescriptorAlias>(CQualifiedName("Wheel Speed"));
    alias->SetIntProperty("DisplayDPS", 1);
    alias->AddAlias(CQualifiedName("Wheel Speed FL"), -1);
    // One target carries a qualifier and the other does not, so both forms go through the file.
    alias->AddAlias(CQualifiedName("Logged:WSFL"), -1);
    block->AddDescriptor(std::move(alias));
    block->AddDescriptor(std::make_unique<CChannelDescriptorAlias>(CQualifiedName("Lonely")));
    return block;
}

TEST_F(DescriptorFileTest, WritesTheGoldenFileAndReadsItBack)
{
    TempFolder folder;
    auto block = SampleBlock();
    const std::wstring path = folder.File(L"Descriptors.xml");
    ASSERT_TRUE(GetDescriptorImpExpRegistry().ExportFile(path.c_str(), block.get()));
    // The comparison covers each byte, including line ends and the order of attributes, so a
    // change to the exporter's output also needs a new golden file.
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(TestDataPath(L"golden\\descriptors.xml")));

    CChannelDescriptorBlock read(nullptr, tstring());
    CDescriptorXMLImporter importer;
    importer.SetDescriptorBlock(&read);
    // With default colours on, the importer would give descriptors a colour index that the file
    // does not contain, and the check for its absence below would fail.
    importer.SetDefaultColors(false);
    ASSERT_TRUE(importer.Import(path.c_str()));
    EXPECT_EQ(read.GetFlags(), 7);   // no "Flags" written for 0: the block keeps its own
    EXPECT_EQ(read.GetDescriptorCount(), 3);   // the descriptor without properties was not written
    CChannelDescriptor* speed = nullptr;
    ASSERT_TRUE(read.FindDescriptor(CQualifiedName("Speed"), &speed));
    EXPECT_EQ(speed->GetDataTypeName(), "Vexlo.Float");
    EXPECT_EQ(speed->GetDisplayUnitName(), "km/h");
    EXPECT_EQ(speed->GetDisplayDPS(), 2);
    // Starts away from 0, so the check can tell a value that was read from one that was never
    // written.
    float minimum = -1;
    EXPECT_TRUE(speed->GetFloatProperty("DisplayMin", minimum));
    EXPECT_EQ(minimum, 0.0f);
    tstring title;
    EXPECT_TRUE(speed->GetStringProperty("DisplayName", title));
    EXPECT_EQ(title, L"Vitesse \"\u00e9\"");
    COLORREF color = 0;
    EXPECT_FALSE(speed->GetColorProperty("TraceColor", color));   // attributes of other names are not read
    EXPECT_FALSE(speed->HasOwnProperty("DisplayColorIndex"));

    CChannelDescriptor* found = nullptr;
    ASSERT_TRUE(read.FindDescriptor(CQualifiedName("Wheel Speed"), &found));
    auto* alias = dynamic_cast<CChannelDescriptorAlias*>(found);
    ASSERT_NE(alias, nullptr);
    ASSERT_EQ(alias->GetAliasCount(), 2);
    // The second target was added as Logged:WSFL. The name comes back without its qualifier, and
    // the order of adding is kept.
    EXPECT_STREQ(alias->GetAliases()[1].GetNameA(), "WSFL");
    ASSERT_TRUE(read.FindDescriptor(CQualifiedName("Lonely"), &found));   // without refs: kept

    // Saving to a folder that does not exist is reported.
    EXPECT_FALSE(GetDescriptorImpExpRegistry().ExportFile(folder.File(L"missing\\x.xml").c_str(), block.get()));
}

TEST_F(DescriptorFileTest, OlderFilesAndDefaultColours)
{
    TempFolder folder;
    // The file has no version attribute and mixes good entries with ones to pass over: a type name
    // in the wrong case, a property without a type, an alias whose only reference has no id, and
    // an unknown element.
    const std::wstring path = folder.WriteFile(L"old.xml", R"(<?xml version="1.0"?>
<Root Flags="3">
  <Descriptor Id="Maths:Engine RPM" DataType="Vexlo.Float">
    <Properties>
      <DisplayMax Type="Float" Value="8000"/>
      <DisplayMin Type="float" Value="5"/>
      <DisplayUnit Type="String" Value="rpm"/>
      <DisplayDPS Type="Int" Value="0x10"/>
      <Unknown Value="1"/>
    </Properties>
  </Descriptor>
  <Descriptor Id="Wheel Speed FL"/>
  <Descriptor Id="Corr Dist" DisplayColorIndex="5"/>
  <Alias Id="Dropped"><DescriptorRefs><DescriptorRef/></DescriptorRefs></Alias>
  <Other Id="Ignored"/>
</Root>)");
    CChannelDescriptorBlock block(nullptr, tstring());
    CDescriptorXMLImporter importer;
    importer.SetDescriptorBlock(&block);
    ASSERT_TRUE(importer.Import(path.c_str()));
    EXPECT_EQ(block.GetFlags(), 3);
    // Engine RPM, Wheel Speed FL and Corr Dist. The alias is dropped because its reference names
    // nothing, unlike an alias with no references at all, which is kept.
    EXPECT_EQ(block.GetDescriptorCount(), 3);
    CChannelDescriptor* rpm = nullptr;
    // The lookup leaves out the qualifier and still finds Maths:Engine RPM.
    ASSERT_TRUE(block.FindDescriptor(CQualifiedName("Engine RPM"), &rpm));
    EXPECT_EQ(rpm->GetId().GetQualifier(), "Maths");
    EXPECT_EQ(rpm->GetDisplayMax(), 8000.0f);
    EXPECT_FALSE(rpm->HasOwnProperty("DisplayMin"));   // "float" is not a type
    std::string unit;
    EXPECT_TRUE(rpm->GetAsciiProperty("DisplayUnit", unit));
    EXPECT_EQ(unit, "rpm");
    // Integers may be written in hexadecimal: 0x10 is 16.
    EXPECT_EQ(rpm->GetDisplayDPS(), 16);
    CChannelDescriptor* wheel = nullptr;
    ASSERT_TRUE(block.FindDescriptor(CQualifiedName("Wheel Speed FL"), &wheel));
    EXPECT_EQ(wheel->GetDisplayColorIndex(), 0);
    // Version 0: the attribute is not read, the default colour stays.
    CChannelDescriptor* dist = nullptr;
    ASSERT_TRUE(block.FindDescriptor(CQualifiedName("Corr Dist"), &dist));
    EXPECT_EQ(dist->GetDisplayColorIndex(), 2 % 8);

    CChannelDescriptorBlock plain(nullptr, tstring());
    // The same importer is pointed at a second block, so the two results differ only by the colour
    // setting.
    importer.SetDescriptorBlock(&plain);
    importer.SetDefaultColors(false);
    ASSERT_TRUE(importer.Import(path.c_str()));
    ASSERT_TRUE(plain.FindDescriptor(CQualifiedName("Wheel Speed FL"), &wheel));
    EXPECT_FALSE(wheel->HasOwnProperty("DisplayColorIndex"));
    // An element that is never closed makes the whole import fail.
    EXPECT_FALSE(importer.Import(folder.WriteFile(L"bad.xml", "<Root>").c_str()));
}

TEST_F(DescriptorFileTest, DataBlockFiles)
{
    TempFolder folder;
    CDataBlock block;
    block.SetFlags(2);
    const std::wstring empty = folder.File(L"Empty.xml");
    ASSERT_TRUE(block.Export(empty));
    // Without descriptors the root element closes itself and carries only the flags.
    EXPECT_EQ(ReadFileBytes(empty), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DataBlock Flags=\"2\"/>\n");

    auto sample = SampleBlock();
    block.GetDescriptorBlock()->CopyFrom(*sample);
    const std::wstring full = folder.File(L"Settings.xml");
    ASSERT_TRUE(block.Export(full));
    EXPECT_EQ(ReadFileBytes(full), ReadFileBytes(TestDataPath(L"golden\\datablock.xml")));

    CDataBlock target;
    target.GetDescriptorBlock()->AddDescriptor(std::make_unique<CChannelDescriptor>(CQualifiedName("Own")));
    // Importing adds to what the block already holds and takes over name, path and flags from the
    // file.
    ASSERT_TRUE(target.Import(full));
    EXPECT_EQ(target.GetName(), L"Settings");
    EXPECT_EQ(target.GetPath(), full);
    EXPECT_EQ(target.GetFlags(), 2u);
    // "Own" and the file's four: a data block's own descriptors are written
    // also without settings (each makes a channel of the block).
    EXPECT_EQ(target.GetDescriptorBlock()->GetDescriptorCount(), 5);
    EXPECT_FALSE(target.Export(folder.File(L"x.chl")));   // no exporter for channel lists

    // The caller owns the block that ImportFile returns, hence the unique_ptr.
    std::unique_ptr<CDataBlock> imported(GetDataBlockImpExpRegistry().ImportFile(full.c_str()));
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->GetDescriptorBlock()->GetDescriptorCount(), 4);
    // Null is allowed when only the presence of a descriptor matters.
    EXPECT_TRUE(imported->GetDescriptorBlock()->FindDescriptor(CQualifiedName("Unused"), nullptr));
    EXPECT_EQ(GetDataBlockImpExpRegistry().ImportFile(L"x.dat"), nullptr);
}

// A channel-list file: N at 80, then record headers with their bodies.
std::string ChannelList(const std::vector<std::pair<const char*, std::vector<std::pair<size_t, int16_t>>>>& records,
                        const std::vector<std::string>& names)
{
    // The first record starts after a file header of 256 bytes.
    LdTestImage image(256);
    // The stored number is one more than the records that follow: three records give 4.
    image.I32(80, static_cast<int32_t>(records.size()) + 1);
    size_t at = 256;
    // names runs parallel to records, so a record without a body still needs an entry, which is
    // then ignored.
    for (size_t i = 0; i < records.size(); ++i) {
        image.Text(at, records[i].first);
        image.I32(at + 8, 2);
        // Extends the image to the full 16 bytes of the record header, of which only the name and
        // one number are filled in.
        image.Resize(at + 16);
        at += 16;
        // Only channel records have a body, of 128 bytes. After any other kind the next header
        // follows directly.
        if (std::string(records[i].first) != "CHANL_D") continue;
        image.Resize(at + 128);
        // Offsets count from the start of the body, not from that of the file.
        for (auto [offset, value] : records[i].second) image.I16(at + offset, value);
        image.Text(at + 2, names[i]);
        at += 128;
    }
    return image.Bytes();
}

TEST_F(DescriptorFileTest, ChannelListFiles)
{
    TempFolder folder;
    const std::wstring path = folder.WriteFile(
        L"list.chl", ChannelList({{"CHANL_D", {{0, 110}, {40, 1}, {42, 7}, {80, 1}, {86, 100}, {88, -5}, {90, 1}}},
                                  {"CATEG_D", {}},
                                  {"CHANL_D", {{40, 99}, {42, 0}, {86, 7}}}},
                                 {"O'Brien Speed", "", "Bad Unit"}));
    CDataBlock block;
    ASSERT_TRUE(block.Import(path));
    CChannelDescriptorBlock* descriptors = block.GetDescriptorBlock();
    // Three records give two descriptors, as the category record makes none.
    ASSERT_EQ(descriptors->GetDescriptorCount(), 2);
    CChannelDescriptor* speed = nullptr;
    // The apostrophe is taken out of the name, so O'Brien is found as OBrien.
    ASSERT_TRUE(descriptors->FindDescriptor(CQualifiedName("OBrien Speed"), &speed));
    // The 110 at offset 0 selects the beacon type. The other channel sets nothing there and
    // becomes a float.
    EXPECT_EQ(speed->GetDataTypeName(), "Vexlo.Beacon");
    EXPECT_EQ(speed->GetDisplayPriority(), 1);
    EXPECT_EQ(speed->GetDisplayUnitName(), "psi");
    EXPECT_EQ(speed->GetDisplayDPS(), 1);
    EXPECT_EQ(speed->GetInterpolationMode(), 1);
    // Limits in the quantity's default unit: pascal is kPa x 10^3.
    EXPECT_EQ(speed->GetDisplayMin(), 100000.0f);
    EXPECT_EQ(speed->GetDisplayMax(), -5000.0f);
    CChannelDescriptor* bad = nullptr;
    ASSERT_TRUE(descriptors->FindDescriptor(CQualifiedName("Bad Unit"), &bad));
    EXPECT_EQ(bad->GetDataTypeName(), "Vexlo.Float");
    // The record sets neither a priority nor an interpolation, and both come out as 3.
    EXPECT_EQ(bad->GetDisplayPriority(), 3);
    EXPECT_FALSE(bad->HasOwnProperty("DisplayUnit"));   // quantity 99 is not in the table
    // The record does hold a 7 at the minimum's offset, but without a known unit it is not taken
    // over.
    EXPECT_EQ(bad->GetDisplayMin(), 0.0f);
    EXPECT_EQ(bad->GetInterpolationMode(), 3);
    EXPECT_FALSE(block.Import(folder.File(L"missing.chl")));
}

}  // namespace
