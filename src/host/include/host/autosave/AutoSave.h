#pragma once
// Saving the current project without asking: periodically while it is open
// (auto-save, on a timer of the main frame's window) and whenever it is
// closed (save on exit). Keeps the cached values of the three preferences
// "SaveOnExit", "Autosave" and "AutosavePeriod"; the main frame owns one,
// forwards its WM_TIMER messages to it and tells it when a project becomes
// current or goes.

#include <windows.h>

#include <functional>

class CAutoSave {
public:
    static constexpr UINT_PTR kTimerId = 129;
    static constexpr unsigned kDefaultPeriod = 120;

    CAutoSave() = default;
    CAutoSave(const CAutoSave&) = delete;
    CAutoSave& operator=(const CAutoSave&) = delete;
    // Stops the timer.
    ~CAutoSave();

    // The window whose timer runs the auto-save (not owned) and the status
    // bar whose first part shows "AutoSaving ..." during a tick (may be none).
    void Attach(HWND frame, HWND statusBar = nullptr);
    // The Save Project command: saves the current project when there is one,
    // reporting a failure itself. The answer is whether it was saved.
    void SetSaveCommand(std::function<bool()> save) { m_save = std::move(save); }
    // Whether a project is current; the timer runs only then.
    void SetProjectOpen(bool open);

    // Reads the three preferences into the caches.
    void LoadSettings();
    // Each getter reads its preference again and keeps it; each setter stores
    // the preference in HKEY_CURRENT_USER at once and, when the value
    // changed, keeps it and restarts or stops the timer.
    bool GetSaveOnExit();
    bool GetAutosave();
    unsigned GetAutosavePeriod();
    void SetSaveOnExit(bool on);
    void SetAutosave(bool on);
    void SetAutosavePeriod(unsigned seconds);

    // The cached values, as the timer rule sees them.
    bool SavesOnExit() const { return m_saveOnExit; }
    bool AutoSaves() const { return m_autosave; }
    unsigned Period() const { return m_period; }
    bool IsTimerRunning() const { return m_timerRunning; }
    // The timer's interval: the period in milliseconds, at most the largest
    // interval a window timer takes.
    UINT IntervalMs() const;

    // Sets the timer when a project is current, save on exit and auto-save
    // are on and the period is above 0 (restarting its period), else stops
    // it.
    void UpdateTimer();
    // A WM_TIMER of the frame: false for another timer. A tick shows the
    // status text, runs the save command, applies the timer rule again and
    // clears the text.
    bool OnTimer(UINT_PTR id);

private:
    void SetStatusText(const wchar_t* text);

    HWND m_frame = nullptr;       // not owned
    HWND m_statusBar = nullptr;   // not owned
    std::function<bool()> m_save;
    bool m_projectOpen = false;
    bool m_saveOnExit = true;
    bool m_autosave = false;
    unsigned m_period = kDefaultPeriod;
    bool m_timerRunning = false;
};
