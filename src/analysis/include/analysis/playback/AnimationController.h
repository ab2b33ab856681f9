#pragma once
// What the session's playback talks to: the time animation, or a component
// that plays on its own clock (a video), whichever the profile made active.

// Rate indexes run 0 ("0.1x") to 9 ("100x"); 3 is real time.
constexpr int kAnimationRateCount = 10;
constexpr int kAnimationRealTimeRate = 3;
// The label of rate i is the string kAnimationRateLabelFirst + i.
constexpr int kAnimationRateLabelFirst = 12990;

// Log microseconds per elapsed real millisecond are 1,000,000 / divisor:
// the rate times real time. Zero for an index outside the table.
inline int AnimationRateDivisor(int rate)
{
    constexpr int kDivisors[kAnimationRateCount] = {10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10};
    return rate >= 0 && rate < kAnimationRateCount ? kDivisors[rate] : 0;
}

class IAnimationController {
public:
    virtual bool IsPlaying() = 0;
    virtual void SetPlaying(bool playing) = 0;
    virtual int GetRate() = 0;
    virtual void SetRate(int rate) = 0;
    // One step of the animation clock; with advance false it keeps time
    // without moving the cursor. True asks the caller to tick again.
    virtual bool Tick(bool advance) = 0;
    // The animated span, absolute microseconds.
    virtual double GetStartTime() = 0;
    virtual double GetEndTime() = 0;

protected:
    ~IAnimationController() = default;
};
