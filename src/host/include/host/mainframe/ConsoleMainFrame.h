#pragma once
// The host program's one top-level window: menus on a command bar, the
// rebar with the logos and the project tool bar, the status bar, the
// docking area with the hidden "Messages" window, and one client view: the
// start page while no project is open, else the active session's window.
// It owns the current project and the recent-projects list, and serves the
// plug-ins through IConsole.

#include <windows.h>

#include <initializer_list>
#include <memory>

#include "core/notifier/Notifier.h"
#include "frame/docking/VxlAppDockFrame.h"
#include "host/app/VxlMessageLoop.h"
#include "host/automation/ComApplication.h"
#include "host/autosave/AutoSave.h"
#include "host/log/CommandProblems.h"
#include "host/mainframe/MainFrameHooks.h"
#include "host/options/ConsoleSettings.h"
#include "host/projects/OpenProjectGuard.h"
#include "host/projects/Project.h"
#include "host/projects/RecentProjects.h"
#include "host/startpage/PrjView.h"
#include "interfaces/host/HostServices.h"
#include "interfaces/window/AppMessages.h"
#include "platform/com/ComPtr.h"
#include "ui/controls/ActionHandler.h"

class CPluginVersionInfo;
class CProjectButtonBar;
class CUILogger;
class CVxlCommandBarWindow;
class CVxlImage;
class CVxlPopupMenu;
class CVxlReBar;
class CVxlStatusBar;
class CVxlToolBar;
class CVxlMenuItem;
class IVxlDockWindow;
namespace platform {
class ModalBoxesInFront;
} // namespace platform

