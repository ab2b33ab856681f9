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
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // The items in key order (the lower-cased logged names' byte order).
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (const auto& entry : m_items) visit(entry.second.get());
    }

    // A new map holding copies of every item; the caller owns it.
    std::unique_ptr<CImportMap> Clone() const;
    // The other map's items copied in place of this map's own; nothing when
    // it is this map.
    void CopyFrom(const CImportMap& other);

    // False when the file cannot be read or parsed.
    bool Load(const tstring& path);
    // False when the file could not be written.
    bool Save(const tstring& path) const;

private:
    static std::string KeyOf(const std::string& name);

    std::map<std::string, std::unique_ptr<CImportMapItem>> m_items;
};
