// The new-project wizard driven page by page with the sheet's buttons,
// typed text and clicks, its warnings answered, and a project made from
// its answers.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ControlText.h"
#include "DialogScript.h"
#include "HostTestSupport.h"
#include "TempFolder.h"
#include "core/AppContext.h"
#include "host/plugins/PluginMgr.h"
#include "host/prefs/PrefsMgr.h"
#include "host/projects/Profiles.h"
#include "host/projects/Project.h"
#include "host/wizard/NewPrjDialog.h"
#include "host/wizard/NewProject.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlListView.h"

namespace {

// Control ids for GetDlgItem, needed to read whether a button can be used. Pressing goes by the
// PSBTN_ codes instead, which the sheet takes whatever the button's id is.
constexpr int kBackButton = 0x3023;
constexpr int kNextButton = 0x3024;
constexpr int kFinishButton = 0x3025;

// Null while the sheet has no current page. The steps compare the result with a page object's
// m_hWnd to learn that a posted button press has taken effect.
HWND CurrentPage(HWND sheet)
{
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// False for a button that is missing, hidden or disabled, so a true result means that the user
// could really click it.
bool ButtonEnabled(HWND sheet, int id)
{
    HWND button = GetDlgItem(sheet, id);
    return button && IsWindowVisible(button) && IsWindowEnabled(button);
}

// Posted rather than sent: a press can open a modal warning box, and a sent message would not
// return until that box was closed, so the step that has to answer it would never get its turn.
void Press(HWND sheet, int button)
{
    PostMessageW(sheet, PSM_PRESSBUTTON, button, 0);
}

// Types the text into the edit as keystrokes (after selecting what is
// there), as a user would.
void Type(CVxlEdit* edit, const std::wstring& text)
{
    // The selection is sent and so is in place before the posted characters arrive. These are
    // handled after the calling step returns, in the order posted; a Press that follows in the
    // same step therefore acts on the finished text.
    HWND window = edit->GetHwnd();
    SendMessageW(window, EM_SETSEL, 0, -1);
    // With the old text selected, one backspace deletes it whole; an empty string would otherwise
    // post nothing and leave the field as it was.
    if (text.empty()) PostMessageW(window, WM_CHAR, VK_BACK, 1);
    for (wchar_t c : text) PostMessageW(window, WM_CHAR, c, 1);
}

void SelectItem(CVxlListView* list, int index)
{
    HWND window = list->GetHwnd();
    // Index -1 addresses every row, so the old selection is cleared before the new one is set. A
    // negative index passed in stops here and leaves nothing selected.
    ListView_SetItemState(window, -1, 0, LVIS_SELECTED);
    if (index >= 0) ListView_SetItemState(window, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Profiles "Circuit" (names "Circuit 1", "Circuit 2", ...) and "Drag"
// ("Drag 01", ...), with a template in Circuit; the stub plug-ins; new
// projects go to a temporary folder that already holds "Circuit 1" and
// "Circuit 2".
class WizardTest : public testing::Test {
protected:
    void SetUp() override
    {
        prefs->SetString(L"DirectoriesPluginsFolder", (TestProgramFolder() + L"\\stubs").c_str());
        prefs->SetString(L"DirectoriesProfileFolder", profiles.Path().c_str());
        prefs->SetString(L"Locale", L"");
        prefs->SetString(L"ProjectFolder", location.Path().c_str());
        // The folder name and the Name attribute differ on purpose: the tests expect "Circuit",
        // the folder, in the summary and in the project file, not "Circuit Racing". PrjDefName is
        // a printf pattern for proposed names: number 3 gives "Circuit 3" here, and number 1 gives
        // "Drag 01" below.
        AddProfile(L"Circuit", "<Profile Name=\"Circuit Racing\" PrjDefName=\"Circuit %i\"/>");
        AddProfile(L"Drag", "<Profile Name=\"Drag Racing\" PrjDefName=\"Drag %02d\"/>");
        CreateDirectoryW(profiles.File(L"Circuit\\Template").c_str(), nullptr);
        profiles.WriteFile(L"Circuit\\Template\\Maths.txt", "maths");
        // With numbers 1 and 2 taken, the first free proposal is "Circuit 3". "Circuit 2" also
        // serves as the existing folder that the wizard has to refuse.
        CreateDirectoryW(location.File(L"Circuit 1").c_str(), nullptr);
        CreateDirectoryW(location.File(L"Circuit 2").c_str(), nullptr);
        // Called once the folder preference and the profile files are in place, so that the
        // profiles are read from this test's folder and not kept from an earlier one.
        ForgetProfileList();
        // A real window to own the wizard: it is passed to Run and RunNewProjectWizard, and
        // FindOwnedDialog finds the running sheet through it.
        owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 500, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the temporary folders and the
        // preferences still exist while the window, the profile list and the plug-in manager go.
        DestroyWindow(owner);
        ForgetProfileList();
        CPluginMgr::Destroy();
    }
    void AddProfile(const std::wstring& folder, const std::string& xml)
    {
        // CreateDirectoryW makes one level at a time, so the profile's folder has to come before
        // its Analysis subfolder.
        CreateDirectoryW(profiles.File(folder).c_str(), nullptr);
        CreateDirectoryW(profiles.File(folder + L"\\Analysis").c_str(), nullptr);
        profiles.WriteFile(folder + L"\\Analysis\\Profile.xml", xml);
    }
    // A step that waits for the warning box with that caption, notes its
    // text and closes it with Enter.
    DialogScript::Step AnswerWarning(const wchar_t* caption, std::vector<std::wstring>& seen)
    {
        // The step keeps a reference to the list and the bare caption pointer, so both must
        // outlive the script; the callers pass string literals. Returning false while no box is
        // found makes the script try the step again. What goes into the list is the caption, which
        // is what the tests compare.
        return [caption, &seen] {
            HWND box = FindThreadWindow(caption);
            if (!box) return false;
            seen.push_back(caption);
            ClickButton(FindChildByText(box, L"OK"));
            return true;
        };
    }

    ContextPrefs prefs;
    TempFolder profiles;
    TempFolder location;
    HWND owner = nullptr;
};

// Walks the wizard forwards and back, noting what it sees in local variables, and checks them
// after Run has returned. The script is built first because Run does not return until the sheet
// closes; its steps work while the sheet is open and refer to the locals declared above it.
TEST_F(WizardTest, PagesValidateProposeNamesAndSummariseTheChoice)
{
    // Long enough that the summary's location runs past the list's width.
    const std::wstring kTyped = L"My Project at the Spa Six Hours with the long wheelbase car";
    CNewPrjDialog wizard;
    // The page objects exist before their windows do, so the steps read m_hWnd afresh and do not
    // keep a handle taken here.
    CNewPrjType& type = wizard.GetTypePage();
    CNewPrjLocation& place = wizard.GetLocationPage();
    HWND sheet = nullptr;
    std::vector<std::wstring> warnings, names, focusNames;
    std::vector<bool> stayed;
    bool welcomeButtons = false, typeButtons = false, summaryButtons = false;
    int profileCount = -1;
    std::vector<std::wstring> summary;
    std::vector<std::wstring> cutValues;
    DialogScript script({
        [&] {
            // The sheet's handle is known only once Run has created it. Until it has a current
            // page the step returns false and is tried again.
            sheet = wizard.m_hWnd;
            if (!sheet || !CurrentPage(sheet)) return false;
            welcomeButtons = ButtonEnabled(sheet, kNextButton) && !IsWindowEnabled(GetDlgItem(sheet, kBackButton));
            Press(sheet, PSBTN_NEXT);
            return true;
        },
        [&] {
            if (CurrentPage(sheet) != type.m_hWnd) return false;
            typeButtons = ButtonEnabled(sheet, kNextButton) && ButtonEnabled(sheet, kBackButton);
            profileCount = ListView_GetItemCount(type.GetList()->GetHwnd());
            Press(sheet, PSBTN_NEXT);   // the first profile, Circuit, is selected
            return true;
        },
        [&] {
            if (CurrentPage(sheet) != place.m_hWnd) return false;
            names.push_back(place.GetNameEdit()->GetText());   // "Circuit 3"
            names.push_back(place.GetDirEdit()->GetText());
            Press(sheet, PSBTN_BACK);
            return true;
        },
        [&] {
            if (CurrentPage(sheet) != type.m_hWnd) return false;
            // Row 1 is Drag. The name has not been typed yet, so changing the profile must replace
            // the proposal "Circuit 3" with "Drag 01".
            SelectItem(type.GetList(), 1);
            Press(sheet, PSBTN_NEXT);
            return true;
        },
        [&] {
            if (CurrentPage(sheet) != place.m_hWnd) return false;
            names.push_back(place.GetNameEdit()->GetText());   // "Drag 01"
            // Only empties the field; Next is pressed in the following step, when the posted
            // backspace has been handled.
            Type(place.GetNameEdit(), L"");
            return true;
        },
        [&] {
            Press(sheet, PSBTN_NEXT);
            return true;
        },
        AnswerWarning(L"Project Name Required", warnings),
        [&] {
            // Noted after the warning is closed: the wizard must still be on the location page,
            // with the focus back in the name field for another try.
            stayed.push_back(CurrentPage(sheet) == place.m_hWnd);
            focusNames.push_back(GetFocus() == place.GetNameEdit()->GetHwnd() ? L"name" : L"elsewhere");
            Type(place.GetNameEdit(), L"Circuit 2");
            return true;
        },
        [&] {
            Press(sheet, PSBTN_NEXT);
            return true;
        },
        AnswerWarning(L"Project Folder Exists.", warnings),
        [&] {
            stayed.push_back(CurrentPage(sheet) == place.m_hWnd);
            Type(place.GetNameEdit(), kTyped);
            return true;
        },
        [&] {
            // Typed: going back and choosing another profile proposes nothing.
            Press(sheet, PSBTN_BACK);
            return true;
        },
        [&] {
            if (CurrentPage(sheet) != type.m_hWnd) return false;
            // Back to Circuit. If the wizard still proposed names, the field would now read
            // "Circuit 3" instead of the typed text.
            SelectItem(type.GetList(), 0);
            Press(sheet, PSBTN_NEXT);
            return true;
        },
        [&] {
            if (CurrentPage(sheet) != place.m_hWnd) return false;
            names.push_back(place.GetNameEdit()->GetText());   // still the typed name
            // The box starts ticked, so one click turns the template off; the summary's "No" and
            // GetUseTemplate() at the end both depend on it.
            ClickButton(place.GetCopyTemplates()->GetHwnd());   // unticked
            Press(sheet, PSBTN_NEXT);
            return true;
        },
        [&] {
            CNewPrjSummary& last = wizard.GetSummaryPage();
            if (CurrentPage(sheet) != last.m_hWnd) return false;
            summaryButtons = ButtonEnabled(sheet, kFinishButton) && ButtonEnabled(sheet, kBackButton);
            HWND list = last.GetList()->GetHwnd();
            // A group's header shows as a row of its own where the list
            // view draws no groups: "[header]".
            for (int i = 0; i < ListView_GetItemCount(list); ++i) {
                const std::wstring property = ListCellText(list, i, 0), value = ListCellText(list, i, 1);
                // A row without a value counts as a header: "Project Type" with an empty second
                // cell becomes "[Project Type]", while "Name" with a value becomes "Name = value".
                summary.push_back(value.empty() ? L"[" + property + L"]" : property + L" = " + value);
                const int needs = static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0,
                                                                reinterpret_cast<LPARAM>(value.c_str())));
                // Both widths are in pixels. The column must be at least 12 wider than the text,
                // or the value is noted as cut; the long typed name makes the location row the
                // hard case.
                if (ListView_GetColumnWidth(list, 1) < needs + 12) cutValues.push_back(value);
            }
            Press(sheet, PSBTN_FINISH);
            return true;
        },
    });
    // Blocks until the script presses Finish, which gives 1; the tests that cancel expect anything
    // but 1.
    const INT_PTR result = wizard.Run(owner);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(1, result);
    EXPECT_TRUE(welcomeButtons);
    EXPECT_TRUE(typeButtons);
    EXPECT_TRUE(summaryButtons);
    EXPECT_EQ(2, profileCount);
    // In the order noted: name and folder on the first visit, the name after choosing Drag, and
    // the typed name after going back to Circuit.
    const std::vector<std::wstring> expectedNames = {L"Circuit 3", location.Path(), L"Drag 01", kTyped};
    EXPECT_EQ(expectedNames, names);
    const std::vector<std::wstring> expectedWarnings = {L"Project Name Required", L"Project Folder Exists."};
    EXPECT_EQ(expectedWarnings, warnings);
    EXPECT_EQ(std::vector<bool>({true, true}), stayed);
    EXPECT_EQ(std::vector<std::wstring>{L"name"}, focusNames);
    const std::vector<std::wstring> expectedSummary = {
        L"[Project Type]", L"Profile Type = Circuit", L"[Project Location]", L"Name = " + kTyped,
        L"Location = " + location.File(kTyped), L"Use Profile Worksheets and Maths = No"};
    EXPECT_EQ(expectedSummary, summary);
    EXPECT_EQ(std::vector<std::wstring>{}, cutValues) << "values the summary shows cut";
    EXPECT_EQ(L"Circuit", type.GetProfileFolder());
    EXPECT_EQ(kTyped, place.GetName());
    EXPECT_EQ(location.Path(), place.GetLocation());
    EXPECT_FALSE(place.GetUseTemplate());
}

// A project name becomes a folder: names the file system refuses, and
// names whose folder leaves no room for the project's own files within
// MAX_PATH (260 with its terminator), are refused.
TEST(ProjectName, IsCheckedAsAFolderName)
{
    const std::wstring location = L"C:\\P";   // "C:\P\" and the name: 5 characters more
    // The less obvious rows: device names are refused in any case and with an extension
    // ("nul.txt", "LPT9.old"), but "COM0" and "com10" are outside COM1 to COM9, and "Console"
    // merely begins like CON. With the 5 characters of the location, 190 makes a folder of 195,
    // the longest accepted; 191 makes 196.
    const struct {
        std::wstring name;
        ProjectNameCheck check;
    } cases[] = {
        {L"Spa 2023", ProjectNameCheck::Fine},
        {L"a:b", ProjectNameCheck::NotAllowed},
        {L"a/b", ProjectNameCheck::NotAllowed},
        {L"a\\b", ProjectNameCheck::NotAllowed},
        {L"a*b", ProjectNameCheck::NotAllowed},
        {L"a?b", ProjectNameCheck::NotAllowed},
        {L"a\"b", ProjectNameCheck::NotAllowed},
        {L"a<b", ProjectNameCheck::NotAllowed},
        {L"a>b", ProjectNameCheck::NotAllowed},
        {L"a|b", ProjectNameCheck::NotAllowed},
        {L"tab\tname", ProjectNameCheck::NotAllowed},
        {L"ends.", ProjectNameCheck::NotAllowed},
        {L"ends ", ProjectNameCheck::NotAllowed},
        {L"CON", ProjectNameCheck::NotAllowed},
        {L"nul.txt", ProjectNameCheck::NotAllowed},
        {L"Com1", ProjectNameCheck::NotAllowed},
        {L"LPT9.old", ProjectNameCheck::NotAllowed},
        {L"COM0", ProjectNameCheck::Fine},
        {L"com10", ProjectNameCheck::Fine},
        {L"Console", ProjectNameCheck::Fine},
        {std::wstring(190, L'x'), ProjectNameCheck::Fine},       // a folder of 195 characters
        {std::wstring(191, L'x'), ProjectNameCheck::TooLong},
        {std::wstring(240, L'x'), ProjectNameCheck::TooLong},
    };
    // The name is narrowed character by character for the failure message, which works because the
    // names in the table are plain ASCII.
    for (const auto& c : cases)
        EXPECT_EQ(c.check, CheckProjectName(location, c.name)) << std::string(c.name.begin(), c.name.end());
}

// The wizard refuses such names where they are typed, and nothing is
// written; the proposed name is selected, so that typing replaces it.
TEST_F(WizardTest, RefusesNamesThatMakeNoFolderAndWritesNothing)
{
    CNewPrjDialog wizard;
    CNewPrjLocation& place = wizard.GetLocationPage();
    HWND sheet = nullptr;
    std::vector<std::wstring> warnings;
    std::wstring typedOverProposal;
    bool stayed = true;
    auto typeAndGoOn = [&](const std::wstring& name) -> DialogScript::Step {
        // The name is captured by value because the parameter is gone when the step runs; the rest
        // are the test's own variables and are captured by reference. Typing and pressing can
        // share a step since both are posted and handled in that order.
        return [&, name] {
            // Once false it stays false, so a single check at the end covers every attempt.
            stayed = stayed && CurrentPage(sheet) == place.m_hWnd;
            Type(place.GetNameEdit(), name);
            Press(sheet, PSBTN_NEXT);
            return true;
        };
    };
    // The names of 240 and 225 characters are each longer than the 195 allowed for the whole
    // folder, so they are too long wherever the temporary folder lies.
    DialogScript script({
        [&] {
            sheet = wizard.m_hWnd;
            if (!sheet || !CurrentPage(sheet)) return false;
            Press(sheet, PSBTN_NEXT);
            return true;
        },
        [&] {
            Press(sheet, PSBTN_NEXT);   // Circuit
            return true;
        },
        [&] {
            if (CurrentPage(sheet) != place.m_hWnd) return false;
            // Typed as it comes, without selecting first.
            PostMessageW(GetFocus(), WM_CHAR, L'Q', 1);
            return true;
        },
        [&] {
            // Read one step later, when the posted key has been handled. A selected proposal
            // leaves just "Q"; an unselected one would leave the key added to "Circuit 3".
            typedOverProposal = place.GetNameEdit()->GetText();
            return true;
        },
        typeAndGoOn(std::wstring(240, L'x')),
        AnswerWarning(L"Project Name Too Long", warnings),
        typeAndGoOn(std::wstring(225, L'y')),
        AnswerWarning(L"Project Name Too Long", warnings),
        typeAndGoOn(L"Spa: day 1"),
        AnswerWarning(L"Project Name Not Allowed", warnings),
        [&] {
            stayed = stayed && CurrentPage(sheet) == place.m_hWnd;
            Press(sheet, PSBTN_CANCEL);
            return true;
        },
    });
    EXPECT_NE(1, wizard.Run(owner));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(L"Q", typedOverProposal);
    EXPECT_EQ((std::vector<std::wstring>{L"Project Name Too Long", L"Project Name Too Long", L"Project Name Not Allowed"}),
              warnings);
    EXPECT_TRUE(stayed);
    std::vector<std::wstring> left;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(location.File(L"*").c_str(), &found);
    // A failed search skips the loop, leaving the list empty, and the comparison below then fails.
    // The "." and ".." entries are dropped.
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found))
        if (wcscmp(found.cFileName, L".") && wcscmp(found.cFileName, L"..")) left.push_back(found.cFileName);
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    // FindNextFileW promises no order, so the names are sorted before they are compared with the
    // two folders from SetUp.
    std::sort(left.begin(), left.end());
    EXPECT_EQ((std::vector<std::wstring>{L"Circuit 1", L"Circuit 2"}), left);
}

