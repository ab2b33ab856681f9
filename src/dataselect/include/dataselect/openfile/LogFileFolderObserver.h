#pragma once
// The folder watcher's sink for the open-log-file dialog: the watcher thread
// only posts a message to a hidden window of this object; on the UI thread
// the message makes the dialog rescan its folder.

#include <windows.h>

#include <memory>

#include "core/watcher/VxlFileObserver.h"
#include "interfaces/window/AppMessages.h"
#include "platform/window/MessageWindow.h"

class CDataFileOpenDialog;

// What the sink refreshes. The dialog holds the only strong reference and the
// sink a weak one: a watcher thread that does not stop in time keeps its sink
// (and the sink's window) for good, and such a sink then finds no dialog.
struct CLogFolderChangeTarget {
    CDataFileOpenDialog* dialog;   // not owned
};

class CVxlLogFileFolderObserver final : public CVxlFileObserver::IEvents {
public:
    static constexpr UINT kChangeMessage = kMsgFolderChanged;

    // The hidden window is a child of the parent (the application's main
    // window, else a message-only window).
    CVxlLogFileFolderObserver(std::weak_ptr<CLogFolderChangeTarget> target, HWND parent);
    ~CVxlLogFileFolderObserver();
    CVxlLogFileFolderObserver(const CVxlLogFileFolderObserver&) = delete;
    CVxlLogFileFolderObserver& operator=(const CVxlLogFileFolderObserver&) = delete;

    void OnStart() override {}
    void OnStop() override {}
    // On the watcher's thread: posts the change message, nothing else.
    void OnChange() override;
    void Delete() override { delete this; }

    HWND GetHwnd() const { return m_window.Hwnd(); }
    // On the UI thread: the dialog a change refreshes, null once it has gone.
    CDataFileOpenDialog* GetDialog() const;

private:
    std::weak_ptr<CLogFolderChangeTarget> m_target;
    platform::MessageWindow m_window;   // on the UI thread; messages still queued go with it
};
