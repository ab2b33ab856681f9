// The host's application object as the start page and scripts see it: a
// real VBScript engine (IActiveScript) runs against it with the main frame,
// the stub plug-ins and real projects; the native start page is clicked;
// the Help menu's demo, mail and about commands run for real, the mail
// through a stand-in MAPI32.dll that records what it is given.
#include <gtest/gtest.h>

#include <commctrl.h>
#include <richedit.h>
#include <commctrl.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "ControlText.h"
#include "DialogScript.h"
#include "HostTestSupport.h"
#include "Installation.h"
#include "LateBound.h"
#include "MessagePump.h"
#include "ScriptHost.h"
#include "TempFolder.h"
#include "core/AppContext.h"
#include "host/app/Services.h"
#include "host/automation/ComApplication.h"
#include "host/mail/VxlMAPI.h"
#include "host/projects/RecentProjects.h"
#include "host/mainframe/ConsoleMainFrame.h"
#include "host/plugins/PluginMgr.h"
#include "host/startpage/PrjView.h"
#include "platform/com/ComObject.h"
#include "ui/controls/VxlRichEdit.h"

namespace {

constexpr const wchar_t* kConsoleKey = L"SOFTWARE\\Vexlo\\Orrel\\1.0";

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The key=value lines the stand-in mail library wrote, one map per mail.
std::vector<std::vector<std::pair<std::string, std::string>>> RecordedMails(const std::wstring& path)
{
    std::vector<std::vector<std::pair<std::string, std::string>>> mails(1);
    std::istringstream stream(ReadFileBytes(path));
    for (std::string line; std::getline(stream, line);) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        if (line.substr(0, equals) == "end") {
            mails.emplace_back();
            continue;
        }
        mails.back().emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    mails.pop_back();
    return mails;
}

// A global variable of a script as text.
std::wstring Global(ScriptHost& script, const wchar_t* name)
{
    Variant value;
    if (FAILED(script.Global(name, value))) return L"<unreadable>";
    return value.Text();
}

// The services, the stub plug-ins and a main frame with its window.
class AutomationTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetEnvironmentVariableW(L"VEXLO_STUB_LOG", scratch.File(L"stub.log").c_str());
        ASSERT_TRUE(CreateServices(L""));
        IPrefsMgr* prefs = GetAppContext()->GetPrefsMgr();
        prefs->SetString(L"DirectoriesPluginsFolder", (TestProgramFolder() + L"\\stubs").c_str());
        prefs->SetString(L"DirectoriesProfileFolder", profiles.Path().c_str());
        prefs->SetString(L"InstallDir", install.Path().c_str());
    }
    void TearDown() override
    {
        frame.reset();
        PumpUntilQuiet();
        CPluginMgr::Destroy();
        ReleaseServices();
        SetEnvironmentVariableW(L"VEXLO_STUB_LOG", nullptr);
    }
    CConsoleMainFrame& Start()
    {
        CMainFrameHooks hooks;
        hooks.runNewProjectWizard = [this](HWND, CNewProjectChoice& choice) {
            if (nextProject.empty()) return false;
            choice.location = projects.Path();
            choice.name = nextProject;
            choice.profileFolder = L"Circuit";
            choice.useTemplate = false;
            nextProject.clear();
            return true;
        };
        hooks.askSaveOrDiscard = [](HWND, bool) { return kSaveQuestionSave; };
        frame = std::make_unique<CConsoleMainFrame>(hooks);
        frame->m_label.Assign(4001);
        EXPECT_TRUE(frame->Create());
        PumpUntilQuiet();
        return *frame;
    }
    // A project made through the New Project command (it becomes current).
    std::wstring MakeProject(const std::wstring& name)
    {
        nextProject = name;
        frame->ExecuteAction(4501);
        return projects.File(name + L"\\Project.vxlprj");
    }
    IDispatch* App() const { return static_cast<IVxlApplication*>(frame->GetApplication()); }
    std::wstring ProjectName() const { return frame->GetProject() ? frame->GetProject()->GetName() : L"<none>"; }
    void InstallDemo()
    {
        CreateDirectoryW(install.File(L"Demos").c_str(), nullptr);
        ASSERT_TRUE(CopyFileW((TestProgramFolder() + L"\\demo_program.exe").c_str(),
                              install.File(L"Demos\\Orrel Demo.exe").c_str(), FALSE));
    }

    TempFolder scratch;
    CleanPreferenceKeys clean;
    TempFolder profiles;
    TempFolder projects;
    TempFolder install;
    std::unique_ptr<CConsoleMainFrame> frame;
    std::wstring nextProject;
};

