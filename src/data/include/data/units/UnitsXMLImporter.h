#pragma once
// Reads the units file "units.xml": quantities with their SI texts, and their
// units with conversions and further symbols. Invalid quantities and units
// are skipped; only a file that cannot be parsed fails.

#include <libxml/tree.h>

#include "data/units/UnitsImporter.h"

class CUnitsXMLImporter : public CUnitsImporter {
public:
    const wchar_t* GetExtension() override { return L"xml"; }
    const wchar_t* GetFilterName() override { return L"XML Units File"; }
    bool Import(const wchar_t* path) override;
    IQuantityMgr* GetQuantityMgr() override { return m_result; }

private:
    void ReadQuantity(IQuantityMgr* manager, xmlNodePtr element);
    void ReadUnits(IQuantity* quantity, xmlNodePtr parent);
    void ReadUnit(IQuantity* quantity, xmlNodePtr element);

    IQuantityMgr* m_result = nullptr;   // not owned
};
