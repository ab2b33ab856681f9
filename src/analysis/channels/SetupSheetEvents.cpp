/*
 * Keeps the cached copies of a folder's setup sheets in step with its workbooks and passes the
 * outcome to a channel profile. OnStart and OnChange both run UpdateCache, which leaves script
 * messages and sheet reads in lists guarded by m_messagesLock. A message posted to m_window then
 * leads to OnReload, which empties those lists, logs, and updates the profile.
 */
#include "analysis/channels/SetupSheetEvents.h"

#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/setupsheet/ExcelScript.h"
#include "core/AppContext.h"
#include "core/tpath.h"

CSetupSheetFileEvents::CSetupSheetFileEvents(CSessionChannelProfile* profile, tstring setupSheetsFolder,
                                             tstring scriptPath)
    : m_profile(profile), m_folder(std::move(setupSheetsFolder)), m_script(std::move(scriptPath))
{
    IAppContext* context = GetAppContext();
    // Without the host's main window the sink still needs a window for its
    // messages: a message-only one.
    m_window.Create(
        [this](UINT message, WPARAM changed, LPARAM, LRESULT& result) {
            if (message != kReloadMessage) return false;
            OnReload(changed != 0);
            result = 0;
            return true;
        },
        context ? context->GetMainWindow() : nullptr);
}

CSetupSheetFileEvents::~CSetupSheetFileEvents() = default;

// The object must come from new, and the caller must not touch it afterwards.
void CSetupSheetFileEvents::Delete()
{
    delete this;
}

void CSetupSheetFileEvents::OnStart()
{
    m_com.emplace();
    OnChange();
}

void CSetupSheetFileEvents::OnStop()
{
    m_com.reset();
}

void CSetupSheetFileEvents::OnChange()
{
    const bool changed = UpdateCache();
    bool said = false;
    {
        platform::LockGuard guard(m_messagesLock);
        said = !m_messages.empty();
    }
    // The flag travels in the WPARAM. A pass that only produced messages posts 0, so they are
    // logged without a reload.
    if (changed || said) m_window.Post(kReloadMessage, changed ? 1 : 0);
}

void CSetupSheetFileEvents::OnReload(bool changed)
{
    std::vector<CExcelScript::Message> messages;
    std::vector<CExcelScript::SheetRead> sheetsRead;
    {
        // Swapping keeps the lock short: logging and the profile calls run without it, and a
        // second queued message finds empty lists.
        platform::LockGuard guard(m_messagesLock);
        messages.swap(m_messages);
        sheetsRead.swap(m_sheetsRead);
    }
    CExcelScript::LogMessages(messages);
    for (CExcelScript::SheetRead& read : sheetsRead)
        m_profile->SetSetupSheetRowsLeftOut(read.workbook, std::move(read.rowsLeftOut));
    if (changed) m_profile->ReloadSetupSheets();
}

// Returns true when a stale cache file was deleted or a merge reported a change. The early returns
// still carry the deletions made in the first loop.
bool CSetupSheetFileEvents::UpdateCache()
{
    bool changed = false;
    const tpath cache(m_folder, L"Cache");
    tpath_list cached;
    cache.FindFiles(L"*.vss", cached, false);
    for (const tpath& file : cached) {
        // Cache\a.vss belongs to a.xls in the folder above, and goes once that workbook is gone.
        tpath workbook(m_folder, file.GetFileName());
        workbook.ChangeExtension(L".xls");
        if (workbook.Exists()) continue;
        if (file.Delete()) changed = true;
    }
    if (m_script.empty() || !tpath(m_script).Exists()) return changed;
    tpath_list workbooks;
    tpath(m_folder).FindFiles(L"*.xls", workbooks, false);
    if (workbooks.empty()) return changed;
    platform::ComPtr<CExcelScript> script = platform::MakeComObject<CExcelScript>();
    if (!script) return changed;
    script->SetScriptFile(m_script);
    for (const tpath& workbook : workbooks) {
        // The pattern also finds longer extensions (".xlsx").
        const tstring name = workbook.GetFileName();
        // The last four characters decide: "A.XLS" passes, while "a.xlsx" ends in "xlsx" and is
        // skipped.
        if (name.size() < 4 || _wcsicmp(name.c_str() + name.size() - 4, L".xls") != 0) continue;
        if (script->RunMerge(workbook.GetString())) changed = true;
    }
    std::vector<CExcelScript::Message> messages = script->TakeMessages();
    std::vector<CExcelScript::SheetRead> sheetsRead = script->TakeSheetsRead();
    if (!messages.empty() || !sheetsRead.empty()) {
        platform::LockGuard guard(m_messagesLock);
        // Append, since OnReload may not have taken the previous batch yet.
        m_messages.insert(m_messages.end(), messages.begin(), messages.end());
        m_sheetsRead.insert(m_sheetsRead.end(), sheetsRead.begin(), sheetsRead.end());
    }
    return changed;
}
