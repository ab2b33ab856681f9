#pragma once
// The readers and writers of units files, found by file extension. One
// registry per deliverable lives from InitialiseUnits to FinaliseUnits.

#include <memory>
#include <vector>

#include "data/units/UnitsExporter.h"
#include "data/units/UnitsImporter.h"

class CUnitsFileRegistry {
public:
    // Holds the XML importer and exporter.
    CUnitsFileRegistry();

    CUnitsImporter* GetDefaultImporter() const;
    CUnitsExporter* GetDefaultExporter() const;
    // The first one whose extension equals the text after the path's last
    // "." ignoring case; the first of all for a null path; else null.
    CUnitsImporter* FindImporter(const wchar_t* path) const;
    CUnitsExporter* FindExporter(const wchar_t* path) const;

    // A new manager read from the file, owned by the caller (released with
    // IQuantityMgr::Release), or null.
    IQuantityMgr* Import(const wchar_t* path) const;
    bool Export(const wchar_t* path, IQuantityMgr* manager) const;

private:
    std::vector<std::unique_ptr<CUnitsImporter>> m_importers;
    std::vector<std::unique_ptr<CUnitsExporter>> m_exporters;
};

void InitialiseUnits();
void FinaliseUnits();
// Null before InitialiseUnits and after FinaliseUnits.
CUnitsFileRegistry* GetUnitsFileRegistry();
