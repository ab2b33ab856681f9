#pragma once
// Lets the user pick one unit of a quantity from a list (name and display
// text); resizable, its placement kept under "UnitsSelectDialog".

#include "core/units/Units.h"
#include "ui/controls/VxlListView.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CUnitSelectDialog : public CVxlOkCancelDialog {
public:
    explicit CUnitSelectDialog(IQuantity* quantity);
    ~CUnitSelectDialog() override;

    // Before running: the unit shown selected. After OK: the unit chosen,
    // none when no row was selected.
    void SetChosenUnit(IUnit* unit) { m_chosen = unit; }
    IUnit* GetChosenUnit() const { return m_chosen; }

    bool OnInitDialog() override;
    void ApplyChanges() override;

    CVxlListView* GetUnitList() const { return m_list; }

private:
    int OnDoubleClick(INT_PTR, INT_PTR, INT_PTR);

    IUnit* m_chosen = nullptr;       // not owned
    IQuantity* m_quantity;           // not owned
    CVxlListViewItems m_items;       // owned
    CVxlListView* m_list;            // owned by the content panel
};
