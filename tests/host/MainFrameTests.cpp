// The main frame for real: its window, menus, keys, panes and Messages
// window; projects made, opened, saved and closed through it with the stub
// plug-ins; its placement and settings in the registry.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "DialogScript.h"
#include "HostTestSupport.h"
#include "MenuItems.h"
#include "MessagePump.h"
#include "TempFolder.h"
#include "core/AppContext.h"
#include "frame/commandbar/VxlCommandBarWindow.h"
#include "interfaces/window/IVxlDockWindow.h"
#include "frame/rebar/VxlReBar.h"
#include "frame/statusbar/VxlStatusBar.h"
#include "host/app/Services.h"
#include "host/log/UILogger.h"
#include "host/mainframe/ConsoleMainFrame.h"
#include "host/plugins/PluginMgr.h"
#include "host/projects/PrjSessionProxy.h"
#include "host/projects/Profiles.h"
#include "host/startpage/PrjView.h"
#include "ui/controls/VxlImage.h"
#include "ui/controls/VxlView.h"
#include "ui/menus/VxlMenuBar.h"
#include "ui/menus/VxlMenuItem.h"

namespace {

// Drives the real main frame window in-process: a fixture sets up the services, the stub plug-ins
// and temporary folders, and each test starts a frame on top of them. Input reaches the frame as
// commands, as calls to its methods or as window messages, and the outcome is read back from
// window texts, project files, the registry and the stubs' log. Modal questions block the thread
// that runs the test, so whatever answers them (hooks, a timer or a dialog script) must be in
// place before the action that raises them. Several tests delete a project file first, so that its
// reappearance proves a save.
std::wstring WindowText(HWND hwnd)
{
    // The text is cut at 511 characters, since the buffer also holds the terminator. A window
    // without text gives an empty string, because the buffer starts zeroed.
    wchar_t text[512] = {};
    GetWindowTextW(hwnd, text, 512);
    return text;
}

// Answers the message boxes the code under test shows on this thread: each
// box's caption and text are kept, and it is closed with the button given.
class MessageBoxes {
public:
    // Works while the code under test is blocked inside a message box: the timer belongs to the
    // thread and not to a window, so the box's own modal loop dispatches its ticks. Create the
    // object before the call that shows the box, and keep one alive at a time, since the newest
    // takes over s_current.
    explicit MessageBoxes(int button = IDOK) : m_button(button)
    {
        s_current = this;
        m_timer = SetTimer(nullptr, 0, 50, &MessageBoxes::Tick);
    }
    // The timer goes first. A tick already in the queue may still be dispatched afterwards, and
    // then finds s_current null and does nothing.
    ~MessageBoxes()
    {
        KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    std::vector<std::pair<std::wstring, std::wstring>> shown;   // caption, text

private:
    // Called by EnumWindows for each top-level window. It returns TRUE in every case so that the
    // enumeration goes on and several boxes can be answered in one tick.
    static BOOL CALLBACK Visit(HWND hwnd, LPARAM)
    {
        wchar_t className[16] = {};
        GetClassNameW(hwnd, className, 16);
        DWORD process = 0;
        GetWindowThreadProcessId(hwnd, &process);
        // Message boxes share the system's dialog class with other dialogs, and other processes
        // have such windows too, so class, process and visibility must all match.
        if (process != GetCurrentProcessId() || wcscmp(className, L"#32770") != 0 || !IsWindowVisible(hwnd))
            return TRUE;
        wchar_t text[1024] = {};
        // A message box keeps its text in the control with the id 0xFFFF. A dialog without such a
        // control leaves the buffer empty and is passed over by the next test.
        GetDlgItemTextW(hwnd, 0xFFFF, text, 1024);
        // Another dialog (a question of the program's own) is no message box.
        if (!text[0]) return TRUE;
        // Caption and text are kept before the box is told to close, as neither can be read once
        // the window is gone.
        s_current->shown.emplace_back(WindowText(hwnd), text);
        // Posted rather than sent, so the enumeration finishes before the box goes away. Posted
        // messages are fetched ahead of timer messages, so the box has its answer before the next
        // tick and is listed once.
        PostMessageW(hwnd, WM_COMMAND, s_current->m_button, 0);
        return TRUE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (s_current) EnumWindows(&MessageBoxes::Visit, 0);
    }

    // The Win32 callbacks are plain functions without an object, so they find the active instance
    // here.
    static inline MessageBoxes* s_current = nullptr;
    int m_button;
    // The id that SetTimer chose. For a timer without a window the id passed in is ignored, so
    // KillTimer needs this one.
    UINT_PTR m_timer = 0;
};

// Splits at line feeds and drops them; a last line without one still counts. The file is read
// afresh at each call, so a test calls this again after each action whose log lines it wants to
// see.
std::vector<std::string> LogLines(const std::wstring& path)
{
    std::vector<std::string> lines;
    std::istringstream stream(ReadFileBytes(path));
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Compares whole lines, so "Vexlo.StubA idle" is not found inside a longer line.
bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Relative to HKEY_CURRENT_USER. Tests go to this key directly, either to plant values before a
// frame starts or to prove that a setting reached the registry and not just memory.
const wchar_t* kConsoleKey = L"SOFTWARE\\Vexlo\\Orrel\\1.0";

// The services as the program makes them, the stub plug-ins (Vexlo.StubA,
// then Vexlo.StubB) and a frame with a window, as the program starts it.
class MainFrameTest : public testing::Test {
protected:
    // The order matters: the stub log's path is in the environment before a frame can load the
    // plug-ins, and the folders are set as preferences after the services that hold them exist. No
    // frame is made here, so a test can still change preferences or the registry before Start.
    void SetUp() override
    {
        SetEnvironmentVariableW(L"VEXLO_STUB_LOG", stubLog.c_str());
        ASSERT_TRUE(CreateServices(L""));
        IPrefsMgr* prefs = GetAppContext()->GetPrefsMgr();
        prefs->SetString(L"DirectoriesPluginsFolder", (TestProgramFolder() + L"\\stubs").c_str());
        prefs->SetString(L"DirectoriesProfileFolder", profiles.Path().c_str());
    }
    // Takes things down in the reverse order of their use: the frame with its project, then the
    // messages its destruction left in the queue, then the plug-ins whose sessions the project
    // used, and the services last. Passing null removes the variable from the environment.
    void TearDown() override
    {
        frame.reset();
        PumpUntilQuiet();
        CPluginMgr::Destroy();
        ReleaseServices();
        SetEnvironmentVariableW(L"VEXLO_STUB_LOG", nullptr);
    }

    // The wizard answers with the next choice when one is set, else it is
    // cancelled.
    CMainFrameHooks Hooks()
    {
        // The hooks capture the fixture and must not outlive it. They hold as long as the frame
        // does, which TearDown destroys while the fixture is still whole.
        CMainFrameHooks hooks;
        // With realWizard the hook stays empty and the frame falls back to the program's own
        // wizard. The flag is read when the hooks are built, so it must be set before Start.
        if (!realWizard) hooks.runNewProjectWizard = [this](HWND, CNewProjectChoice& choice) {
            ++wizardRuns;
            // An empty name stands for Cancel. That is what happens at a first start, when no test
            // has chosen anything yet, and the run is counted all the same.
            if (nextChoice.name.empty()) return false;
            choice = nextChoice;
            // A choice serves one run. Without this reset a later wizard run would silently make
            // the same project again instead of being cancelled.
            nextChoice = CNewProjectChoice{};
            return true;
        };
        hooks.askSaveOrDiscard = [this](HWND, bool withCancel) {
            questions.push_back(withCancel);
            return saveAnswer;
        };
        return hooks;
    }
    // Follows the program's start: window, settings, placement, logos, then the messages these
    // steps left behind. It uses EXPECT because gtest's ASSERT macros need a function that returns
    // nothing. The new frame is built before the old one is released, so a test that starts again
    // must reset the frame itself first.
    CConsoleMainFrame& Start()
    {
        frame = std::make_unique<CConsoleMainFrame>(Hooks());
        frame->m_label.Assign(4001);
        EXPECT_TRUE(frame->Create());
        frame->LoadSettings();
        frame->RestorePlacement();
        frame->LoadLogo();
        PumpUntilQuiet();
        return *frame;
    }
    // Prepares the wizard hook's next answer and makes nothing yet; the New Project command, 4501,
    // consumes it. For the name "Fresh" the project file becomes Fresh\Project.vxlprj in the
    // projects folder, the path that ProjectFile returns.
    void ChooseNewProject(const std::wstring& name)
    {
        nextChoice.location = projects.Path();
        nextChoice.name = name;
        nextChoice.profileFolder = L"Circuit";
        nextChoice.useTemplate = false;
    }
    std::wstring ProjectFile(const std::wstring& name) const { return projects.File(name + L"\\Project.vxlprj"); }
    bool Run(int commandId) { return frame->ExecuteAction(commandId); }
    IVxlAction* Action(int commandId) { return frame->GetActions()->FindAction(commandId); }

    TempFolder scratch;
    // Its initializer uses scratch, and members are initialized in the order of declaration, so
    // scratch has to stay above it.
    std::wstring stubLog = scratch.File(L"stub.log");
    CleanPreferenceKeys clean;
    TempFolder profiles;
    TempFolder projects;
    // Declared after the folders, so that even without TearDown it would be destroyed before them.
    std::unique_ptr<CConsoleMainFrame> frame;
    CNewProjectChoice nextChoice;
    int wizardRuns = 0;
    bool realWizard = false;   // the program's own wizard instead of nextChoice
    // One entry for each save question asked, true where Cancel was offered. Both the number and
    // the values are checked, so a test clears it before the action it looks at.
    std::vector<bool> questions;
    // Read when the question is asked, not when the hooks are built, so a test may change it
    // between two closings of the same frame.
    int saveAnswer = kSaveQuestionSave;
};

// The entries of a popup as the user sees them: labels, "-" for separators
// and ">label" for sub-menus.
std::vector<std::wstring> Entries(HMENU menu)
{
    return MenuEntries(menu, false);
}

} // namespace

// Checks the frame before any project is open: title, view, the order of the bands, the widths of
// the panes and the smallest size. The sizes are read from the controls themselves, so a layout
// that exists only in the wrapper objects would fail.
TEST_F(MainFrameTest, ShowsTitleBarsPanesAndLogosAndKeepsItsMinimumSize)
{
    CConsoleMainFrame& f = Start();
    ASSERT_TRUE(f.GetHwnd());
    EXPECT_EQ(L"Vexlo Orrel Qor", WindowText(f.GetHwnd()));
    EXPECT_TRUE(IsWindowVisible(f.GetHwnd()));
    EXPECT_EQ(f.GetHwnd(), GetAppContext()->GetMainWindow());
    EXPECT_EQ(static_cast<IConsole*>(&f), GetAppContext()->GetMainFrame());
    EXPECT_EQ(f.GetStartPage(), f.GetView()) << "the start page while no project is open";

    // Bands in order, each with its window.
    CVxlReBar* rebar = f.GetReBar();
    ASSERT_EQ(4, rebar->GetBandCount());
    const char* bands[] = {"menu", "clogo", "logo", "project"};
    // The table's position is the expected band index, so the names must stay in the order in
    // which the bands stand in the rebar.
    for (int i = 0; i < 4; ++i) {
        IVxlReBarBand* band = rebar->FindBand(bands[i]);
        EXPECT_EQ(i, band->GetIndex()) << bands[i];
        ASSERT_TRUE(band->GetChild()) << bands[i];
        EXPECT_TRUE(band->GetChild()->GetHwnd()) << bands[i];
    }
    // The project tool bar starts the second row, below the menu bar.
    EXPECT_TRUE(rebar->FindBand("project")->GetBreak());
    RECT menuBand{}, projectBand{};
    SendMessageW(rebar->GetHwnd(), RB_GETRECT, 0, reinterpret_cast<LPARAM>(&menuBand));
    SendMessageW(rebar->GetHwnd(), RB_GETRECT, 3, reinterpret_cast<LPARAM>(&projectBand));
    EXPECT_GE(projectBand.top, menuBand.bottom);
    // The product logo is the program's bitmap; no screen logo is set.
    EXPECT_EQ(96, f.GetLogoImage()->GetPicture().GetWidth());
    EXPECT_EQ(24, f.GetLogoImage()->GetPicture().GetHeight());
    EXPECT_TRUE(f.GetScreenLogoImage()->GetPicture().IsEmpty());

    // Five panes sharing what is left after their widths 5 : 2 : 5 : 1 : 1.
    CVxlStatusBar* status = f.GetStatusBar();
    ASSERT_EQ(5, status->GetPaneCount());
    int rights[5] = {};
    ASSERT_EQ(5, SendMessageW(status->GetHwnd(), SB_GETPARTS, 5, reinterpret_cast<LPARAM>(rights)));
    RECT client{};
    GetClientRect(status->GetHwnd(), &client);
    // 211 pixels are fixed, and the rest is shared in 14 parts. With a client width of 1051, 840
    // are left, one part is 60, and the panes become 301, 150, 380, 70 and 150 wide, which adds up
    // to 1051 again.
    const double left = client.right - (1 + 30 + 80 + 10 + 90);
    const double expected[5] = {1 + left * 5 / 14, 30 + left * 2 / 14, 80 + left * 5 / 14, 10 + left / 14,
                                90 + left / 14};
    double edge = 0;
    for (int i = 0; i < 5; ++i) {
        // SB_GETPARTS reports right edges and not widths, so the widths are summed on the way:
        // 301, 451, 831 and so on in the example above.
        edge += expected[i];
        // A right edge of -1 means that the part reaches to the end of the bar, so there is no
        // number to compare.
        if (rights[i] != -1) {
            EXPECT_NEAR(edge, rights[i], 5.0) << "part " << i;
        }
    }
    // Selecting in a menu clears the info pane.
    status->FindPane("info")->SetText(L"Ready");
    SendMessageW(f.GetHwnd(), WM_MENUSELECT, 0, 0);
    // Starts as "x", so that a message that wrote nothing cannot pass for an empty pane.
    wchar_t info[32] = L"x";
    SendMessageW(status->GetHwnd(), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(info));
    EXPECT_STREQ(L"", info);

    // The window is never tracked smaller than 640 x 480.
    MINMAXINFO limits{};
    // The structure starts zeroed and the message is sent directly, so the two limits checked next
    // must have been filled in by the window while handling it.
    SendMessageW(f.GetHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(640, limits.ptMinTrackSize.x);
    EXPECT_EQ(480, limits.ptMinTrackSize.y);
    // A programmatic resize goes below the limit on purpose: the minimum must hold here too and
    // not only while the user drags the border.
    SetWindowPos(f.GetHwnd(), nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOMOVE);
    RECT window{};
    GetWindowRect(f.GetHwnd(), &window);
    EXPECT_GE(window.right - window.left, 640);
    EXPECT_GE(window.bottom - window.top, 480);
}

// Compares the menus, the action table and the keys with fixed expectations. The last part sends
// key messages through PreTranslateMessage, the way the message loop offers them to the frame
// before dispatching.
TEST_F(MainFrameTest, MenusCarryTheHostsCommandsAndKeys)
{
    CConsoleMainFrame& f = Start();
    CVxlMenuBar* bar = f.GetCommandBar()->GetMenuBar();
    ASSERT_TRUE(bar);
    ASSERT_EQ(3, bar->GetItemCount());
    const wchar_t* tops[] = {L"&File", L"&Tools", L"&Help"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tops[i], std::wstring(bar->GetItem(i)->GetText()));
    const auto popup = [&](int index) {
        CVxlPopupMenu* menu = bar->GetItem(index)->AsPopupMenu();
        // The native menu may not exist until the popup is attached, and the entries are read from
        // the native handle.
        if (!menu->GetHandle()) menu->Attach();
        return menu;
    };
    using Labels = std::vector<std::wstring>;
    CVxlPopupMenu* file = popup(0);
    EXPECT_EQ((Labels{L"&Save Project", L">Pro&ject", L"-", L"E&xit"}), Entries(file->GetHandle()));
    // The Project popup is brought up to date when it opens. The test opens no menu, so it makes
    // that call itself before reading the entries.
    f.OnProjectMenuPopup();
    EXPECT_EQ((Labels{L"&New Project...", L"&Open Project...", L"-", L"&Close Project"}),
              Entries(f.GetProjectMenu()->GetHandle()));
    EXPECT_EQ((Labels{L"&Options..."}), Entries(popup(1)->GetHandle()));
    EXPECT_EQ((Labels{L"Help &Topics...", L"View &Demo Video...", L"-", L"&Release Notes...", L"-",
                      L"Send &Feedback...", L"Send &Error Report...", L"-", L"&About Vexlo Orrel Qor..."}),
              Entries(popup(2)->GetHandle()));

    // Tool-tip texts follow the label; the project commands wait for a project.
    struct ActionCase {
        // Label and tool-tip text are one string, split by a line feed; the help commands in the
        // table have no second half. The enabled column holds for a frame without a project.
        int id;
        const wchar_t* label;
        bool enabled;
    };
    const ActionCase actions[] = {
        {4507, L"E&xit\nExit the application", true},
        {4501, L"&New Project...\nCreate a new Project", true},
        {4502, L"&Open Project...\nOpen an existing Project", true},
        {4505, L"&Close Project\nClose the current Project", false},
        {4503, L"&Save Project\nSave all open documents and settings for the Project", false},
        {4504, L"Save Project As...\nSave the Project with a different name", false},
        {4542, L"Messages\nView any application log messages", true},
        {4560, L"&Options...\nEdit applicatoin options", true},
        // No help file and no release notes beside the test program.
        {4570, L"Help &Topics...", false},
        {4571, L"&Release Notes...", false},
        {4572, L"&About Vexlo Orrel Qor...", true},
    };
    for (const ActionCase& c : actions) {
        IVxlAction* action = Action(c.id);
        ASSERT_TRUE(action) << c.id;
        EXPECT_STREQ(c.label, action->GetLabel()) << c.id;
        EXPECT_EQ(c.enabled, action->IsEnabled()) << c.id;
    }
    EXPECT_EQ(VK_F1, Action(4570)->GetKey());
    // FVIRTKEY alone means the bare key, without Ctrl, Shift or Alt.
    EXPECT_EQ(FVIRTKEY, Action(4570)->GetModifiers());

    // Ctrl+S through the message filter: nothing to save without a project,
    // the project saved once one is open.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The high bit marks a key as held down. This changes the key state of this thread only, which
    // is where the accelerator handling looks, so no real key press is needed.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    const auto pressCtrlS = [&] {
        MSG message{f.GetHwnd(), WM_KEYDOWN, 'S', 0, 0, {}};
        return f.PreTranslateMessage(&message);
    };
    pressCtrlS();
    ChooseNewProject(L"Keys");
    ASSERT_TRUE(Run(4501));
    ASSERT_TRUE(f.GetProject());
    // Making the project already saved it. With the file gone, finding it again below can only
    // come from Ctrl+S.
    DeleteFileW(ProjectFile(L"Keys").c_str());
    EXPECT_TRUE(pressCtrlS());
    // Ctrl must be released again, or the F1 test below would be Ctrl+F1 and later tests on this
    // thread would inherit the held key.
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_TRUE(GetFileAttributesW(ProjectFile(L"Keys").c_str()) != INVALID_FILE_ATTRIBUTES)
        << "Ctrl+S saved the project";
    // F1 is the help command's key; without a help file it goes on to the
    // window with the focus.
    MSG f1{f.GetHwnd(), WM_KEYDOWN, VK_F1, 0, 0, {}};
    EXPECT_FALSE(f.PreTranslateMessage(&f1));
}

// The program's own wizard behind the first start's New Project: Finish
// makes, saves and opens the project it proposed.
TEST_F(MainFrameTest, AFirstStartRunsTheWizardAndOpensTheProjectItMakes)
{
    // A profile is a folder with Analysis\Profile.xml inside. The file's PrjDefName "Circuit %i"
    // becomes the proposed name "Circuit 1" when no such project exists yet, and that is the name
    // the title and the file are checked for.
    CreateDirectoryW(profiles.File(L"Circuit").c_str(), nullptr);
    CreateDirectoryW(profiles.File(L"Circuit\\Analysis").c_str(), nullptr);
    profiles.WriteFile(L"Circuit\\Analysis\\Profile.xml", "<Profile Name=\"Circuit Racing\" PrjDefName=\"Circuit %i\"/>");
    IPrefsMgr* prefs = GetAppContext()->GetPrefsMgr();
    prefs->SetString(L"ProjectFolder", projects.Path().c_str());
    prefs->SetString(L"Locale", L"");
    ForgetProfileList();
    realWizard = true;
    HWND sheet = nullptr;
    // Posted, so that the script's step returns before the sheet acts on the button. A sent Finish
    // would close the wizard from inside the step.
    const auto press = [&](int button) {
        PostMessageW(sheet, PSM_PRESSBUTTON, button, 0);
        return true;
    };
    // The script must be running before Start, because the wizard is modal and Start does not
    // return until it is finished. A step that returns false has not found its window yet and is
    // tried again.
    DialogScript script({
        [&] {
            sheet = FindOwnedDialog(nullptr);
            // The sheet's window can exist before its page does, so the step waits for a current
            // page before it presses Next.
            if (!sheet || !SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)) return false;
            return press(PSBTN_NEXT);
        },
        [&] { return press(PSBTN_NEXT); },   // the Circuit profile
        [&] { return press(PSBTN_NEXT); },   // "Circuit 1"
        [&] { return press(PSBTN_FINISH); },
    }, 250);
    CConsoleMainFrame& f = Start();
    EXPECT_TRUE(script.Finished());
    ASSERT_TRUE(f.GetProject());
    EXPECT_EQ(L"Vexlo Orrel Qor [Circuit 1]", WindowText(f.GetHwnd()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(ProjectFile(L"Circuit 1").c_str()));
    ForgetProfileList();
}

// Follows one project through its whole life, each stage building on the one before: made, used,
// closed, reopened from the menu, and refused when it is opened a second time.
TEST_F(MainFrameTest, ANewProjectIsSavedShownInTheTitleClosedAndReopenedFromTheRecentList)
{
    CConsoleMainFrame& f = Start();
    EXPECT_EQ(1, wizardRuns) << "a first start without recent projects offers a new project";
    EXPECT_FALSE(f.GetProject());

    ChooseNewProject(L"Fresh");
    ASSERT_TRUE(Run(4501));
    ASSERT_TRUE(f.GetProject());
    EXPECT_EQ(L"Vexlo Orrel Qor [Fresh]", WindowText(f.GetHwnd()));
    // The whole file is compared byte for byte, so the order of attributes, the indentation and
    // the order of the sessions are part of the format. The sessions stand in the order of the
    // plug-ins.
    EXPECT_EQ("<?xml version=\"1.0\"?>\n"
              "<Project Version=\"101\" Name=\"Fresh\" Profile=\"Circuit\">\n"
              "  <Sessions>\n"
              "    <Session Name=\"Vexlo.StubA\" XRef=\"Vexlo.StubA.session\" Plugin=\"Vexlo.StubA\"/>\n"
              "    <Session Name=\"Vexlo.StubB\" XRef=\"Vexlo.StubB.session\" Plugin=\"Vexlo.StubB\"/>\n"
              "  </Sessions>\n"
              "</Project>\n",
              ReadFileBytes(ProjectFile(L"Fresh")));
    for (int id : {4503, 4504, 4505}) EXPECT_TRUE(Action(id)->IsEnabled()) << id;
    // The first session becomes the active one without being asked. The checks below rely on it
    // when they expect idle time, keys and options at Vexlo.StubA.
    EXPECT_EQ(f.GetProject()->GetActiveSession(), f.GetProject()->GetProxy(0)->GetSession());

    // Idle time and keys go to the active session (Vexlo.StubA).
    f.OnIdle(4);
    // An ordinary key that belongs to no command. The missing line for Vexlo.StubB shows that the
    // frame does not offer it to every session.
    MSG key{f.GetHwnd(), WM_KEYDOWN, 'Q', 0, 0, {}};
    f.PreTranslateMessage(&key);
    auto lines = LogLines(stubLog);
    EXPECT_TRUE(Contains(lines, "Vexlo.StubA idle"));
    EXPECT_TRUE(Contains(lines, "Vexlo.StubA key-down"));
    EXPECT_FALSE(Contains(lines, "Vexlo.StubB key-down"));

    // Options, from the command or a double click on the screen logo, are
    // the active session's own.
    ASSERT_TRUE(Run(4560));
    SendMessageW(f.GetScreenLogoImage()->GetHwnd(), WM_LBUTTONDBLCLK, 0, 0);
    lines = LogLines(stubLog);
    // Two lines, one from the command and one from the double click. A count is needed because a
    // mere search would pass with either of them missing.
    EXPECT_EQ(2, std::count(lines.begin(), lines.end(), "Vexlo.StubA options"));

    // Closing saves (SaveOnExit is on by default) and shows the start page.
    DeleteFileW(ProjectFile(L"Fresh").c_str());
    // No question may come up on this path, as the empty list below confirms: with SaveOnExit on,
    // the frame saves and closes by itself.
    ASSERT_TRUE(Run(4505));
    EXPECT_FALSE(f.GetProject());
    EXPECT_EQ(f.GetStartPage(), f.GetView());
    EXPECT_EQ(L"Vexlo Orrel Qor", WindowText(f.GetHwnd()));
    EXPECT_TRUE(questions.empty());
    EXPECT_NE("", ReadFileBytes(ProjectFile(L"Fresh")));
    for (int id : {4503, 4504, 4505}) EXPECT_FALSE(Action(id)->IsEnabled()) << id;

    // The recent item in the Project popup reopens it.
    f.OnProjectMenuPopup();
    CVxlPopupMenu* menu = f.GetProjectMenu();
    // The popup's own count leaves out the separators: four items here against the six entries
    // that the native menu shows below. The recent project therefore has index 3, right after New,
    // Open and Close.
    ASSERT_EQ(4, menu->GetItemCount());
    CVxlMenuItem* recent = menu->GetItem(3)->AsMenuItem();
    ASSERT_TRUE(recent);
    EXPECT_EQ(L"&1 Fresh", std::wstring(recent->GetText()));
    EXPECT_EQ(4520, recent->GetCommandId());
    EXPECT_EQ((std::vector<std::wstring>{L"&New Project...", L"&Open Project...", L"-", L"&Close Project", L"-",
                                         L"&1 Fresh"}),
              Entries(menu->GetHandle()));
    int result = 0;
    // Goes through the command bar, as a click in the menu would. Recent items take their command
    // ids from 4520 upwards, in the order of the list.
    EXPECT_TRUE(f.GetCommandBar()->ExecuteCommand(4520, &result, nullptr));
    ASSERT_TRUE(f.GetProject());
    EXPECT_EQ(L"Vexlo Orrel Qor [Fresh]", WindowText(f.GetHwnd()));
    EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, (std::wstring(kConsoleKey) + L"\\Recent Files\\0").c_str(), L"Path"));

