// The details editor with its pages and the details dialog with its tree of
// details, by real windows and typed input: a detail edited in its page,
// the side file rewritten, the grid's rows from "Details.xml" fixtures or
// the built-in tree, and the drag run page's checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DetailText.h"
#include "AnalysisTestSupport.h"
#include "LdTestFile.h"
#include "LdTestUnits.h"
#include "FileBytes.h"
#include "Installation.h"
#include "ModalDialogs.h"
#include "PrefsMgrStub.h"
#include "TempFolder.h"
#include "WindowPicture.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/details/DetailPages.h"
#include "analysis/details/DetailsDialog.h"
#include "analysis/details/DetailsEditorDlg.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/session/DelvarSession.h"
#include "core/AppContext.h"
#include "core/TextConversion.h"
#include "core/chunks/ChunkFile.h"
#include "interfaces/chunks/IChunkReader.h"
#include "interfaces/chunks/IChunkWriter.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DataTypeRegistry.h"
#include "data/DetailChannel.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "ui/actions/VxlAction.h"

namespace {

// Delete frees the object itself, so an instance has to come from new and must not be touched
// afterwards. The pointer from GetText points into m_text and lives only as long as the object.
class TextString final : public IVxlString {
public:
    explicit TextString(std::wstring text) : m_text(std::move(text)) {}
    const wchar_t* GetText() override { return m_text.c_str(); }
    void Delete() override { delete this; }

private:
    std::wstring m_text;
};

// Profiles live in the test's folder: "Details.xml" of the Circuit profile
// is <folder>\Circuit\Details.xml (no locale).
class ProfileFolderPrefs : public PrefsMgrStub {
public:
    std::wstring folder;
    // Each call hands out a new string that the receiver has to end with Delete. Only the profile
    // folder's id is answered from the test; any other id gets the caller's own fallback, so
    // fallback must not be null for those.
    IVxlString* STDMETHODCALLTYPE GetStringOr(const wchar_t* id, const wchar_t* fallback) override
    {
        return new TextString(std::wstring(id) == L"DirectoriesProfileFolder" ? folder : std::wstring(fallback));
    }
};

// The rows of a list view, "name=value" for each, joined by " | ".
std::wstring Rows(HWND list)
{
    // An empty list gives an empty text. A row without a value keeps its equals sign, so a group
    // "People" over a detail reads "People= | Driver=Ann Lee".
    std::wstring text;
    const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
        text += (row ? L" | " : L"") + modal::ListText(list, row, 0) + L"=" + modal::ListText(list, row, 1);
    return text;
}

class DetailsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The registry and the preferences go into the application context before the session is
        // made, so that the session already finds the test's folder when it looks for its profile.
        GetAppContext()->SetDataTypeRegistry(&registry);
        prefs = platform::MakeComObject<ProfileFolderPrefs>();
        prefs->folder = folder.Path();
        GetAppContext()->SetPrefsMgr(prefs.Get());
        fixture = std::make_unique<SessionFixture>(folder, L"Circuit");
        profile = fixture->session->GetChannelProfile(true);
        profile->SetQuantityMgr(units.Release());
        LdTestLog log;
        log.driver = "Ann Lee";
        log.venue = "Spa";
        log.venueSection = false;
        LdTestChannel speed;
        speed.id = 1;
        speed.name = "Speed";
        speed.samples = {50, 60, 70};
        log.channels = {speed};
        logPath = folder.WriteFile(L"spa.ld", LdTestFile(log).Bytes());
        auto* item = OpenLogInto(profile, logPath);
        // A fatal failure here makes the test framework skip the test's body but still run
        // TearDown, so the tests can use source without checking it again.
        ASSERT_NE(item, nullptr);
        source = item->GetDataSource();
        ASSERT_NE(source, nullptr);
    }
    void TearDown() override
    {
        // The session goes first, while the context still points to the registry and the
        // preferences, and the messages it left are pumped before those two are taken away.
        // Clearing the context earlier would leave the closing session without them.
        fixture.reset();
        PumpMessages();
        GetAppContext()->SetPrefsMgr(nullptr);
        GetAppContext()->SetDataTypeRegistry(nullptr);
    }
    CDelvarProfile* AnalysisProfile() { return fixture->session->GetProfile(); }

    CDataTypeRegistry registry;
    TempFolder folder;
    LdTestUnits units;
    platform::ComPtr<ProfileFolderPrefs> prefs;
    std::unique_ptr<SessionFixture> fixture;
    // This pointer and source below are borrowed from the session and its opened log. The tests
    // never delete them, and they are not to be used once the fixture has been reset.
    CSessionChannelProfile* profile = nullptr;
    std::wstring logPath;
    CDataSource* source = nullptr;
};

} // namespace

