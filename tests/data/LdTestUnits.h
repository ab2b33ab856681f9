#pragma once
// A quantity manager for the log-file tests with the symbols of the shipped
// units file: length, time, pressure,
// temperature, speed and mass with a few units each.

#include "core/TextConversion.h"
#include "core/units/Units.h"

class LdTestUnits {
public:
    LdTestUnits()
    {
        CreateQuantityMgr(&m_manager);
        Add("", L"None", "", {{"", 1, 0}});
        Add("m", L"Length", "m", {{"m", 1, 0}, {"mm", 1000, 0}, {"km", 0.001f, 0}});
        Add("s", L"Time", "s", {{"s", 1, 0}, {"ms", 1000, 0}});
        Add("Pa", L"Pressure", "kg.m-1.s-2", {{"Pa", 1, 0}, {"kPa", 0.001f, 0}, {"bar", 0.00001f, 0}});
        Add("K", L"Temperature", "K", {{"K", 1, 0}, {"C", 1, -273.15f}});
        Add("m/s", L"Speed", "m.s-1", {{"m/s", 1, 0}, {"km/h", 3.6f, 0}});
        Add("kg", L"Mass", "kg", {{"kg", 1, 0}, {"lb", 2.2046226f, 0}});
        Add("l", L"Volume", "m3", {{"l", 1000, 0}});
    }
    ~LdTestUnits()
    {
        if (m_manager && m_owned) m_manager->Release();
    }
    LdTestUnits(const LdTestUnits&) = delete;
    LdTestUnits& operator=(const LdTestUnits&) = delete;

    IQuantityMgr* Get() const { return m_manager; }
    // Hands the manager to a new owner; its units stay reachable.
    IQuantityMgr* Release()
    {
        m_owned = false;
        return m_manager;
    }

private:
    struct UnitDef {
        const char* symbol;
        float scale;
        float offset;
    };
    void Add(const char* symbol, const wchar_t* name, const char* si, std::initializer_list<UnitDef> units)
    {
        IQuantity* quantity = m_manager->AddQuantity(symbol, name, si);
        if (!quantity) return;
        for (const UnitDef& def : units) {
            IUnit* unit = quantity->FindUnit(def.symbol);
            if (!unit) unit = quantity->AddUnit(FromUtf8(def.symbol), def.symbol, FromUtf8(def.symbol));
            if (unit) unit->SetConversion(def.scale, def.offset);
        }
    }

    IQuantityMgr* m_manager = nullptr;
    bool m_owned = true;
};
