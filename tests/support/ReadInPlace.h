#pragma once
// Whether a logged channel's samples are still read from its words: no
// decoded copy of them was made.
#include "data/Channel.h"
#include "data/DataArrays.h"
#include "platform/com/ComPtr.h"

inline bool StillReadInPlace(CChannel* channel)
{
    platform::ComPtr<IDataArray> array;
    if (!channel || channel->GetDataArray(nullptr, &array) != 0 || !array) return false;
    if (auto* floats = dynamic_cast<CFloatDataArray*>(array.Get())) return floats->GetRawView() != nullptr;
    if (auto* integers = dynamic_cast<CIntDataArray*>(array.Get())) return integers->GetRawView() != nullptr;
    return false;
}
