#pragma once
// Converts between the times and distances of one log through its distance
// channel. The range "All" of a data source's main layer serves every marker
// of the source through its origin marker.

#include "core/tstring.h"

class CChannel;
class CMarker;
class IUnit;
struct IFloatDataArray;

class IDistanceProvider {
public:
    // A counted reference the caller releases; null when there is none.
    virtual IFloatDataArray* GetDistanceArray() = 0;
    virtual CMarker* GetOriginMarker() = 0;
    virtual bool TimeToDistance(double time, float& distance) = 0;
    virtual bool DistanceToTime(float distance, double& time) = 0;
    virtual bool GetDistanceUnit(tstring& unit) = 0;
    virtual int GetDistanceDecimals() = 0;
    virtual IUnit* GetDistanceUnits() = 0;
    virtual CChannel* GetDistanceChannel() = 0;
    virtual tstring GetDistanceChannelName() = 0;
    virtual void SetDistanceChannelName(const tstring& name) = 0;

protected:
    ~IDistanceProvider() = default;
};