TEST_F(WizardTest, WithoutProfilesOnlyCancelLeaves)
{
    // This folder is never created, so no profile can be found. The list has to be forgotten again
    // because SetUp did so while the preference still named the good folder.
    prefs->SetString(L"DirectoriesProfileFolder", profiles.File(L"Missing").c_str());
    ForgetProfileList();
    CNewPrjDialog wizard;
    HWND sheet = nullptr;
    std::vector<std::wstring> warnings;
    bool stayed = false;
    DialogScript script({
        [&] {
            sheet = wizard.m_hWnd;
            if (!sheet || !CurrentPage(sheet)) return false;
            Press(sheet, PSBTN_NEXT);
            return true;
        },
        [&] {
            if (CurrentPage(sheet) != wizard.GetTypePage().m_hWnd) return false;
            // Nothing can be selected in the empty list, so Next must bring the warning and leave
            // the type page showing.
            Press(sheet, PSBTN_NEXT);
            return true;
        },
        AnswerWarning(L"Profile Type Required", warnings),
        [&] {
            stayed = CurrentPage(sheet) == wizard.GetTypePage().m_hWnd;
            Press(sheet, PSBTN_CANCEL);
            return true;
        },
    });
    EXPECT_NE(1, wizard.Run(owner));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(std::vector<std::wstring>{L"Profile Type Required"}, warnings);
    EXPECT_TRUE(stayed);
}