TEST_F(DetailsTest, EditingTheDriverFocusesItOnTheSummaryPageAndOkRewritesTheSideFile)
{
    CDetailsEditorDlg* editor = AnalysisProfile()->GetDetailsEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->GetDetailsPageCount(), 4);
    // The page and field are chosen before the dialog runs, because DoModal does not return until
    // the dialog has closed.
    editor->SelectEditor("Driver", "SummaryDetailEditor");
    editor->SetDataSource(source);
    std::wstring focused, dataSource, typed;
    // DoModal holds the test's thread, so a second thread plays the user. It only collects texts
    // into variables captured by reference; they are compared after join, when no other thread can
    // still be writing them.
    std::thread user([&] {
        modal::CancelLeftOver cancel(L"Details Editor");
        HWND dialog = modal::WaitForDialog(L"Details Editor");
        if (!dialog) return;
        // The result of the wait is ignored on purpose: the text is read again below, so a wait
        // that runs out shows up as a failed comparison with the text that was really there.
        modal::WaitUntil([&] { return modal::TextOf(modal::FocusOf(dialog)) == L"Ann Lee"; }, 3000);
        focused = modal::TextOf(modal::FocusOf(dialog));
        if (HWND name = modal::FindWindowOf(dialog, L"VxlEdit", L"spa.ld", true)) dataSource = modal::TextOf(name);
        // The whole text is selected: typing replaces it.
        modal::TypeText(L"Bob Hart");
        // OK is clicked only after the field shows the whole new name, otherwise the dialog could
        // close on a half typed one.
        modal::WaitUntil([&] { return modal::TextOf(modal::FocusOf(dialog)) == L"Bob Hart"; }, 3000);
        typed = modal::TextOf(modal::FocusOf(dialog));
        modal::Click(modal::Button(dialog, L"&OK"));
        modal::WaitGone(dialog);
    });
    const int result = editor->DoModal();
    user.join();
    EXPECT_EQ(result, CVxlBaseDialog::kEndedByOK);
    EXPECT_EQ(focused, L"Ann Lee");
    EXPECT_EQ(typed, L"Bob Hart");
    EXPECT_EQ(DetailText(source, "Driver"), L"Bob Hart");
    // Every text field wrote its detail, empty or not.
    EXPECT_EQ(DetailText(source, "Vehicle Comment"), L"");
    // The side file holds the edit: a fresh read of the log finds it.
    CDataSource reread;
    // A separate data source is used because the first one holds the edit in memory and would show
    // the new driver even if nothing had reached the disk. The profile is set before the log is
    // opened.
    reread.SetProfile(profile);
    ASSERT_TRUE(reread.Open(logPath, 0x0C, profile->GetQuantityMgr(), nullptr));
    EXPECT_EQ(DetailText(&reread, "Driver"), L"Bob Hart");
}

TEST_F(DetailsTest, CancelWritesNothingAndEveryRunLoadsItsOwnLog)
{
    CDetailsEditorDlg* editor = AnalysisProfile()->GetDetailsEditor();
    editor->SetDataSource(source);
    std::thread user([&] {
        HWND dialog = modal::WaitForDialog(L"Details Editor");
        if (!dialog) return;
        HWND driver = modal::FindWindowOf(dialog, L"VxlEdit", L"Ann Lee");
        // The field is found by its present text, so this also shows that the dialog loaded the
        // driver of this log.
        if (driver) modal::ReplaceText(driver, L"Nobody");
        modal::WaitUntil([&] { return modal::TextOf(driver) == L"Nobody"; }, 3000);
        modal::Click(modal::Button(dialog, L"Cancel"));
        modal::WaitGone(dialog);
    });
    EXPECT_EQ(editor->DoModal(), CVxlBaseDialog::kEndedByCancel);
    user.join();
    EXPECT_EQ(DetailText(source, "Driver"), L"Ann Lee");
    EXPECT_EQ(DetailText(source, "Vehicle Comment"), L"<none>");
}

