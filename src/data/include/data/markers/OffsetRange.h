#pragma once
// A range whose ends are offset markers over two source markers, moved by a
// time or distance offset the range holds plus its group's distance offset.
// It owns its two offset markers, not the markers under them.

#include <memory>

#include "data/markers/Range.h"

class COffsetRange : public CRange {
public:
    static constexpr int kTimeMode = 1;
    static constexpr int kDistanceMode = 2;

    COffsetRange(CMarker* start, CMarker* end, const tstring& name);
    ~COffsetRange() override;

    double GetOffsetTime() override;
    float GetOffsetDistance() override;

    double GetTimeOffset() override { return m_mode == kTimeMode ? m_time : 0.0; }
    void SetTimeOffset(double offset) override;
    float GetDistanceOffset() override { return m_mode == kDistanceMode ? m_distance : 0.0f; }
    void SetDistanceOffset(float offset) override;
    float GetGroupOffset() override;
    void SetGroupOffset(float offset) override;
    void NotifyOffsetChanged() override;

    int GetOffsetMode() const { return m_mode; }

private:
    // Made in this order, the end first.
    std::unique_ptr<CMarker> m_ownEnd;
    std::unique_ptr<CMarker> m_ownStart;
    int m_mode = kTimeMode;
    double m_time = 0.0;
    float m_distance = 0.0f;
};
