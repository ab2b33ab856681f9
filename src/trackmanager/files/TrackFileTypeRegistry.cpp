/*
 * Holds an importer and an exporter for each of two track formats and picks one by the extension
 * of a path. The registry is built by the first call to Instance and owns these objects, so the
 * pointers it hands out are valid only until Destroy.
 */
#include "trackmanager/TrackFileTypeRegistry.h"

#include <cwchar>

#include "trackmanager/TrackTrkV2File.h"
#include "trackmanager/TrackVP1File.h"

namespace {

constexpr size_t kFilterCapacity = 1024;

// Made on first use, freed by Destroy: never a static object, whose
// destructor would run under the loader lock.
constinit CTrackFileTypeRegistry* g_registry = nullptr;

// The result points into the path and leaves out the dot: "oval.trk" gives "trk", and a name
// without a dot gives an empty string.
const wchar_t* ExtensionOf(const wchar_t* path)
{
    const wchar_t* dot = wcsrchr(path, L'.');
    return dot ? dot + 1 : L"";
}

template <class List>
auto* FindByExtension(const List& list, const wchar_t* path)
{
    using Entry = typename List::value_type::element_type;
    // A null path asks for the default, the first entry, so the order in the constructor matters.
    if (!path) return list.empty() ? static_cast<Entry*>(nullptr) : list.front().get();
    const wchar_t* extension = ExtensionOf(path);
    for (const auto& entry : list) {
        if (_wcsicmp(entry->GetExtension(), extension) == 0) return entry.get();
    }
    return static_cast<Entry*>(nullptr);
}

} // namespace

CTrackFileTypeRegistry::CTrackFileTypeRegistry()
{
    m_importers.push_back(std::make_unique<CTrackTrkV2Importer>());
    m_importers.push_back(std::make_unique<CTrackVP1Importer>());
    m_exporters.push_back(std::make_unique<CTrackTrkV2Exporter>());
    m_exporters.push_back(std::make_unique<CTrackVP1Exporter>());
}

CTrackFileTypeRegistry& CTrackFileTypeRegistry::Instance()
{
    if (!g_registry) g_registry = new CTrackFileTypeRegistry;
    return *g_registry;
}

void CTrackFileTypeRegistry::Destroy()
{
    delete g_registry;
    // Cleared so that a later Instance call builds a new registry.
    g_registry = nullptr;
}

CTrackImporter* CTrackFileTypeRegistry::FindImporter(const wchar_t* path) const
{
    return FindByExtension(m_importers, path);
}

CTrackExporter* CTrackFileTypeRegistry::FindExporter(const wchar_t* path) const
{
    return FindByExtension(m_exporters, path);
}

std::vector<wchar_t> CTrackFileTypeRegistry::BuildImportFilter() const
{
    std::vector<wchar_t> filter(kFilterCapacity, L'\0');
    size_t at = 0;
    auto add = [&](const tstring& text) {
        // Two zeros must stay at the end of the list.
        if (at + text.size() + 2 > filter.size()) return;
        wmemcpy(filter.data() + at, text.c_str(), text.size());
        // The buffer starts as zeros, so skipping one place ends the text: nine characters written
        // at 0 put the next text at 10.
        at += text.size() + 1;
    };
    for (const auto& importer : m_importers) {
        add(FormatString(L"%s (*.%s)", importer->GetFilterName(), importer->GetExtension()));
        add(FormatString(L"*.%s", importer->GetExtension()));
    }
    return filter;
}
