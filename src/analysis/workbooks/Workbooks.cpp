/*
 * Keeps a session's ordered list of workbooks, owns them, and tracks which one is active. Insert
 * is the one way into the list: it checks the name, subscribes to the workbook and hangs its
 * container under m_root, while AddWorkbook adds the choice of an active workbook and the events.
 * The workbooks live in files of their own in the session, and the list saved with the session
 * holds their order and the active name. Load therefore goes by the files it finds and uses that
 * list to sort them.
 */
#include "analysis/workbooks/Workbooks.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "analysis/session/DelvarSession.h"
#include "analysis/session/SafeNames.h"
#include "analysis/workbooks/NamedList.h"
#include "analysis/workbooks/SessionControlRoot.h"
#include "analysis/workbooks/Workbook.h"
#include "analysis/workbooks/Worksheets.h"
#include "analysis/workbooks/WorksheetProfileHooks.h"
#include "core/DocumentFileTypes.h"
#include "core/chunks/ChunkFile.h"
#include "core/chunks/ChunkNameTable.h"
#include "core/notifier/ObserverEvents.h"
#include "core/tpath.h"

namespace {

constexpr DWORD kWatchWorkbook = 0xE4000;

// Works on a copy, because MakeUpper changes the string it is called on.
std::wstring Capitals(const tstring& name)
{
    tstring upper = name;
    return upper.MakeUpper();
}

}  // namespace

CWorkbooks::CWorkbooks(CDelvarSession* session)
    : m_session(session), m_root(std::make_unique<CSessionControlRoot>(session))
{
}

// The workbooks go before the root, since each one takes its container out of its host as it is
// destroyed.
CWorkbooks::~CWorkbooks()
{
    RemoveAll();
    m_root.reset();
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    ReleaseNotifier(m_notifier);
}

INotifier* CWorkbooks::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CWorkbooks::Notify(DWORD events)
{
    if (m_notifier) m_notifier->Notify(this, events);
}

// Passes a workbook's change on as a change of the list. The destroyed event is dropped, as
// observers would take it for the end of the list itself.
void CWorkbooks::OnNotify(ISubject* subject, DWORD events)
{
    if (subject && subject->GetTypeId() == kWorkbookSubjectType && (events & kNotifyDestroyed) == 0)
        Notify(events | 0x1);
}

CControlContainer* CWorkbooks::GetControlRoot() const
{
    return m_root.get();
}

tstring CWorkbooks::GetWorkbookName(int workbook)
{
    CWorkbook* book = GetAt(workbook);
    return book ? book->GetName() : tstring();
}

void CWorkbooks::SetActiveWorkbook(int workbook)
{
    if (CWorkbook* book = GetAt(workbook)) SetActive(book);
}

int CWorkbooks::GetWorksheetCount(int workbook)
{
    CWorkbook* book = GetAt(workbook);
    return book ? book->GetWorksheets()->GetCount() : 0;
}

CWorksheet* CWorkbooks::GetWorksheet(int workbook, int worksheet)
{
    CWorkbook* book = GetAt(workbook);
    CWorkbookSheet* sheet = book ? book->GetWorksheets()->GetAt(worksheet) : nullptr;
    return sheet ? sheet->GetWorksheet() : nullptr;
}

CWorksheet* CWorkbooks::GetActiveWorksheet()
{
    CWorkbookSheet* sheet = m_active ? m_active->GetActiveWorksheet() : nullptr;
    return sheet ? sheet->GetWorksheet() : nullptr;
}

void CWorkbooks::SetActiveWorksheet(int worksheet)
{
    if (m_active) m_active->SetActiveWorksheetIndex(worksheet);
}

IActionHandler* CWorkbooks::GetProfileActionHandler()
{
    auto* hooks = m_session ? dynamic_cast<IWorksheetProfileHooks*>(m_session->GetProfile()) : nullptr;
    return hooks ? hooks->GetProfileActionHandler() : nullptr;
}

IControlSession* CWorkbooks::GetControlSession()
{
    return m_session;
}

// False also for a name that is unsafe as a file name, so a true result means the name can be used
// for a new workbook's file.
bool CWorkbooks::IsNameUnique(const tstring& name) const
{
    if (!IsSafeFileName(name)) return false;
    return std::none_of(m_workbooks.begin(), m_workbooks.end(),
                        [&name](const auto& workbook) { return IsSameFileName(workbook->GetName(), name); });
}

// With "Workbook (1)" taken and "Workbook" as the base, the first candidate fails at the look-up
// and "Workbook (2)" is returned. The number is added even when the base itself is free.
tstring CWorkbooks::MakeUniqueName(const tstring& base) const
{
    // The names taken, in capitals, rule out the candidates at a look-up
    // each; the one left is checked as the file system compares.
    std::unordered_set<std::wstring> taken;
    for (const auto& workbook : m_workbooks) taken.insert(Capitals(workbook->GetName()));
    return MakeUniqueListName(
        base, [&](const tstring& name) { return taken.count(Capitals(name)) == 0 && IsNameUnique(name); });
}

