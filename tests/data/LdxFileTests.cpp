/*
 * Checks how the side file of a log, an XML file with the log's name and the extension .ldx, is
 * read when the log opens and written when it is saved. The tests put a side file beside a small
 * one-channel log, open the log, edit details, descriptors or markers, save, and compare what is
 * then on disk. The side file has to be in place before the log is opened, because that is when
 * its content is picked up. Some tests make the file read-only, so that an unwanted write shows up
 * as a failed save.
 */
#include <gtest/gtest.h>

#include "FileBytes.h"
#include "core/TextConversion.h"
#include "LdTestFile.h"
#include "LogFileTestSupport.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataLayer.h"
#include "data/DetailChannel.h"
#include "data/ldfile/LdxFile.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/Marker.h"

namespace {

// The driver in the header gives the log a Driver detail of its own, which a side file can then
// override. The one channel holds 3 samples at 10 Hz with neutral scaling.
std::string SmallLog()
{
    LdTestLog log;
    log.driver = "Driver";
    log.channels.push_back({1, 1, 10, 0, 1, 1, 0, "Speed", "", -32768, 32767, 0, 2, {1, 2, 3}});
    return LdTestFile(log).Bytes();
}

// Gives null when the detail is absent. A test that needs a certain kind of detail casts the
// result on to the string or numeric class, which also gives null on a mismatch.
CDetailChannel* Detail(CDataSource* source, const char* name)
{
    return dynamic_cast<CDetailChannel*>(source->GetDetailsLayer()->FindChannel(CQualifiedName(name)));
}

// A side file as a logger writes it, with its beacons.
constexpr char kLoggersSideFile[] = R"(<?xml version="1.0" encoding="utf-8"?>
<LDXFile Version="1.5">
  <Layers>
    <Layer>
      <MarkerBlock>
        <MarkerGroup Name="Beacons" Index="3">
          <Marker Version="100" ClassName="BCN" Name="Manual.2" Flags="77" Time="  52592449.188232"/>
          <Marker Version="100" ClassName="BCN" Name="Manual.2" Flags="77" Time=" 120345230.102539"/>
        </MarkerGroup>
      </MarkerBlock>
      <RangeBlock/>
    </Layer>
    <Details>
      <String Id="Fastest Time" Value="1:7.753"/>
      <String Id="Total Laps" Value="3"/>
      <Numeric Id="Vehicle Track" Value="1.62" Unit="m"/>
    </Details>
  </Layers>
</LDXFile>
)";

// Log and side file share one base name inside the test folder. A test that opens several pairs
// must pass a different name for each, or a later pair would overwrite an earlier one.
class LdxFileTest : public LogFileTest {
protected:
    // Opens a log with the given side file beside it.
    CDataSource* OpenWithSideFile(const std::string& ldx, unsigned flags = 0x0C, const wchar_t* name = L"run")
    {
        // Must come before the log is opened: a side file written afterwards would not be seen by
        // this source.
        m_folder.WriteFile(std::wstring(name) + L".ldx", ldx);
        return Open(SmallLog(), flags, std::wstring(name) + L".ld");
    }
    // Returns the raw bytes, so comparisons also cover indentation, attribute order and line ends.
    std::string SideFile(const wchar_t* name = L"run") { return ReadFileBytes(m_folder.File(std::wstring(name) + L".ldx")); }
};

