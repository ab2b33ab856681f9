// The session's options in the real program: Tools > Options... of a new
// Circuit project's session in the real Vexlo.Delvarer.dll, with its
// "Analysis" and "Colours" pages answered by real clicks from a second
// thread; and the range key of the session window opening the colour page
// at its entry.
#include <gtest/gtest.h>

#include "ColourPageDriver.h"
#include "ModalDialogs.h"
#include "ProgramRoad.h"
#include "WindowPicture.h"
#include "analysis/session/DelvarSessionView.h"
#include "analysis/session/UserPrefsManager.h"
#include "display/colors/ColorScheme.h"
#include "display/rangekey/RangeKey.h"
#include "display/session/SessionWindow.h"
#include "host/mainframe/MainFrameResources.h"

namespace {

const wchar_t kOptions[] = L"Options";
const wchar_t kDefaultTitle[] = L"Current Scheme - Vexlo Default";
const wchar_t kModifiedTitle[] = L"Current Scheme - Vexlo Default (modified)";

class ColourOptionsRoad : public ProgramRoad {
protected:
    void SetUp() override
    {
        ProgramRoad::SetUp();
        IPrefsMgr* prefs = GetAppContext()->GetPrefsMgr();
        prefs->SetString(L"DirectoriesAppData", folders.File(L"AppData").c_str());
        prefs->SetString(L"DirectoriesSchemes", folders.File(L"Schemes").c_str());
    }
    std::wstring UserPrefs() const { return folders.File(L"AppData\\Analysis\\userprefs.xml"); }

    // Tools > Options..., answered on a second thread; false when the
    // answer did not end in time.
    bool RunOptions(const std::function<void(HWND)>& answer)
    {
        modal::Answerer user([answer] {
            modal::CancelLeftOver guard(kOptions);
            if (HWND dialog = modal::WaitForDialog(kOptions)) answer(dialog);
        });
        PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(ID_TOOLS_OPTIONS, 0), 0);
        return user.Finish(60000);
    }

    TempFolder folders;
};

} // namespace

// The page's title follows the colours: a changed colour marks the scheme
// modified, the colour changed back clears the mark. Apply hands the
// colours to the session, which writes them to "userprefs.xml", and Cancel
// afterwards takes nothing back. The page is kept as a picture beside the
// program.
TEST_F(ColourOptionsRoad, TheTitleFollowsTheColoursAndCancelAfterApplyKeepsThem)
{
    ASSERT_NE(nullptr, NewCircuitProject(1000, 800));
    std::vector<std::wstring> titles;
    bool pictured = false;
    ASSERT_TRUE(RunOptions([&](HWND dialog) {
        if (!colour_page::ShowTab(dialog, L"Colours")) return;
        titles.push_back(colour_page::Title(dialog));
        if (!colour_page::EditChannelColour(dialog, 0, RGB(1, 2, 3))) return;
        colour_page::WaitForTitle(dialog, kModifiedTitle);
        titles.push_back(colour_page::Title(dialog));
        WindowPicture picture(dialog);
        pictured = picture.Save(TestProgramFolder() + L"\\colours-page.bmp") && picture.CountColours() > 8;
        if (!colour_page::EditChannelColour(dialog, 0, RGB(255, 0, 0))) return;
        colour_page::WaitForTitle(dialog, kDefaultTitle);
        titles.push_back(colour_page::Title(dialog));
        if (!colour_page::EditChannelColour(dialog, 0, RGB(1, 2, 3))) return;
        colour_page::WaitForTitle(dialog, kModifiedTitle);
        modal::Click(modal::Button(dialog, L"A&pply"));
        modal::WaitUntil([&] { return Exists(UserPrefs()); });
        modal::ClickAndClose(dialog, IDCANCEL);
    }));
    EXPECT_EQ((std::vector<std::wstring>{kDefaultTitle, kModifiedTitle, kDefaultTitle}), titles);
    EXPECT_TRUE(pictured) << "the page was not drawn";

    CChannelColorScheme saved(nullptr);
    ASSERT_TRUE(CUserPrefsManager::LoadSchemeFile(UserPrefs(), nullptr, &saved, nullptr));
    EXPECT_EQ(RGB(1, 2, 3), saved.GetEntry(0)->GetScreenColor()) << "Cancel after Apply keeps the applied colours";

    // Opened again, the page starts from the session's colours: modified
    // against the built-in default.
    std::wstring again;
    ASSERT_TRUE(RunOptions([&](HWND dialog) {
        if (colour_page::ShowTab(dialog, L"Colours")) again = colour_page::Title(dialog);
        modal::ClickAndClose(dialog, IDCANCEL);
    }));
    EXPECT_EQ(kModifiedTitle, again);
}

