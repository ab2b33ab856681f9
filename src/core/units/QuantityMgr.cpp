/*
 * Owns the quantities by symbol and searches them for quantities and units. A quantity gets its
 * manager pointer on entry and loses it on removal, because its SI text can refer to other
 * quantities only through that pointer. Lookups lend out pointers; RemoveQuantity alone gives
 * ownership away.
 */
#include "core/units/QuantityMgr.h"

#include <new>

bool CreateQuantityMgr(IQuantityMgr** manager)
{
    if (!manager) return false;
    *manager = new (std::nothrow) CQuantityMgr();
    return *manager != nullptr;
}

CQuantityMgr::CQuantityMgr() : m_lifetime(std::make_shared<int>(0)) {}

CQuantityMgr::~CQuantityMgr() = default;

IQuantity* CQuantityMgr::AddQuantity(const std::string& symbol, const tstring& name, const std::string& siText)
{
    // Registered before its SI text is read, so that the text can name
    // quantities of this manager.
    if (m_quantities.count(symbol)) return nullptr;
    auto quantity = std::make_unique<CQuantity>(symbol, name);
    CQuantity* added = quantity.get();
    // Must precede ParseSIText: FindQuantity returns null without a manager, and a text naming
    // another quantity would be rejected.
    added->SetManager(this);
    m_quantities.emplace(symbol, std::move(quantity));
    if (!added->ParseSIText(siText)) {
        RemoveQuantity(added);
        // RemoveQuantity has released the object from the map without destroying it, so it has to
        // be deleted here.
        delete added;
        return nullptr;
    }
    return added;
}

void CQuantityMgr::RemoveQuantity(IQuantity* quantity)
{
    if (!quantity) return;
    auto it = m_quantities.find(quantity->GetSymbol());
    if (it == m_quantities.end()) return;
    CQuantity* removed = it->second.release();   // the caller owns it now
    m_quantities.erase(it);
    removed->SetManager(nullptr);
}

IQuantity* CQuantityMgr::FindQuantityByName(const tstring& name)
{
    for (const auto& [symbol, quantity] : m_quantities) {
        // Just symbols are kept unique, so several quantities may share a name; the first in map
        // order is returned.
        if (quantity->GetName() == name) return quantity.get();
    }
    return nullptr;
}

IUnit* CQuantityMgr::FindUnit(const std::string& symbol)
{
    for (const auto& [key, quantity] : m_quantities) {
        // Aliases match too, so a quantity met earlier wins with an alias over a later one whose
        // unit has that very symbol.
        if (CUnit* unit = quantity->FindOwnUnit(symbol)) return unit;
    }
    return nullptr;
}

void CQuantityMgr::EnumQuantities(IUnitsAction* action)
{
    for (const auto& [symbol, quantity] : m_quantities) {
        // EnumUnits is also false when the action declines to enter, so declining one quantity
        // ends the whole walk.
        if (!quantity->EnumUnits(action)) return;
    }
}

CQuantity* CQuantityMgr::FindOwnQuantity(const std::string& symbol) const
{
    auto it = m_quantities.find(symbol);
    return it == m_quantities.end() ? nullptr : it->second.get();
}

void CQuantityMgr::GetQuantities(std::map<std::string, CQuantity*>& quantities) const
{
    quantities.clear();
    for (const auto& [symbol, quantity] : m_quantities) quantities.emplace(symbol, quantity.get());
}
