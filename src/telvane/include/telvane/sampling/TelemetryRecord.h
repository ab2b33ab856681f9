#pragma once
// The simulator's telemetry record (780 bytes, little-endian) read as a byte
// buffer with offset reads, and the conversion from the older 452-byte layout.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace telemetry {

constexpr size_t kRecordSize = 780;
constexpr size_t kOldRecordSize = 452;
constexpr size_t kVehiclePartSize = 380;
constexpr size_t kOldVehiclePartSize = 276;
constexpr size_t kWheelSize = 100;
constexpr size_t kOldWheelSize = 44;

// Offsets of the fields the sampler reads itself.
constexpr size_t kDeltaTime = 0;
constexpr size_t kLapNumber = 4;
constexpr size_t kLapStartTime = 8;
constexpr size_t kVehicleName = 12;
constexpr size_t kVehicleNameSize = 64;
constexpr size_t kTrackName = 76;
constexpr size_t kTrackNameSize = 64;
constexpr size_t kGear = 236;
constexpr size_t kEngineRpm = 240;
constexpr size_t kClutchRpm = 252;
constexpr size_t kVelocity = 152;         // three floats
constexpr size_t kWheels = 380;           // four wheel blocks
constexpr size_t kWheelDeflection = 4;    // within a wheel block

using Record = std::array<uint8_t, kRecordSize>;

inline float GetFloat(const uint8_t* record, size_t offset)
{
    float value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}
inline void SetFloat(uint8_t* record, size_t offset, float value)
{
    std::memcpy(record + offset, &value, sizeof value);
}
inline int32_t GetInt(const uint8_t* record, size_t offset)
{
    int32_t value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}
inline void SetInt(uint8_t* record, size_t offset, int32_t value)
{
    std::memcpy(record + offset, &value, sizeof value);
}

// A NUL-terminated text of a fixed-size field: never read past the field.
inline std::string GetText(const uint8_t* record, size_t offset, size_t fieldSize)
{
    const char* start = reinterpret_cast<const char*>(record + offset);
    return std::string(start, strnlen(start, fieldSize));
}

// The older layout widened to the current one; missing fields read zero.
Record FromOldLayout(const uint8_t* old);

}  // namespace telemetry