// The local time of a count of seconds since 1970, worked out apart from the
// C runtime: (year, "hh:mm:ss").
std::pair<std::wstring, std::wstring> LocalTimeOf(long long seconds)
{
    ULARGE_INTEGER ticks;
    ticks.QuadPart = (static_cast<ULONGLONG>(seconds) + 11644473600ULL) * 10000000ULL;
    FILETIME utc{ticks.LowPart, ticks.HighPart}, local{};
    FileTimeToLocalFileTime(&utc, &local);
    SYSTEMTIME time{};
    FileTimeToSystemTime(&local, &time);
    wchar_t clock[16] = {};
    swprintf(clock, 16, L"%02u:%02u:%02u", time.wHour, time.wMinute, time.wSecond);
    return {std::to_wstring(time.wYear), clock};
}

std::vector<std::wstring> Split(const std::wstring& text)
{
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (size_t bar = text.find(L'|'); bar != std::wstring::npos; bar = text.find(L'|', start)) {
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    return parts;
}

} // namespace

// A VBScript walks the recent projects by index, reads the versions and the
// demo path, stores PrjOpenLast (saved at once), loads a project by path and
// makes a new one; items it holds keep their values when the list changes.
TEST_F(AutomationTest, AVBScriptReadsTheRecentProjectsAndRunsTheProjectCommands)
{
    // An entry whose time cannot be shown, found at start.
    const std::wstring farProject = projects.WriteFile(L"Far.vxlprj", "<Project/>");
    const std::wstring recentKey = std::wstring(kConsoleKey) + L"\\Recent Files\\0";
    const long long beforeTheCalendar = -86400LL * 400;
    WriteRegString(HKEY_CURRENT_USER, recentKey.c_str(), L"Path", farProject);
    WriteRegString(HKEY_CURRENT_USER, recentKey.c_str(), L"Name", L"Far");
    WriteRegBytes(HKEY_CURRENT_USER, recentKey.c_str(), L"LastOpened", REG_BINARY, &beforeTheCalendar, 8);
    GetAppContext()->GetPrefsMgr()->LoadAll();
    GetAppContext()->GetPrefsMgr()->SetString(L"PkgVersion", L"2.5 Beta");
    CConsoleMainFrame& f = Start();
    const std::wstring alpha = MakeProject(L"Alpha's Track");
    const std::wstring beta = MakeProject(L"Beta");
    ASSERT_EQ(L"Beta", ProjectName());
    const long long betaTime = f.GetRecentProjects().Entries().front().lastOpened;

    nextProject = L"Gamma";
    std::unique_ptr<ScriptHost> script = ScriptHost::CreateVBScript();
    ASSERT_TRUE(script) << "no VBScript engine";
    ASSERT_EQ(S_OK, script->AddObject(L"App", App()));
    const HRESULT ran = script->Run(LR"(
Dim count, names, paths, folders, times, outside, negative, same, forEachError
Dim openLast, pkg, demo, stdResult, afterLoad, afterNew, heldName, firstAfter, renewed
Set files = App.RecentFiles
count = CStr(files.Count)
For i = 0 To count - 1
    Set item = files(i)
    names = names & item.Name & "|"
    paths = paths & files.Index(i).Path & "|"
    folders = folders & item.ProjectPath & "|"
    times = times & item.LastUsed & "|"
Next
Set beyond = files(count)
outside = CStr(beyond Is Nothing)
Set before = files(-1)
negative = CStr(before Is Nothing)
Set again = App.RecentFiles
same = CStr(again Is files)
On Error Resume Next
For Each f In files
Next
forEachError = CStr(Err.Number)
Err.Clear
On Error GoTo 0
App.PrjOpenLast = True
openLast = CStr(App.PrjOpenLast)
pkg = App.PkgVersion
demo = "[" & App.DemoFile & "]"
App.ProjectStdOpenCircuit
App.ProjectStdOpenDrag
App.ProjectStdOpenRally
App.ProjectStdOpenEngine
App.ProjectLoad ")" + alpha + LR"("
afterLoad = App.RecentFiles(0).Name
Set held = files(0)
App.ProjectNew
afterNew = CStr(App.RecentFiles.Count)
heldName = held.Name
firstAfter = App.RecentFiles(0).Name
renewed = CStr(Not (App.RecentFiles Is files))
)");
    EXPECT_EQ(S_OK, ran) << std::string(script->LastError().begin(), script->LastError().end());

    EXPECT_EQ(L"3", Global(*script, L"count"));
    EXPECT_EQ((std::vector<std::wstring>{L"Beta", L"Alpha's Track", L"Far"}), Split(Global(*script, L"names")));
    EXPECT_EQ((std::vector<std::wstring>{beta, alpha, farProject}), Split(Global(*script, L"paths")));
    EXPECT_EQ((std::vector<std::wstring>{projects.File(L"Beta"), projects.File(L"Alpha's Track"), projects.Path()}),
              Split(Global(*script, L"folders")));
    const auto times = Split(Global(*script, L"times"));
    ASSERT_EQ(3u, times.size());
    const auto [year, clock] = LocalTimeOf(betaTime);
    EXPECT_NE(std::wstring::npos, times[0].find(year)) << times[0];
    EXPECT_NE(std::wstring::npos, times[0].find(clock)) << times[0];
    EXPECT_EQ(L"", times[2]) << "a time the calendar cannot show";
    EXPECT_EQ(L"True", Global(*script, L"outside"));
    EXPECT_EQ(L"True", Global(*script, L"negative"));
    EXPECT_EQ(L"True", Global(*script, L"same")) << "no list change: the same snapshot";
    EXPECT_NE(L"0", Global(*script, L"forEachError")) << "the collection is walked by index only";

    EXPECT_EQ(L"1", Global(*script, L"openLast"));
    DWORD stored = 0, size = sizeof(stored);
    EXPECT_EQ(ERROR_SUCCESS, RegGetValueW(HKEY_CURRENT_USER, (std::wstring(kConsoleKey) + L"\\Preferences").c_str(),
                                          L"LoadPrevProject", RRF_RT_REG_DWORD, nullptr, &stored, &size));
    EXPECT_EQ(1u, stored) << "true (-1) is stored as 1, at once";
    EXPECT_EQ(L"2.5 Beta", Global(*script, L"pkg"));
    EXPECT_EQ(L"[]", Global(*script, L"demo")) << "no demo installed";

    EXPECT_EQ(L"Alpha's Track", Global(*script, L"afterLoad")) << "ProjectLoad opened the exact path";
    EXPECT_EQ(L"4", Global(*script, L"afterNew"));
    EXPECT_EQ(L"Gamma", Global(*script, L"firstAfter"));
    EXPECT_EQ(L"Beta", Global(*script, L"heldName")) << "an item keeps its values after the list changed";
    EXPECT_EQ(L"True", Global(*script, L"renewed"));
    EXPECT_EQ(L"Gamma", ProjectName());

    // A path that does not open leaves the current project, and still
    // answers S_OK; so do the standard projects.
    DialogScript answer({[] {
        HWND box = FindOwnedDialog(nullptr);
        if (!box) return false;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return true;
    }});
    BSTR missing = SysAllocString(projects.File(L"Missing.vxlprj").c_str());
    EXPECT_EQ(S_OK, frame->GetApplication()->ProjectLoad(missing));
    SysFreeString(missing);
    PumpUntilQuiet();
    EXPECT_EQ(L"Gamma", ProjectName());
    for (HRESULT hr : {frame->GetApplication()->ProjectStdOpenCircuit(), frame->GetApplication()->ProjectStdOpenEngine()})
        EXPECT_EQ(S_OK, hr);
    EXPECT_EQ(L"Gamma", ProjectName());
}

