/*
 * Shifts a range against its source markers by a time or a distance, whichever was set last. The
 * range owns two offset markers hung under the sources and is itself their provider, so a changed
 * offset moves them without touching the sources. The kind that was not set is derived at the
 * start marker's source position.
 */
#include "data/markers/OffsetRange.h"

#include <cmath>

#include "data/markers/RangeGroup.h"

namespace {

constexpr float kSameDistance = 0.0001f;
constexpr DWORD kOffsetChanged = 0x4000;

// Switches the origin's offsets off for the scope, so that offset markers
// sit on their source markers.
class OffsetsOff {
public:
    // Remembering the former state lets scopes nest. The origin must not be null.
    explicit OffsetsOff(COriginMarker* origin) : m_origin(origin), m_was(origin->EnableOffsets(false)) {}
    ~OffsetsOff() { m_origin->EnableOffsets(m_was); }

private:
    COriginMarker* m_origin;
    bool m_was;
};

// The conversion of the start marker's source position, made with the
// origin's offsets off; 0 when a position is unknown.
template <class Value, class Convert>
Value FromSourceStart(CMarker* start, Convert&& convert)
{
    COriginMarker* origin = start ? start->GetOriginMarker() : nullptr;
    if (!origin) return Value();
    OffsetsOff off(origin);
    double time = 0;
    float distance = 0;
    if (!start->GetAbsoluteTime(time) || !start->GetAbsoluteDistance(distance)) return Value();
    return convert(time, distance);
}

}  // namespace

// The base starts with null markers because the offset markers are members that do not exist yet.
COffsetRange::COffsetRange(CMarker* start, CMarker* end, const tstring& name)
    : CRange(nullptr, nullptr, name),
      m_ownEnd(end ? end->CreateOffsetChild(this) : nullptr),
      m_ownStart(start ? start->CreateOffsetChild(this) : nullptr)
{
    SetMarkers(m_ownStart.get(), m_ownEnd.get());
}

COffsetRange::~COffsetRange()
{
    // The markers go before the range tells its observers that it went.
    ReleaseMarkers();
    // These markers point back to this range as provider, so they must not outlive it.
    m_ownEnd.reset();
    m_ownStart.reset();
}

void COffsetRange::SetTimeOffset(double offset)
{
    bool changed = true;
    // A change of mode notifies even for an equal number, because the same value now means
    // something else.
    if (m_mode == kTimeMode) {
        changed = m_time != offset;
    } else {
        m_mode = kTimeMode;
    }
    m_time = offset;
    if (changed) NotifyOffsetChanged();
}

void COffsetRange::SetDistanceOffset(float offset)
{
    bool changed = true;
    if (m_mode == kDistanceMode) {
        // Smaller steps are ignored and the old value stays: 12.00005 after 12 changes nothing.
        changed = std::fabs(m_distance - offset) > kSameDistance;
    } else {
        m_mode = kDistanceMode;
    }
    if (!changed) return;
    m_distance = offset;
    NotifyOffsetChanged();
}

float COffsetRange::GetGroupOffset()
{
    return GetRangeGroup() ? GetRangeGroup()->GetOffset() : 0.0f;
}

void COffsetRange::SetGroupOffset(float offset)
{
    if (GetRangeGroup()) GetRangeGroup()->SetOffset(offset);
}

void COffsetRange::NotifyOffsetChanged()
{
    if (INotifier* notifier = PeekNotifier()) notifier->Notify(this, kOffsetChanged);
}

double COffsetRange::GetOffsetTime()
{
    if (m_mode == kTimeMode) return m_time;
    // If the start lies at distance 500 and time 20, and 510 is reached at 20.5, an offset of 10
    // yields 0.5. With offsets on, the start would already include the shift being computed.
    return FromSourceStart<double>(GetStartMarker(), [&](double time, float distance) {
        double moved = 0;
        return DistanceToTime(distance + m_distance, moved) ? moved - time : 0.0;
    });
}

float COffsetRange::GetOffsetDistance()
{
    if (m_mode == kDistanceMode) return m_distance;
    // The same in the other direction; a failed conversion yields 0.
    return FromSourceStart<float>(GetStartMarker(), [&](double time, float distance) {
        float moved = 0;
        return TimeToDistance(time + m_time, moved) ? moved - distance : 0.0f;
    });
}
