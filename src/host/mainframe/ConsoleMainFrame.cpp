/*
 * Runs the main window: its actions, bars and menus, the dock window with the log, and the way
 * from window messages to commands. The constructor prepares what needs no window, OnCreate fills
 * the bars once the window exists, and the start-up work is posted so that it runs from the
 * message loop. Dialogs and timer handling are reached through the CMainFrameHooks passed in. On
 * the way out OnClose first closes the project, OnDestroy empties the bands, and the destructor
 * withdraws the frame from the application context.
 */
#include "host/mainframe/ConsoleMainFrame.h"

#include "core/AppContext.h"
#include "frame/commandbar/VxlCommandBarWindow.h"
#include "interfaces/window/IVxlDockWindow.h"
#include "frame/rebar/VxlReBar.h"
#include "frame/statusbar/VxlStatusBar.h"
#include "host/dialogs/SaveDiscardDialog.h"
#include "host/dialogs/WelcomeDialog.h"
#include "host/log/UILogger.h"
#include "host/mail/VxlMAPI.h"
#include "host/options/ConsoleGeneralPage.h"
#include "host/mainframe/MainFrameResources.h"
#include "host/plugins/PluginMgr.h"
#include "core/PluginVersionInfo.h"
#include "host/print/VxlString.h"
#include "platform/window/ModalBoxesInFront.h"
#include "ui/controls/VxlImage.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/controls/ProjectButtonBar.h"
#include "ui/controls/VxlToolBarButton.h"
#include "ui/controls/VxlView.h"
#include "ui/dialogs/VxlPagedDialog.h"
#include "ui/menus/VxlMenuBar.h"
#include "ui/menus/VxlMenuItem.h"

namespace {

constexpr int kNoBitmap = -1;
constexpr BYTE kCheckStyle = 1;
// How long the first start waits for the demo before offering a project.
constexpr DWORD kWelcomeDemoWaitMs = 2500;

// The window that had the focus when the frame was last deactivated.
HWND g_focusBeforeDeactivation = nullptr;

// One command of the frame. CreateActions turns each row into an action whose OnExecute calls the
// handler on the frame.
struct ActionRow {
    int id;
    int bitmap;
    BYTE style;
    int (CConsoleMainFrame::*handler)(CVxlAction*);
};

} // namespace

// Fills in the default hooks, which translate the dialogs' answers into the plain codes used by
// the frame. Whatever is neither Save nor Discard becomes a cancel, so an unexpected answer does
// not throw changes away.
CMainFrameHooks::CMainFrameHooks()
    : runNewProjectWizard(&AskForNewProject),
      askSaveOrDiscard([](HWND owner, bool withCancel) {
          switch (AskHowToCloseProject(owner, false, withCancel)) {
          case ProjectCloseChoice::Save: return kSaveQuestionSave;
          case ProjectCloseChoice::Discard: return kSaveQuestionDiscard;
          default: return kSaveQuestionCancel;
          }
      }),
      askAfterFailedSave([](HWND owner, const tstring& error) {
          switch (AskAfterFailedSave(owner, error)) {
          case ProjectCloseChoice::Save: return kSaveQuestionSave;
          case ProjectCloseChoice::Discard: return kSaveQuestionDiscard;
          default: return kSaveQuestionCancel;
          }
      }),
      showWelcome([](CConsoleMainFrame& frame) {
          // The welcome rule gets the facts it decides on and a callback that runs the demo: with
          // wait set the demo is given 2500 ms, otherwise 0.
          RunWelcomeRule(frame.GetHwnd(), frame.GetRecentProjects().Entries().empty(), frame.GetDemoPath(),
                         [&frame](bool wait) { frame.RunDemo(wait ? kWelcomeDemoWaitMs : 0); });
      }),
      addPreferencePages([](CConsoleMainFrame& frame, IVxlPagedDialog* sheet) { AddGeneralOptionsPage(sheet, frame); }),
      updateAutosaveTimer([](CConsoleMainFrame& frame) { frame.UpdateAutoSave(); }),
      onTimer([](CConsoleMainFrame& frame, UINT_PTR timerId) { return frame.GetAutoSave().OnTimer(timerId); })
{
}

