/*
 * Holds one project with its name, profile, path, sessions and tracks, and reads and writes the
 * project file. Open parses the file, fills the members through ReadProjectChunk and ReadSessions
 * and then calls SetPath, from which the working folders and the project's final name are derived.
 * CreateSessions instead builds sessions from scratch, one for each plug-in that provides one.
 * Sessions sit behind proxies, so a project can be read and saved without loading them. Failures
 * of Open and Save leave their reason in m_lastError.
 */
#include "host/projects/Project.h"

#include "core/AppContext.h"
#include "core/DocumentFileTypes.h"
#include "core/chunks/ChunkFile.h"
#include "core/chunks/XML10ChunkWriter.h"
#include "host/plugins/PluginMgr.h"
#include "core/prefs/PrefAccess.h"
#include "core/tpath.h"
#include "host/projects/FolderCopy.h"
#include "host/projects/PrjSessionProxy.h"
#include "host/projects/ProjectNames.h"
#include "interfaces/plugin/IVivizOviPlugin.h"

#include <string_view>

namespace {

// The first top-level "Project" chunk; the root reader sees the same top
// level with or without the storage element around it.
IChunkReader* FindProjectChunk(IChunkReader* root)
{
    for (IChunkReader* child = root->GetFirstChild(); child; child = root->GetNextChild()) {
        if (child->IsNamed("Project")) return child;
    }
    return nullptr;
}

// An optional minus sign and one to nine digits: fits an int.
bool IsDecimalNumber(const tstring& text)
{
    size_t i = (!text.empty() && text[0] == L'-') ? 1 : 0;
    const size_t digits = text.size() - i;
    if (digits == 0 || digits > 9) return false;
    for (; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9') return false;
    }
    return true;
}

// Digits only (no sign) that make a number above the newest version read,
// however many there are.
bool IsVersionNewer(const tstring& text)
{
    if (text.empty()) return false;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
    }
    const size_t first = text.find_first_not_of(L'0');
    if (first == tstring::npos) return false;
    const tstring significant = text.substr(first);
    // Ten or more digits are judged by length alone, since _wtoi might not be able to hold them;
    // leading zeros are cut first, so 0000000001 counts as 1.
    return significant.size() > 9 || _wtoi(significant.c_str()) > kProjectFileVersion;
}

// The track manager's track interface; none without the plug-in.
platform::ComPtr<IVivizOviPlugin> FindTrackManager(IProject* project)
{
    platform::ComPtr<IPlugin> plugin;
    platform::ComPtr<IVivizOviPlugin> manager;
    if (project->FindPlugin(kTrackManagerPluginName, plugin.ReleaseAndGetAddressOf()) && plugin)
        plugin->QueryInterface(__uuidof(IVivizOviPlugin), reinterpret_cast<void**>(manager.ReleaseAndGetAddressOf()));
    return manager;
}

// A proxy with the one reference the project holds.
CPrjSessionProxy* NewProxy()
{
    CPrjSessionProxy* proxy = platform::CreateComObject<CPrjSessionProxy>();
    proxy->AddRef();
    return proxy;
}

} // namespace

CProject::CProject() : m_name(MakeUniqueProjectName(kNewProjectNameFormat)) {}

// The project owns a reference to each proxy and the tracks themselves. The notifier goes last,
// after the objects that are let go here.
CProject::~CProject()
{
    Notify(kNotifyDestroyed | kNotifyImmediate);
    UnregisterProjectName(m_name);
    for (CPrjSessionProxy* proxy : m_proxies) proxy->Release();
    for (ITrack* track : m_tracks) track->Delete();
    ReleaseNotifier(m_notifier);
}

INotifier* CProject::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CProject::Notify(DWORD events)
{
    if (m_notifier) m_notifier->Notify(this, events);
}

bool CProject::GetPath(wchar_t* buffer, int* capacity)
{
    return CopyToCallerBuffer(m_path.GetString(), buffer, capacity);
}

// Gives the template folder of the profile, not the folder the project file lies in.
bool CProject::GetFolder(wchar_t* buffer, int* capacity)
{
    return CopyToCallerBuffer(GetTemplateFolder(), buffer, capacity);
}

