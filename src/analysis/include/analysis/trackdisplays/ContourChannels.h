#pragma once
// Contour channels colour a track map's track line by one channel's value:
// along a range, each stretch takes the colour of the band that holds the
// value there. A main channel keeps its own settings and band axis; a
// reference channel shares the main one's settings but follows another
// range. Any change is told to observers with 256.

#include <string>
#include <vector>

#include "core/notifier/Notifier.h"
#include "interfaces/notify/SubjectTypes.h"

class CChannel;
class CChannelDescriptor;
class CDelvarTrackProfile;
class CManagedBandAxis;
class CRange;
class CTrackMap;
class CTrackPosGraph;
class IChunkReader;
class IChunkWriter;
struct IFloatDataArray;

constexpr DWORD kContourChanged = 256;

class CTrackRptContourChanBase : public CSubject, public IObserver {
public:
    ~CTrackRptContourChanBase() override;

    int GetTypeId() override { return kContourChannelTypeId; }
    INotifier* GetNotifier() override;
    void OnNotify(ISubject* subject, DWORD events) override;

    virtual CTrackPosGraph* GetOwner() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual const std::string& GetChannelName() const = 0;
    virtual CManagedBandAxis* GetBandAxis() const = 0;
    virtual int GetScaleMode() const = 0;
    virtual void OnChannelResolved() {}

    CRange* GetRange() const { return m_range; }
    void SetRange(CRange* range);
    void CopyRangeFrom(const CTrackRptContourChanBase& other) { SetRange(other.GetRange()); }
    // Forgets the data; the band scale is worked out again before use.
    void ResetScale();
    CChannel* GetChannel();
    CChannelDescriptor* GetDescriptor();
    // The data over the range, with the band axis scaled to it.
    IFloatDataArray* GetScaledData();
    CManagedBandAxis* GetScaledBandAxis();
    bool IsActive();
    // The channel's display range, else its extent over the range's group
    // (flags: 1 and 2 from data, 4 and 8 from the display range).
    bool GetDataRange(float& min, float& max, int& flags);
    bool GetGroupDataRange(bool trustedOnly, float& min, float& max);

    // While one contour is built.
    void BeginDraw();
    void EndDraw();
    IFloatDataArray* GetDrawData() const { return m_drawData; }
    int GetFirstSample() const { return m_firstSample; }
    int GetLastSample() const { return m_lastSample; }
    void UpdateColorKey(CTrackMap* map, const std::string& contour);

protected:
    CTrackRptContourChanBase() = default;
    void Changed(DWORD events = kContourChanged);
    void ReleaseChannel();

private:
    INotifier* m_notifier = nullptr;
    CRange* m_range = nullptr;         // observed
    CChannel* m_channel = nullptr;     // observed, cached
    IFloatDataArray* m_data = nullptr;   // one reference
    float m_dataMin = 0.0f;
    float m_dataMax = 0.0f;
    bool m_scaleDirty = true;
    IFloatDataArray* m_drawData = nullptr;   // one reference while drawing
    int m_firstSample = 0;
    int m_lastSample = -1;
};

class CTrackRptMainChan : public CTrackRptContourChanBase {
public:
    explicit CTrackRptMainChan(CTrackPosGraph* owner);
    ~CTrackRptMainChan() override;

    CTrackPosGraph* GetOwner() const override { return m_owner; }
    bool IsEnabled() const override { return m_enabled; }
    const std::string& GetChannelName() const override { return m_channelName; }
    CManagedBandAxis* GetBandAxis() const override { return m_axis; }
    int GetScaleMode() const override { return m_scaleMode; }

    void SetEnabled(bool enabled);
    // Compared without regard to case.
    void SetChannelName(const std::string& name);
    void SetScaleMode(int mode);
    const std::string& GetUnits() const { return m_units; }
    void SetUnits(const std::string& units);
    int GetUnitsMode() const { return m_unitsMode; }
    void SetUnitsMode(int mode);
    // Ownership passes.
    void SetBandAxis(CManagedBandAxis* axis);
    void CopyFrom(CTrackRptMainChan& other);
    // Spreads the bands again over the channel's range.
    void ResetBands();

    bool Load(IChunkReader* reader);
    void Save(IChunkWriter* ownerChunk);

private:
    CTrackPosGraph* m_owner;   // not owned
    std::string m_channelName;
    CManagedBandAxis* m_axis = nullptr;   // owned, observed
    bool m_enabled = true;
    int m_scaleMode = 0;
    std::string m_units;
    int m_unitsMode = 0;
};

class CTrackRptRefChan : public CTrackRptContourChanBase {
public:
    explicit CTrackRptRefChan(CTrackRptMainChan* main) : m_main(main) {}
    ~CTrackRptRefChan() override;

    CTrackPosGraph* GetOwner() const override { return m_main->GetOwner(); }
    bool IsEnabled() const override { return m_main->IsEnabled(); }
    const std::string& GetChannelName() const override { return m_main->GetChannelName(); }
    CManagedBandAxis* GetBandAxis() const override { return m_main->GetBandAxis(); }
    int GetScaleMode() const override { return m_main->GetScaleMode(); }

private:
    CTrackRptMainChan* m_main;   // not owned
};

using CContourChanList = std::vector<CTrackRptContourChanBase*>;

// Binds a report channel (contour or note) to a range without telling its
// observers: its owner rebuilds the map once for all of them.
template <class Channel>
void BindQuietly(Channel* channel, CRange* range)
{
    INotifier* notifier = channel->GetNotifier();
    const bool enabled = notifier->IsEnabled();
    notifier->Enable(false);
    channel->SetRange(range);
    notifier->Enable(enabled);
}

// Draws the channels' colours over the range into the map's contour; at
// each moment the first channel whose value lies in a visible band decides.
// False when no channel is active (the caller then draws the track plain).
bool BuildContours(const CContourChanList& channels, CDelvarTrackProfile* profile, CRange* range, CTrackMap* map,
                   const std::string& contour, int contourIndex, bool withKeys);
