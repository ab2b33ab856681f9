// The colour-scheme files: the user's preferences file read at the session's
// start (or the supplied defaults), named scheme files, and their listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <commctrl.h>
#include <thread>
#include <vector>

#include "AnalysisTestSupport.h"
#include "ColourPageDriver.h"
#include "ModalDialogs.h"
#include "PrefsMgrStub.h"
#include "analysis/session/DelvarSaveSchemeDialog.h"
#include "analysis/session/DelvarSelectSchemeDialog.h"
#include "analysis/session/UserPrefsManager.h"
#include "controls/ControlTestWindows.h"
#include "display/editors/ChannelColorSelectCtrl.h"
#include "ui/controls/VxlComboBoxOwnerDrawn.h"
#include "ui/window/UiFileLoader.h"
#include "RealInput.h"
#include "core/AppContext.h"
#include "display/colors/ColorScheme.h"

namespace {

// Answers the two folder preferences.
class FolderPrefs : public PrefsMgrStub {
public:
    // A string handed out through the IVxlString interface. GetStringOr creates it with new and
    // gives up ownership, so the receiver ends its life by calling Delete; the pointer from
    // GetText is good only until then.
    class Text : public IVxlString {
    public:
        explicit Text(tstring text) : m_text(std::move(text)) {}
        virtual ~Text() = default;
        const wchar_t* GetText() override { return m_text.c_str(); }
        void Delete() override { delete this; }

    private:
        tstring m_text;
    };
    int STDMETHODCALLTYPE GetIntOr(const wchar_t* id, int fallback) override
    {
        // The map is keyed by std::wstring, so an id matches by its characters and not by its
        // address. find leaves the map as it is, so asking for an unknown id yields the fallback
        // without creating an entry; SetInt fills the same map, and a later GetIntOr sees what it
        // stored.
        auto found = ints.find(id);
        return found == ints.end() ? fallback : found->second;
    }
    void STDMETHODCALLTYPE SetInt(const wchar_t* id, int value) override { ints[id] = value; }
    IVxlString* STDMETHODCALLTYPE GetStringOr(const wchar_t* id, const wchar_t* fallback) override
    {
        // Two ids are answered from the fields; any other id gets the caller's fallback. A null
        // fallback becomes an empty string, because a tstring must not be built from a null
        // pointer.
        const tstring name = id;
        if (name == L"DirectoriesAppData") return new Text(appData);
        if (name == L"DirectoriesSchemes") return new Text(schemes);
        return new Text(fallback ? fallback : L"");
    }
    // Both paths are set in SetUp to places below the test's temporary folder, which keeps a test
    // away from the real preference folders of whoever runs it.
    tstring appData;
    tstring schemes;
    // Integer preferences written through SetInt land here, where a test can read them back
    // directly.
    std::map<std::wstring, int> ints;
};

// Records the enumeration's callbacks in the order they arrive. Begin and End leave marker rows,
// so one comparison of rows checks the entries, their order and that the two markers enclose them.
class Listing : public CUserPrefsManager::IColorSchemeEnumerator {
public:
    void Begin() override { rows.push_back(L"<begin>"); }
    void Add(const tstring& path, bool user) override
    {
        // Just the file name is kept, so the expected rows do not depend on where the temporary
        // folder lies: a path ending in \Mine.vcs with user set becomes "user Mine.vcs".
        rows.push_back((user ? L"user " : L"supplied ") + tpath(path).GetFileName());
    }
    void End() override { rows.push_back(L"<end>"); }
    std::vector<std::wstring> rows;
};

class UserPrefsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The paths are filled in before the stub is installed, since code may ask the context for
        // them from that moment on.
        prefs->appData = folder.File(L"AppData");
        prefs->schemes = folder.File(L"Schemes");
        // The manager in place is remembered first, so that TearDown can put it back. Google Test
        // calls TearDown even after a fatal failure in the test body, and the fixture's members
        // are destroyed after that, so the context has let go of the stub by then.
        before = GetAppContext()->GetPrefsMgr();
        GetAppContext()->SetPrefsMgr(prefs.Get());
    }
    void TearDown() override { GetAppContext()->SetPrefsMgr(before); }

    TempFolder folder;
    // On the heap: the context holds a reference while it is set.
    platform::ComPtr<FolderPrefs> prefs = platform::MakeComObject<FolderPrefs>();
    IPrefsMgr* before = nullptr;
};