TEST_F(LdxFileTest, WritesDescriptorsAndChangedDetails)
{
    CDataSource* source = Open(SmallLog(), 0x0C, L"run.ld");
    ASSERT_NE(source, nullptr);
    CDataLayer* details = source->GetDetailsLayer();
    // The quotes and the letter outside ASCII make the save go through XML escaping and UTF-8
    // encoding, and the read below has to undo both.
    ASSERT_TRUE(details->SetStringDetail(L"Driver", L"Ann \"Fast\" B\u00f6", true));
    ASSERT_TRUE(details->SetNumericDetail(L"Venue Length", 4.5f, "km", true));
    ASSERT_TRUE(details->SetNumericDetail(L"Diff Ratio", 3.25f, "", true));
    // Passes false as the last argument, unlike the three edits above, which pass true to count as
    // changes by the user.
    ASSERT_TRUE(details->SetStringDetail(L"Session", L"Not changed", false));
    CChannelDescriptor* length = nullptr;
    // The descriptor belongs to the details layer, not to the log's own block that is used for
    // Speed below; the save has to gather settings from both.
    ASSERT_TRUE(details->GetDescriptorBlock()->FindDescriptor(CQualifiedName("Venue Length"), &length));
    length->SetDisplayDPS(3);
    auto own = std::make_unique<CChannelDescriptor>(CQualifiedName("Speed"));
    own->SetDataTypeName("Vexlo.Float");
    own->SetIntProperty("DisplayDPS", 1);
    // The block takes ownership, so the local pointer is null from here on and must not be used
    // again.
    ASSERT_TRUE(source->GetDescriptorBlock()->AddDescriptor(std::move(own)));
    // A descriptor of the log's own without any setting still makes a
    // channel (a maths output): saving keeps it.
    auto plain = std::make_unique<CChannelDescriptor>(CQualifiedName("Lap Gain"));
    plain->SetDataTypeName("Vexlo.Float");
    ASSERT_TRUE(source->GetDescriptorBlock()->AddDescriptor(std::move(plain)));
    ASSERT_TRUE(source->Save());
    // A byte for byte comparison: a change in the layout or order of what is saved needs a new
    // golden file.
    EXPECT_EQ(SideFile(), ReadFileBytes(TestDataPath(L"golden\\run.ldx")));

    // Reading it back restores the edited details and the descriptors.
    CDataSource* again = OpenPath(m_folder.File(L"run.ld"));
    ASSERT_NE(again, nullptr);
    tstring text;
    // The log's own header still says "Driver", so this text can come from nowhere but the side
    // file.
    Detail(again, "Driver")->FormatValue(text);
    EXPECT_EQ(text, L"Ann \"Fast\" B\u00f6");
    // A detail restored from the side file still counts as modified. It has to, or the next save
    // could take it for one of the log's own values and drop it.
    EXPECT_TRUE(Detail(again, "Driver")->IsModified());
    auto* venue = dynamic_cast<CNumericDetailChannel*>(Detail(again, "Venue Length"));
    ASSERT_NE(venue, nullptr);
    // Exact comparison works here because 4.5 has an exact binary form.
    EXPECT_EQ(venue->GetValue(), 4.5f);
    EXPECT_EQ(venue->GetUnitName(), "km");
    CChannelDescriptor* speed = nullptr;
    ASSERT_TRUE(again->GetDescriptorBlock()->FindDescriptor(CQualifiedName("Speed"), &speed));
    EXPECT_EQ(speed->GetDisplayDPS(), 1);
    CChannelDescriptor* gain = nullptr;
    ASSERT_TRUE(again->GetDescriptorBlock()->FindDescriptor(CQualifiedName("Lap Gain"), &gain));
    EXPECT_EQ(gain->GetDataTypeName(), "Vexlo.Float");
}

