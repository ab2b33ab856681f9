/*
 * Keeps a workbook's sheets in order, owns them and tracks the active one. Sheets enter through
 * Insert, which sets the owner, subscribes to the sheet and hosts its display; RemoveWorksheet
 * undoes those steps and hands the sheet back. AddWorksheet adds the choice of an active sheet and
 * the notification, while Load uses Insert directly and picks the active sheet at the end. During
 * Load, members hold a name index and a report, to which name look-ups and left-out components are
 * routed. Chunks that cannot become sheets are kept, and Save writes them back.
 */
#include "analysis/workbooks/Worksheets.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/workbooks/NamedList.h"
#include "analysis/workbooks/Workbook.h"
#include "core/chunks/ChunkNameTable.h"
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "core/chunks/ChunkFile.h"
#include "core/notifier/ObserverEvents.h"
#include "display/worksheet/Worksheet.h"

namespace {
constexpr DWORD kWatchSheet = 0x20000;
}

CWorksheets::CWorksheets(CWorkbook* workbook) : m_workbook(workbook) {}

CWorksheets::~CWorksheets()
{
    // The sheets go first, so observers told of the destruction find an empty list. The notifier
    // is needed for that last call and is released after it.
    RemoveAll();
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    ReleaseNotifier(m_notifier);
}

