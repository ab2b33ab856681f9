/*
 * Saves the open project at intervals, driven by a window timer on the main frame. Settings are
 * cached in members and stored as preferences, and a change to them, to the project state or to
 * the frame leads to UpdateTimer, which decides alone whether the timer runs. OnTimer handles the
 * tick, shows a status text and calls the save callback.
 */
#include "host/autosave/AutoSave.h"

#include <commctrl.h>

#include "../res/ProjectStrings.h"
#include "core/tstring.h"
#include "core/prefs/PrefAccess.h"
#include "platform/controls/StatusBarCtrl.h"

namespace {

// A negative period (a hand-edited registry value) runs no timer.
unsigned PeriodFrom(int value)
{
    return value < 0 ? 0u : static_cast<unsigned>(value);
}

} // namespace

CAutoSave::~CAutoSave()
{
    if (m_frame && m_timerRunning) ::KillTimer(m_frame, kTimerId);
}

void CAutoSave::Attach(HWND frame, HWND statusBar)
{
    // A timer belongs to its window, so the old frame's timer must be stopped before the handle is
    // replaced.
    if (m_frame && m_timerRunning) ::KillTimer(m_frame, kTimerId);
    m_timerRunning = false;
    m_frame = frame;
    m_statusBar = statusBar;
    UpdateTimer();
}

void CAutoSave::SetProjectOpen(bool open)
{
    m_projectOpen = open;
    UpdateTimer();
}

void CAutoSave::LoadSettings()
{
    // The getters are called for their side effect: each reads its preference and refreshes the
    // cached member that UpdateTimer tests.
    GetSaveOnExit();
    GetAutosave();
    GetAutosavePeriod();
    UpdateTimer();
}

bool CAutoSave::GetSaveOnExit() { return m_saveOnExit = ReadPrefInt(L"SaveOnExit") != 0; }
bool CAutoSave::GetAutosave() { return m_autosave = ReadPrefInt(L"Autosave") != 0; }
unsigned CAutoSave::GetAutosavePeriod() { return m_period = PeriodFrom(ReadPrefInt(L"AutosavePeriod")); }

void CAutoSave::SetSaveOnExit(bool on)
{
    // Stored before the comparison, so the preference is written even when the cached value
    // already matches. The early return then spares a running timer from being restarted.
    StorePrefInt(L"SaveOnExit", on ? 1 : 0);
    if (on == m_saveOnExit) return;
    m_saveOnExit = on;
    UpdateTimer();
}

void CAutoSave::SetAutosave(bool on)
{
    StorePrefInt(L"Autosave", on ? 1 : 0);
    if (on == m_autosave) return;
    m_autosave = on;
    UpdateTimer();
}

void CAutoSave::SetAutosavePeriod(unsigned seconds)
{
    // The preference is an int: a period beyond its range is kept at the
    // largest one.
    if (seconds > 0x7FFFFFFFu) seconds = 0x7FFFFFFFu;
    StorePrefInt(L"AutosavePeriod", static_cast<int>(seconds));
    if (seconds == m_period) return;
    m_period = seconds;
    UpdateTimer();
}

UINT CAutoSave::IntervalMs() const
{
    // Multiplied in 64 bits, since 5,000,000 seconds make 5,000,000,000 ms, more than a 32-bit
    // UINT holds. Such a period is cut to the longest one SetTimer accepts.
    const unsigned long long ms = static_cast<unsigned long long>(m_period) * 1000ull;
    return ms > USER_TIMER_MAXIMUM ? USER_TIMER_MAXIMUM : static_cast<UINT>(ms);
}

void CAutoSave::UpdateTimer()
{
    if (!m_frame || !::IsWindow(m_frame)) return;
    if (m_projectOpen && m_saveOnExit && m_autosave && m_period > 0) {
        // Setting a timer with the same window and id replaces the running one and starts its
        // interval again.
        m_timerRunning = ::SetTimer(m_frame, kTimerId, IntervalMs(), nullptr) != 0;
    } else {
        ::KillTimer(m_frame, kTimerId);
        m_timerRunning = false;
    }
}

bool CAutoSave::OnTimer(UINT_PTR id)
{
    // Returning false tells the caller that the tick belongs to another timer.
    if (id != kTimerId) return false;
    SetStatusText(tstring().LoadFromResource(IDS_AUTOSAVING).c_str());
    if (m_projectOpen && m_save) m_save();
    // Starts the interval again after the save, so the time spent saving does not count towards
    // the next period.
    UpdateTimer();
    SetStatusText(L"");
    return true;
}

void CAutoSave::SetStatusText(const wchar_t* text)
{
    if (m_statusBar) platform::StatusBarCtrl(m_statusBar).SetText(0, text);
}
