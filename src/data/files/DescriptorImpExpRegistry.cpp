/*
 * Keeps the importers and exporters for descriptor files and picks one by the path it is given.
 * The constructor registers one XML importer and one XML exporter. ImportFile and ExportFile find
 * a handler first and give null or false when there is none. One shared registry is reached
 * through GetDescriptorImpExpRegistry and ended by FreeDescriptorImpExpRegistry.
 */
#include "data/files/DescriptorImpExpRegistry.h"

#include "platform/LibrarySingleton.h"

#include "data/files/DescriptorXMLExporter.h"
#include "data/files/DescriptorXMLImporter.h"
#include "data/files/ImpExpLookup.h"

CDescriptorImpExpRegistry::CDescriptorImpExpRegistry()
{
    m_importers.push_back(std::make_unique<CDescriptorXMLImporter>());
    m_exporters.push_back(std::make_unique<CDescriptorXMLExporter>());
}

CDescriptorImporter* CDescriptorImpExpRegistry::FindImporter(const wchar_t* text) const
{
    return FindForPath(m_importers, text);
}

CDescriptorExporter* CDescriptorImpExpRegistry::FindExporter(const wchar_t* text) const
{
    return FindForPath(m_exporters, text);
}

CChannelDescriptorBlock* CDescriptorImpExpRegistry::ImportFile(const wchar_t* path) const
{
    CDescriptorImporter* importer = FindImporter(path);
    if (!importer) return nullptr;
    importer->Import(path);
    return importer->GetDescriptorBlock();
}

bool CDescriptorImpExpRegistry::ExportFile(const wchar_t* path, CChannelDescriptorBlock* block) const
{
    CDescriptorExporter* exporter = FindExporter(path);
    if (!exporter) return false;
    // The XML exporter writes whatever block it holds, so the block has to be set before Export
    // runs.
    exporter->SetDescriptorBlock(block);
    return exporter->Export(path);
}

namespace {
// constinit guarantees constant initialization, so the holder does not depend on the order of
// other static initializers.
constinit platform::LibrarySingleton<CDescriptorImpExpRegistry> g_registry;
}

CDescriptorImpExpRegistry& GetDescriptorImpExpRegistry() { return g_registry.Get(); }

namespace data_detail {
void FreeDescriptorImpExpRegistry() { g_registry.Destroy(); }
} // namespace data_detail
