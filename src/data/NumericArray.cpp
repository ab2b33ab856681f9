/*
 * Fills sample buffers from raw blocks and copies samples into a target array in another unit.
 * Each step first builds a scaler or converter and returns false, with nothing written, if that is
 * not valid.
 */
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
    // Float decoding clamps raw words into the block's limits, so every sample is flagged valid;
    // the integer overload flags words outside them 0 instead.
    std::memset(flags, 1, count);
    DecodeRaw(scaler, block.samples, count, values);
    return true;
}

bool ScaleRawSamples(const RawSampleBlock& block, int32_t* values, BYTE* flags, size_t count)
{
    const CRawIntScaler scaler(block);
    if (!scaler.IsValid()) return false;
    scaler.Decode(block.samples, count, values, flags);
    return true;
}

bool ConvertSamples(IUnit* from, IUnit* to, const float* values, const BYTE* flags, size_t count, IFloatDataArray* target)
{
    CUnitValueConverter converter(from, to);
    if (!converter.IsValid()) return false;
    for (size_t i = 0; i < count; ++i) {
        // Samples flagged 0 are skipped, so the target keeps what it had at that index.
        if (flags[i]) target->SetValue(static_cast<uint32_t>(i), converter.Convert(values[i]));
    }
    return true;
}

bool ConvertSamples(IUnit* from, IUnit* to, const int32_t* values, const BYTE* flags, size_t count, IIntDataArray* target)
{
    CUnitValueConverter converter(from, to);
    if (!converter.IsValid()) return false;
    for (size_t i = 0; i < count; ++i) {
        // Fractions are cut towards zero: 2.9 is stored as 2 and -2.9 as -2.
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
