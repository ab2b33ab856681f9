/*
 * Runs the folder watcher against real temporary folders and checks which changes it reports,
 * when, and on which thread. The watcher's worker calls the sink, which logs each call under a
 * lock and posts a message to its own hidden window; the window procedure then counts it on the UI
 * thread. That count grows only while the test pumps messages, so the tests wait through PumpFor
 * and PumpUntil. The watcher disposes of its sink as it goes, so a test uses the sink only while
 * the watcher lives, unless the worker was still busy in it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "MessagePump.h"
#include "TempFolder.h"
#include "core/watcher/VxlFileObserver.h"

namespace {

// Milliseconds since the system started. The value advances in steps of roughly 10 to 16 ms, so
// comparisons need some slack.
ULONGLONG Now()
{
    return GetTickCount64();
}

// Creating the empty file is the name change that kNames watches for. A failed assertion leaves
// only this helper; the calling test carries on.
void CreateFileIn(const std::wstring& path)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
}

// A sink as the system's sinks are: a hidden window of its own, to which the
// worker's reports are posted. Records what happened on which thread.
class TestSink final : public CVxlFileObserver::IEvents {
public:
    // Must run on the thread that pumps messages: a window's messages go to the thread that
    // created it, and Delete later checks for this same thread.
    TestSink() : m_uiThread(GetCurrentThreadId())
    {
        // The static initialiser registers the class once per process. Registering the same name
        // again for a second sink would fail.
        static const ATOM windowClass = [] {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof(wc);
            wc.lpfnWndProc = &WindowProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"VxlTestFolderSink";
            return RegisterClassExW(&wc);
        }();
        EXPECT_NE(windowClass, 0);
        // A message-only window is never shown and gets no broadcasts, so only messages addressed
        // to it arrive.
        m_window = CreateWindowExW(0, L"VxlTestFolderSink", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        EXPECT_NE(m_window, nullptr);
    }

    void OnStart() override { RecordOnWorker("start"); }
    void OnStop() override { RecordOnWorker("stop"); }
    // The order matters: log and time are stored before the post, so once Received has counted a
    // report, its entries are already there.
    void OnChange() override
    {
        RecordOnWorker("change");
        {
            std::lock_guard guard(m_lock);
            m_changeTimes.push_back(Now());
        }
        // Called without the lock held, so the UI thread can still read the log while a test
        // blocks the worker in here.
        if (onChange) onChange();
        // Posted rather than sent, so the worker does not wait for a UI thread that may itself be
        // waiting for the worker.
        PostMessageW(m_window, CVxlFileObserver::kChangeMessage, 0, reinterpret_cast<LPARAM>(this));
    }
    // Must run on the UI thread, because DestroyWindow works only on the thread that created the
    // window. The log is copied out while it still exists, and the window goes before the object,
    // so no queued message is dispatched to a freed sink.
    void Delete() override
    {
        EXPECT_EQ(GetCurrentThreadId(), m_uiThread);
        if (logOnDelete) *logOnDelete = Log();
        DestroyWindow(m_window);
        delete this;
    }

    // Returns a copy made under the lock, so the caller can compare it while the worker goes on
    // appending.
    std::vector<std::string> Log()
    {
        std::lock_guard guard(m_lock);
        return m_log;
    }
    std::vector<ULONGLONG> ChangeTimes()
    {
        std::lock_guard guard(m_lock);
        return m_changeTimes;
    }
    int Received() const { return m_received; }
    bool CalledOnWorkerOnly()
    {
        std::lock_guard guard(m_lock);
        return m_callsOnUiThread == 0;
    }

    std::function<void()> onChange;   // runs on the worker, inside OnChange
    // Receives the log when the sink is deleted.
    std::vector<std::string>* logOnDelete = nullptr;

private:
    // Private, so a sink can only be created with new and ended through Delete.
    ~TestSink() = default;

    void RecordOnWorker(const char* what)
    {
        std::lock_guard guard(m_lock);
        m_log.push_back(what);
        if (GetCurrentThreadId() == m_uiThread) ++m_callsOnUiThread;
    }

    // The sink travels as a raw pointer in lParam, so it has to be alive when the message is
    // dispatched.
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == CVxlFileObserver::kChangeMessage) {
            ++reinterpret_cast<TestSink*>(lParam)->m_received;
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    DWORD m_uiThread;
    HWND m_window = nullptr;
    std::mutex m_lock;
    std::vector<std::string> m_log;
    std::vector<ULONGLONG> m_changeTimes;
    int m_callsOnUiThread = 0;
    int m_received = 0;   // UI thread only
};

constexpr DWORD kNames = FILE_NOTIFY_CHANGE_FILE_NAME;
constexpr DWORD kPatience = 5000;   // for reports that must come

TEST(VxlFileObserver, EachFolderIsWatchedOnce)
{
    TempFolder a, b;
    CVxlFileObserver observer(nullptr);
    observer.AddFolder(a.Path(), kNames);
    observer.AddFolder(a.Path(), kNames);
    observer.AddFolder(b.Path(), kNames);
    observer.AddFolder(a.File(L"missing"), kNames);
    // Positions follow the order of adding. The repeated folder takes no second place, so b is at
    // 1, not 2, and the missing folder is not entered at all.
    EXPECT_EQ(observer.FindFolder(a.Path()), 0);
    EXPECT_EQ(observer.FindFolder(b.Path()), 1);
    EXPECT_EQ(observer.FindFolder(a.File(L"missing")), -1);
    observer.RemoveAll();
    EXPECT_EQ(observer.FindFolder(a.Path()), -1);
    observer.AddFolder(b.Path(), kNames);
    // Numbering starts afresh after RemoveAll: b was at 1 and is now at 0.
    EXPECT_EQ(observer.FindFolder(b.Path()), 0);
}

TEST(VxlFileObserver, RefusesFoldersBeyondTheWaitLimit)
{
    TempFolder root;
    CVxlFileObserver observer(nullptr);
    // The inclusive bound creates one folder more than the limit. f62 takes the last place, at
    // position 62, and f63 is refused although it exists on disk.
    for (int i = 0; i <= CVxlFileObserver::kMaxFolders; ++i) {
        const std::wstring folder = root.File(L"f" + std::to_wstring(i));
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        observer.AddFolder(folder, kNames);
    }
    EXPECT_EQ(observer.FindFolder(root.File(L"f62")), 62);
    EXPECT_EQ(observer.FindFolder(root.File(L"f63")), -1);
    observer.RemoveAll();
}

TEST(VxlFileObserver, WithoutDelayEachChangeIsReportedAtOnce)
{
    TempFolder folder;
    // The watcher takes over the sink and deletes it, so the pointer must not be used after the
    // inner block ends.
    auto* sink = new TestSink;
    {
        CVxlFileObserver observer(sink);
        EXPECT_EQ(observer.GetSettleDelay(), 0);
        observer.AddFolder(folder.Path(), kNames);
        // Gives the worker time to start watching; a change made before that could go unnoticed.
        PumpFor(100);
        CreateFileIn(folder.File(L"one.ld"));
        EXPECT_TRUE(PumpUntil([&] { return sink->Received() >= 1; }, kPatience));
        // One file operation may cause more than one report, so the deletion is checked against
        // the count so far and not against a fixed number.
        const int first = sink->Received();
        DeleteFileW(folder.File(L"one.ld").c_str());
        EXPECT_TRUE(PumpUntil([&] { return sink->Received() > first; }, kPatience));
        EXPECT_TRUE(sink->CalledOnWorkerOnly());
    }
}

// AddFolder and SetSettleDelay straight after each other: neither command
// may be lost, or the burst goes unreported or is reported many times.
TEST(VxlFileObserver, BurstSettlesIntoOneReportAfterTheLastChange)
{
    TempFolder folder;
    auto* sink = new TestSink;
    CVxlFileObserver observer(sink);
    observer.AddFolder(folder.Path(), kNames);
    observer.SetSettleDelay(300);
    EXPECT_EQ(observer.GetSettleDelay(), 300);
    PumpFor(100);

    // The files arrive about 10 ms apart, far less than the 300 ms delay, so each one restarts the
    // wait before it can run out.
    for (int i = 0; i < 10; ++i) {
        CreateFileIn(folder.File(L"burst" + std::to_wstring(i) + L".ld"));
        Sleep(10);
    }
    const ULONGLONG last = Now();
    ASSERT_TRUE(PumpUntil([&] { return sink->Received() >= 1; }, kPatience));
    // Keeps pumping for twice the delay, so that a second report would have time to arrive and
    // spoil the count.
    PumpFor(600);
    EXPECT_EQ(sink->Received(), 1);
    const std::vector<ULONGLONG> times = sink->ChangeTimes();
    ASSERT_EQ(times.size(), 1u);
    // Counted from the last change: from the first it would come 100 ms sooner.
    EXPECT_GE(times[0], last + 250);
}

TEST(VxlFileObserver, AfterRemoveAllOnlyTheNewFolderIsReported)
{
    TempFolder old, current;
    auto* sink = new TestSink;
    CVxlFileObserver observer(sink);
    observer.AddFolder(old.Path(), kNames);
    observer.RemoveAll();
    observer.AddFolder(current.Path(), kNames);
    PumpFor(100);

    CreateFileIn(old.File(L"ignored.ld"));
    PumpFor(500);
    EXPECT_EQ(sink->Received(), 0);
    // This report proves that the worker was alive, so the silence before it came from dropping
    // the old folder and not from a watcher that had stopped.
    CreateFileIn(current.File(L"seen.ld"));
    EXPECT_TRUE(PumpUntil([&] { return sink->Received() >= 1; }, kPatience));
}

// Without a sink the watcher still keeps its folders and settings through
// changes, answers its commands and stops cleanly.
TEST(VxlFileObserver, WatchesWithoutSink)
{
    TempFolder folder;
    TempFolder other;
    CVxlFileObserver observer(nullptr);
    observer.AddFolder(folder.Path(), kNames);
    EXPECT_EQ(observer.FindFolder(folder.Path()), 0);
    for (int i = 0; i < 3; ++i) {
        CreateFileIn(folder.File(L"f" + std::to_wstring(i)));
        PumpFor(50);
    }
    observer.SetSettleDelay(50);
    EXPECT_EQ(observer.GetSettleDelay(), 50);
    CreateFileIn(folder.File(L"g"));
    // Three times the settle delay, so the wait begun by the last file has run out before the next
    // command arrives.
    PumpFor(150);
    observer.AddFolder(other.Path(), kNames);
    EXPECT_EQ(observer.FindFolder(folder.Path()), 0);
    EXPECT_EQ(observer.FindFolder(other.Path()), 1);
    observer.RemoveAll();
    EXPECT_EQ(observer.FindFolder(folder.Path()), -1);
    EXPECT_EQ(observer.FindFolder(other.Path()), -1);
    const ULONGLONG stopping = GetTickCount64();
    observer.StopThread();
    // The bound tells a worker that answers the stop command from one that has to be waited for at
    // length.
    EXPECT_LT(GetTickCount64() - stopping, static_cast<ULONGLONG>(kPatience));
}

TEST(VxlFileObserver, StopDuringSettlingReportsNothing)
{
    TempFolder folder;
    auto* sink = new TestSink;
    // Declared outside the block because the sink writes to it from Delete, while the watcher is
    // being destroyed.
    std::vector<std::string> log;
    sink->logOnDelete = &log;
    {
        CVxlFileObserver observer(sink);
        // The watcher goes about 100 ms after the change, long before 1500 ms have passed, so the
        // report is still pending at that moment.
        observer.SetSettleDelay(1500);
        observer.AddFolder(folder.Path(), kNames);
        PumpFor(100);
        CreateFileIn(folder.File(L"pending.ld"));
        PumpFor(100);
    }
    // The worker ended before its sink went, without a report.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "stop"}));
}

TEST(VxlFileObserver, CommandsAfterStopDoNotHang)
{
    TempFolder folder;
    auto* sink = new TestSink;
    CVxlFileObserver observer(sink);
    observer.AddFolder(folder.Path(), kNames);
    observer.StopThread();
    // Read without pumping or waiting: StopThread returns only after the worker has made its last
    // call to the sink.
    EXPECT_EQ(sink->Log(), (std::vector<std::string>{"start", "stop"}));
    // With the worker gone nobody answers commands, yet each of these must return, and a second
    // StopThread must do so as well.
    observer.RemoveAll();
    EXPECT_EQ(observer.FindFolder(folder.Path()), -1);
    observer.AddFolder(folder.Path(), kNames);
    observer.SetSettleDelay(10);
    observer.RemoveAll();
    observer.StopThread();
    CreateFileIn(folder.File(L"late.ld"));
    PumpFor(200);
    EXPECT_EQ(sink->Received(), 0);
}

// A sink still busy on the worker when the watcher goes is left alive for
// the worker instead of being freed under it.
TEST(VxlFileObserver, TeardownLeavesABusySinkToTheWorker)
{
    TempFolder folder;
    auto* sink = new TestSink;
    // Delete would overwrite this text with the sink's log, so finding it unchanged shows that the
    // sink has not been deleted.
    std::vector<std::string> log{"not deleted"};
    sink->logOnDelete = &log;
    // Both events are manual-reset: once set they stay set, so any later OnChange passes straight
    // through instead of blocking again.
    const HANDLE entered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    sink->onChange = [&] {
        SetEvent(entered);
        WaitForSingleObject(release, INFINITE);
    };
    auto* observer = new CVxlFileObserver(sink);
    observer->AddFolder(folder.Path(), kNames);
    PumpFor(100);
    CreateFileIn(folder.File(L"busy.ld"));
    // From here on the worker is known to be inside OnChange, which is the state the destructor
    // has to cope with.
    ASSERT_EQ(WaitForSingleObject(entered, kPatience), WAIT_OBJECT_0);

    const ULONGLONG start = Now();
    // The worker cannot finish until the release event is set further down, so the destructor must
    // give up waiting and return by itself.
    delete observer;
    EXPECT_LT(Now() - start, 10000u);
    EXPECT_EQ(log, std::vector<std::string>{"not deleted"});

    SetEvent(release);
    // The worker outlives the watcher: once released it finishes OnChange and still calls OnStop
    // on the sink that was left to it.
    EXPECT_TRUE(PumpUntil([&] { return sink->Log().back() == "stop"; }, kPatience));
    EXPECT_EQ(sink->Log(), (std::vector<std::string>{"start", "change", "stop"}));
    EXPECT_EQ(log, std::vector<std::string>{"not deleted"});
    // With the watcher gone, nobody else frees the sink, so the test does. It waits for "stop"
    // first, because until then the worker may still use the sink, the hook and the events the
    // hook refers to.
    sink->onChange = nullptr;
    sink->logOnDelete = nullptr;
    sink->Delete();
    CloseHandle(entered);
    CloseHandle(release);
}

} // namespace
