/*
 * Carries out the edits of a session's layout: deleting, moving, copying, exporting and importing
 * workbooks and worksheets. The functions that ask the user put up a question or a dialog first
 * and change nothing if it is declined or cancelled. Two steps guard the changes: the session
 * window lets go of its canvases before a removal, and data ports are detached while a worksheet
 * is moved or copied or a workbook is added. New workbooks and worksheets are held by unique_ptr
 * until the list that receives them takes over.
 */
#include "analysis/session/LayoutEdits.h"

#include "LayoutStrings.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/session/DelvarSessionView.h"
#include "analysis/session/LayoutDialogs.h"
#include "analysis/session/SafeNames.h"
#include "analysis/workbooks/Workbook.h"
#include "analysis/workbooks/Workbooks.h"
#include "analysis/workbooks/Worksheets.h"
#include "core/DocumentFileDialog.h"
#include "core/DocumentFileTypes.h"
#include "core/chunks/ChunkFile.h"
#include "core/chunks/ChunkNameTable.h"
#include "core/prefs/PrefAccess.h"
#include "display/session/SessionWindow.h"

namespace {

// The session window shows canvases of the active workbook's worksheets:
// they go before a worksheet may.
void ReleaseSessionWindow(CDelvarSession* session)
{
    // A missing session, view or session window means that nothing is shown, and the call does
    // nothing.
    CDelvarSessionView* view = session ? session->GetView() : nullptr;
    if (CSessionWindow* window = view ? view->GetSessionWindow() : nullptr) window->ReleaseShown();
}

bool AskYesNo(HWND owner, const tstring& question)
{
    // Anything other than Yes counts as a refusal, including the 0 that MessageBoxW returns when
    // it fails.
    return ::MessageBoxW(owner, question.c_str(), LoadResourceString(IDS_WARNING).c_str(),
                         MB_ICONWARNING | MB_YESNO) == IDYES;
}

void Report(HWND owner, const tstring& text, int caption, UINT icon)
{
    ::MessageBoxW(owner, text.c_str(), LoadResourceString(caption).c_str(), icon | MB_OK);
}

// The workbook the user picks in the layout select dialog; none when
// cancelled.
CWorkbook* ChooseWorkbook(CDelvarSession* session, HWND owner)
{
    // The true makes the dialog list workbooks without their worksheets. The pointer returned is
    // not owned by the caller.
    CLayoutSelectDialog dialog(session, true);
    if (dialog.DoModal(owner) != CVxlBaseDialog::kEndedByOK) return nullptr;
    return dialog.GetSelectedWorkbook();
}

// A workbook file chosen in the common dialog; empty when cancelled.
tstring ChooseWorkbookFile(HWND owner, int title, const tstring& folder, const tstring& name, bool save)
{
    return ChooseDocumentFile(owner, DocumentFileWorkbook, LoadResourceString(title), folder, name, save);
}

// The data ports of the containers are let go for the scope and bound again
// after it.
class CDetachedPorts {
public:
    CDetachedPorts(CControlContainer* first, CControlContainer* second = nullptr) : m_first(first), m_second(second)
    {
        // Moving a worksheet within its own workbook passes the same container twice. Dropping the
        // second keeps it from being detached and attached twice.
        if (m_second == m_first) m_second = nullptr;
        if (m_first) m_first->DetachDataPorts();
        if (m_second) m_second->DetachDataPorts();
    }
    // As a destructor this also runs on early returns, such as the one in
    // CopyWorksheetToChosenWorkbook when no copy could be made.
    ~CDetachedPorts()
    {
        if (m_first) m_first->AttachDataPorts();
        if (m_second) m_second->AttachDataPorts();
    }
    // A copy would attach the same containers a second time when it went out of scope.
    CDetachedPorts(const CDetachedPorts&) = delete;
    CDetachedPorts& operator=(const CDetachedPorts&) = delete;

private:
    // The containers are not owned and have to outlive the scope.
    CControlContainer* m_first;
    CControlContainer* m_second;
};

} // namespace

