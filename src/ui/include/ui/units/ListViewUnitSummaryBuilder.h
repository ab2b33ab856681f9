#pragma once
// Inserts one row per unit at the end of a list view that keeps its rows
// itself: symbol, display text, name, scale and offset; the row's item data
// is the unit.

#include "core/units/Units.h"
#include "ui/controls/VxlListView.h"

class CListViewUnitSummaryBuilder : public IUnitsAction {
public:
    explicit CListViewUnitSummaryBuilder(CVxlListView* list) : m_list(list) {}
    virtual ~CListViewUnitSummaryBuilder() = default;

    bool EnterQuantity(IQuantity*) override { return true; }
    bool LeaveQuantity(IQuantity*) override { return true; }
    bool VisitUnit(IUnit* unit) override;

private:
    CVxlListView* m_list;   // not owned
};
