#include "core/units/UnitConverter.h"

// One pass over the array with the float rounding between the two steps, so
// the result equals a conversion to SI followed by one from SI.
void CUnitConverter::ConvertArray(float* values, uint32_t count)
{
    if (m_from == m_to) return;
    if (!m_from) {
        m_to->FromSIArray(values, count);
        return;
    }
    if (!m_to) {
        m_from->ToSIArray(values, count);
        return;
    }
    float fromScale = 0, fromOffset = 0, toScale = 0, toOffset = 0;
    m_from->GetConversion(&fromScale, &fromOffset);
    m_to->GetConversion(&toScale, &toOffset);
    for (uint32_t i = 0; i < count; ++i)
        values[i] = CUnit::FromSIWith(CUnit::ToSIWith(values[i], fromScale, fromOffset), toScale, toOffset);
}

float CUnitConverter::Convert(float value)
{
    if (m_from == m_to) return value;
    if (m_from) value = m_from->ToSIValue(value);
    if (m_to) value = m_to->FromSIValue(value);
    return value;
}
