#pragma once
// A physical quantity: its symbol (the key in its manager), name, dimension
// and units, which it owns.

#include <map>
#include <memory>
#include <string>

#include "core/units/SIQuantity.h"
#include "core/units/Unit.h"
#include "core/units/Units.h"

class CQuantityMgr;

class CQuantity : public CSIQuantity, public IQuantity {
public:
    CQuantity(const std::string& symbol, const tstring& name);
    virtual ~CQuantity();

    const CSIQuantity* FindQuantity(const std::string& symbol) const override;

    const std::string& GetSymbol() override { return m_symbol; }
    const std::string& GetSIText() override { return CSIQuantity::GetSIText(); }
    const tstring& GetName() override { return m_name; }
    const tstring& GetSymbolW() override { return m_symbolW; }
    IUnit* AddUnit(const tstring& name, const std::string& symbol, const tstring& display) override;
    void RemoveUnit(IUnit* unit) override;
    IUnit* FindUnit(const std::string& symbol) override { return FindOwnUnit(symbol); }
    IUnit* GetBaseUnit() override { return FindOwnUnit(m_symbol); }
    int GetUnitCount() override { return static_cast<int>(m_units.size()); }
    bool CreateConverter(const std::string& from, const std::string& to, IUnitConverter** converter) override;
    bool EnumUnits(IUnitsAction* action) override;

    void SetManager(CQuantityMgr* manager) { m_manager = manager; }
    // Parses the text as a new quantity's SI text; an unnamed quantity is then
    // named after it.
    bool SetSIText(const std::string& text);
    // Copies the symbol -> unit map.
    void GetUnits(std::map<std::string, CUnit*>& units) const;
    // The first unit in symbol order whose symbol is the text, or that has it
    // as an alias.
    CUnit* FindOwnUnit(const std::string& symbol) const;

private:
    CQuantityMgr* m_manager = nullptr;   // not owned
    std::string m_symbol;
    tstring m_name;
    tstring m_symbolW;
    std::map<std::string, std::unique_ptr<CUnit>> m_units;
};
