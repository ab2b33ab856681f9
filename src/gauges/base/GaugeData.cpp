/*
 * Supplies a gauge with one range's channel values at the cursor and datum markers, plus their
 * difference, colours and texts. Setters and notifications drop cached data and raise flags;
 * fetching waits for Update, which has to run before the value getters have anything to return.
 * Data flows from the range to a channel found by name, then to a data array, then to the item at
 * a marker's time. A main object owns overlay objects for further ranges, hands them its pending
 * cursor and datum flags and updates them after itself.
 */
#include "gauges/GaugeData.h"
#include "interfaces/notify/SubjectTypes.h"

#include "core/chunks/ChunkReader.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/IDataArray.h"
#include "data/IDataItem.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "data/markers/RangeList.h"
#include "display/ports/DataPort.h"
#include "display/rangekey/RangeKey.h"
#include "gauges/Gauge.h"

namespace {

constexpr DWORD kNotifyDestroyedEvent = 0x4;
constexpr DWORD kRangeChanged = 0x4000;
// Joins 0x4 and 0x4000, the two range events that OnNotify acts on.
constexpr DWORD kRangeEvents = 0x4004;
// Contains both 0x4 and 0x10000, so subscribing with this mask also restores the data event that
// GetDataArray switches off during its fetch.
constexpr DWORD kChannelEvents = 0x10504;
constexpr DWORD kChannelDataEvent = 0x10000;
constexpr UINT kNotAvailable = 6400;

// Tries the float interface first and the integer one second. On failure value is 0, so callers
// must check the result to tell a missing reading from a real zero.
bool ItemValue(IDataItem* item, float& value)
{
    value = 0.0f;
    if (!item) return false;
    platform::ComPtr<IFloatDataItem> floats;
    if (SUCCEEDED(item->QueryInterface(__uuidof(IFloatDataItem), reinterpret_cast<void**>(&floats))) && floats) {
        float v = 0.0f;
        // An item that offers floats but holds no valid one fails here; the integer interface is
        // not tried as a substitute.
        if (!floats->IsValid() || !floats->GetValue(v)) return false;
        value = v;
        return true;
    }
    platform::ComPtr<IIntDataItem> ints;
    if (SUCCEEDED(item->QueryInterface(__uuidof(IIntDataItem), reinterpret_cast<void**>(&ints))) && ints) {
        int32_t v = 0;
        if (!ints->IsValid() || !ints->GetValue(v)) return false;
        // Integers beyond 24 bits may be rounded: 16777217 becomes 16777216.
        value = static_cast<float>(v);
        return true;
    }
    return false;
}

// A null item and an item that yields an empty string both end up as the "not available" resource
// text.
void ItemText(IDataItem* item, tstring& text)
{
    text.clear();
    if (item) item->ToString(0, text);
    if (text.empty()) text = LoadResourceString(kNotAvailable);
}

// Yields null for a missing reference and also for a port of another kind, because the cast is
// checked at run time. Callers then have no range key to ask.
CRLDataPort* RangeListPort(CDataPortRef* reference)
{
    return reference ? dynamic_cast<CRLDataPort*>(reference->GetPort()) : nullptr;
}

} // namespace

// ---- CGaugeData ----

CGaugeData::CGaugeData(CGauge* owner, CRange* range) : m_owner(owner)
{
    SetRange(range);
}

// Copies the name, owner, range and channel but not the fetched items. All flags are raised so
// that the next Update fetches them afresh, and the copy subscribes for itself because
// notifications go to an observer's own address.
CGaugeData::CGaugeData(const CGaugeData& other)
    : IObserver(other), m_channelName(other.m_channelName), m_owner(other.m_owner), m_flags(kGaugeDataAll),
      m_range(other.m_range), m_channel(other.m_channel)
{
    if (m_range) m_range->Subscribe(this, kRangeEvents);
    if (m_channel) m_channel->Subscribe(this, kChannelEvents);
}

CGaugeData::~CGaugeData()
{
    ReleaseData();
    ForgetChannel(true);
    if (m_range) m_range->Unsubscribe(this, 0);
}

void CGaugeData::Invalidate()
{
    if (m_owner) m_owner->Invalidate();
}

void CGaugeData::ReleaseData()
{
    m_array.Reset();
    m_cursorItem.Reset();
    m_datumItem.Reset();
}