int CWorkbooks::IndexOf(const CWorkbook* workbook) const
{
    if (!workbook) return -1;
    auto it = std::find_if(m_workbooks.begin(), m_workbooks.end(),
                           [workbook](const auto& listed) { return listed.get() == workbook; });
    return it == m_workbooks.end() ? -1 : static_cast<int>(it - m_workbooks.begin());
}

// An exact match anywhere in the list wins over one that is the same only as a file name, hence
// two passes.
CWorkbook* CWorkbooks::FindByName(const tstring& name) const
{
    for (const auto& workbook : m_workbooks) {
        if (workbook->GetName() == name) return workbook.get();
    }
    for (const auto& workbook : m_workbooks) {
        if (IsSameFileName(workbook->GetName(), name)) return workbook.get();
    }
    return nullptr;
}

CWorkbook* CWorkbooks::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_workbooks[index].get() : nullptr;
}

std::unique_ptr<CWorkbook> CWorkbooks::CreateWorkbook()
{
    return std::make_unique<CWorkbook>(this);
}

// Takes ownership, so a workbook refused for its name is destroyed on return. Neither the active
// workbook nor the observers are touched, which lets Load add many workbooks and settle both at
// its end.
CWorkbook* CWorkbooks::Insert(std::unique_ptr<CWorkbook> added)
{
    if (!added || IndexOf(added.get()) >= 0 || !IsNameUnique(added->GetName())) return nullptr;
    m_workbooks.push_back(std::move(added));
    CWorkbook* workbook = m_workbooks.back().get();
    workbook->Subscribe(this, kWatchWorkbook);
    m_root->AddChildContainer(workbook->GetControlContainer());
    return workbook;
}

// The first workbook becomes active when none is, and both changes go out in one event.
CWorkbook* CWorkbooks::AddWorkbook(std::unique_ptr<CWorkbook> added)
{
    CWorkbook* workbook = Insert(std::move(added));
    if (!workbook) return nullptr;
    DWORD events = kEventListChanged;
    if (!m_active) {
        m_active = workbook;
        events |= kEventActiveChanged;
    }
    Notify(events);
    return workbook;
}

// Hands the workbook back to the caller, who may keep it or let it be destroyed. Null when it is
// not in the list.
std::unique_ptr<CWorkbook> CWorkbooks::RemoveWorkbook(CWorkbook* workbook)
{
    const int index = IndexOf(workbook);
    if (index < 0) return nullptr;
    // Observers are told that nothing is active while the workbook is still listed and whole, so
    // they can let go of it first.
    if (workbook == m_active) {
        m_active = nullptr;
        Notify(kEventActiveChanged);
    }
    // Moved out before the erase, which would otherwise destroy the workbook that the next lines
    // still use.
    std::unique_ptr<CWorkbook> removed = std::move(m_workbooks[index]);
    m_workbooks.erase(m_workbooks.begin() + index);
    workbook->Unsubscribe(this, 0);
    m_root->RemoveChildContainer(workbook->GetControlContainer());
    DWORD events = kEventListChanged;
    if (!m_active) {
        // The choice is made from the place just emptied and the number of workbooks left. A
        // result below zero leaves none active.
        const int next = IndexActiveAfterRemoval(index, GetCount());
        if (next >= 0) {
            m_active = m_workbooks[next].get();
            events |= kEventActiveChanged;
        }
    }
    Notify(events);
    return removed;
}

// Sends no event of its own; a caller that keeps the list in use has to tell observers itself.
// Unsubscribing comes before the clear so that the workbooks' last events do not arrive here.
void CWorkbooks::RemoveAll()
{
    m_active = nullptr;
    for (const auto& workbook : m_workbooks) workbook->Unsubscribe(this, 0);
    m_workbooks.clear();
}

// Null is allowed and leaves no workbook active. A workbook outside the list is ignored, so
// m_active never points to one through this call.
void CWorkbooks::SetActive(CWorkbook* workbook)
{
    if (workbook == m_active || (workbook && IndexOf(workbook) < 0)) return;
    m_active = workbook;
    Notify(kEventActiveChanged);
}

// Stops at the end without wrapping: past the last workbook GetAt gives null and nothing changes.
// With none active, the first is chosen.
void CWorkbooks::SelectNext()
{
    if (CWorkbook* next = GetAt(m_active ? IndexOf(m_active) + 1 : 0)) SetActive(next);
}

// At the first workbook the index becomes -1, GetAt gives null and the selection stays. With none
// active it also picks the first.
void CWorkbooks::SelectPrevious()
{
    if (CWorkbook* previous = GetAt(m_active ? IndexOf(m_active) - 1 : 0)) SetActive(previous);
}

void CWorkbooks::MoveUp(CWorkbook* workbook)
{
    const int index = IndexOf(workbook);
    if (index > 0) Swap(index, index - 1);
}

