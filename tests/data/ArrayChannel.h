#pragma once
// A logged channel whose samples a test gives as one data array, handed out
// for every range.

#include <utility>

#include "data/Channel.h"
#include "data/IDataArray.h"
#include "platform/com/ComPtr.h"

class CArrayChannel : public CChannel {
public:
    CArrayChannel(CChannelDescriptor* descriptor, platform::ComPtr<IDataArray> array)
        : CChannel(descriptor), m_array(std::move(array))
    {
        m_status = kChannelValid;
    }
    int GetDataArray(CRange*, IDataArray** array) override
    {
        *array = m_array.Get();
        if (*array) (*array)->AddRef();
        return *array ? 0 : -1;
    }
    double GetRate() override { return m_array ? m_array->GetRate() : 0.0; }

private:
    platform::ComPtr<IDataArray> m_array;
};