// Hands auto save what it needs from the frame: the window, the status bar's window if there is
// one, the command that saves, and whether a project is open. Without a window nothing is done.
// Timer messages reach auto save through the onTimer hook.
void CConsoleMainFrame::UpdateAutoSave()
{
    if (!m_hWnd) return;
    CVxlStatusBar* status = GetStatusBar();
    m_autoSave.Attach(m_hWnd, status ? status->GetHwnd() : nullptr);
    m_autoSave.SetSaveCommand([this] { return SaveProject(); });
    m_autoSave.LoadSettings();
    m_autoSave.SetProjectOpen(m_project.Get() != nullptr);
}

// Sets up everything that can exist before the window. The application object has to be made
// before CreateBars, which passes it to the start page, and the actions have to be there before
// OnCreate builds menus and buttons from them.
CConsoleMainFrame::CConsoleMainFrame(CMainFrameHooks hooks)
    : CConsoleSettings(m_autoSave), m_hooks(std::move(hooks)),
      m_modalBoxesInFront(std::make_unique<platform::ModalBoxesInFront>()),
      m_versionInfo(std::make_unique<CPluginVersionInfo>()), m_recent(RecentProjectsKeyPath()),
      m_commandProblems([this] {
          // Posted: the window comes up once the command's work in hand is
          // done, or over the dialog the command opened.
          if (m_hWnd) ::PostMessageW(m_hWnd, kMsgShowMessages, 0, 0);
      })
{
    GetAppContext()->SetMainFrame(this);
    m_application = platform::MakeComObject<CComApplication>();
    if (m_application) m_application->SetMainFrame(this);
    CVxlMAPI::GetInstance();   // the mail library is loaded early
    SetActionHandler(this);
    CreateActions();
    CreateBars();
}

CConsoleMainFrame::~CConsoleMainFrame()
{
    // The window goes while the frame is whole, so that its bars and views
    // are taken down by their own handlers.
    if (m_hWnd) DestroyWindow();
    // The start page belongs to the frame, so it is taken out as the view before it is freed;
    // otherwise the base would be left with a dangling pointer.
    if (GetView() == m_startPage.get()) SetView(nullptr);
    m_startPage.reset();
    if (m_application) {
        m_application->ResetRecentFiles();
        m_application->SetMainFrame(nullptr);
        m_application.Reset();
    }
    ReleaseMessagesDock();
    if (m_messagesSink) {
        // The log manager holds a reference of its own, given back by RemoveLogger; the release
        // after it returns the one from CreateUILogger. Unregistering first keeps later log lines
        // away from a sink whose handler points into this frame.
        if (ILogMgr* log = GetAppContext()->GetLogMgr()) log->RemoveLogger(m_messagesSink);
        m_messagesSink->CLogger::Release();
        m_messagesSink = nullptr;
    }
    // The context's project bar and menu bar are cleared only while they are still this frame's,
    // so that a bar set by someone else stays. It has to happen before the objects are freed.
    if (GetAppContext()->GetProjectBar() == m_projectBar.get()) GetAppContext()->SetProjectBar(nullptr);
    m_projectBar.reset();
    m_projectToolBar.reset();
    if (GetAppContext()->GetMenuBar() == m_commandBar.get()) GetAppContext()->SetMenuBar(nullptr);
    m_commandBar.reset();
    m_logoImage.reset();
    m_screenLogoImage.reset();
    IAppContext* context = GetAppContext();
    if (context->GetMainFrame() == this) context->SetMainFrame(nullptr);
    context->SetReBar(nullptr);
    context->SetStatusBar(nullptr);
    context->SetMainWindow(nullptr);
}