// A scheme file whose first channel colour tells it apart.
void WriteScheme(const std::wstring& path, COLORREF first)
{
    // Starts from the default colours and changes entry 0 alone. The null arguments stand for the
    // component and range key colours, which this file does not carry. A failing ASSERT in here
    // returns from this helper only; the calling test goes on.
    CChannelColorScheme channels(nullptr);
    SetDefaultChannelColors(channels);
    channels.SetEntryColor(0, first);
    ASSERT_TRUE(CUserPrefsManager::SaveSchemeFile(path, nullptr, &channels, nullptr));
}

} // namespace

// Changes one channel colour and the scheme name in a first session, writes the preferences, and
// expects a second session to start with them.
TEST_F(UserPrefsTest, TheUsersColoursAndSchemeNameComeBackInTheNextSession)
{
    // Shows that the path is built on the stub's DirectoriesAppData answer, so the write further
    // down stays in the temporary folder.
    EXPECT_EQ(folder.File(L"AppData\\Analysis\\userprefs.xml"), static_cast<const std::wstring&>(CUserPrefsManager::GetUserPrefsPath()));
    {
        // The inner scope ends the first session before the second is created, so the second has
        // to get its values from the file.
        SessionFixture fixture(folder, L"Circuit");
        auto* channels = static_cast<CIndexedColorScheme*>(fixture.session->GetIndexedColorScheme(0));
        channels->SetEntryColor(0, RGB(1, 2, 3));
        // This setter also marks the scheme as the user's own, which the file records as
        // UserColorScheme="1"; SetColorSchemeName, used in the next test, leaves that mark off.
        fixture.session->SetUserColorSchemeName(L"Dark");
        ASSERT_TRUE(fixture.session->WriteUserPrefs());
    }
    const std::string file = ReadBytes(folder.File(L"AppData\\Analysis\\userprefs.xml"));
    // The raw text is compared, which pins the element, the attribute names and their order. A
    // change to the format would show here even if reading and writing still agreed with each
    // other. The whole file is printed on failure.
    EXPECT_NE(std::string::npos, file.find("<UserPrefs ColorScheme=\"Dark\" UserColorScheme=\"1\">")) << file;
    SessionFixture fixture(folder, L"Circuit");
    EXPECT_EQ(L"Dark", fixture.session->GetColorSchemeName());
    EXPECT_TRUE(fixture.session->IsUserColorScheme());
    EXPECT_EQ(RGB(1, 2, 3), fixture.session->GetIndexedColorScheme(0)->GetEntry(0)->GetScreenColor());
    // Scheme 1 was not touched in the first session, so its entry 0 must still have the default
    // colour: the edit of scheme 0 has not spilled over.
    EXPECT_EQ(RGB(220, 0, 0), fixture.session->GetIndexedColorScheme(1)->GetEntry(0)->GetScreenColor());
}

