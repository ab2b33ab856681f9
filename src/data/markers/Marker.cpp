/*
 * Keeps positions in a tree of markers, where a stored time or distance is relative to the parent
 * and the flag word tells which of the two is stored. The other one is derived: the absolute value
 * is summed up the parents, converted by the origin's distance converter and made relative again.
 * Offset markers store no position; they shift their parent by what a provider supplies while the
 * origin's offsets are on. Saved positions form a stack, of which the side file receives the
 * oldest entry.
 */
#include "data/markers/Marker.h"

#include <libxml/tree.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/xml/XmlAttribute.h"
#include "data/DataLayer.h"
#include "data/IDistanceProvider.h"
#include "data/files/XMLImpExp.h"
#include "data/files/XmlDocument.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/OffsetProvider.h"
#include "data/markers/TimeText.h"

namespace {

constexpr int kElementVersion = 100;
constexpr float kNoDistanceOffset = 0.0001f;

tstring ReplaceAll(tstring text, const tstring& from, const tstring& to)
{
    // The search resumes behind the inserted text. Turning "\n" into "\r\n" would otherwise find
    // its own "\n" again and never end.
    for (size_t at = text.find(from); at != tstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The side file writes times and distances with six decimals ("%.6f", "%f").
std::string Fixed(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

}  // namespace

namespace {

// Incremented before use, so the first marker gets serial 1; being atomic, it gives distinct
// serials to markers made on different threads.
std::atomic<uint64_t> g_lastMarkerSerial{0};

}  // namespace

CMarker::CMarker(CMarker* parent, double time, float distance)
    : m_parent(parent), m_time(time), m_distance(distance), m_serial(++g_lastMarkerSerial)
{
}

CMarker::~CMarker() = default;

// Climbs the parents; this base version yields null at a marker without one, and then no
// conversion between time and distance is possible.
COriginMarker* CMarker::GetOriginMarker()
{
    return m_parent ? m_parent->GetOriginMarker() : nullptr;
}

IDistanceProvider* CMarker::GetDistanceConverter()
{
    COriginMarker* origin = GetOriginMarker();
    return origin ? origin->GetDistanceConverter() : nullptr;
}

bool CMarker::DistanceToTime(float distance, double& time)
{
    IDistanceProvider* converter = GetDistanceConverter();
    return converter && converter->DistanceToTime(distance, time);
}

bool CMarker::TimeToDistance(double time, float& distance)
{
    IDistanceProvider* converter = GetDistanceConverter();
    return converter && converter->TimeToDistance(time, distance);
}

// Gives the time relative to the parent. A derived time comes out of the conversion as absolute,
// so the parent's is taken off: a distance that converts to 130 under a parent at 100 gives 30.
bool CMarker::GetTime(double& time)
{
    if (HasTime()) {
        time = m_time;
        return true;
    }
    float distance = 0;
    if (!HasDistance() || !GetAbsoluteDistance(distance) || !DistanceToTime(distance, time)) return false;
    double parentTime = 0;
    if (m_parent && m_parent->GetAbsoluteTime(parentTime)) time -= parentTime;
    return true;
}

// Mirror of GetTime: a stored distance is returned as it is, a derived one is converted from the
// absolute time and then made relative to the parent.
bool CMarker::GetDistance(float& distance)
{
    if (HasDistance()) {
        distance = m_distance;
        return true;
    }
    double time = 0;
    if (!HasTime() || !GetAbsoluteTime(time) || !TimeToDistance(time, distance)) return false;
    float parentDistance = 0;
    if (m_parent && m_parent->GetAbsoluteDistance(parentDistance)) distance -= parentDistance;
    return true;
}

// A marker that holds neither a time nor a distance has no position; the two
// absolute conversions must not defer to each other without end.
bool CMarker::GetAbsoluteTime(double& time)
{
    // Stored times add up along the chain: 5 under a parent stored at 20, itself under an origin
    // at 0, gives 25. A parent whose time is unknown adds nothing, and the call still succeeds.
    if (HasTime()) {
        time = m_time;
        double parentTime = 0;
        if (m_parent && m_parent->GetAbsoluteTime(parentTime)) time += parentTime;
        return true;
    }
    float distance = 0;
    // The HasDistance test makes GetAbsoluteDistance take its stored branch, so it does not come
    // back here for the same marker.
    return HasDistance() && GetAbsoluteDistance(distance) && DistanceToTime(distance, time);
}

bool CMarker::GetAbsoluteDistance(float& distance)
{
    if (HasDistance()) {
        distance = m_distance;
        float parentDistance = 0;
        if (m_parent && m_parent->GetAbsoluteDistance(parentDistance)) distance += parentDistance;
        return true;
    }
    double time = 0;
    // HasTime guards this direction in the same way.
    return HasTime() && GetAbsoluteTime(time) && TimeToDistance(time, distance);
}

// The flags are saved too, because they tell which of the two numbers is the position. Each save
// adds an entry that one restore or one discard takes off again.
void CMarker::SavePosition()
{
    m_saved.push_back({m_time, m_distance, m_flags});
}

// Drops the newest entry and leaves the current position alone.
void CMarker::DiscardSavedPosition()
{
    if (!m_saved.empty()) m_saved.pop_back();
}

// Goes back to the newest entry and removes it; with nothing saved the marker stays as it is.
void CMarker::RestorePosition()
{
    if (m_saved.empty()) return;
    m_time = m_saved.back().time;
    m_distance = m_saved.back().distance;
    m_flags = m_saved.back().flags;
    m_saved.pop_back();
}

// The time is relative to this marker. SetTime is needed after construction because it also sets
// the flag that makes the time count. The caller owns the child, which belongs to no group yet.
std::unique_ptr<CMarker> CMarker::CreateChild(double time)
{
    auto child = std::make_unique<CMarker>(this, 0.0, 0.0f);
    child->SetTime(time);
    return child;
}

std::unique_ptr<CMarker> CMarker::CreateChildAtDistance(float distance)
{
    auto child = std::make_unique<CMarker>(this, 0.0, 0.0f);
    child->SetDistance(distance);
    return child;
}

// The caller owns the returned marker and must keep the provider alive as long as the marker uses
// it.
COffsetMarker* CMarker::CreateOffsetChild(IOffsetProvider* provider)
{
    return new COffsetMarker(this, provider);
}

// A marker does not count as its own descendant, since the walk starts at the parent.
bool CMarker::IsDescendantOf(const CMarker* marker) const
{
    for (const CMarker* up = m_parent; up; up = up->m_parent) {
        if (up == marker) return true;
    }
    return false;
}

// One adjustable marker anywhere up the chain is enough, whereas IsTrusted and IsEnabled need the
// flag on the whole chain.
bool CMarker::IsAdjustable() const
{
    for (const CMarker* marker = this; marker; marker = marker->m_parent) {
        if (marker->m_flags & kAdjustable) return true;
    }
    return false;
}

// Goes through absolute values, so the two markers may have different parents: 30 under a parent
// at 100 becomes 10 under a parent at 120. Returns false if there is no target or no stored
// position.
bool CMarker::CopyPositionTo(CMarker* other)
{
    if (!other) return false;
    bool copied = false;
    if (HasTime()) {
        double time = 0;
        GetAbsoluteTime(time);
        other->SetAbsoluteTime(time);
        copied = true;
    }
    if (HasDistance()) {
        float distance = 0;
        GetAbsoluteDistance(distance);
        other->SetAbsoluteDistance(distance);
        copied = true;
    }
    return copied;
}

// Takes the stored numbers without conversion, so they mean the same place only where both parents
// lie at the same position.
void CMarker::CopyStoredPositionFrom(const CMarker& other)
{
    if (other.HasTime()) SetTime(other.m_time);
    if (other.HasDistance()) SetDistance(other.m_distance);
}

void CMarker::CopyPositionFrom(CMarker* other)
{
    if (other) other->CopyPositionTo(this);
}

tstring CMarker::FormatTime(int code)
{
    double time = 0;
    return GetTime(time) ? FormatTimeValue(time, code) : tstring();
}

tstring CMarker::FormatDistance(int precision)
{
    float distance = 0;
    return GetDistance(distance) ? FormatFloatValue(distance, precision, false) : tstring();
}

tstring CMarker::FormatPosition(int code)
{
    // The code is a time format for a stored time, but the number of decimals for a stored
    // distance.
    return HasTime() ? FormatTime(code) : FormatDistance(code);
}

bool CMarker::SetTimeFromText(const tstring& text, int code)
{
    double time = 0;
    if (!ParseTimeValue(text, code, time)) return false;
    SetTime(time);
    return true;
}

bool CMarker::SetDistanceFromText(const tstring& text)
{
    float distance = 0;
    if (!ParseFloatValue(text, distance)) return false;
    SetDistance(distance);
    return true;
}

// The text is read as the kind the marker stores now, so typing a new position does not switch it
// between time and distance.
bool CMarker::SetPositionFromText(const tstring& text, int code)
{
    return HasTime() ? SetTimeFromText(text, code) : SetDistanceFromText(text);
}

// Only tests the text. A marker that stores both kinds accepts either form.
bool CMarker::IsValidPositionText(const tstring& text, int code) const
{
    double time = 0;
    float distance = 0;
    if (HasTime() && ParseTimeValue(text, code, time)) return true;
    return HasDistance() && ParseFloatValue(text, distance);
}

// An unknown parent distance counts as 0 here, while SetAbsoluteTime refuses to set anything in
// that case.
void CMarker::SetAbsoluteDistance(float distance)
{
    float parentDistance = 0;
    if (m_parent && m_parent->GetAbsoluteDistance(parentDistance)) distance -= parentDistance;
    SetDistance(distance);
}

void CMarker::Save(xmlNodePtr parent)
{
    xmlNodePtr element = AddXmlChild(parent, "Marker");
    if (!element) return;
    SetXmlAttribute(element, "Version", kElementVersion);
    SetXmlAttribute(element, "ClassName", m_className);
    SetXmlAttribute(element, "Name", m_name);
    SetXmlAttribute(element, "Flags", static_cast<int>(m_flags));
    // The file holds bare "\n" line ends; Load turns them back into "\r\n".
    SetXmlAttribute(element, "Comment", ReplaceAll(m_comment, L"\r\n", L"\n"));
    double time = 0;
    // Only stored values are written, not derived ones, and they are relative to the parent. The
    // flags written above must agree with them, because Load demands the attribute for each
    // position flag.
    if (HasTime() && GetTime(time)) SetXmlAttribute(element, "Time", Fixed(time));
    float distance = 0;
    if (HasDistance() && GetDistance(distance)) SetXmlAttribute(element, "Distance", Fixed(distance));
    // The origin is not named as parent: Load takes a missing Parent attribute to mean the layer's
    // origin.
    if (m_parent && m_parent != GetOriginMarker()) SetXmlAttribute(element, "Parent", m_parent->GetPath());
    if (!m_saved.empty()) {
        xmlNodePtr checkPoint = AddXmlChild(element, "CheckPoint");
        // Only the oldest saved position is written, the one from before the first of any nested
        // saves.
        SetXmlAttribute(checkPoint, "Time", Fixed(m_saved.front().time));
        SetXmlAttribute(checkPoint, "Distance", Fixed(m_saved.front().distance));
        SetXmlAttribute(checkPoint, "Flags", static_cast<int>(m_saved.front().flags));
    }
}

// All checks come before the first member is written, so an element that is refused leaves the
// marker unchanged.
bool CMarker::Load(xmlNodePtr element, CDataLayer* layer)
{
    if (!element || !XmlNodeNameEquals(element, "Marker")) return false;
    CXmlAttribute className(element, "ClassName");
    CXmlAttribute flagsText(element, "Flags");
    if (!className.IsPresent() || !flagsText.IsPresent()) return false;
    unsigned flags = static_cast<unsigned>(flagsText.GetInt(0));
    CXmlAttribute time(element, "Time");
    CXmlAttribute distance(element, "Distance");
    // A marker with neither a time nor a distance has no position at all.
    if (!(flags & (kTime | kDistance))) return false;
    if (((flags & kTime) && !time.IsPresent()) || ((flags & kDistance) && !distance.IsPresent())) return false;
    // A missing Version reads as 0 and so counts as older than 100. Such an element without the
    // trusted flag gets both trusted and adjustable; one that already has it keeps its flags.
    if (CXmlAttribute(element, "Version").GetInt(0) < kElementVersion && !(flags & kTrusted))
        flags |= kTrusted | kAdjustable;
    m_className = className.GetText();
    // With a Parent attribute m_parent keeps its present value, as the path is not resolved here.
    if (!CXmlAttribute(element, "Parent").IsPresent()) m_parent = layer ? layer->GetOriginMarker() : nullptr;
    CXmlAttribute name(element, "Name");
    if (name.IsPresent()) m_name = name.GetText();
    CXmlAttribute comment(element, "Comment");
    if (comment.IsPresent()) m_comment = ReplaceAll(comment.GetText(), L"\n", L"\r\n");
    m_time = time.GetDouble(0.0);
    m_distance = static_cast<float>(distance.GetDouble(0.0));
    m_flags = flags;
    // Text nodes between the elements are skipped, and so is a CheckPoint that lacks one of its
    // three attributes.
    for (xmlNodePtr child = element->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || !XmlNodeNameEquals(child, "CheckPoint")) continue;
        CXmlAttribute savedFlags(child, "Flags");
        CXmlAttribute savedTime(child, "Time");
        CXmlAttribute savedDistance(child, "Distance");
        if (!savedFlags.IsPresent() || !savedTime.IsPresent() || !savedDistance.IsPresent()) continue;
        m_saved.push_back({savedTime.GetDouble(0.0), static_cast<float>(savedDistance.GetDouble(0.0)),
                           static_cast<unsigned>(savedFlags.GetInt(0))});
    }
    m_channelBlock = layer ? layer->GetChannelBlock() : nullptr;
    return true;
}

// The nearest block up the chain wins, so a marker without its own uses that of an ancestor.
CChannelBlock* CMarker::GetChannelBlock() const
{
    for (const CMarker* marker = this; marker; marker = marker->m_parent) {
        if (marker->m_channelBlock) return marker->m_channelBlock;
    }
    return nullptr;
}

// Class C with name 1 gives "C[1]"; without a name it is just "C".
tstring CMarker::GetQualifiedName() const
{
    if (m_name.empty()) return m_className;
    return FormatString(L"%s[%s]", m_className.c_str(), m_name.c_str());
}

// A named group goes in front, so group G gives "G:C[1]", which FindMarkerByPath splits at the
// first colon.
tstring CMarker::GetPath() const
{
    if (!m_group || m_group->GetName().empty()) return GetQualifiedName();
    return m_group->GetName() + L":" + GetQualifiedName();
}

// A single untrusted ancestor makes the marker untrusted, as its position depends on theirs.
bool CMarker::IsTrusted() const
{
    for (const CMarker* marker = this; marker; marker = marker->m_parent) {
        if (!(marker->m_flags & kTrusted)) return false;
    }
    return true;
}

bool CMarker::IsEnabled() const
{
    for (const CMarker* marker = this; marker; marker = marker->m_parent) {
        if (!(marker->m_flags & kEnabled)) return false;
    }
    return true;
}

// Clearing the distance flag makes the distance a derived value from now on; the old number stays
// in m_distance but no longer counts.
void CMarker::SetTime(double time)
{
    m_time = time;
    m_flags = (m_flags | kTime) & ~kDistance;
}

void CMarker::SetDistance(float distance)
{
    m_distance = distance;
    m_flags = (m_flags | kDistance) & ~kTime;
}

// With both flags set neither value is converted, so the caller must pass a pair that belongs
// together, both relative to the parent.
void CMarker::SetTimeAndDistance(double time, float distance)
{
    m_time = time;
    m_distance = distance;
    m_flags |= kTime | kDistance;
}

// If the parent's time is unknown nothing changes and the result is false, so callers need to look
// at it.
bool CMarker::SetAbsoluteTime(double time)
{
    double parentTime = 0;
    if (m_parent && !m_parent->GetAbsoluteTime(parentTime)) return false;
    SetTime(time - parentTime);
    return true;
}

COriginMarker::COriginMarker() : CMarker(nullptr, 0.0, 0.0f)
{
    // The origin stores both kinds with the value 0, so a chain of times and a chain of distances
    // can both end here without a conversion.
    SetFlagWord(kTime | kDistance | kTrusted | kEnabled);
}

// Returns the former state so that a caller can put it back, as nested switches need.
bool COriginMarker::EnableOffsets(bool on)
{
    const bool previous = m_offsetsEnabled;
    m_offsetsEnabled = on;
    return previous;
}

COffsetMarker::COffsetMarker(CMarker* parent, IOffsetProvider* provider) : CMarker(parent, 0.0, 0.0f), m_provider(provider)
{
    if (parent) {
        SetName(parent->GetName());
        SetClassName(parent->GetClassName());
    }
    // Neither position flag is set, because the position is computed from the provider and the
    // parent at each call.
    SetFlagWord(kTrusted | kEnabled);
}

// Needs a provider and an origin whose offsets are on; otherwise both offsets read as 0 and the
// marker sits on its parent.
bool COffsetMarker::OffsetsApply()
{
    COriginMarker* origin = GetOriginMarker();
    return m_provider && origin && origin->AreOffsetsEnabled();
}

double COffsetMarker::GetTimeOffset()
{
    return OffsetsApply() ? m_provider->GetTotalTimeOffset() : 0.0;
}

float COffsetMarker::GetDistanceOffset()
{
    return OffsetsApply() ? m_provider->GetTotalDistanceOffset() : 0.0f;
}

// The value relative to the parent is the offset itself, so this succeeds even when the offset is
// 0.
bool COffsetMarker::GetTime(double& time)
{
    time = GetTimeOffset();
    return true;
}

bool COffsetMarker::GetDistance(float& distance)
{
    distance = GetDistanceOffset();
    return true;
}

// The distance offset is applied first, the time offset after the conversion. With the parent at
// distance 500, offsets of 10 and 2, and distance 510 reached at time 31, the result is 33.
bool COffsetMarker::GetAbsoluteTime(double& time)
{
    const double timeOffset = GetTimeOffset();
    const float distanceOffset = GetDistanceOffset();
    time = timeOffset;
    CMarker* parent = GetParent();
    if (!parent) return true;
    // A smaller distance offset counts as none, which avoids a conversion and lets the marker work
    // without distance data.
    if (std::fabs(distanceOffset) > kNoDistanceOffset) {
        float parentDistance = 0;
        if (!parent->GetAbsoluteDistance(parentDistance)) return true;
        double moved = 0;
        if (DistanceToTime(parentDistance + distanceOffset, moved)) {
            time = moved + timeOffset;
        } else if (parent->IsEndLimit()) {
            // An end limit pushed beyond the distance data stays at its parent's time, without the
            // time offset.
            double parentTime = 0;
            if (parent->GetAbsoluteTime(parentTime)) time = parentTime;
        }
        return true;
    }
    double parentTime = 0;
    if (parent->GetAbsoluteTime(parentTime)) time = parentTime + timeOffset;
    return true;
}

// Works the other way round: the time offset moves the parent's time, the result is converted, and
// the distance offset is added last. With no time offset the two distances are simply added.
bool COffsetMarker::GetAbsoluteDistance(float& distance)
{
    const double timeOffset = GetTimeOffset();
    const float distanceOffset = GetDistanceOffset();
    distance = distanceOffset;
    CMarker* parent = GetParent();
    if (!parent) return true;
    if (timeOffset == 0.0) {
        float parentDistance = 0;
        if (parent->GetAbsoluteDistance(parentDistance)) distance = parentDistance + distanceOffset;
        return true;
    }
    double parentTime = 0;
    if (!parent->GetAbsoluteTime(parentTime)) return true;
    float moved = 0;
    if (TimeToDistance(parentTime + timeOffset, moved)) {
        distance = moved + distanceOffset;
    } else if (parent->IsEndLimit()) {
        float parentDistance = 0;
        if (parent->GetAbsoluteDistance(parentDistance)) distance = parentDistance;
    }
    return true;
}

// Saved positions belong to the parent, the marker that really holds a position; the following
// methods pass the calls on likewise.
bool COffsetMarker::HasSavedPosition()
{
    return GetParent() && GetParent()->HasSavedPosition();
}

void COffsetMarker::SavePosition()
{
    if (GetParent()) GetParent()->SavePosition();
}

void COffsetMarker::DiscardSavedPosition()
{
    if (GetParent()) GetParent()->DiscardSavedPosition();
}

void COffsetMarker::RestorePosition()
{
    if (GetParent()) GetParent()->RestorePosition();
}
