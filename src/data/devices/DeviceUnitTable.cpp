/*
 * Holds fixed definitions of measured quantities with their display units, and converts raw 16-bit
 * readings into a chosen unit. The definitions are copied once, on first use, into a lookup table;
 * GetUnitEntry and GetDefaultUnitEntry hand out pointers into it, or null where there is no such
 * unit. A caller passes that entry on for conversion. ConvertUnitValue works in integers, as a
 * mantissa with a decimal exponent, using ScaleByPowerOfTen for the offset, and ConvertToUnit
 * turns the pair into a double through IntPower.
 */
#include "data/devices/DeviceUnitTable.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// The shown value is reading × numerator / denominator × 10^exponent + offset. For psi that is 145
// / 100 × 10^-1, so a reading of 100 in kilopascal gives mantissa 145 with exponent -1, which is
// 14.5.
struct UnitDef {
    const char* name;
    const char* symbol;
    int16_t numerator;
    int16_t denominator;
    int16_t exponent;
    // Added after scaling, in whole steps of the target unit: 25 celsius becomes 25 × 9 / 5 + 32 =
    // 77 fahrenheit.
    int16_t offset;
};

// The position of a definition in the array is the quantity index that callers pass in, so
// inserting or reordering rows changes the meaning of indices read from files.
struct QuantityDef {
    const char* symbol;
    const char* defaultUnit;
    // Places not listed are zero-filled by aggregate initialisation, which is what gives them the
    // null name that marks them as unused.
    UnitDef units[kDeviceUnitsPerQuantity];
};

