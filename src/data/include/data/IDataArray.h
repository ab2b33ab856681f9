/*
 * Defines the contract between code that produces samples and code that reads them, whatever the
 * value type. A DataArrayDesc says what to allocate; the array is then filled sample by sample,
 * from a SAFEARRAY, from a raw 16-bit block or through its buffer. Time and index queries sit in
 * the common base, while typed access sits in one derived interface per value type, the two
 * numeric ones sharing a layer for unit, decimals and interpolation. Direct buffer access is a
 * pair of calls: GetBuffer, then SetModified with flags telling which cached extremes no longer
 * hold.
 */
#pragma once
// Arrays of samples: a value and a valid flag per sample and the time span
// they cover. Fixed-rate arrays locate samples by start time and rate,
// asynchronous ones store a time per sample. Times are microseconds on the
// log's time axis; rates are samples per second.

#include <objbase.h>
#include <oaidl.h>
#include <cstdint>

#include "core/tstring.h"
#include "data/IDataItem.h"

class IUnit;
// Declared as struct where IUnit is a class: the keyword is part of the mangled name under MSVC,
// so it has to match the definition or signatures using the type may fail to link.
struct IDataType;

struct DataArrayDesc {
    // Mind the mixed units: a rate of 50 puts samples 1,000,000 / 50 = 20,000 microseconds apart,
    // so 100 samples from time 0 have their last one at 99 * 20,000 = 1,980,000.
    double rate = 0.0;       // above 0: fixed rate (numeric types)
    // Signed, while GetCount and the buffer calls use uint32_t; a negative value converted to that
    // type becomes a huge count.
    int32_t count = 0;       // samples to allocate
    IUnit* unit = nullptr;   // not owned
    double startTime = 0.0;
    double endTime = 0.0;
    int32_t decimalPlaces = 3;
};

// Raw logged 16-bit samples and their scaling to engineering values.
struct RawSampleBlock {
    // Only a pointer: copying the block does not copy the samples, and the block never frees them.
    const int16_t* samples = nullptr;
    int16_t minimum = 0;
    int16_t maximum = 0;
    uint32_t count = 0;
    // An exponent of 2 turns 1234 into 12.34, and a negative one enlarges, so -1 turns 12 into
    // 120. The default 0 gives a factor of 1, as do the default multiplier and divisor.
    int16_t decimalExponent = 0;   // the value is scaled by 10^-exponent
    int16_t multiplier = 1;
    int16_t divisor = 1;
    int16_t offset = 0;
};

template <class Value>
struct ArrayStatistics {
    // Holds the layout in place: without it minimum would move from byte 4 to byte 0 and, with
    // 8-byte aligned doubles, minimumTime from 16 to 8.
    uint32_t reserved = 0;   // not touched
    // Starts at zero, which looks the same as a real minimum of zero, so check the result of
    // GetStatistics before using the fields.
    Value minimum{};
    Value maximum{};
    double minimumTime = 0.0;
    double maximumTime = 0.0;
    // Has the sample type, so integer statistics cannot hold a fraction: the mean of 1 and 2 is
    // 1.5, which does not fit an int32_t.
    Value mean{};
};
using FloatArrayStatistics = ArrayStatistics<float>;
using IntArrayStatistics = ArrayStatistics<int32_t>;

// Change flags: the cached minimum (bit 0) and maximum (bit 1) are stale.
constexpr DWORD kArrayMinimumChanged = 1;
constexpr DWORD kArrayMaximumChanged = 2;
// Both bits, value 3, for writes that may touch either extreme. Overwriting the lowest sample with
// a middling value makes only the minimum stale; a new highest value makes only the maximum stale.
constexpr DWORD kArrayValuesChanged = kArrayMinimumChanged | kArrayMaximumChanged;

// Up-sampling modes of numeric arrays.
enum InterpolationMode : int {
    // SetInterpolation takes a plain int, so the compiler does not stop a number outside 0 to 3.
    kInterpolateClosest = 0,
    kInterpolatePrevious = 1,
    kInterpolateNext = 2,
    // Computes a value that no sample need hold: a quarter of the way from 10 to 20 it gives 12.5.
    kInterpolateLinear = 3,
};