// The start page under Xvfb: the recent projects as text, newest first; its
// links and check box act through the application object; a capture is
// saved as %TEMP%\vexlo-start-page.bmp.
TEST_F(AutomationTest, TheStartPageListsRecentProjectsAndItsLinksRunTheCommands)
{
    CConsoleMainFrame& f = Start();
    SetWindowPos(f.GetHwnd(), HWND_TOP, 10, 10, 900, 640, SWP_SHOWWINDOW);
    const std::wstring marked = MakeProject(L"R&amp;D & Co");
    const std::wstring plain = MakeProject(L"Plain");
    ASSERT_TRUE(f.ExecuteAction(4505));   // Close Project: the start page again
    CPrjView* page = f.GetStartPage();
    ASSERT_EQ(page, f.GetView());
    ASSERT_TRUE(page->GetHwnd());
    PumpUntilQuiet();

    HWND table = page->GetControl(CPrjView::kRecentTable);
    ASSERT_EQ(2, ListView_GetItemCount(table));
    const auto cell = [&table](int row, int column) { return ListCellText(table, row, column); };
    EXPECT_EQ(L"Plain", cell(0, 0));
    EXPECT_EQ(L"R&amp;D & Co", cell(1, 0)) << "names are shown as text";
    EXPECT_FALSE(cell(0, 1).empty()) << "last modified";
    EXPECT_EQ((std::vector<std::wstring>{plain, marked}), page->GetRecentPaths());
    EXPECT_FALSE(IsWindowVisible(page->GetControl(CPrjView::kDemoLink))) << "no demo installed";
    HWND check = page->GetControl(CPrjView::kLoadPreviousCheck);
    EXPECT_EQ(BST_UNCHECKED, SendMessageW(check, BM_GETCHECK, 0, 0));

    RedrawWindow(f.GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilQuiet();
    const WindowCapture shot = CaptureClient(page->GetHwnd());
    SaveCapture(shot, L"vexlo-start-page.bmp");
    EXPECT_EQ(0u, shot.At(2, shot.height / 2)) << "the page's black background";
    RECT links{};
    GetWindowRect(page->GetControl(CPrjView::kNewLink), &links);
    MapWindowPoints(nullptr, page->GetHwnd(), reinterpret_cast<POINT*>(&links), 2);
    EXPECT_GE(shot.RowsWithEdges(links.top, links.bottom, 4), 4) << "the New Project link is drawn";
    RECT rows{};
    ListView_GetItemRect(table, 0, &rows, LVIR_BOUNDS);
    MapWindowPoints(table, page->GetHwnd(), reinterpret_cast<POINT*>(&rows), 2);
    EXPECT_GE(shot.RowsWithEdges(rows.top, rows.bottom, 4), 4) << "the first recent project is drawn";
    // Names and dates show whole: each column is wider than its widest text.
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < 2; ++row) {
            const std::wstring text = cell(row, column);
            EXPECT_GT(ListView_GetColumnWidth(table, column), ListView_GetStringWidth(table, text.c_str())) << text;
        }

    // The check box stores the setting at once, both ways.
    SendMessageW(check, BM_CLICK, 0, 0);
    PumpUntilQuiet();
    EXPECT_TRUE(f.GetLoadPrevProject());
    SendMessageW(check, BM_CLICK, 0, 0);
    PumpUntilQuiet();
    EXPECT_FALSE(f.GetLoadPrevProject());

    // Enter on the second row loads that project by its exact path.
    ListView_SetItemState(table, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetFocus(table);
    SendMessageW(table, WM_KEYDOWN, VK_RETURN, 0);
    PumpUntilQuiet();
    EXPECT_EQ(L"R&amp;D & Co", ProjectName());

    // Back on the start page, the New Project link runs the wizard.
    ASSERT_TRUE(f.ExecuteAction(4505));
    PumpUntilQuiet();
    table = page->GetControl(CPrjView::kRecentTable);   // the page was made anew
    EXPECT_EQ(L"R&amp;D & Co", cell(0, 0)) << "the page follows the list's order";
    nextProject = L"Linked";
    HWND newLink = page->GetControl(CPrjView::kNewLink);
    SendMessageW(newLink, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageW(newLink, WM_LBUTTONUP, 0, 0);
    PumpUntilQuiet();
    EXPECT_EQ(L"Linked", ProjectName());
}

// The HTML page and its pictures ship in the program; the addresses name
// the program file.
TEST(StartPage, ShipsItsPageAndPicturesAsResources)
{
    const std::wstring program = InstalledFile(L"Vexlo.exe");
    HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_TRUE(module);
    HRSRC page = FindResourceW(module, MAKEINTRESOURCEW(2000), MAKEINTRESOURCEW(23));
    ASSERT_TRUE(page);
    const std::string html(static_cast<const char*>(LockResource(LoadResource(module, page))),
                           SizeofResource(module, page));
    for (const char* part : {"window.external.RecentFiles", "LoadPreviousCB", "createTextNode(item.Name)",
                             "res://Vexlo.exe/vexlo_banner.bmp"})
        EXPECT_NE(std::string::npos, html.find(part)) << part;
    const struct {
        const wchar_t* name;
        int width, height;
    } pictures[] = {{L"DEMO.BMP", 32, 32},      {L"HELP.BMP", 32, 32},           {L"PRJ_NEW.BMP", 32, 32},
                    {L"PRJ_OPEN.BMP", 32, 32},  {L"PRJ_RECENT.BMP", 32, 32},     {L"VEXLO_BANNER.BMP", 303, 65},
                    {L"VEXLO_PRODUCTS.BMP", 338, 278}};
    for (const auto& picture : pictures) {
        HRSRC found = FindResourceW(module, picture.name, MAKEINTRESOURCEW(23));
        ASSERT_TRUE(found) << std::string(picture.name, picture.name + wcslen(picture.name));
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
        const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(bytes + sizeof(BITMAPFILEHEADER));
        EXPECT_EQ(picture.width, info->biWidth);
        EXPECT_EQ(picture.height, std::abs(info->biHeight));
        EXPECT_EQ(24, info->biBitCount);
    }
    FreeLibrary(module);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    EXPECT_EQ(L"res://" + std::wstring(self) + L"/2000", CPrjView::GetResourceUrl(2000));
    EXPECT_EQ(L"res://" + std::wstring(self) + L"/DEMO.BMP", CPrjView::GetResourceUrl(L"DEMO.BMP"));
}

// The demo program: the command is offered only when it is installed; a
// wait ends when the program does, and never outlasts its time.
TEST_F(AutomationTest, TheDemoStartsAndIsWaitedForWithADeadline)
{
    {
        CConsoleMainFrame& f = Start();
        EXPECT_FALSE(f.GetActions()->FindAction(4573)->IsEnabled());
        EXPECT_EQ(L"", f.GetDemoPath());
        EXPECT_FALSE(f.RunDemo(2500)) << "nothing to start, no wait";
        frame.reset();
    }
    InstallDemo();
    GetAppContext()->GetPrefsMgr()->SetInt(L"ShowWelcome", 0);   // no greeting
    CConsoleMainFrame& f = Start();
    EXPECT_TRUE(f.GetActions()->FindAction(4573)->IsEnabled());
    EXPECT_EQ(install.File(L"Demos\\Orrel Demo.exe"), f.GetDemoPath());
    const std::wstring log = scratch.File(L"demo.log");
    SetEnvironmentVariableW(L"VEXLO_DEMO_LOG", log.c_str());

    // Waited for: it has ended when RunDemo returns.
    SetEnvironmentVariableW(L"VEXLO_DEMO_MS", L"200");
    ASSERT_TRUE(f.RunDemo(20000));
    EXPECT_EQ("started\nended\n", ReadFileBytes(log));

    // Not waited for (the View Demo Video command), and a wait cut short by
    // its time: the program is still running when RunDemo returns.
    DeleteFileW(log.c_str());
    SetEnvironmentVariableW(L"VEXLO_DEMO_MS", L"4000");
    const auto before = std::chrono::steady_clock::now();
    ASSERT_TRUE(f.RunDemo(300));
    const auto waited = std::chrono::steady_clock::now() - before;
    EXPECT_LT(waited, std::chrono::milliseconds(3500)) << "the wait ends at its time";
    EXPECT_EQ(std::string::npos, ReadFileBytes(log).find("ended"));
    ASSERT_TRUE(f.ExecuteAction(4573));
    Sleep(500);
    EXPECT_EQ(std::string::npos, ReadFileBytes(log).find("ended"));
    SetEnvironmentVariableW(L"VEXLO_DEMO_LOG", nullptr);
    SetEnvironmentVariableW(L"VEXLO_DEMO_MS", nullptr);

    // The application object gives the same path.
    BSTR demo = nullptr;
    ASSERT_EQ(S_OK, f.GetApplication()->get_DemoFile(&demo));
    EXPECT_EQ(f.GetDemoPath(), std::wstring(demo));
    SysFreeString(demo);
    Sleep(4000);   // the started programs end before the folder goes
}

// Feedback and error report through the stand-in MAPI32.dll beside the test
// program: recipient, subject, text and attachment as handed over; the dump
// is deleted only after a successful send.
TEST_F(AutomationTest, FeedbackAndErrorReportMailsReachTheMailProgram)
{
    HMODULE mapi = GetModuleHandleW(L"MAPI32.dll");
    CConsoleMainFrame* f = nullptr;
    const std::wstring dump = [] {
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring path = self;
        return path.substr(0, path.rfind(L'.')) + L".dmp";
    }();
    HANDLE file = CreateFileW(dump.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    WriteFile(file, "MDMP", 4, &written, nullptr);
    CloseHandle(file);
    f = &Start();
    mapi = GetModuleHandleW(L"MAPI32.dll");
    ASSERT_TRUE(mapi && GetProcAddress(mapi, "VexloStandInMapi")) << "the stand-in mail library was not loaded";
    // "Ü" shows the code page the narrow MAPI entry reads.
    GetAppContext()->GetPrefsMgr()->SetString(L"PkgVersion", L"2.5 \u00DC");
    EXPECT_TRUE(f->GetActions()->FindAction(4574)->IsEnabled());
    EXPECT_TRUE(f->GetActions()->FindAction(4575)->IsEnabled()) << "mail and a dump";

    const std::wstring record = scratch.File(L"mail.txt");
    SetEnvironmentVariableW(L"VEXLO_MAPI_RECORD", record.c_str());
    ASSERT_TRUE(f->ExecuteAction(4574));
    // The user cancels the error report's compose window: the dump stays.
    SetEnvironmentVariableW(L"VEXLO_MAPI_RESULT", L"1");
    ASSERT_TRUE(f->ExecuteAction(4575));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES == GetFileAttributesW(dump.c_str()), false);
    EXPECT_TRUE(f->GetActions()->FindAction(4575)->IsEnabled());
    // Sent: the dump is gone and the command with it.
    SetEnvironmentVariableW(L"VEXLO_MAPI_RESULT", nullptr);
    ASSERT_TRUE(f->ExecuteAction(4575));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(dump.c_str()));
    EXPECT_FALSE(f->GetActions()->FindAction(4575)->IsEnabled());
    // The script's feedback link sends the same mail.
    EXPECT_EQ(S_OK, f->GetApplication()->HelpSendFeedback());
    SetEnvironmentVariableW(L"VEXLO_MAPI_RECORD", nullptr);

    const bool westernCodePage = GetACP() == 1252;
    const std::string version = westernCodePage ? "2.5 \xDC" : "";
    const auto mails = RecordedMails(record);
    ASSERT_EQ(4u, mails.size());
    using Fields = std::vector<std::pair<std::string, std::string>>;
    const Fields common = {{"session", "0"}, {"window", "0"}, {"flags", "8"}, {"reserved", "0"}};
    const auto field = [](const Fields& mail, const std::string& key) {
        for (const auto& [name, value] : mail)
            if (name == key) return value;
        return std::string("<missing>");
    };
    for (const Fields& mail : mails) {
        for (const auto& [key, value] : common) EXPECT_EQ(value, field(mail, key)) << key;
        EXPECT_EQ("1", field(mail, "recipients"));
        EXPECT_EQ("1", field(mail, "class")) << "MAPI_TO";
        EXPECT_EQ("null", field(mail, "address")) << "the mail program resolves the name";
    }
    for (const Fields* mail : {&mails[0], &mails[3]}) {
        EXPECT_EQ(Hex("feedback@vexlo.com"), field(*mail, "name"));
        if (westernCodePage) {
            EXPECT_EQ(Hex("Vexlo Orrel Qor Feedback (" + version + ")"), field(*mail, "subject"));
        }
        EXPECT_EQ(Hex("Orrel is awesome, however ...\n\n<Enter Comments>"), field(*mail, "text"));
        EXPECT_EQ("0", field(*mail, "files"));
    }
    std::string dumpPath;
    for (wchar_t c : dump) dumpPath += static_cast<char>(c);
    for (const Fields* mail : {&mails[1], &mails[2]}) {
        EXPECT_EQ(Hex("support@vexlo.com"), field(*mail, "name"));
        if (westernCodePage) {
            EXPECT_EQ(Hex("Orrel Error Report (" + version + ")"), field(*mail, "subject"));
        }
        EXPECT_EQ(Hex("<Please Describe the Problem Here>"), field(*mail, "text"));
        EXPECT_EQ("1", field(*mail, "files"));
        EXPECT_EQ("4294967295", field(*mail, "position"));
        EXPECT_EQ(Hex(dumpPath), field(*mail, "path"));
        EXPECT_EQ("null", field(*mail, "file"));
        EXPECT_EQ("1", field(*mail, "exists")) << "the dump is still there while the mail is made";
    }
}

// A login failure of the mail program is reported; the answer is false.
TEST_F(AutomationTest, AMailProgramThatCannotLogInIsReported)
{
    Start();
    SetEnvironmentVariableW(L"VEXLO_MAPI_RESULT", L"3");
    std::wstring caption, text;
    DialogScript answer({[&] {
        HWND box = FindOwnedDialog(nullptr);
        if (!box) return false;
        wchar_t buffer[512] = {};
        GetWindowTextW(box, buffer, 512);
        caption = buffer;
        GetDlgItemTextW(box, 0xFFFF, buffer, 512);
        text = buffer;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return true;
    }});
    EXPECT_FALSE(CVxlMAPI::GetInstance().SendMail("someone", L"Subject", L"Text"));
    SetEnvironmentVariableW(L"VEXLO_MAPI_RESULT", nullptr);
    EXPECT_EQ(L"Compose Email Failed", caption);
    EXPECT_EQ(L"Failed to compose your email.\n\nPlease ensure your email program is running and try again.", text);
}

// The about box: version, copyright and the installed products, each line
// the product in bold, a tab, then name and version; Close has the focus.
TEST_F(AutomationTest, TheAboutBoxListsTheHostAndEveryPlugin)
{
    CConsoleMainFrame& f = Start();
    GetAppContext()->GetPrefsMgr()->SetString(L"PkgVersion", L"2.5 Beta");
    std::wstring caption, version, products, focused;
    std::vector<bool> bold;
    std::vector<LONG> productEnds, nameStarts;
    DialogScript script({[&] {
        HWND box = FindOwnedDialog(f.GetHwnd());
        if (!box) return false;
        wchar_t buffer[1024] = {};
        GetWindowTextW(box, buffer, 1024);
        caption = buffer;
        HWND edit = FindWindowExW(box, nullptr, L"VxlRichEdit", nullptr);
        if (!edit) {
            PostMessageW(box, WM_CLOSE, 0, 0);
            return true;
        }
        GetWindowTextW(edit, buffer, 1024);
        products = buffer;
        version = FindChildByText(box, L"2.5 Beta") ? L"2.5 Beta" : L"";
        GetClassNameW(GetFocus(), buffer, 64);
        GetWindowTextW(GetFocus(), buffer, 64);
        focused = buffer;
        // Bold at the first character of each line and after its tab.
        const std::wstring text = products;
        for (size_t at : {size_t(0), text.find(L'\t') + 1}) {
            long offset = 0;
            for (size_t i = 0; i < at; ++i) offset += text[i] != L'\n';
            CHARRANGE one{offset, offset + 1};
            SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&one));
            CHARFORMATW format{};
            format.cbSize = sizeof(format);
            SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
            bold.push_back((format.dwEffects & CFE_BOLD) != 0);
        }
        // Each line's name starts in one column, right of its product.
        long offset = 0;
        for (size_t line = 0; line < text.size();) {
            const size_t tab = text.find(L'\t', line), end = text.find(L'\n', line);
            if (tab == std::wstring::npos || end == std::wstring::npos || tab > end) break;
            POINTL product{}, name{};
            SendMessageW(edit, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&product), offset + static_cast<long>(tab - line));
            SendMessageW(edit, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&name), offset + static_cast<long>(tab - line) + 1);
            productEnds.push_back(product.x);
            nameStarts.push_back(name.x);
            offset += static_cast<long>(end - line);   // the line break is one character in the edit
            line = end + 1;
        }
        PostMessageW(box, WM_CLOSE, 0, 0);
        return true;
    }});
    ASSERT_TRUE(f.ExecuteAction(4572));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(L"About Vexlo Orrel Qor", caption);
    EXPECT_EQ(L"2.5 Beta", version);
    EXPECT_EQ(L"Cl&ose", focused) << "the Close button has the focus";
    // The host's line from the test program's version block, then the stub
    // plug-ins, each ending in a line break.
    std::wstring expected = L"Vexlo Test Product\tHostTests (2.5.0.7)\r\n";
    CPluginMgr* plugins = CPluginMgr::Instance();
    for (int i = 0; i < plugins->GetCount(); ++i) {
        IPlugin* plugin = plugins->GetPlugin(i);
        expected += std::wstring(plugin->GetProductName()) + L"\t" + plugin->GetName() + L" (" + plugin->GetVersion() +
                    L")\r\n";
    }
    EXPECT_GE(plugins->GetCount(), 2);
    EXPECT_EQ(expected, products);
    EXPECT_EQ((std::vector<bool>{true, false}), bold);
    ASSERT_EQ(nameStarts.size(), static_cast<size_t>(plugins->GetCount() + 1));
    for (size_t i = 0; i < nameStarts.size(); ++i) {
        EXPECT_EQ(nameStarts[i], nameStarts[0]) << "line " << i << ": the names start in one column";
        EXPECT_GT(nameStarts[i], productEnds[i]) << "line " << i << ": the product runs into the name";
    }

    // Without a package version the program's own version shows.
    GetAppContext()->GetPrefsMgr()->SetString(L"PkgVersion", L"");
    bool ownVersion = false;
    DialogScript again({[&] {
        HWND box = FindOwnedDialog(f.GetHwnd());
        if (!box) return false;
        ownVersion = FindChildByText(box, L"2.5.0.7") != nullptr;
        PostMessageW(box, WM_CLOSE, 0, 0);
        return true;
    }});
    ASSERT_TRUE(f.ExecuteAction(4572));
    EXPECT_TRUE(again.Finished());
    EXPECT_TRUE(ownVersion);
}