TEST_F(LdxFileTest, VersionsAndOldStringRatios)
{
    // Major and minor are compared as whole numbers, up to 1.5. That is why "1.10" is refused: its
    // minor part is ten, although as a decimal fraction it would be below 1.5. A bare "1" lacks
    // the minor part, and nullptr stands for a side file with no Version attribute.
    struct Case { const char* version; bool read; } cases[] = {
        {"1.5", true}, {"1.2", true}, {"1.0", true}, {"0.9", true}, {"1.6", false}, {"2.0", false}, {"1.10", false},
        {"1", false}, {"x", false}, {nullptr, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string version = c.version ? std::string(" Version=\"") + c.version + "\"" : std::string();
        // The counter gives the cases the names v0 to v9, so no case meets the side file of
        // another.
        CDataSource* source = OpenWithSideFile(
            "<LDXFile" + version + "><Layers><Details><String Id=\"Sky\" Value=\"Clear\"/></Details></Layers></LDXFile>",
            0x0C, (L"v" + std::to_wstring(n++)).c_str());
        ASSERT_NE(source, nullptr);
        // The small log has no weather section, so a Sky detail exists exactly when the side file
        // was accepted.
        EXPECT_EQ(Detail(source, "Sky") != nullptr, c.read) << (c.version ? c.version : "none");
    }

    // Format string for snprintf: the one %s takes the version, so the same four string details
    // are read once as an old file and once as a current one.
    const char* ratios = R"(<LDXFile Version="%s"><Layers><Details>
        <String Id="Gear 1" Value="2.917"/><String Id="Gear" Value="1"/><String Id="Diff Ratio" Value="3.5"/>
        <String Id="gear 2" Value="1.9"/></Details></Layers></LDXFile>)";
    char text[512];
    snprintf(text, sizeof(text), ratios, "1.2");
    CDataSource* old = OpenWithSideFile(text, 0x0C, L"old");
    ASSERT_NE(old, nullptr);
    // In a version 1.2 file these string details are turned into numeric ones without a unit.
    for (const char* name : {"Gear 1", "Gear", "Diff Ratio"}) {
        auto* numeric = dynamic_cast<CNumericDetailChannel*>(Detail(old, name));
        ASSERT_NE(numeric, nullptr) << name;
        EXPECT_EQ(numeric->GetUnitName(), "") << name;
    }
    // Stays a string even in the old file, as the match on "Gear" minds the case of the letters.
    EXPECT_NE(dynamic_cast<CStringDetailChannel*>(Detail(old, "gear 2")), nullptr);
    snprintf(text, sizeof(text), ratios, "1.5");
    CDataSource* current = OpenWithSideFile(text, 0x0C, L"current");
    ASSERT_NE(current, nullptr);
    // From a version 1.5 file the same entry keeps the type it was written with.
    EXPECT_NE(dynamic_cast<CStringDetailChannel*>(Detail(current, "Gear 1")), nullptr);
}

// Saving has to reproduce this text exactly, so it must keep the saver's own layout: two-space
// indents, its attribute order and six decimals for times. The Future element stands for a section
// this program does not know and must carry along.
const char kEverySection[] = R"(<?xml version="1.0" encoding="utf-8"?>
<LDXFile Version="1.5">
  <Descriptors Version="10">
    <Descriptor Id="Speed" DataType="Vexlo.Float" DisplayDPS="1"/>
  </Descriptors>
  <Maths Id="Maths" Flags="184">
    <MathItems>
      <MathExpression Id="Double Speed" Script="2*Speed" SampleRate="10" Unit="" Active="1" Flags="0"/>
    </MathItems>
  </Maths>
  <Videos>
    <View Name="Onboard">
      <Source FileName="C:\videos\lap.avi" TimeOrigin="1500000.000000"/>
    </View>
  </Videos>
  <Layers>
    <Layer>
      <MarkerBlock>
        <MarkerGroup Name="Beacons" Index="3">
          <Marker Version="100" ClassName="Beacon" Flags="13" Time="61234000.000000"/>
        </MarkerGroup>
      </MarkerBlock>
      <RangeBlock>
        <RangeGroup Name="Laps" Offset="12.500000"/>
        <RangeGroup Name="Outings:Laps" Offset="0.000000">
          <Range Name="Lap 3" Start="181250000.000000" End="246031250.500000" Flags="256"/>
        </RangeGroup>
      </RangeBlock>
    </Layer>
    <Details>
      <String Id="Sky" Value="Clear"/>
    </Details>
  </Layers>
  <Future Kind="kept"/>
</LDXFile>
)";

TEST_F(LdxFileTest, SavingLosesNoSectionWhetherReadOrNot)
{
    // A full read and a layers-only read both write back every section
    // with the edited detail.
    for (unsigned flags : {0x0Cu, 0x04u}) {
        const std::wstring name = flags == 0x0C ? L"full" : L"layers";
        CDataSource* source = OpenWithSideFile(kEverySection, flags, name.c_str());
        ASSERT_NE(source, nullptr);
        EXPECT_NE(Detail(source, "Sky"), nullptr);
        // Without the 0x08 flag the descriptors of the side file do not reach the log, yet the
        // comparison below still expects them in the saved file.
        EXPECT_EQ(source->GetDescriptorBlock()->IsEmpty(), flags != 0x0C);
        source->GetDetailsLayer()->SetStringDetail(L"Sky", L"Rain", true);
        ASSERT_TRUE(source->Save());
        // The expected text is the original with the edit applied. For a full read a replacement
        // of zero characters also inserts the colour attribute in front of DisplayDPS.
        std::string expected = kEverySection;
        expected.replace(expected.find("Clear"), 5, "Rain");
        // A full read gives each descriptor its default colour.
        if (flags == 0x0C) expected.replace(expected.find("DisplayDPS=\"1\""), 0, "DisplayColorIndex=\"0\" ");
        EXPECT_EQ(SideFile(name.c_str()), expected) << flags;
    }
}