// "Details.xml" fixtures: a valid tree, a root without groups (no rows), and
// files the dialog refuses whole for the built-in tree.
TEST_F(DetailsTest, DetailsDialogRowsComeFromDetailsXmlOrTheBuiltInTree)
{
    const struct Case {
        const char* file;   // none: no file
        // Null expects the built-in tree and an empty text expects a grid without rows. In the
        // first case Driver has no Name and shows its Id, Venue shows its Name "Track", and the
        // Other element adds nothing. A detail directly under the root gives no row but does not
        // spoil the file, whereas a detail without an Id or broken XML does.
        const wchar_t* rows;
    } cases[] = {
        {R"(<Details><Group Name="People" Editor="SummaryDetailEditor"><Detail Id="Driver"/>)"
         R"(<Group Name="Place"><Detail Id="Venue" Name="Track"/></Group></Group><Other/></Details>)",
         L"People= | Driver=Ann Lee | Place= | Track=Spa"},
        {"<Details><Detail Id=\"Driver\"/></Details>", L""},
        {"<Details><Group Name=\"People\"><Detail Name=\"No id\"/></Group></Details>", nullptr},
        {"<Details><Group", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file ? test.file : "no file");
        ::CreateDirectoryW(folder.File(L"Circuit").c_str(), nullptr);
        // The file of the round before is deleted first; without that the last case, which writes
        // none, would read the broken file of its predecessor.
        const std::wstring path = folder.File(L"Circuit\\Details.xml");
        ::DeleteFileW(path.c_str());
        if (test.file) folder.WriteFile(L"Circuit\\Details.xml", test.file);
        // The dialog is made anew for each case, after the file is in place, so no tree is carried
        // over from an earlier round.
        CDetailsDialog dialog(fixture->session.Get());
        dialog.SetDataSource(source);
        std::wstring rows, header;
        std::thread user([&] {
            modal::CancelLeftOver cancel(L"Details");
            HWND window = modal::WaitForDialog(L"Details");
            HWND list = window ? modal::FindWindowOf(window, L"VxlListView") : nullptr;
            if (list) rows = Rows(list);
            if (window) modal::Click(modal::Button(window, L"Cl&ose"));
            modal::WaitGone(window);
        });
        dialog.DoModal();
        user.join();
        if (test.rows) {
            EXPECT_EQ(rows, test.rows);
        } else {
            // The built-in tree: Misc, then its details.
            EXPECT_EQ(rows.substr(0, 33), L"Misc= | Driver=Ann Lee | Log Date") << rows;
        }
    }
}

