#pragma once
// Fills a combo box with units: "name (display)", each item holding its unit.

#include "core/units/Units.h"
#include "ui/controls/VxlComboBox.h"

class CComboUnitBuilder : public IUnitsAction {
public:
    explicit CComboUnitBuilder(CVxlComboBox* combo) : m_combo(combo) {}
    virtual ~CComboUnitBuilder() = default;

    bool EnterQuantity(IQuantity*) override { return true; }
    bool LeaveQuantity(IQuantity*) override { return true; }
    bool VisitUnit(IUnit* unit) override;

private:
    CVxlComboBox* m_combo;   // not owned
};
