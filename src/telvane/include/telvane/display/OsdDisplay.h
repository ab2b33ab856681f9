#pragma once
// The on-screen display over the simulator's window: the text box, its lock,
// the time-out event and the thread that hides the box after the show time,
// and what the idle and CBT window hooks do with it. Sounds of the logging
// state go with it.

#include <windows.h>

#include <atomic>
#include <string>

#include "platform/Handles.h"
#include "platform/Lock.h"
#include "telvane/display/Overlay.h"

constexpr int kOsdWidth = 175;
constexpr int kOsdHeight = 28;

class OsdDisplay {
public:
    OsdDisplay() = default;
    ~OsdDisplay();
    OsdDisplay(const OsdDisplay&) = delete;
    OsdDisplay& operator=(const OsdDisplay&) = delete;

    // Sets up the overlay, the event and the thread; a failure logs
    // its message and leaves the display disabled. False then.
    bool Setup();
    // Disables the display, wakes the thread and waits for it to end before
    // the lock goes.
    void Stop();
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    void SetScreenSize(int width, int height)
    {
        m_screenWidth = width;
        m_screenHeight = height;
    }
    // Takes the window as the simulator's; false when there is none.
    bool CaptureWindow(HWND window);

    void ShowText(const std::string& text);
    void ShowStatus(bool loggingActive);
    void Hide();
    void SignalTimeout();

    // The hooks' work; each passes its call on afterwards.
    void OnIdle();
    void OnCbt(int code, WPARAM wParam, LPARAM lParam);

private:
    static DWORD WINAPI ThreadProc(void* parameter);
    void Run();
    void ReleaseResources();

    std::atomic<bool> m_enabled{false};
    bool m_set = false;   // Setup ran: Stop releases what it made
    platform::Lock m_lock{4000};
    platform::KernelHandle m_timeout;
    platform::KernelHandle m_thread;
    CTextOverlay m_overlay;
    HWND m_window = nullptr;   // not owned: the simulator's
    WINDOWINFO m_windowInfo{};
    int m_screenWidth = 0;
    int m_screenHeight = 0;
};

// The plug-in's one display, until the library is finalised; destroying it
// stops its thread.
OsdDisplay& Osd();
void DestroyOsd();

// Plays the sound file of the logging state, when one is named.
void PlayActivationSound(bool loggingActive);

extern const char* const kLoggingOnText;
extern const char* const kLoggingOffText;
extern const char* const kWritingText;