// Enter on a detail opens the editor on its page with its field focused; OK
// refreshes the grid; Space collapses a group.
TEST_F(DetailsTest, EnterEditsTheChosenDetailAndSpaceCollapsesItsGroup)
{
    ::CreateDirectoryW(folder.File(L"Circuit").c_str(), nullptr);
    // The group's Editor applies to the details below it, and its lower case spelling still has to
    // find the summary page. The group "Car" names no editor, so its detail cannot be edited.
    folder.WriteFile(L"Circuit\\Details.xml", R"(<Details><Group Name="People" Editor="summarydetaileditor">)"
                                              R"(<Detail Id="Driver"/><Detail Id="Venue"/></Group>)"
                                              R"(<Group Name="Car"><Detail Id="Vehicle Weight"/></Group></Details>)");
    CDetailsDialog dialog(fixture->session.Get());
    dialog.SetDataSource(source);
    std::wstring focused, refreshed, collapsed, expanded;
    // The flags start with the opposite of what is expected, so a user thread that gives up early
    // fails the test instead of passing it by default.
    bool editOnDriver = false, editOnCar = true, pictured = false;
    std::thread user([&] {
        modal::CancelLeftOver cancel(L"Details");
        HWND window = modal::WaitForDialog(L"Details");
        HWND list = window ? modal::FindWindowOf(window, L"VxlListView") : nullptr;
        HWND edit = window ? modal::Button(window, L"&Edit...") : nullptr;
        if (!list || !edit) return;
        // With both groups open the rows are 0 People, 1 Driver, 2 Venue, 3 Car and 4 Vehicle
        // Weight. The clicks and row counts below rely on this order.
        modal::ClickRow(list, 4);   // Vehicle Weight: no editor
        modal::WaitUntil([&] { return modal::SelectedRow(list) == 4; }, 3000);
        editOnCar = ::IsWindowEnabled(edit) != FALSE;
        modal::ClickRow(list, 1);
        modal::WaitUntil([&] { return modal::SelectedRow(list) == 1; }, 3000);
        editOnDriver = ::IsWindowEnabled(edit) != FALSE;
        // The editor opens on top of the details dialog, which stays open beneath it. The user
        // thread therefore handles two nested dialogs and must finish with the inner one first.
        modal::PressKey(VK_RETURN);
        HWND editor = modal::WaitForDialog(L"Details Editor");
        if (!editor) return;
        modal::WaitUntil([&] { return modal::TextOf(modal::FocusOf(editor)) == L"Ann Lee"; }, 3000);
        focused = modal::TextOf(modal::FocusOf(editor));
        modal::TypeText(L"Cy Young");
        modal::WaitUntil([&] { return modal::TextOf(modal::FocusOf(editor)) == L"Cy Young"; }, 3000);
        modal::Click(modal::Button(editor, L"&OK"));
        modal::WaitGone(editor);
        // The editor's window can be gone before the grid has its new value, so the cell itself is
        // awaited before the rows are read.
        modal::WaitUntil([&] { return modal::ListText(list, 1, 1) == L"Cy Young"; }, 3000);
        refreshed = Rows(list);
        {
            // A picture of the grid for people to look at.
            WindowPicture picture(window);
            // More than four colours are required as well as a saved picture, because a blank
            // window would also save without error.
            pictured = picture.Save(TestProgramFolder() + L"\\details-dialog.bmp") && picture.CountColours() > 4;
        }
        // Right of the group's box the click only selects the row.
        RECT cell{};
        // The message reads the wanted part of the row from the rectangle's left member and then
        // overwrites the whole rectangle with the result, so this has to be set before each call.
        cell.left = LVIR_LABEL;
        ::SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&cell));
        modal::ClickAt(list, POINT{cell.left + 60, (cell.top + cell.bottom) / 2});
        modal::WaitUntil([&] { return modal::SelectedRow(list) == 0; }, 3000);
        modal::PressKey(VK_SPACE);
        // Collapsing People hides Driver and Venue, which takes the count from 5 to 3; the second
        // group and its detail remain.
        modal::WaitUntil([&] { return ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 3; }, 3000);
        collapsed = Rows(list);
        modal::ClickRow(list, 0);   // on the box: expands again
        modal::WaitUntil([&] { return ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 5; }, 3000);
        expanded = Rows(list);
        modal::Click(modal::Button(window, L"Cl&ose"));
        modal::WaitGone(window);
    });
    dialog.DoModal();
    user.join();
    EXPECT_FALSE(editOnCar);
    EXPECT_TRUE(editOnDriver);
    EXPECT_EQ(focused, L"Ann Lee");
    EXPECT_EQ(refreshed, L"People= | Driver=Cy Young | Venue=Spa | Car= | Vehicle Weight=");
    EXPECT_EQ(collapsed, L"People= | Car= | Vehicle Weight=");
    // Expanding must bring back the same rows with the edited value, not those from before the
    // edit.
    EXPECT_EQ(expanded, refreshed);
    EXPECT_TRUE(pictured);
    EXPECT_EQ(DetailText(source, "Driver"), L"Cy Young");
}