// The first session's state is saved as the supplied default file instead of the user's
// preferences, so the next session has to fall back on it. The same files then serve to check
// loading and listing.
TEST_F(UserPrefsTest, WithoutUserPrefsTheSuppliedDefaultsAreReadAndSchemeFilesAreListed)
{
    {
        SessionFixture fixture(folder, L"Circuit");
        // A colour that differs from the default 220, 0, 0, so finding it in the next session
        // proves that defaultprefs.xml was read and not just the built-in colours used.
        static_cast<CIndexedColorScheme*>(fixture.session->GetIndexedColorScheme(1))->SetEntryColor(0, RGB(9, 9, 9));
        fixture.session->SetColorSchemeName(L"Night");
        ASSERT_TRUE(CUserPrefsManager::SaveUserPrefs(folder.File(L"Schemes\\defaultprefs.xml"), fixture.session.Get()));
        // Only the component colours go into Mine, which is why the load below asks for that part
        // alone.
        ASSERT_TRUE(CUserPrefsManager::SaveSchemeFile(CUserPrefsManager::GetUserSchemePath(L"Mine"),
                                                      fixture.session->GetComponentColorScheme(), nullptr, nullptr));
    }
    SessionFixture fixture(folder, L"Circuit");
    EXPECT_EQ(L"Night", fixture.session->GetColorSchemeName());
    EXPECT_FALSE(fixture.session->IsUserColorScheme());
    EXPECT_EQ(RGB(9, 9, 9), fixture.session->GetIndexedColorScheme(1)->GetEntry(0)->GetScreenColor());

    // A file without the chunk leaves the defaults and says so.
    folder.WriteFile(L"Schemes\\Broken.vcs", "<Other/>");
    // A directory whose name ends like a scheme file. It must not appear in the listing.
    CreateDirectoryW(folder.File(L"Schemes\\Folder.vcs").c_str(), nullptr);
    auto* rangeKeys = static_cast<CRangeKeyColorScheme*>(fixture.session->GetIndexedColorScheme(1));
    // Before this call entry 0 is 9, 9, 9 from the supplied defaults; afterwards it is 220, 0, 0.
    // A failed load therefore resets the scheme passed in to its built-in colours and does not
    // keep what it held.
    EXPECT_FALSE(CUserPrefsManager::LoadSchemeFile(folder.File(L"Schemes\\Broken.vcs"), nullptr, nullptr, rangeKeys));
    EXPECT_EQ(RGB(220, 0, 0), rangeKeys->GetEntry(0)->GetScreenColor());
    EXPECT_TRUE(CUserPrefsManager::LoadSchemeFile(CUserPrefsManager::GetUserSchemePath(L"Mine"),
                                                  fixture.session->GetComponentColorScheme(), nullptr, nullptr));

    Listing listing;
    CUserPrefsManager::EnumerateSchemes(listing);
    // Broken.vcs is listed although it cannot be loaded, so the listing does not judge contents.
    // The directory and defaultprefs.xml, which lie in the same folder, are left out, and supplied
    // files come before the user's.
    EXPECT_EQ((std::vector<std::wstring>{L"<begin>", L"supplied Broken.vcs", L"user Mine.vcs", L"<end>"}), listing.rows);
}

