// Damaged copies of the files the analysis reads: the analysis (session)
// file with its workbook list, workbook files, the analysis profile and
// colour-scheme files. None may crash, hang or run away with memory.
#include <gtest/gtest.h>

#include <memory>

#include "AnalysisTestSupport.h"
#include "LdTestFile.h"
#include "LogFileTestSupport.h"
#include "Mutations.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/UserPrefsManager.h"
#include "analysis/workbooks/DisplayWorksheet.h"
#include "analysis/workbooks/Workbook.h"
#include "analysis/workbooks/Workbooks.h"
#include "core/chunks/ChunkFile.h"
#include "display/colors/ColorScheme.h"
#include "markers/profile/ProfileFile.h"

namespace {

mutation::Format XmlFormat()
{
    mutation::Format format;
    format.maxSize = 1 << 14;
    format.tokens = {"<", ">", "/>", "</", "\"", "=", "&amp;", "&#0;", "<!--", "<![CDATA[x]]>", " Name=\"\"",
                     " Name=\"a:b\"", " Idx=\"2147483647\"", " Idx=\"-1\"", " Version=\"999\"", "<Workbooks/>",
                     "<Worksheet Name=\"W\"/>", "<Entry Idx=\"300\"/>", "\xF0\x9F\x98"};
    return format;
}

const char kAnalysis[] = R"xml(<?xml version="1.0"?>
<Analysis Version="100" Name="Analysis" ShowOverlays="1" ExcludeUntrusted="1" IncludeOverlays="0">
  <DataExport Path="C:\Exports" Selection="2" Rate="50" Flags="18"/>
  <Workbooks Active="Workbook (1)">
    <Workbook Name="Workbook (1)" XRef="Workbooks\Workbook (1).vxlwkb"/>
  </Workbooks>
</Analysis>
)xml";

const char kWorkbook[] = R"xml(<?xml version="1.0"?>
<Workbook Version="101" Profile="Circuit">
  <Worksheets ActiveChild="Map">
    <Worksheet Name="Map" GridSize="8" LinkTo="Main">
      <Controls ActiveControl="Dial [1]"><Control Id="Vexlo.Dial" Name="Dial [1]" Supports="3"/></Controls>
    </Worksheet>
    <Worksheet Name="Worksheet (1)"/>
  </Worksheets>
</Workbook>
)xml";

const char kScheme[] = R"xml(<?xml version="1.0"?>
<UserPrefs ColorScheme="Night" UserColorScheme="1">
  <ComponentColorScheme>
    <Entry Name="CursorMain"><RenderMode Mode="SCREEN" RGB="255"/><RenderMode Mode="PRINT" UseScreen="1"/></Entry>
    <Entry Name="CptFrame"><RenderMode Mode="SCREEN" SysColor="1" Name="COLOR_WINDOW"/></Entry>
  </ComponentColorScheme>
  <ChannelColorScheme>
    <Entry Idx="0"><RenderMode Mode="SCREEN" RGB="65280"/></Entry>
    <Entry Idx="9"><RenderMode Mode="SCREEN" RGB="16711680"/></Entry>
  </ChannelColorScheme>
  <RangeKeyColorScheme><Entry Idx="1"><RenderMode Mode="PRINT" RGB="1"/></Entry></RangeKeyColorScheme>
</UserPrefs>
)xml";

const char kProfile[] = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<Profile Name="Circuit Racing">
  <Rules>
    <Rule Name="Outings">
      <Data><MarkerGroup Group="Beacons"/></Data>
      <Match Start="BCN" End="BCN">nn = nn + 1; result = CreateRange("Lap $(nn)", "L$(nn)");</Match>
    </Rule>
    <MarkerRule Name="Fast"><Math Marker="Fast">'Speed' &gt; 60</Math></MarkerRule>
    <InternalMarker Id="Beacons"/>
  </Rules>
  <DataViews>
    <DataView Title="Laps"><Group Rule="Outings" Detail="$(Driver)"/></DataView>
  </DataViews>
  <CircuitGroups Markers="Beacons" Ranges="Outings"/>
</Profile>
)xml";

class AnalysisReaderMutations : public LogFileTest {};

