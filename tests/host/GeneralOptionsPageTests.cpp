// The General options page in a real options dialog: its boxes follow the
// settings, enable each other as the user clicks, and reach the settings
// (and the registry) only when the dialog is confirmed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DialogScript.h"
#include "HostTestSupport.h"
#include "core/AppContext.h"
#include "host/autosave/AutoSave.h"
#include "host/options/ConsoleGeneralPage.h"
#include "host/options/ConsoleSettings.h"
#include "host/prefs/PrefsMgr.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"
#include "ui/dialogs/VxlPagedDialog.h"

namespace {

bool On(CVxlWindow* window)
{
    return window && window->GetHwnd() && IsWindowEnabled(window->GetHwnd());
}

// Asks the control itself for its state, so it sees what the user would see and not what the
// settings hold. A missing button counts as unchecked.
bool Checked(CVxlCheckableButton* button)
{
    return button && SendMessageW(button->GetHwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Click(CVxlWindow* window)
{
    ClickButton(window->GetHwnd());
}

// Replaces the content as typing would: selects everything, deletes it with a backspace, then
// sends the characters one by one. Empty text just leaves the box empty. The messages are sent
// straight to the control, so they also arrive while it is disabled.
void TypeInto(CVxlEdit* edit, const std::wstring& text)
{
    HWND window = edit->GetHwnd();
    SendMessageW(window, EM_SETSEL, 0, -1);
    SendMessageW(window, WM_CHAR, VK_BACK, 1);
    for (wchar_t c : text) SendMessageW(window, WM_CHAR, c, 1);
}

// Gives each test its own settings, backed by a freshly loaded auto-save object, and a visible
// owner window for the dialogs. RunDialog can be called several times in a test to see what one
// dialog leaves for the next.
class OptionsPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        autoSave.LoadSettings();
        owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 500, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(owner);
    }

    // Opens the options dialog with the page, runs the test's look at the
    // page once it is shown, then ends the dialog with the button named.
    void RunDialog(const std::function<void(CConsoleGeneralPP&)>& look, const wchar_t* endButton)
    {
        CVxlPagedDialog dialog;
        dialog.SetLabel(L"Options");
        AddGeneralOptionsPage(&dialog, settings);
        ASSERT_EQ(1, dialog.GetPageCount());
        auto* page = dynamic_cast<CConsoleGeneralPP*>(dialog.GetPage(0));
        ASSERT_NE(nullptr, page);
        EXPECT_STREQ(L"General", page->GetLabel());
        // Must exist before DoModal, which does not return until the dialog ends. Declared after
        // the dialog, the script is destroyed first, so its timer is stopped while the page its
        // steps refer to is still alive.
        DialogScript script({
            [&] {
                HWND window = FindThreadWindow(L"Options");
                // The page object exists before its controls do. Until the box has a window the
                // step returns false and is tried again at the next tick.
                if (!window || !page->GetSaveOnExitBox()->GetHwnd()) return false;
                look(*page);
                return true;
            },
            [&] {
                // The search compares the raw window text, so the name must include the mnemonic's
                // ampersand, as in "&OK".
                ClickButton(FindChildByText(FindThreadWindow(L"Options"), endButton));
                return true;
            },
        });
        dialog.DoModal(owner);
        EXPECT_TRUE(script.Finished());
    }

    ContextPrefs prefs;
    CAutoSave autoSave;
    // Built from autoSave, so it must stay declared after it: members are initialized in order of
    // declaration.
    CConsoleSettings settings{autoSave};
    HWND owner = nullptr;
};

TEST_F(OptionsPageTest, SaveBoxesEnableEachOtherAndApplyOnlyOnOk)
{
    std::vector<std::string> states;
    // Packs the page's state into four characters: S or s for save on exit checked or not, A or a
    // for auto-save, then a plus or minus for whether the auto-save box is enabled, and another
    // for the period's edit, label and units together. "Sa+-" means saving on exit, auto-save off
    // but available, period disabled.
    auto note = [&](CConsoleGeneralPP& page) {
        std::string s;
        s += Checked(page.GetSaveOnExitBox()) ? "S" : "s";
        s += Checked(page.GetAutoSaveBox()) ? "A" : "a";
        s += On(page.GetAutoSaveBox()) ? "+" : "-";
        s += On(page.GetPeriodEdit()) && On(page.GetPeriodLabel()) && On(page.GetPeriodUnits()) ? "+" : "-";
        states.push_back(s);
    };
    std::wstring period;
    RunDialog(
        [&](CConsoleGeneralPP& page) {
            period = page.GetPeriodEdit()->GetText();
            note(page);                          // defaults: both on
            Click(page.GetSaveOnExitBox());
            note(page);                          // auto-save offered only with save on exit
            Click(page.GetSaveOnExitBox());
            note(page);
            Click(page.GetAutoSaveBox());
            note(page);                          // auto-save off: no period
            TypeInto(page.GetPeriodEdit(), L"010");
            Click(page.GetLoadPrevProjectBox());
            Click(page.GetPrintLogoUseScreen());
        },
        L"Cancel");
    EXPECT_EQ(L"120", period);
    // In "sA--" the auto-save box is disabled but keeps its check mark, which is why checking save
    // on exit again leads straight back to "SA++".
    const std::vector<std::string> expected = {"SA++", "sA--", "SA++", "Sa+-"};
    EXPECT_EQ(expected, states);
    // Cancelled: nothing stored.
    EXPECT_TRUE(settings.GetAutosave());
    EXPECT_FALSE(settings.GetLoadPrevProject());
    EXPECT_FALSE(settings.GetUseScreenLogoForPrinter());

    RunDialog(
        [&](CConsoleGeneralPP& page) {
            // The cancelled dialog changed nothing, so the box starts checked again and this click
            // turns auto-save off. That disables the period edit, but the text typed next is still
            // applied on OK.
            Click(page.GetAutoSaveBox());
            TypeInto(page.GetPeriodEdit(), L"010");   // read as the integer parser reads it
            Click(page.GetLoadPrevProjectBox());
            Click(page.GetPrintLogoUseScreen());
        },
        L"&OK");
    EXPECT_TRUE(settings.GetSaveOnExit());
    EXPECT_FALSE(settings.GetAutosave());
    // The leading zero makes "010" octal: 1 * 8 + 0 = 8, not 10.
    EXPECT_EQ(8u, settings.GetAutosavePeriod());
    EXPECT_TRUE(settings.GetLoadPrevProject());
    EXPECT_FALSE(settings.GetLoadPrevData());
    EXPECT_TRUE(settings.GetUseScreenLogoForPrinter());
    EXPECT_EQ(L"", settings.GetPrinterLogo());
    // Stored for the next start.
    platform::ComPtr<IPrefsMgr> reread;
    // A second preferences manager loads the values anew, so the checks see what was stored and
    // not what the first one holds in memory. Each fallback differs from the expected value, so a
    // missing entry fails the test.
    ASSERT_TRUE(CreatePrefsMgr(L"", reread.ReleaseAndGetAddressOf()));
    reread->LoadAll();
    EXPECT_EQ(0, reread->GetIntOr(L"Autosave", 1));
    EXPECT_EQ(8, reread->GetIntOr(L"AutosavePeriod", 0));
    EXPECT_EQ(1, reread->GetIntOr(L"LoadPrevProject", 0));
    EXPECT_EQ(1, reread->GetIntOr(L"UseScreenLogoForPrinter", 0));

    // An empty period keeps the stored one; the rest still applies.
    bool useScreenShown = false;
    RunDialog(
        [&](CConsoleGeneralPP& page) {
            // Read before anything is clicked, to show that the page takes up the choice stored by
            // the previous dialog.
            useScreenShown = Checked(page.GetPrintLogoUseScreen());
            TypeInto(page.GetPeriodEdit(), L"");
            // Changed together with the emptied period, to prove that OK was not refused as a
            // whole.
            Click(page.GetLoadPrevDataBox());
        },
        L"&OK");
    EXPECT_TRUE(useScreenShown);
    EXPECT_EQ(8u, settings.GetAutosavePeriod());
    EXPECT_TRUE(settings.GetLoadPrevData());
}

TEST_F(OptionsPageTest, LogoChoicesFollowTheBoxesAndTheRadioButtons)
{
    settings.SetScreenLogo(L"C:\\Logos\\team.png");
    settings.SetPrinterLogo(L"C:\\Logos\\print.bmp");
    // A snapshot of the logo controls and paths, taken at different moments so that they can be
    // compared after the dialog has closed.
    struct Seen {
        bool useScreen = false, screenBrowse = false, custom = false, printerBrowse = false;
        std::wstring screenPath, printerPath;
    };
    Seen first, afterClicks;
    auto look = [](CConsoleGeneralPP& page, Seen& seen) {
        seen.useScreen = Checked(page.GetUseScreenLogoBox());
        seen.screenBrowse = On(page.GetScreenLogoBrowse());
        seen.custom = Checked(page.GetPrintLogoCustom());
        seen.printerBrowse = On(page.GetPrinterLogoBrowse());
        seen.screenPath = page.GetScreenLogoPath();
        seen.printerPath = page.GetPrinterLogoPath();
    };
    RunDialog(
        [&](CConsoleGeneralPP& page) {
            // Taken before any click, so it shows how the page presents the stored settings: a
            // stored path checks its box and enables its browse button.
            look(page, first);
            Click(page.GetUseScreenLogoBox());   // off: the path goes
            Click(page.GetUseScreenLogoBox());   // on again: it does not come back
            Click(page.GetPrintLogoOff());
            Click(page.GetPrintLogoCustom());    // custom again, without a file
            // Both choices are now selected without a file: the boxes are checked and browsing is
            // possible, but both paths are empty.
            look(page, afterClicks);
        },
        L"&OK");
    EXPECT_TRUE(first.useScreen);
    EXPECT_TRUE(first.screenBrowse);
    EXPECT_TRUE(first.custom);
    EXPECT_TRUE(first.printerBrowse);
    EXPECT_EQ(L"C:\\Logos\\team.png", first.screenPath);
    EXPECT_EQ(L"C:\\Logos\\print.bmp", first.printerPath);
    EXPECT_TRUE(afterClicks.useScreen);
    EXPECT_TRUE(afterClicks.screenBrowse);
    EXPECT_EQ(L"", afterClicks.screenPath);
    EXPECT_TRUE(afterClicks.custom);
    EXPECT_EQ(L"", afterClicks.printerPath);
    // Only the empty paths reach the settings; a checked box without a file amounts to no logo.
    EXPECT_EQ(L"", settings.GetScreenLogo());
    EXPECT_FALSE(settings.GetUseScreenLogoForPrinter());
    EXPECT_EQ(L"", settings.GetPrinterLogo());

    // Reopened: no printing logo, and the browse buttons off.
    Seen reopened;
    bool offChecked = false;
    RunDialog(
        [&](CConsoleGeneralPP& page) {
            look(page, reopened);
            offChecked = Checked(page.GetPrintLogoOff());
        },
        L"Cancel");
    // With no printer logo and no use of the screen logo stored, the page shows the off button,
    // although custom was selected when OK was pressed.
    EXPECT_TRUE(offChecked);
    EXPECT_FALSE(reopened.useScreen);
    EXPECT_FALSE(reopened.screenBrowse);
    EXPECT_FALSE(reopened.printerBrowse);
}

} // namespace
