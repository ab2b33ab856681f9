#pragma once
// A float data array at a fixed rate from time 0 holding the given samples,
// all valid, read between samples by linear interpolation. Shared by the
// tests and the benchmark.

#include <vector>

#include "data/DataTypes.h"
#include "data/IDataArray.h"
#include "platform/com/ComPtr.h"

inline platform::ComPtr<IFloatDataArray> MakeFloatArray(double rate, const std::vector<float>& values)
{
    platform::ComPtr<CFloatDataType> type = platform::MakeComObject<CFloatDataType>();
    DataArrayDesc description;
    description.rate = rate;
    description.count = static_cast<int32_t>(values.size());
    description.endTime = values.size() * 1e6 / rate;
    IDataArray* raw = nullptr;
    type->CreateArray(&description, &raw);
    platform::ComPtr<IDataArray> array;
    array.Attach(raw);
    platform::ComPtr<IFloatDataArray> floats;
    array.As(floats);
    float* buffer = nullptr;
    BYTE* flags = nullptr;
    uint32_t count = 0;
    floats->GetBuffer(&buffer, &flags, &count);
    for (uint32_t i = 0; i < count; ++i) {
        buffer[i] = values[i];
        flags[i] = 1;
    }
    floats->SetModified(buffer, kArrayValuesChanged);
    floats->SetInterpolation(kInterpolateLinear);
    return floats;
}