    // The same project again, spelt in other letters, is refused.
    {
        MessageBoxes boxes;
        std::wstring upper = ProjectFile(L"Fresh");
        // Windows file names ignore case, so this spelling names the same file, and a plain
        // comparison of the strings would miss it.
        for (wchar_t& c : upper) c = towupper(c);
        EXPECT_FALSE(f.OpenProject(upper));
        ASSERT_EQ(1u, boxes.shown.size());
        EXPECT_EQ(L"Project In Use", boxes.shown[0].first);
        EXPECT_EQ(L"The selected Project is already open.", boxes.shown[0].second);
    }
    EXPECT_TRUE(f.GetProject());
    // The stubs' sessions are built to the published slot table: the host
    // reached each operation above at its own slot and no other.
    lines = LogLines(stubLog);
    EXPECT_TRUE(Contains(lines, "Vexlo.StubA session-load"));
    EXPECT_EQ(0, std::count_if(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.find(" unexpected ") != std::string::npos; }));
}

TEST_F(MainFrameTest, AProjectWithoutSessionsIsReportedLineByLine)
{
    CConsoleMainFrame& f = Start();
    CreateDirectoryW(projects.File(L"Empty").c_str(), nullptr);
    // The XML is well formed and the profile is named, so the empty list of sessions is the only
    // thing left to report. One box is expected, not a chain of them.
    const std::wstring file = projects.WriteFile(
        L"Empty\\Project.vxlprj",
        "<?xml version=\"1.0\"?>\n<Project Version=\"101\" Name=\"Empty\" Profile=\"Circuit\"><Sessions/></Project>\n");
    MessageBoxes boxes;
    f.OpenProject(file);
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(L"Cannot open a Project Session", boxes.shown[0].first);
    EXPECT_EQ(L"The Project does not contain any valid Project Sessions.\n"
              L"The Project file is corrupt, or was not created using Vexlo Orrel Qor.\n\n"
              L"To fix this problem use the 'File|Project|New Project' menu item to create a new Project.",
              boxes.shown[0].second);
}

