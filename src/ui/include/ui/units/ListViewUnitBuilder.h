#pragma once
// Appends one list row per unit (name, display text) holding its unit, for a
// list view's own rows.

#include "core/units/Units.h"
#include "ui/controls/VxlListViewDataSource.h"

class CListViewUnitBuilder : public IUnitsAction {
public:
    explicit CListViewUnitBuilder(CVxlListViewItems* items) : m_items(items) {}
    virtual ~CListViewUnitBuilder() = default;

    bool EnterQuantity(IQuantity*) override { return true; }
    bool LeaveQuantity(IQuantity*) override { return true; }
    bool VisitUnit(IUnit* unit) override;

private:
    CVxlListViewItems* m_items;   // not owned
};