// Pass false only when the channel is announcing its own destruction; in other cases the
// subscription must be withdrawn before the pointer is dropped.
void CGaugeData::ForgetChannel(bool unsubscribe)
{
    if (m_channel && unsubscribe) m_channel->Unsubscribe(this, 0);
    m_channel = nullptr;
}

void CGaugeData::OnNotify(ISubject* subject, DWORD events)
{
    // The type is tested before the pointers are compared, so a notice from a channel other than
    // the held one falls through and is ignored.
    if (subject->GetTypeId() == kChannelSubjectType && subject == static_cast<ISubject*>(m_channel)) {
        if (events & kNotifyDestroyedEvent) {
            ReleaseData();
            ForgetChannel(false);
            m_flags |= kGaugeDataChannel;
            Invalidate();
        }
        // Other channel events need no work at this level; CMainGaugeData reacts to them in its
        // override.
        return;
    }
    if (subject->GetTypeId() != kRangeSubjectType || subject != static_cast<ISubject*>(m_range)) return;
    if (events & kNotifyDestroyedEvent) {
        ReleaseData();
        // Cleared without unsubscribing, since the range is going away. A pointer left here would
        // later be used by SetRange or the destructor.
        m_range = nullptr;
        ForgetChannel(true);
        m_flags |= kGaugeDataChannel;
        Invalidate();
    } else if (events & kRangeChanged) {
        // The channel stays valid when the range merely changes, so just the two marker readings
        // are marked stale.
        m_flags |= kGaugeDataCursor | kGaugeDataDatum;
        if (m_owner) m_owner->AddUpdateFlags(kGaugeRangeContents);
        Invalidate();
    }
}

// The comparison ignores case, so going from "Speed" to "SPEED" counts as no change and keeps the
// old spelling.
void CGaugeData::SetChannelName(const tstring& name)
{
    if (_wcsicmp(name.c_str(), m_channelName.c_str()) == 0) return;
    m_channelName = name;
    ReleaseData();
    ForgetChannel(true);
    m_flags |= kGaugeDataChannel;
    Invalidate();
}

// Setting the same range again does nothing. Otherwise the channel is dropped too, because it was
// looked up in the old range.
void CGaugeData::SetRange(CRange* range)
{
    if (range == m_range) return;
    ReleaseData();
    ForgetChannel(true);
    if (m_range) m_range->Unsubscribe(this, 0);
    m_range = range;
    if (m_range) m_range->Subscribe(this, kRangeEvents);
    m_flags |= kGaugeDataChannel;
    Invalidate();
}

// Looks the channel up on first use and keeps a plain pointer, subscribing once at that moment.
// The destroyed event is what stops this pointer from dangling. A failed lookup is not remembered,
// so the next call searches again.
CChannel* CGaugeData::GetChannel()
{
    if (!m_channel && m_range && !m_channelName.empty()) {
        m_channel = m_range->FindChannel(m_channelName);
        if (m_channel) m_channel->Subscribe(this, kChannelEvents);
    }
    return m_channel;
}

CChannelDescriptor* CGaugeData::GetDescriptor()
{
    CChannel* channel = GetChannel();
    return channel ? channel->GetDescriptor() : nullptr;
}

// Returns a borrowed pointer, owned by m_array and valid until ReleaseData. Null means that there
// is no range or channel, or that the fetch failed; a later call then tries again.
IDataArray* CGaugeData::GetDataArray()
{
    if (m_array || !m_range) return m_array.Get();
    CChannel* channel = GetChannel();
    if (!channel) return nullptr;
    // The fetch may compute the channel; its own data notice is not ours.
    channel->Unsubscribe(this, kChannelDataEvent);
    IDataArray* fetched = nullptr;
    if (channel->GetDataArray(m_range, &fetched) == 0 && fetched) {
        IDataArray* inner = nullptr;
        // The fetched object is just a step towards the inner array. Attach takes over the inner
        // reference without adding one, and the outer reference is released straight after.
        if (fetched->GetDataArray(&inner) && inner) m_array.Attach(inner);
        fetched->Release();
    }
    // Reached whether or not the fetch worked; an early return above this line would leave the
    // observer without data events.
    channel->Subscribe(this, kChannelEvents);
    return m_array.Get();
}

