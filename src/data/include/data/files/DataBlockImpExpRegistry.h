#pragma once
// The process-wide registry of data-block file importers and exporters,
// found by file extension.

#include <memory>
#include <vector>

#include "data/files/DataBlockExporter.h"
#include "data/files/DataBlockImporter.h"

class CDataBlockImpExpRegistry {
public:
    // Holds the XML and CHL importers and the XML exporter.
    CDataBlockImpExpRegistry();
    CDataBlockImpExpRegistry(const CDataBlockImpExpRegistry&) = delete;
    CDataBlockImpExpRegistry& operator=(const CDataBlockImpExpRegistry&) = delete;

    CDataBlockImporter* FindImporter(const wchar_t* text) const;
    CDataBlockExporter* FindExporter(const wchar_t* text) const;

    // A new data block without profile, filled by the importer of the path
    // whatever it reported; null when no importer handles the path.
    CDataBlock* ImportFile(const wchar_t* path) const;
    bool ExportFile(const wchar_t* path, CDataBlock* block) const;

private:
    std::vector<std::unique_ptr<CDataBlockImporter>> m_importers;
    std::vector<std::unique_ptr<CDataBlockExporter>> m_exporters;
};

CDataBlockImpExpRegistry& GetDataBlockImpExpRegistry();
