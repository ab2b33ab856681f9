#pragma once
// Writes a quantity manager as the units file "units.xml".

#include "data/units/UnitsExporter.h"

class CUnitsXMLExporter : public CUnitsExporter {
public:
    const wchar_t* GetExtension() override { return L"xml"; }
    const wchar_t* GetFilterName() override { return L"XML Units File"; }
    // False when the document could not be made or the file not written.
    bool Export(const wchar_t* path) override;
    void SetQuantityMgr(IQuantityMgr* manager) override { m_source = manager; }

private:
    IQuantityMgr* m_source = nullptr;   // not owned
};
