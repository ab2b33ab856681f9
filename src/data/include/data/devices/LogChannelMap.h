#pragma once
// The log channel map ("ldmap.xml" in the installation folder): gives
// channels of a device, found by channel number (and for some devices by
// logged name), a new name, a unit and an interpolation mode.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/tstring.h"

class CLogChannelMapItem {
public:
    static constexpr unsigned kHasXName = 0x1;
    static constexpr unsigned kHasXUnit = 0x2;
    static constexpr unsigned kHasXUpSample = 0x4;

    CLogChannelMapItem(int number, const std::string& name) : number(number), name(name) {}

    int number;
    std::string name;        // the logged channel name the item applies to
    unsigned flags = 0;
    std::string xName;       // the channel's new name
    std::string xUnit;       // a unit symbol
    int xUpSample = 0;       // an interpolation mode
};

using CLogChannelMapItemList = std::vector<CLogChannelMapItem*>;

class CLogChannelMap {
public:
    CLogChannelMap() = default;
    CLogChannelMap(const CLogChannelMap&) = delete;
    CLogChannelMap& operator=(const CLogChannelMap&) = delete;

    // Reads "ldmap.xml" of the installation folder; false when it cannot be
    // read or parsed (the map then stays as it was).
    bool Load();
    bool LoadFile(const tstring& path);

    // The items of that number, in map order (empty when none).
    CLogChannelMapItemList FindById(int number) const;
    // The item of that number whose name equals the name (letter case
    // ignored), or a new item added to the map.
    CLogChannelMapItem* FindOrAdd(int number, const std::string& name);
    // The first item of the list whose name equals the name, letter case
    // ignored; null when none.
    static CLogChannelMapItem* FindByName(const CLogChannelMapItemList& items, const std::string& name);

    bool IsEmpty() const { return m_items.empty(); }

private:
    // Items of one number keep the order in which they were created.
    std::multimap<int, std::unique_ptr<CLogChannelMapItem>> m_items;
};

// The process-wide map, created and loaded on the first call.
CLogChannelMap& GetLogChannelMap();