// The select dialog lists the built-in default, then the supplied and the
// user's schemes, preselects the one in use (by name and place) and hands
// back the row chosen.
TEST_F(UserPrefsTest, TheSelectDialogListsEverySchemeAndGivesBackTheChosenOne)
{
    // Two files share the name Factory and differ in place and colour, so a name alone does not
    // settle which scheme is meant.
    WriteScheme(CUserPrefsManager::GetSuppliedSchemePath(L"Factory"), RGB(1, 1, 1));
    WriteScheme(CUserPrefsManager::GetUserSchemePath(L"Factory"), RGB(2, 2, 2));
    WriteScheme(CUserPrefsManager::GetUserSchemePath(L"Mine"), RGB(3, 3, 3));
    std::vector<std::wstring> rows;
    int preselected = -1;
    // DoModal blocks the test's thread until the dialog ends, so a second thread plays the user.
    // It writes rows and preselected, which the test reads only after join.
    std::thread user([&] {
        modal::CancelLeftOver guard(L"Select Scheme");
        HWND dialog = modal::WaitForDialog(L"Select Scheme");
        if (!dialog) return;
        HWND list = modal::FindWindowOf(dialog, L"VxlListView");
        const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < count; ++row) rows.push_back(modal::ListText(list, row, 0) + L" / " + modal::ListText(list, row, 1));
        // Starting from -1 searches from the first row on. The answer is again -1 when no row is
        // selected, the value preselected starts with.
        preselected = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        // Rows count from 0, so 3 is "Mine / User". The message carries a pointer to a local; that
        // works because both threads share one process and SendMessageW returns only after the
        // list has handled it.
        SendMessageW(list, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&state));
        // Posted, not sent, so this thread does not wait for the handler that ends the dialog.
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    CDelvarSelectSchemeDialog dialog;
    // Has to come before DoModal, as the dialog picks its preselected row from it. The flag true
    // means the user's file, which makes row 2 the match and not row 1.
    dialog.SetScheme(L"Factory", true);
    const int ended = dialog.DoModal();
    // Joined before the first check: a failing ASSERT would leave the function, and destroying a
    // std::thread that is still joinable terminates the program.
    user.join();
    EXPECT_EQ(CVxlBaseDialog::kEndedByOK, ended);
    EXPECT_EQ((std::vector<std::wstring>{L"Vexlo Default / Internal", L"Factory / Supplied", L"Factory / User",
                                         L"Mine / User"}),
              rows);
    EXPECT_EQ(2, preselected) << "the user's Factory, not the supplied one";
    EXPECT_EQ(L"Mine", dialog.GetName());
    EXPECT_TRUE(dialog.IsUserScheme());
    EXPECT_EQ(CUserPrefsManager::GetUserSchemePath(L"Mine"), dialog.GetPath());
    CChannelColorScheme loaded(nullptr);
    ASSERT_TRUE(CUserPrefsManager::LoadSchemeFile(dialog.GetPath(), nullptr, &loaded, nullptr));
    // The colour 3, 3, 3 was written to the user's Mine alone, so it proves that the returned path
    // leads to the chosen file.
    EXPECT_EQ(RGB(3, 3, 3), loaded.GetEntry(0)->GetScreenColor());

    // Without a scheme in use the default row is preselected; it gives no file.
    std::thread accept([] {
        modal::CancelLeftOver guard(L"Select Scheme");
        if (HWND next = modal::WaitForDialog(L"Select Scheme")) PostMessageW(next, WM_COMMAND, IDOK, 0);
    });
    // No SetScheme call here, and the thread accepts without touching the list, so the result is
    // what the dialog selects by itself.
    CDelvarSelectSchemeDialog defaults;
    EXPECT_EQ(CVxlBaseDialog::kEndedByOK, defaults.DoModal());
    accept.join();
    EXPECT_EQ(L"", defaults.GetName());
    EXPECT_EQ(L"", defaults.GetPath());
    EXPECT_FALSE(defaults.IsUserScheme());
}

