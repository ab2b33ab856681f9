/*
 * Keeps one value in a COM object, built up in layers. A traits struct picks the value type,
 * parameter type and COM base for an item interface; CDataItem stores the value, its flag and its
 * data type on top of that base; CNumericItem adds the number formatting and routes the generic
 * unit calls to the interface ones. The four concrete classes at the end supply only the text and
 * VARIANT conversions. Init gives an item its data type and comes before any use that needs it.
 */
#pragma once
// The item classes: one value of a data type with its valid flag; numbers
// also hold a unit (not owned) and display decimals.

#include "data/IDataItem.h"
#include "data/IDataType.h"
#include "platform/com/ComObject.h"

// Declared without a body, so CDataItem over an interface that has no specialisation below fails
// to compile. Param must match the parameter of the interface's SetValue, or the override in
// CDataItem is rejected.
template <class I>
struct DataItemTraits;
template <>
struct DataItemTraits<IFloatDataItem> {
    using Value = float;
    using Param = float;
    using Com = platform::ComObject<platform::ComAlso<IFloatDataItem, INumericItem, IDataItem>>;
};
template <>
struct DataItemTraits<IIntDataItem> {
    using Value = int32_t;
    using Param = int32_t;
    using Com = platform::ComObject<platform::ComAlso<IIntDataItem, INumericItem, IDataItem>>;
};
template <>
struct DataItemTraits<IStringDataItem> {
    using Value = tstring;
    using Param = const tstring&;
    using Com = platform::ComObject<platform::ComAlso<IStringDataItem, IDataItem>>;
};
template <>
struct DataItemTraits<IBeaconDataItem> {
    using Value = BeaconPair;
    using Param = const BeaconPair&;
    using Com = platform::ComObject<platform::ComAlso<IBeaconDataItem, IDataItem>>;
};

template <class I>
class CDataItem : public DataItemTraits<I>::Com {
public:
    using Value = typename DataItemTraits<I>::Value;
    using Param = typename DataItemTraits<I>::Param;

    IDataType* STDMETHODCALLTYPE GetDataType() override { return m_type.Get(); }

    // Writes the stored value even when it returns false, so the result has to be checked before
    // the value is used.
    bool STDMETHODCALLTYPE GetValue(Value& value) override
    {
        value = m_value;
        return m_valid;
    }
    // Storing a value also marks it valid; to hold an invalid one, call SetValid(false)
    // afterwards.
    void STDMETHODCALLTYPE SetValue(Param value) override
    {
        m_value = value;
        m_valid = true;
    }
    bool STDMETHODCALLTYPE IsValid() override { return m_valid; }
    // Changes the flag alone. After SetValue(5) and SetValid(false), GetValue still hands out 5
    // but returns false.
    void STDMETHODCALLTYPE SetValid(bool valid) override { m_valid = valid; }

    // These three let code holding any CDataItem reach the unit without the numeric interface.
    // Here a unit is merely remembered and conversion is refused.
    virtual IUnit* GetItemUnit() { return m_unit; }
    virtual void SetItemUnit(IUnit* unit) { m_unit = unit; }
    virtual bool ConvertItemToUnit(IUnit*) { return false; }

    void Init(IDataType* type) { m_type = type; }

protected:
    platform::ComPtr<IDataType> m_type;
    // A raw pointer with no reference taken, so the unit must outlive the item or be replaced
    // first.
    IUnit* m_unit = nullptr;   // not owned
    Value m_value{};
    bool m_valid = false;
};

template <class Base>
class CNumericItem : public Base {
public:
    IUnit* STDMETHODCALLTYPE GetUnit() override { return this->m_unit; }
    void STDMETHODCALLTYPE SetUnit(IUnit* unit) override { this->m_unit = unit; }
    bool STDMETHODCALLTYPE ConvertToUnit(IUnit* unit) override;
    int STDMETHODCALLTYPE GetDecimalPlaces() override { return m_decimalPlaces; }
    void STDMETHODCALLTYPE SetDecimalPlaces(int places) override { m_decimalPlaces = places; }

    IUnit* GetItemUnit() override { return this->m_unit; }
    // Goes through the virtual SetUnit, so a class that overrides SetUnit sees both routes.
    void SetItemUnit(IUnit* unit) override { SetUnit(unit); }
    bool ConvertItemToUnit(IUnit* unit) override { return ConvertToUnit(unit); }

    // Hides the one-argument Init, so numeric items are set up with their decimals too.
    void Init(IDataType* type, int decimalPlaces)
    {
        Base::Init(type);
        m_decimalPlaces = decimalPlaces;
    }

protected:
    int m_decimalPlaces = 3;
};

class CFloatDataItem : public CNumericItem<CDataItem<IFloatDataItem>> {
public:
    bool STDMETHODCALLTYPE FromString(const wchar_t* text, int* consumed) override;
    bool STDMETHODCALLTYPE ToString(DWORD flags, tstring& text) override;
    bool STDMETHODCALLTYPE SetVariant(const VARIANT& value) override;
    bool STDMETHODCALLTYPE GetVariant(VARIANT* value) override;
};

class CIntDataItem : public CNumericItem<CDataItem<IIntDataItem>> {
public:
    bool STDMETHODCALLTYPE FromString(const wchar_t* text, int* consumed) override;
    bool STDMETHODCALLTYPE ToString(DWORD flags, tstring& text) override;
    bool STDMETHODCALLTYPE SetVariant(const VARIANT& value) override;
    bool STDMETHODCALLTYPE GetVariant(VARIANT* value) override;
};

class CStringDataItem : public CDataItem<IStringDataItem> {
public:
    bool STDMETHODCALLTYPE FromString(const wchar_t* text, int* consumed) override;
    bool STDMETHODCALLTYPE ToString(DWORD flags, tstring& text) override;
    bool STDMETHODCALLTYPE SetVariant(const VARIANT& value) override;
    bool STDMETHODCALLTYPE GetVariant(VARIANT* value) override;
};

class CBeaconDataItem : public CDataItem<IBeaconDataItem> {
public:
    bool STDMETHODCALLTYPE FromString(const wchar_t* text, int* consumed) override;
    bool STDMETHODCALLTYPE ToString(DWORD flags, tstring& text) override;
    bool STDMETHODCALLTYPE SetVariant(const VARIANT& value) override;
    bool STDMETHODCALLTYPE GetVariant(VARIANT* value) override;
};
