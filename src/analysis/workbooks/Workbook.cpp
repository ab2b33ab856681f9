/*
 * Holds one workbook: its name, the name of its profile, a control container and its list of
 * worksheets. Changes in the list come in through OnNotify and go out again as changes of the
 * workbook, which is how the workbook list hears of them. The name also decides the file, as
 * GetFileRef builds the relative path from it, so Rename moves the file and the name together.
 * SaveToFile creates the file and lets SaveTo fill it; Load reads from a chunk the caller has
 * already opened.
 */
#include "analysis/workbooks/Workbook.h"

#include "AnalysisStrings.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/session/SafeNames.h"
#include "analysis/workbooks/Workbooks.h"
#include "core/DocumentFileTypes.h"
#include "core/chunks/ChunkFile.h"
#include "core/chunks/ChunkNameTable.h"
#include "core/chunks/XML10ChunkWriter.h"
#include "core/files/MovePath.h"
#include "core/notifier/ObserverEvents.h"
#include "core/tpath.h"

namespace {
constexpr DWORD kWatchWorksheets = 0xE0000;
}

CWorkbook::CWorkbook(CWorkbooks* workbooks) : m_workbooks(workbooks)
{
    // This workbook is not in the list yet, so its own name cannot stand in the way.
    if (m_workbooks) m_name = m_workbooks->MakeUniqueName(LoadResourceString(IDS_WORKBOOK));
    m_container.SetName(m_name);
    if (CDelvarSession* session = GetSession(); session && session->GetProfile())
        m_profileName = session->GetProfile()->GetDisplayName();
    m_worksheets = std::make_unique<CWorksheets>(this);
    m_worksheets->Subscribe(this, kWatchWorksheets);
}

// The order matters. Unsubscribing keeps the removal of the sheets from being reported as changes,
// and the sheets go while the container still exists, since a sheet may have to leave its host.
// Observers hear of the end last, just before the notifier is released.
CWorkbook::~CWorkbook()
{
    m_worksheets->Unsubscribe(this, 0);
    m_worksheets->RemoveAll();
    m_worksheets.reset();
    if (IControlContainer* host = m_container.GetHost()) host->RemoveChildContainer(&m_container);
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    ReleaseNotifier(m_notifier);
}

INotifier* CWorkbook::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

// The destroyed event is held back: sent on with the workbook as its subject, it would tell
// observers that the workbook itself was gone.
void CWorkbook::OnNotify(ISubject* subject, DWORD events)
{
    if (m_notifier && subject && subject->GetTypeId() == kWorksheetsSubjectType && (events & kNotifyDestroyed) == 0)
        m_notifier->Notify(this, events | 0x1);
}

CDelvarSession* CWorkbook::GetSession() const
{
    return m_workbooks ? m_workbooks->GetSession() : nullptr;
}

// Changes the name in memory and tells observers, but neither checks that the name is free nor
// touches the file; Rename does both. Setting the same name again sends no event.
void CWorkbook::SetName(const tstring& name)
{
    if (name == m_name) return;
    m_name = name;
    m_container.SetName(name);
    if (m_notifier) m_notifier->Notify(this, kEventRenamed);
}

void CWorkbook::Activate()
{
    // m_shown records that the workbook is on show even when it has no active worksheet to pass
    // the call to.
    m_shown = true;
    if (CWorkbookSheet* sheet = GetActiveWorksheet()) sheet->Activate();
}

void CWorkbook::Deactivate()
{
    m_shown = false;
    if (CWorkbookSheet* sheet = GetActiveWorksheet()) sheet->Deactivate();
}

tstring CWorkbook::GetFileRef() const
{
    return tpath(L"Workbooks", m_name + GetDocumentFileExtensionDot(DocumentFileWorkbook)).GetString();
}

// Moves the file first and takes the new name for good only once that has worked, so on failure
// name and file still match. A workbook with no file yet is renamed in memory alone, and its next
// save uses the new path.
bool CWorkbook::Rename(const tstring& name, tstring* error)
{
    auto fail = [error](tstring message) {
        if (error) *error = std::move(message);
        return false;
    };
    if (!m_workbooks) return fail(L"The workbook belongs to no session.");
    if (!IsSafeFileName(name))
        return fail(FormatString(L"'%s' cannot be the name of a workbook: it cannot be a file name.", name.c_str()));
    // The workbook's own name counts as taken, as does any name that differs
    // only in case (the files would be one).
    if (!m_workbooks->IsNameUnique(name))
        return fail(FormatString(L"A Workbook with the name '%s' already exists.", name.c_str()));
    const tpath oldPath(m_workbooks->ResolveSessionPath(GetFileRef()));
    const tstring oldName = m_name;
    // Set for a moment, because GetFileRef builds the path from m_name.
    m_name = name;
    const tpath newPath(m_workbooks->ResolveSessionPath(GetFileRef()));
    DWORD code = 0;
    if (oldPath.Exists() && !MovePath(oldPath.GetString(), newPath.GetString(), &code)) {
        m_name = oldName;
        return fail(FormatString(L"The workbook file '%s' could not be renamed to '%s' (error %lu); the workbook keeps its name.",
                                 oldPath.GetString().c_str(), newPath.GetString().c_str(), code));
    }
    // The old name goes back so that SetName sees a difference. Otherwise it would return at once,
    // and neither the container nor the observers would learn of the new name.
    m_name = oldName;
    SetName(name);
    return true;
}

bool CWorkbook::Load(IChunkReader* reader)
{
    if (!reader) return false;
    int version = 0;
    // A file without a version counts as version 0 and is accepted; one newer than
    // kWorkbookFileVersion is refused before anything is changed.
    if (!reader->ReadInt("Version", version)) version = 0;
    if (version > kWorkbookFileVersion) return false;
    // Cleared if absent, or the workbook would keep the session's profile name from the
    // constructor as if the file had said so.
    if (!reader->ReadTString("Profile", m_profileName)) m_profileName.clear();
    // Said once for the file, however many worksheet lists it holds.
    CWorkbookLoadReport report;
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (child->GetId() == kChunkWorksheets) m_worksheets->Load(child, report);
    }
    m_worksheets->Tell(report);
    return true;
}

void CWorkbook::SaveTo(IChunkWriter* writer)
{
    IChunkWriter* chunk = writer ? writer->CreateChildById(kChunkWorkbook) : nullptr;
    if (!chunk) return;
    chunk->WriteInt("Version", kWorkbookFileVersion);
    chunk->WriteTString("Profile", m_profileName);
    m_worksheets->Save(chunk);
}

// SaveTo builds the content in the writer, and root->Save then reports whether it could be
// written. The caller's error text is set on failure only.
bool CWorkbook::SaveToFile(const tstring& path, tstring* error)
{
    CXML10ChunkWriterRoot* root = nullptr;
    tstring reason;
    if (!CreateChunkFile(path, root, &reason) || !root) {
        if (error) *error = FormatString(L"The workbook file '%s' could not be created. %s", path.c_str(), reason.c_str());
        return false;
    }
    SaveTo(root);
    const bool saved = root->Save();
    if (!saved && error)
        *error = FormatString(L"The workbook file '%s' could not be written. %s", path.c_str(), root->GetSaveError().c_str());
    // Released after the error text has been read, since GetSaveError belongs to the root.
    root->Release();
    return saved;
}
