#pragma once
// The folder watcher's sink for the open-log-file dialog: the watcher thread
// only posts a message to a hidden window of this object; on the UI thread
// the message makes the dialog rescan its folder.

#include <windows.h>

#include "core/watcher/VxlFileObserver.h"

class CDataFileOpenDialog;

class CVxlLogFileFolderObserver : public CVxlFileObserver::IEvents {
public:
    static constexpr UINT kChangeMessage = CVxlFileObserver::kChangeMessage;   // WM_APP + 14

    // The hidden window is a child of the parent (the application's main
    // window, else a message-only window).
    CVxlLogFileFolderObserver(CDataFileOpenDialog* dialog, HWND parent);
    ~CVxlLogFileFolderObserver();
    CVxlLogFileFolderObserver(const CVxlLogFileFolderObserver&) = delete;
    CVxlLogFileFolderObserver& operator=(const CVxlLogFileFolderObserver&) = delete;

    void OnStart() override {}
    void OnStop() override {}
    // On the watcher's thread: posts the change message, nothing else.
    void OnChange() override;
    void Delete() override { delete this; }

    HWND GetHwnd() const { return m_window; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    CDataFileOpenDialog* m_dialog;   // not owned
    HWND m_window = nullptr;
};
