#pragma once
// The unit operations of items and arrays: display text, same-quantity test
// and value conversion between two units of one quantity.

#include "core/tstring.h"

class IUnit;
class IUnitConverter;

// The unit's display text; empty without a unit.
tstring UnitDisplayText(IUnit* unit);
// Both units exist and belong to one quantity.
bool HaveSameQuantity(IUnit* a, IUnit* b);

class CUnitValueConverter {
public:
    // Both units must belong to one quantity.
    CUnitValueConverter(IUnit* from, IUnit* to);
    ~CUnitValueConverter();
    CUnitValueConverter(const CUnitValueConverter&) = delete;
    CUnitValueConverter& operator=(const CUnitValueConverter&) = delete;

    bool IsValid() const { return m_converter != nullptr; }
    float Convert(float value) const;

private:
    IUnitConverter* m_converter = nullptr;   // owned
};