void CConsoleMainFrame::CreateActions()
{
    const ActionRow rows[] = {
        {ID_APP_EXIT, kNoBitmap, 0, &CConsoleMainFrame::OnExit},
        {ID_FILE_NEW_PROJECT, kNoBitmap, 0, &CConsoleMainFrame::OnNewProject},
        {ID_FILE_OPEN_PROJECT, kNoBitmap, 0, &CConsoleMainFrame::OnOpenProject},
        {ID_FILE_CLOSE_PROJECT, kNoBitmap, 0, &CConsoleMainFrame::OnCloseProject},
        {ID_FILE_SAVE_PROJECT, IDB_SAVE_PROJECT, 0, &CConsoleMainFrame::OnSaveProject},
        {ID_FILE_SAVE_PROJECT_AS, kNoBitmap, 0, &CConsoleMainFrame::OnSaveProjectAs},
        {ID_VIEW_MESSAGES, IDB_MESSAGES, kCheckStyle, &CConsoleMainFrame::OnMessages},
        {ID_TOOLS_OPTIONS, IDB_OPTIONS, 0, &CConsoleMainFrame::OnOptions},
        {ID_HELP_TOPICS, kNoBitmap, 0, &CConsoleMainFrame::OnHelpTopics},
        {ID_HELP_DEMO, kNoBitmap, 0, &CConsoleMainFrame::OnViewDemo},
        {ID_HELP_RELEASE_NOTES, kNoBitmap, 0, &CConsoleMainFrame::OnReleaseNotes},
        {ID_HELP_ABOUT, kNoBitmap, 0, &CConsoleMainFrame::OnAbout},
        {ID_HELP_FEEDBACK, kNoBitmap, 0, &CConsoleMainFrame::OnSendFeedback},
        {ID_HELP_ERROR_REPORT, kNoBitmap, 0, &CConsoleMainFrame::OnSendErrorReport},
    };
    CActionList* actions = GetActions();
    for (const ActionRow& row : rows) {
        CVxlAction* action = actions->AddAction(row.id, row.bitmap, row.style);
        action->OnExecute.SetOwned(MakeActionEvent(this, row.handler));
    }
    CVxlAction* save = actions->FindAction(ID_FILE_SAVE_PROJECT);
    save->SetKey('s');
    save->SetModifiers(CVxlAction::kControl);
    CVxlAction* help = actions->FindAction(ID_HELP_TOPICS);
    // F1 has a virtual-key code and no character, hence the kVirtualKey flag; the save key above
    // is given as a character with Control.
    help->SetKey(VK_F1);
    help->SetModifiers(CVxlAction::kVirtualKey);
    // No project is open when the actions are made, so closing and saving start out disabled.
    for (int id : {ID_FILE_CLOSE_PROJECT, ID_FILE_SAVE_PROJECT, ID_FILE_SAVE_PROJECT_AS}) {
        actions->FindAction(id)->SetEnabled(false);
    }
    UpdateHelpActions();
}

void CConsoleMainFrame::CreateBars()
{
    auto* rebar = new CVxlReBar;
    SetReBar(rebar);
    GetAppContext()->SetReBar(rebar);
    auto* status = new CVxlStatusBar;
    SetStatusBar(status);
    GetAppContext()->SetStatusBar(status);
    m_startPage = std::make_unique<CPrjView>(m_application.Get());
    m_startPage->m_label.Assign(IDS_START_PAGE_LABEL);
    m_startPage->m_icon.Assign(IDI_MAINFRAME);
    SetView(m_startPage.get());
}

// The cast holds because CreateBars sets a CVxlReBar. Setting a rebar of another type on this
// frame would break every caller of this method.
CVxlReBar* CConsoleMainFrame::GetReBar() const
{
    return static_cast<CVxlReBar*>(CVxlAppDockFrame::GetReBar());
}

// Rests on CreateBars in the same way. Null passes through the cast unchanged, and callers such as
// UpdateAutoSave test for it.
CVxlStatusBar* CConsoleMainFrame::GetStatusBar() const
{
    return static_cast<CVxlStatusBar*>(CVxlAppDockFrame::GetStatusBar());
}

