// The open-project guard: markers named from canonical, case-folded paths,
// and the open lock's bounded wait that keeps serving messages.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TempFolder.h"
#include "host/projects/OpenProjectGuard.h"

namespace {

// Pins down marker names, the in-use marker and the open lock. The first test compares exact
// marker texts, the second holds a marker in an inner scope and asks IsProjectOpenElsewhere about
// several spellings, and the third lets a second thread hold the lock while this one tries with a
// short and then a long timeout. Those two threads take turns through stage: 1 says the lock is
// held, 2 lets the holder start its last sleep.
TEST(OpenProjectGuard, MarkerNamesIgnoreCaseAndSpelling)
{
    const std::wstring expected = L"Vexlo.OpenProject:C::DATA:SPA:PROJECT.VXLPRJ";
    for (const wchar_t* path : {L"C:\\Data\\Spa\\Project.vxlprj", L"c:\\data\\spa\\PROJECT.VXLPRJ",
                                L"C:\\Data\\Sub\\..\\Spa\\.\\Project.vxlprj"}) {
        EXPECT_EQ(expected, MakeInUseMarkerName(path)) << path;
    }
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    SetCurrentDirectoryW(L"C:\\");
    EXPECT_EQ(L"Vexlo.OpenProject:C::WINDOWS:PROJECT.VXLPRJ", MakeInUseMarkerName(L"windows\\project.vxlprj"));
    SetCurrentDirectoryW(current);
}

TEST(OpenProjectGuard, AProjectHeldOpenIsSeenUnderAnyOfItsSpellings)
{
    TempFolder folder;
    const std::wstring path = folder.File(L"Spa\\Project.vxlprj");
    std::wstring upper = path;
    for (wchar_t& c : upper) c = towupper(c);
    EXPECT_FALSE(IsProjectOpenElsewhere(path));
    {
        CInUseMarker marker;
        ASSERT_TRUE(marker.Set(path));
        EXPECT_TRUE(IsProjectOpenElsewhere(upper));
        EXPECT_TRUE(IsProjectOpenElsewhere(folder.File(L"Spa\\..\\Spa\\Project.vxlprj")));
        // Saved under a new name: the marker follows the project.
        ASSERT_TRUE(marker.Set(folder.File(L"Monza\\Project.vxlprj")));
        EXPECT_FALSE(IsProjectOpenElsewhere(path));
        EXPECT_TRUE(IsProjectOpenElsewhere(folder.File(L"MONZA\\Project.vxlprj")));
    }
    EXPECT_FALSE(IsProjectOpenElsewhere(folder.File(L"Monza\\Project.vxlprj")));
}

TEST(OpenProjectGuard, TheOpenLockWaitsBoundedAndServesMessages)
{
    std::atomic<int> stage = 0;
    std::thread holder([&] {
        COpenProjectLock lock;
        ASSERT_TRUE(lock.Acquire(1000));
        stage = 1;
        while (stage < 2) Sleep(5);
        // Keeps the lock for 400 ms after stage 2, so the second Acquire has to wait through many
        // 20 ms timer periods.
        Sleep(400);
    });
    while (stage < 1) Sleep(5);

    COpenProjectLock lock;
    EXPECT_FALSE(lock.Acquire(100));  // another instance holds it: no endless wait
    EXPECT_FALSE(lock.IsHeld());

    static int ticks;
    ticks = 0;
    // Without a window the callback runs when this thread dispatches messages, so ticks can rise
    // only if Acquire does that.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
    stage = 2;
    EXPECT_TRUE(lock.Acquire(5000));
    KillTimer(nullptr, timer);
    EXPECT_GT(ticks, 0);  // timers ran while waiting
    holder.join();
    lock.Release();
    EXPECT_FALSE(lock.IsHeld());
}

} // namespace
