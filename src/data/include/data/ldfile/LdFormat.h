#pragma once
// Layout of the logged-data file (.ld): section sizes, the places the writer
// puts them, and the offset of every field the system reads or writes. All
// numbers are little-endian; an offset field of 0 marks an absent section.
// Offsets inside a section are relative to its first byte.

#include <cstdint>

// A fixed-width text field of a section.
struct LdTextField {
    uint32_t offset;
    uint32_t width;
};

namespace ldformat {

constexpr uint32_t kHeadSize = 64;
constexpr uint32_t kHeaderSize = 1698;
constexpr uint32_t kEventSize = 3156;
constexpr uint32_t kVenueSize = 3102;
constexpr uint32_t kVehicleSize = 3316;
constexpr uint32_t kWeatherSize = 2048;
constexpr uint32_t kDragRunSize = 1024;
constexpr uint32_t kLapSummarySize = 16;
constexpr uint32_t kChannelRecordSize = 124;

// Where the writer places the fixed sections; the reader accepts any place.
constexpr uint32_t kHeaderPosition = 64;
constexpr uint32_t kEventPosition = 1762;
constexpr uint32_t kVenuePosition = 4918;
constexpr uint32_t kVehiclePosition = 8020;

constexpr int16_t kBeaconChannelId = 110;
constexpr int16_t kStatusKind = 0;
constexpr int16_t kComputedKind = 3;

namespace head {
constexpr uint32_t kHeaderOffset = 0;
constexpr uint32_t kDeviceBlockOffset = 4;
constexpr uint32_t kFirstRecordOffset = 8;
constexpr uint32_t kSampleDataOffset = 12;
constexpr uint32_t kLapSummaryOffset = 20;   // signed: v < 0 stands for 4 - v
constexpr uint32_t kEventOffset = 36;
}  // namespace head

namespace header {
constexpr uint32_t kReserved0 = 0;
constexpr uint32_t kClockRate = 2;
constexpr uint32_t kSerialNumber = 6;
constexpr LdTextField kDeviceType{10, 8};
constexpr uint32_t kDeviceVersion = 18;
constexpr uint32_t kRecordCount = 22;
constexpr uint32_t kHighestRate = 26;
constexpr uint32_t kLowestRate = 28;
constexpr LdTextField kLogDate{30, 32};
constexpr LdTextField kLogTime{62, 32};
constexpr LdTextField kDriver{94, 64};
constexpr LdTextField kVehicleId{158, 64};
constexpr LdTextField kEngineId{222, 64};
constexpr LdTextField kVenue{286, 64};
constexpr LdTextField kReserved414{414, 1024};
constexpr LdTextField kSession{1444, 64};
constexpr LdTextField kShortComment{1508, 64};
constexpr uint32_t kReserved1572 = 1572;
constexpr uint32_t kDeviceBlockWord = 1574;
constexpr uint32_t kLapBeaconNumber = 1580;
constexpr uint32_t kReserved1582 = 1582;
constexpr uint32_t kFirstRecordOffset = 1586;
constexpr uint32_t kReserved1590 = 1590;     // three u32 fields
// A device version of this or more carries an added 1000 ("Lesh" devices).
constexpr int kLeshVersionBase = 1000;
}  // namespace header

namespace event {
constexpr LdTextField kEvent{0, 64};
constexpr LdTextField kSession{64, 64};
constexpr LdTextField kLongComment{128, 1024};
constexpr uint32_t kVenueOffset = 1152;
constexpr uint32_t kWeatherOffset = 1156;
constexpr uint32_t kDragRunOffset = 1160;
}  // namespace event

namespace venue {
constexpr LdTextField kVenue{0, 64};
constexpr uint32_t kVenueType = 64;
constexpr uint32_t kLength = 66;            // millimetres
constexpr uint32_t kBestLap = 70;           // milliseconds
constexpr LdTextField kComment{74, 1024};
constexpr uint32_t kVehicleOffset = 1098;
}  // namespace venue

namespace vehicle {
constexpr LdTextField kVehicleId{0, 64};
constexpr LdTextField kDescription{64, 64};
constexpr LdTextField kEngineId{128, 64};
constexpr uint32_t kWeight = 192;            // kg
constexpr uint32_t kFuelTankCapacity = 194;  // tenths of a litre
constexpr LdTextField kVehicleType{196, 32};
constexpr LdTextField kDriveType{228, 32};
constexpr uint32_t kDiffRatio = 260;         // x 1000
constexpr uint32_t kGearRatios = 262;        // 10 x i16, x 1000
constexpr int kGearCount = 10;
constexpr uint32_t kTrack = 282;             // mm
constexpr uint32_t kWheelbase = 284;         // mm
constexpr uint32_t kLapsPerTank = 286;
constexpr LdTextField kComment{288, 1024};
}  // namespace vehicle

// A measured value stored as text followed by its unit text.
struct LdValueField {
    LdTextField value;
    LdTextField unit;
};

namespace weather {
constexpr LdTextField kSky{0, 64};
constexpr LdValueField kAirTemp{{64, 16}, {80, 8}};
constexpr LdValueField kTrackTemp{{88, 16}, {104, 8}};
constexpr LdValueField kBaroPressure{{112, 16}, {128, 8}};
constexpr LdValueField kRelHumidity{{136, 16}, {152, 8}};
constexpr LdValueField kWindSpeed{{160, 16}, {176, 8}};
constexpr LdTextField kWindDirection{184, 64};
constexpr LdTextField kComment{248, 1024};
}  // namespace weather

namespace dragrun {
constexpr LdTextField kRunName{0, 64};
constexpr LdTextField kLane{64, 16};
constexpr LdTextField kDialInTime{80, 16};
constexpr LdTextField kReactionTime{96, 16};
constexpr LdTextField kTime60ft{112, 16};
constexpr LdTextField kTime330ft{128, 16};
constexpr LdTextField kTime660ft{144, 16};
constexpr LdTextField kTime1000ft{160, 16};
constexpr LdTextField kTime1320ft{176, 16};
constexpr LdValueField kSpeed660ft{{192, 16}, {208, 8}};
constexpr LdValueField kSpeed1320ft{{216, 16}, {232, 8}};
}  // namespace dragrun

namespace lapsummary {
constexpr uint32_t kLapCount = 8;
constexpr uint32_t kFastestLap = 10;
constexpr uint32_t kFastestTime = 12;        // milliseconds
}  // namespace lapsummary

namespace record {
constexpr uint32_t kPrevious = 0;
constexpr uint32_t kNext = 4;
constexpr uint32_t kDataOffset = 8;
constexpr uint32_t kSampleCount = 12;
constexpr uint32_t kChannelId = 16;
constexpr uint32_t kKind = 18;
constexpr uint32_t kSampleSize = 20;
constexpr uint32_t kRate = 22;
constexpr uint32_t kOffset = 24;
constexpr uint32_t kMultiplier = 26;         // the bit mask of a status channel
constexpr uint32_t kDivisor = 28;
constexpr uint32_t kExponent = 30;
constexpr LdTextField kName{32, 32};
constexpr LdTextField kShortName{64, 8};
constexpr LdTextField kUnit{72, 8};
constexpr uint32_t kHighestRaw = 84;
constexpr uint32_t kLowestRaw = 88;
constexpr uint32_t kTimeOffset = 112;        // microseconds
}  // namespace record

}  // namespace ldformat