// The marker is altered for the length of the call and gets its parent back even when the time
// can't be read. With a range starting at 100, a marker 5 after its parent reads as 105.
bool CGaugeData::GetMarkerTime(CMarker* marker, double& time)
{
    if (!m_range || !marker) return false;
    // The marker's offset from its own parent applies to this range's start.
    CMarker* parent = marker->GetParent();
    marker->SetParent(m_range->GetStartMarker());
    const bool ok = marker->GetAbsoluteTime(time);
    marker->SetParent(parent);
    return ok;
}

// Leaves in item either a fresh reading or nothing, so a value from an earlier time never survives
// a failure.
void CGaugeData::FetchValueAtMarker(CMarker* marker, platform::ComPtr<IDataItem>& item)
{
    IDataArray* array = GetDataArray();
    double time = 0.0;
    if (!array || !GetMarkerTime(marker, time)) {
        item.Reset();
        return;
    }
    CChannelDescriptor* descriptor = GetDescriptor();
    // Detach moves ownership of the previous item to raw, which is then passed in to the lookup.
    // From here each path must either release raw or attach it again.
    IDataItem* raw = item.Detach();
    if (!descriptor || !array->GetItemAtTime(time, &raw) || !raw) {
        if (raw) raw->Release();
        return;
    }
    item.Attach(raw);
    platform::ComPtr<INumericItem> numeric;
    if (SUCCEEDED(raw->QueryInterface(__uuidof(INumericItem), reinterpret_cast<void**>(&numeric))) && numeric) {
        // Formatting and unit are set on the item itself, so the number and text getters later
        // agree without converting anything.
        numeric->SetDecimalPlaces(descriptor->GetDisplayDPS());
        if (IUnit* unit = GetDisplayUnit()) numeric->ConvertToUnit(unit);
    }
}

// Needs an owner, since the markers come from it. Each flag is cleared once its part is done, so a
// second call without new flags fetches nothing.
void CGaugeData::Update()
{
    if (m_flags & kGaugeDataChannel) {
        ReleaseData();
        ForgetChannel(true);
        // A new channel makes both readings stale, so its flag is traded for the cursor and datum
        // flags handled just below.
        m_flags = (m_flags | kGaugeDataCursor | kGaugeDataDatum) & ~kGaugeDataChannel;
    }
    if (m_flags & kGaugeDataCursor) {
        FetchValueAtMarker(m_owner->GetCursorMarker(), m_cursorItem);
        m_flags &= ~kGaugeDataCursor;
    }
    if (m_flags & kGaugeDataDatum) {
        CDataPortRef* datum = m_owner->GetDatumRef();
        CDataPort* port = datum ? datum->GetPort() : nullptr;
        // With the datum port absent or disabled the item is emptied, which makes GetDatumValue
        // and GetDelta return false.
        if (port && port->IsEnabled())
            FetchValueAtMarker(m_owner->GetDatumMarker(), m_datumItem);
        else
            m_datumItem.Reset();
        m_flags &= ~kGaugeDataDatum;
    }
}

bool CGaugeData::GetColor(int slot, COLORREF& color)
{
    CRangeKeyItem* item = GetRangeKeyItem();
    if (!item) return false;
    color = item->GetColor(slot);
    return true;
}

bool CGaugeData::GetValue(float& value)
{
    return ItemValue(m_cursorItem.Get(), value);
}

bool CGaugeData::GetDatumValue(float& value)
{
    return ItemValue(m_datumItem.Get(), value);
}

// Computes cursor minus datum, so 7 at the cursor and 10 at the datum give -3. Both items must
// offer the same kind of number, float or integer; value is 0 on failure.
bool CGaugeData::GetDelta(float& value)
{
    value = 0.0f;
    IDataItem* cursor = m_cursorItem.Get();
    IDataItem* datum = m_datumItem.Get();
    if (!cursor || !datum) return false;
    platform::ComPtr<IFloatDataItem> fa, fb;
    cursor->QueryInterface(__uuidof(IFloatDataItem), reinterpret_cast<void**>(&fa));
    datum->QueryInterface(__uuidof(IFloatDataItem), reinterpret_cast<void**>(&fb));
    if (fa && fb) {
        float a = 0, b = 0;
        if (!fa->IsValid() || !fb->IsValid() || !fa->GetValue(a) || !fb->GetValue(b)) return false;
        value = a - b;
        return true;
    }
    platform::ComPtr<IIntDataItem> ia, ib;
    cursor->QueryInterface(__uuidof(IIntDataItem), reinterpret_cast<void**>(&ia));
    datum->QueryInterface(__uuidof(IIntDataItem), reinterpret_cast<void**>(&ib));
    if (!ia || !ib) return false;
    int32_t a = 0, b = 0;
    if (!ia->IsValid() || !ib->IsValid() || !ia->GetValue(a) || !ib->GetValue(b)) return false;
    // Widening to 64 bits first keeps the subtraction from overflowing: 2147483647 minus -1 is
    // 2147483648, which does not fit in 32 bits.
    value = static_cast<float>(static_cast<int64_t>(a) - b);
    return true;
}

