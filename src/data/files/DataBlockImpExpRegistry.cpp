/*
 * Chooses an importer or exporter for a path and runs it on a data block. The registry owns one
 * instance of each kind and reuses it, so every run lends the block through SetDataBlock and takes
 * it back afterwards.
 */
#include "data/files/DataBlockImpExpRegistry.h"

#include "platform/LibrarySingleton.h"

#include "data/DataBlock.h"
#include "data/files/DataBlockCHLImporter.h"
#include "data/files/DataBlockXMLExporter.h"
#include "data/files/DataBlockXMLImporter.h"
#include "data/files/ImpExpLookup.h"

CDataBlockImpExpRegistry::CDataBlockImpExpRegistry()
{
    m_importers.push_back(std::make_unique<CDataBlockXMLImporter>());
    m_importers.push_back(std::make_unique<CDataBlockCHLImporter>());
    m_exporters.push_back(std::make_unique<CDataBlockXMLExporter>());
}

CDataBlockImporter* CDataBlockImpExpRegistry::FindImporter(const wchar_t* text) const
{
    return FindForPath(m_importers, text);
}

CDataBlockExporter* CDataBlockImpExpRegistry::FindExporter(const wchar_t* text) const
{
    return FindForPath(m_exporters, text);
}

// The caller owns the returned block. Null means only that no importer was found for the path; the
// result of Import is not passed on, so a block may come back empty or partly filled.
CDataBlock* CDataBlockImpExpRegistry::ImportFile(const wchar_t* path) const
{
    CDataBlockImporter* importer = FindImporter(path);
    if (!importer) return nullptr;
    auto* block = new CDataBlock();
    importer->SetDataBlock(block);
    importer->Import(path);
    // The importer outlives this call and must not keep a pointer to a block that the caller may
    // delete.
    importer->SetDataBlock(nullptr);
    return block;
}

bool CDataBlockImpExpRegistry::ExportFile(const wchar_t* path, CDataBlock* block) const
{
    CDataBlockExporter* exporter = FindExporter(path);
    if (!exporter) return false;
    exporter->SetDataBlock(block);
    // Held in a variable so that the block is detached before returning, whether or not the export
    // succeeded.
    const bool exported = exporter->Export(path);
    exporter->SetDataBlock(nullptr);
    return exported;
}

namespace {
constinit platform::LibrarySingleton<CDataBlockImpExpRegistry> g_registry;
}

CDataBlockImpExpRegistry& GetDataBlockImpExpRegistry() { return g_registry.Get(); }

namespace data_detail {
void FreeDataBlockImpExpRegistry() { g_registry.Destroy(); }
} // namespace data_detail