// The in-use marker must be found whichever way the path is written, so the same project is tried
// as made, in capitals and with a detour through "..".
TEST_F(MainFrameTest, AProjectMarkedOpenElsewhereIsNotOpenedUnderAnySpelling)
{
    CConsoleMainFrame& f = Start();
    ChooseNewProject(L"Shared");
    ASSERT_TRUE(Run(4501));
    // The project must be closed first, so that this frame gives up its own marker and the one set
    // next stands for another instance.
    ASSERT_TRUE(f.CloseProject(true));

    // Another instance's marker, made for the canonical path.
    CInUseMarker other;
    ASSERT_TRUE(other.Set(ProjectFile(L"Shared")));
    std::wstring upper = ProjectFile(L"Shared");
    for (wchar_t& c : upper) c = towupper(c);
    const std::wstring dotted = projects.File(L"Shared\\..\\Shared\\Project.vxlprj");
    for (const std::wstring& spelling : {ProjectFile(L"Shared"), upper, dotted}) {
        MessageBoxes boxes;
        EXPECT_FALSE(f.OpenProject(spelling));
        EXPECT_FALSE(f.GetProject());
        ASSERT_EQ(1u, boxes.shown.size());
        EXPECT_EQ(L"Project In Use", boxes.shown[0].first);
        // A position of 0 means that the message starts with this sentence; what follows it is
        // left open.
        EXPECT_EQ(0u, boxes.shown[0].second.find(L"The project is currently open in another session."));
    }
    other.Clear();
    EXPECT_TRUE(f.OpenProject(dotted));
    EXPECT_TRUE(f.GetProject());
    // Now this instance holds the marker.
    EXPECT_TRUE(IsProjectOpenElsewhere(upper));
}

