#pragma once
// Builds the elements of the units file while it walks a quantity manager:
// one "Quantity" with its "Units" per quantity, one "Unit" per unit.

#include <libxml/tree.h>

#include "core/units/Units.h"
#include "data/files/XMLImpExp.h"

class CUnitsXMLExportVisitor : public IUnitsAction, public CXMLImpExp {
public:
    // The document element receives the quantities.
    explicit CUnitsXMLExportVisitor(xmlNodePtr root) { Push(root); }

    bool EnterQuantity(IQuantity* quantity) override;
    bool LeaveQuantity(IQuantity* quantity) override;
    bool VisitUnit(IUnit* unit) override;
};