INotifier* CWorksheets::GetNotifier()
{
    // Created on first request; until then Notify has nobody to tell and does nothing.
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CWorksheets::Notify(DWORD events)
{
    if (m_notifier) m_notifier->Notify(this, events);
}

void CWorksheets::OnNotify(ISubject* subject, DWORD events)
{
    // A sheet's own destruction is not passed on as a change of the sheet.
    if (subject && subject->GetTypeId() == kWorksheetTypeId && (events & kNotifyDestroyed) == 0)
        Notify(kEventSheetChanged);
}

CDelvarSession* CWorksheets::GetSession() const
{
    return m_workbook ? m_workbook->GetSession() : nullptr;
}

CDelvarProfile* CWorksheets::GetProfile() const
{
    CDelvarSession* session = GetSession();
    return session ? session->GetProfile() : nullptr;
}

std::unique_ptr<CWorkbookSheet> CWorksheets::CreateWorksheet()
{
    // The new sheet is not listed yet: it still has to go through AddWorksheet or Insert.
    std::unique_ptr<CWorkbookSheet> sheet = GetWorksheetFactory()->CreateWorksheet(this);
    if (!sheet) return nullptr;
    if (CDelvarProfile* profile = GetProfile(); profile && !profile->GetDefaultDataSourceName().empty())
        sheet->SetDataSourceName(profile->GetDefaultDataSourceName());
    return sheet;
}

CWorkbookSheet* CWorksheets::Insert(std::unique_ptr<CWorkbookSheet> added)
{
    // The sheet is taken by value, so one that is refused is destroyed when this returns null. A
    // caller that must not lose it checks the name first, as MoveTo does.
    if (!added || IndexOf(added.get()) >= 0 || !IsNameUnique(added->GetName())) return nullptr;
    added->SetOwner(this);
    m_sheets.push_back(std::move(added));
    CWorkbookSheet* sheet = m_sheets.back().get();
    // Keeps the index in step with the list, so a later sheet of the same Load with this name is
    // refused.
    if (m_loadingNames) m_loadingNames->sheets.emplace(sheet->GetName(), sheet);
    sheet->Subscribe(this, kWatchSheet);
    Attach(sheet);
    return sheet;
}

void CWorksheets::Attach(CWorkbookSheet* sheet)
{
    CWorksheet* display = sheet->GetWorksheet();
    if (display && m_workbook && !display->GetHost()) m_workbook->GetControlContainer()->AddChildContainer(display);
}

void CWorksheets::Detach(CWorkbookSheet* sheet)
{
    CWorksheet* display = sheet->GetWorksheet();
    if (display && display->GetHost()) display->GetHost()->RemoveChildContainer(display);
}

CWorkbookSheet* CWorksheets::AddWorksheet(std::unique_ptr<CWorkbookSheet> added)
{
    CWorkbookSheet* sheet = Insert(std::move(added));
    if (!sheet) return nullptr;
    // Both changes go out in one notification, once the list and m_active are final.
    DWORD events = kEventListChanged;
    if (!m_active) {
        m_active = sheet;
        events |= kEventActiveChanged;
    }
    Notify(events);
    return sheet;
}

std::unique_ptr<CWorkbookSheet> CWorksheets::RemoveWorksheet(CWorkbookSheet* sheet)
{
    const int index = IndexOf(sheet);
    if (index < 0) return nullptr;
    // Observers hear that no sheet is active while this one is still listed and alive.
    if (sheet == m_active) {
        m_active = nullptr;
        Notify(kEventActiveChanged);
    }
    std::unique_ptr<CWorkbookSheet> removed = std::move(m_sheets[index]);
    m_sheets.erase(m_sheets.begin() + index);
    sheet->Unsubscribe(this, 0);
    sheet->SetOwner(nullptr);
    Detach(sheet);
    DWORD events = kEventListChanged;
    // Holds if the active sheet was removed or none was active before; removing another sheet
    // leaves the selection alone. The count passed is the one after the removal, and a negative
    // answer leaves no sheet active.
    if (!m_active) {
        const int next = IndexActiveAfterRemoval(index, GetCount());
        if (next >= 0) {
            m_active = m_sheets[next].get();
            events |= kEventActiveChanged;
        }
    }
    Notify(events);
    return removed;
}

void CWorksheets::RemoveAll()
{
    // Sends no events of its own. Sheets are unsubscribed before they are destroyed, so their end
    // does not come back through OnNotify.
    m_active = nullptr;
    for (auto& sheet : m_sheets) {
        sheet->Unsubscribe(this, 0);
        Detach(sheet.get());
        sheet.reset();
    }
    m_sheets.clear();
}

bool CWorksheets::IsUsableName(const tstring& name)
{
    // An empty name and one like "A:B" both fail, and IsNameUnique then returns false, so Insert
    // refuses them just as it refuses duplicates.
    return !name.empty() && name.find(L':') == tstring::npos;
}

bool CWorksheets::IsNameUnique(const tstring& name) const
{
    return IsUsableName(name) && FindByName(name) == nullptr;
}

tstring CWorksheets::MakeUniqueName(const tstring& base) const
{
    if (m_loadingNames) {
        // Names are only added while loading: the first free number never
        // falls below the one given last.
        int& next = m_loadingNames->nextNumber.try_emplace(base, 1).first->second;
        const auto& sheets = m_loadingNames->sheets;
        // The counter belongs to one base and is passed both as the start and as the place for the
        // result. A new base starts at 1; the next call for the same base resumes from the stored
        // number.
        return MakeUniqueListName(base, [&sheets](const tstring& name) { return sheets.count(name) == 0; }, next, &next);
    }
    // One look-up per candidate, not one walk of the list.
    std::unordered_set<std::wstring> taken;
    for (const auto& sheet : m_sheets) taken.insert(sheet->GetName());
    return MakeUniqueListName(base, [&taken](const tstring& name) { return taken.count(name) == 0; });
}

CWorkbookSheet* CWorksheets::FindByName(const tstring& name) const
{
    // The index holds names as they were at insertion, so sheets must not be renamed or removed
    // while Load runs.
    if (m_loadingNames) {
        auto found = m_loadingNames->sheets.find(name);
        return found == m_loadingNames->sheets.end() ? nullptr : found->second;
    }
    for (const auto& sheet : m_sheets) {
        if (sheet->GetName() == name) return sheet.get();
    }
    return nullptr;
}

CWorkbookSheet* CWorksheets::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_sheets[index].get() : nullptr;
}

int CWorksheets::IndexOf(const CWorkbookSheet* sheet) const
{
    if (!sheet) return -1;
    auto it = std::find_if(m_sheets.begin(), m_sheets.end(), [sheet](const auto& listed) { return listed.get() == sheet; });
    return it == m_sheets.end() ? -1 : static_cast<int>(it - m_sheets.begin());
}

