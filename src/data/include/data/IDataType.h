#pragma once
// A data type: names a kind of value and makes items and arrays of it. The
// registry (DataTypeRegistry.h) finds types by name.

#include <objbase.h>
#include <oaidl.h>

struct IDataItem;
struct IDataArray;
struct DataArrayDesc;

// Capability bits of IDataType::Supports.
constexpr DWORD kDataTypeUserSelectable = 1;
constexpr DWORD kDataTypeNumeric = 2;

MIDL_INTERFACE("A36517B5-86CE-4026-A352-BC6541C59E6E")
IDataType : public IUnknown {
    // The registry key; valid as long as the type lives.
    virtual const char* STDMETHODCALLTYPE GetName() = 0;
    virtual const wchar_t* STDMETHODCALLTYPE GetDisplayName() = 0;
    // The out parameter receives one reference, or stays null on failure.
    virtual HRESULT STDMETHODCALLTYPE CreateItem(IDataItem** item) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateArray(const DataArrayDesc* description, IDataArray** array) = 0;
    virtual bool STDMETHODCALLTYPE Supports(DWORD flags) = 0;
    virtual VARTYPE STDMETHODCALLTYPE GetVarType() = 0;
};
__CRT_UUID_DECL(IDataType, 0xa36517b5, 0x86ce, 0x4026, 0xa3, 0x52, 0xbc, 0x65, 0x41, 0xc5, 0x9e, 0x6e)

// Registry names of the built-in types.
constexpr const char* kFloatTypeName = "Vexlo.Float";
constexpr const char* kIntegerTypeName = "Vexlo.Integer";
constexpr const char* kStringTypeName = "Vexlo.String";
constexpr const char* kBeaconTypeName = "Vexlo.Beacon";