// Callers reach these methods by their position in the vtable, and the typed interfaces append
// theirs after them. Adding, removing or reordering one here shifts the slots of every derived
// interface, so all users must be rebuilt together.
MIDL_INTERFACE("9C28B537-E607-4693-9BD8-E565EE69D33F")
IDataArray : public IUnknown {
    // Without a reference.
    virtual IDataType* STDMETHODCALLTYPE GetDataType() = 0;
    virtual double STDMETHODCALLTYPE GetStartTime() = 0;
    virtual double STDMETHODCALLTYPE GetEndTime() = 0;
    virtual void STDMETHODCALLTYPE SetStartTime(double time) = 0;
    virtual void STDMETHODCALLTYPE SetEndTime(double time) = 0;
    virtual double STDMETHODCALLTYPE GetRate() = 0;
    virtual double STDMETHODCALLTYPE GetPeriod() = 0;
    virtual uint32_t STDMETHODCALLTYPE GetCount() = 0;
    virtual double STDMETHODCALLTYPE GetSampleTime(uint32_t index) = 0;
    virtual int STDMETHODCALLTYPE GetSampleIndex(double time) = 0;
    virtual int STDMETHODCALLTYPE GetNearestSampleIndex(double time) = 0;
    virtual int STDMETHODCALLTYPE GetSampleIndexAfter(double time) = 0;
    virtual double STDMETHODCALLTYPE GetSamplePosition(double time) = 0;
    // An empty item pointer receives a new item with one reference.
    virtual bool STDMETHODCALLTYPE GetItem(uint32_t index, IDataItem** item) = 0;
    virtual bool STDMETHODCALLTYPE SetItem(uint32_t index, IDataItem* item) = 0;
    virtual bool STDMETHODCALLTYPE GetItemAtTime(double time, IDataItem** item) = 0;
    // A fixed-rate array with one reference: the array itself or a copy.
    virtual bool STDMETHODCALLTYPE GetDataArray(IDataArray** array) = 0;
    virtual bool STDMETHODCALLTYPE SetSamples(SAFEARRAY* values) = 0;
    virtual bool STDMETHODCALLTYPE GetSamples(SAFEARRAY** values) = 0;
    virtual bool STDMETHODCALLTYPE SetSampleFlags(SAFEARRAY* flags) = 0;
    virtual bool STDMETHODCALLTYPE GetSampleFlags(SAFEARRAY** flags) = 0;
    virtual bool STDMETHODCALLTYPE SetRawSamples(const RawSampleBlock& block) = 0;
    virtual bool STDMETHODCALLTYPE SetRawSamplesAlt(const RawSampleBlock& block) = 0;
    virtual bool STDMETHODCALLTYPE Clone(IDataArray** array) = 0;
    virtual void STDMETHODCALLTYPE ShiftTime(double delta) = 0;
};
// Lets __uuidof find the id under MinGW. It repeats the id in the MIDL_INTERFACE string and must
// change with it; the fourth group is split into bytes, so 9BD8 is written 0x9b, 0xd8.
__CRT_UUID_DECL(IDataArray, 0x9c28b537, 0xe607, 0x4693, 0x9b, 0xd8, 0xe5, 0x65, 0xee, 0x69, 0xd3, 0x3f)

MIDL_INTERFACE("17286995-910B-4ED3-B3D6-4668952AFBE1")
IStringDataArray : public IDataArray {
    virtual bool STDMETHODCALLTYPE GetValue(uint32_t index, tstring& value) = 0;
    virtual bool STDMETHODCALLTYPE SetValue(uint32_t index, const tstring& value) = 0;
    virtual bool STDMETHODCALLTYPE GetValueAtTime(double time, tstring& value) = 0;
    virtual bool STDMETHODCALLTYPE SetValueAtTime(double time, const tstring& value) = 0;
    virtual void STDMETHODCALLTYPE GetBuffer(tstring** values, BYTE** flags, uint32_t* count) = 0;
    virtual void STDMETHODCALLTYPE SetModified(tstring* values, DWORD flags) = 0;
};
__CRT_UUID_DECL(IStringDataArray, 0x17286995, 0x910b, 0x4ed3, 0xb3, 0xd6, 0x46, 0x68, 0x95, 0x2a, 0xfb, 0xe1)