// Goes through the command itself instead of a wizard object, accepting each proposal, and then
// checks the files on disk.
TEST_F(WizardTest, TheNewProjectCommandMakesTheProjectTheWizardDescribes)
{
    HWND sheet = nullptr;
    DialogScript script({
        [&] {
            // The wizard lives inside RunNewProjectWizard, so its window has to be found through
            // the owner.
            sheet = FindOwnedDialog(owner);
            if (!sheet || !CurrentPage(sheet)) return false;
            Press(sheet, PSBTN_NEXT);
            return true;
        },
        [&] {
            Press(sheet, PSBTN_NEXT);   // Circuit
            return true;
        },
        [&] {
            Press(sheet, PSBTN_NEXT);   // "Circuit 3", with the template
            return true;
        },
        [&] {
            Press(sheet, PSBTN_FINISH);
            return true;
        },
    }, 250);
    tstring file, error;
    ASSERT_TRUE(RunNewProjectWizard(owner, file, error)) << static_cast<const std::wstring&>(error);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(location.File(L"Circuit 3\\Project.vxlprj"), file);
    // Compared byte for byte, so indentation, attribute order and line ends count too. With no
    // project file in the template, both stub plug-ins get a session, A before B.
    EXPECT_EQ("<?xml version=\"1.0\"?>\n"
              "<Project Version=\"101\" Name=\"Circuit 3\" Profile=\"Circuit\">\n"
              "  <Sessions>\n"
              "    <Session Name=\"Vexlo.StubA\" XRef=\"Vexlo.StubA.session\" Plugin=\"Vexlo.StubA\"/>\n"
              "    <Session Name=\"Vexlo.StubB\" XRef=\"Vexlo.StubB.session\" Plugin=\"Vexlo.StubB\"/>\n"
              "  </Sessions>\n"
              "</Project>\n",
              ReadFileBytes(file));
    // The template's file lands directly in the project folder, not in a Template subfolder.
    EXPECT_EQ("maths", ReadFileBytes(location.File(L"Circuit 3\\Maths.txt")));
    EXPECT_EQ("stub-session Vexlo.StubA", ReadFileBytes(location.File(L"Circuit 3\\Vexlo.StubA.session")));

    // Cancelled: nothing made, no message.
    DialogScript cancel({[&] {
        HWND running = FindOwnedDialog(owner);
        if (!running) return false;
        Press(running, PSBTN_CANCEL);
        return true;
    }});
    EXPECT_FALSE(RunNewProjectWizard(owner, file, error));
    // The empty text is what tells a cancelled wizard from a failed one, since both return false.
    EXPECT_TRUE(error.empty());
}

