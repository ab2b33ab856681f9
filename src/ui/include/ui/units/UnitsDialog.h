#pragma once
// Shows every quantity of a manager (left) and the units of the selected one
// with their conversions (right); resizable, its placement kept under
// "UnitsDialog". It changes nothing in the model.

#include "core/units/Units.h"
#include "ui/dialogs/VxlCloseDialog.h"
#include "ui/controls/VxlListView.h"

class CUnitsDialog : public CVxlCloseDialog {
public:
    static constexpr int kHelpId = 53;

    explicit CUnitsDialog(IQuantityMgr* manager);

    bool OnInitDialog() override;

    CVxlListView* GetQuantityList() const { return m_quantities; }
    CVxlListView* GetUnitList() const { return m_units; }

private:
    void FillQuantities();
    void ShowUnitsOfSelectedQuantity();
    int OnQuantityChanged(INT_PTR, INT_PTR, INT_PTR);

    IQuantityMgr* m_manager;      // not owned
    CVxlListView* m_quantities;   // owned by the splitter panel
    CVxlListView* m_units;        // owned by the splitter panel
};