// A side file written by another program (a logger, in its own layout) is
// saved over only when something in it changed; so is one saved here.
TEST_F(LdxFileTest, ASideFileIsWrittenOnlyWhenSomethingInItChanged)
{
    // The logger's text differs in layout from what a save here produces, for instance in the
    // blanks inside the Time values, so even a rewrite without changes would show in the bytes.
    CDataSource* source = OpenWithSideFile(kLoggersSideFile);
    ASSERT_NE(source, nullptr);
    const std::wstring path = m_folder.File(L"run.ldx");
    // Read only: a save that tried to write would fail.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(source->Save());
    EXPECT_EQ(SideFile(), kLoggersSideFile);
    // A detail set to the value it has is no change either.
    source->GetDetailsLayer()->SetStringDetail(L"Total Laps", L"3", true);
    EXPECT_TRUE(source->Save());
    // The attribute has to go before the next save, which has a real change to write and would
    // fail on a read-only file.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);

    source->GetDetailsLayer()->SetStringDetail(L"Total Laps", L"4", true);
    ASSERT_TRUE(source->Save());
    const std::string written = SideFile();
    // Looks for one element instead of comparing the whole file, since the save replaces the
    // logger's layout with its own.
    EXPECT_NE(written.find("<String Id=\"Total Laps\" Value=\"4\"/>"), std::string::npos) << written;
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(source->Save());
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(SideFile(), written);
}

// A logger's beacons in the side file: a save while the layer's markers are
// being rebuilt writes nothing (the file keeps them), and the group comes
// back as the file held it when read.
TEST_F(LdxFileTest, ALoggersBeaconsAreNeitherWrittenHalfRebuiltNorLost)
{
    CDataSource* source = OpenWithSideFile(kLoggersSideFile);
    ASSERT_NE(source, nullptr);
    CDataLayer* layer = source->GetLayer(tstring());
    CMarkerBlock* block = layer->PeekMarkerBlock();
    CMarkerGroup* beacons = block->FindGroup(L"Beacons");
    ASSERT_NE(beacons, nullptr);
    {
        // The rebuild lasts as long as this object, so the inner braces decide when saving becomes
        // possible again. Inside them Save returns false instead of writing the half-empty group.
        const CMarkerBlock::CRebuild rebuild(block);
        beacons->DeleteAllMarkers();
        // Clears the mark left by the deletion, so the modified state expected further down must
        // come from the restore itself.
        beacons->SetModified(false);
        EXPECT_FALSE(source->Save());
        EXPECT_EQ(SideFile(), kLoggersSideFile);
    }
    ASSERT_TRUE(source->GetLdxFile()->RestoreMarkerGroup(layer, L"Beacons"));
    ASSERT_EQ(beacons->GetMarkers().size(), 2u);
    EXPECT_TRUE(beacons->IsModified());
    // Taken from the group's Index="3" attribute, not counted from the two markers.
    EXPECT_EQ(beacons->GetNextNumber(), 3);
    double time = 0;
    ASSERT_TRUE(beacons->GetMarkers()[1]->GetAbsoluteTime(time));
    EXPECT_DOUBLE_EQ(time, 120345230.102539);
    // A name that the side file has no group for gives false.
    EXPECT_FALSE(source->GetLdxFile()->RestoreMarkerGroup(layer, L"Splits"));
    ASSERT_TRUE(source->Save());
    // The restored group equals what the file holds, so this save succeeds and the logger's bytes
    // stay as they were.
    EXPECT_EQ(SideFile(), kLoggersSideFile);
}

// A side file that holds nothing is no change to save: it stays as it is.
// (One whose last content is removed is deleted: see the videos' tests.)
TEST_F(LdxFileTest, ASideFileHoldingNothingIsLeftAsItIs)
{
    const std::string empty = "<LDXFile Version=\"1.5\"/>";
    CDataSource* source = OpenWithSideFile(empty);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->Save());
    EXPECT_EQ(SideFile(), empty);
    DeleteFileW(m_folder.File(L"run.ldx").c_str());
    EXPECT_TRUE(source->Save());   // and none is written
    EXPECT_FALSE(tpath(m_folder.File(L"run.ldx")).Exists());
}