void RemoveWorkbookFromSession(CDelvarSession* session, CWorkbook* workbook)
{
    CWorkbooks* workbooks = session ? session->GetWorkbooks() : nullptr;
    // A workbook that is not in this session's list is left alone, and so is its file.
    if (!workbooks || !workbook || workbooks->IndexOf(workbook) < 0) return;
    ReleaseSessionWindow(session);
    // The path is worked out first, while the workbook is still in the list.
    const tstring path = workbooks->ResolveSessionPath(workbook->GetFileRef());
    // Holding the removed workbook here keeps it alive until the function returns, after its file
    // has been dealt with.
    const std::unique_ptr<CWorkbook> removed = workbooks->RemoveWorkbook(workbook);
    // The workbook may have no file on disk, in which case there is nothing to delete.
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) ::DeleteFileW(path.c_str());
}

void RemoveWorksheetFromSession(CDelvarSession* session, CWorkbookSheet* sheet)
{
    // The list comes from the sheet itself; the session serves just to release the window.
    CWorksheets* sheets = sheet ? sheet->GetOwner() : nullptr;
    if (!sheets || sheets->IndexOf(sheet) < 0) return;
    ReleaseSessionWindow(session);
    sheets->RemoveWorksheet(sheet);
}

// The result tells whether the user agreed. A null session or workbook gives false without asking.
bool DeleteWorkbookAsked(CDelvarSession* session, CWorkbook* workbook, HWND owner)
{
    if (!session || !workbook) return false;
    if (!AskYesNo(owner, LoadResourceString(IDS_DELETE_WORKBOOK_QUESTION))) return false;
    RemoveWorkbookFromSession(session, workbook);
    return true;
}

bool DeleteWorksheetAsked(CDelvarSession* session, CWorkbookSheet* sheet, HWND owner)
{
    if (!sheet) return false;
    if (!AskYesNo(owner, FormatResourceString(IDS_REMOVE_WORKSHEET_QUESTION, sheet->GetName().c_str()))) return false;
    RemoveWorksheetFromSession(session, sheet);
    return true;
}

void MoveWorksheetToChosenWorkbook(CDelvarSession* session, CWorkbookSheet* sheet, HWND owner)
{
    CWorksheets* from = sheet ? sheet->GetOwner() : nullptr;
    if (!from) return;
    CWorkbook* target = ChooseWorkbook(session, owner);
    if (!target) return;
    // The sheet leaves one container and enters another, so both are detached. This starts after
    // the dialog has closed, so the ports stay bound while the user is choosing.
    CDetachedPorts detached(from->GetWorkbook()->GetControlContainer(), target->GetControlContainer());
    if (!from->MoveTo(sheet, target->GetWorksheets()))
        Report(owner, LoadResourceString(IDS_MOVE_WORKSHEET_FAILED), IDS_LAYOUT_ERROR, MB_ICONERROR);
}

void CopyWorksheetToChosenWorkbook(CDelvarSession* session, CWorkbookSheet* sheet, HWND owner)
{
    CWorksheets* from = sheet ? sheet->GetOwner() : nullptr;
    if (!from) return;
    CWorkbook* target = ChooseWorkbook(session, owner);
    // Choosing the worksheet's own workbook makes no copy.
    if (!target || target == from->GetWorkbook()) return;
    CWorksheets* to = target->GetWorksheets();
    // The source workbook is just read from, so its ports can stay bound.
    CDetachedPorts detached(target->GetControlContainer());
    std::unique_ptr<CWorkbookSheet> copy = to->CreateCopyOf(sheet);
    if (!copy) return;
    const tstring& name = sheet->GetName();
    // The name is settled before the copy joins the list; afterwards FindByName could come upon
    // the copy itself. A free name is kept as it is.
    copy->SetName(to->FindByName(name) ? to->MakeUniqueName(name) : name);
    // AddWorksheet takes the ownership and gives back a plain pointer. If that is null, the active
    // worksheet does not change.
    if (CWorkbookSheet* added = to->AddWorksheet(std::move(copy))) to->SetActive(added);
}

