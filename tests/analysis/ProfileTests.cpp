// The analysis profile: its profile file, the commands, menus and tool bars
// it merges into a real host frame while its session is active, the dock
// windows, bare-letter keys inside edit boxes and the add-component
// commands on a worksheet.
#include <gtest/gtest.h>

#include <atomic>

#include "reports/ReportControl.h"
#include "reports/ReportProfile.h"
#include "reports/SectionTimesReportGen.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "AnalysisTestSupport.h"
#include "FrameTestSupport.h"
#include "MenuItems.h"
#include "ModalDialogs.h"
#include "TestComponents.h"
#include "TestPagePrinter.h"
#include "TestTree.h"
#include "analysis/playback/PlaybackCtrl.h"
#include "analysis/profile/ComponentSheet.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/workbooks/StoredWorksheet.h"
#include "analysis/workbooks/Workbook.h"
#include "analysis/workbooks/Worksheets.h"
#include "core/AppContext.h"
#include "core/chunks/ChunkFile.h"
#include "core/TextConversion.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "frame/commandbar/VxlCommandBarWindow.h"
#include "interfaces/window/IVxlDockWindow.h"
#include "interfaces/host/IVxlReBar.h"
#include "host/app/Services.h"
#include "host/mainframe/ConsoleMainFrame.h"
#include "host/plugins/PluginMgr.h"
#include "host/projects/Profiles.h"
#include "markers/profile/ProfileFile.h"
#include "interfaces/host/IAppContext.h"
#include "markers/profile/ProfileDataView.h"
#include "ui/actions/UnbuiltCommands.h"
#include "ui/controls/IVxlToolBar.h"
#include "ui/controls/VxlStatic.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/menus/VxlMenuBar.h"

namespace {

// Drives the analysis profile through a real main frame and checks what a user would see of it.
// The frame fixture starts the services, puts this text in the profiles folder as the circuit
// kind's file and opens the window; a test then makes a session in the projects folder, takes its
// profile and runs commands by id. Menus are read back as lists of strings and tool bars as lists
// of ids, so most checks compare whole lists. A command that opens a dialog blocks the test's
// thread, so a second thread, started first, answers it. The shipped profile files are checked
// apart, without a frame.
const char* const kCircuitProfile = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<Profile Name="Circuit">
  <Rules><Rule Name="Laps" TrackLength="1"/><InternalMarker Id="Beacons"/></Rules>
  <DataViews>
    <DataView Title="Laps"><Group Rule="Outings"><Group Rule="Laps"/></Group>
      <ComponentClasses><ComponentClass Id="Vexlo.TimeDistance"><Modes Default="Speed"><Mode Id="Speed"/></Modes>
      </ComponentClass><ComponentClass Id="Vexlo.Karting"/></ComponentClasses></DataView>
    <DataView Title="Outings"/>
  </DataViews>
  <CircuitGroups Markers="Beacons" Ranges="Laps"/>
</Profile>)xml";

// The entries of a menu as the user sees them: label with its key after a
// tab, "-" for separators, ">label" for submenus.
std::vector<std::wstring> Entries(HMENU menu)
{
    return MenuEntries(menu, true);
}

// Finds a popup by its full label, ampersand included, going through the entries by position. An
// entry with no popup gives null, as does a label that is not found. Calls can be nested: for a
// null menu GetMenuItemCount gives -1, the loop does not run, and null comes back again.
HMENU SubMenu(HMENU menu, const std::wstring& label)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[256] = {};
        GetMenuStringW(menu, i, text, 256, MF_BYPOSITION);
        if (label == text) return GetSubMenu(menu, i);
    }
    return nullptr;
}

std::wstring Ctrl()
{
    return L"Ctrl+";
}

// Walks both lists once. Each wanted entry is looked for after the place where the last one was
// found, so order counts but gaps do not: in {File, -, Print, -} the part {-, -} is found at the
// second and fourth entries, while {Print, File} fails. An empty part is found in any list.
bool IsSubsequence(const std::vector<std::wstring>& whole, const std::vector<std::wstring>& part)
{
    auto at = whole.begin();
    for (const std::wstring& wanted : part) {
        at = std::find(at, whole.end(), wanted);
        if (at == whole.end()) return false;
        // Moves past the match, so that an entry wanted twice has to be there twice. Without this
        // step two separators in the part would both match the same one.
        ++at;
    }
    return true;
}

// Worksheets of the session that hold components: each one a display
// worksheet of a small container tree.
class ComponentSheet : public CStoredWorksheet, public IComponentSheet {
public:
    // The display worksheet is pointed to and not owned: it was added to the factory's tree. The
    // tree therefore has to outlive the session that holds this sheet.
    explicit ComponentSheet(CWorksheet* sheet) : m_sheet(sheet) {}
    CWorksheet* GetComponentWorksheet() override { return m_sheet; }

private:
    CWorksheet* m_sheet;
};

// Puts itself in as the program's worksheet factory for as long as it lives, and sets the factory
// back to null at the end. Tests declare it outside the block that holds their session, so the
// session and its sheets are gone before the tree they point into. Since there is one such
// setting, two of these must not overlap.
class ComponentSheetFactory : public IWorksheetFactory {
public:
    ComponentSheetFactory() { SetWorksheetFactory(this); }
    ~ComponentSheetFactory() { SetWorksheetFactory(nullptr); }
    std::unique_ptr<CWorkbookSheet> CreateWorksheet(CWorksheets*) override
    {
        // The session's own container is ignored. Each new sheet goes into the one tree of this
        // factory, so a component on it sees the tree's workbook as its parent and not the
        // session's.
        return std::make_unique<ComponentSheet>(tree.sheets.Add(&tree.book));
    }
    TestTree tree;
};