TEST_F(LdxFileTest, ASideFileThatWasNotReadIsNotDeletedOnSave)
{
    // Three ways to be refused: a newer version, a version that is no number, and XML that breaks
    // off.
    const char* files[] = {
        "<LDXFile Version=\"1.6\"><Future/></LDXFile>",
        "<LDXFile Version=\"one\"/>",
        "<LDXFile Version=\"1.5\"><Layers>",
    };
    int n = 0;
    for (const char* file : files) {
        const std::wstring name = L"refused" + std::to_wstring(n++);
        CDataSource* source = OpenWithSideFile(file, 0x0C, name.c_str());
        ASSERT_NE(source, nullptr);
        // Save reports success although it writes nothing: with no content of its own to store, it
        // leaves the refused file alone.
        EXPECT_TRUE(source->Save()) << file;
        EXPECT_EQ(SideFile(name.c_str()), file);
    }
}

TEST_F(LdxFileTest, AFailedSaveIsReportedAndKeepsTheFile)
{
    CDataSource* source = OpenWithSideFile(kEverySection);
    ASSERT_NE(source, nullptr);
    source->GetDetailsLayer()->SetStringDetail(L"Sky", L"Rain", true);
    const std::wstring path = m_folder.File(L"run.ldx");
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    // Here there is a change to write, so the read-only file makes the save fail, and the failure
    // must reach the caller.
    EXPECT_FALSE(source->Save());
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(SideFile(), kEverySection);
}

}  // namespace

namespace {

// Bytes of no text format at all, as a damaged disk leaves them.
std::string NoiseBytes(size_t count)
{
    // The formula gives the same bytes on each run, starting 13, 151, 38; the values stay within 0
    // to 250 and the pattern repeats after 251 bytes.
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
    return bytes;
}

}  // namespace

TEST_F(LdxFileTest, ASideFileThatIsNotReadIsSaidWithTheFileAndWhatWasWrong)
{
    const struct {
        std::string file;
        const wchar_t* reason;
    } cases[] = {
        {NoiseBytes(1499), L"is not a readable XML document (line 1): "},
        {"<LDXFile Version=\"1.5\"><Layers>", L"is not a readable XML document (line 1): "},
        {"<LDXFile><Layers/></LDXFile>", L"is not a side file this program reads: it carries no version such as 1.5."},
        {"<LDXFile Version=\"1.6\"/>", L"is of version 1.6; this program reads side files up to version 1.5."},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::wstring name = L"unread" + std::to_wstring(n++);
        // Drops what earlier cases logged, so that the count of exactly one message below belongs
        // to this case.
        m_log->messages.clear();
        CDataSource* source = OpenWithSideFile(c.file, 0x0C, name.c_str());
        ASSERT_NE(source, nullptr) << "the log itself opens";
        ASSERT_EQ(m_log->messages.size(), 1u) << ToUtf8(name);
        const std::wstring said = m_log->messages[0].text;
        EXPECT_EQ(m_log->messages[0].level, LogLevel::Warning) << "a warning";
        // Calling rfind with position 0 tests for a prefix: the message must start with the log's
        // path, followed by the quoted path of the side file.
        EXPECT_EQ(said.rfind(m_folder.File(name + L".ld") + L": The file \"" + m_folder.File(name + L".ldx") + L"\" ", 0), 0u)
            << ToUtf8(said);
        EXPECT_NE(said.find(c.reason), std::wstring::npos) << ToUtf8(said);
        EXPECT_NE(said.find(L"The log opens without the markers, laps and edited details of its side file."),
                  std::wstring::npos)
            << ToUtf8(said);
    }
    // A side file that is read, or none at all, says nothing.
    m_log->messages.clear();
    ASSERT_NE(OpenWithSideFile("<LDXFile Version=\"1.5\"/>", 0x0C, L"read"), nullptr);
    ASSERT_NE(Open(SmallLog(), 0x0C, L"alone.ld"), nullptr);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(m_log->messages.empty()) << ToUtf8(m_log->messages.front().text);
}