void CWorkbooks::MoveDown(CWorkbook* workbook)
{
    const int index = IndexOf(workbook);
    if (index >= 0 && index + 1 < GetCount()) Swap(index, index + 1);
}

void CWorkbooks::Swap(int first, int second)
{
    if (first == second || !GetAt(first) || !GetAt(second)) return;
    std::swap(m_workbooks[first], m_workbooks[second]);
    Notify(kEventListChanged);
}

// Joins the path to the session folder and canonicalizes it. Without a session the relative path
// comes back as it is.
tstring CWorkbooks::ResolveSessionPath(const tstring& relative) const
{
    if (!m_session) return relative;
    tpath path(m_session->GetSessionFolder(), relative);
    path.Canonicalize();
    return path.GetString();
}

// Reads the workbook files in the session's folder, ordered by the saved list if a reader is
// given. A listed name without a file is skipped, and a file the list does not name is still
// loaded, after the listed ones. Workbooks already here stay, and a file of the same name is then
// refused by Insert.
bool CWorkbooks::Load(IChunkReader* reader, bool notify)
{
    // Components bind their ports by path: they connect once the whole tree
    // is there.
    m_root->DetachDataPorts();
    {
        // The block ends the suspension before the ports are attached and the load event is sent.
        CSuspendedNotifier suspended(m_notifier);
        tpath_list files;
        tpath(GetWorkbooksFolder()).FindFiles(L"*" + GetDocumentFileExtensionDot(DocumentFileWorkbook), files, false);

        tstring active;
        if (reader) {
            reader->ReadTString("Active", active);
            // Each listed name moves its file to the next place. The folder
            // holds one file per name, so a map finds it where a walk of the
            // list would: a name already placed is not found again.
            std::unordered_map<std::wstring, size_t> where;
            // Keys are in capitals, so a listed name finds its file whatever the case of either.
            for (size_t i = 0; i < files.size(); ++i) where.emplace(NameOfFile(files[i].GetString()).MakeUpper(), i);
            size_t position = 0;
            for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
                tstring name;
                if (child->GetId() != kChunkWorkbook || !child->ReadTString("Name", name)) continue;
                const auto found = where.find(name.MakeUpper());
                // Places below position are already settled, so a name listed twice is ignored the
                // second time.
                if (found == where.end() || found->second < position) continue;
                const size_t i = found->second;
                // The map has to follow each swap or later look-ups would go to the wrong place.
                // With files A, B, C and the list C, A, the first swap gives C, B, A and moves A's
                // entry to 2; the second finds A there and gives C, A, B.
                if (i != position) {
                    std::swap(files[i], files[position]);
                    where[NameOfFile(files[i].GetString()).MakeUpper()] = i;
                    found->second = position;
                }
                ++position;
            }
        }

        for (const tpath& file : files) {
            IChunkReader* root = nullptr;
            // A file that cannot be opened is passed over, and the others still load.
            if (!OpenChunkFile(file.GetString(), root) || !root) continue;
            for (IChunkReader* child = root->GetFirstChild(); child; child = root->GetNextChild()) {
                if (child->GetId() != kChunkWorkbook) continue;
                std::unique_ptr<CWorkbook> workbook = CreateWorkbook();
                // The file's name becomes the workbook's name, replacing the one from the
                // constructor. It is set before Insert, which checks it against the list.
                workbook->SetName(NameOfFile(file.GetString()));
                if (workbook->Load(child)) Insert(std::move(workbook));
                // One workbook is read from each file, whether or not it could be loaded.
                break;
            }
            root->Release();
        }

        m_active = nullptr;
        // The active name is looked up only now that the workbooks are listed. If it is missing or
        // matches none, the first workbook takes its place.
        if (!active.empty()) m_active = FindByName(active);
        if (!m_active && !m_workbooks.empty()) m_active = m_workbooks.front().get();
    }
    m_root->AttachDataPorts();
    if (notify) Notify(kEventLoaded);
    return true;
}

// Writes the list into the session's chunk and each workbook into its own file. One that fails
// does not stop the rest: the result turns false and its reason is added to the error text on a
// new line.
bool CWorkbooks::Save(IChunkWriter* writer, tstring* error)
{
    IChunkWriter* chunk = writer ? writer->CreateChildById(kChunkWorkbooks) : nullptr;
    if (!chunk) {
        if (error) *error = L"The workbook list could not be written.";
        return false;
    }
    if (m_active) chunk->WriteTString("Active", m_active->GetName());
    bool saved = true;
    for (const auto& workbook : m_workbooks) {
        if (IChunkWriter* entry = chunk->CreateChildById(kChunkWorkbook)) {
            entry->WriteTString("Name", workbook->GetName());
            // A path relative to the session folder, so it still holds when the session is moved.
            entry->WriteTString("XRef", workbook->GetFileRef());
        }
        tstring reason;
        if (!workbook->SaveToFile(ResolveSessionPath(workbook->GetFileRef()), &reason)) {
            saved = false;
            if (error) *error += (error->empty() ? L"" : L"\n") + reason;
        }
    }
    return saved;
}