TEST_F(MainFrameTest, SaveAsRenamesTheProjectAndMovesItsMarker)
{
    CConsoleMainFrame& f = Start();
    ChooseNewProject(L"First");
    ASSERT_TRUE(Run(4501));
    CreateDirectoryW(projects.File(L"Second").c_str(), nullptr);
    // The file is again called Project.vxlprj, so the new name "Second" can only come from the
    // folder. It must reach the title, the XML and the recent list.
    ASSERT_TRUE(f.SaveProjectAs(ProjectFile(L"Second")));
    EXPECT_EQ(L"Vexlo Orrel Qor [Second]", WindowText(f.GetHwnd()));
    EXPECT_NE(std::string::npos, ReadFileBytes(ProjectFile(L"Second")).find("Name=\"Second\""));
    EXPECT_TRUE(IsProjectOpenElsewhere(ProjectFile(L"Second")));
    // The old marker must be gone as well, or the first project would stay blocked for as long as
    // this frame runs.
    EXPECT_FALSE(IsProjectOpenElsewhere(ProjectFile(L"First")));
    const auto& recent = f.GetRecentProjects().Entries();
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(ProjectFile(L"Second"), static_cast<const std::wstring&>(recent.front().path.GetString()));
}

// A project that cannot be saved (its file read-only) does not trap the
// user: closing asks to save again, discard or cancel.
TEST_F(MainFrameTest, AProjectThatCannotBeSavedIsSavedAgainKeptOrDiscardedOnClosing)
{
    CConsoleMainFrame& f = Start();
    ChooseNewProject(L"Locked");
    ASSERT_TRUE(Run(4501));
    const std::wstring file = ProjectFile(L"Locked");
    // Read-only is what makes the save fail. The bytes kept next let the test prove later that
    // Discard left the file untouched.
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string before = ReadFileBytes(file);
    std::vector<std::wstring> asked;
    // Makes a script step that waits for the save question, notes its text and clicks the given
    // button. The button is captured by value because the step runs after this call has returned;
    // asked is shared, so the steps append to one list.
    auto answer = [&asked](const wchar_t* button) -> DialogScript::Step {
        return [&asked, button] {
            HWND question = FindThreadWindow(L"Save Project");
            if (!question) return false;
            wchar_t text[1024] = {};
            for (HWND child = GetWindow(question, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                GetWindowTextW(child, text, 1024);
                if (wcsstr(text, L"could not be saved")) break;
                // Cleared after each child that does not match. If none matches, an empty string
                // is noted, and the check of the wording fails instead of looking at some button's
                // caption.
                text[0] = 0;
            }
            asked.push_back(text);
            ClickButton(FindChildByText(question, button));
            return true;
        };
    };
    {
        // Save Again fails again and asks again; Cancel keeps the project.
        DialogScript script({answer(L"Save &Again"), answer(L"Cancel")});
        Run(4505);
        EXPECT_TRUE(script.Finished());
        EXPECT_TRUE(f.GetProject()) << "closing went on after a failed save";
        // Two questions prove the loop: the first comes from the closing, the second from the
        // repeated save that failed again.
        ASSERT_EQ(2u, asked.size());
        EXPECT_EQ(0u, asked[0].find(L"The Project could not be saved.")) << asked[0];
    }
    {
        // Closing the window likewise: Cancel keeps the frame and the project.
        DialogScript script({answer(L"Cancel")});
        // Sent and not posted, so the call returns only after the question was answered, and the
        // checks can follow directly.
        SendMessageW(f.GetHwnd(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(script.Finished());
        EXPECT_TRUE(IsWindow(f.GetHwnd()));
        EXPECT_TRUE(f.GetProject());
    }
    {
        // Discard closes the project without writing anything.
        DialogScript script({answer(L"&Discard")});
        Run(4505);
        EXPECT_TRUE(script.Finished());
        EXPECT_FALSE(f.GetProject());
    }
    EXPECT_EQ(before, ReadFileBytes(file));
    // Once the file can be written, Save Again saves and closes.
    ASSERT_TRUE(f.OpenProject(file));
    {
        // The file becomes writable while the question is up.
        DialogScript::Step unlock = [&] {
            // The file is unlocked only once the question is up. Done earlier, the first save
            // would succeed and the question would never appear.
            if (!FindThreadWindow(L"Save Project")) return false;
            SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
            // Builds the ordinary answering step and runs it at once, so noting the text and
            // clicking are not written twice.
            return answer(L"Save &Again")();
        };
        DialogScript unlocking({unlock});
        Run(4505);
        EXPECT_TRUE(unlocking.Finished());
        EXPECT_FALSE(f.GetProject());
    }
    // Windows does not delete a read-only file, so the attribute is taken off for the temporary
    // folder's sake even if the step above never ran.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// An auto-save tick that comes while a read-only project is closing (here
// while the question after the failed save is up) neither saves nor reports
// a failed save: once the user chose Discard, the project simply closes.
TEST_F(MainFrameTest, AnAutoSaveTickDuringClosingNeitherSavesNorReports)
{
    CConsoleMainFrame& f = Start();
    f.SetSaveOnExit(true);
    f.SetAutosave(true);
    f.SetAutosavePeriod(120);
    ChooseNewProject(L"Locked");
    ASSERT_TRUE(Run(4501));
    const std::wstring file = ProjectFile(L"Locked");
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    // Here the boxes are a trap and not a helper: with SaveOnExit on and the file read-only, a
    // tick that tried to save would fail and report it, and the list would not stay empty.
    MessageBoxes boxes;
    DialogScript script({[&] {
        HWND question = FindThreadWindow(L"Save Project");
        if (!question) return false;
        // The timer's message, as the question's own loop would dispatch it.
        SendMessageW(f.GetHwnd(), WM_TIMER, CAutoSave::kTimerId, 0);
        ClickButton(FindChildByText(question, L"&Discard"));
        return true;
    }});
    Run(4505);
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(f.GetProject());
    // Adds one failure with its wording for each box and does not leave the test, so the read-only
    // attribute is still taken off below.
    for (const auto& [caption, text] : boxes.shown) ADD_FAILURE() << "a box while closing: " << caption << ": " << text;
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Runs the same project through the possible answers. Each case needs the project open and its
// file deleted, so the end of the loop restores whatever the answer took away.
TEST_F(MainFrameTest, TheSaveQuestionDecidesOnlyWhenSaveOnExitIsOff)
{
    CConsoleMainFrame& f = Start();
    f.SetSaveOnExit(false);
    EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, (std::wstring(kConsoleKey) + L"\\Preferences").c_str(), L"SaveOnExit"));
    ChooseNewProject(L"Asked");
    ASSERT_TRUE(Run(4501));
    const std::wstring file = ProjectFile(L"Asked");
    struct Case {
        const char* what;
        // Also the value expected in questions, as closing the window is the way that passes
        // withCancel as true.
        bool byWindow;     // closing the main window (Cancel offered), else Close Project
        int answer;
        bool projectStays;
        bool saved;
    };
    const Case cases[] = {
        {"window, cancelled", true, kSaveQuestionCancel, true, false},
        {"close, discarded", false, kSaveQuestionDiscard, false, false},
        {"close, escaped: kept open, neither saved nor discarded", false, kSaveQuestionCancel, true, false},
        {"close, saved", false, kSaveQuestionSave, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case that kept the project open hands it on to the next one; only after a closing must
        // it be opened again.
        if (!f.GetProject()) {
            ASSERT_TRUE(f.OpenProject(file));
        }
        // From here on, the existence of the file says whether the answer led to a save.
        DeleteFileW(file.c_str());
        questions.clear();
        saveAnswer = c.answer;
        if (c.byWindow) {
            SendMessageW(f.GetHwnd(), WM_CLOSE, 0, 0);
        } else {
            Run(4505);
        }
        ASSERT_EQ(1u, questions.size());
        EXPECT_EQ(c.byWindow, questions[0]) << "Cancel is offered only when the window closes";
        EXPECT_EQ(c.projectStays, f.GetProject() != nullptr);
        EXPECT_EQ(c.saved, GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES);
        if (!c.saved) {
            // Put the file back for the next case.
            if (f.GetProject()) {
                // The project is still open, so saving it is enough to bring the file back.
                ASSERT_TRUE(f.SaveProject());
            } else {
                ChooseNewProject(L"Asked");
                // The discarded project has neither a window nor a file, so it is made anew.
                // SaveOnExit goes on for that moment so that the closing saves without asking, and
                // off again for the next case.
                f.SetSaveOnExit(true);
                ASSERT_TRUE(Run(4501));
                ASSERT_TRUE(f.CloseProject(true));
                f.SetSaveOnExit(false);
            }
        }
    }
}

// Leaves the program by its Exit command and checks both halves: the message loop gets its quit
// message, and everything to be kept has been written by then.
TEST_F(MainFrameTest, ClosingSavesTheProjectPlacementAndPrinterThenEndsTheLoop)
{
    CConsoleMainFrame& f = Start();
    ChooseNewProject(L"Closing");
    ASSERT_TRUE(Run(4501));
    DeleteFileW(ProjectFile(L"Closing").c_str());
    GetAppContext()->GetPrinter()->SetOrientation(DMORIENT_PORTRAIT);
    GetAppContext()->GetPrinter()->SetFitToPage(false);
    ShowWindow(f.GetHwnd(), SW_SHOWNORMAL);
    // Larger than the minimum of 640 x 480, so the frame takes this size as it is.
    SetWindowPos(f.GetHwnd(), nullptr, 40, 30, 700, 520, SWP_NOZORDER);
    WINDOWPLACEMENT before{sizeof(before)};
    // The expected rectangle is asked from the system instead of being written as 40, 30, 740,
    // 550: a window placement uses workspace coordinates, which differ from screen coordinates
    // when the task bar is at the top or left.
    GetWindowPlacement(f.GetHwnd(), &before);
    EXPECT_TRUE(Run(4507));
    HWND hwnd = f.GetHwnd();
    std::optional<WPARAM> quitCode;
    PumpUntil([&] { return quitCode.has_value(); }, 500, [&](MSG& message) {
        // Watches for the quit message while the others are pumped. The first exit code is kept,
        // should another quit message follow.
        if (message.message != WM_QUIT) return false;
        if (!quitCode) quitCode = message.wParam;
        return true;
    });
    EXPECT_TRUE(quitCode.has_value());
    // Without a quit message the fallback becomes -1, so a missing code cannot be taken for the
    // expected 0.
    EXPECT_EQ(0, static_cast<int>(quitCode.value_or(~WPARAM{0})));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(f.GetProject());
    EXPECT_NE("", ReadFileBytes(ProjectFile(L"Closing"))) << "saved on the way out";

    IPrefsMgr* prefs = GetAppContext()->GetPrefsMgr();
    RECT saved{};
    prefs->GetRect(L"LayoutMainFrameWindowPos", &saved);
    EXPECT_TRUE(EqualRect(&saved, &before.rcNormalPosition));
    // The default of -1 is none of the expected values, so a preference that was never stored
    // shows up as a difference.
    EXPECT_EQ(SW_SHOWNORMAL, prefs->GetIntOr(L"LayoutMainFrameShowCmd", -1));
    EXPECT_EQ(DMORIENT_PORTRAIT, prefs->GetIntOr(L"PrintOrientation", -1));
    EXPECT_EQ(0, prefs->GetIntOr(L"PrintFitToPage", -1));
    EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, (std::wstring(kConsoleKey) + L"\\Layout\\MainFrame").c_str(), L"WindowPos"));
}

TEST_F(MainFrameTest, PlacementIsRestoredFromTheRegistry)
{
    const std::wstring key = std::wstring(kConsoleKey) + L"\\Layout\\MainFrame";
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const LONG w = work.right - work.left, h = work.bottom - work.top;
    // 1024 x 768 in the middle of the work area, cut where the area is smaller. For 1920 x 1040
    // this gives 448, 136, 1472, 904; for 1000 x 700 it gives 0, 0, 1000, 700. The origin is the
    // work area's corner, as in a window placement.
    const RECT centred{w > 1024 ? (w - 1024) / 2 : 0, h > 768 ? (h - 768) / 2 : 0,
                       std::min<LONG>((w > 1024 ? (w - 1024) / 2 : 0) + 1024, w),
                       std::min<LONG>((h > 768 ? (h - 768) / 2 : 0) + 768, h)};
    struct Case {
        const char* what;
        const wchar_t* rect;   // none: no value
        int showCmd;           // -1: no value
        UINT expectedShow;
        RECT expected;
    };
    const Case cases[] = {
        {"nothing saved: default, centred", nullptr, -1, SW_SHOWNORMAL, centred},
        {"normal", L"50,60,750,600", SW_SHOWNORMAL, SW_SHOWNORMAL, {50, 60, 750, 600}},
        {"maximised stays so", L"20,30,720,530", SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED, {20, 30, 720, 530}},
        {"minimised comes back normal", L"25,35,725,535", SW_SHOWMINIMIZED, SW_SHOWNORMAL, {25, 35, 725, 535}},
        {"unreadable rectangle: default", L"not,a,rect", SW_SHOWNORMAL, SW_SHOWNORMAL, centred},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty key, so that no value of the case before, nor one that
        // its frame saved, can pass for this one's.
        CleanPreferenceKeys::Remove();
        if (c.rect) WriteRegString(HKEY_CURRENT_USER, key.c_str(), L"WindowPos", c.rect);
        if (c.showCmd >= 0) WriteRegDword(HKEY_CURRENT_USER, key.c_str(), L"ShowCmd", static_cast<DWORD>(c.showCmd));
        // The preferences are held in memory, so the values written behind their back count only
        // after a reload.
        GetAppContext()->GetPrefsMgr()->UnloadAll();
        GetAppContext()->GetPrefsMgr()->LoadAll();
        // The reload also drops what SetUp had set, so the folder of the stub plug-ins is given
        // again before the frame starts.
        GetAppContext()->GetPrefsMgr()->SetString(L"DirectoriesPluginsFolder", (TestProgramFolder() + L"\\stubs").c_str());
        CConsoleMainFrame& f = Start();
        WINDOWPLACEMENT placement{sizeof(placement)};
        ASSERT_TRUE(GetWindowPlacement(f.GetHwnd(), &placement));
        EXPECT_EQ(c.expectedShow, placement.showCmd);
        EXPECT_EQ(c.expected.left, placement.rcNormalPosition.left);
        EXPECT_EQ(c.expected.top, placement.rcNormalPosition.top);
        EXPECT_EQ(c.expected.right, placement.rcNormalPosition.right);
        EXPECT_EQ(c.expected.bottom, placement.rcNormalPosition.bottom);
        // Destroyed before the next round, because Start would otherwise build the new frame while
        // the old one still exists.
        frame.reset();
        PumpUntilQuiet();
    }
}

TEST_F(MainFrameTest, TheMessagesWindowShowsLogLinesAndFollowsItsState)
{
    CConsoleMainFrame& f = Start();
    CUILogger* sink = f.GetMessagesSink();
    ASSERT_TRUE(sink);
    IVxlDockWindow* dock = f.GetMessagesDock();
    ASSERT_TRUE(dock);
    EXPECT_STREQ("Console.Logging", dock->GetName());
    EXPECT_FALSE(dock->IsVisible()) << "hidden until asked for";
    EXPECT_STREQ(L"Messages", sink->GetLabel());

    HWND edit = sink->GetEdit().GetHwnd();
    ASSERT_TRUE(edit);
    std::wstring text = WindowText(edit);
    // The version lines: the program's own, each plug-in's, then a rule.
    std::vector<std::wstring> lines;
    // Cuts the text at each line break and skips the two characters of the break itself. Text
    // after the last break would not be taken, but each log line ends with one.
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_EQ(4u, lines.size());
    const std::wstring program = TestProgramFolder() + L"\\host_tests.exe";
    const std::wstring own = L"[Info] : Test Company Vexlo Test Product  \t(HostTests v2.5.0.7)\t";
    EXPECT_EQ(own + program, lines[0]);
    EXPECT_NE(std::wstring::npos, lines[1].find(L"(Vexlo.StubA v"));
    EXPECT_NE(std::wstring::npos, lines[2].find(L"(Vexlo.StubB v"));
    EXPECT_EQ(std::wstring(65, L'-'), lines[3].substr(lines[3].size() - 65));

    GetAppContext()->GetLogMgr()->Log(LogLevel::Error, L"Channel %1!s! is missing", L"Speed");
    text = WindowText(edit);
    // 36 is the length of the expected line: 34 characters and the line break. Comparing just the
    // tail leaves the version lines above out of it.
    EXPECT_EQ(L"[Error] : Channel Speed is missing\r\n", text.substr(text.size() - 36));

    // The Messages command shows and focuses it; the check mark follows
    // whether it is docked.
    ASSERT_TRUE(Run(4542));
    PumpUntilQuiet();
    EXPECT_TRUE(dock->IsVisible());
    // Compared with the docking state and not with a fixed value, since showing the window does
    // not say whether it is docked or floating.
    EXPECT_EQ(dock->IsDocking(), Action(4542)->IsChecked());
    dock->Show(false);
    PumpUntilQuiet();
    EXPECT_FALSE(Action(4542)->IsChecked());
}

TEST_F(MainFrameTest, TheCommandLineOpensAProjectOrTheNewestRecentOne)
{
    CConsoleMainFrame& f = Start();
    ChooseNewProject(L"Older");
    ASSERT_TRUE(Run(4501));
    // Longer than one second, so that the two projects get different dates and "newest" has one
    // clear answer.
    Sleep(1100);   // recent entries are dated to the second
    ChooseNewProject(L"Newer");
    ASSERT_TRUE(Run(4501));
    ASSERT_TRUE(f.CloseProject(true));
    const std::wstring older = ProjectFile(L"Older");
    struct Case {
        const char* what;
        std::wstring commandLine;
        bool loadPrevious;
        const wchar_t* expectedName;   // none: no project
    };
    // The order matters: the cases that expect the newest project come before those that open
    // Older, since opening it would move it to the top of the recent list.
    const Case cases[] = {
        {"missing file, previous on: the newest recent", projects.File(L"Gone\\Project.vxlprj"), true, L"Newer"},
        {"nothing, previous on", L"", true, L"Newer"},
        {"full path", older, false, L"Older"},
        {"quoted path", L"\"" + older + L"\"", false, L"Older"},
        {"other extension, previous off", projects.File(L"Older\\Vexlo.StubA.session"), false, nullptr},
        {"nothing, previous off", L"", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (f.GetProject()) {
            ASSERT_TRUE(f.CloseProject(true));
        }
        // Set anew for each case, because opening a project turns the setting on, as the last
        // check in the loop expects.
        f.SetLoadPrevProject(c.loadPrevious);
        f.OpenFromCommandLine(c.commandLine.c_str());
        if (!c.expectedName) {
            EXPECT_FALSE(f.GetProject());
            // A start that finds no project leaves the setting as it was.
            EXPECT_EQ(c.loadPrevious, f.GetLoadPrevProject());
            continue;
        }
        ASSERT_TRUE(f.GetProject());
        EXPECT_EQ(c.expectedName, static_cast<const std::wstring&>(f.GetProject()->GetName()));
        EXPECT_TRUE(f.GetLoadPrevProject()) << "set after any start that found a project";
    }
}

TEST_F(MainFrameTest, SettingsAndThePrintLogo)
{
    CConsoleMainFrame& f = Start();
    const std::wstring logo = scratch.File(L"logo.bmp");
    {
        // A 20 x 10 picture, 24 bits.
        std::string bmp(54 + 20 * 3 * 10, '\0');
        // Writes a number with its lowest byte first, as the format wants it. The file size of
        // 654, hexadecimal 28E, becomes the bytes 8E 02 00 00.
        const auto put = [&](size_t at, uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i) bmp[at + i] = static_cast<char>(value >> (8 * i));
        };
        bmp[0] = 'B';
        bmp[1] = 'M';
        put(2, static_cast<uint32_t>(bmp.size()), 4);
        put(10, 54, 4);
        put(14, 40, 4);
        put(18, 20, 4);
        put(22, 10, 4);
        put(26, 1, 2);
        put(28, 24, 2);
        scratch.WriteFile(L"logo.bmp", bmp);
    }
    EXPECT_EQ(nullptr, f.GetPrintLogo());
    f.SetPrinterLogo(L"C:\\printer.png");
    EXPECT_EQ(L"C:\\printer.png", TextOf(f.GetPrintLogo()));
    f.SetUseScreenLogoForPrinter(true);
    // The screen logo setting wins outright: there is no falling back to the printer logo just
    // because the screen logo is empty.
    EXPECT_EQ(L"<none>", TextOf(f.GetPrintLogo())) << "the empty screen logo, even with a printer logo";
    f.SetScreenLogo(logo);
    EXPECT_EQ(logo, TextOf(f.GetPrintLogo()));
    EXPECT_EQ(20, f.GetScreenLogoImage()->GetPicture().GetWidth()) << "shown at once";
    f.SetScreenLogo(L"");
    EXPECT_TRUE(f.GetScreenLogoImage()->GetPicture().IsEmpty()) << "cleared at once";

    // Ties the name of a registry value to the getter and setter that must agree with it, so a new
    // switch needs just one more row in the table.
    struct BoolSetting {
        const wchar_t* value;
        bool (CConsoleMainFrame::*get)();
        void (CConsoleMainFrame::*set)(bool);
    };
    const BoolSetting settings[] = {
        {L"LoadPrevProject", &CConsoleMainFrame::GetLoadPrevProject, &CConsoleMainFrame::SetLoadPrevProject},
        {L"LoadPrevData", &CConsoleMainFrame::GetLoadPrevData, &CConsoleMainFrame::SetLoadPrevData},
        {L"Autosave", &CConsoleMainFrame::GetAutosave, &CConsoleMainFrame::SetAutosave},
        {L"SaveOnExit", &CConsoleMainFrame::GetSaveOnExit, &CConsoleMainFrame::SetSaveOnExit},
    };
    const std::wstring key = std::wstring(kConsoleKey) + L"\\Preferences";
    for (const BoolSetting& s : settings) {
        // Both values are tried in turn, so at least one of the two calls is a real change,
        // whatever the default is.
        for (bool on : {true, false}) {
            (f.*s.set)(on);
            EXPECT_EQ(on, (f.*s.get)());
            HKEY opened = nullptr;
            // 99 is neither on nor off, so a value that could not be read fails the comparison
            // below.
            DWORD stored = 99, size = sizeof(stored);
            ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened));
            RegQueryValueExW(opened, s.value, nullptr, nullptr, reinterpret_cast<BYTE*>(&stored), &size);
            RegCloseKey(opened);
            EXPECT_EQ(on ? 1u : 0u, stored) << static_cast<const wchar_t*>(s.value);
        }
    }
    f.SetAutosavePeriod(300);
    EXPECT_EQ(300u, f.GetAutosavePeriod());
    // The save settings have one owner: the frame's are the auto-save
    // object's.
    f.SetSaveOnExit(false);
    // Read through the auto-save object after being set through the frame; a second copy of the
    // setting would drift apart here.
    EXPECT_FALSE(f.GetAutoSave().SavesOnExit());
    f.SetSaveOnExit(true);
    EXPECT_TRUE(f.GetAutoSave().SavesOnExit());
}