// The save dialog offers the user's schemes only, refuses an empty name,
// asks before a user scheme is overwritten, and saves under a supplied
// scheme's name as a new user scheme without asking.
TEST_F(UserPrefsTest, TheSaveDialogNamesANewOrExistingUserSchemeFile)
{
    WriteScheme(CUserPrefsManager::GetSuppliedSchemePath(L"Factory"), RGB(1, 1, 1));
    WriteScheme(CUserPrefsManager::GetUserSchemePath(L"Mine"), RGB(3, 3, 3));
    const wchar_t* caption = L"Save Scheme";
    // The flags start as the opposite of what is expected, and the count and the text start empty.
    // If the thread leaves early because no dialog came up, the checks fail instead of passing by
    // chance.
    struct Seen {
        bool existingChecked = false, newChecked = true, editEnabled = true;
        std::wstring comboText;
        int comboCount = 0;
        std::vector<std::wstring> boxes;
    } seen;
    std::thread user([&] {
        modal::CancelLeftOver guard(caption);
        HWND dialog = modal::WaitForDialog(caption);
        if (!dialog) return;
        HWND newFile = modal::Choice(dialog, L"Create new file :");
        HWND existing = modal::Choice(dialog, L"Overwrite existing file :");
        HWND edit = modal::FindWindowOf(dialog, L"VxlEdit");
        HWND combo = modal::FindWindowOf(dialog, L"VxlComboBox");
        // The state is read before the first click, while the dialog still shows what it derived
        // from SetName.
        seen.existingChecked = modal::Checked(existing);
        seen.newChecked = modal::Checked(newFile);
        seen.editEnabled = IsWindowEnabled(edit) != FALSE;
        seen.comboCount = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
        seen.comboText = modal::TextOf(combo);
        // The name field is disabled while overwriting is chosen, so the other choice is made
        // before a name is entered.
        SendMessageW(newFile, BM_CLICK, 0, 0);
        // The OK handler opens a message box. Sent instead of posted, the call would not return
        // until that box closed, and this same thread has to close it.
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);   // no name yet
        seen.boxes.push_back(modal::AnswerMessageBox(caption, IDOK));
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Mine"));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        // Answering No must leave the dialog open with nothing chosen, so that another name can be
        // tried.
        seen.boxes.push_back(modal::AnswerMessageBox(caption, IDNO));
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Factory"));
        // No answer follows this one: Factory exists among the supplied schemes but not among the
        // user's, so the dialog has to end without a question.
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    CDelvarSaveSchemeDialog dialog;
    dialog.SetName(L"MINE");   // the stored name may differ in case from the file's
    const int ended = dialog.DoModal();
    user.join();
    EXPECT_EQ(CVxlBaseDialog::kEndedByOK, ended);
    EXPECT_TRUE(seen.existingChecked);
    EXPECT_FALSE(seen.newChecked);
    EXPECT_FALSE(seen.editEnabled);
    EXPECT_EQ(1, seen.comboCount) << "supplied schemes are not offered";
    EXPECT_EQ(L"Mine", seen.comboText);
    // Fatal on a mismatch, because the next lines index both entries.
    ASSERT_EQ(2u, seen.boxes.size());
    EXPECT_EQ(L"Please enter a name for the Scheme.", seen.boxes[0]);
    EXPECT_EQ(L"A file with the name you have entered already exists.\n\nDo you want to overwrite this file ?", seen.boxes[1]);
    EXPECT_EQ(L"Factory", dialog.GetName());
    // The name equals a supplied scheme's, yet the path lies in the user's folder, so saving does
    // not touch the supplied file; its colour is checked below.
    EXPECT_EQ(CUserPrefsManager::GetUserSchemePath(L"Factory"), dialog.GetPath());

    // The edited colours written under that name and read back.
    CChannelColorScheme edited(nullptr);
    SetDefaultChannelColors(edited);
    edited.SetEntryColor(0, RGB(4, 5, 6));
    ASSERT_TRUE(CUserPrefsManager::SaveSchemeFile(dialog.GetPath(), nullptr, &edited, nullptr));
    CChannelColorScheme read(nullptr);
    ASSERT_TRUE(CUserPrefsManager::LoadSchemeFile(dialog.GetPath(), nullptr, &read, nullptr));
    EXPECT_EQ(RGB(4, 5, 6), read.GetEntry(0)->GetScreenColor());
    CChannelColorScheme supplied(nullptr);
    ASSERT_TRUE(CUserPrefsManager::LoadSchemeFile(CUserPrefsManager::GetSuppliedSchemePath(L"Factory"), nullptr, &supplied,
                                                  nullptr));
    EXPECT_EQ(RGB(1, 1, 1), supplied.GetEntry(0)->GetScreenColor());

    // Overwriting the listed file: its name and path come back.
    std::thread overwrite([&] {
        modal::CancelLeftOver guard(caption);
        HWND next = modal::WaitForDialog(caption);
        if (!next) return;
        SendMessageW(modal::Choice(next, L"Overwrite existing file :"), BM_CLICK, 0, 0);
        PostMessageW(next, WM_COMMAND, IDOK, 0);
    });
    CDelvarSaveSchemeDialog again;
    EXPECT_EQ(CVxlBaseDialog::kEndedByOK, again.DoModal());
    overwrite.join();
    EXPECT_EQ(L"Factory", again.GetName()) << "the first listed user scheme (sorted by the file system)";
    EXPECT_EQ(CUserPrefsManager::GetUserSchemePath(L"Factory"), again.GetPath());
}

// The session's options: the analysis page shows the session's switches (a
// fresh installation loads data after an unload; by default neither
// untrusted nor overlay data count for automatic scales) and OK hands the
// ticked boxes back.
TEST_F(UserPrefsTest, TheOptionsDialogShowsAndStoresTheAnalysisSwitches)
{
    // The first four flags below start opposite to what is expected, so a thread that never
    // reached the page is noticed.
    SessionFixture fixture(folder, L"Circuit");
    const wchar_t* caption = L"Options";
    struct {
        bool openOnUnload = false, untrusted = true, overlays = true, fastestEnabled = true, fastest = false;
    } seen;
    std::thread user([&] {
        modal::CancelLeftOver guard(caption);
        HWND dialog = modal::WaitForDialog(caption);
        if (!dialog || !colour_page::ShowTab(dialog, L"Analysis")) return;
        // The captions include the & that marks the access key, as it is part of a control's
        // window text.
        HWND unload = modal::Choice(dialog, L"Load data after device &unload");
        HWND fastest = modal::Choice(dialog, L"Select &fastest on load");
        HWND untrusted = modal::Choice(dialog, L"&Include untrusted data when calculating auto scales");
        HWND overlays = modal::Choice(dialog, L"&Include overlay data when calculating auto scales");
        seen.openOnUnload = modal::Checked(unload);
        seen.untrusted = modal::Checked(untrusted);
        seen.overlays = modal::Checked(overlays);
        seen.fastestEnabled = IsWindowEnabled(fastest) != FALSE;
        seen.fastest = modal::Checked(fastest);
        // Each click flips a box, so the states are read beforehand. Unload goes from on to off
        // and overlays from off to on, while untrusted is left alone to show that OK keeps an
        // unchanged value.
        SendMessageW(unload, BM_CLICK, 0, 0);
        SendMessageW(overlays, BM_CLICK, 0, 0);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    // Returns only when the dialog has closed, so the thread that answers it is started first.
    fixture.session->ShowOptions();
    user.join();
    EXPECT_TRUE(seen.openOnUnload);
    EXPECT_FALSE(seen.untrusted);
    EXPECT_FALSE(seen.overlays);
    EXPECT_FALSE(seen.fastestEnabled);
    EXPECT_FALSE(seen.fastest) << "no data-select control here to pick laps as logs open";
    EXPECT_EQ((std::pair<BYTE, BYTE>{1, 1}), fixture.session->GetAutoScaleFlags()) << "overlays in, untrusted still out";
    EXPECT_EQ(0, prefs->ints[L"OpenDataOnUnload"]);
    EXPECT_FALSE(fixture.session->GetOpenDataOnUnload());
}

// A channel colour picker placed by a layout opens the session's colour
// page at its colour (row 5 selected and under the keyboard) and takes the
// row chosen there, telling its dialog through its drop-down; it draws the
// selected colour as a bar.
TEST_F(UserPrefsTest, TheChannelColourPickerEditsItsColourOnTheColourPage)
{
    SessionFixture fixture(folder, L"Circuit");
    TestViewRoot top(300, 60);
    CUiFileLoader loader(L"pickertest.ui", &top);
    auto* picker = dynamic_cast<CChannelColorSelectCtrl*>(loader.FindControl("Picker"));
    // The cast gives null if the layout has no control of that name or one of another type. The
    // test stops here then, as the pointer is used throughout.
    ASSERT_NE(nullptr, picker);
    picker->SetColorScheme(fixture.session->GetIndexedColorScheme(0));
    struct Changes {
        int OnChange(INT_PTR, INT_PTR, INT_PTR) { return ++count; }
        int count = 0;
    } changes;
    // Attached before SetSelection(5). The final count of 1 therefore also shows that selecting in
    // code raises no event and that the choice on the colour page raises exactly one.
    picker->GetDropDown()->SelChangeEvent.AppendHandler(MakeEventHandler(&changes, &Changes::OnChange));
    top.Create();
    ShowWindow(top.GetHwnd(), SW_SHOW);
    // Real mouse and keyboard input goes to what is in front, so the window is shown and brought
    // forward before anything is clicked.
    SetForegroundWindow(top.GetHwnd());
    picker->SetSelection(5);
    RedrawWindow(top.GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The condition is never true, so this pumps messages for its full time and lets the painting
    // finish before pixels are read from the screen.
    modal::PumpUntil([] { return false; }, 100);
    HWND dropDown = picker->GetDropDown()->GetHwnd();
    RECT field{};
    GetClientRect(dropDown, &field);
    EXPECT_EQ(RGB(176, 0, 255), ScreenPixels(dropDown, field).At(field.right / 4, field.bottom / 2))
        << "the bar of channel colour 5";

    int preset = -1;
    bool focused = false;
    {
        // Started before the click that opens the dialog. Finish has to succeed before preset and
        // focused are read, since the answering code writes them.
        modal::Answerer user([&] {
            modal::CancelLeftOver guard(L"Options");
            HWND dialog = modal::WaitForDialog(L"Options");
            HWND list = dialog ? colour_page::SchemeList(dialog, L"Colour Index") : nullptr;
            if (!list) return;
            // The dialog can be found before its row is selected, so the selection is waited for
            // instead of read at once.
            modal::WaitUntil([&] { return modal::SelectedRow(list) >= 0; });
            preset = modal::SelectedRow(list);
            focused = modal::FocusOf(list) == list;
            modal::ClickRow(list, 2);
            // Confirming before row 2 is selected could hand back row 5, so the click's effect is
            // awaited first.
            modal::WaitUntil([&] { return modal::SelectedRow(list) == 2; });
            modal::ClickAndClose(dialog, IDOK);
        });
        modal::Click(picker->GetEditButton()->GetHwnd());
        ASSERT_TRUE(user.Finish());
    }
    EXPECT_EQ(5, preset);
    EXPECT_TRUE(focused);
    EXPECT_EQ(2, picker->GetSelection());
    EXPECT_EQ(1, changes.count);
    // changes is declared after top and so is destroyed before it. Destroying the window here
    // makes sure it is gone while the handler's target still exists.
    top.DestroyWindow();
}

// Save Scheme names the scheme only once its file was written: a file that
// cannot be written is reported and the page keeps the scheme it had.
TEST_F(UserPrefsTest, ASchemeThatCannotBeWrittenIsReportedAndNotTaken)
{
    // A plain file takes the name of the user's scheme folder, so no folder can be made there and
    // writing Mine.vcs has to fail.
    WriteFileAt(folder.File(L"AppData\\Schemes"), "a file where the folder should be");
    SessionFixture fixture(folder, L"Circuit");
    std::wstring report, title;
    {
        modal::Answerer user([&] {
            modal::CancelLeftOver guard(L"Options");
            HWND dialog = modal::WaitForDialog(L"Options");
            if (!dialog || !colour_page::ShowTab(dialog, L"Colours")) return;
            modal::Click(modal::Button(dialog, L"&Save Scheme..."));
            {
                // The guard for the inner dialog lives in its own scope, so it is finished before
                // the message box is answered.
                modal::CancelLeftOver saveGuard(L"Save Scheme");
                HWND save = modal::WaitForDialog(L"Save Scheme");
                HWND name = save ? modal::FindWindowOf(save, L"VxlEdit") : nullptr;
                if (!name) return;
                SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Mine"));
                modal::ClickAndClose(save, IDOK);
            }
            // The box belongs to the page and carries its caption, "Colours". It is answered
            // before the title is read, so the title shows the state after the failure.
            report = modal::AnswerMessageBox(L"Colours", IDOK);
            title = colour_page::Title(dialog);
            modal::ClickAndClose(dialog, IDCANCEL);
        });
        fixture.session->ShowOptions();
        ASSERT_TRUE(user.Finish());
    }
    EXPECT_EQ(L"The Scheme could not be saved to the file '" + CUserPrefsManager::GetUserSchemePath(L"Mine") + L"'.",
              report);
    // The name typed was Mine, but the title still has the default, so the page did not take a
    // name whose file was not written.
    EXPECT_EQ(L"Current Scheme - Vexlo Default", title);
}
