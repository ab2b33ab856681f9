#pragma once
// Fills a combo box with quantities by name, each item holding its quantity.

#include "core/units/Units.h"
#include "ui/controls/VxlComboBox.h"

class CComboQtyBuilder : public IUnitsAction {
public:
    explicit CComboQtyBuilder(CVxlComboBox* combo) : m_combo(combo) {}
    virtual ~CComboQtyBuilder() = default;

    bool EnterQuantity(IQuantity* quantity) override;
    bool LeaveQuantity(IQuantity*) override { return true; }
    bool VisitUnit(IUnit*) override { return true; }

private:
    CVxlComboBox* m_combo;   // not owned
};