// The host's services and main frame as the program starts them, and a
// profiles folder with a circuit profile file.
class ProfileFrameTest : public testing::Test {
protected:
    // The order matters: the services have to exist before the preferences can be set, and the
    // folders and the profile file are in place before the frame is created. Messages are pumped
    // last, so that what showing the window has posted is dealt with before a test reads menus or
    // bars.
    void SetUp() override
    {
        // Starts the test with nothing stored under this key by an earlier run. It is the current
        // user's own branch of the registry, so whatever is kept there is gone after a run.
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
        ASSERT_TRUE(CreateServices(L""));
        IPrefsMgr* prefs = GetAppContext()->GetPrefsMgr();
        // Points the plugins folder at a name in the scratch folder that nothing in the fixture
        // creates, which keeps plugins installed on the machine out of the menus that are
        // compared.
        prefs->SetString(L"DirectoriesPluginsFolder", (scratch.File(L"none")).c_str());
        prefs->SetString(L"DirectoriesProfileFolder", (profiles.Path()).c_str());
        // The path is made of the kind, the language, "Analysis" and the file name. Circuit is the
        // one kind given a file here; sessions of other kinds in these tests run without one, and
        // the first test relies on that for Drag.
        WriteFileAt(profiles.File(L"Circuit\\en\\Analysis\\Profile.xml"), kCircuitProfile);
        CMainFrameHooks hooks;
        // The frame's questions are answered in code: the new project wizard reports that nothing
        // was chosen and the save question is answered with discard. A real dialog at either place
        // would wait for a user and hang the run.
        hooks.runNewProjectWizard = [](HWND, CNewProjectChoice&) { return false; };
        hooks.askSaveOrDiscard = [](HWND, bool) { return kSaveQuestionDiscard; };
        frame = std::make_unique<CConsoleMainFrame>(hooks);
        ASSERT_TRUE(frame->Create());
        ShowWindow(frame->m_hWnd, SW_SHOW);
        PumpMessages();
    }
    // Takes things down in the reverse order of SetUp. The frame goes first and its last messages
    // are delivered while the services it uses still exist; the plugin manager follows, then the
    // services. The registry key is deleted last, so that anything written during shutdown goes
    // with it.
    void TearDown() override
    {
        frame.reset();
        PumpMessages();
        CPluginMgr::Destroy();
        ReleaseServices();
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
    }
    HMENU Bar() { return frame->GetCommandBar()->GetMenuBar()->GetHandle(); }
    IVxlReBar* ReBar() { return GetAppContext()->GetReBar(); }
    // The host's own: the session lends it records and the host makes the buttons.
    CVxlToolBar* ProjectBar() { return frame->GetProjectToolBar(); }

    TempFolder scratch;
    TempFolder profiles;
    TempFolder projects;
    // Reset in TearDown and not left to the destructor, which runs after TearDown and so after the
    // services have been released.
    std::unique_ptr<CConsoleMainFrame> frame;
};

} // namespace

// Two sessions are open side by side: a circuit with its file, and a drag kind without one. The
// circuit session has to stay open to the end, because its commands are compared with those of the
// drag session in the last lines.
TEST_F(ProfileFrameTest, TheKindsProfileFileGivesNameRulesViewsAndGroupNames)
{
    SessionFixture fixture(projects, L"Circuit");
    auto* profile = dynamic_cast<CDelvarCircuitProfile*>(fixture.session->GetProfile());
    ASSERT_NE(profile, nullptr);
    // The message comes from the second component class in the circuit text. Reading goes on after
    // it: the rules, both views and the group names checked below are all there although a message
    // was left.
    EXPECT_EQ(profile->GetLoadMessage(),
              L"The data view 'Laps' names the component class 'Vexlo.Karting', which is not known; its modes are not used.");
    EXPECT_EQ(profile->GetDisplayName(), L"Circuit");
    EXPECT_NE(profile->GetRangeRules()->FindRule(L"Laps"), nullptr);
    EXPECT_EQ(profile->GetMarkerRules()->count(L"Beacons"), 1u);
    ASSERT_EQ(profile->GetDataViews().size(), 2u);
    EXPECT_EQ(profile->GetFirstDataView()->GetTitle(), L"Laps");
    EXPECT_EQ(profile->GetDefaultDataSourceName(), L"Laps");
    EXPECT_NE(profile->FindDataView(L"Outings"), nullptr);
    EXPECT_EQ(profile->FindDataView(L"laps"), nullptr);   // titles are exact
    EXPECT_EQ(profile->GetMarkerGroupName(), L"Beacons");
    EXPECT_EQ(profile->GetRangeGroupName(), L"Laps");
    std::string modeId;
    // The mode id goes in unset and comes back filled. The class in the text has one mode,
    // "Speed", which it also names as its default.
    EXPECT_NE(profile->GetFirstDataView()->FindComponentMode("Vexlo.TimeDistance", modeId, true), nullptr);
    EXPECT_EQ(modeId, "Speed");
    // With "Laps" taken out, the view behind it moves up, so "Outings" is now the first.
    profile->RemoveDataView(L"Laps");
    EXPECT_EQ(profile->GetFirstDataView()->GetTitle(), L"Outings");

    // A kind without a file still has every command, and says why.
    SessionFixture drag(projects, L"Drag", L"Pod");
    CDelvarProfile* fallback = drag.session->GetProfile();
    // The message has to name the path that was looked for, so the user can see which file is
    // missing. The display name then falls back to the kind's own name, and there are no data
    // views, while the commands do not depend on the file.
    EXPECT_NE(fallback->GetLoadMessage().find(L"Drag\\en\\Analysis\\Profile.xml"), tstring::npos);
    EXPECT_TRUE(fallback->GetDataViews().empty());
    EXPECT_EQ(fallback->GetDisplayName(), L"Drag");
    EXPECT_NE(fallback->GetActions()->FindAction(profile_cmd::kNewWorkbook), nullptr);
    // Drag has no fastest lap; both have the time/distance switch.
    EXPECT_EQ(fallback->GetActions()->FindAction(profile_cmd::kSelectFastest), nullptr);
    EXPECT_NE(profile->GetActions()->FindAction(profile_cmd::kSelectFastest), nullptr);
    EXPECT_NE(fallback->GetActions()->FindAction(profile_cmd::kTimeDistance), nullptr);
}

