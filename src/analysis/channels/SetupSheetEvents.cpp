#include "analysis/channels/SetupSheetEvents.h"

#include "analysis/channels/SessionChannelProfile.h"
#include "core/AppContext.h"
#include "core/tpath.h"

CSetupSheetFileEvents::CSetupSheetFileEvents(CSessionChannelProfile* profile, tstring setupSheetsFolder)
    : m_profile(profile), m_folder(std::move(setupSheetsFolder))
{
    IAppContext* context = GetAppContext();
    // Without the host's main window the sink still needs a window for its
    // messages: a message-only one.
    m_window.Create(
        [this](UINT message, WPARAM, LPARAM, LRESULT& result) {
            if (message != kReloadMessage) return false;
            m_profile->ReloadSetupSheets();
            result = 0;
            return true;
        },
        context ? context->GetMainWindow() : nullptr);
}

CSetupSheetFileEvents::~CSetupSheetFileEvents() = default;

void CSetupSheetFileEvents::Delete()
{
    delete this;
}

void CSetupSheetFileEvents::OnStart()
{
    CoInitialize(nullptr);
    OnChange();
}

void CSetupSheetFileEvents::OnStop()
{
    CoUninitialize();
}

void CSetupSheetFileEvents::OnChange()
{
    if (UpdateCache()) m_window.Post(kReloadMessage);
}

bool CSetupSheetFileEvents::UpdateCache()
{
    bool changed = false;
    const tpath cache(m_folder, L"Cache");
    tpath_list cached;
    cache.FindFiles(L"*.vss", cached, false);
    for (const tpath& file : cached) {
        tpath workbook(m_folder, file.GetFileName());
        workbook.ChangeExtension(L".xls");
        if (workbook.Exists()) continue;
        if (file.Delete()) changed = true;
    }
    // Merging the workbooks themselves into the cache needs the spreadsheet
    // script host, which this program does not have yet.
    return changed;
}
