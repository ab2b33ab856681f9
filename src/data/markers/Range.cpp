#include "data/markers/Range.h"

#include <cmath>

#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/IDataArray.h"
#include "data/markers/Marker.h"

namespace {

constexpr float kSameDistance = 0.0001f;

}  // namespace

CRange::CRange(CMarker* start, CMarker* end, const tstring& name) : m_start(start), m_end(end), m_name(name)
{
    if (start && end && start->IsTrusted() && end->IsTrusted()) m_flags |= kTrusted;
}

CRange::~CRange()
{
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    ReleaseNotifier(m_notifier);
}

INotifier* CRange::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

CDataLayer* CRange::GetDataLayer() const
{
    CChannelBlock* block = m_start ? m_start->GetChannelBlock() : nullptr;
    return block ? block->GetLayer() : nullptr;
}

CDataSource* CRange::GetDataSource() const
{
    CDataLayer* layer = GetDataLayer();
    return layer ? layer->GetDataSource() : nullptr;
}

tstring CRange::GetDisplayName() const
{
    if (m_ownerName.empty()) return m_name;
    return FormatString(L"%s, %s", m_name.c_str(), m_ownerName.c_str());
}

double CRange::GetStartTime() const
{
    double time = 0;
    return m_start && m_start->GetAbsoluteTime(time) ? time : 0.0;
}

double CRange::GetEndTime() const
{
    double time = 0;
    return m_end && m_end->GetAbsoluteTime(time) ? time : 0.0;
}

float CRange::GetStartDistance() const
{
    float distance = 0;
    return m_start && m_start->GetAbsoluteDistance(distance) ? distance : 0.0f;
}

float CRange::GetEndDistance() const
{
    float distance = 0;
    return m_end && m_end->GetAbsoluteDistance(distance) ? distance : 0.0f;
}

CChannel* CRange::FindChannel(const tstring& name) const
{
    CDataLayer* layer = GetDataLayer();
    if (!layer) return nullptr;
    CQualifiedName id;
    id.SetW(name);
    return layer->FindChannel(id);
}

CChannel* CRange::GetDistanceChannel()
{
    return FindChannel(m_distanceChannelName);
}

IFloatDataArray* CRange::GetDistanceArray()
{
    return GetFloatDataArray(GetDistanceChannel(), this);
}

bool CRange::TimeToDistance(double time, float& distance)
{
    IFloatDataArray* array = GetDistanceArray();
    if (!array) return false;
    bool found = array->GetValueAtTime(time, distance);
    // Outside the data: the last valid sample.
    for (uint32_t i = array->GetCount(); !found && i > 0; --i) found = array->GetValue(i - 1, distance);
    array->Release();
    return found;
}

bool CRange::DistanceToTime(float distance, double& time)
{
    IFloatDataArray* array = GetDistanceArray();
    if (!array) return false;
    float* values = nullptr;
    uint32_t count = 0;
    array->GetBuffer(&values, nullptr, &count);
    bool found = false;
    if (values && count > 0 && distance >= values[0]) {
        // The distance channel is taken to be non-decreasing.
        uint32_t lo = 0;
        uint32_t hi = count - 1;
        while (lo < hi) {
            uint32_t mid = (lo + hi) / 2;
            if (std::fabs(values[mid] - distance) < kSameDistance) {
                while (mid + 1 < hi && std::fabs(values[mid + 1] - distance) < kSameDistance) ++mid;
                lo = hi = mid;
                break;
            }
            if (values[mid] > distance) {
                hi = mid > lo ? mid - 1 : lo;
            } else {
                lo = mid + 1;
            }
        }
        time = array->GetSampleTime(lo);
        found = true;
    }
    array->SetModified(values, 0);
    array->Release();
    return found;
}

bool CRange::GetDistanceUnit(tstring& unit)
{
    CChannel* channel = GetDistanceChannel();
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    if (!descriptor) return false;
    unit = FromUtf8(descriptor->GetDisplayUnitName());
    return true;
}

int CRange::GetDistanceDecimals()
{
    CChannel* channel = GetDistanceChannel();
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    return descriptor ? descriptor->GetDisplayDPS() : 2;
}

IUnit* CRange::GetDistanceUnits()
{
    CChannel* channel = GetDistanceChannel();
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    return descriptor ? descriptor->GetUnit() : nullptr;
}
