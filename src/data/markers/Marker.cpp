#include "data/markers/Marker.h"

#include "data/IDistanceProvider.h"
#include "data/markers/MarkerGroup.h"

CMarker::CMarker(CMarker* parent, double time, float distance) : m_parent(parent), m_time(time), m_distance(distance)
{
}

CMarker::~CMarker() = default;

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
    if (HasTime()) {
        time = m_time;
        double parentTime = 0;
        if (m_parent && m_parent->GetAbsoluteTime(parentTime)) time += parentTime;
        return true;
    }
    float distance = 0;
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
    return HasTime() && GetAbsoluteTime(time) && TimeToDistance(time, distance);
}

void CMarker::SavePosition()
{
    m_saved.push_back({m_time, m_distance, m_flags});
}

void CMarker::DiscardSavedPosition()
{
    if (!m_saved.empty()) m_saved.pop_back();
}

void CMarker::RestorePosition()
{
    if (m_saved.empty()) return;
    m_time = m_saved.back().time;
    m_distance = m_saved.back().distance;
    m_flags = m_saved.back().flags;
    m_saved.pop_back();
}

CMarker* CMarker::CreateChild(double time)
{
    auto* child = new CMarker(this, 0.0, 0.0f);
    child->SetTime(time);
    return child;
}

CChannelBlock* CMarker::GetChannelBlock() const
{
    for (const CMarker* marker = this; marker; marker = marker->m_parent) {
        if (marker->m_channelBlock) return marker->m_channelBlock;
    }
    return nullptr;
}

tstring CMarker::GetQualifiedName() const
{
    if (m_name.empty()) return m_className;
    return FormatString(L"%s[%s]", m_className.c_str(), m_name.c_str());
}

tstring CMarker::GetPath() const
{
    if (!m_group || m_group->GetName().empty()) return GetQualifiedName();
    return m_group->GetName() + L":" + GetQualifiedName();
}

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

void CMarker::SetTimeAndDistance(double time, float distance)
{
    m_time = time;
    m_distance = distance;
    m_flags |= kTime | kDistance;
}

bool CMarker::SetAbsoluteTime(double time)
{
    double parentTime = 0;
    if (m_parent && !m_parent->GetAbsoluteTime(parentTime)) return false;
    SetTime(time - parentTime);
    return true;
}

COriginMarker::COriginMarker() : CMarker(nullptr, 0.0, 0.0f)
{
    SetFlagWord(kTime | kDistance | kTrusted | kEnabled);
}

bool COriginMarker::EnableOffsets(bool on)
{
    const bool previous = m_offsetsEnabled;
    m_offsetsEnabled = on;
    return previous;
}
