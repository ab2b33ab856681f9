#pragma once
// A sorted drop-down of the units of one quantity; disabled without a
// quantity. Layouts create it as "CUnitCombo".

#include "core/units/Units.h"
#include "ui/controls/VxlComboBox.h"

class CUnitCombo : public CVxlComboBox {
public:
    CUnitCombo();

    IUnit* GetUnit() const { return m_unit; }
    // Selects the unit's item (no change when no item holds it).
    void SetUnit(IUnit* unit);
    IQuantity* GetQuantity() const { return m_quantity; }
    // Lists the quantity's units anew; the selection is not restored.
    void SetQuantity(IQuantity* quantity);

protected:
    void OnSelChange() override;

private:
    void RefreshEnabled() { m_enabled.Assign(m_quantity != nullptr); }

    IUnit* m_unit = nullptr;           // not owned
    IQuantity* m_quantity = nullptr;   // not owned
};
