/*
 * Runs the on-screen box: callers show text under m_lock, and a thread hides it once the show time
 * passes without a new signal. Showing, hiding and both window hooks do nothing while m_enabled is
 * false, as it is before Setup and after Stop. One event both restarts the show time and wakes the
 * thread to end, so the thread looks at m_enabled after each wake-up. The idle hook keeps the box
 * on the captured window and hides it when that window is not active.
 */
#include "telvane/display/OsdDisplay.h"

#include <mmsystem.h>

#include "platform/LibrarySingleton.h"
#include "telvane/log/DebugLogger.h"
#include "telvane/settings/PluginSettings.h"

const char* const kLoggingOnText = "Data Acquisition Enabled";
const char* const kLoggingOffText = "Data Acquisition is Off";
const char* const kWritingText = "Writing Telemetry Data...";

namespace {

constinit platform::LibrarySingleton<OsdDisplay> g_osd;

}  // namespace

OsdDisplay& Osd()
{
    return g_osd.Get();
}

void DestroyOsd()
{
    g_osd.Destroy();
}

OsdDisplay::~OsdDisplay()
{
    Stop();
}

bool OsdDisplay::Setup()
{
    m_set = true;
    if (!m_overlay.Create(kOsdWidth, kOsdHeight)) {
        DebugLog().Log("INFO: Could Not Initialize OSD Renderer.");
        m_enabled = false;
        ReleaseResources();
        return false;
    }
    m_timeout.Attach(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!m_timeout) {
        DebugLog().Log("INFO: Could Not Create OSD Timeout Event.");
        m_enabled = false;
        ReleaseResources();
        return false;
    }
    // Must be true before the thread starts: Run tests it at once and would return, leaving no
    // thread to time the box out.
    m_enabled = true;
    m_thread.Attach(CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr));
    if (!m_thread) {
        DebugLog().Log("INFO: Could Not Create OSD Display Thread.");
        m_enabled = false;
        ReleaseResources();
        return false;
    }
    return true;
}

void OsdDisplay::ReleaseResources()
{
    m_overlay.Release();
    m_timeout.Reset();
    m_set = false;
}

void OsdDisplay::Stop()
{
    if (!m_thread && !m_set) return;
    // Cleared before the event is set, so the woken thread sees false and returns instead of
    // starting another show time.
    m_enabled = false;
    if (m_thread) {
        // The event is auto-reset and stays set until the thread waits
        // again, so the wake-up cannot be missed; the lock goes only after
        // the thread has ended.
        SetEvent(m_timeout);
        // The caller must not hold m_lock: the thread may be waiting for it in Run and would then
        // never end.
        WaitForSingleObject(m_thread, INFINITE);
        m_thread.Reset();
    }
    ReleaseResources();
}

DWORD WINAPI OsdDisplay::ThreadProc(void* parameter)
{
    static_cast<OsdDisplay*>(parameter)->Run();
    return 0;
}

void OsdDisplay::Run()
{
    while (m_enabled) {
        // Waits without limit until SignalTimeout is called, so text shown without that call gets
        // no show time and stays until something else hides it.
        if (WaitForSingleObject(m_timeout, INFINITE) != WAIT_OBJECT_0) continue;
        if (!m_enabled) return;
        // Each signal restarts the show time.
        while (WaitForSingleObject(m_timeout, static_cast<DWORD>(Settings().showTimeMs)) == WAIT_OBJECT_0) {
            if (!m_enabled) return;
        }
        if (!m_enabled) return;
        // Reached when the show-time wait ends without a signal. The lock keeps this hide from
        // cutting into a ShowText on another thread.
        platform::LockGuard guard(m_lock);
        if (m_overlay.IsShown()) m_overlay.Hide();
    }
}

bool OsdDisplay::CaptureWindow(HWND window)
{
    // Kept even if the query below fails, so that OnIdle can query the same window again later.
    m_window = window;
    m_windowInfo = WINDOWINFO{};
    m_windowInfo.cbSize = sizeof m_windowInfo;
    return window && GetWindowInfo(window, &m_windowInfo);
}