LRESULT CConsoleMainFrame::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // A result of -1 makes Windows give up creating the window, so nothing is built on a base that
    // failed.
    if (CVxlAppDockFrame::OnCreate(message, wParam, lParam, handled) == -1) return -1;
    GetAppContext()->SetMainWindow(m_hWnd);
    BuildMenus();
    BuildProjectToolBar();
    LayOutStatusPanes();
    // The messages window comes before the version lines, so that its sink is registered in time
    // to show them, and before the check mark, which is read from the dock window.
    CreateMessagesWindow();
    LogVersionLines();
    UpdateMessagesCheck();
    LoadRecentProjects();
    UpdateTitle();
    UpdateProjectActions();
    ::PostMessageW(m_hWnd, kMsgStartUp, 0, 0);
    handled = true;
    return 0;
}

LRESULT CConsoleMainFrame::OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // The bands go with the rebar: nothing is lent to the project bar from now on.
    if (GetAppContext()->GetProjectBar() == m_projectBar.get()) GetAppContext()->SetProjectBar(nullptr);
    if (CVxlReBar* rebar = GetReBar()) {
        for (const char* name : {"menu", "clogo", "logo", "project"}) {
            // The children belong to the frame and not to the rebar. Each is read before its band
            // is emptied, then loses its window and its parent, so that neither side keeps a
            // pointer to the other when the rebar goes.
            IVxlReBarBand* band = rebar->FindBand(name);
            IVxlWindow* child = band->GetChild();
            band->SetChild(nullptr);
            if (!child) continue;
            child->DestroyWindow();
            child->SetParent(nullptr);
        }
    }
    // Let go before the base class takes the window down. The destructor calls this again, which
    // does nothing once the dock pointer is empty.
    ReleaseMessagesDock();
    return CVxlAppDockFrame::OnDestroy(message, wParam, lParam, handled);
}