// The drag profile's run page: times in seconds and thousandths only, splits
// that do not decrease, and a time field formatted as it is left.
TEST_F(DetailsTest, RunPageRefusesMalformedTimesAndDecreasingSplits)
{
    // The drag session is a second one beside the fixture's circuit session. The log it edits is
    // still the one that SetUp opened there.
    SessionFixture drag(folder, L"Drag", L"Pod");
    CDelvarProfile* dragProfile = drag.session->GetProfile();
    ASSERT_NE(dynamic_cast<CDelvarDragProfile*>(dragProfile), nullptr);
    CDetailsEditorDlg* editor = dragProfile->GetDetailsEditor();
    // The drag profile has one page more than the circuit profile's four, and the run page comes
    // first.
    ASSERT_EQ(editor->GetDetailsPageCount(), 5);
    EXPECT_STREQ(editor->GetDetailsPage(0)->GetName(), "RunDetailEditor");
    editor->SetDataSource(source);
    std::vector<std::wstring> messages;
    std::wstring left;
    std::thread user([&] {
        modal::CancelLeftOver cancel(L"Details Editor");
        HWND dialog = modal::WaitForDialog(L"Details Editor");
        if (!dialog) return;
        // Data source, dial-in, reaction, the five splits, the two speeds.
        const std::vector<HWND> edits = modal::ChildrenOfClass(dialog, L"VxlEdit");
        // The fields are addressed by position: 0 data source, 1 dial-in, 2 reaction, 3 to 7 the
        // splits at 60, 330, 660, 1000 and 1320 ft, 8 and 9 the speeds. A new text box on the page
        // before any of these shifts the numbers used below.
        if (edits.size() < 10) return;
        auto type = [&](size_t field, const wchar_t* text) {
            modal::ReplaceText(edits[field], text);
            // An empty text has no characters to type, so the Delete key does the clearing.
            if (!*text) modal::PressKey(VK_DELETE);
            modal::WaitUntil([&] { return modal::TextOf(edits[field]) == text; }, 3000);
        };
        // Clicks OK, expects a refusal under the given caption and keeps its text. The dialog
        // stays open after a refusal, so the next step goes on with the same fields.
        auto ok = [&](const wchar_t* caption) {
            modal::Click(modal::Button(dialog, L"&OK"));
            messages.push_back(modal::AnswerMessageBox(caption, IDOK));
        };
        type(1, L"1:02");
        ok(L"Time Validation Error");
        // An emptied time is valid: the last OK goes through with the dial-in left blank.
        type(1, L"");
        type(3, L"1.2");
        // The 330 ft split between the two is blank and is passed over, so 1.1 s at 660 ft is
        // compared with 1.2 s at 60 ft. That is why the message names these two distances.
        type(5, L"1.1");
        ok(L"Split Time Validation Error");
        type(5, L"5.25");
        // A reaction time may be negative. Typing it moves the focus away from the 660 ft field,
        // where "5.25" then becomes "05.250".
        type(2, L"-0.2");   // leaving the 660 ft field formats it
        modal::WaitUntil([&] { return modal::TextOf(edits[5]) == L"05.250"; }, 3000);
        left = modal::TextOf(edits[5]);
        modal::Click(modal::Button(dialog, L"&OK"));
        modal::WaitGone(dialog);
    });
    const int result = editor->DoModal();
    user.join();
    EXPECT_EQ(result, CVxlBaseDialog::kEndedByOK);
    // The whole list is compared, so it also fixes the order: the malformed time first, the
    // decreasing split second.
    EXPECT_EQ(messages, (std::vector<std::wstring>{
                            L"The time '1:02' is not formatted correctly.\nPlease enter the time in 'sec.ms' format.",
                            L"The '660 ft' time cannot occur before the '60 ft' time.\nPlease enter increasing split "
                            L"time values."}));
    EXPECT_EQ(left, L"05.250");
    EXPECT_EQ(DetailText(source, "Time 660 ft"), L"05.250");
    EXPECT_EQ(DetailText(source, "Reaction Time"), L"-00.200");
    // The lane was never touched; OK writes the page's preselected choice along with the typed
    // times.
    EXPECT_EQ(DetailText(source, "Lane"), L"Left");
}

