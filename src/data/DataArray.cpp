/*
 * Copies typed value arrays to and from one-dimensional COM SAFEARRAYs. Incoming arrays must match
 * the expected element type and length exactly before data is read, and outgoing ones are created
 * here and handed to the caller. Numbers and flags are copied as raw memory, whereas strings are
 * converted one by one to and from BSTR. Access to the data goes through a guard that unlocks the
 * array when its scope ends.
 */
#include "data/DataArray.h"

#include <cstring>

#include "core/NumberHelpers.h"

double RoundIndexToNearest(double position)
{
    return RoundToNearest(position);
}

double RoundCountToNearest(double count)
{
    return RoundToNearest(count);
}

namespace dataarray {
namespace {

// A one-dimensional SAFEARRAY of the element type with lower bound 0 and
// exactly count elements.
bool HasShape(SAFEARRAY* array, VARTYPE type, size_t count)
{
    if (!array || SafeArrayGetDim(array) != 1) return false;
    VARTYPE elementType = VT_EMPTY;
    if (FAILED(SafeArrayGetVartype(array, &elementType)) || elementType != type) return false;
    LONG lower = 0;
    LONG upper = 0;
    if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper))) return false;
    // The sum is done in 64 bits so that an upper bound of LONG_MAX cannot overflow. An empty
    // array has upper bound -1, which gives the count 0.
    return lower == 0 && static_cast<int64_t>(upper) + 1 == static_cast<int64_t>(count);
}

// Keeps the array locked for the guard's lifetime. If locking fails the pointer is null and the
// destructor does not unlock, so callers test As before using the data.
class CSafeArrayData {
public:
    explicit CSafeArrayData(SAFEARRAY* array) : m_array(array)
    {
        if (FAILED(SafeArrayAccessData(array, &m_data))) m_data = nullptr;
    }
    ~CSafeArrayData()
    {
        if (m_data) SafeArrayUnaccessData(m_array);
    }
    CSafeArrayData(const CSafeArrayData&) = delete;
    CSafeArrayData& operator=(const CSafeArrayData&) = delete;
    template <class T>
    T* As() const { return static_cast<T*>(m_data); }

private:
    SAFEARRAY* m_array;   // not owned
    void* m_data = nullptr;
};

// values sets the expected length and is never resized. T must have the size of a type element,
// because the bytes are copied without conversion.
template <class T>
bool CopyPlainFrom(SAFEARRAY* source, VARTYPE type, ArrayStorage<T>& values)
{
    if (!HasShape(source, type, values.size())) return false;
    CSafeArrayData data(source);
    if (!data.As<T>()) return false;
    if (!values.empty()) std::memcpy(values.data(), data.As<T>(), values.size() * sizeof(T));
    return true;
}

template <class T>
bool CopyPlainTo(const T* values, size_t count, VARTYPE type, SAFEARRAY** target)
{
    if (!target) return false;
    *target = nullptr;
    // The vector length is a ULONG. On 64-bit builds a count of 4294967296 would be cut to 0 by
    // the cast, and the memcpy would then run past the array.
    if (count > ULONG_MAX) return false;
    SAFEARRAY* array = SafeArrayCreateVector(type, 0, static_cast<ULONG>(count));
    if (!array) return false;
    {
        CSafeArrayData data(array);
        if (!data.As<T>()) {
            // Destroying inside the scope works here because the guard holds no lock when its
            // pointer is null.
            SafeArrayDestroy(array);
            return false;
        }
        if (count) std::memcpy(data.As<T>(), values, count * sizeof(T));
    }
    *target = array;
    return true;
}

} // namespace

bool CopyFromSafeArray(SAFEARRAY* source, VARTYPE type, ArrayStorage<tstring>& values)
{
    if (type != VT_BSTR || !HasShape(source, VT_BSTR, values.size())) return false;
    CSafeArrayData data(source);
    BSTR* texts = data.As<BSTR>();
    if (!texts) return false;
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = texts[i] ? tstring(texts[i], SysStringLen(texts[i])) : tstring();
    return true;
}

bool CopyFromSafeArray(SAFEARRAY* source, VARTYPE type, ArrayStorage<float>& values)
{
    return type == VT_R4 && CopyPlainFrom(source, VT_R4, values);
}

bool CopyFromSafeArray(SAFEARRAY* source, VARTYPE type, ArrayStorage<int32_t>& values)
{
    return type == VT_I4 && CopyPlainFrom(source, VT_I4, values);
}

bool CopyToSafeArray(const ArrayStorage<tstring>& values, VARTYPE type, SAFEARRAY** target)
{
    if (!target) return false;
    *target = nullptr;
    if (type != VT_BSTR || values.size() > ULONG_MAX) return false;
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(values.size()));
    if (!array) return false;
    bool complete = true;
    {
        // This scope must end before the array is destroyed or handed over, since SafeArrayDestroy
        // refuses a locked array.
        CSafeArrayData data(array);
        BSTR* texts = data.As<BSTR>();
        complete = texts != nullptr;
        for (size_t i = 0; complete && i < values.size(); ++i) {
            texts[i] = SysAllocStringLen(values[i].c_str(), static_cast<UINT>(values[i].size()));
            complete = texts[i] != nullptr;
        }
    }
    if (!complete) {
        // Also frees the strings stored so far; the slots not yet reached are still null from the
        // creation of the vector.
        SafeArrayDestroy(array);
        return false;
    }
    *target = array;
    return true;
}

bool CopyToSafeArray(const ArrayStorage<float>& values, VARTYPE type, SAFEARRAY** target)
{
    if (type != VT_R4) {
        // The output is cleared here as well, because CopyPlainTo is not reached when the type is
        // wrong.
        if (target) *target = nullptr;
        return false;
    }
    return CopyPlainTo(values.data(), values.size(), VT_R4, target);
}

bool CopyToSafeArray(const ArrayStorage<int32_t>& values, VARTYPE type, SAFEARRAY** target)
{
    if (type != VT_I4) {
        if (target) *target = nullptr;
        return false;
    }
    return CopyPlainTo(values.data(), values.size(), VT_I4, target);
}

bool CopyFlagsFromSafeArray(SAFEARRAY* source, ArrayStorage<BYTE>& flags)
{
    return CopyPlainFrom(source, VT_UI1, flags);
}

bool CopyFlagsToSafeArray(const ArrayStorage<BYTE>& flags, SAFEARRAY** target)
{
    return CopyPlainTo(flags.data(), flags.size(), VT_UI1, target);
}

} // namespace dataarray
