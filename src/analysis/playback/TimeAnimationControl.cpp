/*
 * Moves a cursor marker through the zoomed range in step with a clock. SetPlaying resets the
 * timing, and each Tick either waits for the frame period to pass or moves the cursor by the
 * elapsed time scaled by the rate, then publishes it through the cursor port. The range comes from
 * the zoom port and is cached by OnDataPortChanged, so Tick has nothing to animate until that port
 * has delivered a usable value.
 */
#include "analysis/playback/TimeAnimationControl.h"

#include <windows.h>

#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "display/ports/DataPort.h"

namespace {

constexpr int kPlaybackName = 11040;

// Milliseconds of the high-resolution performance counter; its frequency
// is read once.
class CPerformanceClock final : public IAnimationClock {
public:
    CPerformanceClock()
    {
        LARGE_INTEGER frequency{};
        // If the frequency cannot be read, the divisor stays 0 and Now reports failure. At
        // 10,000,000 counts a second it is 10,000, so a counter of 25,000 reads as 2 ms, the
        // fraction being cut off.
        if (::QueryPerformanceFrequency(&frequency)) m_perMillisecond = static_cast<double>(frequency.QuadPart) * 0.001;
    }
    bool Now(std::int64_t& milliseconds) override
    {
        LARGE_INTEGER counter{};
        if (m_perMillisecond <= 0 || !::QueryPerformanceCounter(&counter)) return false;
        milliseconds = static_cast<std::int64_t>(static_cast<double>(counter.QuadPart) / m_perMillisecond);
        return true;
    }
    void Sleep(int milliseconds) override { ::Sleep(static_cast<DWORD>(milliseconds)); }

private:
    double m_perMillisecond = 0;
};

IAnimationClock* PerformanceClock()
{
    // Trivially destructible storage: no destructor runs when the plug-in
    // unloads.
    alignas(CPerformanceClock) static unsigned char storage[sizeof(CPerformanceClock)];
    static CPerformanceClock* clock = new (storage) CPerformanceClock();
    return clock;
}

} // namespace

CTimeAnimationControl::CTimeAnimationControl()
    : m_clock(PerformanceClock()),
      m_cursor(AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Cursor", kMarkerPort))),
      m_zoom(AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Zoom", kRangePort)))
{
}

CTimeAnimationControl::~CTimeAnimationControl() = default;

tstring CTimeAnimationControl::GetDefaultNameFormat()
{
    tstring text;
    text.LoadFromResource(kPlaybackName);
    return text;
}

void CTimeAnimationControl::SetClock(IAnimationClock* clock)
{
    // Passing null goes back to the performance counter, so m_clock is never null.
    m_clock = clock ? clock : PerformanceClock();
}

void CTimeAnimationControl::SetPlaying(bool playing)
{
    if (playing == m_playing) return;
    m_playing = playing;
    if (playing) {
        std::int64_t now = 0;
        if (!m_clock->Now(now)) now = static_cast<std::int64_t>(::GetTickCount64());
        // Starting afresh from now keeps the time spent stopped from counting as elapsed in the
        // first Tick.
        m_lastTick = now;
        m_playStart = now;
        m_tickCount = 0;
    }
    StateChangedEvent.Fire(0, 0, 0);
}

void CTimeAnimationControl::SetRate(int rate)
{
    // A rate whose divisor is 0 is refused here because Tick divides by it without a further
    // check.
    if (rate == m_rate || AnimationRateDivisor(rate) == 0) return;
    m_rate = rate;
    StateChangedEvent.Fire(0, 0, 0);
}

bool CTimeAnimationControl::Tick(bool advance)
{
    std::int64_t now = 0;
    if (!m_clock->Now(now)) return true;
    const std::uint64_t elapsed = static_cast<std::uint64_t>(now - m_lastTick);
    if (elapsed < static_cast<std::uint64_t>(kFramePeriod)) {
        const int remaining = kFramePeriod - static_cast<int>(elapsed);
        // The sleep stops kSleepMargin short of the frame, since Sleep may overrun. As m_lastTick
        // is left alone, the elapsed time keeps growing until a later call reaches the full
        // period.
        if (remaining > kSleepMargin) m_clock->Sleep(remaining - kSleepMargin);
        return true;
    }
    auto* cursorPort = dynamic_cast<CDataPortT<CMarker>*>(m_cursor->GetPort());
    CMarker* cursor = nullptr;
    if (advance && m_zoomRange && cursorPort && cursorPort->GetValue(&cursor) && cursor) {
        double time = 0;
        cursor->GetAbsoluteTime(time);
        // Elapsed time is in milliseconds and marker time in microseconds, so a divisor of 1000 is
        // real time: 20 ms * 1000000 / 1000 moves the cursor by 20,000 microseconds.
        time += static_cast<double>(elapsed) * 1000000.0 / AnimationRateDivisor(m_rate);
        // Playback wraps to the zoom's start; the overshoot is dropped.
        if (time > GetEndTime()) time = GetStartTime();
        IControlContainer* container = GetContainer();
        if (!container || container->GetTimeDistanceMode() == 0) {
            cursor->SetAbsoluteTime(time);
        } else {
            float distance = 0;
            // If the time has no matching distance the cursor stays where it was, though it is
            // still published below.
            if (m_zoomRange->TimeToDistance(time, distance)) cursor->SetAbsoluteDistance(distance);
        }
        cursorPort->SetValue(nullptr, cursor);
    }
    // The frame is counted even when the cursor did not move, so advancing again later does not
    // jump over the idle time.
    m_lastTick = now;
    ++m_tickCount;
    return true;
}

double CTimeAnimationControl::GetStartTime()
{
    return m_zoomRange ? m_zoomRange->GetStartTime() : 0;
}

double CTimeAnimationControl::GetEndTime()
{
    return m_zoomRange ? m_zoomRange->GetEndTime() : 0;
}

CRange* CTimeAnimationControl::GetZoomRange()
{
    auto* port = dynamic_cast<CDataPortT<CRange>*>(m_zoom->GetPort());
    CRange* range = nullptr;
    if (!port || !port->GetValue(&range) || !range) return nullptr;
    CMarker* start = range->GetStartMarker();
    // A range whose start marker is missing or has no parent is treated as no range at all.
    return start && start->GetParent() ? range : nullptr;
}

void CTimeAnimationControl::OnDataPortChanged(void* sender, CDataPort* port, int flags)
{
    CControl::OnDataPortChanged(sender, port, flags);
    // An unbound or destroyed zoom port leaves no span to animate.
    if (!m_zoom->GetPort()) {
        // Tick and the time getters use this cached pointer, so it has to be dropped as soon as
        // the port is gone.
        m_zoomRange = nullptr;
        return;
    }
    if ((flags & kPortValueChanged) && port == m_zoom->GetPort()) m_zoomRange = GetZoomRange();
}