void ExportWorkbookAsked(CWorkbook* workbook, HWND owner)
{
    if (!workbook) return;
    const tstring path = ChooseWorkbookFile(owner, IDS_EXPORT_WORKBOOK_TITLE, ReadPrefText(L"MyDocuments"),
                                            workbook->GetName(), true);
    // An empty path means that the user cancelled, which is not reported as an error.
    if (!path.empty()) ExportWorkbookFile(workbook, path, owner);
}

bool ExportWorkbookFile(CWorkbook* workbook, const tstring& path, HWND owner)
{
    if (!workbook) return false;
    if (workbook->SaveToFile(path)) return true;
    // The message box appears on failure alone; a successful export is silent.
    Report(owner, FormatResourceString(IDS_EXPORT_FAILED, path.c_str()), IDS_EXPORT_WORKBOOK_TITLE, MB_ICONERROR);
    return false;
}

void ImportWorkbookAsked(CDelvarSession* session, HWND owner)
{
    const tstring path = ChooseWorkbookFile(owner, IDS_IMPORT_WORKBOOK_TITLE, ReadPrefText(L"ProjectFolder"),
                                            tstring(), false);
    if (!path.empty()) ImportWorkbookFile(session, path, owner);
}

// Returns true once the workbook is in the list and active. Up to AddWorkbook it belongs to the
// local unique_ptr, so each earlier return discards it and leaves the list unchanged.
bool ImportWorkbookFile(CDelvarSession* session, const tstring& path, HWND owner)
{
    CWorkbooks* workbooks = session ? session->GetWorkbooks() : nullptr;
    if (!workbooks) return false;
    IChunkReader* root = nullptr;
    std::unique_ptr<CWorkbook> workbook;
    if (OpenChunkFile(path, root) && root) {
        for (IChunkReader* child = root->GetFirstChild(); child; child = root->GetNextChild()) {
            // The first workbook chunk decides. Chunks of other kinds before it are skipped, and
            // later ones are not tried even if it fails to load.
            if (child->GetId() != kChunkWorkbook) continue;
            workbook = workbooks->CreateWorkbook();
            if (!workbook->Load(child)) workbook.reset();
            break;
        }
        // Released after the loop, since the child readers are reached through the root.
        root->Release();
    }
    // A file that does not open, one without a workbook chunk and a failed load all arrive here as
    // a null workbook and share one message.
    if (!workbook) {
        Report(owner, FormatResourceString(IDS_IMPORT_UNREADABLE, path.c_str()), IDS_IMPORT_FAILED, MB_ICONERROR);
        return false;
    }
    // The file's name, made unique among the workbooks ignoring case.
    tstring name = NameOfFile(path);
    if (!workbooks->IsNameUnique(name)) name = workbooks->MakeUniqueName(name);
    workbook->SetName(name);
    CDelvarProfile* profile = session->GetProfile();
    CWorkbook* added = nullptr;
    // The workbook must name the same profile as the session's. With another profile, or none in
    // the session, the user is warned and nothing is added.
    if (profile && workbook->GetProfileName() == profile->GetDisplayName()) {
        // Adding touches the tree under the control root. The ports are bound again at the end of
        // this block, before the new workbook is made active.
        CDetachedPorts detached(workbooks->GetControlRoot());
        added = workbooks->AddWorkbook(std::move(workbook));
    } else {
        Report(owner, LoadResourceString(IDS_IMPORT_OTHER_PROFILE), IDS_IMPORT_FAILED, MB_ICONWARNING);
    }
    // Covers both the other profile and an AddWorkbook that returned null.
    if (!added) return false;
    workbooks->SetActive(added);
    return true;
}
