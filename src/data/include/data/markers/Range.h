#pragma once
// The stretch of one log between a start and an end marker. A range also
// converts between times and distances through its distance channel; the
// range "All" of a data layer serves the markers of its data source.

#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "data/IDistanceProvider.h"

class CChannel;
class CDataLayer;
class CDataSource;
class CMarker;
class CRangeGroup;

constexpr int kRangeSubjectType = 47;

class CRange : public IDistanceProvider, public CSubject {
public:
    static constexpr unsigned kEnabled = 0x100;
    static constexpr unsigned kTrusted = 0x200;

    // Enabled; trusted when both markers are.
    CRange(CMarker* start, CMarker* end, const tstring& name);
    virtual ~CRange();
    CRange(const CRange&) = delete;
    CRange& operator=(const CRange&) = delete;

    // IDistanceProvider, through the distance channel (initially "Corr Dist").
    IFloatDataArray* GetDistanceArray() override;
    CMarker* GetOriginMarker() override { return m_start; }
    bool TimeToDistance(double time, float& distance) override;
    bool DistanceToTime(float distance, double& time) override;
    bool GetDistanceUnit(tstring& unit) override;
    int GetDistanceDecimals() override;
    IUnit* GetDistanceUnits() override;
    CChannel* GetDistanceChannel() override;
    tstring GetDistanceChannelName() override { return m_distanceChannelName; }
    void SetDistanceChannelName(const tstring& name) override { m_distanceChannelName = name; }

    int GetTypeId() override { return kRangeSubjectType; }
    INotifier* GetNotifier() override;

    CMarker* GetStartMarker() const { return m_start; }
    CMarker* GetEndMarker() const { return m_end; }
    // The layer of the start marker's channel block; null without one.
    CDataLayer* GetDataLayer() const;
    CDataSource* GetDataSource() const;
    CRangeGroup* GetRangeGroup() const { return m_group; }
    void SetRangeGroup(CRangeGroup* group) { m_group = group; }

    const tstring& GetName() const { return m_name; }
    void SetName(const tstring& name) { m_name = name; }
    const tstring& GetOwnerName() const { return m_ownerName; }
    void SetOwnerName(const tstring& name) { m_ownerName = name; }
    // The name, or "%s, %s" of name and owner name.
    tstring GetDisplayName() const;

    unsigned GetFlags() const { return m_flags; }
    void SetFlags(unsigned bits) { m_flags |= bits; }
    void ClearFlags(unsigned bits) { m_flags &= ~bits; }
    bool IsEnabled() const { return (m_flags & kEnabled) != 0; }
    bool IsTrusted() const { return (m_flags & kTrusted) != 0; }

    // Absolute times (microseconds) of the markers; 0 when unknown.
    double GetStartTime() const;
    double GetEndTime() const;
    double GetDuration() const { return GetEndTime() - GetStartTime(); }
    float GetStartDistance() const;
    float GetEndDistance() const;
    float GetLength() const { return GetEndDistance() - GetStartDistance(); }
    // The channel of that name in the range's data layer; null without one.
    CChannel* FindChannel(const tstring& name) const;

private:
    CMarker* m_start;          // not owned
    CMarker* m_end;            // not owned
    tstring m_name;
    tstring m_ownerName;
    CRangeGroup* m_group = nullptr;   // not owned
    unsigned m_flags = kEnabled;
    tstring m_distanceChannelName = L"Corr Dist";
    INotifier* m_notifier = nullptr;  // owned
};
