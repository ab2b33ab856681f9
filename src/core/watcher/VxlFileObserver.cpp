#include "core/watcher/VxlFileObserver.h"

#include <process.h>

#include <deque>
#include <vector>

#include "core/watcher/EventHandle.h"
#include "platform/Lock.h"

namespace {

enum Command { kQuit = 1, kRebuild = 2, kDropAll = 3, kTakeDelay = 4 };

constexpr DWORD kStopWaitMilliseconds = 2000;

DWORD TimeoutOf(int delay)
{
    return delay > 0 ? static_cast<DWORD>(delay) : 0;
}

} // namespace

struct CVxlFileObserver::Shared {
    struct Folder {
        tstring path;
        HANDLE handle;
    };

    explicit Shared(IEvents* sink) : events(sink), acknowledge(TRUE, FALSE), command(TRUE, FALSE) {}
    // Runs on the UI thread once the worker has ended.
    ~Shared()
    {
        for (const Folder& folder : folders) FindCloseChangeNotification(folder.handle);
        if (events) events->Delete();
    }

    void Run();
    std::vector<HANDLE> WaitList();
    void Report(void (IEvents::*call)());

    IEvents* events;
    CEventHandle acknowledge;
    CEventHandle command;
    // Guards the members below; the UI thread writes them, the worker reads.
    platform::Lock lock;
    // Commands are queued, never overwritten, and taken in the order sent.
    std::deque<int> commands;
    std::vector<Folder> folders;
    int settleDelay = 0;
};

CVxlFileObserver::CVxlFileObserver(IEvents* events)
{
    try {
        m_shared = new Shared(events);
    } catch (...) {
        if (events) events->Delete();
        throw;
    }
    // Without a thread the watcher stays stopped: commands have no effect and
    // nothing waits for an acknowledgement that cannot come.
    m_thread.Attach(
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &ThreadMain, m_shared, CREATE_SUSPENDED, nullptr)));
    if (!m_thread) return;
    SetThreadPriority(m_thread, THREAD_PRIORITY_IDLE);
    ResumeThread(m_thread);
}

CVxlFileObserver::~CVxlFileObserver()
{
    StopThread();
    if (m_thread) {
        // The worker is still inside the sink: it keeps the sink, the events
        // and the handles it may touch, and they are never freed.
        return;
    }
    delete m_shared;
}

void CVxlFileObserver::Send(int command)
{
    platform::LockGuard guard(m_shared->lock);
    m_shared->commands.push_back(command);
    m_shared->command.Set();
}

void CVxlFileObserver::AddFolder(const tstring& folder, DWORD notifyFilter)
{
    if (FindFolder(folder) >= 0) return;
    if (static_cast<int>(m_shared->folders.size()) >= kMaxFolders) return;
    const HANDLE handle = FindFirstChangeNotificationW(folder.c_str(), FALSE, notifyFilter);
    if (handle == INVALID_HANDLE_VALUE || !handle) return;
    {
        platform::LockGuard guard(m_shared->lock);
        m_shared->folders.push_back({folder, handle});
    }
    Send(kRebuild);
}

void CVxlFileObserver::RemoveAll()
{
    m_shared->acknowledge.Reset();
    Send(kDropAll);
    if (m_thread) {
        // A worker that has ended acknowledges nothing; its end counts as well.
        const HANDLE waits[] = {m_shared->acknowledge.Get(), m_thread};
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_FAILED) return;
    }
    platform::LockGuard guard(m_shared->lock);
    for (const Shared::Folder& folder : m_shared->folders) FindCloseChangeNotification(folder.handle);
    m_shared->folders.clear();
}

int CVxlFileObserver::FindFolder(const tstring& folder) const
{
    const auto& folders = m_shared->folders;
    for (size_t i = 0; i < folders.size(); ++i) {
        if (folders[i].path == folder) return static_cast<int>(i);
    }
    return -1;
}

void CVxlFileObserver::SetSettleDelay(int milliseconds)
{
    {
        platform::LockGuard guard(m_shared->lock);
        m_shared->settleDelay = milliseconds;
    }
    Send(kTakeDelay);
}

int CVxlFileObserver::GetSettleDelay() const
{
    return m_shared->settleDelay;
}

void CVxlFileObserver::StopThread()
{
    if (!m_thread) return;
    // At idle priority the worker may wait seconds for a processor on a busy
    // machine while the window that closes waits for it: it ends at the
    // normal priority.
    SetThreadPriority(m_thread, THREAD_PRIORITY_NORMAL);
    Send(kQuit);
    if (WaitForSingleObject(m_thread, kStopWaitMilliseconds) != WAIT_OBJECT_0) return;
    m_thread.Reset();
}

unsigned __stdcall CVxlFileObserver::ThreadMain(void* shared)
{
    try {
        static_cast<Shared*>(shared)->Run();
    } catch (...) {
    }
    return 0;
}

std::vector<HANDLE> CVxlFileObserver::Shared::WaitList()
{
    std::vector<HANDLE> waits{command.Get()};
    platform::LockGuard guard(lock);
    for (const Folder& folder : folders) waits.push_back(folder.handle);
    return waits;
}

void CVxlFileObserver::Shared::Report(void (IEvents::*call)())
{
    if (!events) return;
    try {
        (events->*call)();
    } catch (...) {
    }
}

void CVxlFileObserver::Shared::Run()
{
    int delay;
    {
        platform::LockGuard guard(lock);
        delay = settleDelay;
    }
    DWORD timeout = INFINITE;
    bool quit = false;
    std::vector<HANDLE> waits{command.Get()};
    Report(&IEvents::OnStart);
    while (!quit) {
        const DWORD woken = WaitForMultipleObjects(static_cast<DWORD>(waits.size()), waits.data(), FALSE, timeout);
        if (woken == WAIT_OBJECT_0) {
            std::deque<int> taken;
            {
                platform::LockGuard guard(lock);
                taken.swap(commands);
                command.Reset();
            }
            for (const int code : taken) {
                switch (code) {
                case kQuit:
                    quit = true;
                    break;
                case kRebuild:
                    waits = WaitList();
                    break;
                case kDropAll:
                    waits.assign(1, command.Get());
                    acknowledge.Set();
                    break;
                case kTakeDelay: {
                    platform::LockGuard guard(lock);
                    delay = settleDelay;
                    break;
                }
                default:
                    break;
                }
            }
        } else if (woken == WAIT_TIMEOUT) {
            Report(&IEvents::OnChange);
            timeout = INFINITE;
        } else if (woken > WAIT_OBJECT_0 && woken < WAIT_OBJECT_0 + waits.size()) {
            const auto index = woken - WAIT_OBJECT_0;
            // A notification that cannot be re-armed would wake the worker
            // for ever; it is no longer waited on.
            if (!FindNextChangeNotification(waits[index])) waits.erase(waits.begin() + index);
            if (delay != 0) {
                timeout = TimeoutOf(delay);
            } else {
                timeout = INFINITE;
                Report(&IEvents::OnChange);
            }
        } else {
            quit = true;
        }
    }
    Report(&IEvents::OnStop);
}