// The first start with the demo installed: the welcome box over the frame,
// View Now starts the demo and waits for it (no recent projects), the box
// is not shown again, and the new-project wizard follows.
TEST_F(AutomationTest, AFirstStartWelcomesWithTheDemoThenOffersANewProject)
{
    InstallDemo();
    const std::wstring log = scratch.File(L"demo.log");
    SetEnvironmentVariableW(L"VEXLO_DEMO_LOG", log.c_str());
    SetEnvironmentVariableW(L"VEXLO_DEMO_MS", L"100");
    std::wstring caption;
    DialogScript script({[&] {
        HWND box = FindThreadWindow(L"Welcome to Orrel");
        if (!box) return false;
        caption = L"Welcome to Orrel";
        ClickButton(FindChildByText(box, L"View N&ow"));
        return true;
    }});
    nextProject = L"Welcomed";
    Start();
    SetEnvironmentVariableW(L"VEXLO_DEMO_LOG", nullptr);
    SetEnvironmentVariableW(L"VEXLO_DEMO_MS", nullptr);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(L"Welcome to Orrel", caption);
    EXPECT_EQ("started\nended\n", ReadFileBytes(log)) << "waited for while the recent list was empty";
    EXPECT_EQ(L"Welcomed", ProjectName()) << "then the new-project wizard";
    DWORD stored = 1, size = sizeof(stored);
    EXPECT_EQ(ERROR_SUCCESS, RegGetValueW(HKEY_CURRENT_USER, kConsoleKey, L"ShowWelcome", RRF_RT_REG_DWORD, nullptr,
                                          &stored, &size));
    EXPECT_EQ(0u, stored);
}

