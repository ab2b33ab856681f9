#pragma once
// The device bit-channel table ("bitchans.xml" in the installation folder):
// names the status bits packed into numeric channels of a device up to a
// given version, so that the log reader adds one status channel per bit.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/tstring.h"

class CBitChannelInfo {
public:
    CBitChannelInfo(const std::string& name, uint16_t mask) : name(name), mask(mask) {}

    std::string name;
    uint16_t mask;
};

class CDeviceBitChannelInfo {
public:
    CDeviceBitChannelInfo(const tstring& deviceType, int upToVersion)
        : m_deviceType(deviceType), m_upToVersion(upToVersion)
    {
    }
    virtual ~CDeviceBitChannelInfo() = default;

    const tstring& GetDeviceType() const { return m_deviceType; }
    // 0 for every version; otherwise the highest device version x 100.
    int GetUpToVersion() const { return m_upToVersion; }

    void AddBitChannel(int number, const std::string& name, uint16_t mask);
    // The bit channels stored under the channel number, in file order.
    std::vector<const CBitChannelInfo*> FindBitChannels(int number) const;

private:
    std::multimap<int, std::unique_ptr<CBitChannelInfo>> m_bitChannels;
    tstring m_deviceType;
    int m_upToVersion;
};

class CDeviceBitChannelTable {
public:
    // Loads "bitchans.xml" of the installation folder.
    CDeviceBitChannelTable();
    CDeviceBitChannelTable(const CDeviceBitChannelTable&) = delete;
    CDeviceBitChannelTable& operator=(const CDeviceBitChannelTable&) = delete;

    // Empties the table, then reads the file; false when it cannot be read
    // or parsed.
    bool Load(const tstring& path);
    // The first entry (file order, "DEFAULT" skipped) of the type whose
    // up-to version is 0 or, for a version other than 0, at least that
    // version; else the "DEFAULT" entry; null when there is none.
    const CDeviceBitChannelInfo* Find(const tstring& deviceType, int version) const;

private:
    std::vector<std::unique_ptr<CDeviceBitChannelInfo>> m_devices;
    const CDeviceBitChannelInfo* m_default = nullptr;
};

// The process-wide table, created on the first call.
CDeviceBitChannelTable& GetDeviceBitChannelTable();
