#pragma once
// The device unit table: engine-control units and loggers name a channel's
// unit by a quantity index and a unit index within that quantity. A value b
// in the quantity's base unit is, in a unit, b x numerator / denominator x
// 10^exponent + offset. Also the integer power-of-ten scaling of the
// logged-data reader.

#include <cstdint>

struct DeviceUnitEntry {
    int order;
    const char* name;
    const char* symbol;      // may be empty
    int16_t numerator;
    int16_t denominator;
    int16_t offset;
    int16_t exponent;
};

constexpr int kDeviceQuantityCount = 23;
constexpr int kDeviceUnitsPerQuantity = 15;

// Null for indices outside the table or an empty place: the indices come
// from imported files.
const DeviceUnitEntry* GetUnitEntry(int quantityIndex, int unitIndex);
const DeviceUnitEntry* GetDefaultUnitEntry(int quantityIndex);
// The quantity's symbol ("" for the quantities without one); null outside
// the table.
const char* GetDeviceQuantitySymbol(int quantityIndex);

// a x 10^n in 32-bit integers: 0 for a of 0 or n below -9, truncating
// division for n below 0. False (out unchanged) for n above 9 or a product
// that leaves the 32-bit range.
bool ScaleByPowerOfTen(int32_t a, int n, int32_t& out);

// x^n by repeated squaring; the reciprocal for negative n; 1 for n of 0.
double IntPower(double x, int n);

// The base-unit value value x 10^exponent in the entry's unit, as a 16-bit
// mantissa with a decimal exponent. False when the entry is missing, its
// denominator is 0 or a step leaves its range.
bool ConvertUnitValue(int16_t value, const DeviceUnitEntry* entry, int16_t exponent, int16_t& mantissa,
                      int16_t& outExponent);
// ConvertUnitValue as a number; 0 when the conversion fails.
double ConvertToUnit(int16_t value, const DeviceUnitEntry* entry, int16_t exponent);
