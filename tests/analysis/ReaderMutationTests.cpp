// Damaged copies of the files the analysis reads: the analysis (session)
// file with its workbook list, workbook files, the analysis profile and
// colour-scheme files. None may crash, hang or run away with memory.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "analysis/video/VideoControl.h"
// windowsx.h, which DirectShow brings, has a macro of this name, which the
// chunk reader's walk uses.
#undef GetFirstChild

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
#include "display/worksheet/Worksheet.h"
#include "markers/profile/ProfileFile.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/XYGraph.h"

namespace {

// The vocabulary the mutation tests of this file share: besides plain markup pieces it holds whole
// attributes, which start with a space so that they can stand after an element's name or another
// attribute, and whole elements that the readers look for.
mutation::Format XmlFormat()
{
    mutation::Format format;
    format.maxSize = 1 << 14;
    // Several tokens sit on an edge. 2147483647 is the largest 32-bit int, so an index one past it
    // overflows, and -1 lies before any list. "&#0;" refers to a character XML does not allow, and
    // the last token is three bytes of a four-byte UTF-8 sequence, a character cut short.
    format.tokens = {"<", ">", "/>", "</", "\"", "=", "&amp;", "&#0;", "<!--", "<![CDATA[x]]>", " Name=\"\"",
                     " Name=\"a:b\"", " Idx=\"2147483647\"", " Idx=\"-1\"", " Version=\"999\"", "<Workbooks/>",
                     "<Worksheet Name=\"W\"/>", "<Entry Idx=\"300\"/>", "\xF0\x9F\x98"};
    return format;
}

// The XRef is relative to the folder of the analysis file. SessionFilesAndTheirWorkbookLists
// writes kWorkbook at that very place, so a copy whose XRef survives the damage still leads to a
// real workbook; change the two together.
const char kAnalysis[] = R"xml(<?xml version="1.0"?>
<Analysis Version="100" Name="Analysis" ShowOverlays="1" ExcludeUntrusted="1" IncludeOverlays="0">
  <DataExport Path="C:\Exports" Selection="2" Rate="50" Flags="18"/>
  <Workbooks Active="Workbook (1)">
    <Workbook Name="Workbook (1)" XRef="Workbooks\Workbook (1).vxlwkb"/>
  </Workbooks>
</Analysis>
)xml";

// One worksheet with a component and one with nothing in it. The component's Id is neither of the
// two that WorkbookReading registers, unlike those in kComponentsWorkbook.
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

// One section for each of the three schemes that ColourSchemeFiles passes to the loader. Component
// entries are found by Name, the others by Idx, and the channel indices 0 and 9 leave a gap
// between them. The entries differ in form as well: a number, a system colour by name, and a print
// mode that refers back to the screen.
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

// The parts refer to each other by name: the data view and CircuitGroups name the rule "Outings",
// and "Beacons" appears in the rule's data, in InternalMarker and in CircuitGroups. Damage to one
// name therefore leaves a reference that leads nowhere, besides the damage to the markup, the
// script and the math expression.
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
    // The export settings go through static functions, not through the fixture's session, and a
    // loaded copy brings its own DataExport values. They are read here, before the first copy is
    // loaded, and put back after the run so that later tests do not see what a damaged file set.
    const tstring exportPath = CDelvarSession::GetDataExportPath();
    const int selection = CDelvarSession::GetDataExportSelection();
    const int rate = CDelvarSession::GetDataExportRate();
    const int flags = CDelvarSession::GetDataExportFlags();
    mutation::Run("session-files", {kAnalysis}, XmlFormat(), 300, mutation::FixtureFolder(L"session-files"),
                  [&](const std::string& bytes) {
                      WriteFileAt(path, bytes);
                      session->LoadFile(path.c_str());
                      // One session serves the whole run. Without this the workbooks of each copy
                      // would stay in the list, and a later copy would be read against names left
                      // by earlier ones.
                      session->GetWorkbooks()->RemoveAll();
                      m_log->messages.clear();
                  });
    CDelvarSession::SetDataExportPath(exportPath);
    CDelvarSession::SetDataExportSelection(selection);
    CDelvarSession::SetDataExportRate(rate);
    CDelvarSession::SetDataExportFlags(flags);
}