// Units in unit-index order; unused places stay empty (null name).
const QuantityDef kQuantities[kDeviceQuantityCount] = {
    {"K", "kelvin",
     {{"celsius", "C", 1, 1, 0, 0}, {"fahrenheit", "F", 9, 5, 0, 32}, {"kelvin", "K", 1, 1, 0, 273}}},
    {"Pa", "pascal",
     {{"pascal", "Pa", 1, 1, 3, 0},
      {"kilopascal", "kPa", 1, 1, 0, 0},
      {"kilopascal abs", "kPa a", 1, 1, 0, 0},
      {"kilopascal gauge", "kPa g", 1, 1, 0, 0},
      {"megapascal", "MPa", 1, 1, -3, 0},
      {"millibar", "mbar", 1, 1, 1, 0},
      {"bar", "bar", 1, 1, -2, 0},
      {"PSI", "psi", 145, 100, -1, 0},
      {"PSI absolute", "psi a", 145, 100, -1, 0},
      {"PSI gauge", "psi g", 145, 100, -1, 0},
      {"mm mercury", "mmHg", 7501, 10000, 1, 0},
      {"inches mercury", "inHg", 2953, 1000, -1, 0}}},
    {"s", "second",
     {{"microsecond", "us", 1, 1, 6, 0},
      {"millisecond", "ms", 1, 1, 3, 0},
      {"second", "s", 1, 1, 0, 0},
      {"minute", "min", 1, 60, 0, 0}}},
    {"m", "metre",
     {{"millimetre", "mm", 1, 1, 3, 0},
      {"centimetre", "cm", 1, 1, 2, 0},
      {"metre", "m", 1, 1, 0, 0},
      {"kilometre", "km", 1, 1, -3, 0},
      {"thousandth inch", "mil", 3937, 1000, 4, 0},
      {"inch", "in", 3937, 1000, 1, 0},
      {"foot", "ft", 3281, 1000, 0, 0},
      {"yard", "y", 1094, 1000, 0, 0},
      {"mile", "mile", 151, 243, -3, 0}}},
    {"m/s", "metre/sec",
     {{"millimetre/sec", "mm/s", 2778, 1000, 2, 0},
      {"metre/sec", "m/s", 2778, 1000, -1, 0},
      {"kilometre/hour", "km/h", 1, 1, 0, 0},
      {"foot/sec", "ft/s", 9113, 10000, 0, 0},
      {"foot/min", "ft/min", 5468, 10000, 2, 0},
      {"mile/hour", "mile/h", 6214, 10000, 0, 0},
      {"knots", "knots", 5400, 10000, 0, 0}}},
    {"m/s/s", "metre/sec sq'd",
     {{"G force", "G", 1, 1, 0, 0},
      {"metre/sec sq'd", "m/s/s", 9807, 10000, 1, 0},
      {"foot/sec sq'd", "ft/s/s", 3217, 1000, 1, 0}}},
    {"N", "newton",
     {{"newton", "N", 9807, 10000, 1, 0},
      {"gram", "g", 1, 1, 3, 0},
      {"gram/cyl", "g/cyl", 1, 1, 3, 0},
      {"kilogram", "kg", 1, 1, 0, 0},
      {"metric ton", "t", 1, 1, -3, 0},
      {"ounce", "oz", 3527, 1000, 1, 0},
      {"pound", "lb", 2205, 1000, 0, 0}}},
    {"", "Percent", {{"Percent", "%", 1, 1, 0, 0}}},
    {"rad", "radian",
     {{"degree", "deg", 1, 1, 0, 0},
      {"degrees BTDC", "dBTDC", 1, 1, 0, 0},
      {"degrees ATDC", "dATDC", 1, 1, 0, 0},
      {"radian", "rad", 1745, 1000, -2, 0},
      {"revolution", "rev", 2778, 1000, -3, 0}}},
    {"rad/s", "rad/sec",
     {{"hertz", "Hz", 1, 1, 0, 0},
      {"rev/sec", "rps", 1, 1, 0, 0},
      {"rev/min", "rpm", 6, 10, 2, 0},
      {"rev/min x 100", "rpm100", 6, 10, 0, 0},
      {"rev/min x 1000", "rpm1000", 6, 10, -1, 0},
      {"deg/sec", "deg/s", 36, 10, 2, 0},
      {"rad/sec", "rad/s", 6283, 10000, 1, 0}}},
    {"rad/s/s", "radian/sec sq'd",
     {{"degree/sec sq'd", "deg/s/s", 1, 1, 0, 0},
      {"radian/sec sq'd", "rad/s/s", 1745, 1000, -2, 0},
      {"rev/sec sq'd", "rev/s/s", 2778, 1000, -3, 0}}},
    {"t", "newton metre",
     {{"newton centimetre", "Ncm", 1, 1, 2, 0},
      {"newton metre", "Nm", 1, 1, 0, 0},
      {"kilogram metre", "kgm", 1020, 1000, -1, 0},
      {"inch pound", "inlb", 8851, 10000, 1, 0},
      {"foot pound", "ftlb", 7376, 10000, 0, 0}}},
    {"W", "watt",
     {{"watt", "W", 1, 1, 0, 0}, {"kilowatt", "kW", 1, 1, -3, 0}, {"horsepower", "hp", 1341, 1000, -3, 0}}},
    {"cm", "litre",
     {{"cubic centimetre", "cc", 1, 1, 3, 0},
      {"millilitre", "ml", 1, 1, 3, 0},
      {"litre", "l", 1, 1, 0, 0},
      {"cubic inch", "cin", 6102, 10000, 2, 0},
      {"cubic foot", "cft", 3531, 1000, -2, 0},
      {"US gallon", "USgal", 2642, 1000, -1, 0},
      {"UK gallon", "UKgal", 2200, 1000, -1, 0},
      {"US fluid ounce", "USfloz", 3381, 1000, 1, 0},
      {"UK fluid ounce", "UKfloz", 3520, 1000, 1, 0}}},
    {"cm/s", "litre/sec",
     {{"cc/sec", "cc/s", 1, 1, 0, 0},
      {"cc/min ", "cc/min", 6, 10, 2, 0},
      {"millilitre/sec", "ml/s", 1, 1, 0, 0},
      {"millilitre/min", "ml/min", 6, 10, 2, 0},
      {"litre/sec", "l/s", 1, 1, -3, 0},
      {"litre/min", "l/min", 6, 10, -1, 0},
      {"litre/hour", "l/h", 36, 10, 0, 0},
      {"cubic inch/sec", "cin/s", 6102, 10000, -1, 0},
      {"cubic inch/min", "cin/min", 3661, 1000, 0, 0},
      {"cubic foot/min", "cft/min", 2119, 1000, -3, 0},
      {"cubic foot/hour", "cft/h", 1271, 1000, -1, 0},
      {"US gallon/min", "USg/min", 1585, 1000, -2, 0},
      {"US gallon/hour", "USgal/h", 9510, 10000, 0, 0},
      {"UK gallon/min", "UKg/min", 1320, 1000, -2, 0},
      {"UK gallon/hour", "UKgal/h", 7919, 10000, 0, 0}}},
    {"kg/s", "kilogram/sec",
     {{"gram/sec", "g/s", 1, 1, 0, 0},
      {"gram/min", "g/min", 6, 10, 2, 0},
      {"kilogram/sec", "kg/s", 1, 1, -3, 0},
      {"kilogram/min", "kg/min", 6, 10, -1, 0},
      {"kilogram/hour", "kg/h", 36, 10, 0, 0},
      {"pound/sec", "lb/s", 2205, 1000, -3, 0},
      {"pound/min", "lb/min", 1323, 1000, -1, 0},
      {"pound/hour", "lb/h", 7937, 10000, 1, 0}}},
    {"V", "volt", {{"millivolt", "mV", 1, 1, 3, 0}, {"volt", "V", 1, 1, 0, 0}}},
    {"A", "amp", {{"milliamp", "mA", 1, 1, 3, 0}, {"amp", "A", 1, 1, 0, 0}}},
    {"ohm", "ohm", {{"ohm", "ohm", 1, 1, 0, 0}, {"kiloohm", "kohm", 1, 1, -3, 0}}},
    {"", "Off/On",
     {{"Off/On", "", 1, 1, 0, 0},
      {"Inactive/Active", "", 1, 1, 0, 0},
      {"No/Yes", "", 1, 1, 0, 0},
      {"OK/Error", "", 1, 1, 0, 0},
      {"Good/Bad", "", 1, 1, 0, 0},
      {"Cold/Hot", "", 1, 1, 0, 0},
      {"Rich/Lean", "", 1, 1, 0, 0}}},
    {"LA", "Lambda",
     {{"Lambda", "LA", 1, 1, 0, 0},
      {"Petrol AFR", "P A/F", 147, 100, 1, 0},
      {"Gasoline AFR", "G A/F", 147, 100, 1, 0},
      {"Alcohol AFR", "A A/F", 64, 100, 1, 0},
      {"Diesel AFR", "D A/F", 145, 100, 1, 0},
      {"LPG AFR", "LPG A/F", 155, 100, 1, 0}}},
    {"", "ratio", {{"percent", "%", 1, 1, 2, 0}, {"ratio", "", 1, 1, 0, 0}}},
    {"", "none", {{"none", "", 1, 1, 0, 0}}},
};

