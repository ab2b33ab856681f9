#pragma once
// A writer of a quantity manager into one units file kind.

#include "core/units/Units.h"
#include "data/files/IExporter.h"

class CUnitsExporter : public IExporter {
public:
    // The manager the next Export writes; not owned.
    virtual void SetQuantityMgr(IQuantityMgr* manager) = 0;
    virtual ~CUnitsExporter() = default;
};