// Without an active session neither this nor Deactivate does anything, and no event is sent.
void CProject::Activate()
{
    if (!m_activeSession) return;
    m_activeSession->Activate();
    Notify(kEventActivated);
}

void CProject::Deactivate()
{
    if (!m_activeSession) return;
    m_activeSession->Deactivate();
    Notify(kEventDeactivated);
}

// Leaves sessions, tracks and the registered name in place; the destructor lets go of them.
void CProject::Close()
{
    Deactivate();
    Notify(kEventClosed | kNotifyImmediate);
}

// Switches between sessions without sending project events, the old one deactivated first. Null
// leaves the project with no active session.
void CProject::SetActiveSession(ISession* session)
{
    if (session == m_activeSession) return;
    if (m_activeSession) m_activeSession->Deactivate();
    m_activeSession = session;
    if (m_activeSession) m_activeSession->Activate();
}

// Does not load anything: an entry whose session is not loaded gives false, as does an index out
// of range. On success the caller owns a reference.
bool CProject::GetSession(int index, ISession** session)
{
    if (!session) return false;
    *session = nullptr;
    CPrjSessionProxy* proxy = GetProxy(index);
    if (!proxy || !proxy->GetSession()) return false;
    *session = proxy->GetSession();
    (*session)->AddRef();
    return true;
}

int CProject::GetPluginCount()
{
    return CPluginMgr::Instance()->GetCount();
}

bool CProject::FindPlugin(const wchar_t* name, IPlugin** plugin)
{
    if (!plugin) return false;
    *plugin = name ? CPluginMgr::Instance()->FindPlugin(name) : nullptr;
    if (*plugin) (*plugin)->AddRef();
    return *plugin != nullptr;
}

bool CProject::GetPlugin(int index, IPlugin** plugin)
{
    if (!plugin) return false;
    *plugin = CPluginMgr::Instance()->GetPlugin(index);
    if (*plugin) (*plugin)->AddRef();
    return *plugin != nullptr;
}

// Compares without case, so two names that differ only in case share one track.
ITrack* CProject::FindLoadedTrack(const wchar_t* name) const
{
    if (!name) return nullptr;
    for (ITrack* track : m_tracks) {
        const wchar_t* trackName = track->GetName();
        if (trackName && _wcsicmp(trackName, name) == 0) return track;
    }
    return nullptr;
}

// Empty for a project without a path and for names IsSingleFileName refuses. Asking has a side
// effect: GetTrackMapsFolder creates the folder if it is missing.
tstring CProject::ProjectTrackFile(const wchar_t* name)
{
    if (!IsSingleFileName(name) || m_path.GetString().empty()) return tstring();
    tpath file(GetTrackMapsFolder());
    file.Append(name);
    file.AddExtension(L".vt2");
    return file.GetString();
}

tstring CProject::SharedTrackFile(const wchar_t* name)
{
    if (!IsSingleFileName(name)) return tstring();
    const tstring folder = ReadPrefText(L"TrackMapFolder");
    if (folder.empty()) return tstring();
    tpath file(folder);
    file.Append(name);
    file.AddExtension(L".VP1");
    return file.GetString();
}

// Returns the track in memory or makes an empty one, without looking for a file. The project keeps
// the new track and deletes it in its destructor, so callers only borrow it.
ITrack* CProject::GetTrack(const wchar_t* name)
{
    if (!name) return nullptr;
    if (ITrack* track = FindLoadedTrack(name)) return track;
    platform::ComPtr<IVivizOviPlugin> manager = FindTrackManager(this);
    if (!manager) return nullptr;
    ITrack* track = manager->NewTrack();
    if (!track) return nullptr;
    track->SetName(name);
    track->SetFolder(GetTrackMapsFolder());
    m_tracks.push_back(track);
    return track;
}

ITrack* CProject::OpenTrack(const wchar_t* name)
{
    if (!name) return nullptr;
    if (ITrack* track = FindLoadedTrack(name)) return track;
    if (platform::ComPtr<IVivizOviPlugin> manager = FindTrackManager(this)) {
        ITrack* track = nullptr;
        if (const tstring own = ProjectTrackFile(name); !own.empty()) track = manager->OpenTrack(own.c_str());
        if (!track) {
            if (const tstring shared = SharedTrackFile(name); !shared.empty()) track = manager->OpenTrack(shared.c_str());
        }
        if (track) {
            // A track read from the shared folder is saved into the project
            // from now on.
            track->SetFolder(GetTrackMapsFolder());
            m_tracks.push_back(track);
            return track;
        }
    }
    return GetTrack(name);
}

