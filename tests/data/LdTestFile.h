#pragma once
// Logged-data files for tests, laid out from the format's tables by this
// small builder (never by the library's writer): head, header, event, venue,
// vehicle, weather and drag-run sections, a lap summary, a chain of channel
// records and their samples. Offsets of everything placed are kept so that
// tests can damage the file afterwards.

#include <cstdint>
#include <string>
#include <vector>

#include "LdTestImage.h"

struct LdTestChannel {
    int16_t id = 1;
    int16_t kind = 1;             // 0 status
    int16_t rate = 10;
    int16_t offset = 0;
    int16_t multiplier = 1;       // the mask of a status channel
    int16_t divisor = 1;
    int16_t exponent = 0;
    std::string name;
    std::string unit;
    int32_t lowest = -32768;
    int32_t highest = 32767;
    int32_t timeOffset = 0;
    int16_t sampleSize = 2;
    std::vector<int16_t> samples;
};

struct LdTestValue {
    std::string value;
    std::string unit;
};

struct LdTestLog {
    int32_t clockRate = 1000000;
    int32_t serial = 12345;
    std::string deviceType = "Kesh";
    int16_t version = 150;
    int16_t recordCount = -1;     // -1: the number of channels
    uint16_t beaconNumber = 0;
    std::string date = "23/07/2006";
    std::string time = "14:05:59";
    std::string driver, vehicleId, engineId, venue, session, shortComment;
    std::string reserved350;      // copied by the writer, never read

    bool event = true;
    std::string eventName, eventSession, longComment;

    bool venueSection = true;
    std::string venueName, venueComment;
    int16_t venueType = 0;
    int32_t venueLengthMm = 0, venueBestLapMs = 0;

    bool vehicleSection = false;
    std::string vehicleVehicleId, vehicleDesc, vehicleEngineId, vehicleType, driveType, vehicleComment;
    int16_t weight = 0, fuelTenths = 0, diffRatio = 0, track = 0, wheelbase = 0, lapsPerTank = 0;
    int16_t gears[10] = {};

    bool weatherSection = false;
    std::string sky, windDirection, weatherComment;
    LdTestValue airTemp, trackTemp, baroPressure, relHumidity, windSpeed;

    bool dragRunSection = false;
    std::string runName, lane, dialIn, reaction, t60, t330, t660, t1000, t1320;
    LdTestValue speed660, speed1320;

    int32_t lapSummaryOffset = 0;  // 0: none; placed at this offset when set
    uint16_t lapCount = 0, fastestLap = 0;
    int32_t fastestTimeMs = 0;

    bool firstRecordInHeader = true;   // else only the head's offset 8 names it
    std::vector<LdTestChannel> channels;
};

struct LdTestLayout {
    uint32_t header = 0, event = 0, venue = 0, vehicle = 0, weather = 0, dragRun = 0;
    std::vector<uint32_t> records;
    std::vector<uint32_t> samples;
};

// A log with every header and section detail filled and no channels.
LdTestLog EveryDetailLog();

class LdTestFile {
public:
    explicit LdTestFile(const LdTestLog& log);

    LdTestImage& Image() { return m_image; }
    const LdTestLayout& Layout() const { return m_layout; }
    std::string Bytes() const { return m_image.Bytes(); }

private:
    void Text(size_t offset, size_t width, const std::string& text);
    void Value(size_t offset, const LdTestValue& value);

    LdTestImage m_image;
    LdTestLayout m_layout;
};

// The words of a beacon group: count low and high parts, milliseconds and the
// identifier.
inline std::vector<int16_t> BeaconWords(uint32_t count, uint16_t milliseconds, uint16_t id)
{
    return {static_cast<int16_t>(0xC000 | (count & 0x3FFF)), static_cast<int16_t>(0x8000 | ((count >> 14) & 0x3FFF)),
            static_cast<int16_t>(0x4000 | (milliseconds & 0x3FFF)), static_cast<int16_t>(id & 0x3FFF)};
}