// Where the Help menu looks: all under the install folder; the release
// notes and the demo only when present, the help file always.
TEST_F(AutomationTest, HelpDemoAndReleaseNotesAreFoundUnderTheInstallFolder)
{
    CConsoleMainFrame& f = Start();
    EXPECT_EQ(install.File(L"Help\\Orrelhelp.chm"), f.GetHelpPath());
    EXPECT_EQ(L"", f.GetReleaseNotesPath());
    EXPECT_EQ(L"", f.GetDemoPath());
    // The commands are offered only for what is installed.
    EXPECT_FALSE(f.GetActions()->FindAction(4570)->IsEnabled());
    EXPECT_FALSE(f.GetActions()->FindAction(4571)->IsEnabled());
    install.WriteFile(L"Release Notes.htm", "<html></html>");
    CreateDirectoryW(install.File(L"Help").c_str(), nullptr);
    install.WriteFile(L"Help\\Orrelhelp.chm", "ITSF");
    f.UpdateHelpActions();
    EXPECT_TRUE(f.GetActions()->FindAction(4570)->IsEnabled());
    EXPECT_TRUE(f.GetActions()->FindAction(4571)->IsEnabled());
    EXPECT_EQ(install.File(L"Release Notes.htm"), f.GetReleaseNotesPath());
    GetAppContext()->GetPrefsMgr()->SetString(L"InstallDir", L"");
    EXPECT_EQ(L"", f.GetHelpPath());
    EXPECT_EQ(L"", f.GetReleaseNotesPath());
    // Without a help file path the help commands do nothing.
    f.ShowHelp(-1);
    f.ShowHelp(123);
    EXPECT_EQ(S_OK, f.GetApplication()->ShowHelp());
}