class CConsoleMainFrame : public CVxlAppDockFrame,
                          public IConsole,
                          public CConsoleSettings,
                          public IObserver,
                          public CMessageFilter,
                          public CIdleForwarder {
public:
    // The start-up message, posted at the end of the window's creation.
    static constexpr UINT kMsgStartUp = ::kMsgStartUp;
    static constexpr int kMinTrackWidth = 640;
    static constexpr int kMinTrackHeight = 480;
    static constexpr const char* kMessagesDockName = "Console.Logging";

    explicit CConsoleMainFrame(CMainFrameHooks hooks = {});
    ~CConsoleMainFrame() override;
    CConsoleMainFrame(const CConsoleMainFrame&) = delete;
    CConsoleMainFrame& operator=(const CConsoleMainFrame&) = delete;

    // IVxlWindow: the client view takes the focus.
    HWND SetFocus() override;

    // IConsole
    bool CreateDockWindow(const wchar_t* name, IVxlDockWindow** window) override;
    void AddPreferencePages(IVxlPagedDialog* sheet) override;
    IVxlString* GetPrintLogo() override;
    void ShowHelp(int topicId) override;

    // IObserver: the Messages window shown or hidden.
    void OnNotify(ISubject* subject, DWORD events) override;

    // The message loop's filter and idle call.
    BOOL PreTranslateMessage(MSG* message) override;
    BOOL ForwardIdle(int idleCount) override { return OnIdle(idleCount); }
    bool OnIdle(int idleCount);

    // CActionHandler
    HWND GetAcceleratorWindow() override { return m_hWnd; }

    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    // Takes the frame's own windows out of the rebar before the bars go.
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // Settings (each setter stores at once, in HKEY_CURRENT_USER). The save
    // settings live in the auto-save object (CConsoleSettings); a new screen
    // logo is shown at once.
    void SetScreenLogo(const tstring& path) override;
    bool GetShowWelcome();
    void SetShowWelcome(bool on);
    tstring GetPkgVersion();

    // Start-up and closing steps.
    void LoadSettings();
    void RestorePlacement();
    void SavePlacement();
    void SavePrintSettings();
    void LoadLogo();
    void LoadScreenLogo();
    static RECT GetDefaultWindowRect();

    // Projects.
    CProject* GetProject() const { return m_project.Get(); }
    // The auto-save timer, started and stopped by the project and the
    // three save settings.
    void UpdateAutoSave();
    CAutoSave& GetAutoSave() { return m_autoSave; }
    void OpenFromCommandLine(const wchar_t* commandLine);
    // Opens the project file through the open guard and makes it current;
    // true when it became current.
    bool OpenProject(const tstring& path);
    bool CreateNewProject();
    // False when the user kept the project open (Cancel, which only a close
    // without noCancel offers, Escape or the close box of the question), or
    // the save failed and the user chose to keep it: it then stays current.
    bool CloseProject(bool noCancel);
    bool CloseCurrentProject(bool save);
    // False, after a message, when the project or a session could not be
    // saved.
    bool SaveProject();
    bool SaveProjectAs(const tstring& path);
    void UpdateTitle();
    void UpdateProjectActions();

    // Recent projects.
    const CRecentProjects& GetRecentProjects() const { return m_recent; }
    void LoadRecentProjects();
    void AddRecentProject();
    CVxlPopupMenu* GetProjectMenu() const { return m_projectMenu; }
    // Rebuilds the recent items of the Project popup when the list changed.
    void OnProjectMenuPopup();

    // Bars and windows.
    CVxlReBar* GetReBar() const;
    CVxlStatusBar* GetStatusBar() const;
    CVxlCommandBarWindow* GetCommandBar() const { return m_commandBar.get(); }
    CVxlImage* GetLogoImage() const { return m_logoImage.get(); }
    CVxlImage* GetScreenLogoImage() const { return m_screenLogoImage.get(); }
    CVxlToolBar* GetProjectToolBar() const { return m_projectToolBar.get(); }
    IVxlDockWindow* GetMessagesDock() const { return m_messagesDock.Get(); }
    CUILogger* GetMessagesSink() const { return m_messagesSink; }
    CPrjView* GetStartPage() const { return m_startPage.get(); }
    // The automation object of the start page; the frame holds one reference.
    CComApplication* GetApplication() const { return m_application.Get(); }
    const CPluginVersionInfo& GetVersionInfo() const { return *m_versionInfo; }
    CMainFrameHooks& GetHooks() { return m_hooks; }

    // Command handlers.
    int OnExit(CVxlAction*);
    int OnNewProject(CVxlAction*);
    int OnOpenProject(CVxlAction*);
    int OnCloseProject(CVxlAction*);
    int OnSaveProject(CVxlAction*);
    int OnSaveProjectAs(CVxlAction*);
    int OnMessages(CVxlAction*);
    int OnOptions(CVxlAction*);
    int OnHelpTopics(CVxlAction*);
    int OnViewDemo(CVxlAction*);
    int OnReleaseNotes(CVxlAction*);
    int OnAbout(CVxlAction*);
    int OnSendFeedback(CVxlAction*);
    // Disables its action once the report was handed to the mail program.
    int OnSendErrorReport(CVxlAction* action);

    // Help, demo and release notes, under the install folder ("InstallDir").
    // The demo and release-notes paths are empty when the file is missing.
    tstring GetDemoPath();
    tstring GetReleaseNotesPath();
    tstring GetHelpPath();
    // The dump of the last crash (empty when there is none and the program's
    // folder gives no path).
    tstring GetCrashDumpPath();
    // Starts the demo program; with a time, waits for it to end, at most that
    // long, keeping the windows working. False when it could not start.
    bool RunDemo(DWORD milliseconds);
    void ShowReleaseNotes();
    void ShowHelpContents();
    // Enables View Demo Video, Send Feedback and Send Error Report by what is
    // installed.
    void UpdateHelpActions();
    void OpenStandardProject(const tstring& kind);
    void OpenCircuitProject();
    void OpenDragProject();
    void OpenRallyProject();
    void OpenEngineProject();
    int OnNoCommand(CVxlAction*) { return 1; }

    void CreateMessagesWindow();
    void UpdateMessagesCheck();
    // The user's command logged an error or a warning: the Messages window
    // comes up, leaving the focus where it is.
    void BringUpMessagesWindow();
    CCommandProblems& GetCommandProblems() { return m_commandProblems; }

private:
    // Holds the frame's painting while projects change: once stopped, the
    // painting comes back, with one repaint of the whole frame, when the
    // last hold ends.
    class PaintingHold {
    public:
        explicit PaintingHold(CConsoleMainFrame& frame);
        ~PaintingHold();
        PaintingHold(const PaintingHold&) = delete;
        PaintingHold& operator=(const PaintingHold&) = delete;
        void StopPainting();

    private:
        CConsoleMainFrame& m_frame;
    };

    // Painting back on after a PaintingHold stopped it, the layout made
    // again and the whole frame repainted at once.
    void ResumePainting();
    // Saves the project that is closing, asking again after a failure;
    // true once saved or when the user discards its changes.
    bool SaveBeforeClosing();
    void CreateActions();
    void CreateBars();
    void BuildMenus();
    // Sizes the menu band to the command bar's buttons and gives it the rest of
    // its row.
    void FitMenuBand();
    void BuildProjectToolBar();
    void LayOutStatusPanes();
    void LogVersionLines();
    void OnStartUp();
    void OnActivate(UINT state);
    void OnClose();
    void ReleaseMessagesDock();
    int OnRecentProject(INT_PTR, INT_PTR, INT_PTR item);
    int OnProjectMenuOpening(INT_PTR, INT_PTR, INT_PTR) { OnProjectMenuPopup(); return 0; }
    int OnScreenLogoDblClk(IVxlWindow*, UINT, POINT);
    bool ActivateProject(platform::ComPtr<CProject> project, std::unique_ptr<CInUseMarker> marker);
    // The replace sequence: the current project closed (saved as the
    // settings say), then the new one made current.
    bool ReplaceProject(platform::ComPtr<CProject> project, std::unique_ptr<CInUseMarker> marker);
    platform::ComPtr<CProject> OpenProjectFile(const tstring& path);
    tstring BrowseProjectFile(bool save, const tstring& initial);
    void ShowWarning(unsigned textId, unsigned captionId);
    void ShowError(const tstring& text, unsigned captionId);
    bool GetBoolPref(const wchar_t* id);
    void SetIntPref(const wchar_t* id, int value);
    tstring GetStringPref(const wchar_t* id);
    // The install folder joined with the parts; empty without the folder.
    tstring GetInstallPath(std::initializer_list<const wchar_t*> parts);
    // The application object's snapshot and the start page follow the list.
    void OnRecentProjectsChanged();

    CMainFrameHooks m_hooks;
    // Every box of the program shows on the frame's thread: none loses the
    // front to the window it blocks.
    std::unique_ptr<platform::ModalBoxesInFront> m_modalBoxesInFront;
    std::unique_ptr<CPluginVersionInfo> m_versionInfo;
    platform::ComPtr<CProject> m_project;
    std::unique_ptr<CInUseMarker> m_inUse;   // while a project is current
    CAutoSave m_autoSave;
    bool m_projectAtStart = false;   // a project was named at start
    CRecentProjects m_recent;
    std::unique_ptr<CVxlCommandBarWindow> m_commandBar;   // the rebar band only shows it
    std::unique_ptr<CVxlImage> m_logoImage;
    std::unique_ptr<CVxlImage> m_screenLogoImage;
    platform::ComPtr<IVxlDockWindow> m_messagesDock;
    CUILogger* m_messagesSink = nullptr;           // one reference
    CCommandProblems m_commandProblems;
    platform::ComPtr<CComApplication> m_application;
    std::unique_ptr<CPrjView> m_startPage;
    CVxlPopupMenu* m_projectMenu = nullptr;        // not owned: the menu bar's
    std::unique_ptr<CVxlToolBar> m_projectToolBar;
    std::unique_ptr<CProjectButtonBar> m_projectBar;   // what sessions lend their buttons to
    bool m_recentMenuDirty = true;
    int m_paintingHolds = 0;         // PaintingHold objects alive
    bool m_paintingStopped = false;  // WM_SETREDRAW off until the last hold ends
};
