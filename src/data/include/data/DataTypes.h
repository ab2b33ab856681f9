/*
 * Ties each kind of value to a factory for its single items and its sample arrays. The shared base
 * answers every descriptive query from four values fixed at construction, so a concrete type
 * passes those up and supplies CreateItem and CreateArray. Nothing changes them afterwards, so one
 * object can serve any number of creations.
 */
#pragma once
// The four built-in data types. They keep no state of their own.

#include "data/IDataType.h"
#include "platform/com/ComObject.h"

class CBuiltInDataType : public platform::ComObject<IDataType> {
public:
    const char* STDMETHODCALLTYPE GetName() override { return m_name; }
    const wchar_t* STDMETHODCALLTYPE GetDisplayName() override { return m_displayName; }
    // One shared bit is enough: asking a string type for kDataTypeUserSelectable |
    // kDataTypeNumeric gives true although it is not numeric. Test one flag at a time when each
    // matters; 0 gives false.
    bool STDMETHODCALLTYPE Supports(DWORD flags) override { return (flags & m_capabilities) != 0; }
    VARTYPE STDMETHODCALLTYPE GetVarType() override { return m_varType; }

protected:
    CBuiltInDataType(const char* name, const wchar_t* displayName, VARTYPE varType, DWORD capabilities)
        : m_name(name), m_displayName(displayName), m_varType(varType), m_capabilities(capabilities)
    {
    }

private:
    // Both text pointers are kept without copying, so pass only literals or constants that outlive
    // the object.
    const char* m_name;
    const wchar_t* m_displayName;
    VARTYPE m_varType;
    DWORD m_capabilities;
};

class CIntDataType : public CBuiltInDataType {
public:
    CIntDataType() : CBuiltInDataType(kIntegerTypeName, L"Integer", VT_I4, kDataTypeUserSelectable | kDataTypeNumeric) {}
    HRESULT STDMETHODCALLTYPE CreateItem(IDataItem** item) override;
    HRESULT STDMETHODCALLTYPE CreateArray(const DataArrayDesc* description, IDataArray** array) override;
};

class CFloatDataType : public CBuiltInDataType {
public:
    CFloatDataType() : CBuiltInDataType(kFloatTypeName, L"Real", VT_R4, kDataTypeUserSelectable | kDataTypeNumeric) {}
    HRESULT STDMETHODCALLTYPE CreateItem(IDataItem** item) override;
    HRESULT STDMETHODCALLTYPE CreateArray(const DataArrayDesc* description, IDataArray** array) override;
};

class CStringDataType : public CBuiltInDataType {
public:
    CStringDataType() : CBuiltInDataType(kStringTypeName, L"String", VT_BSTR, kDataTypeUserSelectable) {}
    HRESULT STDMETHODCALLTYPE CreateItem(IDataItem** item) override;
    HRESULT STDMETHODCALLTYPE CreateArray(const DataArrayDesc* description, IDataArray** array) override;
};

class CBeaconDataType : public CBuiltInDataType {
public:
    // With no capability bits, Supports answers false whatever is asked.
    CBeaconDataType() : CBuiltInDataType(kBeaconTypeName, L"Beacon", VT_INT, 0) {}
    HRESULT STDMETHODCALLTYPE CreateItem(IDataItem** item) override;
    HRESULT STDMETHODCALLTYPE CreateArray(const DataArrayDesc* description, IDataArray** array) override;
};
