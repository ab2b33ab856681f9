#pragma once
// What an offset marker asks of the range that owns it: a time or distance
// offset of its own plus a distance offset shared by the range's group.

class IOffsetProvider {
public:
    virtual double GetTimeOffset() = 0;
    virtual void SetTimeOffset(double offset) = 0;
    virtual float GetDistanceOffset() = 0;
    virtual void SetDistanceOffset(float offset) = 0;
    virtual float GetGroupOffset() = 0;
    virtual void SetGroupOffset(float offset) = 0;
    virtual double GetTotalTimeOffset() = 0;
    virtual float GetTotalDistanceOffset() = 0;
    virtual void NotifyOffsetChanged() = 0;

protected:
    ~IOffsetProvider() = default;
};