// Gets the checksum without adding a track to the project. Only a track in memory or the project's
// own file counts; a shared file is not looked at.
bool CProject::GetTrackChecksum(const wchar_t* name, int* checksum)
{
    if (!name || !checksum) return false;
    if (ITrack* track = FindLoadedTrack(name)) {
        *checksum = track->GetChecksum();
        return true;
    }
    platform::ComPtr<IVivizOviPlugin> manager = FindTrackManager(this);
    const tstring own = manager ? ProjectTrackFile(name) : tstring();
    unsigned crc = 0;
    // An empty path also covers a missing manager, so it must be tested before the pointer is
    // used.
    if (own.empty() || !manager->GetFileChecksum(own.c_str(), &crc)) return false;
    *checksum = static_cast<int>(crc);
    return true;
}

// Creates the folder on first use, so a project gets only the folders something asked for. The
// path is returned even if creating fails, and is empty until SetPath has run.
const wchar_t* CProject::MakeFolder(tpath& folder)
{
    if (!folder.GetString().empty() && !folder.IsFolder()) folder.CreateFolder();
    return folder.GetString().c_str();
}

const wchar_t* CProject::GetChannelsFolder() { return MakeFolder(m_channelsFolder); }
const wchar_t* CProject::GetDetailsFolder() { return MakeFolder(m_detailsFolder); }
const wchar_t* CProject::GetSetupSheetsFolder() { return MakeFolder(m_setupSheetsFolder); }
const wchar_t* CProject::GetTrackMapsFolder() { return MakeFolder(m_trackMapsFolder); }

HWND CProject::GetAcceleratorWindow()
{
    return GetAppContext()->GetMainWindow();
}

bool CProject::SetName(const tstring& name)
{
    if (name.empty() || name == m_name) return false;
    UnregisterProjectName(m_name);
    // If the new name is taken, the old one is registered again, so m_name stays registered either
    // way. False thus covers an empty, an unchanged and a taken name.
    if (!RegisterProjectName(name)) {
        RegisterProjectName(m_name);
        return false;
    }
    m_name = name;
    Notify(kEventRenamed);
    return true;
}

// Derives everything from the file's location: C:\Work\Spa\x gives C:\Work\Spa\Channels and its
// three siblings, and the name Spa. No folder is created here. If another project has that name,
// SetName refuses and the old name remains.
void CProject::SetPath(const tpath& path)
{
    if (path.GetString() != m_path.GetString()) {
        m_path = path;
        const tpath folder = m_path.GetFolder();
        m_channelsFolder = tpath(folder.GetString(), L"Channels");
        m_detailsFolder = tpath(folder.GetString(), L"Details");
        m_setupSheetsFolder = tpath(folder.GetString(), L"Setup Sheets");
        m_trackMapsFolder = tpath(folder.GetString(), L"Track Maps");
    }
    SetName(m_path.GetFolder().GetFileName());
}

tstring CProject::GetDefaultFileName()
{
    return tstring(L"Project") + GetDocumentFileExtensionDot(DocumentFileProject);
}

tstring CProject::GetTemplateFolder() const
{
    tpath folder(ReadPrefText(L"DirectoriesProfileFolder"));
    folder.Append(m_profileName);
    folder.Append(L"Template");
    return folder.GetString();
}

void CProject::CopyTemplate()
{
    // The project folder is made first, so that files at the top of the
    // template (its own project file among them) are copied too.
    CopyFolder(m_path.GetFolder(), tpath(GetTemplateFolder()));
}

void CProject::CreateSessions()
{
    CPluginMgr* plugins = CPluginMgr::Instance();
    for (int i = 0; i < plugins->GetCount(); ++i) {
        IPlugin* plugin = plugins->GetPlugin(i);
        ISession* session = nullptr;
        if (!plugin || !plugin->CreateSession(this, &session) || !session) continue;
        CPrjSessionProxy* proxy = NewProxy();
        // Init gives the proxy its own reference; the one from CreateSession is released below.
        proxy->Init(this, session);
        session->NewWorkbook();
        session->Release();
        m_proxies.push_back(proxy);
    }
}

