#pragma once
// A read-only text showing a unit, with a "..." button that opens the unit
// select dialog over the units of the quantity set. Both are enabled only
// while a unit is set. Layouts create it as "CUnitEditText".

#include "core/units/Units.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlEdit.h"
#include "ui/window/VxlPanel.h"

class CUnitEditText : public CVxlPanel {
public:
    CUnitEditText();

    IUnit* GetUnit() const { return m_unit; }
    void SetUnit(IUnit* unit);
    IQuantity* GetQuantity() const { return m_quantity; }
    // The units the select dialog offers.
    void SetQuantity(IQuantity* quantity);

    CVxlEdit* GetEdit() const { return m_edit; }
    CVxlButton* GetButton() const { return m_button; }

private:
    void RefreshEnabled();
    int OnButtonClicked(INT_PTR, INT_PTR, INT_PTR);

    IUnit* m_unit = nullptr;           // not owned
    IQuantity* m_quantity = nullptr;   // not owned
    CVxlEdit* m_edit;                  // owned as a child
    CVxlButton* m_button;              // owned as a child
};