void CWorksheets::SetActive(CWorkbookSheet* sheet)
{
    // Null is accepted and clears the selection; a sheet of another list is ignored.
    if (sheet == m_active || (sheet && IndexOf(sheet) < 0)) return;
    m_active = sheet;
    Notify(kEventActiveChanged);
}

void CWorksheets::SetActiveIndex(int index)
{
    if (CWorkbookSheet* sheet = GetAt(index)) SetActive(sheet);
}

void CWorksheets::SelectNext()
{
    // At the end of the list the selection stays put: with 3 sheets and the last active, 2 + 1 = 3
    // is out of range for GetAt. With nothing active the first sheet is chosen.
    SetActiveIndex(m_active ? IndexOf(m_active) + 1 : 0);
}

void CWorksheets::SelectPrevious()
{
    // The first sheet gives 0 - 1 = -1, which GetAt rejects too, so there is no wrap-around.
    SetActiveIndex(m_active ? IndexOf(m_active) - 1 : 0);
}

void CWorksheets::MoveUp(CWorkbookSheet* sheet)
{
    const int index = IndexOf(sheet);
    // Rules out both the first sheet (0) and one that is not listed (-1).
    if (index > 0) Swap(index, index - 1);
}

void CWorksheets::MoveDown(CWorkbookSheet* sheet)
{
    const int index = IndexOf(sheet);
    if (index >= 0 && index + 1 < GetCount()) Swap(index, index + 1);
}

void CWorksheets::Swap(int first, int second)
{
    if (first == second || !GetAt(first) || !GetAt(second)) return;
    // Only the owning pointers trade places; the sheets keep their addresses, so m_active still
    // points at the same sheet.
    std::swap(m_sheets[first], m_sheets[second]);
    Notify(kEventListChanged);
}

bool CWorksheets::MoveTo(CWorkbookSheet* sheet, CWorksheets* other)
{
    // The other list would refuse a name it cannot take, and the sheet would
    // be gone: it stays here instead.
    if (!other || other == this || IndexOf(sheet) < 0 || !other->IsNameUnique(sheet->GetName())) return false;
    CWorkbookSheet* moved = other->AddWorksheet(RemoveWorksheet(sheet));
    // If the other list had no active sheet, AddWorksheet has already chosen this one and the call
    // changes nothing.
    if (moved) other->SetActive(moved);
    return moved != nullptr;
}

// The copy belongs to the caller and is not listed. It is given no new name here, and a list
// refuses it as long as its name is taken there.
std::unique_ptr<CWorkbookSheet> CWorksheets::CreateCopyOf(CWorkbookSheet* sheet)
{
    if (!sheet) return nullptr;
    // Through a document as in a workbook file, so that components of kinds
    // this program cannot make are copied too.
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr root = doc ? xmlNewNode(nullptr, BAD_CAST "Copy") : nullptr;
    // Reached when either allocation failed. The root is attached only after this test, so at most
    // the empty document has to be freed.
    if (!root) {
        if (doc) xmlFreeDoc(doc);
        return nullptr;
    }
    xmlDocSetRootElement(doc, root);
    IChunkWriter* writer = CreateNodeChunkWriter(root);
    sheet->SaveTo(writer);
    writer->Release();
    IChunkReader* reader = CreateNodeChunkReader(root);
    std::unique_ptr<CWorkbookSheet> copy;
    IChunkReader* chunk = reader->GetFirstChild();
    // No copy results if the sheet wrote nothing, wrote another kind of chunk first, or wrote one
    // that fails to load.
    if (chunk && chunk->GetId() == kChunkWorksheet) {
        copy = CreateWorksheet();
        if (copy && !copy->Load(chunk)) copy.reset();
    }
    // The reader works on nodes that belong to the document, so it is released before the tree is
    // freed. Freeing the document frees the root as well.
    reader->Release();
    xmlFreeDoc(doc);
    return copy;
}

