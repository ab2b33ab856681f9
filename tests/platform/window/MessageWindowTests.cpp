// The message-only window that carries work to the thread that made it, the
// wait that keeps serving messages, and finding the object of a window.

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "MessagePump.h"
#include "TestHost.h"
#include "platform/Handles.h"
#include "platform/window/MessageWindow.h"
#include "platform/window/WaitPumping.h"
#include "platform/window/WindowImpl.h"

namespace {

// Numbers from WM_APP up are left to applications, so these two cannot be mistaken for system
// messages.
constexpr UINT kWork = WM_APP + 20;
constexpr UINT kOther = WM_APP + 21;

struct Heard {
    UINT message;
    LPARAM lParam;
    DWORD thread;
};

// A message window that notes what reaches its handler.
struct RecordingSink {
    // The handler captures this, so the recorder has to stay where it was built while the window
    // lives. The list of heard messages needs no lock, since the handler runs on the thread that
    // owns the window.
    RecordingSink(HWND parent = nullptr)
    {
        created = sink.Create(
            [this](UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
                // Messages the window gets for its own creation and destruction are declined here,
                // so the recorded counts hold only what a test sent or posted.
                if (message != kWork && message != kOther) return false;
                heard.push_back({message, lParam, ::GetCurrentThreadId()});
                // Set after the message is noted, so a wait ended by this event finds the entry
                // already in the list.
                if (message == kWork && signal) signal->Set();
                result = 5;
                return true;
            },
            parent);
    }
    platform::MessageWindow sink;
    std::vector<Heard> heard;
    platform::EventHandle* signal = nullptr;
    bool created = false;
};

TEST(MessageWindow, WhatOtherThreadsPostIsHandledOnItsOwnThread)
{
    RecordingSink recorder;
    ASSERT_TRUE(recorder.created);
    ASSERT_NE(recorder.sink.Hwnd(), nullptr);
    EXPECT_EQ(::GetParent(recorder.sink.Hwnd()), nullptr);
    std::thread worker([&] {
        for (LPARAM i = 1; i <= 3; ++i) recorder.sink.Post(kWork, 0, i);
    });
    // Joining first means all three messages are posted before this thread looks at its queue,
    // which makes the empty list below a firm result and not a matter of timing.
    worker.join();
    EXPECT_TRUE(recorder.heard.empty());   // nothing runs before this thread serves its queue
    ASSERT_TRUE(PumpUntil([&] { return recorder.heard.size() == 3; }));
    for (LPARAM i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder.heard[i].lParam, i + 1);
        EXPECT_EQ(recorder.heard[i].thread, ::GetCurrentThreadId());
    }
    // A send from the window's own thread calls its procedure directly, so the handler's result of
    // 5 comes back without pumping.
    EXPECT_EQ(::SendMessageW(recorder.sink.Hwnd(), kOther, 0, 0), 5);
    EXPECT_FALSE(recorder.sink.Create([](UINT, WPARAM, LPARAM, LRESULT&) { return false; }));   // it exists
}

TEST(MessageWindow, MessagesStillQueuedGoWithTheWindow)
{
    RecordingSink recorder;
    ASSERT_TRUE(recorder.sink.Post(kWork, 0, 1));
    // The message posted above is still queued here. Destroying the window discards it, so the
    // pumping below finds nothing to deliver.
    recorder.sink.Destroy();
    EXPECT_EQ(recorder.sink.Hwnd(), nullptr);
    EXPECT_FALSE(recorder.sink.Post(kWork, 0, 2));
    PumpMessages();
    EXPECT_TRUE(recorder.heard.empty());
}

TEST(MessageWindow, AChildGoesWithItsParent)
{
    TestHost host;
    RecordingSink recorder(host.m_hWnd);
    ASSERT_TRUE(recorder.created);
    const HWND child = recorder.sink.Hwnd();
    EXPECT_EQ(::GetParent(child), host.m_hWnd);
    EXPECT_FALSE(::IsWindowVisible(child));
    ::DestroyWindow(host.m_hWnd);
    EXPECT_FALSE(::IsWindow(child));
    // The sink was never told to destroy itself: it has to notice that the system destroyed its
    // window along with the parent, or it would go on posting to a dead handle.
    EXPECT_EQ(recorder.sink.Hwnd(), nullptr);
    EXPECT_FALSE(recorder.sink.Post(kWork));
}

