#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "ui/window/Event.h"

namespace {

// Records the calls it gets; optionally acts on the event while it is fired.
class Recorder {
public:
    std::vector<int>* log = nullptr;
    int id = 0;
    int result = 0;
    std::function<void()> action;

    int OnFire(INT_PTR a, INT_PTR b, INT_PTR c)
    {
        log->push_back(id);
        lastArgs = {a, b, c};
        if (action) action();
        return result;
    }
    std::vector<INT_PTR> lastArgs;
};

struct CountingHandler : CEventHandler {
    int* deletions;
    explicit CountingHandler(int* counter) : deletions(counter) {}
    ~CountingHandler() override { ++*deletions; }
    int Invoke(INT_PTR, INT_PTR, INT_PTR) override { return 1; }
};

struct Listener {
    int calls = 0;
    int OnChange() { return ++calls; }
};

TEST(Event, FiresEveryHandlerInOrderAndReturnsTheLastResult)
{
    std::vector<int> log;
    Recorder first{&log, 1, 5}, second{&log, 2, 0}, third{&log, 3, 7};
    CEvent event;
    event.AppendHandler(MakeEventHandler(&first, &Recorder::OnFire));
    event.AppendHandler(MakeEventHandler(&second, &Recorder::OnFire));
    event.AppendHandler(MakeEventHandler(&third, &Recorder::OnFire));
    Recorder dummy;
    EXPECT_EQ(event.Fire(reinterpret_cast<INT_PTR>(&dummy), -2, 3), 7);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(third.lastArgs, (std::vector<INT_PTR>{reinterpret_cast<INT_PTR>(&dummy), -2, 3}));

    event.Enable(false);
    EXPECT_EQ(event.Fire(0, 0, 0), 0);
    EXPECT_EQ(log.size(), 3u);
    event.Enable(true);
    EXPECT_EQ(event.Fire(0, 0, 0), 7);
    EXPECT_EQ(log.size(), 6u);

    CEvent empty;
    EXPECT_EQ(empty.Fire(1, 2, 3), 0);
    EXPECT_FALSE(empty.HasHandlers());
}

TEST(Event, OwnsTheHandlersHandedOverAndBorrowsTheRest)
{
    int deletions = 0;
    auto* a = new CountingHandler(&deletions);
    auto* b = new CountingHandler(&deletions);
    std::unique_ptr<CEventHandler> back;
    {
        CEvent event;
        event.SetHandler(std::unique_ptr<CEventHandler>(a));
        event.SetHandler(std::unique_ptr<CEventHandler>(a));   // the same only handler: kept, owned once
        EXPECT_EQ(deletions, 0);
        EXPECT_EQ(event.GetHandlerCount(), 1);
        event.SetHandler(std::unique_ptr<CEventHandler>(b));   // replaces and deletes the owned one
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(event.GetHandler(0), b);
        event.AppendHandler(b);
        EXPECT_EQ(event.GetHandlerCount(), 1);
        back = event.RemoveHandler(b);                         // handed back to the caller
        EXPECT_EQ(back.get(), b);
        EXPECT_EQ(event.GetHandlerCount(), 0);
        event.AppendHandler(b);                                // borrowed
        event.Clear();
        EXPECT_EQ(deletions, 1);
        event.AppendHandler(b);
        EXPECT_EQ(event.RemoveHandler(b), nullptr);            // a borrowed one stays its holder's
    }
    EXPECT_EQ(deletions, 1);
    back.reset();
    EXPECT_EQ(deletions, 2);

    // A borrowed handler handed over later is owned from then on, whichever
    // way it is handed over.
    for (const bool insert : {false, true}) {
        int kept = 0;
        auto* shared = new CountingHandler(&kept);
        {
            CEvent event;
            event.AppendHandler(shared);
            if (insert) event.InsertHandler(std::unique_ptr<CEventHandler>(shared));
            else event.AppendHandler(std::unique_ptr<CEventHandler>(shared));
            EXPECT_EQ(event.GetHandlerCount(), 1);
        }
        EXPECT_EQ(kept, 1) << (insert ? "InsertHandler" : "AppendHandler");
    }

    int held = 0;
    auto* first = new CountingHandler(&held);
    auto* second = new CountingHandler(&held);
    {
        CEvent event;
        event.AppendHandler(std::unique_ptr<CEventHandler>(first));
        event.AppendHandler(std::unique_ptr<CEventHandler>(second));
        event.SetHandler(std::unique_ptr<CEventHandler>(second));   // held among several: survives the clearing
        EXPECT_EQ(held, 1);
        EXPECT_EQ(event.GetHandler(0), second);
        EXPECT_EQ(event.IndexOf(first), -1);
        EXPECT_EQ(event.IndexOf(nullptr), -1);
    }
    EXPECT_EQ(held, 2);
}

TEST(Event, ListenerHearsInsertionsAndRemovalsButNotClear)
{
    Listener listener;
    CEvent event;
    event.SetChangeListener(std::unique_ptr<CNotifyEvent>(MakeNotifyEvent(&listener, &Listener::OnChange)));
    int deletions = 0;
    auto* a = new CountingHandler(&deletions);
    event.AppendHandler(std::unique_ptr<CEventHandler>(a));
    EXPECT_EQ(listener.calls, 1);
    event.InsertHandler(a);                  // nothing appended, still heard
    EXPECT_EQ(listener.calls, 2);
    event.AppendHandler(a);                  // already present: nothing at all
    EXPECT_EQ(listener.calls, 2);
    std::unique_ptr<CEventHandler> removed = event.RemoveHandler(a);
    EXPECT_EQ(listener.calls, 3);
    event.RemoveHandler(a);                  // nothing removed
    event.RemoveHandler(nullptr);
    EXPECT_EQ(listener.calls, 3);
    event.AppendHandler(std::move(removed));
    event.Clear();
    EXPECT_EQ(listener.calls, 4);
    EXPECT_EQ(deletions, 1);
}

TEST(Event, HandlersMayChangeTheEventWhileItFires)
{
    std::vector<int> log;
    CEvent event;
    Recorder first{&log, 1, 1}, second{&log, 2, 2}, third{&log, 3, 3};
    std::unique_ptr<CEventHandler> h1 = MakeEventHandler(&first, &Recorder::OnFire);
    std::unique_ptr<CEventHandler> h2 = MakeEventHandler(&second, &Recorder::OnFire);
    event.AppendHandler(h1.get());
    event.AppendHandler(h2.get());
    event.AppendHandler(MakeEventHandler(&third, &Recorder::OnFire));

    // The first handler removes itself and deletes the second: neither runs
    // afterwards, the third still does.
    first.action = [&] {
        event.RemoveHandler(h1.get());
        event.RemoveHandler(h2.get());
        h1.reset();
        h2.reset();
    };
    EXPECT_EQ(event.Fire(0, 0, 0), 3);
    EXPECT_EQ(log, (std::vector<int>{1, 3}));

    // A handler clears the whole event (deleting owned handlers, itself too).
    log.clear();
    third.action = [&] { event.Clear(); };
    Recorder fourth{&log, 4, 4};
    event.AppendHandler(MakeEventHandler(&fourth, &Recorder::OnFire));
    EXPECT_EQ(event.Fire(0, 0, 0), 3);
    EXPECT_EQ(log, (std::vector<int>{3}));
    EXPECT_EQ(event.GetHandlerCount(), 0);

    // A handler deletes the event's owner (a dialog closing itself).
    log.clear();
    auto* owned = new CEvent;
    Recorder killer{&log, 5, 9};
    Recorder after{&log, 6, 6};
    killer.action = [&] { delete owned; };
    owned->AppendHandler(MakeEventHandler(&killer, &Recorder::OnFire));
    owned->AppendHandler(MakeEventHandler(&after, &Recorder::OnFire));
    EXPECT_EQ(owned->Fire(0, 0, 0), 9);
    EXPECT_EQ(log, (std::vector<int>{5}));
}

TEST(Event, AHandlerThatThrowsLeavesTheEventUsable)
{
    // Window procedures catch what handlers throw; the event lives on and is
    // fired again, here by a handler that deletes it (a dialog closing).
    std::vector<int> log;
    auto* event = new CEvent;
    Recorder handler{&log, 1, 7};
    handler.action = [] { throw std::runtime_error("handler failed"); };
    event->AppendHandler(MakeEventHandler(&handler, &Recorder::OnFire));
    EXPECT_THROW(event->Fire(0, 0, 0), std::runtime_error);

    handler.action = [&] { delete event; };
    EXPECT_EQ(event->Fire(0, 0, 0), 7);
    EXPECT_EQ(log, (std::vector<int>{1, 1}));
}

} // namespace