TEST_F(AnalysisReaderMutations, SessionFilesAndTheirWorkbookLists)
{
    SessionFixture fixture(m_folder, L"Circuit");
    CDelvarSession* session = fixture.session.Get();
    const std::wstring path = fixture.ProjectFolder() + L"\\Analysis\\Analysis.vxlanl";
    WriteFileAt(fixture.ProjectFolder() + L"\\Analysis\\Workbooks\\Workbook (1).vxlwkb", kWorkbook);
    const tstring exportPath = CDelvarSession::GetDataExportPath();
    const int selection = CDelvarSession::GetDataExportSelection();
    const int rate = CDelvarSession::GetDataExportRate();
    const int flags = CDelvarSession::GetDataExportFlags();
    mutation::Run("session-files", {kAnalysis}, XmlFormat(), 300, mutation::FixtureFolder(L"session-files"),
                  [&](const std::string& bytes) {
                      WriteFileAt(path, bytes);
                      session->LoadFile(path.c_str());
                      session->GetWorkbooks()->RemoveAll();
                      m_log->messages.clear();
                  });
    CDelvarSession::SetDataExportPath(exportPath);
    CDelvarSession::SetDataExportSelection(selection);
    CDelvarSession::SetDataExportRate(rate);
    CDelvarSession::SetDataExportFlags(flags);
}

TEST_F(AnalysisReaderMutations, WorkbookFiles)
{
    SessionFixture fixture(m_folder, L"Circuit");
    CWorkbooks* books = fixture.session->GetWorkbooks();
    struct DisplaySheets {
        DisplaySheets() { SetWorksheetFactory(GetDisplayWorksheetFactory()); }
        ~DisplaySheets() { SetWorksheetFactory(nullptr); }
    } displaySheets;
    mutation::Run("workbook-files", {kWorkbook}, XmlFormat(), 300, mutation::FixtureFolder(L"workbook-files"),
                  [&](const std::string& bytes) {
                      IChunkReader* root = nullptr;
                      if (!OpenChunkFile(m_folder.WriteFile(L"Book.vxlwkb", bytes), root) || !root) return;
                      if (IChunkReader* chunk = root->GetFirstChild()) {
                          std::unique_ptr<CWorkbook> book(books->CreateWorkbook());
                          book->Load(chunk);
                      }
                      root->Release();
                      m_log->messages.clear();
                  });
}

// The profile's rules are applied to a log as well: a rule read from a
// damaged file must not harm the log it runs on.
TEST_F(AnalysisReaderMutations, ProfileFilesAndTheirRules)
{
    LdTestLog log;
    log.beaconNumber = 0;
    std::vector<int16_t> speed(200);
    for (size_t i = 0; i < speed.size(); ++i) speed[i] = static_cast<int16_t>(i % 100);
    LdTestChannel channel;
    channel.id = 1;
    channel.name = "Speed";
    channel.unit = "km/h";
    channel.rate = 10;
    channel.samples = speed;
    log.channels = {channel};
    CDataSource* source = Open(LdTestFile(log).Bytes());
    ASSERT_NE(source, nullptr);
    CDataLayer* layer = source->GetLayer(tstring());
    ASSERT_NE(layer, nullptr);
    const std::string shipped = ReadBytes(MakeProfileFilePath(TestProgramFolder() + L"\\Profiles", L"Circuit", L"en"));
    mutation::Run("analysis-profile-files", {kProfile, shipped}, XmlFormat(), 300,
                  mutation::FixtureFolder(L"analysis-profile-files"), [&](const std::string& bytes) {
                      const std::wstring path = m_folder.WriteFile(L"Profile.xml", bytes);
                      std::unique_ptr<CDelvarProfile> profile = CDelvarProfile::Create(L"Circuit");
                      profile->Initialise(nullptr, path);
                      profile->ApplyMarkerRules(layer->GetMarkerBlock());
                      profile->ApplyRangeRules(layer->GetRangeBlock());
                      m_log->messages.clear();
                  });
}

TEST_F(AnalysisReaderMutations, ColourSchemeFiles)
{
    mutation::Run("scheme-files", {kScheme}, XmlFormat(), 300, mutation::FixtureFolder(L"scheme-files"),
                  [&](const std::string& bytes) {
                      CComponentColorScheme component(nullptr);
                      CChannelColorScheme channel(nullptr);
                      CRangeKeyColorScheme rangeKey(nullptr);
                      CUserPrefsManager::LoadSchemeFile(m_folder.WriteFile(L"Scheme.vcs", bytes), &component,
                                                        &channel, &rangeKey);
                  });
}

}  // namespace
