#include "data/ChannelFilter.h"

#include <algorithm>

#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/ldfile/LogFileReader.h"
#include "res/DataStrings.h"

CCompoundChannelFilter::~CCompoundChannelFilter()
{
    for (CChannelFilter* filter : m_filters) delete filter;
}

void CCompoundChannelFilter::AddFilter(CChannelFilter* filter)
{
    m_filters.push_back(filter);
}

void CCompoundChannelFilter::RemoveFilter(CChannelFilter* filter)
{
    m_filters.erase(std::remove(m_filters.begin(), m_filters.end(), filter), m_filters.end());
}

CLogicalAndChannelFilter::CLogicalAndChannelFilter(CChannelFilter* first, CChannelFilter* second)
    : CCompoundChannelFilter(first ? first->GetName() : tstring())
{
    if (first) AddFilter(first);
    if (second) AddFilter(second);
}

bool CLogicalAndChannelFilter::Accepts(CChannel* channel)
{
    return std::all_of(m_filters.begin(), m_filters.end(), [channel](CChannelFilter* f) { return f->Accepts(channel); });
}

CLogicalOrChannelFilter::CLogicalOrChannelFilter(CChannelFilter* first, CChannelFilter* second)
{
    if (first) AddFilter(first);
    if (second) AddFilter(second);
}

bool CLogicalOrChannelFilter::Accepts(CChannel* channel)
{
    return std::any_of(m_filters.begin(), m_filters.end(), [channel](CChannelFilter* f) { return f->Accepts(channel); });
}

CUnitChannelFilter::CUnitChannelFilter(IUnit* unit) : m_unit(unit)
{
    if (m_unit) m_name.FormatResource(IDS_FILTERED_BY_UNIT, m_unit->GetName().c_str());
}

bool CUnitChannelFilter::Accepts(CChannel* channel)
{
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    IUnit* unit = descriptor ? descriptor->GetUnit() : nullptr;
    return unit && unit == m_unit;
}

CQuantityChannelFilter::CQuantityChannelFilter(IQuantity* quantity) : m_quantity(quantity)
{
    if (m_quantity) m_name.FormatResource(IDS_FILTERED_BY_QUANTITY, m_quantity->GetName().c_str());
}

bool CQuantityChannelFilter::Accepts(CChannel* channel)
{
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    IQuantity* quantity = descriptor ? descriptor->GetQuantity() : nullptr;
    return quantity && quantity == m_quantity;
}

bool CDetailsFilter::Accepts(CChannel* channel)
{
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    return descriptor && descriptor->GetDataTypeName() == kStringTypeName;
}

bool CMeasuredChannelFilter::Accepts(CChannel* channel)
{
    return dynamic_cast<vxlver0::CLogFileReader::CMeasuredChannel*>(channel) != nullptr;
}
