#pragma once
// A sorted drop-down of every unit of a quantity manager, "name (display)";
// disabled without a manager. Layouts create it as "CUnitsCombo".

#include "core/units/Units.h"
#include "ui/controls/VxlComboBox.h"

class CUnitsCombo : public CVxlComboBox {
public:
    CUnitsCombo();

    IUnit* GetUnit() const { return m_unit; }
    // Only a different unit is selected.
    void SetUnit(IUnit* unit);
    IQuantityMgr* GetQuantityMgr() const { return m_manager; }
    void SetQuantityMgr(IQuantityMgr* manager);

protected:
    void OnSelChange() override;

private:
    void RefreshEnabled() { m_enabled.Assign(m_manager != nullptr); }

    IUnit* m_unit = nullptr;              // not owned
    IQuantityMgr* m_manager = nullptr;    // not owned
};
