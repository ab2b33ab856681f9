// The colour-scheme files: the user's preferences file read at the session's
// start (or the supplied defaults), named scheme files, and their listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <commctrl.h>
#include <thread>
#include <vector>

#include "AnalysisTestSupport.h"
#include "PrefsMgrStub.h"
#include "analysis/session/DelvarSaveSchemeDialog.h"
#include "analysis/session/DelvarSelectSchemeDialog.h"
#include "analysis/session/UserPrefsManager.h"
#include "core/AppContext.h"
#include "display/colors/ColorScheme.h"

namespace {

// Answers the two folder preferences.
class FolderPrefs : public PrefsMgrStub {
public:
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
        auto found = ints.find(id);
        return found == ints.end() ? fallback : found->second;
    }
    void STDMETHODCALLTYPE SetInt(const wchar_t* id, int value) override { ints[id] = value; }
    IVxlString* STDMETHODCALLTYPE GetStringOr(const wchar_t* id, const tstring& fallback) override
    {
        const tstring name = id;
        if (name == L"DirectoriesAppData") return new Text(appData);
        if (name == L"DirectoriesSchemes") return new Text(schemes);
        return new Text(fallback);
    }
    tstring appData;
    tstring schemes;
    std::map<std::wstring, int> ints;
};

class Listing : public CUserPrefsManager::IColorSchemeEnumerator {
public:
    void Begin() override { rows.push_back(L"<begin>"); }
    void Add(const tstring& path, bool user) override
    {
        rows.push_back((user ? L"user " : L"supplied ") + tpath(path).GetFileName());
    }
    void End() override { rows.push_back(L"<end>"); }
    std::vector<std::wstring> rows;
};

class UserPrefsTest : public testing::Test {
protected:
    void SetUp() override
    {
        prefs->appData = folder.File(L"AppData");
        prefs->schemes = folder.File(L"Schemes");
        before = GetAppContext()->GetPrefsMgr();
        GetAppContext()->SetPrefsMgr(prefs.Get());
    }
    void TearDown() override { GetAppContext()->SetPrefsMgr(before); }

    TempFolder folder;
    // On the heap: the context holds a reference while it is set.
    platform::ComPtr<FolderPrefs> prefs = platform::MakeComObject<FolderPrefs>();
    IPrefsMgr* before = nullptr;
};

// Finds windows of the dialogs a test runs modally on its own thread.
struct WindowSearch {
    const wchar_t* className;   // exact
    const wchar_t* text;        // exact; any when null
    HWND found = nullptr;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    wchar_t name[64] = {}, text[128] = {};
    GetClassNameW(window, name, 64);
    GetWindowTextW(window, text, 128);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window) || _wcsicmp(name, search->className) != 0 ||
        (search->text && wcscmp(text, search->text) != 0))
        return TRUE;
    search->found = window;
    return FALSE;
}