CPrjSessionProxy* CProject::GetProxy(int index) const
{
    if (index < 0 || index >= GetProxyCount()) return nullptr;
    return m_proxies[index];
}

bool CProject::Open(const wchar_t* path)
{
    IChunkReader* root = nullptr;
    if (!OpenChunkFile(path ? path : L"", root, &m_lastError)) {
        if (m_lastError.empty()) m_lastError = L"The project file could not be read as an XML document.";
        return false;
    }
    IChunkReader* chunk = FindProjectChunk(root);
    bool ok = false;
    if (!chunk)
        m_lastError = L"The file holds no project.";
    else
        ok = ReadProjectChunk(chunk);
    root->Release();
    // Runs last, so the folder's name replaces the name read from the file, unless another project
    // already uses it.
    if (ok) SetPath(tpath(path));
    return ok;
}

bool CProject::ReadProjectChunk(IChunkReader* chunk)
{
    tstring name, profile;
    if (!chunk->ReadTString("Name", name, true) || !chunk->ReadTString("Profile", profile, true)) {
        m_lastError = L"The project file has no project name or profile.";
        return false;
    }
    // A missing Version counts as 0. One that is there must be a decimal
    // number: a text or a number too large for an int would otherwise be
    // read as some unrelated version.
    tstring versionText;
    if (chunk->ReadTString("Version", versionText, true)) {
        // Newer is tested first, since IsDecimalNumber turns down ten digits and more: 99999999999
        // is to be reported as too new, not as no number.
        if (!IsVersionNewer(versionText) && !IsDecimalNumber(versionText)) {
            m_lastError.Format(L"The project file's version \"%s\" is not a number.", versionText.c_str());
            return false;
        }
        if (IsVersionNewer(versionText)) {
            m_lastError.Format(L"The project file has version %s; this program reads versions up to %d.",
                               versionText.c_str(), kProjectFileVersion);
            return false;
        }
    }
    // Up to here only the error text can have changed, so a refused file leaves name and profile
    // alone. If the name is taken, the current one stays and reading goes on.
    SetName(name);
    m_profileName = profile;
    for (IChunkReader* child = chunk->GetFirstChild(); child; child = chunk->GetNextChild()) {
        if (child->IsNamed("Sessions")) ReadSessions(child);
    }
    return true;
}

// Only the stored texts are read; the sessions stay unloaded. An entry with missing texts still
// keeps its place in the list.
void CProject::ReadSessions(IChunkReader* chunk)
{
    for (IChunkReader* child = chunk->GetFirstChild(); child; child = chunk->GetNextChild()) {
        if (!child->IsNamed("Session")) continue;
        CPrjSessionProxy* proxy = NewProxy();
        proxy->Init(this, nullptr);
        m_proxies.push_back(proxy);
        proxy->Read(child);
    }
}

bool CProject::Save()
{
    CXML10ChunkWriterRoot* root = nullptr;
    // Must be empty at the start, because the final result also depends on it.
    m_lastError.clear();
    if (!CreateChunkFile(m_path.GetString(), root, &m_lastError)) {
        if (m_lastError.empty()) m_lastError = L"The project file could not be created.";
        return false;
    }
    if (IChunkWriter* project = root->CreateChild("Project")) {
        project->WriteInt("Version", kProjectFileVersion);
        project->WriteTString("Name", m_name);
        project->WriteTString("Profile", m_profileName);
        if (IChunkWriter* sessions = project->CreateChild("Sessions")) {
            for (CPrjSessionProxy* proxy : m_proxies) {
                // A session that fails does not stop the others or the project file; only the
                // first failure is kept, and Save then returns false.
                if (!proxy->Write(sessions) && m_lastError.empty())
                    m_lastError.Format(L"The files of the session '%s' were not all written; the log says why.",
                                       proxy->GetName().c_str());
            }
        }
    }
    const bool saved = root->Save();
    // A failed write of the project file outranks any session message.
    if (!saved) m_lastError = root->GetSaveError().empty() ? tstring(L"The project file could not be written.") : root->GetSaveError();
    root->Release();
    return saved && m_lastError.empty();
}
