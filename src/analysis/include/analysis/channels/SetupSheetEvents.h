#pragma once
// The setup-sheet watcher's sink: on the watcher's thread it brings the
// setup-sheet cache up to date (a cached sheet whose workbook is gone is
// deleted, and the setup-sheet script merges every workbook); when anything
// changed it posts to its hidden window, and the
// profile re-merges the setup sheets on the UI thread.

#include <windows.h>

#include "core/tstring.h"
#include "core/watcher/VxlFileObserver.h"
#include "interfaces/window/AppMessages.h"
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

    // True when the cache changed. Touches files only.
    bool UpdateCache();
    HWND GetWindow() const { return m_window.Hwnd(); }

private:
    ~CSetupSheetFileEvents();

    CSessionChannelProfile* m_profile;   // owner of the watcher that owns this sink
    tstring m_folder;
    tstring m_script;   // the setup-sheet script; none merges nothing
    platform::MessageWindow m_window;   // on the UI thread
};