// The drag profile keeps the automatic run dialog's choices in its chunk,
// leaving out the plain ones.
TEST(RunAutoInsertChunk, ChoicesOtherThanThePlainOnesGoWithTheAnalysis)
{
    TempFolder scratch;
    const struct Case {
        // The plain choices are method 0, the channel "Smooth Drive RPM" and all channels visible
        // or not. The channel is compared without regard to case, so the first case writes
        // nothing. A single departure is enough to write all three attributes, as the other cases
        // show one at a time.
        RunAutoInsertSettings settings;
        const char* written;   // none: no chunk
    } cases[] = {
        {{0, L"smooth drive rpm", false}, nullptr},
        {{0, L"Drive Shaft Speed", false}, R"(<RunAutoInsert Method="0" Id="Drive Shaft Speed" VisibleOnly="0"/>)"},
        {{1, L"Smooth Drive RPM", false}, R"(<RunAutoInsert Method="1" Id="Smooth Drive RPM" VisibleOnly="0"/>)"},
        {{0, L"Smooth Drive RPM", true}, R"(<RunAutoInsert Method="0" Id="Smooth Drive RPM" VisibleOnly="1"/>)"},
    };
    for (const Case& test : cases) {
        const std::wstring path = scratch.File(L"analysis.xml");
        CDelvarDragProfile saving;
        *saving.GetRunAutoInsertSettings() = test.settings;
        {
            // The root is released at the end of this block, before the file is read as text and
            // opened again.
            IChunkWriter* root = nullptr;
            ASSERT_TRUE(CreateChunkFile(path, root));
            IChunkWriter* analysis = root->CreateChild("Analysis");
            analysis->WriteInt("Version", 1);
            saving.SaveSettings(analysis);
            root->Release();
        }
        const std::string text = ReadBytes(path);
        // Checks both directions: the chunk must be there when a text is expected and must be
        // absent for the plain choices.
        EXPECT_EQ(text.find("RunAutoInsert") != std::string::npos, test.written != nullptr) << text;
        if (test.written) {
            EXPECT_NE(text.find(test.written), std::string::npos) << text;
        }
        // Read back into a profile whose choices differ from the saved ones.
        CDelvarDragProfile loading;
        *loading.GetRunAutoInsertSettings() = {1, L"Other", true};
        IChunkReader* root = nullptr;
        tstring error;
        ASSERT_TRUE(OpenChunkFile(path, root, &error)) << ToUtf8(error) << text;
        // The first child of the root is the "Analysis" chunk, the same level that SaveSettings
        // was given when writing.
        loading.LoadSettings(root->GetFirstChild());
        root->Release();
        const RunAutoInsertSettings& read = *loading.GetRunAutoInsertSettings();
        // Without a chunk, loading leaves the settings as they were and does not set the plain
        // ones. The first case therefore expects method 1, "Other" and true, the values put in
        // before loading.
        const RunAutoInsertSettings expected = test.written ? test.settings : RunAutoInsertSettings{1, L"Other", true};
        EXPECT_EQ(read.method, expected.method);
        EXPECT_EQ(read.channel, expected.channel);
        EXPECT_EQ(read.visibleOnly, expected.visibleOnly);
    }
}

