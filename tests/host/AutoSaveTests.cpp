// Auto-save on the frame window's timer and the save-on-exit rule, with
// real windows, a real status bar and the preferences in the registry.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "HostTestSupport.h"
#include "MessagePump.h"
#include "core/AppContext.h"
#include "host/autosave/AutoSave.h"
#include "host/prefs/PrefsMgr.h"

namespace {

// A top-level window that hands its WM_TIMER messages to the auto-save, as
// the main frame does, with a status bar.
class TimerWindow {
public:
    // Creates the frame and its status bar, then leaves it to Proc to route timer messages to the
    // auto-save. Only a reference is kept, so the CAutoSave must outlive the window; each test
    // declares it first, so it is destroyed last.
    explicit TimerWindow(CAutoSave& autoSave) : m_autoSave(autoSave)
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"AutoSaveTestFrame";
        // The class is not unregistered, so a later TimerWindow in the same process finds it
        // already there; the result is ignored and CreateWindowExW uses the existing class.
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(0, wc.lpszClassName, L"frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                               wc.hInstance, nullptr);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        status = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd, nullptr,
                                 wc.hInstance, nullptr);
    }
    // Destroying the frame also destroys its child status bar and any timer still set on the
    // frame.
    ~TimerWindow() { DestroyWindow(hwnd); }

    std::wstring StatusText() const
    {
        wchar_t text[128] = {};
        SendMessageW(status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
        return text;
    }

    HWND hwnd = nullptr;
    HWND status = nullptr;
    int ticks = 0;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The user data is null until the constructor stores it, so messages sent during
        // CreateWindowExW go straight to DefWindowProcW.
        auto* self = reinterpret_cast<TimerWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && message == WM_TIMER) {
            ++self->ticks;
            // wParam is the timer's id; a tick the auto-save does not claim falls through to the
            // default handling.
            if (self->m_autoSave.OnTimer(wParam)) return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    CAutoSave& m_autoSave;
};

class AutoSaveTest : public testing::Test {
protected:
    DWORD StoredUserValue(const wchar_t* name)
    {
        // The start value tells a missing registry value from a stored 0, which the SaveOnExit
        // check below depends on.
        DWORD value = 0xFFFFFFFF, size = sizeof value;
        RegGetValueW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo\\Orrel\\1.0\\Preferences", name, RRF_RT_REG_DWORD, nullptr,
                     &value, &size);
        return value;
    }

    ContextPrefs prefs;
};

TEST_F(AutoSaveTest, CachesStartAsTheFrameExpectsAndFollowThePreferences)
{
    CAutoSave autoSave;
    EXPECT_TRUE(autoSave.SavesOnExit());
    EXPECT_FALSE(autoSave.AutoSaves());
    EXPECT_EQ(120u, autoSave.Period());
    autoSave.LoadSettings();
    // The preference table's defaults: save on exit, auto-save, 120 s.
    EXPECT_TRUE(autoSave.SavesOnExit());
    EXPECT_TRUE(autoSave.AutoSaves());
    EXPECT_EQ(120u, autoSave.Period());
    EXPECT_EQ(120000u, autoSave.IntervalMs());

    autoSave.SetSaveOnExit(false);
    autoSave.SetAutosavePeriod(300);
    EXPECT_FALSE(autoSave.SavesOnExit());
    EXPECT_EQ(0u, StoredUserValue(L"SaveOnExit"));
    EXPECT_EQ(300u, StoredUserValue(L"AutosavePeriod"));
    // A new object starts with save on exit on and a period of 120, so false and 300 can only have
    // come through LoadSettings.
    CAutoSave again;
    again.LoadSettings();
    EXPECT_FALSE(again.SavesOnExit());
    EXPECT_EQ(300u, again.Period());
}

