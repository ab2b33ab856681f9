/*
 * Keeps one quantity's units in a map that owns them, and looks up, converts between and
 * enumerates them. Unit texts go through FindOwnUnit, so aliases count both when a unit is added
 * and when a converter is asked for. SI texts are parsed by ParseSIText, which comes back through
 * FindQuantity for the names of other quantities.
 */
#include "core/units/Quantity.h"

#include "core/units/QuantityMgr.h"
#include "core/TextConversion.h"
#include "core/units/UnitConverter.h"

CQuantity::CQuantity(const std::string& symbol, const tstring& name)
    : m_symbol(symbol), m_name(name), m_symbolW(FromUtf8(symbol))
{
}

CQuantity::~CQuantity() = default;

const CSIQuantity* CQuantity::FindQuantity(const std::string& symbol) const
{
    // ParseTerm asks this for a name that is no base symbol; without a manager the null makes that
    // parse fail.
    return m_manager ? m_manager->FindOwnQuantity(symbol) : nullptr;
}

IUnit* CQuantity::AddUnit(const tstring& name, const std::string& symbol, const tstring& display)
{
    // A text already taken as another unit's alias is refused as well, not just a repeated symbol.
    if (FindOwnUnit(symbol)) return nullptr;
    auto unit = std::make_unique<CUnit>(name, symbol, display);
    unit->SetQuantity(this);
    CUnit* added = unit.get();
    m_units[symbol] = std::move(unit);
    return added;
}

void CQuantity::RemoveUnit(IUnit* unit)
{
    if (!unit) return;
    CUnit* found = FindOwnUnit(unit->GetSymbol());
    if (!found) return;
    auto it = m_units.find(found->GetSymbol());
    if (it == m_units.end()) return;
    it->second->SetQuantity(nullptr);
    m_units.erase(it);
}

CUnit* CQuantity::FindOwnUnit(const std::string& symbol) const
{
    // Linear on purpose: an earlier unit carrying the text as an alias wins
    // over a later unit whose symbol it is.
    for (const auto& [key, unit] : m_units) {
        if (unit->Matches(symbol)) return unit.get();
    }
    return nullptr;
}

bool CQuantity::CreateConverter(const std::string& from, const std::string& to, IUnitConverter** converter)
{
    CUnit* fromUnit = FindOwnUnit(from);
    CUnit* toUnit = FindOwnUnit(to);
    // Made even when a lookup fails: CUnitConverter takes a null side as SI, so a known source
    // with an unknown target converts to SI while the result is false.
    if (converter) *converter = new CUnitConverter(fromUnit, toUnit);
    return fromUnit && toUnit;
}

bool CQuantity::EnumUnits(IUnitsAction* action)
{
    const bool entered = action->EnterQuantity(this);
    bool visited = true;
    if (entered) {
        for (const auto& [key, unit] : m_units) {
            if (!unit->Accept(action)) {
                visited = false;
                break;
            }
        }
    }
    // Called even after EnterQuantity refused, so the action can close what it opened either way.
    const bool left = action->LeaveQuantity(this);
    return entered && visited && left;
}

bool CQuantity::SetSIText(const std::string& text)
{
    const bool parsed = ParseSIText(text);
    // A parse that fails still supplies the missing name.
    if (m_name.empty()) m_name = FromUtf8(text);
    return parsed;
}

void CQuantity::GetUnits(std::map<std::string, CUnit*>& units) const
{
    units.clear();
    for (const auto& [symbol, unit] : m_units) units.emplace(symbol, unit.get());
}