// Entries start zeroed, so places skipped by the constructor keep a null name and GetUnitEntry can
// tell them from real units.
struct UnitTable {
    DeviceUnitEntry entries[kDeviceQuantityCount][kDeviceUnitsPerQuantity] = {};
    int defaultIndex[kDeviceQuantityCount] = {};

    UnitTable()
    {
        for (int q = 0; q < kDeviceQuantityCount; ++q) {
            // Stays -1 if no unit has the default's name; GetUnitEntry rejects a negative index,
            // so such a quantity simply has no default.
            defaultIndex[q] = -1;
            for (int u = 0; u < kDeviceUnitsPerQuantity; ++u) {
                const UnitDef& d = kQuantities[q].units[u];
                if (!d.name) continue;
                // The order here follows DeviceUnitEntry, where the offset comes before the
                // exponent, the reverse of UnitDef. Both are 16-bit in the definitions, so a swap
                // would compile without complaint. The first value counts units from one, while
                // the lookups count from zero.
                entries[q][u] = {u + 1, d.name, d.symbol, d.numerator, d.denominator, d.offset, d.exponent};
                // The match is on the exact name, so renaming a unit means changing the quantity's
                // defaultUnit with it. The first match wins.
                if (defaultIndex[q] < 0 && std::strcmp(d.name, kQuantities[q].defaultUnit) == 0) defaultIndex[q] = u;
            }
        }
    }
};

// Builds the table at the first call and returns the same object afterwards, which keeps the entry
// pointers given to callers valid between calls.
const UnitTable& Table()
{
    static const UnitTable table;
    return table;
}

}  // namespace

// The indices may come straight from a file, so both are checked before the array is touched. Null
// means out of range or an unused place; otherwise the entry belongs to the table and must not be
// freed.
const DeviceUnitEntry* GetUnitEntry(int quantityIndex, int unitIndex)
{
    if (quantityIndex < 0 || quantityIndex >= kDeviceQuantityCount) return nullptr;
    if (unitIndex < 0 || unitIndex >= kDeviceUnitsPerQuantity) return nullptr;
    const DeviceUnitEntry& entry = Table().entries[quantityIndex][unitIndex];
    return entry.name ? &entry : nullptr;
}

const DeviceUnitEntry* GetDefaultUnitEntry(int quantityIndex)
{
    // Checked here as well as in GetUnitEntry because defaultIndex is read before that call is
    // made.
    if (quantityIndex < 0 || quantityIndex >= kDeviceQuantityCount) return nullptr;
    return GetUnitEntry(quantityIndex, Table().defaultIndex[quantityIndex]);
}

// Null is returned only for an index out of range; quantities without a symbol give an empty
// string.
const char* GetDeviceQuantitySymbol(int quantityIndex)
{
    if (quantityIndex < 0 || quantityIndex >= kDeviceQuantityCount) return nullptr;
    return kQuantities[quantityIndex].symbol;
}

