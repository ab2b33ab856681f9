#pragma once
// Typed single values (float, integer, text, beacon pair) with a valid flag;
// numbers also carry a unit and display decimals. Made by their data type.

#include <objbase.h>
#include <oaidl.h>
#include <cstdint>
#include <utility>

#include "core/tstring.h"

class IUnit;
struct IDataType;

// A beacon event: only the first number is shown and parsed as text.
using BeaconPair = std::pair<int32_t, int32_t>;

// Flag of IDataItem::ToString: append a blank and the unit's display text.
constexpr DWORD kItemTextWithUnit = 1;

MIDL_INTERFACE("9FF380F5-CB45-489E-82B0-913CC9F012D4")
IDataItem : public IUnknown {
    // Without a reference.
    virtual IDataType* STDMETHODCALLTYPE GetDataType() = 0;
    // consumed (optional) receives how many characters belong to the value.
    virtual bool STDMETHODCALLTYPE FromString(const wchar_t* text, int* consumed) = 0;
    virtual bool STDMETHODCALLTYPE ToString(DWORD flags, tstring& text) = 0;
    virtual bool STDMETHODCALLTYPE SetVariant(const VARIANT& value) = 0;
    virtual bool STDMETHODCALLTYPE GetVariant(VARIANT* value) = 0;
};
__CRT_UUID_DECL(IDataItem, 0x9ff380f5, 0xcb45, 0x489e, 0x82, 0xb0, 0x91, 0x3c, 0xc9, 0xf0, 0x12, 0xd4)

MIDL_INTERFACE("83FC9ED0-8937-428B-A6C4-0D84A51B9AD7")
INumericItem : public IDataItem {
    virtual IUnit* STDMETHODCALLTYPE GetUnit() = 0;
    virtual void STDMETHODCALLTYPE SetUnit(IUnit* unit) = 0;
    virtual bool STDMETHODCALLTYPE ConvertToUnit(IUnit* unit) = 0;
    virtual int STDMETHODCALLTYPE GetDecimalPlaces() = 0;
    virtual void STDMETHODCALLTYPE SetDecimalPlaces(int places) = 0;
};
__CRT_UUID_DECL(INumericItem, 0x83fc9ed0, 0x8937, 0x428b, 0xa6, 0xc4, 0x0d, 0x84, 0xa5, 0x1b, 0x9a, 0xd7)

MIDL_INTERFACE("38E5C5AD-0828-4698-B112-36DA6883344C")
IFloatDataItem : public INumericItem {
    virtual bool STDMETHODCALLTYPE GetValue(float& value) = 0;
    virtual void STDMETHODCALLTYPE SetValue(float value) = 0;
    virtual bool STDMETHODCALLTYPE IsValid() = 0;
    virtual void STDMETHODCALLTYPE SetValid(bool valid) = 0;
};
__CRT_UUID_DECL(IFloatDataItem, 0x38e5c5ad, 0x0828, 0x4698, 0xb1, 0x12, 0x36, 0xda, 0x68, 0x83, 0x34, 0x4c)

MIDL_INTERFACE("5A6F0406-7E99-4293-9B74-261694BF77C6")
IIntDataItem : public INumericItem {
    virtual bool STDMETHODCALLTYPE GetValue(int32_t& value) = 0;
    virtual void STDMETHODCALLTYPE SetValue(int32_t value) = 0;
    virtual bool STDMETHODCALLTYPE IsValid() = 0;
    virtual void STDMETHODCALLTYPE SetValid(bool valid) = 0;
};
__CRT_UUID_DECL(IIntDataItem, 0x5a6f0406, 0x7e99, 0x4293, 0x9b, 0x74, 0x26, 0x16, 0x94, 0xbf, 0x77, 0xc6)

MIDL_INTERFACE("609D27EF-7AB5-48B4-8F36-80EC96E1CB01")
IStringDataItem : public IDataItem {
    virtual bool STDMETHODCALLTYPE GetValue(tstring& value) = 0;
    virtual void STDMETHODCALLTYPE SetValue(const tstring& value) = 0;
    virtual bool STDMETHODCALLTYPE IsValid() = 0;
    virtual void STDMETHODCALLTYPE SetValid(bool valid) = 0;
};
__CRT_UUID_DECL(IStringDataItem, 0x609d27ef, 0x7ab5, 0x48b4, 0x8f, 0x36, 0x80, 0xec, 0x96, 0xe1, 0xcb, 0x01)

MIDL_INTERFACE("C676A433-4F6C-4194-9DF7-AFBB2E4811E0")
IBeaconDataItem : public IDataItem {
    virtual bool STDMETHODCALLTYPE GetValue(BeaconPair& value) = 0;
    virtual void STDMETHODCALLTYPE SetValue(const BeaconPair& value) = 0;
    virtual bool STDMETHODCALLTYPE IsValid() = 0;
    virtual void STDMETHODCALLTYPE SetValid(bool valid) = 0;
};
__CRT_UUID_DECL(IBeaconDataItem, 0xc676a433, 0x4f6c, 0x4194, 0x9d, 0xf7, 0xaf, 0xbb, 0x2e, 0x48, 0x11, 0xe0)
