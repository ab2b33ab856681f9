#pragma once
// Logs for the marker and range tests, built from the log format by the data
// tests' builder, and markers placed in them by hand.

#include <string>
#include <vector>

#include "LdTestFile.h"
#include "LogFileTestSupport.h"
#include "data/DataLayer.h"
#include "data/IDistanceProvider.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"

inline LdTestChannel TestChannel(int16_t id, const char* name, std::vector<int16_t> samples, int16_t rate = 10)
{
    LdTestChannel c;
    c.id = id;
    c.name = name;
    c.rate = rate;
    c.samples = std::move(samples);
    return c;
}

struct PlacedMarker {
    const wchar_t* className;
    double seconds;   // absolute
    const wchar_t* group = L"Beacons";
};

class MarkerLogTest : public LogFileTest {
protected:
    // A log of the channels given (a 20 s speed channel at 10 Hz by default).
    CDataSource* OpenLog(std::vector<LdTestChannel> channels = {}, uint16_t beaconNumber = 0)
    {
        LdTestLog log;
        log.beaconNumber = beaconNumber;
        log.channels = channels.empty() ? std::vector<LdTestChannel>{TestChannel(1, "Speed", std::vector<int16_t>(200, 50))}
                                        : std::move(channels);
        const std::wstring name = L"log" + std::to_wstring(++m_files) + L".ld";
        return Open(LdTestFile(log).Bytes(), 0x0C, name);
    }
    static CDataLayer* MainLayer(CDataSource* source) { return source ? source->GetLayer(tstring()) : nullptr; }
    // Markers at absolute times, children of the origin, in their groups.
    static void Place(CMarkerBlock* block, const std::vector<PlacedMarker>& markers)
    {
        for (const PlacedMarker& p : markers) {
            std::unique_ptr<CMarker> marker = block->GetOriginMarker()->CreateChild(p.seconds * 1e6);
            marker->SetClassName(p.className);
            marker->SetChannelBlock(block->GetDataLayer()->GetChannelBlock());
            block->GetOrCreateGroup(p.group)->AddMarker(std::move(marker), true);
        }
    }

    int m_files = 0;
};

// One distance unit per millisecond, up to the limit given.
class LinearDistance : public IDistanceProvider {
public:
    explicit LinearDistance(float limit = 1e30f) : m_limit(limit) {}
    IFloatDataArray* GetDistanceArray() override { return nullptr; }
    CMarker* GetOriginMarker() override { return nullptr; }
    bool TimeToDistance(double time, float& distance) override
    {
        if (time / 1000.0 > m_limit) return false;
        distance = static_cast<float>(time / 1000.0);
        return true;
    }
    bool DistanceToTime(float distance, double& time) override
    {
        if (distance > m_limit) return false;
        time = distance * 1000.0;
        return true;
    }
    bool GetDistanceUnit(tstring&) override { return false; }
    int GetDistanceDecimals() override { return 0; }
    IUnit* GetDistanceUnits() override { return nullptr; }
    CChannel* GetDistanceChannel() override { return nullptr; }
    tstring GetDistanceChannelName() override { return L"Corr Dist"; }
    void SetDistanceChannelName(const tstring&) override {}

private:
    float m_limit;
};
