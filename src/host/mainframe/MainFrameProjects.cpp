// The main frame's project commands: open, create, save, save under a new
// name and close; the open guard between running instances; the title and
// the project actions; the recent projects in the Project menu.
#include "host/mainframe/ConsoleMainFrame.h"

#include "core/AppContext.h"
#include "core/DocumentFileDialog.h"
#include "core/DocumentFileTypes.h"
#include "core/tpath.h"
#include "host/mainframe/MainFrameResources.h"
#include "host/projects/PrjSessionProxy.h"
#include "platform/gdi/MnemonicText.h"
#include "ui/controls/VxlView.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"

namespace {

// The fixed entries at the top of the Project popup.
constexpr int kFixedProjectMenuEntries = 3;

// The same project file, however the two paths are spelt.
bool SameProjectFile(const tstring& a, const tstring& b)
{
    return MakeInUseMarkerName(a) == MakeInUseMarkerName(b);
}

} // namespace

void CConsoleMainFrame::ShowWarning(unsigned textId, unsigned captionId)
{
    ::MessageBoxW(m_hWnd, LoadResourceString(textId).c_str(), LoadResourceString(captionId).c_str(), MB_ICONWARNING);
}

void CConsoleMainFrame::ShowError(const tstring& text, unsigned captionId)
{
    ::MessageBoxW(m_hWnd, text.c_str(), LoadResourceString(captionId).c_str(), MB_ICONERROR);
}

void CConsoleMainFrame::UpdateTitle()
{
    if (!m_hWnd) return;
    const tstring title = m_project ? FormatResourceString(IDS_MAINFRAME_TITLE_PROJECT, m_project->GetName().c_str())
                                    : LoadResourceString(IDS_MAINFRAME_TITLE);
    ::SetWindowTextW(m_hWnd, title.c_str());
}

void CConsoleMainFrame::UpdateProjectActions()
{
    for (int id : {ID_FILE_SAVE_PROJECT, ID_FILE_CLOSE_PROJECT, ID_FILE_SAVE_PROJECT_AS}) {
        GetActions()->FindAction(id)->SetEnabled(m_project != nullptr);
    }
}

platform::ComPtr<CProject> CConsoleMainFrame::OpenProjectFile(const tstring& path)
{
    platform::ComPtr<CProject> project = platform::MakeComObject<CProject>();
    tpath canonical(path);
    canonical.Canonicalize();
    if (!project->Open(canonical.GetString().c_str())) {
        ShowError(FormatResourceString(IDS_PROJECT_NOT_OPENED, project->GetLastError().c_str()), IDS_OPEN_PROJECT_TITLE);
        return {};
    }
    return project;
}

bool CConsoleMainFrame::OpenProject(const tstring& path)
{
    if (path.empty()) return false;
    if (m_project && SameProjectFile(path, m_project->GetFilePath())) {
        ShowWarning(IDS_PROJECT_ALREADY_OPEN, IDS_PROJECT_IN_USE);
        return false;
    }
    // The check and the marker are made under the lock, so that two
    // instances cannot both pass the check; the lock is let go before any
    // message or question is shown.
    auto marker = std::make_unique<CInUseMarker>();
    {
        COpenProjectLock lock;
        const bool locked = lock.Acquire();
        if (!locked || IsProjectOpenElsewhere(path)) {
            lock.Release();
            ShowWarning(IDS_PROJECT_OPEN_ELSEWHERE, IDS_PROJECT_IN_USE);
            return false;
        }
        marker->Set(path);
    }
    platform::ComPtr<CProject> project = OpenProjectFile(path);
    if (!project) return false;
    return ReplaceProject(std::move(project), std::move(marker));
}

bool CConsoleMainFrame::CreateNewProject()
{
    CNewProjectChoice choice;
    if (!m_hooks.runNewProjectWizard(m_hWnd, choice)) return false;
    tstring error;
    platform::ComPtr<CProject> project = ::CreateNewProject(choice, error);
    if (!project) {
        ShowError(FormatResourceString(IDS_PROJECT_NOT_SAVED, error.c_str()), IDS_SAVE_PROJECT_CAPTION);
        return false;
    }
    return ReplaceProject(std::move(project), nullptr);
}

bool CConsoleMainFrame::ReplaceProject(platform::ComPtr<CProject> project, std::unique_ptr<CInUseMarker> marker)
{
    // One step on the screen: the painting stopped while the old project's
    // windows go stays stopped until the new project's are in place.
    PaintingHold hold(*this);
    if (!CloseProject(true)) return false;
    if (ActivateProject(std::move(project), std::move(marker))) return true;
    CloseCurrentProject(false);
    return false;
}

