/*
 * Gives workbook sheets their notifier and picks the factory that makes them. The notifier is made
 * when first asked for, so changes before that go unreported. Until SetWorksheetFactory names
 * another factory, sheets are made as stored chunks.
 */
#include "analysis/workbooks/WorkbookSheet.h"

#include "analysis/workbooks/StoredWorksheet.h"
#include "core/notifier/ObserverEvents.h"

CWorkbookSheet::~CWorkbookSheet()
{
    // The derived part is already gone here, so observers may use the subject as a base sheet at
    // most.
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    ReleaseNotifier(m_notifier);
}

INotifier* CWorkbookSheet::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CWorkbookSheet::NotifyChanged(DWORD events)
{
    if (m_notifier) m_notifier->Notify(this, events);
}

namespace {

class CStoredWorksheetFactory final : public IWorksheetFactory {
public:
    std::unique_ptr<CWorkbookSheet> CreateWorksheet(CWorksheets*) override { return std::make_unique<CStoredWorksheet>(); }
};

CStoredWorksheetFactory g_storedFactory;
IWorksheetFactory* g_factory = nullptr;   // not owned

} // namespace

IWorksheetFactory* GetWorksheetFactory()
{
    return g_factory ? g_factory : &g_storedFactory;
}

// Null brings back the stored factory. The factory must outlive its use here, as only the pointer
// is held.
void SetWorksheetFactory(IWorksheetFactory* factory)
{
    g_factory = factory;
}
