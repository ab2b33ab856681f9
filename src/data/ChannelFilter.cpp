/*
 * Decides which channels pass, using small tests that can be combined into trees. Compound filters
 * own their parts and ask them in order, stopping as soon as the answer is known. The single tests
 * look at the channel's descriptor or its runtime type, and a null channel fails each of them.
 */
#include "data/ChannelFilter.h"

#include <algorithm>
#include <utility>

#include "core/OwnedList.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/ldfile/LogFileReader.h"
#include "res/DataStrings.h"

// Null is ignored, which keeps m_filters free of null entries for the Accepts loops. The returned
// pointer stays owned by this compound.
CChannelFilter* CCompoundChannelFilter::AddFilter(std::unique_ptr<CChannelFilter> filter)
{
    return filter ? m_filters.emplace_back(std::move(filter)).get() : nullptr;
}

std::unique_ptr<CChannelFilter> CCompoundChannelFilter::RemoveFilter(CChannelFilter* filter)
{
    return TakeOwned(m_filters, filter);
}

// Ownership of the old filters passes to the caller, so they live on until the returned vector is
// dropped.
std::vector<std::unique_ptr<CChannelFilter>> CCompoundChannelFilter::ClearFilters()
{
    return std::exchange(m_filters, {});
}

// The name has to be read here in the initialiser, because the body moves first away. Either
// filter may be null and is then left out.
CLogicalAndChannelFilter::CLogicalAndChannelFilter(std::unique_ptr<CChannelFilter> first,
                                                   std::unique_ptr<CChannelFilter> second)
    : CCompoundChannelFilter(first ? first->GetName() : tstring())
{
    AddFilter(std::move(first));
    AddFilter(std::move(second));
}

bool CLogicalAndChannelFilter::Accepts(CChannel* channel)
{
    // An empty list accepts every channel, since all_of is true for no elements.
    return std::all_of(m_filters.begin(), m_filters.end(), [channel](const auto& f) { return f->Accepts(channel); });
}

CLogicalOrChannelFilter::CLogicalOrChannelFilter(std::unique_ptr<CChannelFilter> first,
                                                 std::unique_ptr<CChannelFilter> second)
{
    AddFilter(std::move(first));
    AddFilter(std::move(second));
}

bool CLogicalOrChannelFilter::Accepts(CChannel* channel)
{
    // An empty list accepts nothing, the opposite of the AND case.
    return std::any_of(m_filters.begin(), m_filters.end(), [channel](const auto& f) { return f->Accepts(channel); });
}

CUnitChannelFilter::CUnitChannelFilter(IUnit* unit) : m_unit(unit)
{
    if (m_unit) m_name.FormatResource(IDS_FILTERED_BY_UNIT, m_unit->GetName().c_str());
}

bool CUnitChannelFilter::Accepts(CChannel* channel)
{
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    IUnit* unit = descriptor ? descriptor->GetUnit() : nullptr;
    // Units match by object identity, so two separate unit objects with equal names do not match.
    // Testing unit first also keeps a filter built on null from accepting channels that have no
    // unit.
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
    // dynamic_cast of a null pointer yields null, so no separate check is needed.
    return dynamic_cast<vxlver0::CLogFileReader::CMeasuredChannel*>(channel) != nullptr;
}