void CGaugeData::GetValueText(tstring& text)
{
    ItemText(m_cursorItem.Get(), text);
}

void CGaugeData::GetDatumText(tstring& text)
{
    ItemText(m_datumItem.Get(), text);
}

void CGaugeData::GetDeltaText(tstring& text)
{
    float delta = 0.0f;
    if (!GetDelta(delta)) {
        text = LoadResourceString(kNotAvailable);
        return;
    }
    // Two places apply when the cursor item has no numeric interface, so 1.5 prints as "1.50". The
    // item can't be null here because GetDelta succeeded.
    int places = 2;
    platform::ComPtr<INumericItem> numeric;
    if (SUCCEEDED(m_cursorItem->QueryInterface(__uuidof(INumericItem), reinterpret_cast<void**>(&numeric))) && numeric)
        places = numeric->GetDecimalPlaces();
    text.Format(L"%.*f", places, static_cast<double>(delta));
}

void CGaugeData::GetRangeName(tstring& text)
{
    text = m_range ? m_range->GetName() : LoadResourceString(kNotAvailable);
}

// Falls back to the stored name while no channel is found, so the title still shows what was asked
// for.
void CGaugeData::GetChannelTitle(tstring& text, bool withUnit)
{
    CChannel* channel = GetChannel();
    text = channel ? channel->GetTitle(withUnit) : m_channelName;
}

// The descriptor's limits win if they differ. Equal limits, such as 0 and 0, span nothing, so the
// data's own minimum and maximum are used; if those can't be had, the equal limits are returned.
void CGaugeData::GetDisplayRange(float& min, float& max)
{
    min = max = 0.0f;
    CChannelDescriptor* descriptor = GetDescriptor();
    if (!descriptor) return;
    min = descriptor->GetDisplayMin();
    max = descriptor->GetDisplayMax();
    if (min != max) return;
    platform::ComPtr<IFloatDataArray> floats;
    IDataArray* array = GetDataArray();
    if (!array || FAILED(array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&floats))) || !floats)
        return;
    float lo = 0.0f, hi = 0.0f;
    if (!floats->GetMinMax(lo, hi)) return;
    // Without a unit the data limits pass through unconverted.
    if (IUnit* unit = floats->GetUnit()) {
        lo = unit->ToSI(lo);
        hi = unit->ToSI(hi);
    }
    min = lo;
    max = hi;
}

int CGaugeData::GetDecimalPlaces()
{
    CChannelDescriptor* descriptor = GetDescriptor();
    return descriptor ? descriptor->GetDisplayDPS() : 0;
}

// ---- CMainGaugeData ----

CMainGaugeData::CMainGaugeData(CGauge* owner) : CGaugeData(owner, owner ? owner->GetMainPortRange() : nullptr)
{
    AddFlags(kGaugeDataOverlays);
}

// Overlays are not copied, as they point to their own main object. The flag has the next Update
// build a new set.
CMainGaugeData::CMainGaugeData(const CMainGaugeData& other) : CGaugeData(other), m_visible(other.m_visible)
{
    AddFlags(kGaugeDataOverlays);
}

CMainGaugeData::~CMainGaugeData() = default;

void CMainGaugeData::OnNotify(ISubject* subject, DWORD events)
{
    // Must be worked out before the base call, which clears the held channel when it is destroyed
    // and would make this test fail.
    const bool fromChannel = subject->GetTypeId() == kChannelSubjectType && subject == static_cast<ISubject*>(HeldChannel());
    CGaugeData::OnNotify(subject, events);
    if (!fromChannel) return;
    if (m_owner) m_owner->AddUpdateFlags(kGaugeDataList);
    AddFlags(kGaugeDataChannel);
    Invalidate();
}

