#pragma once
// What a workbook needs of the worksheets it lists. The worksheet proper
// (its canvas, components and data ports) derives from CWorkbookSheet and is
// made through the worksheet factory; until one is installed, worksheets are
// kept as stored chunks (CStoredWorksheet) and written back unchanged.

#include <memory>

#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "interfaces/notify/SubjectTypes.h"

class CWorksheet;
class CWorksheets;
class IChunkReader;
class IChunkWriter;

class CWorkbookSheet : public CSubject {
public:
    CWorkbookSheet() = default;
    ~CWorkbookSheet() override;
    CWorkbookSheet(const CWorkbookSheet&) = delete;
    CWorkbookSheet& operator=(const CWorkbookSheet&) = delete;

    int GetTypeId() override { return kWorksheetTypeId; }
    INotifier* GetNotifier() override;

    const tstring& GetName() const { return m_name; }
    virtual void SetName(const tstring& name) { m_name = name; }
    CWorksheets* GetOwner() const { return m_owner; }
    void SetOwner(CWorksheets* owner) { m_owner = owner; }

    // At a "Worksheet" chunk; false (nothing changed) without a "Name".
    virtual bool Load(IChunkReader* reader) = 0;
    // Writes one child chunk with the "Worksheet" id under the parent.
    virtual void SaveTo(IChunkWriter* parent) = 0;
    virtual void Activate() {}
    virtual void Deactivate() {}
    // The Shift move mode of the sheet's components.
    virtual void SetHasFocus(bool focus) { m_hasFocus = focus; }
    bool HasFocus() const { return m_hasFocus; }
    virtual void SetDataSourceName(const tstring& name) { m_dataSourceName = name; }
    const tstring& GetDataSourceName() const { return m_dataSourceName; }
    // The display worksheet with the components; null for a stored sheet.
    virtual CWorksheet* GetWorksheet() { return nullptr; }

protected:
    // Tells observers that something of the sheet changed.
    void NotifyChanged(DWORD events);

private:
    tstring m_name;
    tstring m_dataSourceName;
    CWorksheets* m_owner = nullptr;   // not owned
    bool m_hasFocus = false;
    INotifier* m_notifier = nullptr;  // owned
};

// Makes the worksheets of every workbook.
class IWorksheetFactory {
public:
    virtual std::unique_ptr<CWorkbookSheet> CreateWorksheet(CWorksheets* owner) = 0;

protected:
    ~IWorksheetFactory() = default;
};

// The factory in use; the stored-chunk factory when none was installed.
IWorksheetFactory* GetWorksheetFactory();
// Installs a factory (not owned); null restores the stored-chunk factory.
void SetWorksheetFactory(IWorksheetFactory* factory);
