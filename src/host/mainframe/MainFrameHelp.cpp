// The main frame's Help menu: the help file, the demo program, the release
// notes, the about box, and the feedback and error-report mails; the
// standard projects the application object offers.
#include "host/mainframe/ConsoleMainFrame.h"

#include <htmlhelp.h>
#include <shellapi.h>

#include "core/tpath.h"
#include "host/crash/CrashDump.h"
#include "host/dialogs/AboutDialog.h"
#include "host/mail/VxlMAPI.h"
#include "host/mainframe/MainFrameResources.h"
#include "platform/Process.h"
#include "platform/window/WaitPumping.h"

namespace {

constexpr const char* kFeedbackAddress = "feedback@vexlo.com";
constexpr const char* kErrorReportAddress = "support@vexlo.com";
constexpr const wchar_t* kFeedbackText = L"Orrel is awesome, however ...\n\n<Enter Comments>";
constexpr const wchar_t* kErrorReportText = L"<Please Describe the Problem Here>";

// The help viewer's entry, bound from its library on first use.
using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

// The lambda runs once, on the first call, and its result is kept for the life of the process.
// That holds for null too: if the viewer's library or its entry is not found, later calls do not
// try again. The library is not freed here, because the pointer handed out points into it. Callers
// must test the result before calling through it.
HtmlHelpFunction HtmlHelpEntry()
{
    static HtmlHelpFunction entry = [] {
        HMODULE viewer = LoadLibraryW(L"hhctrl.ocx");
        return viewer ? reinterpret_cast<HtmlHelpFunction>(GetProcAddress(viewer, "HtmlHelpW")) : nullptr;
    }();
    return entry;
}

// The wait cursor for the life of a command.
class WaitCursor {
public:
    // SetCursor returns the cursor it replaces, which the destructor puts back. The wait cursor is
    // a shared system one and must not be destroyed.
    WaitCursor() : m_previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(m_previous); }
    // A copy would put the old cursor back when it ended, while the first object was still
    // waiting.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_previous;
};

} // namespace

// Appends the parts in order to the InstallDir preference. With Demos and Orrel Demo.exe as parts,
// the result is the program inside the Demos folder of the installation. An empty result means
// that no install folder is stored; whether the file exists is left to the caller.
tstring CConsoleMainFrame::GetInstallPath(std::initializer_list<const wchar_t*> parts)
{
    const tstring folder = GetStringPref(L"InstallDir");
    if (folder.empty()) return tstring();
    tpath path(folder);
    for (const wchar_t* part : parts) path.Append(part);
    return path.GetString();
}

// Empty both when no install folder is stored and when the program is not there, so that callers
// need a single test.
tstring CConsoleMainFrame::GetDemoPath()
{
    const tstring path = GetInstallPath({L"Demos", L"Orrel Demo.exe"});
    return !path.empty() && tpath(path).Exists() ? path : tstring();
}

tstring CConsoleMainFrame::GetReleaseNotesPath()
{
    const tstring path = GetInstallPath({L"Release Notes.htm"});
    return !path.empty() && tpath(path).Exists() ? path : tstring();
}

// Unlike the demo and release notes paths, this one is not checked on disk; UpdateHelpActions
// makes that check itself.
tstring CConsoleMainFrame::GetHelpPath()
{
    return GetInstallPath({L"Help", L"Orrelhelp.chm"});
}

// A dump that is found goes before the default path. The default may name a file that does not
// exist, so both callers check for it before they use it.
tstring CConsoleMainFrame::GetCrashDumpPath()
{
    const tstring found = FindCrashDump();
    return found.empty() ? CrashDumpPath() : found;
}

// True means that the program was started, even if the wait ran out before it ended. Zero
// milliseconds means no wait.
bool CConsoleMainFrame::RunDemo(DWORD milliseconds)
{
    const tstring path = GetDemoPath();
    if (path.empty()) return false;
    const platform::KernelHandle demo = platform::StartProcess(path.c_str(), std::wstring());
    if (demo.IsNull()) return false;
    // Waits at most the time given in all, and keeps the program's windows
    // working meanwhile: every message is dispatched, a quit is put back.
    if (milliseconds) platform::WaitPumping(demo, milliseconds);
    return true;
}

