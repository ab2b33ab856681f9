#pragma once
// A second UI thread for a small status window (splash or progress screen)
// that keeps painting while the application's UI thread is busy. The owner
// thread starts it, talks to the window through the screen's interface and
// stops it; the screen thread creates, runs and destroys the window.

#include <windows.h>

#include <atomic>

#include "core/watcher/EventHandle.h"
#include "platform/Handles.h"
#include "platform/Lock.h"

class CVxlUIThread {
public:
    // The owner window defaults to the application's main window.
    explicit CVxlUIThread(HWND owner = nullptr);
    // Stops a thread still running.
    virtual ~CVxlUIThread();
    CVxlUIThread(const CVxlUIThread&) = delete;
    CVxlUIThread& operator=(const CVxlUIThread&) = delete;

    // Starts the screen thread and returns once its window exists, pumping
    // the calling thread's messages meanwhile. False when the thread could
    // not be made or ended before its window was ready.
    bool Start();
    // Asks the thread to end and waits for it (at most a minute). True when
    // no thread is running any more.
    bool Stop();
    bool IsRunning() const { return !m_thread.IsNull(); }

protected:
    // Both run on the screen thread, under the screen lock.
    virtual void CreateScreenWindow() = 0;
    virtual void DestroyScreenWindow() = 0;

    HWND GetOwner() const { return m_owner; }
    // The screen's Close: stops the thread, gives the focus back to the
    // main window and deletes the object, unless the thread did not end (it
    // still uses the object, which is then kept).
    void CloseAndDelete();

    // Holds the screen lock for a scope: the screen thread holds it while
    // it creates and destroys the window object, the owner thread while it
    // uses it.
    class CScreenLock {
    public:
        explicit CScreenLock(CVxlUIThread& thread) : m_guard(thread.m_lock) {}

    private:
        platform::LockGuard m_guard;
    };

    static constexpr DWORD kStopTimeout = 60000;

private:
    static DWORD WINAPI ThreadProc(void* parameter);
    void Run();

    platform::KernelHandle m_thread;
    std::atomic<LONG> m_done{1};
    CEventHandle m_stopEvent;
    CEventHandle m_readyEvent;
    HWND m_owner;                       // not owned
    platform::Lock m_lock;
};
