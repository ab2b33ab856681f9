#pragma once
// The track manager's part of an open project. While it is the active
// session it lends the host's "File" menu and "project" tool bar its two
// commands, "Open Track..." and "Save Track". It keeps the track the user
// opened (the source) and a working copy of it; when the source changes
// from elsewhere while the copy has edits of its own, it asks before
// reloading or overwriting. Its file "<name>\TrackManager.vxltrk" beside
// the project file holds its name only.

#include <memory>

#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "interfaces/notify/SubjectTypes.h"
#include "interfaces/plugin/IProject.h"
#include "interfaces/plugin/ISession.h"
#include "interfaces/plugin/IVivizOviPlugin.h"
#include "platform/com/ComObject.h"
#include "ui/controls/ActionHandler.h"
#include "ui/controls/VxlIcon.h"

class CTrack;
class CVivizOviSessionWindow;
class CVxlAction;
class CVxlMenuBar;

class CVivizOviSession : public platform::ComObject<ISession>, public CSubject, public IObserver {
public:
    // The session's commands; what they do not run goes to the project's.
    class CCommands : public CActionHandler {
    public:
        explicit CCommands(CVivizOviSession* session) : m_session(session) {}
        IActionHandler* GetParentHandler() override;
        HWND GetAcceleratorWindow() override;

    private:
        CVivizOviSession* m_session;   // owner
    };

    // Events the session's observers hear.
    static constexpr DWORD kEventRenamed = 0x8;
    static constexpr DWORD kEventWorkingCopy = 0x100;
    static constexpr DWORD kEventActivated = 0x800;
    static constexpr DWORD kEventDeactivated = 0x1000;

    static constexpr int kCmdOpenTrack = 11801;
    static constexpr int kCmdSaveTrack = 11802;

    CVivizOviSession();

    // Keeps the project (its owner) and the plug-in (which outlives it).
    void Initialise(IProject* project, IVivizOviPlugin* plugin);

    // ISession
    IProject* STDMETHODCALLTYPE GetProject() override { return m_project; }
    IPlugin* STDMETHODCALLTYPE GetPlugin() override { return m_plugin; }
    const wchar_t* STDMETHODCALLTYPE GetName() override { return m_name.c_str(); }
    int STDMETHODCALLTYPE SetName(const wchar_t* name) override;
    // Refuses a name that cannot be one folder's name; keeps the old name
    // when the folder could not be moved.
    int STDMETHODCALLTYPE Rename(const wchar_t* name) override;
    int STDMETHODCALLTYPE GetFolder(wchar_t* buffer, int* capacity) override;
    void STDMETHODCALLTYPE Activate() override;
    void STDMETHODCALLTYPE Deactivate() override;
    int STDMETHODCALLTYPE IsActive() override;
    int STDMETHODCALLTYPE ExecuteCommand(int commandId) override;
    int STDMETHODCALLTYPE TranslateAccelerator(MSG*) override { return false; }
    int STDMETHODCALLTYPE QueryProfileState(int) override { return false; }
    HICON STDMETHODCALLTYPE GetIcon() override;
    IVxlWindow* STDMETHODCALLTYPE GetWindow() override;
    IVxlSplashScreen* STDMETHODCALLTYPE CreateSplashScreen() override { return nullptr; }
    IVxlSplashScreen* STDMETHODCALLTYPE GetProgressScreen() override { return nullptr; }
    void STDMETHODCALLTYPE CloseProgressScreen() override {}
    void STDMETHODCALLTYPE ShowOptions() override {}
    ISubject* STDMETHODCALLTYPE GetIndexedColorScheme() override { return nullptr; }
    ISubject* STDMETHODCALLTYPE GetComponentColorScheme() override { return nullptr; }
    ISubject* STDMETHODCALLTYPE GetSecondIndexedColorScheme() override { return nullptr; }
    void STDMETHODCALLTYPE EditColorScheme(int*) override {}
    void STDMETHODCALLTYPE EditColorSchemeItem(int*) override {}
    void STDMETHODCALLTYPE SaveUserPrefs() override {}
    int STDMETHODCALLTYPE Load(IChunkReader* reader) override;
    int STDMETHODCALLTYPE Save(IChunkWriter* writer) override;
    void STDMETHODCALLTYPE NewWorkbook() override {}
    int STDMETHODCALLTYPE LoadFile(const wchar_t* path) override;
    int STDMETHODCALLTYPE SaveFile() override;
    // No auto-scale switches of its own: include overlays 0, exclude
    // untrusted 1.
    void STDMETHODCALLTYPE GetFlags(short* flags) override;
    void STDMETHODCALLTYPE SetFlags(short*) override {}

    // CSubject
    int GetTypeId() override { return kSessionSubjectType; }
    INotifier* GetNotifier() override;
    // IObserver: changes of the source track and of the working copy.
    void OnNotify(ISubject* subject, DWORD events) override;
    CCommands* GetCommands() { return &m_commands; }

    // The track from the file becomes the source (none when no format
    // reads it: the session keeps what it has).
    bool OpenTrack(const tstring& path);
    // The source track (owned; "same track" does nothing), then a fresh
    // working copy of it.
    void SetSourceTrack(CTrack* track);
    CTrack* GetSourceTrack() const { return m_source; }
    CTrack* GetWorkingCopy() const { return m_copy; }
    bool IsModified() const { return m_modified; }
    bool HasSourceChanged() const { return m_sourceChanged; }
    CVxlAction* GetOpenAction() const { return m_openAction; }
    CVxlAction* GetSaveAction() const { return m_saveAction; }
    // The session file's path (project folder, name, "TrackManager.vxltrk").
    tstring GetSessionFilePath() const;

protected:
    ~CVivizOviSession() override;

private:
    int OnOpenTrack(CVxlAction*);
    int OnSaveTrack(CVxlAction*);
    void RebuildWorkingCopy();
    void CheckOutsideChange();
    bool Ask(int captionId, int textId);
    void SetModified(bool modified);
    void MergeBars();
    void UnmergeBars();
    void Notify(DWORD events);
    tstring ProjectFolder() const;
    tstring SessionFileRef() const;

    IProject* m_project = nullptr;        // owner: the project holds this session
    IVivizOviPlugin* m_plugin = nullptr;  // not owned; outlives its sessions
    tstring m_name;
    std::unique_ptr<CVivizOviSessionWindow> m_window;
    CTrack* m_source = nullptr;           // owned
    bool m_sourceChanged = false;
    CTrack* m_copy = nullptr;             // owned
    bool m_modified = false;
    CVxlIcon m_icon;
    std::unique_ptr<CVxlMenuBar> m_menuBar;
    bool m_merged = false;
    CVxlAction* m_openAction = nullptr;   // in the action list
    CVxlAction* m_saveAction = nullptr;   // in the action list
    INotifier* m_notifier = nullptr;      // owned
    CCommands m_commands{this};
};
