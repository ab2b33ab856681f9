/*
 * Keeps the importers and exporters for units files and picks one by path for each read or write.
 * The constructor adds the XML pair first, which makes it the default. One registry is shared
 * through a plain global pointer, so GetUnitsFileRegistry gives null before InitialiseUnits and
 * after FinaliseUnits.
 */
#include "data/units/UnitsFileRegistry.h"

#include <utility>

#include "data/files/ImpExpLookup.h"
#include "data/units/UnitsXMLExporter.h"
#include "data/units/UnitsXMLImporter.h"

namespace {

// Made by InitialiseUnits, freed by FinaliseUnits.
constinit CUnitsFileRegistry* g_registry = nullptr;

} // namespace

CUnitsFileRegistry::CUnitsFileRegistry()
{
    m_importers.push_back(std::make_unique<CUnitsXMLImporter>());
    m_exporters.push_back(std::make_unique<CUnitsXMLExporter>());
}

CUnitsImporter* CUnitsFileRegistry::GetDefaultImporter() const
{
    return m_importers.empty() ? nullptr : m_importers.front().get();
}

CUnitsExporter* CUnitsFileRegistry::GetDefaultExporter() const
{
    return m_exporters.empty() ? nullptr : m_exporters.front().get();
}

CUnitsImporter* CUnitsFileRegistry::FindImporter(const wchar_t* path) const
{
    return FindForPath(m_importers, path);
}

CUnitsExporter* CUnitsFileRegistry::FindExporter(const wchar_t* path) const
{
    return FindForPath(m_exporters, path);
}

IQuantityMgr* CUnitsFileRegistry::Import(const wchar_t* path) const
{
    CUnitsImporter* importer = FindImporter(path);
    if (!importer) return nullptr;
    importer->Import(path);
    // The bool from Import is not looked at, so the caller learns the outcome only from this
    // pointer.
    return importer->GetQuantityMgr();
}

bool CUnitsFileRegistry::Export(const wchar_t* path, IQuantityMgr* manager) const
{
    CUnitsExporter* exporter = FindExporter(path);
    if (!exporter) return false;
    exporter->SetQuantityMgr(manager);
    return exporter->Export(path);
}

void InitialiseUnits()
{
    // A second call keeps the registry already made, so pointers handed out earlier stay valid.
    if (!g_registry) g_registry = new CUnitsFileRegistry;
}

void FinaliseUnits()
{
    // The global is already null when the destructor runs, and a repeated call deletes null, which
    // does nothing.
    delete std::exchange(g_registry, nullptr);
}

CUnitsFileRegistry* GetUnitsFileRegistry()
{
    return g_registry;
}
