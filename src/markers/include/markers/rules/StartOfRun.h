#pragma once
// Start-of-run detectors of drag racing. They place no markers: they keep
// the absolute time they found for the run insertion to read.

#include "core/tstring.h"
#include "markers/rules/MarkerRule.h"

// The lowest point on the way back from the highest peak of a sustained
// movement (more than half a second above a tenth of the channel's maximum)
// to the standstill before it.
class CAutoDetectSOR : public CMarkerRule {
public:
    explicit CAutoDetectSOR(const tstring& name);

    // 1 with the start time found, else 0 (the start time is kept).
    int Apply(CMarkerBlock* block) override;
    void SetChannelName(const tstring& name) { m_channelName = name; }
    // Searches only between the two times (either order).
    void SetLimits(bool limited, double first, double second);
    double GetStartTime() const { return m_startTime; }

private:
    tstring m_channelName = L"Vehicle Speed";
    double m_startTime = 0.0;
    bool m_limited = false;
    double m_firstLimit = 0.0;
    double m_secondLimit = 0.0;
};

// The first sample at which the channel is above 0.
class CEdgeDetectSOR : public CMarkerRule {
public:
    explicit CEdgeDetectSOR(const tstring& name) : CMarkerRule(name) {}

    int Apply(CMarkerBlock* block) override;
    void SetChannelName(const tstring& name) { m_channelName = name; }
    double GetStartTime() const { return m_startTime; }

private:
    tstring m_channelName;
    double m_startTime = 0.0;
};
