#pragma once
// The registry of quantities read from a units file; it owns them.

#include <map>
#include <memory>
#include <string>

#include "core/units/Quantity.h"
#include "core/units/Units.h"

class CQuantityMgr : public IQuantityMgr {
public:
    // Tells objects that may outlive a manager (the automation wrappers)
    // whether it is gone. A watch of no manager never reports it gone.
    class CWatch {
    public:
        CWatch() = default;
        explicit CWatch(const CQuantityMgr& manager) : m_lifetime(manager.m_lifetime), m_bound(true) {}
        bool IsGone() const { return m_bound && m_lifetime.expired(); }

    private:
        std::weak_ptr<const void> m_lifetime;
        bool m_bound = false;
    };

    CQuantityMgr();
    virtual ~CQuantityMgr();
    CQuantityMgr(const CQuantityMgr&) = delete;
    CQuantityMgr& operator=(const CQuantityMgr&) = delete;

    void Release() override { delete this; }
    IQuantity* AddQuantity(const std::string& symbol, const tstring& name, const std::string& siText) override;
    void RemoveQuantity(IQuantity* quantity) override;
    IQuantity* FindQuantity(const std::string& symbol) override { return FindOwnQuantity(symbol); }
    IQuantity* FindQuantityByName(const tstring& name) override;
    int GetCount() override { return static_cast<int>(m_quantities.size()); }
    IUnit* FindUnit(const std::string& symbol) override;
    void EnumQuantities(IUnitsAction* action) override;

    CQuantity* FindOwnQuantity(const std::string& symbol) const;
    // Copies the symbol -> quantity map.
    void GetQuantities(std::map<std::string, CQuantity*>& quantities) const;

private:
    std::map<std::string, std::unique_ptr<CQuantity>> m_quantities;
    std::shared_ptr<const void> m_lifetime;   // ends with the manager
};