bool CWorksheets::Load(IChunkReader* reader, CWorkbookLoadReport& report)
{
    if (!reader) return false;
    CSuspendedNotifier suspended(m_notifier);
    m_loadingNames = std::make_unique<LoadingNames>();
    // Sheets already in the list stay, and their names count as taken for the ones being loaded.
    for (const auto& sheet : m_sheets) m_loadingNames->sheets.emplace(sheet->GetName(), sheet.get());
    m_loadReport = &report;
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (child->GetId() == kChunkWorksheet) LoadSheet(child, report);
    }
    m_loadReport = nullptr;
    // From here FindByName walks the list again. A missing or unknown ActiveChild falls back to
    // the first sheet; only an empty list ends with none active.
    m_loadingNames.reset();
    m_active = nullptr;
    tstring active;
    if (reader->ReadTString("ActiveChild", active)) m_active = FindByName(active);
    if (!m_active && !m_sheets.empty()) m_active = m_sheets.front().get();
    return true;
}

void CWorksheets::LoadSheet(IChunkReader* chunk, CWorkbookLoadReport& report)
{
    // Taken before anything can fail, so refused sheets use up a place too.
    const int place = report.NextSheet();
    // Sheets listed before this Load count towards the limit as well.
    if (GetCount() >= kMaxWorksheets) {
        report.SheetPastLimit(kMaxWorksheets);
        KeepUnloaded(chunk);
        return;
    }
    // What the name alone rules out is not built first.
    tstring name;
    auto refuse = [&](CWorkbookLoadReport::SheetProblem problem) {
        report.SheetNotLoaded(place, name, problem);
        KeepUnloaded(chunk);
    };
    if (!chunk->ReadTString("Name", name, true)) return refuse(CWorkbookLoadReport::SheetProblem::NoName);
    // The name a sheet gets can differ from the stored one, so the test for usable names goes by
    // the loaded form, while refusals report the stored one.
    const tstring loaded = CWorksheet::LoadedName(name);
    if (!IsUsableName(loaded)) return refuse(CWorkbookLoadReport::SheetProblem::NameWithColon);
    std::unique_ptr<CWorkbookSheet> sheet = CreateWorksheet();
    if (!sheet || !sheet->Load(chunk)) return refuse(CWorkbookLoadReport::SheetProblem::Unreadable);
    // Insert rather than AddWorksheet, so that no sheet becomes active and no event is sent for
    // each one loaded.
    if (!Insert(std::move(sheet))) return refuse(CWorkbookLoadReport::SheetProblem::NameTaken);
    if (loaded != name) report.NameCut();
}

void CWorksheets::KeepUnloaded(IChunkReader* chunk)
{
    auto kept = std::make_unique<CStoredChunk>();
    if (kept->Keep(chunk)) m_unloaded.push_back(std::move(kept));
}

void CWorksheets::Tell(const CWorkbookLoadReport& report) const
{
    CDelvarSession* session = GetSession();
    if (!session) return;
    for (const tstring& line : report.Lines(m_workbook ? m_workbook->GetName() : tstring())) session->LogError(line);
}

void CWorksheets::OnComponentsLeftOut(CWorksheet* worksheet, const std::vector<tstring>& components)
{
    const tstring sheet = worksheet ? worksheet->GetName() : tstring();
    // While Load runs, the components join its report. At other times there is no report to join,
    // so one is made and logged at once.
    if (m_loadReport) {
        m_loadReport->ComponentsLeftOut(sheet, components);
        return;
    }
    CWorkbookLoadReport report;
    report.ComponentsLeftOut(sheet, components);
    Tell(report);
}

void CWorksheets::Save(IChunkWriter* writer)
{
    IChunkWriter* chunk = writer ? writer->CreateChildById(kChunkWorksheets) : nullptr;
    if (!chunk) return;
    if (m_active) chunk->WriteTString("ActiveChild", m_active->GetName());
    for (const auto& sheet : m_sheets) sheet->SaveTo(chunk);
    // Kept chunks follow the loaded sheets, so their place can shift: A, X, B with X refused is
    // saved as A, B, X. The next Load tries them again.
    for (const auto& kept : m_unloaded) kept->WriteInto(chunk->CreateChildById(kChunkWorksheet));
}