// Builds the menu tree, puts it and the two logos into their rebar bands, and makes the menu bar
// known to the frame and the application context. It needs the actions from CreateActions and the
// rebar from CreateBars.
void CConsoleMainFrame::BuildMenus()
{
    CActionList* actions = GetActions();
    // Each entry is bound to an existing action, so an id used below must also have a row in
    // CreateActions.
    const auto item = [actions](int id, bool separatorBefore = false, bool separatorAfter = false) {
        auto entry = std::make_unique<CVxlMenuItem>(actions->FindAction(id));
        entry->SetSeparatorBefore(separatorBefore);
        entry->SetSeparatorAfter(separatorAfter);
        return entry;
    };
    auto menuBar = std::make_unique<CVxlMenuBar>();

    auto file = std::make_unique<CVxlPopupMenu>(IDS_MENU_FILE);
    file->AddChild(item(ID_FILE_SAVE_PROJECT, true));
    auto project = std::make_unique<CVxlPopupMenu>(IDS_MENU_PROJECT);
    project->SetSeparatorAfter(true);
    project->OpeningEvent.SetHandler(MakeEventHandler(this, &CConsoleMainFrame::OnProjectMenuOpening));
    project->AddChild(item(ID_FILE_NEW_PROJECT));
    project->AddChild(item(ID_FILE_OPEN_PROJECT, false, true));
    project->AddChild(item(ID_FILE_CLOSE_PROJECT, false, true));
    // Taken before the move, which leaves project empty. The pointer owns nothing: the menu lives
    // in the tree that m_commandBar holds, and the pointer is good only as long as that tree.
    m_projectMenu = project.get();
    file->AddChild(std::move(project));
    std::unique_ptr<CVxlMenuItem> exit = item(ID_APP_EXIT, true);
    exit->SetOrder(1000);
    file->AddChild(std::move(exit));
    menuBar->AddChild(std::move(file));

    auto tools = std::make_unique<CVxlPopupMenu>(IDS_MENU_TOOLS);
    tools->SetOrder(700);
    std::unique_ptr<CVxlMenuItem> options = item(ID_TOOLS_OPTIONS, true);
    options->SetOrder(1000);
    tools->AddChild(std::move(options));
    menuBar->AddChild(std::move(tools));

    auto help = std::make_unique<CVxlPopupMenu>(IDS_MENU_HELP);
    help->SetOrder(1000);
    help->AddChild(item(ID_HELP_TOPICS));
    help->AddChild(item(ID_HELP_DEMO, false, true));
    help->AddChild(item(ID_HELP_RELEASE_NOTES, false, true));
    help->AddChild(item(ID_HELP_FEEDBACK));
    help->AddChild(item(ID_HELP_ERROR_REPORT, false, true));
    help->AddChild(item(ID_HELP_ABOUT));
    menuBar->AddChild(std::move(help));

    m_commandBar = std::make_unique<CVxlCommandBarWindow>();
    m_commandBar->SetMenuBar(std::move(menuBar));

    m_logoImage = std::make_unique<CVxlImage>();
    m_logoImage->m_defaultCY.Assign(24);
    m_screenLogoImage = std::make_unique<CVxlImage>();
    m_screenLogoImage->m_defaultCX.Assign(200);
    m_screenLogoImage->m_defaultCY.Assign(24);
    m_screenLogoImage->SetLButtonDblClkHandler(MakeMouseHandler(this, &CConsoleMainFrame::OnScreenLogoDblClk));

    CVxlReBar* rebar = GetReBar();
    // The bands get plain pointers while the frame's unique_ptrs keep ownership, which is why
    // OnDestroy has to take the children out again.
    rebar->FindBand("menu")->SetChild(m_commandBar.get());
    rebar->FindBand("clogo")->SetChild(m_screenLogoImage.get());
    rebar->FindBand("logo")->SetChild(m_logoImage.get());
    SetMenuHandler(m_commandBar->GetMenuHandler());
    GetAppContext()->SetMenuBar(m_commandBar.get());
    rebar->FindBand("menu")->Maximize();
    // Merged menus widen the bar: its band is sized anew, so that the rebar
    // moves the logos to a row of their own rather than cut off menus.
    m_commandBar->SetRefreshedHandler([this] { FitMenuBand(); });
}

// Runs each time the menu bar reports that it was refreshed, and sizes its band to the new width.
void CConsoleMainFrame::FitMenuBand()
{
    CVxlReBar* rebar = GetReBar();
    if (!rebar || !rebar->GetHwnd()) return;
    IVxlReBarBand* band = rebar->FindBand("menu");
    // Once OnDestroy has emptied the band, a late refresh finds another child or none and must not
    // resize anything.
    if (band->GetChild() != m_commandBar.get()) return;
    band->Update();
    band->Maximize();
}

void CConsoleMainFrame::BuildProjectToolBar()
{
    m_projectToolBar = std::make_unique<CVxlToolBar>();
    m_projectToolBar->AddButton(
        std::make_unique<CVxlToolBarButton>(GetActions()->FindAction(ID_FILE_SAVE_PROJECT), false, false));
    // The project tool bar, which sessions lend their buttons, has a row of
    // its own: the menu bar keeps the first row for its merged menus.
    IVxlReBarBand* band = GetReBar()->FindBand("project");
    band->SetBreak(true);
    band->SetChild(m_projectToolBar.get());
    // The project bar works on the tool bar through a plain pointer, so the tool bar must outlive
    // it; the destructor resets the two in that order.
    m_projectBar = std::make_unique<CProjectButtonBar>(m_projectToolBar.get(), band);
    GetAppContext()->SetProjectBar(m_projectBar.get());
}

