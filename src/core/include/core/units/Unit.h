#pragma once
// One unit of a quantity: its texts, further symbols (aliases) and its linear
// conversion from SI (value = SI * scale + offset). Every conversion is done
// in double precision and rounded once to float.

#include <memory>
#include <string>
#include <vector>

#include "core/units/Units.h"

class CUnit : public IUnit {
public:
    // Further symbols under which the unit is found, compared ignoring ASCII case.
    class CAliasList {
    public:
        // Appends a copy; duplicates are kept.
        void Add(const std::string& alias) { m_aliases.push_back(alias); }
        // Removes every entry equal to the text ignoring ASCII case.
        void Remove(const std::string& alias);
        bool Contains(const std::string& alias) const;
        const std::vector<std::string>& Items() const { return m_aliases; }

    private:
        std::vector<std::string> m_aliases;
    };

    // An empty display text shows the symbol.
    CUnit(const tstring& name, const std::string& symbol, const tstring& display);
    virtual ~CUnit() = default;
    CUnit(const CUnit&) = delete;
    CUnit& operator=(const CUnit&) = delete;

    void GetConversion(float* scale, float* offset) override;
    void SetConversion(float scale, float offset) override;
    const tstring& GetName() override { return m_name; }
    const tstring& GetDisplay() override { return m_display; }
    const std::string& GetSymbol() override { return m_symbol; }
    IQuantity* GetQuantity() override { return m_quantity; }
    void ToSIArray(float* values, uint32_t count) override;
    float ToSI(float value) override { return ToSIValue(value); }
    float ToSIDelta(float value) override { return ToSIWith(value, m_scale, 0.0); }
    void FromSIArray(float* values, uint32_t count) override;
    float FromSI(float value) override { return FromSIValue(value); }
    float FromSIDelta(float value) override { return FromSIWith(value, m_scale, 0.0); }
    bool Accept(IUnitsAction* action) override { return action->VisitUnit(this); }

    void SetQuantity(IQuantity* quantity) { m_quantity = quantity; }
    // Created empty on first request.
    CAliasList& GetAliases();
    // True when the symbol is the unit's own (exactly) or one of its aliases.
    bool Matches(const std::string& symbol) const;

    // The conversions without a virtual call, for the converters' loops.
    float ToSIValue(float value) const { return ToSIWith(value, m_scale, m_offset); }
    float FromSIValue(float value) const { return FromSIWith(value, m_scale, m_offset); }
    static float ToSIWith(float value, double scale, double offset)
    {
        return static_cast<float>((double{value} - offset) / scale);
    }
    static float FromSIWith(float value, double scale, double offset)
    {
        return static_cast<float>(double{value} * scale + offset);
    }

private:
    IQuantity* m_quantity = nullptr;   // not owned
    tstring m_name;
    std::string m_symbol;
    tstring m_display;
    std::unique_ptr<CAliasList> m_aliases;
    float m_scale = 1.0f;
    float m_offset = 0.0f;
};