MIDL_INTERFACE("5B521044-3D3C-4AD1-97B2-959793032D9E")
IBeaconDataArray : public IDataArray {
    virtual bool STDMETHODCALLTYPE GetValue(uint32_t index, BeaconPair& value) = 0;
    virtual bool STDMETHODCALLTYPE SetValue(uint32_t index, const BeaconPair& value) = 0;
    virtual bool STDMETHODCALLTYPE GetValueAtTime(double time, BeaconPair& value) = 0;
    virtual bool STDMETHODCALLTYPE SetValueAtTime(double time, const BeaconPair& value) = 0;
    virtual void STDMETHODCALLTYPE GetBuffer(BeaconPair** values, BYTE** flags, uint32_t* count) = 0;
    virtual void STDMETHODCALLTYPE SetModified(BeaconPair* values, DWORD flags) = 0;
};
__CRT_UUID_DECL(IBeaconDataArray, 0x5b521044, 0x3d3c, 0x4ad1, 0x97, 0xb2, 0x95, 0x97, 0x93, 0x03, 0x2d, 0x9e)

MIDL_INTERFACE("EC8F8C20-DCD9-4F14-9C97-03FA67B744FC")
INumericArray : public IDataArray {
    virtual IUnit* STDMETHODCALLTYPE GetUnit() = 0;
    virtual void STDMETHODCALLTYPE SetUnit(IUnit* unit) = 0;
    virtual bool STDMETHODCALLTYPE ConvertToUnit(IUnit* unit, IDataArray** array) = 0;
    virtual int STDMETHODCALLTYPE GetInterpolation() = 0;
    virtual void STDMETHODCALLTYPE SetInterpolation(int mode) = 0;
    virtual int STDMETHODCALLTYPE GetDecimalPlaces() = 0;
    virtual void STDMETHODCALLTYPE SetDecimalPlaces(int places) = 0;
};
// Has its own id so that code can ask for unit and decimals without knowing whether the samples
// are float or integer.
__CRT_UUID_DECL(INumericArray, 0xec8f8c20, 0xdcd9, 0x4f14, 0x9c, 0x97, 0x03, 0xfa, 0x67, 0xb7, 0x44, 0xfc)

MIDL_INTERFACE("4215E28D-0FED-4640-BBA9-D5CFFFE21E85")
IFloatDataArray : public INumericArray {
    virtual bool STDMETHODCALLTYPE GetValue(uint32_t index, float& value) = 0;
    virtual bool STDMETHODCALLTYPE SetValue(uint32_t index, float value) = 0;
    virtual bool STDMETHODCALLTYPE GetValueAtTime(double time, float& value) = 0;
    virtual bool STDMETHODCALLTYPE SetValueAtTime(double time, float value) = 0;
    // False (both 0) when the array holds no valid sample.
    virtual bool STDMETHODCALLTYPE GetMinMax(float& minimum, float& maximum) = 0;
    virtual bool STDMETHODCALLTYPE GetStatistics(double from, double to, FloatArrayStatistics* statistics) = 0;
    // Callers always finish with SetModified, passing the buffer back.
    virtual void STDMETHODCALLTYPE GetBuffer(float** values, BYTE** flags, uint32_t* count) = 0;
    virtual void STDMETHODCALLTYPE SetModified(float* values, DWORD flags) = 0;
};
__CRT_UUID_DECL(IFloatDataArray, 0x4215e28d, 0x0fed, 0x4640, 0xbb, 0xa9, 0xd5, 0xcf, 0xff, 0xe2, 0x1e, 0x85)

MIDL_INTERFACE("D93050A4-844E-4FFB-A186-02F851154B4C")
IIntDataArray : public INumericArray {
    virtual bool STDMETHODCALLTYPE GetValue(uint32_t index, int32_t& value) = 0;
    virtual bool STDMETHODCALLTYPE SetValue(uint32_t index, int32_t value) = 0;
    virtual bool STDMETHODCALLTYPE GetValueAtTime(double time, int32_t& value) = 0;
    virtual bool STDMETHODCALLTYPE SetValueAtTime(double time, int32_t value) = 0;
    virtual bool STDMETHODCALLTYPE GetMinMax(int32_t& minimum, int32_t& maximum) = 0;
    virtual bool STDMETHODCALLTYPE GetStatistics(double from, double to, IntArrayStatistics* statistics) = 0;
    virtual void STDMETHODCALLTYPE GetBuffer(int32_t** values, BYTE** flags, uint32_t* count) = 0;
    virtual void STDMETHODCALLTYPE SetModified(int32_t* values, DWORD flags) = 0;
};
// Float and integer arrays have separate ids, so a query can settle the sample type before
// GetBuffer hands out a typed pointer.
__CRT_UUID_DECL(IIntDataArray, 0xd93050a4, 0x844e, 0x4ffb, 0xa1, 0x86, 0x02, 0xf8, 0x51, 0x15, 0x4b, 0x4c)
