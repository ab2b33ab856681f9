#pragma once
// The workbooks of one session, in order, with one active workbook. The list
// is a chunk of the session file; every workbook has a file of its own in the
// session's "Workbooks" folder.

#include <memory>
#include <vector>

#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "display/session/SessionWorkbooks.h"
#include "interfaces/notify/SubjectTypes.h"

class CControlContainer;
class CDelvarSession;
class CSessionControlRoot;
class CWorkbook;
class IChunkReader;
class IChunkWriter;

class CWorkbooks : public CSubject, public IObserver, public ISessionWorkbooks {
public:
    static constexpr DWORD kEventListChanged = 0x8001;
    static constexpr DWORD kEventActiveChanged = 0x10001;
    static constexpr DWORD kEventLoaded = 0xFC000;

    explicit CWorkbooks(CDelvarSession* session);
    ~CWorkbooks() override;
    CWorkbooks(const CWorkbooks&) = delete;
    CWorkbooks& operator=(const CWorkbooks&) = delete;

    int GetTypeId() override { return kWorkbooksSubjectType; }
    INotifier* GetNotifier() override;
    void OnNotify(ISubject* subject, DWORD events) override;

    CDelvarSession* GetSession() const { return m_session; }
    // The outermost container of the session's tree; the workbooks'
    // containers are its children while they are in the list.
    CControlContainer* GetControlRoot() const;

    // ISessionWorkbooks, for the session window.
    int GetWorkbookCount() override { return GetCount(); }
    tstring GetWorkbookName(int workbook) override;
    int GetActiveWorkbook() override { return IndexOf(m_active); }
    void SetActiveWorkbook(int workbook) override;
    int GetWorksheetCount(int workbook) override;
    CWorksheet* GetWorksheet(int workbook, int worksheet) override;
    CWorksheet* GetActiveWorksheet() override;
    void SetActiveWorksheet(int worksheet) override;
    ISubject* GetWorkbooksSubject() override { return this; }
    IActionHandler* GetProfileActionHandler() override;
    IControlSession* GetControlSession() override;

    // Names become file names: a name is unique only when it is a safe file
    // name and no workbook has it, ignoring case.
    bool IsNameUnique(const tstring& name) const;
    tstring MakeUniqueName(const tstring& base) const;
    int IndexOf(const CWorkbook* workbook) const;
    // Exact match first, then one that differs only in case.
    CWorkbook* FindByName(const tstring& name) const;
    int GetCount() const { return static_cast<int>(m_workbooks.size()); }
    CWorkbook* GetAt(int index) const;

    std::unique_ptr<CWorkbook> CreateWorkbook();
    // Both take the workbook and answer it, or null when it was refused (a
    // name another workbook has): the workbook is gone then. Adding tells
    // the observers and makes a first workbook active.
    CWorkbook* AddWorkbook(std::unique_ptr<CWorkbook> workbook);
    CWorkbook* Insert(std::unique_ptr<CWorkbook> workbook);
    // Takes the workbook out and hands it over; null when it is not listed.
    std::unique_ptr<CWorkbook> RemoveWorkbook(CWorkbook* workbook);
    void RemoveAll();

    CWorkbook* GetActive() const { return m_active; }
    void SetActive(CWorkbook* workbook);
    void SelectNext();
    void SelectPrevious();
    void MoveUp(CWorkbook* workbook);
    void MoveDown(CWorkbook* workbook);
    void Swap(int first, int second);

    bool Load(IChunkReader* reader, bool notify);
    // Writes the list chunk and every workbook's file. False, with the
    // messages of the files not written in error, when any file failed.
    bool Save(IChunkWriter* writer, tstring* error = nullptr);

    tstring ResolveSessionPath(const tstring& relative) const;
    tstring GetWorkbooksFolder() const { return ResolveSessionPath(L"Workbooks"); }

private:
    void Notify(DWORD events);

    CDelvarSession* m_session;              // owner
    std::unique_ptr<CSessionControlRoot> m_root;
    std::vector<std::unique_ptr<CWorkbook>> m_workbooks;
    CWorkbook* m_active = nullptr;
    INotifier* m_notifier = nullptr;        // owned
};