// The frame as the user sees it, saved for people to look at
// (%TEMP%\vexlo-main-frame.bmp) and checked for drawn bars: the rebar rows
// and the status bar hold text and edges, the start page its own colour.
TEST_F(MainFrameTest, ACaptureShowsMenusBarsAndStatusBar)
{
    CConsoleMainFrame& f = Start();
    SetWindowPos(f.GetHwnd(), HWND_TOP, 20, 20, 800, 600, SWP_SHOWWINDOW);
    f.GetStatusBar()->FindPane("info")->SetText(L"Ready");
    // Everything is painted before the call returns, so the capture does not show areas still
    // waiting for their first paint.
    RedrawWindow(f.GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilQuiet();
    const WindowCapture shot = CaptureClient(f.GetHwnd());
    SaveCapture(shot, L"vexlo-main-frame.bmp");
    const int height = shot.height;
    const auto rowsWithEdges = [&](int from, int to) { return shot.RowsWithEdges(from, to, 6); };
    RECT rebar{}, status{};
    GetWindowRect(f.GetReBar()->GetHwnd(), &rebar);
    GetWindowRect(f.GetStatusBar()->GetHwnd(), &status);
    // The capture counts from the frame's client corner, while window rectangles are in screen
    // coordinates. Passing the rectangle as two points converts both corners at once.
    MapWindowPoints(nullptr, f.GetHwnd(), reinterpret_cast<POINT*>(&rebar), 2);
    MapWindowPoints(nullptr, f.GetHwnd(), reinterpret_cast<POINT*>(&status), 2);
    EXPECT_EQ(0, rebar.top);
    EXPECT_EQ(height, status.bottom);
    EXPECT_GE(rowsWithEdges(rebar.top, rebar.bottom), 4) << "menus and logos";
    EXPECT_GE(rowsWithEdges(status.top, status.bottom), 3) << "the status bar's panes";
    ASSERT_TRUE(f.GetStartPage()->GetHwnd());
    EXPECT_TRUE(IsWindowVisible(f.GetStartPage()->GetHwnd()));
    RECT page{};
    GetWindowRect(f.GetStartPage()->GetHwnd(), &page);
    MapWindowPoints(nullptr, f.GetHwnd(), reinterpret_cast<POINT*>(&page), 2);
    // The page fills exactly what the two bars leave, without gap or overlap.
    EXPECT_EQ(rebar.bottom, page.top);
    EXPECT_EQ(status.top, page.bottom);
    // Left of the recent-projects table, below the links: the page's own
    // background.
    const RECT table = [&] {
        RECT r{};
        GetWindowRect(f.GetStartPage()->GetControl(CPrjView::kRecentTable), &r);
        MapWindowPoints(nullptr, f.GetHwnd(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }();
    // Halfway between the frame's left edge and the table, at the table's middle height, where the
    // page draws nothing but background.
    const DWORD beside = shot.At(table.left / 2, (table.top + table.bottom) / 2);
    // The capture keeps red in the high byte and blue in the low one, while COLORREF has them the
    // other way round. A pixel 0x112233 becomes the COLORREF 0x332211.
    const COLORREF seen = RGB((beside >> 16) & 0xFF, (beside >> 8) & 0xFF, beside & 0xFF);
    EXPECT_EQ(f.GetStartPage()->GetBackgroundColor(), seen) << "the start page paints its background";
}

// The Project popup lists what the registry holds at start: entries whose
// file is gone are left out, an entry without a name shows its number only,
// a name as typed;
// with recent projects the start-up offers no new project.
TEST_F(MainFrameTest, TheProjectMenuListsTheRecentProjectsFoundAtStart)
{
    const std::wstring kept = projects.WriteFile(L"Kept.vxlprj", "<Project/>");
    const std::wstring recentKey = std::wstring(kConsoleKey) + L"\\Recent Files";
    const long long when = 1700000000;
    // All entries are written before the preferences are loaded and the frame starts. This first
    // one names a file that is never made, so it must drop out of the list.
    WriteRegString(HKEY_CURRENT_USER, (recentKey + L"\\0").c_str(), L"Path", projects.File(L"Gone.vxlprj"));
    WriteRegBytes(HKEY_CURRENT_USER, (recentKey + L"\\0").c_str(), L"LastOpened", REG_BINARY, &when, 8);
    WriteRegString(HKEY_CURRENT_USER, (recentKey + L"\\1").c_str(), L"Path", kept);
    WriteRegBytes(HKEY_CURRENT_USER, (recentKey + L"\\1").c_str(), L"LastOpened", REG_BINARY, &when, 8);
    // Opened later, so listed first; its "&" is shown as typed.
    const long long later = when + 1;
    WriteRegString(HKEY_CURRENT_USER, (recentKey + L"\\2").c_str(), L"Path",
                   projects.WriteFile(L"Named.vxlprj", "<Project/>"));
    WriteRegBytes(HKEY_CURRENT_USER, (recentKey + L"\\2").c_str(), L"LastOpened", REG_BINARY, &later, 8);
    WriteRegString(HKEY_CURRENT_USER, (recentKey + L"\\2").c_str(), L"Name", L"R&D");
    GetAppContext()->GetPrefsMgr()->LoadAll();
    CConsoleMainFrame& f = Start();
    EXPECT_EQ(0, wizardRuns);
    ASSERT_EQ(2u, f.GetRecentProjects().Entries().size());
    f.OnProjectMenuPopup();
    CVxlPopupMenu* menu = f.GetProjectMenu();
    // New, Open and Close plus the two projects whose files exist; separators are not counted.
    ASSERT_EQ(5, menu->GetItemCount());
    // A single "&" would underline the next letter in a menu, so the one in the name is doubled,
    // while the one before the number stays single and makes it the access key.
    EXPECT_EQ(L"&1 R&&D", std::wstring(menu->GetItem(3)->GetText()));
    EXPECT_EQ(L"&2 ", std::wstring(menu->GetItem(4)->GetText()));
    // Built once per change: opening the popup again keeps the same items.
    CVxlMenu* item = menu->GetItem(3);
    f.OnProjectMenuPopup();
    // The same pointer proves that the item was kept. Items rebuilt with equal texts would pass a
    // comparison of labels.
    EXPECT_EQ(item, menu->GetItem(3));
}

// Deactivating the frame remembers the focused window; activating it again
// gives that window the focus back.
TEST_F(MainFrameTest, ReactivationGivesTheFocusBack)
{
    CConsoleMainFrame& f = Start();
    ASSERT_TRUE(Run(4542));
    PumpUntilQuiet();
    HWND edit = f.GetMessagesSink()->GetEdit().GetHwnd();
    SetForegroundWindow(f.GetHwnd());
    SetFocus(edit);
    // Windows may refuse to bring the window to the front, for example on a locked display.
    // Without the focus there is nothing to give back, so the test is skipped rather than failed.
    if (GetFocus() != edit) GTEST_SKIP() << "the display gives this thread no focus";
    SendMessageW(f.GetHwnd(), WM_ACTIVATE, WA_INACTIVE, 0);
    // Takes the focus away in between; otherwise it would still be on the edit control, and the
    // last check would pass without the frame doing anything.
    SetFocus(f.GetHwnd());
    ASSERT_NE(edit, GetFocus());
    SendMessageW(f.GetHwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(edit, GetFocus());
}