// Workbooks read as a project reads them, with worksheets that make their
// components: the time/distance graph and the video among them.
class WorkbookReading : public LogFileTest {
protected:
    // The base comes first because the session is built in its folder. The factory and the two
    // components must be registered before a test calls Load, since reading a workbook is what
    // makes its worksheets and their components.
    void SetUp() override
    {
        LogFileTest::SetUp();
        m_session = std::make_unique<SessionFixture>(m_folder, L"Circuit");
        SetWorksheetFactory(GetDisplayWorksheetFactory());
        tdgraph::RegisterTimeDistanceGraph();
        RegisterVideoControl();
    }
    // Undoes SetUp in reverse. The factory and the registrations are global, so leaving them would
    // change what later tests create; the session goes before the base whose folder it was built
    // on.
    void TearDown() override
    {
        UnregisterVideoControl();
        tdgraph::UnregisterTimeDistanceGraph();
        SetWorksheetFactory(nullptr);
        m_session.reset();
        LogFileTest::TearDown();
    }
    // The workbook of the file, or null when the file is no chunk document.
    std::unique_ptr<CWorkbook> Load(const std::string& bytes)
    {
        // Stays null unless the file opens and its root has a child. Past that point the caller
        // gets the book whatever its own Load made of the content, so a book that comes back is no
        // proof that the file was read whole.
        std::unique_ptr<CWorkbook> book;
        IChunkReader* root = nullptr;
        if (!OpenChunkFile(m_folder.WriteFile(L"Book.vxlwkb", bytes), root) || !root) return book;
        if (IChunkReader* chunk = root->GetFirstChild()) {
            book = m_session->session->GetWorkbooks()->CreateWorkbook();
            book->Load(chunk);
        }
        // The chunk being read was obtained from the root, so the root is released only once the
        // book has finished loading.
        root->Release();
        m_log->messages.clear();
        return book;
    }

    // A pointer, so that SetUp can build the session after the base is ready and TearDown can
    // destroy it before the base goes.
    std::unique_ptr<SessionFixture> m_session;
};

// The graph control has one pane with a name and one without, so copies also reach the code that
// makes up a pane's name. The panes meet at 500, the bottom edge of the first and the top edge of
// the second.
const char kComponentsWorkbook[] = R"xml(<?xml version="1.0"?>
<Workbook Version="101" Profile="Circuit">
  <Worksheets ActiveChild="Graphs">
    <Worksheet Name="Graphs">
      <Controls ActiveControl="Time/Distance [1]">
        <Control Id="Vexlo.TimeDistance" Name="Time/Distance [1]" Version="2" TraceLineWidth="1" ShowKeyValues="1">
          <Graphs ActivateChild="Speed">
            <Graph Name="Speed" ScaleMode="1" ScaleMin="0" ScaleMax="300">
              <Edges Mode="0" TopEdge="0" BottomEdge="500"/>
              <Traces ActiveTrace="Speed"><Trace Name="Speed"/></Traces>
            </Graph>
            <Graph><Edges Mode="0" TopEdge="500" BottomEdge="1000"/></Graph>
          </Graphs>
        </Control>
        <Control Id="Vexlo.Video" Name="Video [1]" CameraView="Onboard" FixedAspect="0" MuteSound="1"/>
      </Controls>
    </Worksheet>
  </Worksheets>
</Workbook>
)xml";

class AnalysisWorkbookMutations : public WorkbookReading {};

TEST_F(AnalysisWorkbookMutations, WorkbookFiles)
{
    // The returned book is dropped at once, so each copy also runs the destruction of whatever was
    // built from damaged content.
    mutation::Run("workbook-files", {kWorkbook, kComponentsWorkbook}, XmlFormat(), 300,
                  mutation::FixtureFolder(L"workbook-files"), [&](const std::string& bytes) { Load(bytes); });
}

// Workbook files of the shapes whose reading once cost far more than their size.
class WorkbookCosts : public WorkbookReading {
protected:
    static std::string Workbook(const std::string& worksheets)
    {
        return "<?xml version=\"1.0\"?>\n<Workbook Version=\"101\" Profile=\"Circuit\"><Worksheets>" + worksheets +
               "</Worksheets></Workbook>\n";
    }
    // Times the reading of two files of one shape, the second with factor times as many elements.
    // With a count of 100 and a factor of 8 that is 100 against 800: linear reading costs about 8
    // times as much, quadratic reading about 64 times.
    void ExpectLinear(const char* shape, const std::function<std::string(size_t)>& make, size_t count, size_t factor)
    {
        mutation::ExpectLinearCost(shape, make(count), make(factor * count), static_cast<double>(factor),
                                   [&](const std::string& bytes) { Load(bytes); });
    }
};

TEST_F(WorkbookCosts, GraphPanesWithoutNames)
{
    auto graph = [](size_t panes) {
        std::string graphs;
        for (size_t i = 0; i < panes; ++i) graphs += "<Graph/>";
        return Workbook("<Worksheet Name=\"W\"><Controls><Control Id=\"Vexlo.TimeDistance\" Name=\"T\"><Graphs>" +
                        graphs + "</Graphs></Control></Controls></Worksheet>");
    };
    // Each pane is named after the names taken before it.
    std::unique_ptr<CWorkbook> book = Load(graph(3));
    ASSERT_TRUE(book);
    CWorksheet* sheet = book->GetWorksheets()->GetAt(0)->GetWorksheet();
    ASSERT_NE(sheet, nullptr);
    // The file has a single control, so the first entry of the map is the graph. The cast gives
    // null if the Id produced some other type.
    auto* control = dynamic_cast<CXYControl*>(sheet->GetControlMap().begin()->second);
    ASSERT_NE(control, nullptr);
    std::vector<tstring> names;
    for (CXYGraph* pane : control->GetMainContainer()->GetGraphs()) names.push_back(pane->GetName());
    EXPECT_EQ(names, std::vector<tstring>({L"Group 1", L"Group 2", L"Group 3"}));
    // The small book is only for checking the names; it is freed before the timed loads begin.
    book.reset();

    ExpectLinear("unnamed graph panes", graph, 100, 8);
}

