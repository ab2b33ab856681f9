/*
 * Builds a small quantity manager in memory, so that a test can look up units by symbol without
 * reading a units file. The constructor fills it, Unit() and Manager() give access to it, and
 * Release() passes on the duty to release it. That duty lies in one place at a time: with this
 * object until Release() is called, with the caller afterwards.
 */
#pragma once
// A small quantity manager for the tests: speed, length, pressure.

#include "core/units/Units.h"

class TestUnits {
public:
    TestUnits()
    {
        CreateQuantityMgr(&m_manager);
        IQuantity* speed = m_manager->AddQuantity("speed", L"Speed", "m.s-1");
        speed->AddUnit(L"metres per second", "m/s", L"m/s");
        // The scale and offset lead from the SI value to the unit: 10 m/s times 3.6 is 36 km/h.
        speed->AddUnit(L"kilometres per hour", "km/h", L"km/h")->SetConversion(3.6f, 0.0f);
        IQuantity* length = m_manager->AddQuantity("length", L"Length", "m");
        length->AddUnit(L"metre", "m", L"m");
        length->AddUnit(L"millimetre", "mm", L"mm")->SetConversion(1000.0f, 0.0f);
        IQuantity* pressure = m_manager->AddQuantity("pressure", L"Pressure", "kg.m-1.s-2");
        pressure->AddUnit(L"bar", "bar", L"bar")->SetConversion(0.00001f, 0.0f);
        pressure->AddUnit(L"kilopascal", "kPa", L"kPa")->SetConversion(0.001f, 0.0f);
        IQuantity* temperature = m_manager->AddQuantity("temperature", L"Temperature", "K");
        temperature->AddUnit(L"kelvin", "K", L"K");
        // The offset is added after scaling, so 300 K shows as 26.85 degrees.
        temperature->AddUnit(L"degrees Celsius", "degC", L"\u00b0C")->SetConversion(1.0f, -273.15f);
    }
    ~TestUnits()
    {
        if (m_manager && m_owned) m_manager->Release();
    }
    TestUnits(const TestUnits&) = delete;
    TestUnits& operator=(const TestUnits&) = delete;

    IQuantityMgr* Manager() const { return m_manager; }
    // Hands the manager to a new owner; units stay reachable through it.
    IQuantityMgr* Release()
    {
        // Only the duty moves; the pointer stays, so Unit() works for as long as the new owner
        // keeps the manager.
        m_owned = false;
        return m_manager;
    }
    IUnit* Unit(const char* symbol) const { return m_manager->FindUnit(symbol); }

private:
    IQuantityMgr* m_manager = nullptr;
    bool m_owned = true;
};
