#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "MessagePump.h"
#include "core/AppContext.h"
#include "core/notifier/Notifier.h"

namespace {

// Counts the messages dispatched, so a call can tell which turn of the
// message loop made it.
int g_round = 0;

// Runs the message loop until the queue is empty, counting the messages.
void PumpCounting()
{
    PumpMessages([](MSG&) {
        ++g_round;
        return false;
    });
}

class TestSubject : public CSubject {
public:
    TestSubject() : m_notifier(CreateNotifier()) {}
    ~TestSubject() override
    {
        m_notifier->Notify(this, kNotifyDestroyed);
        ReleaseNotifier(m_notifier);
    }
    int GetTypeId() override { return 7; }
    INotifier* GetNotifier() override { return m_notifier; }
    void Raise(DWORD events) { m_notifier->Notify(this, events); }

private:
    INotifier* m_notifier;
};

struct Call {
    ISubject* subject;
    DWORD events;
    int round;
    bool operator==(const Call& other) const { return subject == other.subject && events == other.events; }
};

class TestObserver : public IObserver {
public:
    void OnNotify(ISubject* subject, DWORD events) override
    {
        // An observer that has gone must never be called again.
        EXPECT_FALSE(gone);
        calls.push_back({subject, events, g_round});
        if (react) react(subject, events);
    }
    // What an observer's destructor does, without freeing the memory, so a
    // late call is caught instead of being undefined.
    void Dispose(ISubject* subject)
    {
        subject->Unsubscribe(this, 0);
        gone = true;
    }
    // The calls made since the last look.
    std::vector<Call> Take() { return std::exchange(calls, {}); }

    std::vector<Call> calls;
    std::function<void(ISubject*, DWORD)> react;
    bool gone = false;
};

class NotifierTest : public testing::Test {
protected:
    void TearDown() override { PumpCounting(); }
};

TEST_F(NotifierTest, ImmediateBitsAreDeliveredAtOnceAndOthersLater)
{
    struct Case {
        DWORD mask;
        DWORD raised;
        DWORD atOnce;   // 0: no call
        DWORD later;
    } cases[] = {
        {0xFF, 0x11, 0x10, 0},  // bit 0x1 asks for immediate delivery and is taken off
        {0xFF, 0x14, 0x14, 0},  // the subject going away travels at once with its other bits
        {0xFF, 0x04, 0x04, 0},
        {0xFF, 0x10, 0, 0x10},
        {0x10, 0x20, 0, 0},
        {0x10, 0x21, 0, 0},
        {0x01, 0x11, 0x10, 0},  // the mask matched the immediate bit alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "mask " << c.mask << " raised " << c.raised);
        TestSubject subject;
        TestObserver observer;
        subject.Subscribe(&observer, c.mask);
        subject.Raise(c.raised);
        std::vector<Call> expected;
        if (c.atOnce) expected.push_back({&subject, c.atOnce, 0});
        EXPECT_EQ(observer.Take(), expected);
        PumpCounting();
        expected.clear();
        if (c.later) expected.push_back({&subject, c.later, 0});
        EXPECT_EQ(observer.Take(), expected);
        subject.Unsubscribe(&observer, 0);
    }
}

TEST_F(NotifierTest, BurstIsMergedIntoOneCallPerObserverAndSubject)
{
    TestSubject first, second;
    TestObserver a, b;
    first.Subscribe(&a, 0xF0);
    first.Subscribe(&b, 0x10);
    second.Subscribe(&a, 0xF0);
    first.Raise(0x10);
    first.Raise(0x20);
    first.Raise(0x10);
    second.Raise(0x40);
    EXPECT_TRUE(a.calls.empty());
    PumpCounting();

    std::vector<Call> calls = a.Take();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(std::find(calls.begin(), calls.end(), Call{&first, 0x30, 0}), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), Call{&second, 0x40, 0}), calls.end());
    EXPECT_EQ(b.Take(), (std::vector<Call>{{&first, 0x10, 0}}));

    // Subscribing again widens the mask.
    first.Subscribe(&b, 0x20);
    first.Raise(0x20);
    PumpCounting();
    EXPECT_EQ(b.Take(), (std::vector<Call>{{&first, 0x20, 0}}));
    first.Unsubscribe(&a, 0);
    first.Unsubscribe(&b, 0);
    second.Unsubscribe(&a, 0);
}

TEST_F(NotifierTest, UnsubscribeClearsBitsOrRemovesTheEntry)
{
    struct Case {
        DWORD removed;
        bool subscribed;     // IsSubscribed with mask 0
        bool has10, has20;
        DWORD pending;       // the record raised before, delivered as it was
    } cases[] = {
        {0x10, true, false, true, 0x30},
        {0x70, true, false, false, 0x30},  // mask 0: receives nothing but still counts
        {0x30, false, false, false, 0},
        {0x00, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "removed " << c.removed);
        TestSubject subject;
        TestObserver observer;
        subject.Subscribe(&observer, 0x30);
        subject.Raise(0x30);
        subject.Unsubscribe(&observer, c.removed);
        EXPECT_EQ(subject.IsSubscribed(&observer, 0), c.subscribed);
        EXPECT_EQ(subject.IsSubscribed(&observer, 0x10), c.has10);
        EXPECT_EQ(subject.IsSubscribed(&observer, 0x20), c.has20);
        PumpCounting();
        std::vector<Call> expected;
        if (c.pending) expected.push_back({&subject, c.pending, 0});
        EXPECT_EQ(observer.Take(), expected);

        subject.Raise(0x11);
        PumpCounting();
        EXPECT_TRUE(observer.Take().empty());
        subject.Unsubscribe(&observer, 0);
    }
    TestSubject subject;
    TestObserver stranger;
    subject.Unsubscribe(&stranger, 0x10);
    EXPECT_FALSE(subject.IsSubscribed(&stranger, 0));
}