// Every sheet asks for the name "W", so each one added clashes with those before it. The sizes are
// 40 and 640 sheets; comparing each sheet with all earlier ones would cost about 256 times as much
// instead of 16.
TEST_F(WorkbookCosts, WorksheetsOfOneName)
{
    auto sheets = [](size_t count) {
        std::string worksheets;
        for (size_t i = 0; i < count; ++i)
            worksheets += "<Worksheet Name=\"W\"><Controls><Control Id=\"Vexlo.TimeDistance\" Name=\"T\"/></Controls></Worksheet>";
        return Workbook(worksheets);
    };
    ExpectLinear("worksheets of one name", sheets, 40, 16);
}

// A video component opens no video until it has one to show: a workbook of
// them opens without building a filter graph for any.
TEST_F(WorkbookCosts, VideoComponentsBuildNoGraphBeforeAVideoOpens)
{
    std::string components;
    for (int i = 1; i <= 3; ++i) components += "<Control Id=\"Vexlo.Video\" Name=\"Video [" + std::to_string(i) + "]\"/>";
    std::unique_ptr<CWorkbook> book = Load(Workbook("<Worksheet Name=\"W\"><Controls>" + components + "</Controls></Worksheet>"));
    ASSERT_TRUE(book);
    const auto& controls = book->GetWorksheets()->GetAt(0)->GetWorksheet()->GetControlMap();
    ASSERT_EQ(controls.size(), 3u);
    for (const auto& entry : controls) {
        auto* video = dynamic_cast<CVideoControl*>(entry.second);
        ASSERT_NE(video, nullptr);
        // A value GetState has to overwrite if it succeeds. The test looks only at the return
        // value: false means there was no filter graph to ask.
        OAFilterState state = State_Running;
        EXPECT_FALSE(video->GetMainVideo()->GetState(&state)) << "a graph for the main video";
        EXPECT_FALSE(video->GetReferenceVideo()->GetState(&state)) << "a graph for the reference video";
    }
}

// The profile's rules are applied to a log as well: a rule read from a
// damaged file must not harm the log it runs on.
TEST_F(AnalysisReaderMutations, ProfileFilesAndTheirRules)
{
    LdTestLog log;
    log.beaconNumber = 0;
    std::vector<int16_t> speed(200);
    // The raw values climb from 0 to 99 twice, so the condition 'Speed' > 60 in kProfile meets
    // samples on both sides of its limit, 61 to 99 being above it in each climb.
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
    // The program's own English profile is the second seed, so the damage also falls on a real
    // file and not just on the small one above.
    const std::string shipped = ReadBytes(MakeProfileFilePath(TestProgramFolder() + L"\\Profiles", L"Circuit", L"en"));
    mutation::Run("analysis-profile-files", {kProfile, shipped}, XmlFormat(), 300,
                  mutation::FixtureFolder(L"analysis-profile-files"), [&](const std::string& bytes) {
                      const std::wstring path = m_folder.WriteFile(L"Profile.xml", bytes);
                      std::unique_ptr<CDelvarProfile> profile = CDelvarProfile::Create(L"Circuit");
                      profile->Initialise(nullptr, path);
                      // Marker rules run before range rules, because a range rule matches on
                      // markers, as "Outings" does with its Start and End. All copies work on the
                      // same layer, so each also meets whatever the rules of earlier copies left
                      // there.
                      profile->ApplyMarkerRules(layer->GetMarkerBlock());
                      profile->ApplyRangeRules(layer->GetRangeBlock());
                      m_log->messages.clear();
                  });
}

TEST_F(AnalysisReaderMutations, ColourSchemeFiles)
{
    mutation::Run("scheme-files", {kScheme}, XmlFormat(), 300, mutation::FixtureFolder(L"scheme-files"),
                  [&](const std::string& bytes) {
                      // New schemes for each copy, so that entries read from one damaged file
                      // cannot hide or cause a failure in the next.
                      CComponentColorScheme component(nullptr);
                      CChannelColorScheme channel(nullptr);
                      CRangeKeyColorScheme rangeKey(nullptr);
                      CUserPrefsManager::LoadSchemeFile(m_folder.WriteFile(L"Scheme.vcs", bytes), &component,
                                                        &channel, &rangeKey);
                  });
}

}  // namespace