void OsdDisplay::ShowText(const std::string& text)
{
    if (!m_enabled) return;
    platform::LockGuard guard(m_lock);
    // The position is the client corner last stored by CaptureWindow or OnIdle plus the configured
    // offset: corner 100 with osdLeft 20 gives 120.
    m_overlay.SetTextAndShow(text, m_windowInfo.rcClient.left + Settings().osdLeft,
                             m_windowInfo.rcClient.top + Settings().osdTop);
}

void OsdDisplay::ShowStatus(bool loggingActive)
{
    ShowText(loggingActive ? kLoggingOnText : kLoggingOffText);
}

void OsdDisplay::Hide()
{
    if (!m_enabled) return;
    platform::LockGuard guard(m_lock);
    m_overlay.Hide();
}

void OsdDisplay::SignalTimeout()
{
    if (m_timeout) SetEvent(m_timeout);
}

void OsdDisplay::OnIdle()
{
    if (!m_enabled) return;
    bool refreshed = false;
    if (m_window) {
        m_windowInfo.cbSize = sizeof m_windowInfo;
        refreshed = GetWindowInfo(m_window, &m_windowInfo) != FALSE;
        if (refreshed) {
            RECT& client = m_windowInfo.rcClient;
            // Moves the stored corner so that the box fits the screen before the offsets are
            // added: at screen width 1024, left 900 gives 1075, which is too far, and becomes 1024
            // - 175 = 849.
            if (client.left < 0) {
                client.left = 0;
            } else if (static_cast<unsigned>(client.left + kOsdWidth) > static_cast<unsigned>(m_screenWidth)) {
                client.left = m_screenWidth - kOsdWidth;
            }
            if (client.top < 0) {
                client.top = 0;
            } else if (static_cast<unsigned>(client.top + kOsdHeight) > static_cast<unsigned>(m_screenHeight)) {
                client.top = m_screenHeight - kOsdHeight;
            }
        }
    }
    if (!m_overlay.IsShown()) return;
    // Only tries the lock, so the hook does not wait for a drawing in progress; a missed pass is
    // made up by a later one.
    const platform::LockGuard guard = platform::LockGuard::TryAcquire(m_lock);
    if (!guard.Holds()) return;
    // With no captured window or a failed query the status may be stale, so those cases hide the
    // box too.
    if (refreshed && (m_windowInfo.dwWindowStatus & WS_ACTIVECAPTION)) {
        m_overlay.SetPositionAndShow(m_windowInfo.rcClient.left + Settings().osdLeft,
                                     m_windowInfo.rcClient.top + Settings().osdTop);
    } else {
        m_overlay.Hide();
    }
}

void OsdDisplay::OnCbt(int code, WPARAM wParam, LPARAM lParam)
{
    if (!m_enabled) return;
    if (code == HCBT_MINMAX && reinterpret_cast<HWND>(wParam) == m_window) {
        const int show = LOWORD(lParam);
        if (show == SW_HIDE || show == SW_SHOWMINIMIZED || show == SW_MINIMIZE || show == SW_SHOWMINNOACTIVE ||
            show == SW_FORCEMINIMIZE) {
            Hide();
        }
    } else if (code == HCBT_ACTIVATE && reinterpret_cast<HWND>(wParam) != m_window) {
        // For HCBT_ACTIVATE, wParam is the window about to become active, so the box goes without
        // waiting for an idle pass.
        Hide();
    }
}

void PlayActivationSound(bool loggingActive)
{
    const std::string& sound = loggingActive ? Settings().activatedSound : Settings().deactivatedSound;
    if (sound.empty()) return;
    // An asynchronous sound plays on a thread of the sound library that can
    // outlive this library: keep the sound library loaded for the process.
    static const bool pinned = [] {
        HMODULE module = nullptr;
        return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, L"winmm.dll", &module) != FALSE;
    }();
    (void)pinned;
    // SND_NODEFAULT keeps a missing file silent instead of playing the system's default sound.
    PlaySoundA(sound.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}