// Computes a × 10^n within 32 bits and returns false, leaving out unchanged, when the result does
// not fit. Negative n divides and truncates towards zero, so 273 with n = -1 gives 27.
bool ScaleByPowerOfTen(int32_t a, int n, int32_t& out)
{
    // A 32-bit value has at most ten digits and stays below 10^10, so ten or more places down
    // leaves nothing. Zero is handled first because it fits at every n, even above 9.
    if (a == 0 || n < -9) {
        out = 0;
        return true;
    }
    // Any nonzero value times 10^10 exceeds 32 bits. The limits on both sides also keep the power
    // itself small enough for 64 bits.
    if (n > 9) return false;
    int64_t power = 1;
    for (int i = 0; i < (n < 0 ? -n : n); ++i) power *= 10;
    if (n < 0) {
        out = static_cast<int32_t>(a / power);
        return true;
    }
    const int64_t product = static_cast<int64_t>(a) * power;
    if (product < INT32_MIN || product > INT32_MAX) return false;
    out = static_cast<int32_t>(product);
    return true;
}

// Squares and multiplies along the bits of n, so the work grows with the number of bits and not
// with n. For 10 and -2 the bits are binary 10: the square reaches 100, becomes the result, and 1
// / 100 is returned.
double IntPower(double x, int n)
{
    // Negating as unsigned gives the right magnitude even for the smallest int, whose negation
    // would overflow as a signed value.
    uint32_t bits = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    double result = 1.0;
    double square = x;
    while (bits != 0) {
        if (bits & 1) result *= square;
        square *= square;
        bits >>= 1;
    }
    return n < 0 ? 1.0 / result : result;
}

// Yields a mantissa and exponent whose product mantissa × 10^outExponent is the value in the
// entry's unit. The outputs are written only on success; a null entry, zero denominator or result
// out of range gives false.
bool ConvertUnitValue(int16_t value, const DeviceUnitEntry* entry, int16_t exponent, int16_t& mantissa,
                      int16_t& outExponent)
{
    if (!entry || entry->denominator == 0) return false;
    // Summed in 32 bits, since two 16-bit exponents can exceed 16 bits together; the range is
    // checked at the end.
    int32_t i = exponent + entry->exponent;
    int32_t x = 0;
    // The mantissa counts steps of 10^i but the offset counts whole units, so the offset is
    // brought to the same step. A fahrenheit reading of 250 with exponent -1 gives 450, the offset
    // 32 becomes 320, and 770 × 10^-1 is 77.
    if (!ScaleByPowerOfTen(entry->offset, -i, x)) return false;
    const int32_t denominator = entry->denominator;
    // The product of two 16-bit numbers fits in 32 bits, with room left for the half denominator
    // added below.
    int32_t t = entry->numerator * static_cast<int32_t>(value);
    // Half away from zero, in truncating integer division.
    t = t >= 0 ? (t + denominator / 2) / denominator : (t - denominator / 2) / denominator;
    const int64_t sum = static_cast<int64_t>(t) + x;
    if (sum < INT32_MIN || sum > INT32_MAX) return false;
    int64_t magnitude = sum < 0 ? -sum : sum;
    // Drops decimal digits until the mantissa fits 16 bits, raising the exponent for each. A sum
    // of 32768 becomes 3277 with the exponent one higher. Since sum itself does not change, the
    // test on magnitude is what ends the loop; the test on sum lets exactly -32768 through
    // untouched.
    while ((sum < -32768 || sum > 32767) && magnitude > 32767) {
        // Round the dropped digit half up (adding only 1 would truncate).
        const bool roundUp = magnitude % 10 >= 5;
        magnitude = magnitude / 10 + (roundUp ? 1 : 0);
        ++i;
    }
    if (i < -32768 || i > 32767) return false;
    mantissa = static_cast<int16_t>(sum < 0 ? -magnitude : magnitude);
    outExponent = static_cast<int16_t>(i);
    return true;
}

// A failed conversion returns 0.0, which a caller cannot tell from a real zero.
double ConvertToUnit(int16_t value, const DeviceUnitEntry* entry, int16_t exponent)
{
    int16_t mantissa = 0;
    int16_t outExponent = 0;
    if (!ConvertUnitValue(value, entry, exponent, mantissa, outExponent)) return 0.0;
    // For a pressure reading of 1000 with exponent -1, the pascal entry adds 3 to the exponent, so
    // this is 1000 × 10^2 = 100000.
    return mantissa * IntPower(10.0, outExponent);
}
