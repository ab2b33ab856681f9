/*
 * Converts values between two units of one quantity. If a unit is missing or the quantities
 * differ, no converter is created and Convert returns its input unchanged.
 */
#include "data/UnitValueConverter.h"

#include "core/units/Units.h"

tstring UnitDisplayText(IUnit* unit)
{
    return unit ? tstring(unit->GetDisplay()) : tstring();
}

bool HaveSameQuantity(IUnit* a, IUnit* b)
{
    // Two units that both lack a quantity do not match.
    return a && b && a->GetQuantity() && a->GetQuantity() == b->GetQuantity();
}

CUnitValueConverter::CUnitValueConverter(IUnit* from, IUnit* to)
{
    if (!HaveSameQuantity(from, to)) return;
    from->GetQuantity()->CreateConverter(from->GetSymbol(), to->GetSymbol(), &m_converter);
}

CUnitValueConverter::~CUnitValueConverter()
{
    if (m_converter) m_converter->Release();
}

float CUnitValueConverter::Convert(float value) const
{
    return m_converter ? m_converter->Convert(value) : value;
}