TEST_F(NotifierTest, SuspendedObserverMissesWhatIsRaisedMeanwhile)
{
    TestSubject subject;
    TestObserver observer;
    subject.Subscribe(&observer, 0xFF);
    subject.Raise(0x10);          // recorded before the suspension: still delivered
    subject.SuspendObserver(&observer);
    subject.Raise(0x20);
    subject.Raise(0x41);
    EXPECT_TRUE(observer.calls.empty());
    subject.ResumeObserver(&observer);
    subject.Raise(0x80);
    PumpCounting();
    EXPECT_EQ(observer.Take(), (std::vector<Call>{{&subject, 0x90, 0}}));
    subject.Unsubscribe(&observer, 0);
}

TEST_F(NotifierTest, DisabledNotifierDropsEvents)
{
    TestSubject subject;
    TestObserver observer;
    subject.Subscribe(&observer, 0xFF);
    INotifier* notifier = subject.GetNotifier();
    EXPECT_TRUE(notifier->IsEnabled());
    notifier->Enable(false);
    EXPECT_FALSE(notifier->IsEnabled());
    subject.Raise(0x10);
    subject.Raise(0x21);
    // The end of the subject still reaches its observers, at once and
    // without the other bits.
    subject.Raise(kNotifyDestroyed | 0x10);
    EXPECT_EQ(observer.Take(), (std::vector<Call>{{&subject, kNotifyDestroyed, 0}}));
    notifier->Enable(true);
    PumpCounting();
    EXPECT_TRUE(observer.calls.empty());
    subject.Unsubscribe(&observer, 0);
}

TEST_F(NotifierTest, DestroyedSubjectsBatchIsDroppedAndOthersFollowInOrder)
{
    auto a = std::make_unique<TestSubject>();
    auto b = std::make_unique<TestSubject>();
    auto c = std::make_unique<TestSubject>();
    TestObserver observer;
    for (TestSubject* subject : {a.get(), b.get(), c.get()}) subject->Subscribe(&observer, 0xFF);
    a->Raise(0x10);
    b->Raise(0x20);
    c->Raise(0x40);
    const auto goneAddress = reinterpret_cast<std::uintptr_t>(b.get());
    b.reset();
    std::vector<Call> atOnce = observer.Take();
    ASSERT_EQ(atOnce.size(), 1u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(atOnce[0].subject), goneAddress);
    EXPECT_EQ(atOnce[0].events, kNotifyDestroyed);
    PumpCounting();
    std::vector<Call> calls = observer.Take();
    EXPECT_EQ(calls, (std::vector<Call>{{a.get(), 0x10, 0}, {c.get(), 0x40, 0}}));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_LT(calls[0].round, calls[1].round);
    a->Unsubscribe(&observer, 0);
    c->Unsubscribe(&observer, 0);
}

TEST_F(NotifierTest, EventRaisedDuringDeliveryStartsTheNextBatch)
{
    TestSubject subject;
    TestObserver observer;
    subject.Subscribe(&observer, 0xFF);
    observer.react = [&](ISubject*, DWORD events) {
        if (events == 0x10) subject.Raise(0x20);
    };
    subject.Raise(0x10);
    PumpCounting();
    std::vector<Call> calls = observer.Take();
    ASSERT_EQ(calls, (std::vector<Call>{{&subject, 0x10, 0}, {&subject, 0x20, 0}}));
    EXPECT_LT(calls[0].round, calls[1].round);
    subject.Unsubscribe(&observer, 0);
}

// Whichever of two observers is called first acts on the other; the other
// must then not be called from the batch already taken.
TEST_F(NotifierTest, ObserverDroppedDuringDeferredBatchIsNotCalled)
{
    enum class Action { Unsubscribe, Dispose, Resubscribe };
    for (Action action : {Action::Unsubscribe, Action::Dispose, Action::Resubscribe}) {
        SCOPED_TRACE(static_cast<int>(action));
        TestSubject subject;
        TestObserver observers[2];
        for (int i = 0; i < 2; ++i) {
            observers[i].react = [&subject, other = &observers[1 - i], action](ISubject*, DWORD) {
                if (!other->calls.empty() || other->gone) return;
                if (action == Action::Dispose) {
                    other->Dispose(&subject);
                    return;
                }
                subject.Unsubscribe(other, 0);
                if (action == Action::Resubscribe) subject.Subscribe(other, 0xFF);
            };
            subject.Subscribe(&observers[i], 0xFF);
        }
        subject.Raise(0x10);
        PumpCounting();
        EXPECT_EQ(observers[0].calls.size() + observers[1].calls.size(), 1u);
        for (TestObserver& observer : observers) {
            observer.react = nullptr;
            subject.Unsubscribe(&observer, 0);
        }
    }
}

