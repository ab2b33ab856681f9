#pragma once
// Watches folders for changes of file names on a worker thread of its own at
// idle priority and tells an events sink when something changed. With a
// settle delay, a burst of changes is reported once, after the last change.

#include <windows.h>

#include "core/tstring.h"
#include "interfaces/window/AppMessages.h"
#include "platform/Handles.h"

class CVxlFileObserver {
public:
    // The sink: OnStart, OnStop and OnChange run on the worker thread and must
    // not touch windows or documents; sinks post kChangeMessage to a window of
    // their own and do the work when it arrives on the UI thread.
    class IEvents {
    public:
        virtual void OnStart() = 0;
        virtual void OnStop() = 0;
        virtual void OnChange() = 0;
        // Destroys the sink; called on the UI thread.
        virtual void Delete() = 0;

    protected:
        ~IEvents() = default;
    };

    static constexpr UINT kChangeMessage = kMsgFolderChanged;
    // The worker waits on its command event and one handle per folder.
    static constexpr int kMaxFolders = MAXIMUM_WAIT_OBJECTS - 1;

    // Takes ownership of the sink (which may be null), also when it throws:
    // an event that cannot be made throws its error as an HRESULT.
    explicit CVxlFileObserver(IEvents* events);
    ~CVxlFileObserver();
    CVxlFileObserver(const CVxlFileObserver&) = delete;
    CVxlFileObserver& operator=(const CVxlFileObserver&) = delete;

    // Watches the folder itself (not its subfolders) for the changes in the
    // filter (FILE_NOTIFY_CHANGE_*). A folder already watched, one that
    // cannot be watched, or one beyond kMaxFolders is not added.
    void AddFolder(const tstring& folder, DWORD notifyFilter);
    // Returns once the worker no longer waits on any folder.
    void RemoveAll();
    // Index of the folder with exactly that text, -1 when it is not watched.
    int FindFolder(const tstring& folder) const;
    void SetSettleDelay(int milliseconds);
    int GetSettleDelay() const;
    // Ends the worker, waiting for it at most 2 seconds.
    void StopThread();

private:
    struct Shared;

    static unsigned __stdcall ThreadMain(void* shared);
    void Send(int command);

    // What the worker uses; left to the worker when it does not end in time.
    Shared* m_shared;
    platform::KernelHandle m_thread;
};
