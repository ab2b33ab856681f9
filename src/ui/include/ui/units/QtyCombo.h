#pragma once
// A sorted drop-down of the quantities of a manager. Layouts create it as
// "CQtyCombo".

#include "core/units/Units.h"
#include "ui/controls/VxlComboBox.h"

class CQtyCombo : public CVxlComboBox {
public:
    CQtyCombo();

    IQuantity* GetQuantity() const { return m_quantity; }
    // Only a different quantity is selected.
    void SetQuantity(IQuantity* quantity);
    IQuantityMgr* GetQuantityMgr() const { return m_manager; }
    // Adds the manager's quantities (without removing any) when the window
    // exists; a manager set before that adds nothing.
    void SetQuantityMgr(IQuantityMgr* manager);

protected:
    void OnSelChange() override;

private:
    IQuantity* m_quantity = nullptr;      // not owned
    IQuantityMgr* m_manager = nullptr;    // not owned
};