// The general page shows the lap statistics the profile computes when it
// refreshes a log: laps of 95, 92, 93 and 99 s, none trusted.
TEST_F(DetailsTest, GeneralPageShowsTheFastestOfTheLogsLaps)
{
    // A profile whose laps run from the start of the log or a beacon to the
    // next beacon, for a second session that reads it.
    ::CreateDirectoryW(folder.File(L"Circuit").c_str(), nullptr);
    ::CreateDirectoryW(folder.File(L"Circuit\\Analysis").c_str(), nullptr);
    folder.WriteFile(L"Circuit\\Analysis\\Profile.xml", R"xml(<?xml version="1.0" encoding="UTF-8"?>
<Profile Name="Circuit">
  <Rules>
    <Rule Name="Laps">
      <Data><Markers Group="Beacons"/></Data>
      <Match Start="SOL" End="BCN">nn = nn + 1; result = CreateOffsetRange("Lap $(nn)", "L$(nn)");</Match>
      <Match Start="BCN" End="BCN">nn = nn + 1; result = CreateOffsetRange("Lap $(nn)", "L$(nn)");</Match>
    </Rule>
  </Rules>
  <CircuitGroups Markers="Beacons" Ranges="Laps"/>
</Profile>)xml");
    // Made only now because the session reads its profile while it is being set up; the file above
    // has to exist by then. The empty load message below shows that the rules were accepted.
    SessionFixture circuit(folder, L"Circuit", L"Laps");
    CDelvarProfile* analysis = circuit.session->GetProfile();
    ASSERT_TRUE(analysis->GetLoadMessage().empty()) << ToUtf8(analysis->GetLoadMessage());
    LdTestLog log;
    LdTestChannel speed;
    speed.id = 1;
    speed.name = "Speed";
    speed.samples.assign(4000, 50);
    log.channels = {speed};
    CDataSource laps;
    laps.SetProfile(profile);
    ASSERT_TRUE(laps.Open(folder.WriteFile(L"laps.ld", LdTestFile(log).Bytes()), 0x0C, profile->GetQuantityMgr(),
                          nullptr));
    CDataLayer* layer = laps.GetLayer(tstring());
    ASSERT_NE(layer, nullptr);
    CMarkerGroup* beacons = layer->GetMarkerBlock()->GetOrCreateGroup(L"Beacons");
    // The beacons stand at the running sums of the lap times: 95, 95 + 92 = 187, 187 + 93 = 280
    // and 280 + 99 = 379 s. The first lap runs from the start of the log, so four beacons give
    // four laps.
    for (double seconds : {95.0, 187.0, 280.0, 379.0}) {
        // Marker positions are in microseconds from the origin marker, so 95 s is passed as
        // 95,000,000.
        std::unique_ptr<CMarker> beacon = layer->GetMarkerBlock()->GetOriginMarker()->CreateChild(seconds * 1e6);
        // The class name is what the rule's Start and End match; with another name no lap would be
        // made.
        beacon->SetClassName(L"BCN");
        beacon->SetChannelBlock(layer->GetChannelBlock());
        beacons->AddMarker(std::move(beacon), true);
    }
    // The laps are computed here from the beacons, so this comes after the beacons are added and
    // before the editor shows the log.
    analysis->RefreshDataSource(&laps);
    CDetailsEditorDlg* editor = analysis->GetDetailsEditor();
    editor->SetDataSource(&laps);
    std::vector<std::wstring> statistics;
    std::thread user([&] {
        modal::CancelLeftOver cancel(L"Details Editor");
        HWND dialog = modal::WaitForDialog(L"Details Editor");
        if (!dialog) return;
        std::vector<std::wstring> texts;
        for (HWND label : modal::ChildrenOfClass(dialog, L"VxlStatic")) texts.push_back(modal::TextOf(label));
        const auto at = std::find(texts.begin(), texts.end(), L"Fastest Time :");
        // Takes three pairs of caption and value that follow each other among the labels. If the
        // first caption is missing nothing is collected, and the comparison below fails.
        for (auto it = at; it != texts.end() && it < at + 6; ++it) statistics.push_back(*it);
        modal::Click(modal::Button(dialog, L"Cancel"));
        modal::WaitGone(dialog);
    });
    editor->DoModal();
    user.join();
    // Laps are numbered from 0 over the enabled ones: the 92 s lap is 1.
    EXPECT_EQ(statistics, (std::vector<std::wstring>{L"Fastest Time :", L"1:32.000", L"Fastest Lap :", L"1",
                                                      L"Total Laps :", L"4"}));
}