bool CConsoleMainFrame::ActivateProject(platform::ComPtr<CProject> project, std::unique_ptr<CInUseMarker> marker)
{
    bool activated = false;
    m_project = std::move(project);
    if (m_project) {
        m_project->SetParentHandler(this);
        if (!marker || !marker->IsHeld()) {
            marker = std::make_unique<CInUseMarker>();
            marker->Set(m_project->GetFilePath());
        }
        m_inUse = std::move(marker);
        for (int i = 0; i < m_project->GetProxyCount() && !activated; ++i) {
            CPrjSessionProxy* proxy = m_project->GetProxy(i);
            if (!proxy) continue;
            proxy->Load();
            ISession* session = proxy->GetSession();
            if (!session) continue;
            SetView(session->GetWindow());
            m_project->SetActiveSession(session);
            activated = true;
        }
        if (!activated) {
            // The message stands over the frame as it is now, not over the
            // last picture of the project before.
            ResumePainting();
            ::MessageBoxW(m_hWnd, FormatResourceString(IDS_NO_SESSION_TEXT, LoadResourceString(IDS_MAINFRAME_TITLE).c_str()).c_str(),
                          LoadResourceString(IDS_NO_SESSION_CAPTION).c_str(), MB_ICONWARNING);
        }
    }
    AddRecentProject();
    m_hooks.updateAutosaveTimer(*this);
    UpdateTitle();
    UpdateProjectActions();
    return activated;
}

bool CConsoleMainFrame::CloseProject(bool noCancel)
{
    // No auto-save while the project closes: a tick inside a question or
    // the save would save, or report failing to save, a project the user
    // is closing, perhaps without its changes.
    m_autoSave.SetProjectOpen(false);
    bool save = true;
    if (m_project && !m_autoSave.SavesOnExit()) {
        // Only the two buttons decide: a question closed with Escape or the
        // close box, with or without a Cancel button, neither saves nor
        // throws work away, and the project stays open as it was.
        const int answer = m_hooks.askSaveOrDiscard(m_hWnd, !noCancel);
        if (answer != kSaveQuestionSave && answer != kSaveQuestionDiscard) {
            m_autoSave.SetProjectOpen(true);
            return false;
        }
        save = answer == kSaveQuestionSave;
    }
    return CloseCurrentProject(save);
}

bool CConsoleMainFrame::CloseCurrentProject(bool save)
{
    if (m_project) {
        m_autoSave.SetProjectOpen(false);
        if (save && !SaveBeforeClosing()) {
            m_autoSave.SetProjectOpen(true);
            return false;
        }
        // The windows go one by one, and the start page comes between: none
        // of that is shown, only the state at the end, in one repaint.
        PaintingHold hold(*this);
        hold.StopPainting();
        platform::ComPtr<CProject> closing = std::move(m_project);
        SetView(m_startPage.get());
        closing->Close();
        closing.Reset();
    }
    m_inUse.reset();
    m_hooks.updateAutosaveTimer(*this);
    UpdateTitle();
    UpdateProjectActions();
    return true;
}

CConsoleMainFrame::PaintingHold::PaintingHold(CConsoleMainFrame& frame) : m_frame(frame)
{
    ++m_frame.m_paintingHolds;
}

CConsoleMainFrame::PaintingHold::~PaintingHold()
{
    if (--m_frame.m_paintingHolds == 0) m_frame.ResumePainting();
}

void CConsoleMainFrame::PaintingHold::StopPainting()
{
    // A hidden frame stays so: turning its painting back on would show it.
    if (m_frame.m_paintingStopped || !m_frame.m_hWnd || !::IsWindowVisible(m_frame.m_hWnd)) return;
    ::SendMessageW(m_frame.m_hWnd, WM_SETREDRAW, FALSE, 0);
    m_frame.m_paintingStopped = true;
}