TEST_F(WizardTest, ANewProjectStartsWithTheTemplatesSessionsOrFreshOnes)
{
    // This template brings its own project file, which lists StubB alone and is named "T".
    profiles.WriteFile(L"Circuit\\Template\\Project.vxlprj",
                       "<Project Version=\"101\" Name=\"T\" Profile=\"Circuit\"><Sessions>"
                       "<Session Name=\"B\" XRef=\"Vexlo.StubB.session\" Plugin=\"Vexlo.StubB\"/>"
                       "</Sessions></Project>");
    // The members are profile folder, project name, location and whether to use the template.
    CNewProjectChoice withTemplate{L"Circuit", L"Templated", location.Path(), true};
    tstring error;
    auto project = CreateNewProject(withTemplate, error);
    ASSERT_TRUE(project) << static_cast<const std::wstring&>(error);
    // One session, taken from the template's file, where a fresh project would have two; the name
    // is the chosen one and not the template's "T".
    ASSERT_EQ(1, project->GetProxyCount());
    EXPECT_EQ(L"Templated", project->GetName());

    CNewProjectChoice fresh{L"Circuit", L"Fresh", location.Path(), false};
    auto second = CreateNewProject(fresh, error);
    ASSERT_TRUE(second);
    // Without the template its project file is ignored, so both stub plug-ins count again, and
    // Maths.txt is not copied.
    EXPECT_EQ(2, second->GetProxyCount());
    EXPECT_FALSE(tpath(location.File(L"Fresh\\Maths.txt")).Exists());

    // A location that cannot hold the folder: the reason comes back.
    const std::wstring blocker = location.WriteFile(L"Blocker", "a file");
    CNewProjectChoice blocked{L"Circuit", L"Inside", blocker, false};
    EXPECT_FALSE(CreateNewProject(blocked, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