// Records the host's menu bar before any session exists, then activates and deactivates the same
// session twice. Each round has to show the merged menus and bands in full and then leave exactly
// the recorded bar, so a popup left behind or added twice shows up in one of the comparisons.
TEST_F(ProfileFrameTest, ActivationMergesMenusAndBandsAndDeactivationRemovesThem)
{
    const std::vector<std::wstring> hostTop = Entries(Bar());
    SessionFixture fixture(projects, L"Circuit");
    CDelvarSession* session = fixture.session.Get();
    CDelvarProfile* profile = session->GetProfile();
    const std::wstring before = profile->GetActions()->FindAction(profile_cmd::kValuesWindow)->GetKeyText();
    EXPECT_EQ(before, L"V");

    for (int round = 0; round < 2; ++round) {   // the second activation reuses the bar
        session->Activate();
        PumpMessages();
        const std::vector<std::wstring> top = Entries(Bar());
        EXPECT_TRUE(IsSubsequence(top, {L">&File", L">&View", L">&Layout", L">&Add", L">&Data", L">&Tools"}))
            << testing::PrintToString(top);
        // The command bar shows the popups' titles, the host's and the
        // profile's in their order, and nothing else.
        EXPECT_EQ(ButtonTexts(frame->GetCommandBar()->GetHwnd()),
                  (std::vector<std::wstring>{L"&File", L"&View", L"&Layout", L"&Add", L"&Data", L"&Tools", L"&Help"}));
        // The File and Tools menus are shared with the host, so the profile's entries are looked
        // for in order among others. Layout, Add and Data are compared whole, and a command added
        // to one of them has to be added to its list here too.
        EXPECT_TRUE(IsSubsequence(Entries(SubMenu(Bar(), L"&File")),
                                  {L"-", L"Get Logged &Data...\t" + Ctrl() + L"F8", L"-", L"&Print...\t" + Ctrl() + L"P",
                                   L"Print Pre&view..."}));
        EXPECT_EQ(Entries(SubMenu(Bar(), L"&Layout")),
                  (std::vector<std::wstring>{L"&Layout Editor...\t" + Ctrl() + L"F7", L"-", L"New Work&book", L"New Work&sheet",
                                             L"-", L">S&elect"}));
        EXPECT_EQ(Entries(SubMenu(SubMenu(Bar(), L"&Layout"), L"S&elect")),
                  (std::vector<std::wstring>{L"&Worksheet...\tF7", L"-", L"P&revious Workbook\t" + Ctrl() + L"F11",
                                             L"N&ext Workbook\t" + Ctrl() + L"F12", L"-", L"Pre&vious Worksheet\tF11",
                                             L"Ne&xt Worksheet\tF12"}));
        EXPECT_EQ(Entries(SubMenu(Bar(), L"&Add")),
                  (std::vector<std::wstring>{L"Time/Distance &Graph", L"&Outing Graph", L"&Histogram",
                                             L"S&uspension Histogram", L"&Scatter Plot", L"&Mixture Map", L"&FFT",
                                             L"&Video", L"-", L"Track &Report", L"Track &Position", L"Rain&bow Track Map", L"-", L"&Time Report",
                                             L"&Channel Report", L"-", L">G&auge"}));
        EXPECT_EQ(Entries(SubMenu(SubMenu(Bar(), L"&Add"), L"G&auge")),
                  (std::vector<std::wstring>{L"&Numeric List", L"Numeric &Gauge", L"&Bar", L"&Dial",
                                             L"Steering &Wheel", L"Status &Light"}));
        EXPECT_EQ(Entries(SubMenu(Bar(), L"&Data")),
                  (std::vector<std::wstring>{L"&Select 'Data'\tF8", L"-", L"Insert &Beacon\tShift+F7", L"-",
                                             L"&Time/Distance\tF9", L"Show &Overlays\tF4",
                                             L"Single Colo&ur for Main\tJ", L"-", L"&Previous\tP", L"&Next\tN",
                                             L"Select &Fastest\tCtrl+F", L"S&witch Main and Overlay 0\tQ", L"-",
                                             L"Zoom F&ull Out\tF2", L"Zoom &Default\tW", L"-", L"Start &Animation\tA",
                                             L">An&imation Rate"}));
        EXPECT_EQ(Entries(SubMenu(SubMenu(Bar(), L"&Data"), L"An&imation Rate")),
                  (std::vector<std::wstring>{L"0.1x", L"0.2x", L"0.5x", L"1x", L"2x", L"5x", L"10x", L"20x", L"50x",
                                             L"100x"}));
        // Without a log every command that needs a range stays disabled.
        for (const auto& [id, enabled] : std::vector<std::pair<int, bool>>{{13643, false},
                                                                          {13654, false},
                                                                          {13650, false},
                                                                          {13570, false},
                                                                          {13686, false},
                                                                          {13672, false},
                                                                          {13691, false},
                                                                          {13692, false},
                                                                          {13560, true},
                                                                          {13540, true},
                                                                          {13548, true}})
            EXPECT_EQ(profile->GetActions()->FindAction(id)->IsEnabled(), enabled) << id;
        EXPECT_TRUE(IsSubsequence(Entries(SubMenu(Bar(), L"&Tools")),
                                  {L"&Details...\t" + Ctrl() + L"D", L"Se&tup Sheets...\t" + Ctrl() + L"T", L"&Video...", L"-",
                                   L"View Device Con&fig...", L"-", L"&Maths...\t" + Ctrl() + L"M", L"U&nits...", L"-",
                                   L"Channel &Editor...\t" + Ctrl() + L"E", L"Channel Stat&us...\t" + Ctrl() + L"U",
                                   L"Channel &Alias Editor...", L"&Channel Mappings..."}));

        // The profile's tool bar in its band, and three buttons lent to the
        // project band.
        ASSERT_EQ(ReBar()->FindBand("delvarer.tools")->GetChild(), static_cast<IVxlWindow*>(profile->GetToolBar()));
        // The ids are gathered in button order and compared as a list, so a moved button fails the
        // test just as a missing one does.
        CVxlToolBar* tools = profile->GetToolBar();
        std::vector<int> ids;
        for (int i = 0; i < tools->GetButtonCount(); ++i) ids.push_back(tools->GetButton(i)->GetId());
        EXPECT_EQ(ids, (std::vector<int>{13567, 13575, 13570, 13564, 13560, 13562, 13561}));
        EXPECT_NE(tools->m_hWnd, nullptr);
        // The playback bar in the data band: the data buttons, then the rates.
        ASSERT_NE(profile->GetPlaybackCtrl(), nullptr);
        EXPECT_EQ(ReBar()->FindBand("delvarer.data")->GetChild(), static_cast<IVxlWindow*>(profile->GetPlaybackCtrl()));
        CVxlToolBar* data = profile->GetPlaybackCtrl()->GetToolBar();
        // The list is used again for the second bar. Without clearing it, the seven ids of the
        // tools bar would stand before those of the data bar.
        ids.clear();
        for (int i = 0; i < data->GetButtonCount(); ++i) ids.push_back(data->GetButton(i)->GetId());
        EXPECT_EQ(ids, (std::vector<int>{13647, 13654, 13666, 13643, 13644, 13645, 13650}));
        ASSERT_NE(ProjectBar(), nullptr);
        // The project bar belongs to the host and may hold other buttons, so the three lent ones
        // are looked up by id and their position is left open.
        for (int id : {13590, 13696, 13697}) EXPECT_NE(ProjectBar()->FindButton(id), nullptr) << id;

        session->Deactivate();
        PumpMessages();
        EXPECT_EQ(Entries(Bar()), hostTop);
        // The host's own bar has three popups. While the session is active there are seven, the
        // four of View, Layout, Add and Data standing between File and Tools; here those four have
        // to be gone again.
        EXPECT_EQ(ButtonTexts(frame->GetCommandBar()->GetHwnd()),
                  (std::vector<std::wstring>{L"&File", L"&Tools", L"&Help"}));
        // The band itself stays in place after deactivation and just loses its child. FindBand is
        // followed without a null check, so a band that was removed would crash here instead of
        // failing the comparison.
        EXPECT_EQ(ReBar()->FindBand("delvarer.tools")->GetChild(), nullptr);
        EXPECT_EQ(ReBar()->FindBand("delvarer.data")->GetChild(), nullptr);
        for (int id : {13590, 13696, 13697}) EXPECT_EQ(ProjectBar()->FindButton(id), nullptr) << id;
    }
}