// Select Scheme on modified colours asks first: Cancel keeps them, No drops
// them for the chosen scheme, Yes saves them under a new name first. The
// session takes the saved name only with OK.
TEST_F(ColourOptionsRoad, SelectAsksAboutModifiedColoursAndTheSessionTakesASavedNameOnOK)
{
    CChannelColorScheme factory(nullptr);
    SetDefaultChannelColors(factory);
    factory.SetEntryColor(0, RGB(9, 9, 9));
    ASSERT_TRUE(CUserPrefsManager::SaveSchemeFile(folders.File(L"Schemes\\Factory.vcs"), nullptr, &factory, nullptr));
    ASSERT_NE(nullptr, NewCircuitProject(1000, 800));

    struct Seen {
        std::wstring question, afterCancel, afterNo, afterYes, refusal;
        bool prefsBeforeOK = true;
    } seen;
    ASSERT_TRUE(RunOptions([&](HWND dialog) {
        if (!colour_page::ShowTab(dialog, L"Colours")) return;
        HWND select = modal::Button(dialog, L"Select Sche&me...");
        auto modify = [&] {
            return colour_page::EditChannelColour(dialog, 1, RGB(4, 5, 6)) && colour_page::WaitForModified(dialog);
        };
        if (!modify()) return;
        modal::Click(select);
        seen.question = modal::AnswerMessageBox(L"Colours", IDCANCEL);
        seen.afterCancel = colour_page::Title(dialog);

        modal::Click(select);
        modal::AnswerMessageBox(L"Colours", IDNO);
        {
            modal::CancelLeftOver guard(L"Select Scheme");
            HWND chooser = modal::WaitForDialog(L"Select Scheme");
            HWND list = chooser ? modal::FindWindowOf(chooser, L"VxlListView") : nullptr;
            if (!list) return;
            modal::ClickRow(list, 1);   // "Factory", supplied
            modal::WaitUntil([&] { return modal::SelectedRow(list) == 1; });
            modal::ClickAndClose(chooser, IDOK);
        }
        colour_page::WaitForTitle(dialog, L"Current Scheme - Factory");
        seen.afterNo = colour_page::Title(dialog);

        if (!modify()) return;
        modal::Click(select);
        modal::AnswerMessageBox(L"Colours", IDYES);
        {
            modal::CancelLeftOver guard(L"Save Scheme");
            HWND save = modal::WaitForDialog(L"Save Scheme");
            HWND name = save ? modal::FindWindowOf(save, L"VxlEdit") : nullptr;
            if (!name) return;
            modal::Click(modal::Choice(save, L"Create new file :"));
            modal::ReplaceText(name, L"..\\Mine");
            modal::WaitUntil([&] { return modal::TextOf(name) == L"..\\Mine"; });
            modal::Click(::GetDlgItem(save, IDOK));
            seen.refusal = modal::AnswerMessageBox(L"Save Scheme", IDOK);
            modal::ReplaceText(name, L"Mine");
            modal::WaitUntil([&] { return modal::TextOf(name) == L"Mine"; });
            modal::ClickAndClose(save, IDOK);
        }
        {
            // Saved, the page goes on to the choice of a scheme: cancelled.
            modal::CancelLeftOver guard(L"Select Scheme");
            if (HWND chooser = modal::WaitForDialog(L"Select Scheme")) modal::ClickAndClose(chooser, IDCANCEL);
        }
        colour_page::WaitForTitle(dialog, L"Current Scheme - Mine");
        seen.afterYes = colour_page::Title(dialog);
        seen.prefsBeforeOK = Exists(UserPrefs());
        modal::ClickAndClose(dialog, IDOK);
    }));
    EXPECT_EQ(L"The currently loaded Colour Scheme 'Vexlo Default' has been modified.\nDo you want to save the "
              L"modifications before proceeding ?\n\nWarning: Selecting 'No' will loose all unsaved modifications.",
              seen.question);
    EXPECT_EQ(kModifiedTitle, seen.afterCancel);
    EXPECT_EQ(L"Current Scheme - Factory", seen.afterNo);
    EXPECT_NE(std::wstring::npos, seen.refusal.find(L"'..\\Mine' cannot be the name of a Scheme file.")) << seen.refusal;
    EXPECT_EQ(L"Current Scheme - Mine", seen.afterYes);
    EXPECT_FALSE(seen.prefsBeforeOK) << "the session took the name before OK";

    CChannelColorScheme mine(nullptr);
    ASSERT_TRUE(CUserPrefsManager::LoadSchemeFile(folders.File(L"AppData\\Schemes\\Mine.vcs"), nullptr, &mine, nullptr));
    EXPECT_EQ(RGB(9, 9, 9), mine.GetEntry(0)->GetScreenColor()) << "Factory's colours";
    EXPECT_EQ(RGB(4, 5, 6), mine.GetEntry(1)->GetScreenColor()) << "with the edit";
    const std::string prefs = ReadBytes(UserPrefs());
    EXPECT_NE(std::string::npos, prefs.find("ColorScheme=\"Mine\" UserColorScheme=\"1\"")) << prefs;
}