TEST(WaitPumping, AnswersTheSignalledHandleOrTheTimeout)
{
    platform::EventHandle first(true, false);
    platform::EventHandle second(true, false);
    const HANDLE both[] = {first, second};
    // A timeout of 0 only looks at the handles and returns; with 20 the wait really runs out.
    EXPECT_EQ(platform::WaitPumping(both, 2, 0), platform::kWaitTimedOut);
    EXPECT_EQ(platform::WaitPumping(both, 2, 20), platform::kWaitTimedOut);
    second.Set();
    // The answer is the position of the signalled handle in the array: 1 for the second event, and
    // 0 below once the first is set.
    EXPECT_EQ(platform::WaitPumping(both, 2, INFINITE), 1u);
    first.Set();
    EXPECT_EQ(platform::WaitPumping(both, 2, INFINITE), 0u);
}

// A thread that sends to this one while it waits gets its answer at once,
// whatever the wake mask; posted messages run only when the mask lets them.
TEST(WaitPumping, ServesSentMessagesAndPostedOnesOnlyWhenAskedTo)
{
    RecordingSink recorder;
    ASSERT_TRUE(recorder.created);
    platform::EventHandle sent(true, false);
    // Posted before the sender starts, so an older message is already waiting when the sent one
    // arrives.
    recorder.sink.Post(kOther, 0, 9);
    std::thread sender([&] {
        ::SendMessageW(recorder.sink.Hwnd(), kWork, 0, 1);   // blocks until this thread serves it
        sent.Set();
    });
    // The mask admits sent messages only. Serving kWork releases the sender, which then sets the
    // event, and the wait answers 0 for its single handle. The 10 seconds only keep a failure from
    // hanging the run.
    const DWORD woken = platform::WaitPumping(sent.Handle(), 10000, QS_SENDMESSAGE);
    sender.join();
    EXPECT_EQ(woken, 0u);
    ASSERT_EQ(recorder.heard.size(), 1u);
    EXPECT_EQ(recorder.heard[0].message, kWork);   // the posted message still waits

    // With every message served, a posted message can end the wait itself.
    platform::EventHandle handled(true, false);
    recorder.signal = &handled;
    recorder.sink.Post(kWork, 0, 2);
    EXPECT_EQ(platform::WaitPumping(handled.Handle(), 10000), 0u);
    // The list now holds the sent kWork, then kOther, left over from the first wait, then the
    // kWork whose handler set the event.
    ASSERT_EQ(recorder.heard.size(), 3u);
    EXPECT_EQ(recorder.heard[1].message, kOther);
    EXPECT_EQ(recorder.heard[2].lParam, 2);
}

TEST(WaitPumping, AQuitEndsTheWaitAndStaysInTheQueue)
{
    // Nothing sets this event, so only the quit can end the wait before its timeout.
    platform::EventHandle never(true, false);
    ::PostQuitMessage(7);
    EXPECT_EQ(platform::WaitPumping(never.Handle(), 10000), platform::kWaitQuit);
    MSG quit{};
    // The quit must still be there with its exit code 7, so that an outer message loop can end
    // too. Removing it here keeps it from the tests that follow.
    ASSERT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 7u);
}

class Found : public platform::WindowImpl<Found> {
public:
    static platform::WindowClassInfo GetWndClassInfo() { return {L"PlatformTests.Found"}; }
};

// A handle may belong to any window, so the lookup must answer null unless a Found object stands
// behind it. The cases are the host, a null handle, a system button, the desktop and a window
// already destroyed.
TEST(WindowImpl, FindsTheObjectOfAWindowOfItsOwnClassOnly)
{
    TestHost host;
    Found found;
    ASSERT_NE(found.Create(host.m_hWnd), nullptr);
    EXPECT_EQ(Found::FromHandle(found.m_hWnd), &found);
    EXPECT_EQ(Found::FromHandle(host.m_hWnd), nullptr);
    EXPECT_EQ(Found::FromHandle(nullptr), nullptr);
    const HWND button = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD, 0, 0, 5, 5, host.m_hWnd, nullptr, nullptr,
                                          nullptr);
    EXPECT_EQ(Found::FromHandle(button), nullptr);
    EXPECT_EQ(Found::FromHandle(::GetDesktopWindow()), nullptr);
    // Copied before the window goes, so that the lookup gets the old handle value whatever the
    // object holds afterwards.
    const HWND gone = found.m_hWnd;
    found.DestroyWindow();
    EXPECT_EQ(Found::FromHandle(gone), nullptr);
}

} // namespace
