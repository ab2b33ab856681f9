/*
 * Defines the output channels and computes their values from a stint. Each row joins a channel's
 * texts, id and format with one getter, which reads either the raw bytes of a resampled record or
 * a derived record; ChannelValue picks the one that is set. The rows live in one shared table that
 * callers reach, and may change, through ChannelTable until DestroyChannelTable. Steered Angle
 * also needs the steering lock of the stint given to SetCurrentStint, so that call must come
 * before its values are read.
 */
#include "telvane/channels/ChannelTable.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "platform/LibrarySingleton.h"
#include "telvane/sampling/TelemetryRecord.h"

namespace {

// Conversion constants are single-precision values widened to double.
constexpr double kGravity = static_cast<double>(9.80665f);
// 3.6f widened is about 3.5999999, not 3.6. Ground Speed multiplies by it in double and rounds
// once at the end, so a length of 10 m/s gives 36. A double literal here could change the last
// digit of a value.
constexpr double kKmhPerMs = static_cast<double>(3.6f);
// 273.15f widened is about 273.149994. The brake and tire temperature rows subtract it from
// kelvin: a stored 373.15 comes out as about 100 C. The engine and oil temperatures are passed on
// without it.
constexpr double kKelvinOffset = static_cast<double>(273.15f);
// About 57.29583 with this short pi, against 57.29578 with a fuller one. In Steered Angle, half
// steering input with a lock of 0.4 rad is 0.5 * 0.4 * 57.29583, about 11.46 deg.
constexpr double kDegreesPerRadian = 180.0 / 3.14159;

// Getters receive only a record, so the stint whose steering lock applies is kept here. The
// pointer is borrowed: it must be cleared or replaced before that stint is destroyed.
const Stint* g_currentStint = nullptr;

// Offsets count bytes from the start of the record. The fields of the four wheels repeat every
// 0x64 bytes in the order FL, FR, RL, RR: tire load sits at 0x188, 0x1EC, 0x250 and 0x2B4. Some
// fields feed several rows: 0xD4, 0xD8 and 0xDC are both the pitch, yaw and roll angular
// velocities and Rotation X, Y and Z, and 0x108 gives the steering wheel percentage and Steered
// Angle. A changed offset has to be changed in each.
float F(const uint8_t* r, size_t offset)
{
    return telemetry::GetFloat(r, offset);
}
// Serves the Gear row, which takes the absolute value, so -1 and 1 both come out as 1 and the sign
// is lost in the output.
int32_t I(const uint8_t* r, size_t offset)
{
    return telemetry::GetInt(r, offset);
}
// Rounds to the nearest single-precision value, not to a whole number. Getters that scale or
// offset a field calculate in double and round here once, as in 0.25 * 100 for a pedal in percent,
// 0.05 * 1000 for a ride height in mm, or (1 - 0.9) * 100 for a slide of about 10 %.
float Round(double value)
{
    return static_cast<float>(value);
}
// The product of two floats is exact in double, so only the conversion back to float rounds.
float Square(float v)
{
    return static_cast<float>(static_cast<double>(v) * v);
}
// Each square and the sum rounded to single precision, then the root.
float Length(const uint8_t* r, size_t x, size_t y, size_t z)
{
    // 3, 4 and 0 give 9 + 16 + 0 = 25 and a length of 5. Summing in double would skip the
    // roundings between the terms and could change the last digit of Acceleration and Ground
    // Speed.
    const float sum = Square(F(r, x)) + Square(F(r, y)) + Square(F(r, z));
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}
// Angle of one component against the length of the two fields at a and b. The root is never
// negative, so the result stays within -pi/2 and pi/2. A first of 1 with fields 1 and 0 gives
// atan2(1, 1), about 0.785 rad; three zeros give 0. The pitch and yaw rows pass their component
// negated, which turns the sign of the result.
float Angle(float first, const uint8_t* r, size_t a, size_t b)
{
    const float sum = Square(F(r, a)) + Square(F(r, b));
    const float root = static_cast<float>(std::sqrt(static_cast<double>(sum)));
    return static_cast<float>(std::atan2(static_cast<double>(first), static_cast<double>(root)));
}

// The table's rows pass one getter and null for the other; ChannelValue would prefer sample if
// both were set.
ChannelInfo Row(const char* name, const char* longName, const char* unit, const char* format, int32_t id,
                bool autoScale, SampleGetter sample, DerivedGetter derived)
{
    ChannelInfo row;
    row.longName = longName;
    row.name = name;
    row.unit = unit;
    row.format = format;
    row.id = id;
    row.autoScale = autoScale;
    row.sampleGetter = sample;
    row.derivedGetter = derived;
    // An empty interval: compared with these limits, the first ordinary value becomes both minimum
    // and maximum.
    row.minimum = FLT_MAX;
    row.maximum = -FLT_MAX;
    return row;
}

// The rows, in output order, with the names, units and formats the settings
// start from.
struct ChannelRows {
    // Callers get a bare pointer to the rows, so a new row shifts the indices after it and
    // kChannelCount must match: one row too many does not compile, one too few leaves a
    // default-built row at the end. Tire temperature offsets mirror between the sides: inner,
    // middle and outer run downwards on the left (FL 0x1A4, 0x1A0, 0x19C) and upwards on the right
    // (FR 0x200, 0x204, 0x208), so adding 0x64 to a left row does not give the right one. Lap
    // Distance and the damper velocities come from the derived record.
    ChannelInfo rows[kChannelCount] = {
        Row("Time", "", "sec", "%6.4f", -1, true,
            [](const uint8_t* r) { return F(r, 0x00); },
            nullptr),
        Row("Gear", "Gear", "", "%1.0f", 124, false,
            [](const uint8_t* r) { return static_cast<float>(std::abs(static_cast<double>(I(r, 0xEC)))); },
            nullptr),
        Row("Engine RPM", "RPM", "rpm", "%.0f", 1, true,
            [](const uint8_t* r) { return F(r, 0xF0); },
            nullptr),
        Row("Clutch RPM", "Clutch RPM", "rpm", "%3.2f", 4400, true,
            [](const uint8_t* r) { return F(r, 0xFC); },
            nullptr),
        Row("Eng Oil Temp", "Engine Oil Temp", "C", "%3.1f", 13, true,
            [](const uint8_t* r) { return F(r, 0xF8); },
            nullptr),
        Row("Engine Temp", "Engine Temp", "C", "%3.1f", 5, true,
            [](const uint8_t* r) { return F(r, 0xF4); },
            nullptr),
        Row("Engine Overheating", "Engine Overheating", "", "%1.0f", 7136, false,
            [](const uint8_t* r) { return r[0x11D] != 0 ? 1.0f : 0.0f; },
            nullptr),
        Row("Fuel Level", "Fuel Level", "l", "%3.2f", 6063, true,
            [](const uint8_t* r) { return F(r, 0x114); },
            nullptr),
        Row("G Force Lat", "G Lat", "G", "%3.2f", 15, true,
            [](const uint8_t* r) { return Round(F(r, 0xA4) / kGravity); },
            nullptr),
        Row("G Force Long", "G Long", "G", "%3.2f", 16, true,
            [](const uint8_t* r) { return Round(F(r, 0xAC) / kGravity); },
            nullptr),
        Row("Throttle Position", "TP", "%", "%3.2f", 2, true,
            [](const uint8_t* r) { return Round(F(r, 0x100) * 100.0); },
            nullptr),
        Row("Brake Pedal Position", "BPP", "%", "%3.2f", 3911, true,
            [](const uint8_t* r) { return Round(F(r, 0x104) * 100.0); },
            nullptr),
        Row("Clutch Pedal Position", "CPP", "%", "%3.2f", 4411, true,
            [](const uint8_t* r) { return Round(F(r, 0x10C) * 100.0); },
            nullptr),
        Row("Steering Wheel Pct", "Steering Wheel Percentage", "%", "%3.2f", 4600, true,
            [](const uint8_t* r) { return Round(F(r, 0x108) * 100.0); },
            nullptr),
        Row("Steered Angle", "Steered Angle", "deg", "%3.2f", 4605, true,
            [](const uint8_t* r) { return Round(F(r, 0x108) * CurrentSteeringLock() * kDegreesPerRadian); },
            nullptr),
        Row("Wheel Rot Speed FL", "Wheel Rotational Speed - Front Left", "rad/s", "%3.2f", 7508, true,
            [](const uint8_t* r) { return -F(r, 0x17C); },
            nullptr),
        Row("Wheel Rot Speed FR", "Wheel Rotational Speed - Front Right", "rad/s", "%3.2f", 7509, true,
            [](const uint8_t* r) { return -F(r, 0x1E0); },
            nullptr),
        Row("Wheel Rot Speed RL", "Wheel Rotational Speed - Rear Left", "rad/s", "%3.2f", 7510, true,
            [](const uint8_t* r) { return -F(r, 0x244); },
            nullptr),
        Row("Wheel Rot Speed RR", "Wheel Rotational Speed - Rear Right", "rad/s", "%3.2f", 7511, true,
            [](const uint8_t* r) { return -F(r, 0x2A8); },
            nullptr),
        Row("Acceleration", "Vehicle Acceleration", "m/s/s", "%3.2f", 111, true,
            [](const uint8_t* r) { return Length(r, 0xA4, 0xA8, 0xAC); },
            nullptr),
        Row("Ground Speed", "Ground Speed", "km/h", "%3.2f", 121, true,
            [](const uint8_t* r) { return Round(Length(r, 0x98, 0x9C, 0xA0) * kKmhPerMs); },
            nullptr),
        Row("Lap Distance", "Calculated Lap Distance", "m", "%3.2f", 8033, true,
            nullptr,
            [](const DerivedRecord* d) { return d->lapDistance; }),
        Row("Brake Temp FL", "Brake Rotor Temp - Front L", "C", "%3.2f", 3920, true,
            [](const uint8_t* r) { return Round(F(r, 0x194) - kKelvinOffset); },
            nullptr),
        Row("Brake Temp FR", "Brake Rotor Temp - Front R", "C", "%3.2f", 3921, true,
            [](const uint8_t* r) { return Round(F(r, 0x1F8) - kKelvinOffset); },
            nullptr),
        Row("Brake Temp RL", "Brake Rotor Temp - Rear L", "C", "%3.2f", 3922, true,
            [](const uint8_t* r) { return Round(F(r, 0x25C) - kKelvinOffset); },
            nullptr),
        Row("Brake Temp RR", "Brake Rotor Temp - Rear R", "C", "%3.2f", 3923, true,
            [](const uint8_t* r) { return Round(F(r, 0x2C0) - kKelvinOffset); },
            nullptr),
        Row("Ride Height FL", "Ride Height - Front L", "mm", "%3.2f", 3803, true,
            [](const uint8_t* r) { return Round(F(r, 0x184) * 1000.0); },
            nullptr),
        Row("Ride Height FR", "Ride Height - Front R", "mm", "%3.2f", 3804, true,
            [](const uint8_t* r) { return Round(F(r, 0x1E8) * 1000.0); },
            nullptr),
        Row("Ride Height RL", "Ride Height - Rear L", "mm", "%3.2f", 3805, true,
            [](const uint8_t* r) { return Round(F(r, 0x24C) * 1000.0); },
            nullptr),
        Row("Ride Height RR", "Ride Height - Rear R", "mm", "%3.2f", 3806, true,
            [](const uint8_t* r) { return Round(F(r, 0x2B0) * 1000.0); },
            nullptr),
        Row("Suspension Pos FL", "Suspension Position - Front L", "mm", "%3.2f", 3300, true,
            [](const uint8_t* r) { return Round(F(r, 0x180) * 1000.0); },
            nullptr),
        Row("Suspension Pos FR", "Suspension Position - Front R", "mm", "%3.2f", 3301, true,
            [](const uint8_t* r) { return Round(F(r, 0x1E4) * 1000.0); },
            nullptr),
        Row("Suspension Pos RL", "Suspension Position - Rear L", "mm", "%3.2f", 3302, true,
            [](const uint8_t* r) { return Round(F(r, 0x248) * 1000.0); },
            nullptr),
        Row("Suspension Pos RR", "Suspension Position - Rear R", "mm", "%3.2f", 3303, true,
            [](const uint8_t* r) { return Round(F(r, 0x2AC) * 1000.0); },
            nullptr),
        Row("Steering Arm Force", "Steering Arm Force", "N", "%3.2f", 7248, true,
            [](const uint8_t* r) { return F(r, 0x110); },
            nullptr),
        Row("Gyro - Roll Angle", "Gyro (World) Roll", "rad", "%3.2f", 3720, true,
            [](const uint8_t* r) { return Angle(F(r, 0xBC), r, 0xB0, 0xC8); },
            nullptr),
        Row("Gyro - Pitch Angle", "Gyro (World) Pitch", "rad", "%3.2f", 3721, true,
            [](const uint8_t* r) { return Angle(-F(r, 0xC4), r, 0xB8, 0xD0); },
            nullptr),
        Row("Gyro - Yaw Angle", "Gyro (World) Yaw", "rad", "%3.2f", 3722, true,
            [](const uint8_t* r) { return Angle(-F(r, 0xB8), r, 0xC4, 0xD0); },
            nullptr),
        Row("Gyro - Roll Angular Velocity", "Gyro (World) Roll Angular Velocity", "rad/s", "%3.2f", 7411, true,
            [](const uint8_t* r) { return F(r, 0xDC); },
            nullptr),
        Row("Gyro - Pitch Angular Velocity", "Gyro (World) Pitch Angular Velocity", "rad/s", "%3.2f", 7412, true,
            [](const uint8_t* r) { return F(r, 0xD4); },
            nullptr),
        Row("Gyro - Yaw Angular Velocity", "Gyro (World) Yaw Angular Velocity", "rad/s", "%3.2f", 7413, true,
            [](const uint8_t* r) { return F(r, 0xD8); },
            nullptr),
        Row("Damper Velocity FL", "Damper Velocity - Front L", "mm/s", "%3.2f", 3520, true,
            nullptr,
            [](const DerivedRecord* d) { return Round(d->damperVelocity[0] * 1000.0); }),
        Row("Damper Velocity FR", "Damper Velocity - Front R", "mm/s", "%3.2f", 3521, true,
            nullptr,
            [](const DerivedRecord* d) { return Round(d->damperVelocity[1] * 1000.0); }),
        Row("Damper Velocity RL", "Damper Velocity - Rear L", "mm/s", "%3.2f", 3522, true,
            nullptr,
            [](const DerivedRecord* d) { return Round(d->damperVelocity[2] * 1000.0); }),
        Row("Damper Velocity RR", "Damper Velocity - Rear R", "mm/s", "%3.2f", 3523, true,
            nullptr,
            [](const DerivedRecord* d) { return Round(d->damperVelocity[3] * 1000.0); }),
        Row("Tire Load - FL", "Tire Load - Front L", "N", "%3.2f", 7232, true,
            [](const uint8_t* r) { return F(r, 0x188); },
            nullptr),
        Row("Tire Load - FR", "Tire Load - Front R", "N", "%3.2f", 7233, true,
            [](const uint8_t* r) { return F(r, 0x1EC); },
            nullptr),
        Row("Tire Load - RL", "Tire Load - Rear L", "N", "%3.2f", 7234, true,
            [](const uint8_t* r) { return F(r, 0x250); },
            nullptr),
        Row("Tire Load - RR", "Tire Load - Rear R", "N", "%3.2f", 7235, true,
            [](const uint8_t* r) { return F(r, 0x2B4); },
            nullptr),
        Row("Lat Force - FL", "Wheel Lat Force - Front L", "N", "%3.2f", 7252, true,
            [](const uint8_t* r) { return F(r, 0x18C); },
            nullptr),
        Row("Lat Force - FR", "Wheel Lat Force - Front R", "N", "%3.2f", 7253, true,
            [](const uint8_t* r) { return F(r, 0x1F0); },
            nullptr),
        Row("Lat Force - RL", "Wheel Lat Force - Rear L", "N", "%3.2f", 7254, true,
            [](const uint8_t* r) { return F(r, 0x254); },
            nullptr),
        Row("Lat Force - RR", "Wheel Lat Force - Rear R", "N", "%3.2f", 7255, true,
            [](const uint8_t* r) { return F(r, 0x2B8); },
            nullptr),
        Row("Slide Pct - FL", "Tire Slide Pct - Front L", "%", "%3.2f", 7808, true,
            [](const uint8_t* r) { return Round((1.0 - F(r, 0x190)) * 100.0); },
            nullptr),
        Row("Slide Pct - FR", "Tire Slide Pct - Front R", "%", "%3.2f", 7809, true,
            [](const uint8_t* r) { return Round((1.0 - F(r, 0x1F4)) * 100.0); },
            nullptr),
        Row("Slide Pct - RL", "Tire Slide Pct - Rear L", "%", "%3.2f", 7810, true,
            [](const uint8_t* r) { return Round((1.0 - F(r, 0x258)) * 100.0); },
            nullptr),
        Row("Slide Pct - RR", "Tire Slide Pct - Rear R", "%", "%3.2f", 7811, true,
            [](const uint8_t* r) { return Round((1.0 - F(r, 0x2BC)) * 100.0); },
            nullptr),
        Row("Tire Press - FL", "Tire Pressure - Front L", "kPa", "%3.2f", 4160, true,
            [](const uint8_t* r) { return F(r, 0x198); },
            nullptr),
        Row("Tire Press - FR", "Tire Pressure - Front R", "kPa", "%3.2f", 4161, true,
            [](const uint8_t* r) { return F(r, 0x1FC); },
            nullptr),
        Row("Tire Press - RL", "Tire Pressure - Rear L", "kPa", "%3.2f", 4162, true,
            [](const uint8_t* r) { return F(r, 0x260); },
            nullptr),
        Row("Tire Press - RR", "Tire Pressure - Rear R", "kPa", "%3.2f", 4163, true,
            [](const uint8_t* r) { return F(r, 0x2C4); },
            nullptr),
        Row("Tire Temp - FL - I", "Tire Temperature - Front L - Inner", "C", "%3.2f", 4101, true,
            [](const uint8_t* r) { return Round(F(r, 0x1A4) - kKelvinOffset); },
            nullptr),
        Row("Tire Temp - FL - M", "Tire Temperature - Front L - Middle", "C", "%3.2f", 4102, true,
            [](const uint8_t* r) { return Round(F(r, 0x1A0) - kKelvinOffset); },
            nullptr),
        Row("Tire Temp - FL - O", "Tire Temperature - Front L - Outer", "C", "%3.2f", 4103, true,
            [](const uint8_t* r) { return Round(F(r, 0x19C) - kKelvinOffset); },
            nullptr),
        Row("Tire Temp - FR - I", "Tire Temperature - Front R - Inner", "C", "%3.2f", 4111, true,
            [](const uint8_t* r) { return Round(F(r, 0x200) - kKelvinOffset); },
            nullptr),
        Row("Tire Temp - FR - M", "Tire Temperature - Front R - Middle", "C", "%3.2f", 4112, true,
            [](const uint8_t* r) { return Round(F(r, 0x204) - kKelvinOffset); },
            nullptr),
        Row("Tire Temp - FR - O", "Tire Temperature - Front R - Outer", "C", "%3.2f", 4113, true,
            [](const uint8_t* r) { return Round(F(r, 0x208) - kKelvinOffset); },
            nullptr),
        Row("Tire Temp - RL - I", "Tire Temperature - Rear L - Inner", "C", "%3.2f", 4121, true,
            [](const uint8_t* r) { return Round(F(r, 0x26C) - kKelvinOffset); },
            nullptr),
        Row("Tire Temp - RL - M", "Tire Temperature - Rear L - Middle", "C", "%3.2f", 4122, true,
            [](const uint8_t* r) { return Round(F(r, 0x268) - kKelvinOffset); },
            nullptr),
        Row("Tire Temp - RL - O", "Tire Temperature - Rear L - Outer", "C", "%3.2f", 4123, true,
            [](const uint8_t* r) { return Round(F(r, 0x264) - kKelvinOffset); },
            nullptr),
        Row("Tire Temp - RR - I", "Tire Temperature - Rear R - Inner", "C", "%3.2f", 4131, true,
            [](const uint8_t* r) { return Round(F(r, 0x2C8) - kKelvinOffset); },
            nullptr),
        Row("Tire Temp - RR - M", "Tire Temperature - Rear R - Middle", "C", "%3.2f", 4132, true,
            [](const uint8_t* r) { return Round(F(r, 0x2CC) - kKelvinOffset); },
            nullptr),
        Row("Tire Temp - RR - O", "Tire Temperature - Rear R - Outer", "C", "%3.2f", 4133, true,
            [](const uint8_t* r) { return Round(F(r, 0x2D0) - kKelvinOffset); },
            nullptr),
        Row("Tire Wear - FL", "Tire Wear - Front L", "%", "%3.2f", 7337, true,
            [](const uint8_t* r) { return Round(F(r, 0x1A8) * 100.0); },
            nullptr),
        Row("Tire Wear - FR", "Tire Wear - Front R", "%", "%3.2f", 7338, true,
            [](const uint8_t* r) { return Round(F(r, 0x20C) * 100.0); },
            nullptr),
        Row("Tire Wear - RL", "Tire Wear - Rear L", "%", "%3.2f", 7339, true,
            [](const uint8_t* r) { return Round(F(r, 0x270) * 100.0); },
            nullptr),
        Row("Tire Wear - RR", "Tire Wear - Rear R", "%", "%3.2f", 7340, true,
            [](const uint8_t* r) { return Round(F(r, 0x2D4) * 100.0); },
            nullptr),
        Row("Surface Type - FL", "Surface Type - Front L", "", "%1.0f", 7146, false,
            [](const uint8_t* r) { return static_cast<float>(r[0x1BC]); },
            nullptr),
        Row("Surface Type - FR", "Surface Type - Front R", "", "%1.0f", 7147, false,
            [](const uint8_t* r) { return static_cast<float>(r[0x220]); },
            nullptr),
        Row("Surface Type - RL", "Surface Type - Rear L", "", "%1.0f", 7148, false,
            [](const uint8_t* r) { return static_cast<float>(r[0x284]); },
            nullptr),
        Row("Surface Type - RR", "Surface Type - Rear R", "", "%1.0f", 7149, false,
            [](const uint8_t* r) { return static_cast<float>(r[0x2E8]); },
            nullptr),
        Row("Velocity X", "Vehicle Velocity Vector - X", "m/s", "%3.2f", 7468, true,
            [](const uint8_t* r) { return F(r, 0x98); },
            nullptr),
        Row("Velocity Y", "Vehicle Velocity Vector - Y", "m/s", "%3.2f", 7469, true,
            [](const uint8_t* r) { return F(r, 0x9C); },
            nullptr),
        Row("Velocity Z", "Vehicle Velocity Vector - Z", "m/s", "%3.2f", 7470, true,
            [](const uint8_t* r) { return F(r, 0xA0); },
            nullptr),
        Row("Rotation X", "Vehicle Rotation Vector - X", "rad/s", "%3.2f", 7512, true,
            [](const uint8_t* r) { return F(r, 0xD4); },
            nullptr),
        Row("Rotation Y", "Vehicle Rotation Vector - Y", "rad/s", "%3.2f", 7513, true,
            [](const uint8_t* r) { return F(r, 0xD8); },
            nullptr),
        Row("Rotation Z", "Vehicle Rotation Vector - Z", "rad/s", "%3.2f", 7514, true,
            [](const uint8_t* r) { return F(r, 0xDC); },
            nullptr),
    };
};

// constinit makes the compiler reject run-time initialisation of this object, so the holder is
// ready even for constructors that run while the library loads.
constinit platform::LibrarySingleton<ChannelRows> g_table;

}  // namespace