// A child (at any depth) of the class with the text, or null.
HWND Child(HWND parent, const wchar_t* className, const wchar_t* text = nullptr)
{
    WindowSearch search{className, text};
    EnumChildWindows(parent, MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A check box or radio button of the dialog by its label, and its state.
HWND Choice(HWND dialog, const wchar_t* label)
{
    return Child(dialog, L"VxlCheckableButton", label);
}

bool Checked(HWND choice)
{
    return SendMessageW(choice, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The dialog of the caption that has (or lacks) a child of the class, once
// it shows; message boxes carry their dialog's caption.
HWND WaitForWindow(const wchar_t* caption, const wchar_t* childClass, bool withChild)
{
    for (int wait = 0; wait < 400; ++wait) {
        WindowSearch search{L"#32770", caption};
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found && (Child(search.found, childClass) != nullptr) == withChild) return search.found;
        Sleep(25);
    }
    return nullptr;
}

std::wstring TextOf(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

// Answers the message box the dialog shows next and gives back its text.
std::wstring AnswerBox(const wchar_t* caption, int button)
{
    HWND box = WaitForWindow(caption, L"VxlEdit", false);
    if (!box) return L"<no message box>";
    std::wstring text;
    for (HWND label = FindWindowExW(box, nullptr, L"Static", nullptr); label;
         label = FindWindowExW(box, label, L"Static", nullptr))
        text += TextOf(label);
    PostMessageW(box, WM_COMMAND, button, 0);
    for (int wait = 0; wait < 400 && IsWindow(box); ++wait) Sleep(25);
    return text;
}

// Whatever the user thread found or not, no dialog of the caption is left
// open for the modal loop to wait on: Cancel after the thread's own input.
class CancelLeftOver {
public:
    explicit CancelLeftOver(const wchar_t* caption) : m_caption(caption) {}
    ~CancelLeftOver()
    {
        Sleep(300);
        WindowSearch search{L"#32770", m_caption};
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) PostMessageW(search.found, WM_COMMAND, IDCANCEL, 0);
    }

private:
    const wchar_t* m_caption;
};

std::wstring ListText(HWND list, int row, int column)
{
    wchar_t text[128] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 128;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

// A scheme file whose first channel colour tells it apart.
void WriteScheme(const std::wstring& path, COLORREF first)
{
    CChannelColorScheme channels(nullptr);
    SetDefaultChannelColors(channels);
    channels.SetEntryColor(0, first);
    ASSERT_TRUE(CUserPrefsManager::SaveSchemeFile(path, nullptr, &channels, nullptr));
}

} // namespace

TEST_F(UserPrefsTest, TheUsersColoursAndSchemeNameComeBackInTheNextSession)
{
    EXPECT_EQ(folder.File(L"AppData\\Analysis\\userprefs.xml"), static_cast<const std::wstring&>(CUserPrefsManager::GetUserPrefsPath()));
    {
        SessionFixture fixture(folder, L"Circuit");
        auto* channels = static_cast<CIndexedColorScheme*>(fixture.session->GetIndexedColorScheme(0));
        channels->SetEntryColor(0, RGB(1, 2, 3));
        fixture.session->SetUserColorSchemeName(L"Dark");
        ASSERT_TRUE(fixture.session->WriteUserPrefs());
    }
    const std::string file = ReadBytes(folder.File(L"AppData\\Analysis\\userprefs.xml"));
    EXPECT_NE(std::string::npos, file.find("<UserPrefs ColorScheme=\"Dark\" UserColorScheme=\"1\">")) << file;
    SessionFixture fixture(folder, L"Circuit");
    EXPECT_EQ(L"Dark", fixture.session->GetColorSchemeName());
    EXPECT_TRUE(fixture.session->IsUserColorScheme());
    EXPECT_EQ(RGB(1, 2, 3), fixture.session->GetIndexedColorScheme(0)->GetEntry(0)->GetScreenColor());
    EXPECT_EQ(RGB(220, 0, 0), fixture.session->GetIndexedColorScheme(1)->GetEntry(0)->GetScreenColor());
}

TEST_F(UserPrefsTest, WithoutUserPrefsTheSuppliedDefaultsAreReadAndSchemeFilesAreListed)
{
    {
        SessionFixture fixture(folder, L"Circuit");
        static_cast<CIndexedColorScheme*>(fixture.session->GetIndexedColorScheme(1))->SetEntryColor(0, RGB(9, 9, 9));
        fixture.session->SetColorSchemeName(L"Night");
        ASSERT_TRUE(CUserPrefsManager::SaveUserPrefs(folder.File(L"Schemes\\defaultprefs.xml"), fixture.session.Get()));
        ASSERT_TRUE(CUserPrefsManager::SaveSchemeFile(CUserPrefsManager::GetUserSchemePath(L"Mine"),
                                                      fixture.session->GetComponentColorScheme(), nullptr, nullptr));
    }
    SessionFixture fixture(folder, L"Circuit");
    EXPECT_EQ(L"Night", fixture.session->GetColorSchemeName());
    EXPECT_FALSE(fixture.session->IsUserColorScheme());
    EXPECT_EQ(RGB(9, 9, 9), fixture.session->GetIndexedColorScheme(1)->GetEntry(0)->GetScreenColor());

    // A file without the chunk leaves the defaults and says so.
    folder.WriteFile(L"Schemes\\Broken.vcs", "<Other/>");
    CreateDirectoryW(folder.File(L"Schemes\\Folder.vcs").c_str(), nullptr);
    auto* rangeKeys = static_cast<CRangeKeyColorScheme*>(fixture.session->GetIndexedColorScheme(1));
    EXPECT_FALSE(CUserPrefsManager::LoadSchemeFile(folder.File(L"Schemes\\Broken.vcs"), nullptr, nullptr, rangeKeys));
    EXPECT_EQ(RGB(220, 0, 0), rangeKeys->GetEntry(0)->GetScreenColor());
    EXPECT_TRUE(CUserPrefsManager::LoadSchemeFile(CUserPrefsManager::GetUserSchemePath(L"Mine"),
                                                  fixture.session->GetComponentColorScheme(), nullptr, nullptr));

    Listing listing;
    CUserPrefsManager::EnumerateSchemes(listing);
    EXPECT_EQ((std::vector<std::wstring>{L"<begin>", L"supplied Broken.vcs", L"user Mine.vcs", L"<end>"}), listing.rows);
}

// The select dialog lists the built-in default, then the supplied and the
// user's schemes, preselects the one in use (by name and place) and hands
// back the row chosen.
TEST_F(UserPrefsTest, TheSelectDialogListsEverySchemeAndGivesBackTheChosenOne)
{
    WriteScheme(CUserPrefsManager::GetSuppliedSchemePath(L"Factory"), RGB(1, 1, 1));
    WriteScheme(CUserPrefsManager::GetUserSchemePath(L"Factory"), RGB(2, 2, 2));
    WriteScheme(CUserPrefsManager::GetUserSchemePath(L"Mine"), RGB(3, 3, 3));
    std::vector<std::wstring> rows;
    int preselected = -1;
    std::thread user([&] {
        CancelLeftOver guard(L"Select Scheme");
        HWND dialog = WaitForWindow(L"Select Scheme", L"VxlListView", true);
        if (!dialog) return;
        HWND list = Child(dialog, L"VxlListView");
        const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < count; ++row) rows.push_back(ListText(list, row, 0) + L" / " + ListText(list, row, 1));
        preselected = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&state));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    CDelvarSelectSchemeDialog dialog;
    dialog.SetScheme(L"Factory", true);
    const int ended = dialog.DoModal();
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
    EXPECT_EQ(RGB(3, 3, 3), loaded.GetEntry(0)->GetScreenColor());

    // Without a scheme in use the default row is preselected; it gives no file.
    std::thread accept([] {
        CancelLeftOver guard(L"Select Scheme");
        if (HWND next = WaitForWindow(L"Select Scheme", L"VxlListView", true)) PostMessageW(next, WM_COMMAND, IDOK, 0);
    });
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
    struct Seen {
        bool existingChecked = false, newChecked = true, editEnabled = true;
        std::wstring comboText;
        int comboCount = 0;
        std::vector<std::wstring> boxes;
    } seen;
    std::thread user([&] {
        CancelLeftOver guard(caption);
        HWND dialog = WaitForWindow(caption, L"VxlEdit", true);
        if (!dialog) return;
        HWND newFile = Choice(dialog, L"Create new file :");
        HWND existing = Choice(dialog, L"Overwrite existing file :");
        HWND edit = Child(dialog, L"VxlEdit");
        HWND combo = Child(dialog, L"VxlComboBox");
        seen.existingChecked = Checked(existing);
        seen.newChecked = Checked(newFile);
        seen.editEnabled = IsWindowEnabled(edit) != FALSE;
        seen.comboCount = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
        seen.comboText = TextOf(combo);
        SendMessageW(newFile, BM_CLICK, 0, 0);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);   // no name yet
        seen.boxes.push_back(AnswerBox(caption, IDOK));
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Mine"));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        seen.boxes.push_back(AnswerBox(caption, IDNO));
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Factory"));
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
    ASSERT_EQ(2u, seen.boxes.size());
    EXPECT_EQ(L"Please enter a name for the Scheme.", seen.boxes[0]);
    EXPECT_EQ(L"A file with the name you have entered already exists.\n\nDo you want to overwrite this file ?", seen.boxes[1]);
    EXPECT_EQ(L"Factory", dialog.GetName());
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
        CancelLeftOver guard(caption);
        HWND next = WaitForWindow(caption, L"VxlEdit", true);
        if (!next) return;
        SendMessageW(Choice(next, L"Overwrite existing file :"), BM_CLICK, 0, 0);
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
    SessionFixture fixture(folder, L"Circuit");
    const wchar_t* caption = L"Options";
    struct {
        bool openOnUnload = false, untrusted = true, overlays = true, fastestEnabled = true;
    } seen;
    std::thread user([&] {
        CancelLeftOver guard(caption);
        HWND dialog = WaitForWindow(caption, L"VxlCheckableButton", true);
        if (!dialog) return;
        HWND unload = Choice(dialog, L"Load data after device &unload");
        HWND fastest = Choice(dialog, L"Select &fastest on load");
        HWND untrusted = Choice(dialog, L"&Include untrusted data when calculating auto scales");
        HWND overlays = Choice(dialog, L"&Include overlay data when calculating auto scales");
        seen.openOnUnload = Checked(unload);
        seen.untrusted = Checked(untrusted);
        seen.overlays = Checked(overlays);
        seen.fastestEnabled = IsWindowEnabled(fastest) != FALSE;
        SendMessageW(unload, BM_CLICK, 0, 0);
        SendMessageW(overlays, BM_CLICK, 0, 0);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    fixture.session->ShowOptions();
    user.join();
    EXPECT_TRUE(seen.openOnUnload);
    EXPECT_FALSE(seen.untrusted);
    EXPECT_FALSE(seen.overlays);
    EXPECT_FALSE(seen.fastestEnabled);
    EXPECT_EQ((std::pair<BYTE, BYTE>{1, 1}), fixture.session->GetAutoScaleFlags()) << "overlays in, untrusted still out";
    EXPECT_EQ(0, prefs->ints[L"OpenDataOnUnload"]);
    EXPECT_FALSE(fixture.session->GetOpenDataOnUnload());
}