TEST_F(AutoSaveTest, TheTimerRunsOnlyWithAProjectAndBothSwitchesAndAPeriod)
{
    CAutoSave autoSave;
    TimerWindow frame(autoSave);
    autoSave.Attach(frame.hwnd, frame.status);
    autoSave.LoadSettings();
    EXPECT_FALSE(autoSave.IsTimerRunning());   // no project yet
    autoSave.SetProjectOpen(true);
    EXPECT_TRUE(autoSave.IsTimerRunning());
    // The timer is expected only when both switches are on and the period is not 0. With {false,
    // true, 120} auto-save is on, yet save on exit being off keeps the timer stopped.
    const struct {
        bool saveOnExit, autosave;
        unsigned period;
        bool running;
    } cases[] = {
        {true, true, 120, true},  {true, false, 120, false}, {false, true, 120, false},
        {true, true, 0, false},   {true, true, 5, true},     {false, false, 0, false},
    };
    for (const auto& c : cases) {
        autoSave.SetSaveOnExit(c.saveOnExit);
        autoSave.SetAutosave(c.autosave);
        autoSave.SetAutosavePeriod(c.period);
        EXPECT_EQ(c.running, autoSave.IsTimerRunning()) << c.saveOnExit << c.autosave << c.period;
    }
    // The last row left everything off, so this also checks that the timer starts again.
    autoSave.SetSaveOnExit(true);
    autoSave.SetAutosave(true);
    autoSave.SetAutosavePeriod(60);
    EXPECT_TRUE(autoSave.IsTimerRunning());
    autoSave.SetProjectOpen(false);
    EXPECT_FALSE(autoSave.IsTimerRunning());
}

TEST_F(AutoSaveTest, ATickShowsItsStatusSavesAndClearsTheStatus)
{
    CAutoSave autoSave;
    TimerWindow frame(autoSave);
    autoSave.Attach(frame.hwnd, frame.status);
    autoSave.LoadSettings();
    std::vector<std::wstring> duringSave;
    // Runs inside PumpFor, while the tick is being handled, so it captures the status text as it
    // stands during the save.
    autoSave.SetSaveCommand([&] {
        duringSave.push_back(frame.StatusText());
        return true;
    });
    // Set before the project opens, so the timer does not first start with the loaded 120 s.
    autoSave.SetAutosavePeriod(1);
    autoSave.SetProjectOpen(true);
    // The real timer of the frame window: about one tick a second.
    PumpFor(2600);
    // Ticks fall due near 1000 and 2000 ms of the 2600; a third is tolerated.
    EXPECT_GE(duringSave.size(), 2u);
    EXPECT_LE(duringSave.size(), 3u);
    for (const std::wstring& text : duringSave) EXPECT_EQ(L"AutoSaving ...", text);
    EXPECT_EQ(L"", frame.StatusText());
    EXPECT_TRUE(autoSave.IsTimerRunning());

    // Another timer of the frame is not the auto-save's.
    EXPECT_FALSE(autoSave.OnTimer(128));
    // Without a project a tick saves nothing and stops the timer.
    const size_t saves = duringSave.size();
    autoSave.SetProjectOpen(false);
    // A WM_TIMER already queued can still arrive after its timer is killed; it must be claimed but
    // must not save.
    EXPECT_TRUE(autoSave.OnTimer(CAutoSave::kTimerId));
    EXPECT_EQ(saves, duringSave.size());
    EXPECT_FALSE(autoSave.IsTimerRunning());
    // Longer than the 1000 ms period, so a timer still running would add a save.
    PumpFor(1300);
    EXPECT_EQ(saves, duringSave.size());
}

TEST_F(AutoSaveTest, PeriodsOutOfRangeNeitherOverflowNorRunBackwards)
{
    CAutoSave autoSave;
    // 4294968 * 1000 = 4294968000, which would wrap to 704 ms in 32 bits; the interval must stop
    // at the largest one SetTimer takes.
    autoSave.SetAutosavePeriod(4294968u);   // past 32 bits in milliseconds
    EXPECT_EQ(static_cast<UINT>(USER_TIMER_MAXIMUM), autoSave.IntervalMs());
    // A negative value written by hand into the registry runs no timer.
    WriteRegDword(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo\\Orrel\\1.0\\Preferences", L"AutosavePeriod", 0xFFFFFFFF);
    platform::ComPtr<IPrefsMgr> fresh;
    ASSERT_TRUE(CreatePrefsMgr(L"", fresh.ReleaseAndGetAddressOf()));
    fresh->LoadAll();
    GetAppContext()->SetPrefsMgr(fresh.Get());
    const unsigned period = autoSave.GetAutosavePeriod();
    // The limit is one day, 86400 s; the raw value read as unsigned, 4294967295, would fail.
    EXPECT_TRUE(period == 0 || period <= 24u * 60 * 60) << period;
}

} // namespace
