#pragma once
// A project: a folder with the project file, four shared sub-folders and the
// sessions' own files. The project file names the project, its profile and
// one entry per plug-in session.

#include <vector>

#include "core/notifier/Notifier.h"
#include "core/tpath.h"
#include "core/tstring.h"
#include "interfaces/notify/SubjectTypes.h"
#include "interfaces/plugin/IProject.h"
#include "platform/com/ComObject.h"
#include "ui/controls/ActionHandler.h"

class CPrjSessionProxy;
class IChunkReader;

// The newest project file version this program reads and the one it writes.
inline constexpr int kProjectFileVersion = 101;

class CProject : public platform::ComObject<IProject>, public CActionHandler, public CSubject {
public:
    // Subject type id, and the events observers receive (beside the
    // destruction, kNotifyDestroyed).
    static constexpr int kTypeId = kProjectTypeId;
    static constexpr DWORD kEventRenamed = 0x8;
    static constexpr DWORD kEventActivated = 0x800;
    static constexpr DWORD kEventDeactivated = 0x1000;
    static constexpr DWORD kEventClosed = 0x2000;

    CProject();
    ~CProject() override;

    // IProject
    bool STDMETHODCALLTYPE GetPath(wchar_t* buffer, int* capacity) override;
    bool STDMETHODCALLTYPE GetFolder(wchar_t* buffer, int* capacity) override;
    const wchar_t* STDMETHODCALLTYPE GetProfileName() override { return m_profileName.c_str(); }
    void STDMETHODCALLTYPE Activate() override;
    void STDMETHODCALLTYPE Deactivate() override;
    void STDMETHODCALLTYPE Close() override;
    bool STDMETHODCALLTYPE Open(const wchar_t* path) override;
    bool STDMETHODCALLTYPE Save() override;
    ISession* STDMETHODCALLTYPE GetActiveSession() override { return m_activeSession; }
    void STDMETHODCALLTYPE SetActiveSession(ISession* session) override;
    int STDMETHODCALLTYPE GetSessionCount() override { return GetProxyCount(); }
    bool STDMETHODCALLTYPE GetSession(int index, ISession** session) override;
    int STDMETHODCALLTYPE GetPluginCount() override;
    bool STDMETHODCALLTYPE FindPlugin(const wchar_t* name, IPlugin** plugin) override;
    bool STDMETHODCALLTYPE GetPlugin(int index, IPlugin** plugin) override;
    ITrack* STDMETHODCALLTYPE GetTrack(const wchar_t* name) override;
    ITrack* STDMETHODCALLTYPE OpenTrack(const wchar_t* name) override;
    bool STDMETHODCALLTYPE GetTrackChecksum(const wchar_t* name, int* checksum) override;
    IActionHandler* STDMETHODCALLTYPE GetActionHandler() override { return this; }
    const wchar_t* STDMETHODCALLTYPE GetChannelsFolder() override;
    const wchar_t* STDMETHODCALLTYPE GetDetailsFolder() override;
    const wchar_t* STDMETHODCALLTYPE GetSetupSheetsFolder() override;
    const wchar_t* STDMETHODCALLTYPE GetTrackMapsFolder() override;

    // ISubject
    int GetTypeId() override { return kTypeId; }
    INotifier* GetNotifier() override;

    // CActionHandler
    IActionHandler* GetParentHandler() override { return m_parentHandler; }
    HWND GetAcceleratorWindow() override;

    const tstring& GetName() const { return m_name; }
    const tstring& GetFilePath() const { return m_path.GetString(); }
    void SetProfileName(const tstring& name) { m_profileName = name; }
    // Stores the path (nothing on disk moves) and names the project after
    // the folder that holds its file, when that name is free.
    void SetPath(const tpath& path);
    bool SetName(const tstring& name);
    static tstring GetDefaultFileName();
    tstring GetTemplateFolder() const;
    // Copies the profile's template into the project's folder.
    void CopyTemplate();
    // One fresh session, with one new workbook, per plug-in.
    void CreateSessions();
    void SetParentHandler(IActionHandler* handler) { m_parentHandler = handler; }
    int GetProxyCount() const { return static_cast<int>(m_proxies.size()); }
    CPrjSessionProxy* GetProxy(int index) const;
    // The first loaded track of that name, ignoring case; none for none.
    ITrack* FindLoadedTrack(const wchar_t* name) const;

    // Why the last Open or Save failed.
    const tstring& GetLastError() const { return m_lastError; }

private:
    bool ReadProjectChunk(IChunkReader* chunk);
    void ReadSessions(IChunkReader* chunk);
    const wchar_t* MakeFolder(tpath& folder);
    // The project's own track file, or the shared track map file; empty when
    // the name cannot stand as a single file name.
    tstring ProjectTrackFile(const wchar_t* name);
    static tstring SharedTrackFile(const wchar_t* name);

    void Notify(DWORD events);

    INotifier* m_notifier = nullptr;  // owned
    tstring m_name;
    tpath m_path;
    tstring m_profileName;
    tpath m_channelsFolder;
    tpath m_detailsFolder;
    tpath m_setupSheetsFolder;
    tpath m_trackMapsFolder;
    IActionHandler* m_parentHandler = nullptr;  // not owned
    std::vector<CPrjSessionProxy*> m_proxies;   // one reference each
    ISession* m_activeSession = nullptr;        // not owned
    std::vector<ITrack*> m_tracks;              // owned, deleted with Delete
    tstring m_lastError;
};