void CConsoleMainFrame::ResumePainting()
{
    if (!m_paintingStopped) return;
    m_paintingStopped = false;
    if (!m_hWnd) return;
    ::SendMessageW(m_hWnd, WM_SETREDRAW, TRUE, 0);
    // The layout made meanwhile saw a frame without painting as a hidden
    // one (bars of no height): it is made again for the frame as shown.
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::SendMessageW(m_hWnd, WM_SIZE, ::IsZoomed(m_hWnd) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                   MAKELPARAM(client.right, client.bottom));
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// A project that cannot be saved must not trap the user: he may try again,
// close it without its changes, or keep it open.
bool CConsoleMainFrame::SaveBeforeClosing()
{
    while (!m_project->Save()) {
        const int answer = m_hooks.askAfterFailedSave(m_hWnd, m_project->GetLastError());
        if (answer == kSaveQuestionDiscard) return true;
        if (answer != kSaveQuestionSave) return false;
    }
    AddRecentProject();
    return true;
}

bool CConsoleMainFrame::SaveProject()
{
    if (!m_project) return false;
    if (!m_project->Save()) {
        ShowError(FormatResourceString(IDS_PROJECT_NOT_SAVED, m_project->GetLastError().c_str()),
                  IDS_SAVE_PROJECT_CAPTION);
        return false;
    }
    AddRecentProject();
    return true;
}

bool CConsoleMainFrame::SaveProjectAs(const tstring& path)
{
    if (!m_project || path.empty()) return false;
    if (!SameProjectFile(path, m_project->GetFilePath()) && IsProjectOpenElsewhere(path)) {
        ShowWarning(IDS_PROJECT_OPEN_ELSEWHERE, IDS_PROJECT_IN_USE);
        return false;
    }
    const tstring previous = m_project->GetFilePath();
    tpath target(path);
    target.Canonicalize();
    m_project->SetPath(target);
    if (!SaveProject()) {
        m_project->SetPath(tpath(previous));
        UpdateTitle();
        return false;
    }
    // Another instance must now find the project under its new path.
    if (!m_inUse) m_inUse = std::make_unique<CInUseMarker>();
    m_inUse->Set(m_project->GetFilePath());
    UpdateTitle();
    return true;
}

tstring CConsoleMainFrame::BrowseProjectFile(bool save, const tstring& initial)
{
    const tstring title = LoadResourceString(save ? IDS_SAVE_PROJECT_AS_TITLE : IDS_OPEN_PROJECT_TITLE);
    return ChooseDocumentFile(m_hWnd, DocumentFileProject, title, GetStringPref(L"ProjectFolder"), initial, save);
}

void CConsoleMainFrame::OpenFromCommandLine(const wchar_t* commandLine)
{
    tstring path;
    if (commandLine && *commandLine) {
        tstring text(commandLine);
        text.Trim(L'"');
        const tstring extension = GetDocumentFileExtensionDot(DocumentFileProject);
        if (text.size() >= extension.size() &&
            text.compare(text.size() - extension.size(), extension.size(), extension) == 0 && tpath(text).Exists())
            path = text;
    }
    if (path.empty() && GetLoadPrevProject() && !m_recent.Entries().empty()) {
        path = m_recent.Entries().front().path.GetString();
    }
    if (path.empty()) return;
    // The lock wait serves messages: the start-up message must not ask for
    // a new project meanwhile.
    m_projectAtStart = true;
    // The user asked for this project: what its opening logs reaches them.
    m_commandProblems.BeginCommand();
    SetLoadPrevProject(false);
    OpenProject(path);
    SetLoadPrevProject(true);
}

int CConsoleMainFrame::OnNewProject(CVxlAction*)
{
    CreateNewProject();
    return 1;
}

int CConsoleMainFrame::OnOpenProject(CVxlAction*)
{
    const tstring path = BrowseProjectFile(false, tstring());
    if (!path.empty()) OpenProject(path);
    return 1;
}

int CConsoleMainFrame::OnCloseProject(CVxlAction*)
{
    CloseProject(true);
    return 1;
}

int CConsoleMainFrame::OnSaveProject(CVxlAction*)
{
    SaveProject();
    return 1;
}

int CConsoleMainFrame::OnSaveProjectAs(CVxlAction*)
{
    if (!m_project) return 1;
    const tstring path = BrowseProjectFile(true, m_project->GetFilePath());
    if (!path.empty()) SaveProjectAs(path);
    return 1;
}

void CConsoleMainFrame::LoadRecentProjects()
{
    m_recent.Load();
    OnRecentProjectsChanged();
}

void CConsoleMainFrame::AddRecentProject()
{
    if (!m_project) return;
    tpath path(m_project->GetFilePath());
    path.Canonicalize();
    m_recent.Add(path.GetString(), m_project->GetName());
    m_recent.Save();
    OnRecentProjectsChanged();
}

void CConsoleMainFrame::OnRecentProjectsChanged()
{
    m_recentMenuDirty = true;
    if (m_application) m_application->ResetRecentFiles();
    if (m_startPage) m_startPage->Refresh();
}

void CConsoleMainFrame::OnProjectMenuPopup()
{
    if (!m_recentMenuDirty || !m_projectMenu) return;
    while (m_projectMenu->GetItemCount() > kFixedProjectMenuEntries) {
        m_projectMenu->RemoveChild(m_projectMenu->GetItem(kFixedProjectMenuEntries));
    }
    const auto& entries = m_recent.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        auto item = std::make_unique<CVxlMenuItem>(nullptr, ID_FILE_RECENT_FIRST + static_cast<int>(i));
        item->SetText(FormatString(L"&%d %s", static_cast<int>(i) + 1, platform::LiteralMnemonicText(entries[i].name).c_str()));
        item->SetUserValue(static_cast<DWORD>(i));
        item->CommandEvent.SetHandler(MakeEventHandler(this, &CConsoleMainFrame::OnRecentProject));
        m_projectMenu->AddChild(std::move(item));
    }
    m_recentMenuDirty = false;
}

int CConsoleMainFrame::OnRecentProject(INT_PTR, INT_PTR, INT_PTR item)
{
    auto* entry = reinterpret_cast<CVxlMenuItem*>(item);
    if (!entry) return 0;
    const size_t index = entry->GetUserValue();
    if (index >= m_recent.Entries().size()) return 0;
    // A copy: opening changes the list.
    const tstring path = m_recent.Entries()[index].path.GetString();
    OpenProject(path);
    return 1;
}