// Points at the first of kChannelCount rows; the length is not passed along. The rows are shared,
// so a name or alias changed through this pointer changes for every caller.
ChannelInfo* ChannelTable()
{
    return g_table.Get().rows;
}

// Pointers from ChannelTable must not be used after this. TelvaneFinalise calls it once the
// display and the settings are gone, and before the debug log goes.
void DestroyChannelTable()
{
    g_table.Destroy();
}

// An alias replaces the built-in name once it is not empty: a Gear row with alias "G" is called
// "G", and clearing the alias brings back "Gear". The result is a reference, so whoever keeps the
// name past a change of the row or DestroyChannelTable needs a copy.
const std::string& GetChannelName(const ChannelInfo& row)
{
    return row.alias.empty() ? row.name : row.alias;
}

float ChannelValue(const ChannelInfo& row, const Stint& stint, size_t index)
{
    // The caller must keep index below the size of stint.resampled. A record must also reach past
    // the highest offset the rows read, 0x2E8 for the rear right surface type, so it needs at
    // least 745 bytes.
    if (row.sampleGetter) return row.sampleGetter(stint.resampled[index].data());
    // Derived records may be fewer than the samples: with 500 samples and 499 derived ones, index
    // 499 gives 0 for Lap Distance, while the raw channels still return their value.
    if (row.derivedGetter && index < stint.derived.size()) return row.derivedGetter(&stint.derived[index]);
    return 0;
}

// Stores the address, not a copy. Steered Angle uses this stint's lock even when ChannelValue is
// given another stint, so both calls must get the same one; pass null before the stint goes away.
void SetCurrentStint(const Stint* stint)
{
    g_currentStint = stint;
}

// Read anew for each Steered Angle value. Without a current stint the lock is 0, so that channel
// comes out as 0 whatever the steering input.
double CurrentSteeringLock()
{
    return g_currentStint ? g_currentStint->steeringLock : 0.0;
}
