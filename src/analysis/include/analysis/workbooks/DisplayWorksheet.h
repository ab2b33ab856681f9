#pragma once
// A workbook's worksheet with its components: the display library's
// worksheet, tied into the workbook's worksheet list and container. The
// components of kinds this program cannot make are kept as they were read
// and written back, so that opening and saving a workbook loses none.

#include <libxml/tree.h>

#include <memory>
#include <vector>

#include "analysis/profile/ComponentSheet.h"
#include "analysis/workbooks/WorkbookSheet.h"
#include "core/notifier/Notifier.h"

class CWorksheet;
class IWorksheetOwner;

class CDisplayWorksheet : public CWorkbookSheet, public IComponentSheet, public IObserver {
public:
    explicit CDisplayWorksheet(IWorksheetOwner* owner);
    ~CDisplayWorksheet() override;

    void SetName(const tstring& name) override;
    bool Load(IChunkReader* reader) override;
    void SaveTo(IChunkWriter* parent) override;
    void Activate() override;
    void Deactivate() override;
    void SetHasFocus(bool focus) override;
    void SetDataSourceName(const tstring& name) override;
    CWorksheet* GetWorksheet() override { return m_sheet.get(); }
    // IComponentSheet: the profile's add commands place components here.
    CWorksheet* GetComponentWorksheet() override { return m_sheet.get(); }

    // IObserver: renames made on the worksheet itself.
    void OnNotify(ISubject* subject, DWORD events) override;

    // Components read but not made (their kind is not registered).
    int GetKeptComponentCount() const { return static_cast<int>(m_kept.size()); }

private:
    void KeepUnmadeComponents(IChunkReader* reader);
    void WriteKeptComponents(IChunkWriter* chunk);

    struct DocDeleter {
        void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
    };
    std::unique_ptr<CWorksheet> m_sheet;
    std::unique_ptr<xmlDoc, DocDeleter> m_keptDoc;
    std::vector<xmlNodePtr> m_kept;   // in m_keptDoc
};

// Makes display worksheets; install it with SetWorksheetFactory.
class CDisplayWorksheetFactory final : public IWorksheetFactory {
public:
    std::unique_ptr<CWorkbookSheet> CreateWorksheet(CWorksheets* owner) override;
};

// The process's display worksheet factory.
IWorksheetFactory* GetDisplayWorksheetFactory();