TEST_F(NotifierTest, ImmediateWalkSurvivesChangesToTheTable)
{
    TestSubject subject;
    TestObserver observers[2];
    TestObserver newcomer;
    for (int i = 0; i < 2; ++i) {
        observers[i].react = [&subject, &newcomer, other = &observers[1 - i]](ISubject*, DWORD) {
            if (!other->calls.empty() || other->gone) return;
            other->Dispose(&subject);
            subject.Subscribe(&newcomer, 0xFF);
        };
        subject.Subscribe(&observers[i], 0xFF);
    }
    subject.Raise(0x11);
    EXPECT_EQ(observers[0].calls.size() + observers[1].calls.size(), 1u);
    newcomer.Take();   // whether a newcomer hears the running event is open
    subject.Raise(0x21);
    EXPECT_EQ(newcomer.Take(), (std::vector<Call>{{&subject, 0x20, 0}}));
    for (TestObserver& observer : observers) subject.Unsubscribe(&observer, 0);
    subject.Unsubscribe(&newcomer, 0);
}

// The first observer called destroys the subject; every observer hears of
// the end at once and then of nothing more, neither from the running walk
// nor from the batch.
TEST_F(NotifierTest, SubjectDestroyedByAnObserverDuringDelivery)
{
    for (DWORD raised : {DWORD{0x10}, DWORD{0x11}}) {
        SCOPED_TRACE(raised);
        auto subject = std::make_unique<TestSubject>();
        ISubject* raw = subject.get();
        TestObserver observers[3];
        for (TestObserver& observer : observers) {
            observer.react = [&subject, self = &observer, raw](ISubject*, DWORD events) {
                if (events == 0x10) subject.reset();
                else if (events == kNotifyDestroyed) self->Dispose(raw);
            };
            subject->Subscribe(&observer, 0xFF);
        }
        subject->Raise(raised);
        PumpCounting();
        EXPECT_FALSE(subject);
        int withEvent = 0;
        for (TestObserver& observer : observers) {
            std::vector<Call> calls = observer.Take();
            ASSERT_FALSE(calls.empty());
            if (calls[0].events == 0x10) ++withEvent;
            EXPECT_EQ(calls.back(), (Call{raw, kNotifyDestroyed, 0}));
        }
        EXPECT_EQ(withEvent, 1);
    }
}

TEST_F(NotifierTest, DeferredDeliveryNeedsNoMainWindow)
{
    IAppContext* context = GetAppContext();
    ASSERT_NE(context, nullptr);
    const HWND mainWindow = context->GetMainWindow();
    context->SetMainWindow(nullptr);
    DestroyNotifierWindow();   // the next deferred event makes it anew

    TestSubject subject;
    TestObserver observer;
    subject.Subscribe(&observer, 0xFF);
    subject.Raise(0x10);
    subject.Raise(0x20);
    PumpCounting();
    EXPECT_EQ(observer.Take(), (std::vector<Call>{{&subject, 0x30, 0}}));
    subject.Unsubscribe(&observer, 0);
    context->SetMainWindow(mainWindow);
}

TEST_F(NotifierTest, BatchQueuedWhenTheWindowGoesIsKeptForTheNextEvent)
{
    TestSubject subject;
    TestObserver observer;
    subject.Subscribe(&observer, 0xFF);
    subject.Raise(0x10);
    DestroyNotifierWindow();
    PumpCounting();
    EXPECT_TRUE(observer.calls.empty());
    subject.Raise(0x20);
    PumpCounting();
    EXPECT_EQ(observer.Take(), (std::vector<Call>{{&subject, 0x30, 0}}));
    subject.Unsubscribe(&observer, 0);
}

// Events raised on a worker thread (as the maths worker raises them) reach
// the observer through this thread's loop, every one of them, even when
// this thread takes the delivery message before the worker's post returns.
TEST_F(NotifierTest, EveryEventRaisedOnAnotherThreadIsDelivered)
{
    TestSubject subject;
    TestObserver observer;
    subject.Subscribe(&observer, 0xFF);
    subject.Raise(0x10);   // the notifier window belongs to this thread
    PumpCounting();
    observer.Take();
    int lost = 0;
    for (int round = 0; round < 400 && lost == 0; ++round) {
        std::thread worker([&] { subject.Raise(0x20); });
        // Pumped without a pause, so the message is taken as soon as it is in.
        const ULONGLONG patience = GetTickCount64() + 2000;
        while (observer.calls.empty() && GetTickCount64() < patience) PumpCounting();
        worker.join();
        if (observer.Take() != std::vector<Call>{{&subject, 0x20, 0}}) ++lost;
    }
    EXPECT_EQ(lost, 0);
    subject.Unsubscribe(&observer, 0);
}

} // namespace