// Hands key messages straight to the session's accelerator translation and checks whether it takes
// them. A false result means that the key is left to the window with the focus, which can then use
// it as text.
TEST_F(ProfileFrameTest, BareLetterKeysAreLeftToAnEditWithTheFocus)
{
    SessionFixture fixture(projects, L"Circuit");
    CDelvarSession* session = fixture.session.Get();
    session->Activate();
    PumpMessages();
    HWND edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, frame->m_hWnd, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    HWND combo = CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 0, 30, 80, 80,
                                 frame->m_hWnd, nullptr, nullptr, nullptr);
    // In a drop-down combo box the focus while typing is in a child edit, not in the combo itself.
    // That child is what has to be recognised as a text field, so the key is sent there.
    HWND comboEdit = GetWindow(combo, GW_CHILD);

    // Sets the focus, puts the Ctrl key into the thread's keyboard table and passes a hand-made
    // key message to the session. No real key is sent, so the result does not depend on what is
    // held down on the machine. Messages are pumped before returning, so that a command posted by
    // one case runs before the next case moves the focus.
    auto press = [&](HWND focus, UINT key, bool control) {
        SetFocus(focus);
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        // The high bit, 0x80, marks a key as down in the keyboard table. It is written in both
        // cases, so a Ctrl state left from before cannot change the result.
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        MSG message{focus, WM_KEYDOWN, key, 1};
        const bool translated = session->TranslateAccelerator(&message);
        // Lets Ctrl go again, otherwise the cases after Ctrl+P would still see it held.
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
        PumpMessages();
        return translated;
    };
    // The same V is expected to be left alone in the edit and taken on the frame, so it is the
    // focus that decides and not the key. F8 types nothing and is taken even with the focus in the
    // edit.
    const struct {
        const char* what;
        HWND focus;
        UINT key;
        bool control;
        bool translated;
    } cases[] = {
        {"V in the edit", edit, 'V', false, false},
        {"C in the combo's edit", comboEdit ? comboEdit : combo, 'C', false, false},
        // A key with Ctrl is no text: printing's key stays a command.
        {"Ctrl+P in the edit", edit, 'P', true, true},
        {"F8 in the edit", edit, VK_F8, false, true},
        {"V on the frame", frame->m_hWnd, 'V', false, true},
    };
    for (const auto& c : cases) EXPECT_EQ(press(c.focus, c.key, c.control), c.translated) << c.what;
    session->Deactivate();
    DestroyWindow(combo);
    DestroyWindow(edit);
}

// Follows the docks through making, restoring, hiding, saving and loading, all on one profile and
// without activating the session. Each part starts from the state the one before it has left, so
// the steps cannot be put in another order without changing what is expected.
TEST_F(ProfileFrameTest, DockWindowsAreMadeOnTheRightSavedAndRestoredById)
{
    SessionFixture fixture(projects, L"Circuit");
    CDelvarProfile* profile = fixture.session->GetProfile();
    profile->CreateDockWindows();
    IVxlDockWindow* data = profile->FindDockWindow("Data");
    IVxlDockWindow* channels = profile->FindDockWindow("Channels");
    ASSERT_TRUE(data && channels);
    EXPECT_EQ(profile->FindDockWindow("data"), nullptr);
    EXPECT_STREQ(data->GetName(), "Data");
    EXPECT_EQ(data->GetDockSide(), 3);
    EXPECT_FLOAT_EQ(data->GetDockOffset(), 0.25f);
    EXPECT_FLOAT_EQ(channels->GetDockOffset(), 0.69f);

    // Two plain windows stand in for the views the profile's tool windows
    // give the docks.
    CVxlStatic dataView, channelsView;
    data->SetView(&dataView);
    channels->SetView(&channelsView);
    PumpMessages();
    // Activated, the Data dock is open on the frame's edge and the Channels
    // dock a tab pinned there, not slid out over the session's window.
    profile->RestoreDockWindows();
    PumpMessages();
    // The dock's own visible state is not the same as its window being on screen. Data is not
    // pinned and its window shows; Channels is pinned, so it counts as visible while its window is
    // hidden.
    for (IVxlDockWindow* dock : {data, channels}) {
        const bool open = dock == data;
        EXPECT_EQ(!open, dock->IsPinned()) << dock->GetName();
        EXPECT_TRUE(dock->IsVisible()) << dock->GetName();
        ASSERT_NE(dock->GetHwnd(), nullptr) << dock->GetName();
        EXPECT_EQ(open, IsWindowVisible(dock->GetHwnd()) != FALSE) << dock->GetName() << " shown";
    }

    // Deactivated, the docks keep the state they had for saving; F8 slides
    // the Data dock out.
    profile->HideDockWindows();
    EXPECT_TRUE(profile->ExecuteAction(profile_cmd::kDataWindow));
    EXPECT_TRUE(data->IsVisible());
    EXPECT_TRUE(IsWindowVisible(data->GetHwnd()));

    // Saved: one "DockWindow" per dock with its "Id" and state.
    const std::wstring saved = scratch.File(L"saved.xml");
    {
        IChunkWriter* root = nullptr;
        ASSERT_TRUE(CreateChunkFile(saved, root));
        profile->SaveDockWindows(root);
        // Released inside the block, before the text is read back, so that the file is no longer
        // held by the writer when ReadBytes opens it.
        root->Release();
    }
    const std::string text = ReadBytes(saved);
    // Compares the start of the entry, up to the pinned state, and leaves the attributes after it
    // open. Data is saved as not pinned and Channels as pinned, the states they had before
    // HideDockWindows.
    EXPECT_NE(text.find("<DockWindow Id=\"Data\" Visible=\"1\" IsDocked=\"1\" IsPinned=\"0\""), std::string::npos)
        << text;
    EXPECT_NE(text.find("<DockWindow Id=\"Channels\" Visible=\"1\" IsDocked=\"1\" IsPinned=\"1\""),
              std::string::npos)
        << text;

    // A saved "Channels" entry restores that window only; others are skipped.
    const std::wstring file = scratch.WriteFile(L"docks.xml",
                                                "<DockWindows><DockWindow Id=\"Channels\" Visible=\"1\" IsDocked=\"1\" "
                                                "IsPinned=\"1\" DockSide=\"3\" DockOffset=\"0.5\" DockIndex=\"0\"/>"
                                                "<DockWindow Id=\"Values\"/><DockWindow/></DockWindows>");
    IChunkReader* root = nullptr;
    ASSERT_TRUE(OpenChunkFile(file, root));
    profile->LoadDockWindows(root->GetFirstChild());
    root->Release();
    // Channels has moved from 0.69 to the 0.5 of its entry. Data has no entry in the file and
    // keeps its 0.25, so loading does not reset docks that the file leaves out.
    EXPECT_FLOAT_EQ(channels->GetDockOffset(), 0.5f);
    EXPECT_FLOAT_EQ(data->GetDockOffset(), 0.25f);

    // The docks are destroyed while the two views given to them, which are locals of this test,
    // still exist.
    profile->DestroyDockWindows();
    EXPECT_EQ(profile->FindDockWindow("Data"), nullptr);
}