void CConsoleMainFrame::LayOutStatusPanes()
{
    struct PaneRow {
        const char* name;
        int width;    // 0: the new pane's own
        int stretch;  // 0: the new pane's own
    };
    // A zero leaves the pane's own value alone: "info" keeps its width and gets a stretch of 5,
    // while "data" gets a width of 10 and keeps its stretch.
    const PaneRow panes[] = {{"info", 0, 5}, {"file", 30, 2}, {"cursor", 80, 5}, {"data", 10, 0}, {"ctrl", 90, 0}};
    CVxlStatusBar* status = GetStatusBar();
    for (const PaneRow& row : panes) {
        IVxlStatusBarPane* pane = status->FindPane(row.name);
        if (!pane) continue;
        if (row.width) pane->SetWidth(row.width);
        if (row.stretch) pane->SetStretch(row.stretch);
    }
}

// Writes one line for the host, one for each plug-in the manager returns, and a rule of 65 dashes
// to set them off from what follows. Without a log manager it does nothing.
void CConsoleMainFrame::LogVersionLines()
{
    ILogMgr* log = GetAppContext()->GetLogMgr();
    if (!log) return;
    // Formatted here and logged as one insert: names and paths may hold
    // characters the log's own formatting would read as inserts.
    const wchar_t* format = L"%s %-20s\t(%s v%s)\t%s";
    const CPluginVersionInfo& own = *m_versionInfo;
    log->Log(LogLevel::Information, L"%1!s!",
             FormatString(format, own.GetCompanyName().c_str(), own.GetProductName().c_str(),
                          own.GetInternalName().c_str(), own.GetFileVersion().c_str(), own.GetModulePath().c_str())
                 .c_str());
    CPluginMgr* plugins = CPluginMgr::Instance();
    for (int i = 0; i < plugins->GetCount(); ++i) {
        IPlugin* plugin = plugins->GetPlugin(i);
        if (!plugin) continue;
        log->Log(LogLevel::Information, L"%1!s!",
                 FormatString(format, plugin->GetCompanyName(), plugin->GetProductName(), plugin->GetName(),
                              plugin->GetVersion(), plugin->GetModulePath())
                     .c_str());
    }
    log->Log(LogLevel::Text, L"%1!s!", tstring(65, L'-').c_str());
}

HWND CConsoleMainFrame::SetFocus()
{
    IVxlWindow* view = GetView();
    return view ? view->SetFocus() : nullptr;
}

bool CConsoleMainFrame::CreateDockWindow(const wchar_t* name, IVxlDockWindow** window)
{
    if (!name) return false;
    std::string narrow;
    // Each character is cut down to one byte, so dock window names have to be plain ASCII;
    // "Console.Logging" comes through unchanged.
    for (const wchar_t* c = name; *c; ++c) narrow += static_cast<char>(*c);
    return CVxlDockFrame::CreateDockWindow(narrow, window);
}

void CConsoleMainFrame::AddPreferencePages(IVxlPagedDialog* sheet)
{
    if (sheet) m_hooks.addPreferencePages(*this, sheet);
}

IVxlString* CConsoleMainFrame::GetPrintLogo()
{
    // The setting picks one of the two logos. When the chosen path is empty the result is null,
    // with no falling back to the other logo.
    const tstring path = GetUseScreenLogoForPrinter() ? GetScreenLogo() : GetPrinterLogo();
    if (path.empty()) return nullptr;
    return new CVxlString(path);
}

// Makes whatever is still missing of the log view: the sink on the first call, the dock window
// also after it was released. It can therefore be called again at any time, as
// BringUpMessagesWindow and OnMessages do before showing the dock.
void CConsoleMainFrame::CreateMessagesWindow()
{
    if (!m_messagesSink) {
        if (!CreateUILogger(&m_messagesSink)) return;
        m_messagesSink->m_label.Assign(IDS_MESSAGES_LABEL);
        // This closes the circle for problems: a line written to the edit box passes its level to
        // m_commandProblems, which may in turn post kMsgShowMessages to the frame.
        m_messagesSink->SetWrittenHandler([this](int level) { m_commandProblems.OnLogged(level); });
        if (ILogMgr* log = GetAppContext()->GetLogMgr()) log->AddLogger(m_messagesSink);
    }
    if (m_messagesDock) return;
    // Without a dock window the sink has no window and drops what it gets.
    if (!CreateDockWindow(L"Console.Logging", m_messagesDock.ReleaseAndGetAddressOf()) || !m_messagesDock) return;
    m_messagesDock->SetDockSide(0, false);
    m_messagesDock->SetDockOffset(0.0f);
    // Hidden before the frame subscribes, so this call does not come back through OnNotify;
    // OnCreate sets the check mark itself.
    m_messagesDock->Show(false);
    m_messagesDock->SetView(m_messagesSink);
    m_messagesDock->GetSubject()->Subscribe(this, kDockWindowShown | kDockWindowHidden);
}