// Tools > Details shows one column per log of the session.
TEST_F(DetailsTest, ToolsDetailsShowsEveryAttachedLog)
{
    CDelvarProfile* analysis = AnalysisProfile();
    CVxlAction* details = analysis->GetActions()->FindAction(profile_cmd::kDetails);
    ASSERT_NE(details, nullptr);
    // Enabled as the profile does once a log's range is selected.
    details->SetEnabled(true);
    std::wstring header, rows;
    std::thread user([&] {
        modal::CancelLeftOver cancel(L"Details");
        HWND window = modal::WaitForDialog(L"Details");
        HWND list = window ? modal::FindWindowOf(window, L"VxlListView") : nullptr;
        if (!list) return;
        // The first 24 characters cover the group, the driver and the bar after it, so the further
        // details of the built-in tree do not matter here.
        rows = Rows(list).substr(0, 24);
        wchar_t title[128] = {};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = title;
        // The message copies the caption into title and uses this size as its limit. Column 0
        // holds the names of the details, so column 1 is that of the first log.
        column.cchTextMax = 128;
        ::SendMessageW(list, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
        header = title;
        modal::Click(modal::Button(window, L"Cl&ose"));
        modal::WaitGone(window);
    });
    // The action runs the dialog and returns only once it is closed, so the user thread has to be
    // started beforehand.
    EXPECT_TRUE(analysis->ExecuteAction(profile_cmd::kDetails));
    user.join();
    EXPECT_EQ(header, source->GetName());
    EXPECT_EQ(rows, L"Misc= | Driver=Ann Lee |");
}

namespace {

// The details each editing page has a field for, as its page lays them out.
const std::map<std::string, std::set<std::string>>& PageFields()
{
    // Kept by hand beside the pages: a field added to or removed from a page has to be changed
    // here too. A page that has no entry does not count as an editing page in the test below.
    static const std::map<std::string, std::set<std::string>> fields = {
        {"SummaryDetailEditor",
         {"Event", "Venue", "Driver", "Vehicle Id", "Vehicle Desc", "Engine Id", "Session", "Short Comment",
          "Long Comment", "Log Date", "Log Time"}},
        {"WeatherDetailEditor",
         {"Sky", "Track Temp", "Air Temp", "Baro Pressure", "Rel Humidity", "Wind Direction", "Wind Speed",
          "Weather Comment"}},
        {"EngineWeatherDetailEditor", {"Air Temp", "Baro Pressure", "Rel Humidity", "Weather Comment"}},
        {"VehicleDetailEditor",
         {"Vehicle Type", "Vehicle Drive Type", "Vehicle Weight", "Fuel Tank Capacity", "Vehicle Track",
          "Vehicle Wheelbase", "Diff Ratio", "Gear 1", "Gear 2", "Gear 3", "Gear 4", "Gear 5", "Gear 6", "Gear 7",
          "Gear 8", "Gear 9", "Gear 10", "Vehicle Comment"}},
        {"RunDetailEditor",
         {"Run Name", "Lane", "Dial in Time", "Reaction Time", "Time 60 ft", "Time 330 ft", "Time 660 ft",
          "Time 1000 ft", "Time 1320 ft", "Speed 660 ft", "Speed 1320 ft"}},
    };
    return fields;
}

void CollectEditable(const CDetailsDialog::CDetail* node, std::vector<std::pair<std::string, std::string>>& rows)
{
    for (const CDetailsDialog::CDetail* child : node->GetChildren()) {
        // Only entries without children count as rows to edit; a group that names an editor is
        // passed over and its details are collected by the recursion. The node passed in is not
        // looked at itself, which suits a root.
        if (!child->HasChildren() && !child->GetEditor().empty()) rows.emplace_back(child->GetEditor(), child->GetKey());
        CollectEditable(child, rows);
    }
}

} // namespace

// Each profile's installed "Details.xml" reads whole, and every row it
// makes editable names a page of that profile's editor that has a field for
// the row's detail; every editing page of the profile is reached by a row.
TEST_F(DetailsTest, EachProfilesInstalledDetailsFileEditsItsRowsOnPagesOfThatProfile)
{
    for (const wchar_t* kind : {L"Circuit", L"Rally", L"Drag", L"Engine"}) {
        SCOPED_TRACE(ToUtf8(kind));
        SessionFixture project(folder, kind, std::wstring(L"Details ") + kind);
        CDetailsEditorDlg* editor = project.session->GetProfile()->GetDetailsEditor();
        ASSERT_NE(editor, nullptr);
        std::set<std::string> editingPages;
        // Pages without an entry in the table are left out, so they need not be reached by any
        // row.
        for (int i = 0; i < editor->GetDetailsPageCount(); ++i)
            if (PageFields().count(editor->GetDetailsPage(i)->GetName())) editingPages.insert(editor->GetDetailsPage(i)->GetName());

        CDetailsDialog::CRootDetail root(nullptr);
        const std::wstring path = InstalledFile(std::wstring(L"Profiles\\") + kind + L"\\en\\Details.xml");
        ASSERT_TRUE(CDetailsDialog::LoadDetailsFile(path, &root)) << ToUtf8(path);
        std::vector<std::pair<std::string, std::string>> rows;
        CollectEditable(&root, rows);
        std::set<std::string> reached;
        for (const auto& [page, key] : rows) {
            // This stops the test instead of carrying on, because the lookup by page name on the
            // next line would throw for a page that is not in the table.
            ASSERT_TRUE(editingPages.count(page)) << page << " edits " << key;
            EXPECT_TRUE(PageFields().at(page).count(key)) << page << " has no field for " << key;
            reached.insert(page);
        }
        // The rows can only name editing pages by now, so a difference means that a page of this
        // profile has no row leading to it.
        EXPECT_EQ(reached, editingPages);
    }
}
