#pragma once
// One workbook: a named list of worksheets, stored in a file of its own in
// the session's "Workbooks" folder, named after the workbook.

#include <memory>

#include "analysis/workbooks/Worksheets.h"
#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "display/controls/ControlContainer.h"
#include "interfaces/notify/SubjectTypes.h"

class CDelvarSession;
class CWorkbooks;
class IChunkReader;
class IChunkWriter;

// The newest workbook file this program reads, and the one it writes.
constexpr int kWorkbookFileVersion = 101;

class CWorkbook : public CSubject, public IObserver {
public:
    static constexpr DWORD kEventRenamed = 0x4001;

    explicit CWorkbook(CWorkbooks* workbooks);
    ~CWorkbook() override;
    CWorkbook(const CWorkbook&) = delete;
    CWorkbook& operator=(const CWorkbook&) = delete;

    int GetTypeId() override { return kWorkbookSubjectType; }
    INotifier* GetNotifier() override;
    void OnNotify(ISubject* subject, DWORD events) override;

    CWorkbooks* GetWorkbooks() const { return m_workbooks; }
    CDelvarSession* GetSession() const;
    const tstring& GetName() const { return m_name; }
    // Stores the name and tells observers when it changed.
    void SetName(const tstring& name);
    const tstring& GetProfileName() const { return m_profileName; }
    CWorksheets* GetWorksheets() const { return m_worksheets.get(); }
    CWorkbookSheet* GetActiveWorksheet() const { return m_worksheets->GetActive(); }
    void SetActiveWorksheet(CWorkbookSheet* sheet) { m_worksheets->SetActive(sheet); }
    void SetActiveWorksheetIndex(int index) { m_worksheets->SetActiveIndex(index); }
    // The workbook's place in the session's container tree: a container
    // named after the workbook, holding its worksheets.
    CControlContainer* GetControlContainer() { return &m_container; }
    bool IsShown() const { return m_shown; }
    void Activate();
    void Deactivate();

    // Renames the workbook and moves its file. False, with the name kept and
    // a message in error, when the name is unusable or taken (ignoring
    // case), or when the file exists and cannot be moved.
    bool Rename(const tstring& name, tstring* error = nullptr);
    // "Workbooks\<name>.vxlwkb", relative to the session folder.
    tstring GetFileRef() const;
    bool Load(IChunkReader* reader);
    void SaveTo(IChunkWriter* writer);
    // False, with a message in error, when the file was not written.
    bool SaveToFile(const tstring& path, tstring* error = nullptr);

private:
    CWorkbooks* m_workbooks;                    // owner
    tstring m_name;
    CControlContainer m_container;
    tstring m_profileName;
    std::unique_ptr<CWorksheets> m_worksheets;
    INotifier* m_notifier = nullptr;            // owned
    bool m_shown = false;
};
