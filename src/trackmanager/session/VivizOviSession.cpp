/*
 * Runs the track manager's session: it opens a track as the source, lets a working copy of it be
 * edited, and writes the copy back on save. Changes of either track arrive in OnNotify, which
 * marks the copy modified or the source changed; those two flags decide whether Save is enabled
 * and whether the user is asked before edits are lost. RebuildWorkingCopy is the one place that
 * makes, refills or drops the copy, and it clears both flags. Activation merges the menu and tool
 * bar buttons and catches up on source changes that came while the session was inactive.
 */
#include "trackmanager/session/VivizOviSession.h"

#include <commdlg.h>

#include "TrackManagerStrings.h"
#include "core/AppContext.h"
#include "core/DocumentFileTypes.h"
#include "core/chunks/ChunkFile.h"
#include "core/chunks/ChunkNameTable.h"
#include "core/chunks/XML10ChunkWriter.h"
#include "core/files/MovePath.h"
#include "core/prefs/PrefAccess.h"
#include "core/tpath.h"
#include "interfaces/host/IVxlCommandBar.h"
#include "trackmanager/TrackFileTypeRegistry.h"
#include "trackmanager/session/VivizOviSessionWindow.h"
#include "tracks/Track.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/ProjectButtonBar.h"
#include "ui/menus/VxlMenuBar.h"
#include "ui/menus/VxlMenuItem.h"

namespace {

// Also the default folder name beside the project file, since the session's name is the first part
// of SessionFileRef.
constexpr const wchar_t* kDefaultName = L"Track Manager";
// Counts the terminating null, so a path may have at most 259 characters.
constexpr int kPathCapacity = MAX_PATH;
// Both lending the tool bar buttons and taking them back go by this list, so a command added here
// is covered in both directions.
constexpr int kCommands[] = {CVivizOviSession::kCmdOpenTrack, CVivizOviSession::kCmdSaveTrack};
// Where the two buttons sit among the buttons sessions lend the tool bar.
constexpr int kFirstButtonPriority = 50;

// Tracks come back from the plug-in through their cross-module interface;
// the session's plug-in makes this library's tracks.
CTrack* OwnTrack(ITrack* track)
{
    CTrack* own = track ? dynamic_cast<CTrack*>(track) : nullptr;
    // The caller was to own the track; one of another class cannot be kept here, so it is deleted
    // at once instead of leaking.
    if (track && !own) track->Delete();
    return own;
}

} // namespace

// The handler set here is a member of the session, so the window must be gone before the session's
// members are; the session's destructor sees to that. The label is the name at creation, and
// SetName updates it later.
CVivizOviSessionWindow::CVivizOviSessionWindow(CVivizOviSession* session)
{
    SetLabel(session->GetName());
    SetActionHandler(session->GetCommands());
}

CVivizOviSession::CVivizOviSession() : m_name(kDefaultName)
{
    m_openAction = m_commands.GetActions()->AddAction(kCmdOpenTrack, IDB_TRACKMGR_OPEN_TRACK, 0);
    m_openAction->OnExecute.SetOwned(MakeActionEvent(this, &CVivizOviSession::OnOpenTrack));
    m_saveAction = m_commands.GetActions()->AddAction(kCmdSaveTrack, IDB_TRACKMGR_SAVE_TRACK, 0);
    m_saveAction->OnExecute.SetOwned(MakeActionEvent(this, &CVivizOviSession::OnSaveTrack));
    // There is no working copy yet, hence nothing to save; SetModified switches the action from
    // here on.
    m_saveAction->SetEnabled(false);
}

CVivizOviSession::~CVivizOviSession()
{
    // Teardown runs in a fixed order: stop hearing the source, tell observers while the tracks
    // still exist, take the menu out of the host's bar before m_menuBar is freed, and destroy the
    // window before the session's commands go.
    if (m_source) m_source->Unsubscribe(this, 0);
    Notify(kNotifyDestroyed);
    UnmergeBars();
    if (m_window && m_window->GetHwnd()) m_window->DestroyWindow();
    m_window.reset();
    if (m_copy) m_copy->Unsubscribe(this, 0);
    delete m_copy;
    delete m_source;
    m_menuBar.reset();
    ReleaseNotifier(m_notifier);
}

void CVivizOviSession::Initialise(IProject* project, IVivizOviPlugin* plugin)
{
    m_project = project;
    m_plugin = plugin;
    m_name = kDefaultName;
}

