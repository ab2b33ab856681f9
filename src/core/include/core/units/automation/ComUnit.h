#pragma once
// The automation object of one unit (IVxlUnit), with conversion of script
// values to and from SI.

#include "VxlUnits.h"
#include "core/units/QuantityMgr.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

class CComQty;

class CComUnit : public platform::ComObject<platform::Dual<IVxlUnit>> {
public:
    CComUnit();
    // Holds the parent quantity object: a script may keep a unit after it
    // dropped the quantity and its collections.
    void Bind(IUnit* unit, CComQty* parent);
    IUnit* GetUnit() const { return m_unit; }

    STDMETHODIMP get_Qty(IVxlQty** quantity) override;
    STDMETHODIMP get_Symbol(BSTR* symbol) override;
    STDMETHODIMP get_DisplayName(BSTR* name) override;
    STDMETHODIMP get_DisplaySymbol(BSTR* symbol) override;
    STDMETHODIMP ToSI(VARIANT* value) override;
    STDMETHODIMP FromSI(VARIANT* value) override;

private:
    ~CComUnit() override;
    bool IsGone() const;
    // VT_R4 and VT_R8 values are converted in place; other types are left as
    // they are (S_FALSE).
    HRESULT Convert(VARIANT* value, float (IUnit::*conversion)(float));

    IUnit* m_unit = nullptr;   // not owned
    platform::ComPtr<CComQty> m_parent;
};
