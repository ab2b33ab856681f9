#pragma once
// The session's time animation: an invisible component that moves the
// "Cursor" marker through the "Zoom" range in scaled real time, one frame
// of about 33 ms per tick, so that everything bound to the cursor follows.

#include <cstdint>

#include "analysis/playback/AnimationController.h"
#include "display/controls/Control.h"
#include "ui/window/Event.h"

class CDataPortRef;
class CRange;

// The clock the animation keeps time by, in milliseconds; tests put their
// own in place of the performance counter.
class IAnimationClock {
public:
    // False when the clock cannot be read (no performance counter).
    virtual bool Now(std::int64_t& milliseconds) = 0;
    virtual void Sleep(int milliseconds) = 0;

protected:
    ~IAnimationClock() = default;
};

class CTimeAnimationControl : public CControl, public IAnimationController {
public:
    // Frames of 1000 / 30 ms, whole milliseconds.
    static constexpr int kFramePeriod = 1000 / 30;
    // A tick that comes early sleeps the rest of the frame less this.
    static constexpr int kSleepMargin = 10;

    CTimeAnimationControl();
    ~CTimeAnimationControl() override;

    // IControl
    const char* GetTypeName() override { return "Vexlo.TimeAnimationController"; }
    tstring GetTypeDisplayName() override { return tstring(); }
    tstring GetDefaultNameFormat() override;
    void OnDataPortChanged(void* sender, CDataPort* port, int flags) override;

    // IAnimationController
    bool IsPlaying() override { return m_playing; }
    void SetPlaying(bool playing) override;
    int GetRate() override { return m_rate; }
    // An index outside 0..9 is refused.
    void SetRate(int rate) override;
    bool Tick(bool advance) override;
    double GetStartTime() override;
    double GetEndTime() override;

    // The zoom port's range when its start marker has a parent; none
    // otherwise.
    CRange* GetZoomRange();
    std::int64_t GetTickCount() const { return m_tickCount; }
    // Null puts the performance counter back; the clock is not owned.
    void SetClock(IAnimationClock* clock);

    // Fired (0, 0, 0) on every change of the playing state and the rate.
    CEvent StateChangedEvent;

private:
    IAnimationClock* m_clock;        // not owned
    bool m_playing = false;
    int m_rate = kAnimationRealTimeRate;
    // 64-bit milliseconds: a 32-bit count wraps after 24.8 days of uptime.
    std::int64_t m_lastTick = 0;
    std::int64_t m_playStart = 0;
    std::int64_t m_tickCount = 0;
    CDataPortRef* m_cursor;          // owned by the base's reference list
    CDataPortRef* m_zoom;            // owned by the base's reference list
    CRange* m_zoomRange = nullptr;   // not owned
};