void CConsoleMainFrame::ReleaseMessagesDock()
{
    if (!m_messagesDock) return;
    // The sink is the frame's own and may be shown again in a new dock window, so it is taken out
    // first. The event mask below has to match the one used to subscribe.
    m_messagesDock->SetView(nullptr);
    m_messagesDock->GetSubject()->Unsubscribe(this, kDockWindowShown | kDockWindowHidden);
    m_messagesDock.Reset();
}

void CConsoleMainFrame::UpdateMessagesCheck()
{
    if (!m_messagesDock) return;
    // Read from the dock window and not from the last command, so the mark also follows when the
    // window is shown or hidden in some other way.
    GetActions()->FindAction(ID_VIEW_MESSAGES)->SetChecked(m_messagesDock->IsDocking());
}

void CConsoleMainFrame::OnNotify(ISubject* subject, DWORD events)
{
    if (subject && subject->GetTypeId() == kDockWindowSubjectType && (events & (kDockWindowShown | kDockWindowHidden)))
        UpdateMessagesCheck();
}

// Shows the log for a problem. Unlike OnMessages it does not ask for the focus, as the user may be
// typing when the window comes up.
void CConsoleMainFrame::BringUpMessagesWindow()
{
    CreateMessagesWindow();
    if (m_messagesDock) m_messagesDock->Show(true);
}

int CConsoleMainFrame::OnMessages(CVxlAction*)
{
    CreateMessagesWindow();
    if (!m_messagesDock) return 1;
    m_messagesDock->Show(true);
    m_messagesDock->SetFocus();
    return 1;
}

// An active session shows its own options; only without one does the frame open a sheet with the
// pages from the addPreferencePages hook.
int CConsoleMainFrame::OnOptions(CVxlAction*)
{
    if (m_project && m_project->GetActiveSession()) {
        m_project->GetActiveSession()->ShowOptions();
        return 1;
    }
    CVxlPagedDialog dialog;
    AddPreferencePages(&dialog);
    dialog.m_label.Assign(IDS_OPTIONS_LABEL);
    dialog.DoModal(m_hWnd);
    return 1;
}

int CConsoleMainFrame::OnScreenLogoDblClk(IVxlWindow*, UINT, POINT)
{
    // OnOptions does not use its argument, so null will do, and the double click leads to the same
    // dialog as the menu command.
    OnOptions(nullptr);
    return 0;
}

// Posts WM_CLOSE instead of closing at once, so the menu command returns before the window goes.
// OnClose then handles it like any other request to close.
int CConsoleMainFrame::OnExit(CVxlAction*)
{
    ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
    return 1;
}

BOOL CConsoleMainFrame::PreTranslateMessage(MSG* message)
{
    // Noted before the message is dispatched, so that a command already counts as running when its
    // handler logs a problem.
    if (message) m_commandProblems.OnLoopMessage(*message);
    // The active session's keys (its components', worksheets' and window's)
    // come before the frame's own, with Alt as well (Alt+Page Up/Down).
    const UINT kind = message ? message->message : 0;
    if ((kind == WM_KEYDOWN || kind == WM_KEYUP || kind == WM_SYSKEYDOWN || kind == WM_SYSKEYUP) && m_project) {
        // TRUE marks the message as used up: a key taken by the session reaches neither the
        // frame's shortcuts nor the window it was meant for.
        if (ISession* session = m_project->GetActiveSession(); session && session->TranslateAccelerator(message))
            return TRUE;
    }
    return CVxlAppDockFrame::PreTranslateMessage(message);
}