// Adds components by command and reads the outcome from the worksheet's control map. The factory
// stands outside the inner block, so the session is closed before the factory's tree goes and
// before the control types are cleared.
TEST_F(ProfileFrameTest, AddCommandsPlaceComponentsOnTheActiveWorksheet)
{
    ComponentSheetFactory factory;
    RegisterTestComponents();
    {
        SessionFixture fixture(projects, L"Circuit");
        CDelvarSession* session = fixture.session.Get();
        CDelvarProfile* profile = session->GetProfile();
        // The result is true although there is no sheet to add to. It therefore does not tell
        // whether a component was placed, which is why the names in the control map are checked
        // further down.
        EXPECT_TRUE(profile->ExecuteAction(profile_cmd::kAddTimeDistance));   // no worksheet: nothing
        session->NewWorkbook();
        auto* sheet = dynamic_cast<ComponentSheet*>(session->GetActiveWorksheet());
        ASSERT_NE(sheet, nullptr);
        CWorksheet* worksheet = sheet->GetComponentWorksheet();
        EXPECT_TRUE(profile->ExecuteAction(profile_cmd::kAddTimeDistance));
        EXPECT_TRUE(profile->ExecuteAction(profile_cmd::kAddTimeDistance));
        // The gauge commands add the kind registered under their name: here
        // the test dial.
        EXPECT_TRUE(profile->ExecuteAction(profile_cmd::kAddDial));
        // The names come in the map's order and not in the order of adding: the dial was added
        // last and stands first. Numbers are counted for each name, so the two graphs get 1 and 2
        // while the dial starts at 1.
        std::vector<std::wstring> names;
        for (const auto& [name, control] : worksheet->GetControlMap()) names.push_back(name);
        EXPECT_EQ(names, (std::vector<std::wstring>{L"Dial [1]", L"Time/Distance [1]", L"Time/Distance [2]"}));
        // New worksheets (named by the user) and the worksheet keys go to the
        // active workbook.
        std::thread user([] {
            HWND dialog = modal::WaitForDialog(L"Add New Worksheet");
            if (dialog) ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        // Does not return until the dialog that asks for the name is closed, which is why the
        // answering thread is started before it. Started after it, the thread would never get to
        // run.
        EXPECT_TRUE(profile->ExecuteAction(profile_cmd::kNewWorksheet));
        user.join();
        CWorksheets* sheets = session->GetActiveWorkbook()->GetWorksheets();
        // One sheet came with the new workbook and one from the command, which also made its sheet
        // the active one. From there the previous tab is the first sheet, and the next one is the
        // second again.
        EXPECT_EQ(sheets->GetCount(), 2);
        CWorkbookSheet* second = sheets->GetActive();
        EXPECT_TRUE(profile->ExecuteAction(profile_cmd::kPreviousWorksheetTab));
        EXPECT_NE(sheets->GetActive(), second);
        EXPECT_TRUE(profile->ExecuteAction(profile_cmd::kNextWorksheet));
        EXPECT_EQ(sheets->GetActive(), second);
    }
    ClearControlTypes();
}

// "&Time Report" and "&Channel Report" add report components with the
// profile's generators, titled by their kind and mode; each opens its
// properties dialog, which the user cancels.
TEST_F(ProfileFrameTest, ReportCommandsAddReportsWithTheProfilesGenerators)
{
    // The test's worksheets answer for a session of their own: the report
    // kinds take the analysis session's profile here.
    static CDelvarProfile* sessionProfile = nullptr;
    ComponentSheetFactory factory;
    // The callback can read the profile without capturing it because the variable is static. It
    // gives null while no session has been set, so the report kinds can be registered before the
    // session exists.
    RegisterReportControls([](IControlContainer*) -> const IReportProfile* {
        return sessionProfile ? sessionProfile->GetReportProfile() : nullptr;
    });
    {
        SessionFixture fixture(projects, L"Circuit");
        CDelvarSession* session = fixture.session.Get();
        CDelvarProfile* profile = session->GetProfile();
        sessionProfile = profile;
        session->NewWorkbook();
        auto* sheet = dynamic_cast<ComponentSheet*>(session->GetActiveWorksheet());
        ASSERT_NE(sheet, nullptr);
        // Each new report opens its properties: the user cancels them. The
        // answering thread reads window texts, which the main thread serves:
        // it is waited for with the main thread's messages delivered, never
        // in a bare join.
        std::atomic<bool> finished{false};
        // Plain bools are enough here: the thread writes them and the test reads them after the
        // join. The finished flag is read while the thread is still running and so has to be
        // atomic.
        bool cancelled[2] = {false, false};
        std::thread user([&] {
            // In the order in which the commands are executed below, since the thread waits for
            // one caption at a time. Swapping the commands without swapping these would leave it
            // waiting for a dialog that is not yet open.
            const wchar_t* captions[2] = {L"Time Report Properties", L"Channel Report Properties"};
            for (int i = 0; i < 2; ++i) {
                HWND dialog = modal::WaitForDialog(captions[i]);
                if (!dialog) {
                    // Another dialog would hold the test up: it is closed.
                    if (HWND other = modal::FindWindowOf(nullptr, L"#32770"))
                        ::PostMessageW(other, WM_COMMAND, IDCANCEL, 0);
                    // Leaves the remaining entries false, so the check after the join fails. The
                    // finished flag is still set after the loop, and the test ends with a failure
                    // instead of waiting out its time limit.
                    break;
                }
                ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                // Waits until this dialog has closed before looking for the next one, and records
                // whether it really went away.
                cancelled[i] = modal::WaitGone(dialog);
            }
            finished = true;
        });
        // Returns once the thread has cancelled the properties dialog, so the two reports are
        // added one after the other and are numbered in that order.
        EXPECT_TRUE(profile->ExecuteAction(profile_cmd::kAddTimeReport));
        EXPECT_TRUE(profile->ExecuteAction(profile_cmd::kAddChannelReport));
        EXPECT_TRUE(PumpUntil([&] { return finished.load(); }, 30000));
        user.join();
        EXPECT_TRUE(cancelled[0] && cancelled[1]);
        std::map<std::wstring, CReportControl*> reports;
        for (const auto& [name, control] : sheet->GetComponentWorksheet()->GetControlMap())
            reports[name] = dynamic_cast<CReportControl*>(control);
        // Cancelling the properties does not take the new report away: both are still on the
        // worksheet. A control of another type would be in the map as null and be caught by the
        // check of the two pointers.
        ASSERT_EQ(reports.size(), 2u);
        // Both kinds are named "Report", so they share one count: the time report was added first
        // and gets 1, the channel report gets 2. Their kinds are told apart by the type names
        // below.
        CReportControl* times = reports[L"Report [1]"];
        CReportControl* channels = reports[L"Report [2]"];
        ASSERT_TRUE(times && channels);
        EXPECT_STREQ(times->GetTypeName(), "Vexlo.TimeReport");
        EXPECT_TRUE(times->GetDisplayTitleBar());
        // "Time Report - " is 14 characters long, with the space at its end. What follows depends
        // on the mode and is left open.
        EXPECT_EQ(times->GetCaption().substr(0, 14), L"Time Report - ");
        // The circuit profile's summary generators.
        CSectionTimesReportGen* sections = times->GetGenerator()->AsSectionTimesReportGen();
        ASSERT_TRUE(sections && sections->GetRollingMinGen());
        EXPECT_EQ(sections->GetConsistencyGen()->GetBands()[1].color, RGB(0, 150, 0));
        EXPECT_STREQ(channels->GetTypeName(), "Vexlo.ChannelReport");
        std::vector<tstring> groups;
        channels->GetGenerator()->AsReportGenerator()->GetRangeGroupNames(groups);
        // A nested group is named by its path, joined with a colon. In the "Laps" view of the
        // circuit text the group "Laps" lies inside "Outings", which gives these two names.
        EXPECT_EQ(groups, (std::vector<tstring>{L"Outings", L"Outings:Laps"}));
        // The callback stays registered until after this block, while the profile goes with the
        // session at the block's end. Setting null here keeps the callback from handing out a
        // profile that no longer exists.
        sessionProfile = nullptr;
    }
    UnregisterReportControls();
}

// Reads the files in the Profiles folder beside the test program, without a frame or a session. A
// new shipped kind needs a row in the table, and its name in the sorted list at the end.
TEST(ShippedProfiles, EveryKindReadsCleanlyAndTheWizardListsIt)
{
    const std::wstring folder = TestProgramFolder() + L"\\Profiles";
    const struct {
        const wchar_t* kind;
        const wchar_t* rule;
        const wchar_t* view;
        // The group whose name is compared differs by kind: for Drag it is that of the splits, for
        // the other three that of the ranges.
        ProfileGroup group;
        const wchar_t* groupName;
    } cases[] = {
        {L"Circuit", L"Laps", L"Laps", ProfileGroup::Ranges, L"Laps"},
        {L"Rally", L"Stages", L"Stages", ProfileGroup::Ranges, L"Stages"},
        {L"Drag", L"Runs", L"Runs", ProfileGroup::Splits, L"Splits"},
        {L"Engine", L"Tests", L"Tests", ProfileGroup::Ranges, L"Tests"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CDelvarProfile> profile = CDelvarProfile::Create(c.kind);
        EXPECT_TRUE(profile->Initialise(nullptr, MakeProfileFilePath(folder, c.kind, L"en"))) << ToUtf8(profile->GetLoadMessage());
        // A file can leave a message and still be read, as the unknown class in the circuit text
        // does, so an empty message is asked for as well as a true result.
        EXPECT_EQ(profile->GetLoadMessage(), L"") << c.kind;
        EXPECT_EQ(profile->GetDisplayName(), c.kind);
        EXPECT_NE(profile->GetRangeRules()->FindRule(c.rule), nullptr) << c.kind;
        EXPECT_NE(profile->FindDataView(c.view), nullptr) << c.kind;
        EXPECT_EQ(profile->GetGroupName(c.group), c.groupName) << c.kind;
    }
    CProfileList listed = ScanProfiles(folder, L"en");
    std::vector<std::wstring> names;
    for (const auto& info : listed) {
        names.push_back(info->folder + L"=" + info->name);
        EXPECT_TRUE(IsSingleIntegerFormat(info->defaultName)) << ToUtf8(info->defaultName);
    }
    // Sorted so that the order in which the scan finds the folders does not matter.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Circuit=Circuit", L"Drag=Drag", L"Engine=Engine", L"Rally=Rally"}));
}

// Covers two lookups that depend on the profile: the modes of a component class in a view, and the
// extent of time shown for a range. The drag profile here is a bare object with no file or
// session, which is enough because its padding comes from the preferences.
TEST_F(ProfileFrameTest, GraphsFindTheirModesByDataViewAndDragRunsArePadded)
{
    SessionFixture fixture(projects, L"Circuit");
    // The class of the type in the view titled by the worksheet's source.
    CProfileComponentClass* modes = fixture.session->FindComponentClass(L"Laps", "Vexlo.TimeDistance");
    ASSERT_NE(nullptr, modes);
    EXPECT_EQ("Speed", modes->GetDefaultModeId());
    // Both parts have to match: the "Outings" view exists but lists no classes, and the "Laps"
    // view lists no scatter plot.
    EXPECT_EQ(nullptr, fixture.session->FindComponentClass(L"Outings", "Vexlo.TimeDistance"));
    EXPECT_EQ(nullptr, fixture.session->FindComponentClass(L"Laps", "Vexlo.Scatter"));

    CMarker start(nullptr, 0.0, 0.0f), end(nullptr, 0.0, 0.0f);
    start.SetTime(2e6);
    end.SetTime(5e6);
    CRange run(&start, &end, L"Run");
    double from = 0.0, to = 0.0;
    // Other kinds show the range itself; the drag profile pads it by the
    // "TimePadding" milliseconds.
    ASSERT_TRUE(fixture.session->GetDefaultTimeExtent(&run, from, to));
    EXPECT_DOUBLE_EQ(2e6, from);
    EXPECT_DOUBLE_EQ(5e6, to);
    CDelvarDragProfile drag;
    // Times are in microseconds and the preference in milliseconds, so 250 becomes 0.25e6. It is
    // taken from the start and added to the end: 2e6 becomes 1.75e6, and 5e6 becomes 5.25e6.
    GetAppContext()->GetPrefsMgr()->SetInt(L"TimePadding", 250);
    drag.GetDefaultTimeExtent(from, to, &run);
    EXPECT_DOUBLE_EQ(1.75e6, from);
    EXPECT_DOUBLE_EQ(5.25e6, to);
    // A zoom over the run, relative to its start: padded for drag runs
    // only.
    CMarker zoomStart(nullptr, 0.0, 0.0f), zoomEnd(nullptr, 0.0, 0.0f);
    CRange zoom(&zoomStart, &zoomEnd, L"Zoom");
    // The run is 3e6 long. Measured from its start and padded by 0.25e6 on both sides, the zoom
    // goes from -0.25e6 to 3.25e6, so a negative start is valid. The circuit profile then
    // overwrites the same zoom with the bare 0 to 3e6.
    drag.SetTimeExtent(&zoom, &run);
    EXPECT_DOUBLE_EQ(-0.25e6, zoomStart.GetStoredPosition());
    EXPECT_DOUBLE_EQ(3.25e6, zoomEnd.GetStoredPosition());
    fixture.session->GetProfile()->SetTimeExtent(&zoom, &run);
    EXPECT_DOUBLE_EQ(0.0, zoomStart.GetStoredPosition());
    EXPECT_DOUBLE_EQ(3e6, zoomEnd.GetStoredPosition());
}

// The application context keeps a pointer to the test's printer, a local. It is declared outside
// the session's block and taken out of the context before the test returns.
TEST_F(ProfileFrameTest, PrintPreviewWithoutAPrinterSaysOneIsNeeded)
{
    ComponentSheetFactory factory;
    RegisterTestComponents();
    CTestPagePrinter none;   // names no device: no printer installed
    GetAppContext()->SetPrinter(&none);
    {
        SessionFixture fixture(projects, L"Circuit");
        CDelvarSession* session = fixture.session.Get();
        CDelvarProfile* profile = session->GetProfile();
        EXPECT_FALSE(IsUnbuiltCommand(profile_cmd::kPrint));
        EXPECT_FALSE(IsUnbuiltCommand(profile_cmd::kPrintPreview));
        session->NewWorkbook();
        std::wstring text;
        // Presses OK and keeps the text of the box, which the test compares after the join, when
        // the thread no longer writes it. It is started first because the command does not return
        // while the box is open.
        std::thread user([&] { text = modal::AnswerMessageBox(L"Print Preview", IDOK); });
        EXPECT_TRUE(profile->ExecuteAction(profile_cmd::kPrintPreview));
        user.join();
        EXPECT_EQ(text, L"Before you can perform printer related tasks such as print previewing a document, you need "
                        L"to install a printer.");
    }
    GetAppContext()->SetPrinter(nullptr);
    ClearControlTypes();
}

namespace {

// The buttons of a tool bar by command id, 0 standing for a break after
// the button before it.
std::vector<int> ButtonsWithBreaks(IVxlToolBar* bar)
{
    // A break after 13666, for example, gives 13666, 0, 13643, so one comparison covers both the
    // order and the grouping. A null bar gives an empty list.
    std::vector<int> ids;
    for (int i = 0; bar && i < bar->GetButtonCount(); ++i) {
        ids.push_back(bar->GetButton(i)->GetId());
        if (bar->GetButton(i)->GetBreakAfter()) ids.push_back(0);
    }
    return ids;
}

// What one kind is expected to show. The Data entries are compared as the start of the menu. The
// Tools entries serve three checks: the first must open the menu, all must appear in order, and
// those from the mappings on must follow each other directly. The tool bar holds bare ids, while
// the data tool bar also has a 0 for each break.
struct KindCommands {
    const wchar_t* kind;
    std::vector<std::wstring> dataMenu;      // up to "Zoom F&ull Out"
    std::vector<std::wstring> toolsEnd;      // the Tools menu's first and kind's own entries
    std::vector<int> toolBar;
    std::vector<int> dataToolBar;
};

} // namespace

// Each kind's insertion commands lead its Data menu and data tool bar, its
// editor leads the Tools menu and ends its tool bar, its maths close the
// Tools menu; "Select &Fastest" only where the flags say so (circuits) and
// "&Time/Distance" not for engines.
TEST_F(ProfileFrameTest, EachKindsMenusAndToolBarsFollowItsFlags)
{
    // Beacon, stage and run share Shift+F7. No kind has more than one of them in its menu, so the
    // key has one meaning in any session.
    const std::wstring beacon = L"Insert &Beacon\tShift+F7", stage = L"Create Sta&ge at Cursor\tShift+F7",
                       run = L"Create Run at &Cursor\tShift+F7", autoRun = L"Create Run &Auto\tAlt+F7";
    const std::wstring select = L"&Select 'Data'\tF8", td = L"&Time/Distance\tF9", ov = L"Show &Overlays\tF4",
                       single = L"Single Colo&ur for Main\tJ", prev = L"&Previous\tP", next = L"&Next\tN",
                       fastest = L"Select &Fastest\tCtrl+F", sw = L"S&witch Main and Overlay 0\tQ",
                       full = L"Zoom F&ull Out\tF2";
    const std::wstring maths = L"Co&rrected Speed and Distance...", mappings = L"&Channel Mappings...",
                       details = L"&Details...\tCtrl+D";
    const std::vector<KindCommands> kinds = {
        {L"Circuit",
         {select, L"-", beacon, L"-", td, ov, single, L"-", prev, next, fastest, sw, L"-", full},
         {L"Trac&k Editor...", L"-", L"&Lap Editor...", L"-", details, mappings, L"-", maths},
         {13567, 13575, 13570, 13564, 13560, 13562, 13561},
         {13647, 13654, 13666, 0, 13643, 13644, 13645, 0, 13650}},
        {L"Rally",
         {select, L"-", stage, L"-", td, ov, single, L"-", prev, next, sw, L"-", full},
         {L"Trac&k Editor...", L"-", L"&Stage Editor...", L"-", details, mappings, L"-", maths},
         {13567, 13578, 13570, 13564, 13560, 13562, 13561},
         {13652, 13647, 13654, 13666, 0, 13643, 13644, 0, 13650}},
        {L"Drag",
         {select, L"-", run, autoRun, L"-", td, ov, single, L"-", prev, next, sw, L"-", full},
         {L"Run &Editor...", L"-", details, mappings, L"-", maths, L"Clutch Sli&p..."},
         {13576, 13570, 13564, 13560, 13562, 13561},
         {13641, 13642, 0, 13647, 13654, 13666, 0, 13643, 13644, 0, 13650}},
        {L"Engine",
         {select, L"-", ov, single, L"-", prev, next, sw, L"-", full},
         {details, mappings},
         {13570, 13564, 13560, 13562, 13561},
         {13654, 13666, 0, 13643, 13644, 0, 13650}},
    };
    // Goes through the kinds one after another in the same frame, each with a session of its own
    // that is deactivated before the next begins. Of the four, Circuit alone has a profile file in
    // this fixture, so what the others show comes from their kind and not from a file.
    for (const KindCommands& expected : kinds) {
        SCOPED_TRACE(ToUtf8(expected.kind));
        SessionFixture fixture(projects, expected.kind, expected.kind);
        CDelvarSession* session = fixture.session.Get();
        session->Activate();
        PumpMessages();
        std::vector<std::wstring> data = Entries(SubMenu(Bar(), L"&Data"));
        // Cuts the menu to the part that is compared. The smaller size is taken because resize
        // would otherwise fill a menu that is too short with empty strings.
        data.resize(std::min(data.size(), expected.dataMenu.size()));
        EXPECT_EQ(data, expected.dataMenu);
        const std::vector<std::wstring> tools = Entries(SubMenu(Bar(), L"&Tools"));
        EXPECT_EQ(tools.front(), expected.toolsEnd.front());
        EXPECT_TRUE(IsSubsequence(tools, expected.toolsEnd)) << testing::PrintToString(tools);
        const auto mappingsAt = std::find(tools.begin(), tools.end(), mappings);
        ASSERT_NE(mappingsAt, tools.end());
        // The kind's maths follow the mappings directly; the host's own
        // entries come after a separator.
        const std::vector<std::wstring> kindEnd(std::find(expected.toolsEnd.begin(), expected.toolsEnd.end(), mappings),
                                                expected.toolsEnd.end());
        std::vector<std::wstring> shown(mappingsAt, tools.end());
        // At least one entry more than the tail is needed, since the separator is read at the
        // index just behind it: index 4 for Drag, index 1 for Engine.
        ASSERT_GT(shown.size(), kindEnd.size());
        EXPECT_EQ(shown[kindEnd.size()], L"-");
        shown.resize(kindEnd.size());
        EXPECT_EQ(shown, kindEnd);
        // Track kinds write a lap as a reference lap, from the File menu.
        const std::vector<std::wstring> file = Entries(SubMenu(Bar(), L"&File"));
        const bool track = std::wstring(expected.kind) == L"Circuit" || std::wstring(expected.kind) == L"Rally";
        EXPECT_EQ(track, IsSubsequence(file, {L"Print Pre&view...", L"Create &Reference Lap..."}))
            << testing::PrintToString(file);
        std::vector<int> toolBar;
        for (int i = 0; i < session->GetProfile()->GetToolBar()->GetButtonCount(); ++i)
            toolBar.push_back(session->GetProfile()->GetToolBar()->GetButton(i)->GetId());
        EXPECT_EQ(toolBar, expected.toolBar);
        // The track, lap and stage editors' buttons give way first.
        for (int i = 0; i < session->GetProfile()->GetToolBar()->GetButtonCount(); ++i) {
            // For Circuit this gives 0 for 13567 and 13575 and 100 for the other five. Engine has
            // none of the three editors, so all its buttons have 100.
            IVxlToolBarButton* button = session->GetProfile()->GetToolBar()->GetButton(i);
            const int id = button->GetId();
            EXPECT_EQ(button->GetPriority(), id == 13567 || id == 13575 || id == 13578 ? 0 : 100) << id;
        }
        EXPECT_EQ(ButtonsWithBreaks(session->GetProfile()->GetPlaybackCtrl()->GetToolBar()), expected.dataToolBar);
        // Without a log the insertion commands and editors are disabled.
        for (int id : {13640, 13652, 13641, 13642, 13575, 13578, 13576, 13567, 13850}) {
            // One list of ids serves all kinds: a kind without the command gets null from
            // FindAction and is passed over.
            if (CVxlAction* action = session->GetProfile()->GetActions()->FindAction(id)) {
                EXPECT_FALSE(action->IsEnabled()) << id;
            }
        }
        session->Deactivate();
        PumpMessages();
    }
}
