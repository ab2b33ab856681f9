// The lock and the live-record registry: what one thread holds another cannot
// take; records are found only while they live.

#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "platform/Handles.h"
#include "platform/LiveRecord.h"
#include "platform/Lock.h"

namespace {

// The attempt needs a thread of its own, because the lock lets its holder in again and a try on
// the calling thread would succeed. The guard ends with the lambda, so the probe leaves the lock
// free, and the join comes before taken is read.
bool TakenOnAnotherThread(platform::Lock& lock)
{
    bool taken = false;
    std::thread other([&] {
        platform::LockGuard guard = platform::LockGuard::TryAcquire(lock);
        taken = guard.Holds();
    });
    other.join();
    return taken;
}

TEST(Lock, HeldByOneThreadAtATimeAndRecursivelyByItsHolder)
{
    platform::Lock lock;
    {
        platform::LockGuard outer(lock);
        platform::LockGuard inner(lock);   // the holder takes it again
        EXPECT_FALSE(TakenOnAnotherThread(lock));
    }
    // Both guards have ended, so each of the two acquisitions has been given back.
    EXPECT_TRUE(TakenOnAnotherThread(lock));
    {
        platform::LockGuard tried = platform::LockGuard::TryAcquire(lock);
        EXPECT_TRUE(tried.Holds());
        EXPECT_FALSE(TakenOnAnotherThread(lock));
    }
    EXPECT_TRUE(TakenOnAnotherThread(lock));
}

struct Change : platform::LiveRecord<Change> {
    int value = 0;
};
struct Drag : platform::LiveRecord<Drag> {
    int value = 0;
};

TEST(LiveRecord, AParameterNamesARecordOnlyWhileOneOfItsTypeLivesThere)
{
    // On the heap, so that it can end in the middle of the test while second lives on.
    auto* first = new Change;
    Change second;
    Drag drag;
    const LPARAM firstParam = first->ToParam();
    EXPECT_EQ(Change::FromParam(firstParam), first);
    EXPECT_EQ(Change::FromParam(second.ToParam()), &second);
    EXPECT_EQ(Drag::FromParam(drag.ToParam()), &drag);

    // Plain numbers, a live record of the other type, and addresses one byte off a live record or
    // inside it.
    const LPARAM strangers[] = {0, 1, -1, 0x8000, drag.ToParam(), firstParam + 1,
                                reinterpret_cast<LPARAM>(&second.value) + 1};
    for (LPARAM param : strangers) EXPECT_EQ(Change::FromParam(param), nullptr) << param;
    EXPECT_EQ(Drag::FromParam(second.ToParam()), nullptr);

    delete first;
    EXPECT_EQ(Change::FromParam(firstParam), nullptr);
    EXPECT_EQ(Change::FromParam(second.ToParam()), &second);
}

TEST(NamedMutex, TellsWhetherTheNameWasTakenAlready)
{
    const wchar_t name[] = L"Vexlo.PlatformTests.NamedMutex";
    platform::NamedMutex first(name);
    ASSERT_FALSE(first.IsNull());
    EXPECT_FALSE(first.Existed());
    {
        platform::NamedMutex second(name);
        EXPECT_TRUE(second.Existed());
    }
    // Windows keeps a mutex name while a handle to it is open. This closes the last one, so the
    // next mutex creates the name anew.
    first.Reset();
    platform::NamedMutex again(name);
    EXPECT_FALSE(again.Existed());
}

} // namespace
