#pragma once
// The worksheets of one workbook: an ordered, owned list with one active
// member and names unique within the workbook.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysis/workbooks/WorkbookLoadReport.h"
#include "analysis/workbooks/WorkbookSheet.h"
#include "analysis/workbooks/WorkbookSheetOwner.h"
#include "core/chunks/StoredChunk.h"
#include "core/notifier/Notifier.h"
#include "interfaces/notify/SubjectTypes.h"

class CDelvarProfile;
class CDelvarSession;
class CWorkbook;
class CWorksheet;
class IChunkReader;
class IChunkWriter;

class CWorksheets : public CSubject, public IObserver {
public:
    static constexpr DWORD kEventListChanged = 0x40001;
    static constexpr DWORD kEventActiveChanged = 0x80001;
    static constexpr DWORD kEventSheetChanged = 0x20001;
    // The most worksheets a workbook file gives; the rest are not read (but
    // kept, as every worksheet that could not be loaded is).
    static constexpr int kMaxWorksheets = 1000;

    explicit CWorksheets(CWorkbook* workbook);
    ~CWorksheets() override;
    CWorksheets(const CWorksheets&) = delete;
    CWorksheets& operator=(const CWorksheets&) = delete;

    int GetTypeId() override { return kWorksheetsSubjectType; }
    INotifier* GetNotifier() override;
    void OnNotify(ISubject* subject, DWORD events) override;

    CWorkbook* GetWorkbook() const { return m_workbook; }
    CDelvarSession* GetSession() const;
    CDelvarProfile* GetProfile() const;
    // The list as the display worksheets' owner.
    IWorksheetOwner* GetSheetOwner() { return &m_sheetOwner; }

    // A new sheet of this list, not in it yet.
    std::unique_ptr<CWorkbookSheet> CreateWorksheet();
    // Both take the sheet and answer it, or null for a taken or unusable
    // name: the sheet is gone then. Adding tells the observers and makes a
    // first sheet active; inserting tells nobody.
    CWorkbookSheet* AddWorksheet(std::unique_ptr<CWorkbookSheet> sheet);
    CWorkbookSheet* Insert(std::unique_ptr<CWorkbookSheet> sheet);
    // Takes the sheet out and hands it over; null when it is not listed.
    std::unique_ptr<CWorkbookSheet> RemoveWorksheet(CWorkbookSheet* sheet);
    void RemoveAll();

    // Names are compared exactly; a name with ":" (it would break component
    // paths) or an empty one is never unique.
    static bool IsUsableName(const tstring& name);
    bool IsNameUnique(const tstring& name) const;
    tstring MakeUniqueName(const tstring& base) const;
    CWorkbookSheet* FindByName(const tstring& name) const;
    int GetCount() const { return static_cast<int>(m_sheets.size()); }
    CWorkbookSheet* GetAt(int index) const;
    int IndexOf(const CWorkbookSheet* sheet) const;

    CWorkbookSheet* GetActive() const { return m_active; }
    void SetActive(CWorkbookSheet* sheet);
    void SetActiveIndex(int index);
    void SelectNext();
    void SelectPrevious();
    void MoveUp(CWorkbookSheet* sheet);
    void MoveDown(CWorkbookSheet* sheet);
    void Swap(int first, int second);
    bool MoveTo(CWorkbookSheet* sheet, CWorksheets* other);
    // A new sheet of this list (not in it yet) made from what the sheet of
    // any list writes; null when it cannot be read back.
    std::unique_ptr<CWorkbookSheet> CreateCopyOf(CWorkbookSheet* sheet);

    // Adds the worksheets of a "Worksheets" chunk. A worksheet that cannot
    // be loaded is kept as it was read and saved again after the others, so
    // that the file does not lose it; the report hears of it.
    bool Load(IChunkReader* reader, CWorkbookLoadReport& report);
    void Save(IChunkWriter* writer);
    // Says what the report gathered, naming the workbook.
    void Tell(const CWorkbookLoadReport& report) const;
    // A worksheet's load left components out (the list's worksheet owner
    // passes it on): into the report of the load under way, else said.
    void OnComponentsLeftOut(CWorksheet* worksheet, const std::vector<tstring>& components);

private:
    void Notify(DWORD events);
    // Display worksheets are children of the workbook's container while
    // they are in the list.
    void Attach(CWorkbookSheet* sheet);
    void Detach(CWorkbookSheet* sheet);
    // The worksheet of the chunk, or none (the report told why).
    void LoadSheet(IChunkReader* chunk, CWorkbookLoadReport& report);
    void KeepUnloaded(IChunkReader* chunk);

    // While a file is read the list only grows, so its sheets are kept by
    // name, with the number each base name has reached: finding a sheet and
    // naming one cost the same however many came before.
    struct LoadingNames {
        std::unordered_map<std::wstring, CWorkbookSheet*> sheets;
        std::unordered_map<std::wstring, int> nextNumber;
    };

    CWorkbook* m_workbook;                   // owner
    CWorkbookSheetOwner m_sheetOwner{this};
    std::vector<std::unique_ptr<CWorkbookSheet>> m_sheets;
    CWorkbookSheet* m_active = nullptr;
    INotifier* m_notifier = nullptr;         // owned
    std::unique_ptr<LoadingNames> m_loadingNames;   // during Load only
    CWorkbookLoadReport* m_loadReport = nullptr;   // not owned; during Load only
    std::vector<std::unique_ptr<CStoredChunk>> m_unloaded;   // in file order
};

// Suspends a subject's deliveries for a scope and restores them after.
class CSuspendedNotifier {
public:
    explicit CSuspendedNotifier(INotifier* notifier) : m_notifier(notifier)
    {
        m_wasEnabled = m_notifier && m_notifier->IsEnabled();
        if (m_notifier) m_notifier->Enable(false);
    }
    ~CSuspendedNotifier()
    {
        if (m_notifier && m_wasEnabled) m_notifier->Enable(true);
    }
    CSuspendedNotifier(const CSuspendedNotifier&) = delete;
    CSuspendedNotifier& operator=(const CSuspendedNotifier&) = delete;

private:
    INotifier* m_notifier;   // not owned
    bool m_wasEnabled = false;
};
