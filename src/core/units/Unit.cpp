/*
 * Holds a unit's names and its linear conversion to and from SI. Matches decides whether a text
 * names the unit, and the array forms convert samples in place with the same scale and offset that
 * GetConversion hands out.
 */
#include "core/units/Unit.h"

#include <algorithm>

#include "core/TextConversion.h"

void CUnit::CAliasList::Remove(const std::string& alias)
{
    // Drops every entry that IsSameName equates with the alias, by the same test as Contains.
    std::erase_if(m_aliases, [&](const std::string& entry) { return IsSameName(entry, alias); });
}

bool CUnit::CAliasList::Contains(const std::string& alias) const
{
    return std::any_of(m_aliases.begin(), m_aliases.end(),
                       [&](const std::string& entry) { return IsSameName(entry, alias); });
}

CUnit::CUnit(const tstring& name, const std::string& symbol, const tstring& display)
    : m_name(name), m_symbol(symbol), m_display(display.empty() ? FromUtf8(symbol) : display)
{
}

void CUnit::GetConversion(float* scale, float* offset)
{
    if (scale) *scale = m_scale;
    if (offset) *offset = m_offset;
}

void CUnit::SetConversion(float scale, float offset)
{
    m_scale = scale;
    m_offset = offset;
}

CUnit::CAliasList& CUnit::GetAliases()
{
    // The list is created on first request; until then Matches copes with a null pointer.
    if (!m_aliases) m_aliases = std::make_unique<CAliasList>();
    return *m_aliases;
}

bool CUnit::Matches(const std::string& symbol) const
{
    // The unit's own symbol must be equal byte for byte, while aliases are compared through
    // IsSameName.
    return symbol == m_symbol || (m_aliases && m_aliases->Contains(symbol));
}

// The array forms run over whole channels: no call and no allocation per sample.
void CUnit::ToSIArray(float* values, uint32_t count)
{
    const double scale = m_scale;
    const double offset = m_offset;
    // The factors are doubles, but each result is stored back as a float.
    for (uint32_t i = 0; i < count; ++i) values[i] = ToSIWith(values[i], scale, offset);
}

void CUnit::FromSIArray(float* values, uint32_t count)
{
    const double scale = m_scale;
    const double offset = m_offset;
    for (uint32_t i = 0; i < count; ++i) values[i] = FromSIWith(values[i], scale, offset);
}
