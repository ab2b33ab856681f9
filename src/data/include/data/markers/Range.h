#pragma once
// The stretch of one log between a start and an end marker. A range also
// converts between times and distances through its distance channel; the
// range "All" of a data layer serves the markers of its data source.

#include "core/notifier/Notifier.h"
#include "interfaces/notify/SubjectTypes.h"
#include <vector>

#include "core/tstring.h"
#include "data/IDistanceProvider.h"
#include "data/markers/Marker.h"
#include "data/markers/OffsetProvider.h"

class CChannel;
class CChannelDescriptor;
struct IDataArray;
class CDataLayer;
class CDataSource;
class CMarker;
class CRangeGroup;

class CRange : public IDistanceProvider, public IOffsetProvider, public CSubject {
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
    // Null until someone subscribed.
    INotifier* PeekNotifier() const { return m_notifier; }

    CMarker* GetStartMarker() const { return m_start; }
    CMarker* GetEndMarker() const { return m_end; }
    // Forgets both markers (a range that owns them still frees them when it
    // goes): a range whose group is being emptied reads as having no
    // position, since the markers it hangs from may go before it does.
    void ReleaseMarkers() { SetMarkers(nullptr, nullptr); }
    // The offset of an offset range, in time or in distance; 0 for a plain range.
    virtual double GetOffsetTime() { return 0.0; }
    virtual float GetOffsetDistance() { return 0.0f; }

    // IOffsetProvider: a plain range has no offsets of its own.
    double GetTimeOffset() override { return 0.0; }
    void SetTimeOffset(double) override {}
    float GetDistanceOffset() override { return 0.0f; }
    void SetDistanceOffset(float) override {}
    float GetGroupOffset() override { return 0.0f; }
    void SetGroupOffset(float) override {}
    double GetTotalTimeOffset() override { return GetTimeOffset(); }
    float GetTotalDistanceOffset() override { return GetDistanceOffset() + GetGroupOffset(); }
    void NotifyOffsetChanged() override {}
    // The layer of the start marker's channel block; null without one.
    CDataLayer* GetDataLayer() const;
    CDataSource* GetDataSource() const;
    CRangeGroup* GetRangeGroup() const { return m_group; }
    void SetRangeGroup(CRangeGroup* group) { m_group = group; }

    const tstring& GetName() const { return m_name; }
    void SetName(const tstring& name) { m_name = name; }
    const tstring& GetOwnerName() const { return m_ownerName; }
    void SetOwnerName(const tstring& name) { m_ownerName = name; }
    const tstring& GetLabel() const { return m_label; }
    void SetLabel(const tstring& label) { m_label = label; }
    const tstring& GetOwnerLabel() const { return m_ownerLabel; }
    void SetOwnerLabel(const tstring& label) { m_ownerLabel = label; }
    // The name, or "%s, %s" of name and owner name.
    tstring GetDisplayName() const;
    // The name (or the label), followed by ", " and the owner label when set.
    tstring GetLabelText(bool useName) const;
    // The neighbours in the range's group; null at the ends and without group.
    CRange* GetPreviousRange() const;
    CRange* GetNextRange() const;

    unsigned GetFlags() const { return m_flags; }
    void SetFlags(unsigned bits) { m_flags |= bits; }
    void ClearFlags(unsigned bits) { m_flags &= ~bits; }
    void SetFlagWord(unsigned flags) { m_flags = flags; }
    bool IsEnabled() const { return (m_flags & kEnabled) != 0; }
    bool IsTrusted() const { return (m_flags & kTrusted) != 0; }

    // Absolute times (microseconds) of the markers; 0 when unknown.
    double GetStartTime() const;
    double GetEndTime() const;
    bool GetStartTimeChecked(double& time) const { return m_start && m_start->GetAbsoluteTime(time); }
    bool GetEndTimeChecked(double& time) const { return m_end && m_end->GetAbsoluteTime(time); }
    double GetDuration() const { return GetEndTime() - GetStartTime(); }
    float GetStartDistance() const;
    float GetEndDistance() const;
    float GetLength() const { return GetEndDistance() - GetStartDistance(); }
    // "1:23.456" and "%.2f" texts of the duration and the length.
    tstring FormatDuration() const;
    tstring FormatLength() const;
    // Start time <= the marker's absolute time < end time.
    bool ContainsMarker(CMarker* marker) const;
    // Both markers have a saved position; the others act on both, start first.
    bool HaveSavedPositions() const;
    void SavePositions();
    void DiscardSavedPositions();
    void RestorePositions();
    // Mode 1: ranges inside this range's span; 2: ranges across one of its
    // ends; 4: ranges covering it (times rounded to milliseconds). The count,
    // and the lists that are given.
    int FindOverlappingRanges(const std::vector<CRange*>& ranges, int mode, std::vector<CRange*>* all,
                              std::vector<CRange*>* partial, std::vector<CRange*>* covering) const;
    // The descriptor of that channel name in the range's data layer; null
    // without one.
    CChannelDescriptor* FindChannelDescriptor(const tstring& name) const;
    // The channel's data over this range: -1 without the channel, else the
    // channel's own result (0 for success).
    int GetChannelData(const tstring& name, IDataArray** data);
    // The unit of the distance channel's data over the range.
    bool GetDistanceArrayUnit(IUnit** unit);
    // FindOverlappingRanges (mode | 4) over the ranges of the group of that
    // name in the same range block; 0 when either is missing.
    int FindOverlappingRangesInGroup(const tstring& groupName, int mode, std::vector<CRange*>* all) const;
    // The channel of that name in the range's data layer; null without one.
    CChannel* FindChannel(const tstring& name) const;

protected:
    // For ranges that build their markers before they know them.
    void SetMarkers(CMarker* start, CMarker* end);

private:
    CMarker* m_start;          // not owned by a plain range
    CMarker* m_end;
    tstring m_name;
    tstring m_ownerName;
    tstring m_label;
    tstring m_ownerLabel;
    CRangeGroup* m_group = nullptr;   // not owned
    unsigned m_flags = kEnabled;
    tstring m_distanceChannelName = L"Corr Dist";
    INotifier* m_notifier = nullptr;  // owned
};

// A time in microseconds as overlaps compare it: whole milliseconds, rounded.
double OverlapMilliseconds(double microseconds);
// How a range from s to e overlaps the span from spanStart to spanEnd (all
// in overlap milliseconds): the mode's bits that apply (1 inside, 2 partly
// inside, 4 covering), 0 for none.
int OverlapKind(double spanStart, double spanEnd, double s, double e, int mode);
// The ranges of the list that overlap the span from start to end (in
// microseconds, compared in whole milliseconds) in the ways the mode selects.
int ClassifyOverlaps(double start, double end, const std::vector<CRange*>& ranges, int mode,
                     std::vector<CRange*>* all, std::vector<CRange*>* partial, std::vector<CRange*>* covering);
