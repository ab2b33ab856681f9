/*
 * Splits the work of a gauge's value source between an abstract base and two concrete kinds. The
 * base holds the range, the channel, the data array and one fetched item each for cursor and
 * datum, and gathers pending work as bits in a single flags word. The main kind owns its overlays
 * in a list, while each overlay keeps a plain pointer back and asks its main for visibility and
 * display unit. An overlay is therefore usable only while its main lives.
 */
#pragma once
// The value sources of a gauge: one channel over one range, read at the
// worksheet's cursor and datum. A main gauge data serves the Main range and
// owns one overlay per Reference and Overlay range, read at the cursor's
// offset from each range's start. Notices only mark pending work; Update,
// run before a paint, fetches what is marked.
#include <windows.h>

#include <memory>
#include <vector>

#include "core/tstring.h"
#include "interfaces/notify/Subject.h"
#include "platform/com/ComPtr.h"

class CChannel;
class CChannelDescriptor;
class CGauge;
class CMarker;
class CRange;
class CRangeKeyItem;
class IChunkReader;
class IChunkWriter;
class IUnit;
struct IDataArray;
struct IDataItem;

// Pending work of a gauge data.
constexpr DWORD kGaugeDataCursor = 0x1;
constexpr DWORD kGaugeDataMainRange = 0x2;
constexpr DWORD kGaugeDataDatum = 0x4;
constexpr DWORD kGaugeDataChannel = 0x8;
constexpr DWORD kGaugeDataOverlays = 0x10;
// The OR of the five bits above: 1 + 2 + 4 + 8 + 16 = 31 = 0x1F. A further bit must be added here
// too, or marking everything would miss it.
constexpr DWORD kGaugeDataAll = 0x1F;

class COverlayGaugeData;

class CGaugeData : public IObserver {
public:
    CGaugeData(CGauge* owner, CRange* range);
    virtual ~CGaugeData();
    // With assignment deleted and the copy constructors not public, Clone is the way for outside
    // code to copy a gauge data.
    CGaugeData& operator=(const CGaugeData&) = delete;

    void OnNotify(ISubject* subject, DWORD events) override;
    virtual std::unique_ptr<CGaugeData> Clone() const = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void Update();
    virtual CRangeKeyItem* GetRangeKeyItem() = 0;
    // Null means this kind has no overlays at all; a main returns its list, which may be empty, so
    // callers test for both.
    virtual const std::vector<std::unique_ptr<COverlayGaugeData>>* GetOverlays() const { return nullptr; }
    virtual bool GetColor(int slot, COLORREF& color);
    virtual IUnit* GetDisplayUnit() = 0;
    // Reading nothing counts as success, so a kind with no saved form of its own, such as an
    // overlay, does not fail a load.
    virtual bool Load(IChunkReader*) { return true; }
    virtual void Save(IChunkWriter*) const {}
    virtual bool GetMarkerTime(CMarker* marker, double& time);

    // Marks accumulate and repeats merge: 0x1 then 0x8 gives 0x9, and clearing 0x1 leaves 0x8
    // pending.
    void AddFlags(DWORD bits) { m_flags |= bits; }
    void ClearFlags(DWORD bits) { m_flags &= ~bits; }
    DWORD GetFlags() const { return m_flags; }
    CGauge* GetOwner() const { return m_owner; }

    const tstring& GetChannelName() const { return m_channelName; }
    void SetChannelName(const tstring& name);
    CRange* GetRange() const { return m_range; }
    void SetRange(CRange* range);
    CChannel* GetChannel();
    CChannelDescriptor* GetDescriptor();
    IDataArray* GetDataArray();

    bool GetValue(float& value);
    bool GetDatumValue(float& value);
    bool GetDelta(float& value);
    void GetValueText(tstring& text);
    void GetDatumText(tstring& text);
    void GetDeltaText(tstring& text);
    void GetRangeName(tstring& text);
    void GetChannelTitle(tstring& text, bool withUnit);
    void GetDisplayRange(float& min, float& max);
    int GetDecimalPlaces();

protected:
    CGaugeData(const CGaugeData& other);
    void ReleaseData();
    void ForgetChannel(bool unsubscribe);
    void Invalidate();
    CChannel* HeldChannel() const { return m_channel; }

    tstring m_channelName;
    CGauge* m_owner;   // not owned

private:
    void FetchValueAtMarker(CMarker* marker, platform::ComPtr<IDataItem>& item);

    DWORD m_flags = 0;
    CRange* m_range = nullptr;       // not owned, observed
    CChannel* m_channel = nullptr;   // not owned, observed
    platform::ComPtr<IDataArray> m_array;
    platform::ComPtr<IDataItem> m_cursorItem;
    platform::ComPtr<IDataItem> m_datumItem;
};

class CMainGaugeData : public CGaugeData {
public:
    explicit CMainGaugeData(CGauge* owner);
    ~CMainGaugeData() override;

    void OnNotify(ISubject* subject, DWORD events) override;
    // Uses plain new because std::make_unique cannot reach the private copy constructor.
    std::unique_ptr<CGaugeData> Clone() const override { return std::unique_ptr<CGaugeData>(new CMainGaugeData(*this)); }
    bool IsVisible() const override { return m_visible; }
    void SetVisible(bool visible) override;
    void Update() override;
    CRangeKeyItem* GetRangeKeyItem() override;
    const std::vector<std::unique_ptr<COverlayGaugeData>>* GetOverlays() const override { return &m_overlays; }
    bool GetColor(int slot, COLORREF& color) override;
    IUnit* GetDisplayUnit() override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) const override;

    // The first overlay (the reference when there is one), or null.
    COverlayGaugeData* GetFirstOverlay() const { return m_overlays.empty() ? nullptr : m_overlays.front().get(); }

private:
    // Cannot be defaulted, since a vector of unique_ptr has no copy; the overlays need explicit
    // handling.
    CMainGaugeData(const CMainGaugeData& other);
    void RebuildOverlays();

    bool m_visible = true;
    std::vector<std::unique_ptr<COverlayGaugeData>> m_overlays;
};

class COverlayGaugeData : public CGaugeData {
public:
    COverlayGaugeData(CMainGaugeData* main, CRange* range, bool reference);

    std::unique_ptr<CGaugeData> Clone() const override { return std::unique_ptr<CGaugeData>(new COverlayGaugeData(*this)); }
    bool IsVisible() const override { return m_main->IsVisible(); }
    // Visibility is shared, so hiding one overlay hides the main and its other overlays as well.
    void SetVisible(bool visible) override { m_main->SetVisible(visible); }
    CRangeKeyItem* GetRangeKeyItem() override;
    bool GetColor(int slot, COLORREF& color) override;
    IUnit* GetDisplayUnit() override { return m_main->GetDisplayUnit(); }
    bool IsReference() const { return m_reference; }

private:
    // Copies the back pointer as it stands: a clone refers to the same main as its source.
    COverlayGaugeData(const COverlayGaugeData& other) = default;

    // Must not be null, as the inline methods above dereference it unchecked.
    CMainGaugeData* m_main;   // not owned
    bool m_reference;
};
