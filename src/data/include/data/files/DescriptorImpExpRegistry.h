#pragma once
// The process-wide registry of descriptor file importers and exporters,
// found by file extension.

#include <memory>
#include <vector>

#include "data/files/DescriptorExporter.h"
#include "data/files/DescriptorImporter.h"

class CDescriptorImpExpRegistry {
public:
    // Holds the XML importer (default colours on) and the XML exporter.
    CDescriptorImpExpRegistry();
    CDescriptorImpExpRegistry(const CDescriptorImpExpRegistry&) = delete;
    CDescriptorImpExpRegistry& operator=(const CDescriptorImpExpRegistry&) = delete;

    // By the extension of the text (a path, a name or ".xml"); the first
    // registered for null; null when none handles it.
    CDescriptorImporter* FindImporter(const wchar_t* text) const;
    CDescriptorExporter* FindExporter(const wchar_t* text) const;

    // The importer's target block after the import; null when no importer
    // handles the path.
    CChannelDescriptorBlock* ImportFile(const wchar_t* path) const;
    bool ExportFile(const wchar_t* path, CChannelDescriptorBlock* block) const;

private:
    std::vector<std::unique_ptr<CDescriptorImporter>> m_importers;
    std::vector<std::unique_ptr<CDescriptorExporter>> m_exporters;
};

CDescriptorImpExpRegistry& GetDescriptorImpExpRegistry();
