/*
 * Creates the fixed-rate counterpart of each asynchronous array type and gives integer arrays a
 * float interface. The float methods forward to the integer overloads and convert on the way,
 * rounding and clamping values that are written. Callers that want a float buffer get a converted
 * copy, which the array keeps until it is handed back through SetModified.
 */
#include "data/DataArrays.h"

#include <algorithm>
#include <cstring>

#include "core/NumberHelpers.h"

namespace {

int32_t RoundToInt(float value)
{
    const double rounded = RoundToNearest(value);
    // Clamping comes before the cast because converting an out-of-range double to int32_t is
    // undefined: 3e9 becomes INT32_MAX and -3e9 becomes INT32_MIN.
    if (!(rounded > INT32_MIN)) return INT32_MIN;
    if (!(rounded < INT32_MAX)) return std::isnan(rounded) ? 0 : INT32_MAX;
    return static_cast<int32_t>(rounded);
}

} // namespace

platform::ComPtr<IDataArray> CFloatAsyncDataArray::CreateFixedRateArray(const DataArrayDesc& description)
{
    return MakeDataArray<CFloatDataArray>(m_type.Get(), &description);
}

platform::ComPtr<IDataArray> CIntAsyncDataArray::CreateFixedRateArray(const DataArrayDesc& description)
{
    return MakeDataArray<CIntDataArray>(m_type.Get(), &description);
}

platform::ComPtr<IDataArray> CStringAsyncDataArray::CreateFixedRateArray(const DataArrayDesc& description)
{
    return MakeDataArray<CStringDataArray>(m_type.Get(), &description);
}

platform::ComPtr<IDataArray> CBeaconAsyncDataArray::CreateFixedRateArray(const DataArrayDesc& description)
{
    return MakeDataArray<CBeaconDataArray>(m_type.Get(), &description);
}

bool STDMETHODCALLTYPE CIntDataArray::GetValue(uint32_t index, float& value)
{
    int32_t integer = 0;
    // An index out of range leaves value untouched. Within range it is written even when the
    // result is false, so callers must check the return value.
    if (index >= GetCount()) return false;
    const bool valid = GetValue(index, integer);
    // A float holds whole numbers exactly only up to 16777216; beyond that neighbours merge, and
    // 16777217 reads back as 16777216.
    value = static_cast<float>(integer);
    return valid;
}

bool STDMETHODCALLTYPE CIntDataArray::SetValue(uint32_t index, float value)
{
    return SetValue(index, RoundToInt(value));
}

bool STDMETHODCALLTYPE CIntDataArray::GetValueAtTime(double time, float& value)
{
    int32_t integer = 0;
    if (!GetValueAtTime(time, integer)) return false;
    value = static_cast<float>(integer);
    return true;
}

bool STDMETHODCALLTYPE CIntDataArray::SetValueAtTime(double time, float value)
{
    return SetValueAtTime(time, RoundToInt(value));
}

bool STDMETHODCALLTYPE CIntDataArray::GetMinMax(float& minimum, float& maximum)
{
    int32_t low = 0;
    int32_t high = 0;
    const bool found = GetMinMax(low, high);
    // Both outputs are written whether or not a range was found, unlike GetValueAtTime, which
    // writes only on success.
    minimum = static_cast<float>(low);
    maximum = static_cast<float>(high);
    return found;
}

bool STDMETHODCALLTYPE CIntDataArray::GetStatistics(double from, double to, FloatArrayStatistics* statistics)
{
    if (!statistics) return false;
    IntArrayStatistics integer;
    // The fields are filled in even when this is false. Times are copied as they are; the values
    // and the mean are narrowed to float.
    const bool found = ComputeStatistics(from, to, integer);
    statistics->minimum = static_cast<float>(integer.minimum);
    statistics->maximum = static_cast<float>(integer.maximum);
    statistics->minimumTime = integer.minimumTime;
    statistics->maximumTime = integer.maximumTime;
    statistics->mean = static_cast<float>(integer.mean);
    return found;
}

void STDMETHODCALLTYPE CIntDataArray::GetBuffer(float** values, BYTE** flags, uint32_t* count)
{
    // Has to come first, since the flag pointer and the count below are taken from the arrays it
    // prepares.
    Materialize();
    // The flags are the array's own storage, whereas the values handed out are a separate copy.
    if (flags) *flags = m_flags.data();
    if (count) *count = static_cast<uint32_t>(m_values.size());
    if (!values) return;
    *values = nullptr;
    // At least one element is allocated, so an empty array still yields a pointer and null can
    // only mean that memory ran out.
    std::unique_ptr<float[]> buffer(new (std::nothrow) float[m_values.size() ? m_values.size() : 1]);
    if (!buffer) return;
    for (size_t i = 0; i < m_values.size(); ++i) buffer[i] = static_cast<float>(m_values[i]);
    *values = buffer.get();
    try {
        // Keeping the buffer here is what makes the returned pointer outlast this call; moving the
        // unique_ptr does not move the floats. Each call with values adds another buffer.
        m_floatBuffers.push_back(std::move(buffer));
    } catch (const std::bad_alloc&) {
        *values = nullptr;
    }
}

void STDMETHODCALLTYPE CIntDataArray::SetModified(float* values, DWORD flags)
{
    for (auto it = m_floatBuffers.begin(); it != m_floatBuffers.end(); ++it) {
        if (it->get() == values) {
            // Frees the copy, so the caller's pointer is dead from here on. The erase also
            // invalidates the iterator, hence the break.
            m_floatBuffers.erase(it);
            break;
        }
    }
    // Runs for pointers that match no buffer too.
    MarkValuesChanged(flags);
}