bool CConsoleMainFrame::OnIdle(int idleCount)
{
    // An idle loop means the last command is done; problems logged from here until the next input
    // do not open the messages window.
    m_commandProblems.OnLoopIdle();
    ISession* session = m_project ? m_project->GetActiveSession() : nullptr;
    return session && session->QueryProfileState(idleCount);
}

void CConsoleMainFrame::OnStartUp()
{
    // Read before the welcome step, so that a project added to the list during that step does not
    // change the answer.
    const bool noRecent = m_recent.Entries().empty();
    m_hooks.showWelcome(*this);
    // The wizard is offered only when the list was empty, m_projectAtStart is not set and the
    // welcome step has left no project open.
    if (noRecent && !m_projectAtStart && !m_project) OnNewProject(nullptr);
}

void CConsoleMainFrame::OnActivate(UINT state)
{
    if (state == WA_INACTIVE) {
        // The deactivation message arrives before the focus moves on, so GetFocus still gives the
        // control the user was in. A hidden or missing one is stored as null, and then nothing is
        // restored on return.
        HWND focus = ::GetFocus();
        g_focusBeforeDeactivation = focus && ::IsWindowVisible(focus) ? focus : nullptr;
        return;
    }
    // The remembered window may be gone by now, or belong to another frame.
    HWND focus = g_focusBeforeDeactivation;
    if (focus && ::IsWindow(focus) && ::IsChild(m_hWnd, focus)) ::SetFocus(focus);
}

void CConsoleMainFrame::OnClose()
{
    // False means the project was not closed, for example after a cancel; the frame then stays
    // open and nothing below has happened yet.
    if (!CloseProject(false)) return;
    // Saved while the window is still shown, since its position cannot be read once it is
    // destroyed.
    SavePlacement();
    SavePrintSettings();
    ReleaseMessagesDock();
    ShowWindow(SW_HIDE);
    DestroyWindow();
    ::PostQuitMessage(0);
}

// Handles the frame's own messages in the main map (mapId 0). A case that returns true has dealt
// with the message and set result; whatever breaks out of the switch goes on to the base class.
bool CConsoleMainFrame::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                             DWORD mapId)
{
    if (mapId == 0) {
        switch (message) {
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            // Only the smallest size for dragging is set; the other fields keep the values Windows
            // filled in.
            info->ptMinTrackSize = POINT{kMinTrackWidth, kMinTrackHeight};
            result = 0;
            return true;
        }
        case WM_SIZE:
            // The default handling comes first, and the menu band is then stretched to the new
            // width. A minimized frame has no width to share out, so it is skipped.
            result = DefWindowProc();
            if (wParam != SIZE_MINIMIZED && GetReBar()) GetReBar()->FindBand("menu")->Maximize();
            return true;
        case WM_TIMER:
            // A timer the hook does not recognise as its own is left to the base class.
            if (!m_hooks.onTimer(*this, wParam)) break;
            result = 0;
            return true;
        case WM_MENUSELECT:
            // Windows sends this for each item highlighted and again when the menu closes; the
            // info pane is emptied each time.
            if (IVxlStatusBarPane* info = GetStatusBar() ? GetStatusBar()->FindPane("info") : nullptr)
                info->SetText(L"");
            result = 0;
            return true;
        case WM_ACTIVATE:
            OnActivate(LOWORD(wParam));
            result = 0;
            return true;
        case WM_CLOSE:
            OnClose();
            result = 0;
            return true;
        case kMsgStartUp:
            OnStartUp();
            result = 0;
            return true;
        // Posted by the callback given to m_commandProblems, so the window is made and shown from
        // the message loop and not from inside the logging call.
        case kMsgShowMessages:
            BringUpMessagesWindow();
            result = 0;
            return true;
        default:
            break;
        }
    }
    return CVxlAppDockFrame::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}