// A double click on the range key's Main entry opens the options at the
// colour page with the range-key colour of that entry selected; the
// "Analysis" page lets the Circuit profile select the fastest lap on
// loading, and OK hands the choice to the data-select control.
TEST_F(ColourOptionsRoad, TheRangeKeyOpensItsColourAndTheAnalysisPageSwitchesFastestLaps)
{
    CDelvarSession* session = NewCircuitProject(1000, 800);
    ASSERT_NE(nullptr, session);
    ASSERT_TRUE(OpenLogThroughDialog());
    CRangeKey* key = session->GetView()->GetSessionWindow()->GetRangeKey();
    ASSERT_NE(nullptr, key);
    CRangeKeyItem* main = key->FindRangeKeyItem(CRangeKeyItem::kMain, session->GetProfile()->GetFirstRange());
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(PumpUntil([&] { return !IsRectEmpty(main); }));
    const RECT item = *main;

    int selected = -2;
    std::wstring title;
    {
        modal::Answerer user([&] {
            modal::CancelLeftOver guard(kOptions);
            HWND dialog = modal::WaitForDialog(kOptions);
            if (!dialog) return;
            HWND list = colour_page::SchemeList(dialog, L"Range");
            modal::WaitUntil([&] { return list && modal::SelectedRow(list) >= 0; });
            selected = list ? modal::SelectedRow(list) : -1;
            title = colour_page::Title(dialog);
            modal::ClickAndClose(dialog, IDCANCEL);
        });
        modal::ClickAt(key->GetHwnd(), POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2}, true);
        ASSERT_TRUE(user.Finish(60000));
    }
    EXPECT_EQ(main->GetColorIndex(), selected);
    EXPECT_EQ(kDefaultTitle, title) << "the colour page is the one shown";

    auto* tool = dynamic_cast<CDataSelectTool*>(session->GetProfile()->GetDataSelectControl());
    ASSERT_NE(nullptr, tool);
    ASSERT_TRUE(tool->GetSelectFastestOnLoad());
    bool enabled = false, checked = false;
    ASSERT_TRUE(RunOptions([&](HWND dialog) {
        if (!colour_page::ShowTab(dialog, L"Analysis")) return;
        HWND fastest = modal::Choice(dialog, L"Select &fastest on load");
        if (!fastest) return;
        enabled = IsWindowEnabled(fastest) != FALSE;
        checked = modal::Checked(fastest);
        modal::Click(fastest);
        modal::WaitUntil([&] { return !modal::Checked(fastest); });
        modal::ClickAndClose(dialog, IDOK);
    }));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(tool->GetSelectFastestOnLoad());
}