void CConsoleMainFrame::ShowReleaseNotes()
{
    const tstring path = GetReleaseNotesPath();
    if (!path.empty()) ShellExecuteW(m_hWnd, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CConsoleMainFrame::ShowHelpContents()
{
    const tstring path = GetHelpPath();
    HtmlHelpFunction help = HtmlHelpEntry();
    // With no owner window, the help window does not have to stay above the main frame.
    if (!path.empty() && help) help(nullptr, path.c_str(), HH_DISPLAY_TOC, 0);
}

// A negative id asks for the table of contents. Zero and above go to the viewer as context
// numbers, which the help file itself must map to topics.
void CConsoleMainFrame::ShowHelp(int topicId)
{
    if (topicId < 0) {
        ShowHelpContents();
        return;
    }
    const tstring path = GetHelpPath();
    HtmlHelpFunction help = HtmlHelpEntry();
    if (!path.empty() && help) help(nullptr, path.c_str(), HH_HELP_CONTEXT, static_cast<DWORD_PTR>(topicId));
}

int CConsoleMainFrame::OnHelpTopics(CVxlAction*)
{
    ShowHelpContents();
    return 1;
}

int CConsoleMainFrame::OnViewDemo(CVxlAction*)
{
    RunDemo(0);
    return 1;
}

int CConsoleMainFrame::OnReleaseNotes(CVxlAction*)
{
    ShowReleaseNotes();
    return 1;
}

int CConsoleMainFrame::OnAbout(CVxlAction*)
{
    CAboutDialog about(this);
    about.DoModalFor(this);
    return 1;
}

int CConsoleMainFrame::OnSendFeedback(CVxlAction*)
{
    CVxlMAPI& mail = CVxlMAPI::GetInstance();
    if (!mail.IsAvailable()) return 1;
    // Made after the availability test, so the cursor changes only when a mail is really tried; it
    // lasts until the handler returns.
    WaitCursor wait;
    const tstring subject =
        FormatString(L"%s Feedback (%s)", LoadResourceString(IDS_MAINFRAME_TITLE).c_str(), GetPkgVersion().c_str());
    mail.SendMail(kFeedbackAddress, subject, kFeedbackText);
    return 1;
}

// The order matters: the mail goes first, then the command is disabled, then the dump is deleted.
// A failed send returns before the last two, so the dump is kept and the user can try again.
int CConsoleMainFrame::OnSendErrorReport(CVxlAction* action)
{
    const tstring dump = GetCrashDumpPath();
    CVxlMAPI& mail = CVxlMAPI::GetInstance();
    if (!mail.IsAvailable() || dump.empty() || !tpath(dump).Exists()) return 1;
    WaitCursor wait;
    const tstring subject = FormatString(L"Orrel Error Report (%s)", GetPkgVersion().c_str());
    if (!mail.SendMail(kErrorReportAddress, subject, kErrorReportText, dump)) return 1;
    if (action) action->SetEnabled(false);
    tpath(dump).Delete();
    return 1;
}

// Takes a snapshot of what is installed and available now; files that come or go later show only
// after another call. The five ids must already be in the action list, as the actions found are
// used directly.
void CConsoleMainFrame::UpdateHelpActions()
{
    CActionList* actions = GetActions();
    const bool mail = CVxlMAPI::GetInstance().IsAvailable();
    // Each help command is offered only when what it shows is installed.
    const tstring help = GetHelpPath();
    // The entry is asked for first, so this call may be the one that loads the viewer's library.
    actions->FindAction(ID_HELP_TOPICS)->SetEnabled(HtmlHelpEntry() && !help.empty() && tpath(help).Exists());
    actions->FindAction(ID_HELP_RELEASE_NOTES)->SetEnabled(!GetReleaseNotesPath().empty());
    actions->FindAction(ID_HELP_DEMO)->SetEnabled(!GetDemoPath().empty());
    actions->FindAction(ID_HELP_FEEDBACK)->SetEnabled(mail);
    const tstring dump = GetCrashDumpPath();
    actions->FindAction(ID_HELP_ERROR_REPORT)->SetEnabled(mail && !dump.empty() && tpath(dump).Exists());
}

// Standard projects are offered to scripts but have nothing to open.
void CConsoleMainFrame::OpenStandardProject(const tstring&) {}
void CConsoleMainFrame::OpenCircuitProject() { OpenStandardProject(L"Circuit"); }
void CConsoleMainFrame::OpenDragProject() { OpenStandardProject(L"Drag"); }
void CConsoleMainFrame::OpenRallyProject() { OpenStandardProject(L"Rally"); }
void CConsoleMainFrame::OpenEngineProject() { OpenStandardProject(L"Engine"); }
