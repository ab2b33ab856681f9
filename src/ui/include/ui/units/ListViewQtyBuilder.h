#pragma once
// Inserts one row per quantity (its name) at the end of a list view that
// keeps its rows itself; the row's item data is the quantity.

#include "core/units/Units.h"
#include "ui/controls/VxlListView.h"

class CListViewQtyBuilder : public IUnitsAction {
public:
    explicit CListViewQtyBuilder(CVxlListView* list) : m_list(list) {}
    virtual ~CListViewQtyBuilder() = default;

    bool EnterQuantity(IQuantity* quantity) override;
    bool LeaveQuantity(IQuantity*) override { return true; }
    bool VisitUnit(IUnit*) override { return true; }

private:
    CVxlListView* m_list;   // not owned
};
