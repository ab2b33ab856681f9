/*
 * Turns a type name and a few numbers into a typed data array, and wraps a raw SAFEARRAY so that a
 * test can exchange samples or flags without destroying it by hand. The factory goes through the
 * registry's type object; the wrapper either creates its array or adopts one that a call handed
 * out.
 */
#pragma once
// Arrays made through the registry, as the system makes them.

#include <type_traits>
#include <vector>

#include "data/DataTypeRegistry.h"
#include "data/IDataArray.h"

// The registry has to know the type name. The result is empty when no array is made or when the
// array does not offer I.
template <class I>
platform::ComPtr<I> MakeTestArray(const CDataTypeRegistry& registry, const char* typeName, double rate, int count,
                                  double start = 0.0, double end = 0.0, IUnit* unit = nullptr)
{
    platform::ComPtr<IDataType> type;
    registry.FindType(typeName, &type);
    DataArrayDesc description;
    description.rate = rate;
    description.count = count;
    description.startTime = start;
    description.endTime = end;
    description.unit = unit;
    platform::ComPtr<IDataArray> array;
    type->CreateArray(&description, &array);
    platform::ComPtr<I> typed;
    if (array) array.As(typed);
    return typed;
}

// A one-dimensional SAFEARRAY with the given bounds; destroyed with the object.
class TestSafeArray {
public:
    TestSafeArray(VARTYPE type, ULONG count, LONG lowerBound = 0)
    {
        SAFEARRAYBOUND bound{count, lowerBound};
        m_array = SafeArrayCreate(type, 1, &bound);
    }
    // Takes ownership, so the caller must not destroy the array as well.
    explicit TestSafeArray(SAFEARRAY* adopted) : m_array(adopted) {}
    ~TestSafeArray()
    {
        if (m_array) SafeArrayDestroy(m_array);
    }
    TestSafeArray(const TestSafeArray&) = delete;
    TestSafeArray& operator=(const TestSafeArray&) = delete;

    SAFEARRAY* Get() const { return m_array; }
    template <class T>
    void Put(LONG index, T value)
    {
        // Text elements are passed as the BSTR itself, others by address.
        if constexpr (std::is_same_v<T, BSTR>) SafeArrayPutElement(m_array, &index, value);
        else SafeArrayPutElement(m_array, &index, &value);
    }
    // For a BSTR element SafeArrayGetElement hands out a copy, which the caller has to free.
    template <class T>
    T At(LONG index) const
    {
        T value{};
        SafeArrayGetElement(m_array, &index, &value);
        return value;
    }

private:
    SAFEARRAY* m_array = nullptr;
};
