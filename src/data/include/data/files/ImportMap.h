#pragma once
// The channel import map: logged channel names (From) to analysis names
// (To), optionally with a unit for channels logged without one. Names match
// without regard to letter case. Kept in "Mappings.xml" of an analysis.

#include <map>
#include <memory>
#include <string>

#include "core/tstring.h"

class CImportMapItem {
public:
    explicit CImportMapItem(const std::string& from) : from(from) {}

    std::string from;
    std::string to;
    std::string unit;
    bool unitlessOnly = true;   // apply the unit only to channels logged without one
};

class CImportMap {
public:
    CImportMap() = default;
    CImportMap(const CImportMap&) = delete;
    CImportMap& operator=(const CImportMap&) = delete;

    // Null when the map has no item of that name.
    CImportMapItem* Find(const std::string& name) const;
    CImportMapItem* Lookup(const std::string& name) const { return Find(name); }
    CImportMapItem* FindOrAdd(const std::string& name);
    void Remove(const std::string& name);
    bool IsEmpty() const { return m_items.empty(); }

    // False when the file cannot be read or parsed.
    bool Load(const tstring& path);
    // False when the file could not be written.
    bool Save(const tstring& path) const;

private:
    static std::string KeyOf(const std::string& name);

    std::map<std::string, std::unique_ptr<CImportMapItem>> m_items;
};