void CMainGaugeData::SetVisible(bool visible)
{
    if (visible == m_visible) return;
    m_visible = visible;
    AddFlags(kGaugeDataChannel);
    Invalidate();
}

void CMainGaugeData::Update()
{
    // Read before the base Update clears these bits; otherwise the overlays would miss a cursor or
    // datum move.
    const DWORD remembered = GetFlags() & (kGaugeDataCursor | kGaugeDataDatum);
    if (GetFlags() & kGaugeDataMainRange) {
        ReleaseData();
        SetRange(m_owner->GetMainPortRange());
        // The overlay list is rebuilt even if SetRange found the range unchanged.
        AddFlags(kGaugeDataOverlays);
        ClearFlags(kGaugeDataMainRange);
    }
    CGaugeData::Update();
    if (GetFlags() & kGaugeDataOverlays) {
        RebuildOverlays();
        ClearFlags(kGaugeDataOverlays);
    }
    for (auto& overlay : m_overlays) {
        overlay->AddFlags(remembered);
        overlay->Update();
    }
}

void CMainGaugeData::RebuildOverlays()
{
    // Destroying the old overlays also ends their subscriptions.
    m_overlays.clear();
    // The reference range comes first and does not depend on the test below, which governs just
    // the listed overlay ranges.
    if (CRange* reference = m_owner->GetReferenceRange())
        m_overlays.push_back(std::make_unique<COverlayGaugeData>(this, reference, true));
    if (!m_owner->QueryFlagB()) return;
    if (CRangeList* ranges = m_owner->GetOverlayRanges()) {
        for (CRange* range : *ranges) {
            if (range) m_overlays.push_back(std::make_unique<COverlayGaugeData>(this, range, false));
        }
    }
}

CRangeKeyItem* CMainGaugeData::GetRangeKeyItem()
{
    CRangeKeyItem* item = nullptr;
    if (CRLDataPort* port = RangeListPort(m_owner->GetMainRef())) port->GetRangeKeyItem(GetRange(), &item);
    return item;
}

// In single-colour mode the range key decides. If it has no item for this range, the channel's
// colour is used as in the normal mode.
bool CMainGaugeData::GetColor(int slot, COLORREF& color)
{
    if (m_owner->GetSingleColorForMain()) {
        if (CGaugeData::GetColor(slot, color)) return true;
    }
    CChannelDescriptor* descriptor = GetDescriptor();
    if (!descriptor) return false;
    color = m_owner->GetChannelColor(descriptor->GetDisplayColorIndex(), slot);
    return true;
}

IUnit* CMainGaugeData::GetDisplayUnit()
{
    CChannelDescriptor* descriptor = GetDescriptor();
    return descriptor ? descriptor->GetUnit() : nullptr;
}

// A value that can't be read leaves the current setting alone, and the result is true either way.
bool CMainGaugeData::Load(IChunkReader* reader)
{
    tstring id;
    if (reader->ReadTString("Id", id)) m_channelName = id;
    bool visible = true;
    if (reader->ReadBool("Visible", visible)) SetVisible(visible);
    return true;
}

void CMainGaugeData::Save(IChunkWriter* writer) const
{
    writer->WriteTString("Id", m_channelName);
    writer->WriteBool("Visible", m_visible);
}

// ---- COverlayGaugeData ----

COverlayGaugeData::COverlayGaugeData(CMainGaugeData* main, CRange* range, bool reference)
    : CGaugeData(main->GetOwner(), nullptr), m_main(main), m_reference(reference)
{
    SetChannelName(main->GetChannelName());
    SetRange(range);
}

CRangeKeyItem* COverlayGaugeData::GetRangeKeyItem()
{
    CGauge* gauge = GetOwner();
    CRangeKeyItem* item = nullptr;
    if (CRLDataPort* port = RangeListPort(m_reference ? gauge->GetReferenceRef() : gauge->GetOverlayRef()))
        port->GetRangeKeyItem(GetRange(), &item);
    return item;
}

// Unlike the main data there is no channel colour to fall back on, so without a range key item
// this returns false.
bool COverlayGaugeData::GetColor(int slot, COLORREF& color)
{
    return CGaugeData::GetColor(slot, color);
}
