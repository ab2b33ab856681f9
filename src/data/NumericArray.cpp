#include "data/NumericArray.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "data/UnitValueConverter.h"

namespace dataarray {

bool ScaleRawSamples(const RawSampleBlock& block, float* values, BYTE* flags, size_t count)
{
    const CRawScaler scaler(block);
    if (!scaler.IsValid()) return false;
    std::memset(flags, 1, count);
    DecodeRaw(scaler, block.samples, count, values);
    return true;
}

bool ScaleRawSamples(const RawSampleBlock& block, int32_t* values, BYTE* flags, size_t count)
{
    int64_t multiplier = block.multiplier;
    int64_t divisor = block.divisor;
    // Exponents beyond 14 overflow the 64-bit products of 16-bit samples.
    const int exponent = block.decimalExponent;
    if (exponent < -14 || exponent > 14) return false;
    for (int e = 0; e < (exponent < 0 ? -exponent : exponent); ++e) {
        if (exponent < 0) multiplier *= 10;
        else divisor *= 10;
    }
    if (divisor == 0) return false;
    const int64_t offset = block.offset;
    const int minimum = block.minimum;
    const int maximum = block.maximum;
    const int16_t* samples = block.samples;
    for (size_t i = 0; i < count; ++i) {
        const int raw = samples[i];
        int64_t value = multiplier * raw / divisor + offset;
        value = value < INT32_MIN ? INT32_MIN : (value > INT32_MAX ? INT32_MAX : value);
        values[i] = static_cast<int32_t>(value);
        flags[i] = (raw >= minimum && raw <= maximum) ? 1 : 0;
    }
    return true;
}

bool ConvertSamples(IUnit* from, IUnit* to, const float* values, const BYTE* flags, size_t count, IFloatDataArray* target)
{
    CUnitValueConverter converter(from, to);
    if (!converter.IsValid()) return false;
    for (size_t i = 0; i < count; ++i) {
        if (flags[i]) target->SetValue(static_cast<uint32_t>(i), converter.Convert(values[i]));
    }
    return true;
}

bool ConvertSamples(IUnit* from, IUnit* to, const int32_t* values, const BYTE* flags, size_t count, IIntDataArray* target)
{
    CUnitValueConverter converter(from, to);
    if (!converter.IsValid()) return false;
    for (size_t i = 0; i < count; ++i) {
        if (flags[i])
            target->SetValue(static_cast<uint32_t>(i),
                             static_cast<int32_t>(std::trunc(converter.Convert(static_cast<float>(values[i])))));
    }
    return true;
}

bool AreUnitsConvertible(IUnit* from, IUnit* to)
{
    return HaveSameQuantity(from, to);
}

} // namespace dataarray
