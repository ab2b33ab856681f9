/*
 * Lets each data type create its matching items and arrays. The two templates do the shared work:
 * check the output pointer, make the object, tie it to its type and hand the caller one reference.
 * Integers and floats choose between a fixed-rate and an asynchronous array by the description's
 * rate, whereas strings and beacons use an asynchronous array whatever the rate.
 */
#include "data/DataTypes.h"

#include "data/DataArrays.h"
#include "data/DataItem.h"

namespace {

constexpr int kItemDecimalPlaces = 3;

template <class Item>
HRESULT MakeItem(IDataType* type, IDataItem** item)
{
    if (!item) return E_POINTER;
    *item = nullptr;
    platform::ComPtr<Item> created = platform::MakeComObject<Item>();
    if (!created) return E_OUTOFMEMORY;
    // Only numeric items take a number of decimal places, so the choice is made at compile time;
    // the other Init has no such parameter.
    if constexpr (std::is_base_of_v<INumericItem, Item>) created->Init(type, kItemDecimalPlaces);
    else created->Init(type);
    // QueryInterface adds the caller's reference, and the local pointer then drops its own.
    return created->QueryInterface(__uuidof(IDataItem), reinterpret_cast<void**>(item));
}

template <class Array>
HRESULT MakeArray(IDataType* type, const DataArrayDesc* description, IDataArray** array)
{
    if (!array) return E_POINTER;
    *array = nullptr;
    platform::ComPtr<IDataArray> created = MakeDataArray<Array>(type, description);
    if (!created) return E_OUTOFMEMORY;
    *array = created.Detach();
    return S_OK;
}

// A missing description, or a rate of zero or below, counts as not fixed and leads to an
// asynchronous array.
bool IsFixedRate(const DataArrayDesc* description)
{
    return description && description->rate > 0.0;
}

} // namespace

HRESULT STDMETHODCALLTYPE CIntDataType::CreateItem(IDataItem** item)
{
    return MakeItem<CIntDataItem>(this, item);
}

HRESULT STDMETHODCALLTYPE CIntDataType::CreateArray(const DataArrayDesc* description, IDataArray** array)
{
    if (IsFixedRate(description)) return MakeArray<CIntDataArray>(this, description, array);
    return MakeArray<CIntAsyncDataArray>(this, description, array);
}

HRESULT STDMETHODCALLTYPE CFloatDataType::CreateItem(IDataItem** item)
{
    return MakeItem<CFloatDataItem>(this, item);
}

HRESULT STDMETHODCALLTYPE CFloatDataType::CreateArray(const DataArrayDesc* description, IDataArray** array)
{
    if (IsFixedRate(description)) return MakeArray<CFloatDataArray>(this, description, array);
    return MakeArray<CFloatAsyncDataArray>(this, description, array);
}

HRESULT STDMETHODCALLTYPE CStringDataType::CreateItem(IDataItem** item)
{
    return MakeItem<CStringDataItem>(this, item);
}

HRESULT STDMETHODCALLTYPE CStringDataType::CreateArray(const DataArrayDesc* description, IDataArray** array)
{
    return MakeArray<CStringAsyncDataArray>(this, description, array);
}

HRESULT STDMETHODCALLTYPE CBeaconDataType::CreateItem(IDataItem** item)
{
    return MakeItem<CBeaconDataItem>(this, item);
}

HRESULT STDMETHODCALLTYPE CBeaconDataType::CreateArray(const DataArrayDesc* description, IDataArray** array)
{
    return MakeArray<CBeaconAsyncDataArray>(this, description, array);
}