// A recent file's folder: a drive root keeps its backslash, other folders
// have none, a relative path is made full; a time before 1970 cannot be
// shown and leaves the answer untouched.
TEST(RecentFileItem, ProjectFolderAndUnshownTimes)
{
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    const struct {
        const wchar_t* path;
        std::wstring folder;
    } cases[] = {
        {L"C:\\Root.vxlprj", L"C:\\"},
        {L"C:\\Tracks\\Day 1\\Project.vxlprj", L"C:\\Tracks\\Day 1"},
        {L"C:\\Tracks\\..\\Up\\Project.vxlprj", L"C:\\Up"},
        {L"Relative\\Project.vxlprj", std::wstring(current) + L"\\Relative"},
    };
    for (const auto& c : cases) {
        CRecentProject entry{tpath(c.path)};
        entry.name = L"Name";
        entry.lastOpened = -3600;
        platform::ComPtr<CComRecentFile> item = platform::MakeComObject<CComRecentFile>(entry);
        BSTR folder = nullptr;
        ASSERT_EQ(S_OK, item->get_ProjectPath(&folder));
        EXPECT_EQ(c.folder, std::wstring(folder));
        SysFreeString(folder);
        BSTR time = reinterpret_cast<BSTR>(static_cast<INT_PTR>(1));   // a marker, never freed
        EXPECT_EQ(S_FALSE, item->get_LastUsed(&time));
        EXPECT_EQ(reinterpret_cast<BSTR>(static_cast<INT_PTR>(1)), time);
    }
}
