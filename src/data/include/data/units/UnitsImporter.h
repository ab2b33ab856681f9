#pragma once
// A reader of one units file kind into a new quantity manager.

#include "core/units/Units.h"
#include "data/files/IImporter.h"

class CUnitsImporter : public IImporter {
public:
    // The manager the last successful import built, or null. The importer
    // does not own it: whoever asks for it takes it.
    virtual IQuantityMgr* GetQuantityMgr() = 0;
    virtual ~CUnitsImporter() = default;
};