INotifier* CVivizOviSession::GetNotifier()
{
    // Made on first request, so a session nobody observes has none and Notify does nothing.
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CVivizOviSession::Notify(DWORD events)
{
    if (m_notifier) m_notifier->Notify(static_cast<CSubject*>(this), events);
}

IActionHandler* CVivizOviSession::CCommands::GetParentHandler()
{
    IProject* project = m_session->GetProject();
    return project ? project->GetActionHandler() : nullptr;
}

HWND CVivizOviSession::CCommands::GetAcceleratorWindow()
{
    return m_session->GetWindow()->GetHwnd();
}

// Names and files

int CVivizOviSession::SetName(const wchar_t* name)
{
    // Null counts as an empty name. An unchanged name returns early, so observers hear
    // kEventRenamed only for a real change.
    const tstring text(name ? name : L"");
    if (text == m_name) return true;
    m_name = text;
    if (m_window) m_window->SetLabel(m_name.c_str());
    Notify(kEventRenamed);
    return true;
}

int CVivizOviSession::Rename(const wchar_t* name)
{
    // The name becomes a folder beside the project file: it must stay one
    // folder's name there.
    if (!IsSingleFileName(name)) return false;
    const tstring oldFolder = tpath(ProjectFolder()).Append(m_name).GetString();
    const tstring newFolder = tpath(ProjectFolder()).Append(name).GetString();
    // The folder is moved before the name changes, so a failed move leaves name and folder in
    // step. Without an old folder, as before the first save, only the name changes.
    if (oldFolder != newFolder && tpath(oldFolder).Exists() && !MovePath(oldFolder, newFolder)) return false;
    SetName(name);
    return true;
}

tstring CVivizOviSession::ProjectFolder() const
{
    if (!m_project) return tstring();
    wchar_t path[kPathCapacity] = {};
    int capacity = kPathCapacity;
    // No project, or a project that gives no path, yields an empty folder; GetSessionFilePath then
    // falls back to the relative reference.
    if (!m_project->GetPath(path, &capacity)) return tstring();
    return tpath(path).GetFolder().GetString();
}

tstring CVivizOviSession::SessionFileRef() const
{
    return m_name + L"\\TrackManager" + GetDocumentFileExtensionDot(DocumentFileTrackManager);
}

tstring CVivizOviSession::GetSessionFilePath() const
{
    const tstring folder = ProjectFolder();
    if (folder.empty()) return SessionFileRef();
    return tpath(folder).Append(SessionFileRef()).GetString();
}

int CVivizOviSession::GetFolder(wchar_t* buffer, int* capacity)
{
    // Hands out the session file's path relative to the project folder, file name included, not a
    // bare folder.
    return CopyToCallerBuffer(SessionFileRef(), buffer, capacity);
}

int CVivizOviSession::Load(IChunkReader* reader)
{
    tstring name;
    if (!reader || !reader->ReadTString("Name", name)) return false;
    SetName(name.c_str());
    // Created after SetName, so that a new window starts with the loaded name as its label.
    GetWindow();
    return true;
}

int CVivizOviSession::Save(IChunkWriter* writer)
{
    // The table's name of the chunk: an element name of the XML back end
    // cannot hold a blank.
    IChunkWriter* chunk = writer ? writer->CreateChildById(kChunkTrackManager) : nullptr;
    if (!chunk) return false;
    chunk->WriteStringW("Name", m_name.c_str());
    return true;
}

int CVivizOviSession::LoadFile(const wchar_t* path)
{
    IChunkReader* root = nullptr;
    if (!OpenChunkFile(path ? path : L"", root) || !root) return false;
    int loaded = false;
    for (IChunkReader* child = root->GetFirstChild(); child; child = root->GetNextChild()) {
        // Chunks of other kinds are skipped, and the first track manager chunk decides the result;
        // without one the load fails and the name stays.
        if (child->GetId() != kChunkTrackManager) continue;
        loaded = Load(child);
        break;
    }
    root->Release();
    return loaded;
}

int CVivizOviSession::SaveFile()
{
    CXML10ChunkWriterRoot* root = nullptr;
    if (!CreateChunkFile(GetSessionFilePath(), root) || !root) return false;
    Save(root);
    const bool saved = root->Save();
    root->Release();
    return saved;
}

void CVivizOviSession::GetFlags(short* flags)
{
    if (!flags) return;
    auto* bytes = reinterpret_cast<BYTE*>(flags);
    // The short is used as two separate bytes, the first 0 and the second 1; read as one
    // little-endian number that is 0x0100, or 256.
    bytes[0] = 0;
    bytes[1] = 1;
}

// Activation and the host's bars

void CVivizOviSession::Activate()
{
    MergeBars();
    Notify(kEventActivated);
    // Comes last because it may put up a modal question; by then the bars are merged and observers
    // know the session is active.
    CheckOutsideChange();
}

void CVivizOviSession::Deactivate()
{
    UnmergeBars();
    Notify(kEventDeactivated);
}

int CVivizOviSession::IsActive()
{
    // The cast picks out the ISession base, as the class has several bases and the project holds
    // sessions by that interface.
    return m_project && m_project->GetActiveSession() == static_cast<ISession*>(this);
}

int CVivizOviSession::ExecuteCommand(int commandId)
{
    return m_commands.ExecuteAction(commandId);
}

HICON CVivizOviSession::GetIcon()
{
    // Loaded on first use at the system's large icon size; after a failed load the handle stays
    // null and the next call tries again.
    if (!m_icon.m_hIcon) m_icon.Load(IDI_TRACKMGR_SESSION, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    return m_icon.m_hIcon;
}

IVxlWindow* CVivizOviSession::GetWindow()
{
    if (!m_window) {
        GetIcon();
        m_window = std::make_unique<CVivizOviSessionWindow>(this);
    }
    return m_window.get();
}

void CVivizOviSession::MergeBars()
{
    // A repeated Activate must not merge the menu or lend the buttons twice. The menu bar itself
    // is built once and kept for later activations, because UnmergeBars has to pass the same
    // object back.
    if (m_merged) return;
    m_merged = true;
    if (!m_menuBar) {
        m_menuBar = std::make_unique<CVxlMenuBar>();
        auto file = std::make_unique<CVxlPopupMenu>(IDS_TRACKMGR_FILE_MENU);
        file->AddChild(std::make_unique<CVxlMenuItem>(m_openAction));
        file->AddChild(std::make_unique<CVxlMenuItem>(m_saveAction));
        m_menuBar->AddChild(std::move(file));
    }
    IAppContext* context = GetAppContext();
    if (!context) return;
    if (IVxlCommandBar* bar = context->GetMenuBar()) bar->MergeMenu(m_menuBar.get());
    LendProjectToolBarButtons(context->GetProjectBar(), m_commands.GetActions(), kCommands, kFirstButtonPriority, 1);
}

void CVivizOviSession::UnmergeBars()
{
    if (!m_merged) return;
    m_merged = false;
    IAppContext* context = GetAppContext();
    if (!context) return;
    TakeBackProjectToolBarButtons(context->GetProjectBar(), kCommands);
    if (IVxlCommandBar* bar = context->GetMenuBar()) bar->UnmergeMenu(m_menuBar.get());
}

// The source track and its working copy

bool CVivizOviSession::OpenTrack(const tstring& path)
{
    CTrack* track = m_plugin ? OwnTrack(m_plugin->OpenTrack(path.c_str())) : nullptr;
    if (!track) return false;
    // Saved back beside the file it came from.
    track->SetFolder(tpath(path).GetFolder().GetString().c_str());
    // Ownership passes to the session here. The folder is set before this call subscribes, so
    // setting it does not count as a source change.
    SetSourceTrack(track);
    return true;
}

int CVivizOviSession::OnOpenTrack(CVxlAction*)
{
    const CTrackFileTypeRegistry& registry = CTrackFileTypeRegistry::Instance();
    // The filter is a list of strings with nulls between them, hence a vector; it, the title and
    // the folder must live until the dialog returns.
    const std::vector<wchar_t> filter = registry.BuildImportFilter();
    CTrackImporter* importer = registry.GetDefaultImporter();
    const tstring title = LoadResourceString(IDS_TRACKMGR_OPEN_TITLE);
    const tstring folder = ReadPrefText(L"TrackMapFolder");
    wchar_t path[kPathCapacity] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    // Called for its side effect: it creates m_window, which the next line dereferences.
    GetWindow();
    dialog.hwndOwner = m_window->GetHwnd();
    dialog.lpstrFilter = filter.data();
    dialog.lpstrFile = path;
    dialog.nMaxFile = kPathCapacity;
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = importer ? importer->GetExtension() : nullptr;
    // The process keeps its working folder: relative paths stay what they were.
    dialog.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (::GetOpenFileNameW(&dialog)) OpenTrack(path);
    return 1;
}

void CVivizOviSession::SetSourceTrack(CTrack* track)
{
    // Without this check, passing the current source again would delete it and then subscribe to
    // the freed track.
    if (track == m_source) return;
    if (m_source) m_source->Unsubscribe(this, 0);
    delete m_source;
    m_source = nullptr;
    // With m_source null this drops the old copy, and the second call builds a new one. Replacing
    // a track therefore sends kEventWorkingCopy twice: first when there is no copy, then when the
    // new one exists.
    RebuildWorkingCopy();
    m_source = track;
    if (m_source) m_source->Subscribe(this, kTrackChanged);
    RebuildWorkingCopy();
}

void CVivizOviSession::RebuildWorkingCopy()
{
    if (m_source) {
        if (!m_copy) {
            m_copy = new CTrack(m_source->GetName(), nullptr);
            // Sent before the copy is filled, so at this moment observers can count on its name
            // but not its contents. A later reload refills the same object and sends no such
            // event.
            Notify(kEventWorkingCopy);
        } else {
            m_copy->Unsubscribe(this, 0);
        }
        // Not watched while it is filled: the refill is no edit.
        m_copy->CopyFrom(*m_source);
        m_copy->SetName(m_source->GetName());
        m_copy->Subscribe(this, kTrackChanged);
    } else if (m_copy) {
        m_copy->Unsubscribe(this, 0);
        delete m_copy;
        m_copy = nullptr;
        Notify(kEventWorkingCopy);
    }
    m_sourceChanged = false;
    SetModified(false);
}

void CVivizOviSession::SetModified(bool modified)
{
    m_modified = modified;
    m_saveAction->SetEnabled(modified);
}

void CVivizOviSession::OnNotify(ISubject* subject, DWORD events)
{
    if (!subject || subject->GetTypeId() != kTrackTypeId || !(events & kTrackChanged)) return;
    // Compared as ISubject pointers, the form in which the sender arrives. An edit of the copy
    // only enables Save; a change of the source is noted and, while the session is inactive, waits
    // for Activate.
    if (m_copy && subject == static_cast<ISubject*>(m_copy)) {
        SetModified(true);
    } else if (m_source && subject == static_cast<ISubject*>(m_source)) {
        m_sourceChanged = true;
        if (IsActive()) CheckOutsideChange();
    }
}

bool CVivizOviSession::Ask(int captionId, int textId)
{
    const tstring text = FormatResourceString(textId, m_copy ? m_copy->GetName() : L"");
    // Only Yes gives true, so closing or declining the question keeps things as they are. Both
    // callers skip the question while there is no window.
    return ::MessageBoxW(m_window ? m_window->GetHwnd() : nullptr, text.c_str(), LoadResourceString(captionId).c_str(),
                         MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

void CVivizOviSession::CheckOutsideChange()
{
    if (!m_sourceChanged) return;
    // An unmodified copy reloads without asking. After a No, m_sourceChanged stays set, so the
    // question returns on the next activation or source change, and saving asks before it
    // overwrites.
    if (m_window && m_modified && !Ask(IDS_TRACKMGR_RELOAD_CAPTION, IDS_TRACKMGR_RELOAD_QUESTION)) return;
    RebuildWorkingCopy();
}

int CVivizOviSession::OnSaveTrack(CVxlAction*)
{
    if (!m_source || !m_copy) return 1;
    if (m_window && m_sourceChanged && !Ask(IDS_TRACKMGR_OVERWRITE_CAPTION, IDS_TRACKMGR_OVERWRITE_QUESTION)) return 1;
    // The session's own save is no outside change of the source.
    m_source->Unsubscribe(this, 0);
    m_source->CopyFrom(*m_copy);
    // Without a plug-in the save counts as failed, which leaves the Save action enabled.
    const bool saved = m_plugin && m_plugin->SaveTrack(m_source);
    m_source->Subscribe(this, kTrackChanged);
    // Cleared even after a failed save, since the source now holds the copy's contents.
    m_sourceChanged = false;
    // A failed save keeps the edits marked unsaved; the plug-in has told why.
    SetModified(!saved);
    return 1;
}
