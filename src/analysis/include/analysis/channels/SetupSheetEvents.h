#pragma once
// The setup-sheet watcher's sink: on the watcher's thread it brings the
// setup-sheet cache up to date (a cached sheet whose workbook is gone is
// deleted, and the setup-sheet script merges every workbook); when anything
// changed, or the script said anything, it posts to its hidden window, and on
// the UI thread the script's messages reach the log and the profile re-merges
// the setup sheets.

#include <windows.h>

#include <optional>
#include <vector>

#include "analysis/setupsheet/ExcelScript.h"
#include "core/tstring.h"
#include "core/watcher/VxlFileObserver.h"
#include "interfaces/window/AppMessages.h"
#include "platform/Lock.h"
#include "platform/com/ScopedOle.h"
#include "platform/window/MessageWindow.h"

class CSessionChannelProfile;

class CSetupSheetFileEvents final : public CVxlFileObserver::IEvents {
public:
    static constexpr UINT kReloadMessage = kMsgFolderChanged;

    CSetupSheetFileEvents(CSessionChannelProfile* profile, tstring setupSheetsFolder, tstring scriptPath);

    void OnStart() override;
    void OnStop() override;
    void OnChange() override;
    void Delete() override;

    // True when the cache changed. Touches files only; the script's messages
    // wait in the sink until the UI thread takes them.
    bool UpdateCache();
    HWND GetWindow() const { return m_window.Hwnd(); }

private:
    ~CSetupSheetFileEvents();
    void OnReload(bool changed);

    CSessionChannelProfile* m_profile;   // owner of the watcher that owns this sink
    tstring m_folder;
    tstring m_script;   // the setup-sheet script; none merges nothing
    platform::MessageWindow m_window;   // on the UI thread
    std::optional<platform::ScopedComInit> m_com;   // the watcher's thread, from start to stop
    platform::Lock m_messagesLock;
    // Written on the watcher's thread, taken on the UI thread.
    std::vector<CExcelScript::Message> m_messages;
    std::vector<CExcelScript::SheetRead> m_sheetsRead;
};
