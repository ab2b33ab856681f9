#pragma once
// The units model as its users see it: a manager of quantities, each with its
// units, converters between two units of a quantity and a visitor over the
// whole tree. Values are held in SI; a unit converts linearly:
//   value in the unit = SI value * scale + offset.
// Symbols and SI texts are narrow UTF-8 texts; names and display texts wide.

#include <cstdint>
#include <string>

#include "core/tstring.h"

class IQuantity;
class IUnit;
class IUnitConverter;
class IUnitsAction;

class IQuantityMgr {
public:
    // Destroys the manager with all its quantities and units.
    virtual void Release() = 0;
    // Null when the symbol is taken or the SI text does not parse.
    virtual IQuantity* AddQuantity(const std::string& symbol, const tstring& name, const std::string& siText) = 0;
    // Unregisters the quantity held under the given quantity's symbol; the
    // caller owns it afterwards.
    virtual void RemoveQuantity(IQuantity* quantity) = 0;
    virtual IQuantity* FindQuantity(const std::string& symbol) = 0;
    virtual IQuantity* FindQuantityByName(const tstring& name) = 0;
    virtual int GetCount() = 0;
    virtual IUnit* FindUnit(const std::string& symbol) = 0;
    virtual void EnumQuantities(IUnitsAction* action) = 0;

protected:
    ~IQuantityMgr() = default;
};

class IQuantity {
public:
    virtual const std::string& GetSymbol() = 0;
    virtual const std::string& GetSIText() = 0;
    virtual const tstring& GetName() = 0;
    virtual const tstring& GetSymbolW() = 0;
    // Null when FindUnit already finds the symbol.
    virtual IUnit* AddUnit(const tstring& name, const std::string& symbol, const tstring& display) = 0;
    virtual void RemoveUnit(IUnit* unit) = 0;
    virtual IUnit* FindUnit(const std::string& symbol) = 0;
    virtual IUnit* GetBaseUnit() = 0;
    virtual int GetUnitCount() = 0;
    // Hands out a converter in every case (the caller releases it); true only
    // when both units were found.
    virtual bool CreateConverter(const std::string& from, const std::string& to, IUnitConverter** converter) = 0;
    virtual bool EnumUnits(IUnitsAction* action) = 0;

protected:
    ~IQuantity() = default;
};

class IUnit {
public:
    virtual void GetConversion(float* scale, float* offset) = 0;
    virtual void SetConversion(float scale, float offset) = 0;
    virtual const tstring& GetName() = 0;
    virtual const tstring& GetDisplay() = 0;
    virtual const std::string& GetSymbol() = 0;
    virtual IQuantity* GetQuantity() = 0;
    virtual void ToSIArray(float* values, uint32_t count) = 0;
    virtual float ToSI(float value) = 0;
    virtual float ToSIDelta(float value) = 0;
    virtual void FromSIArray(float* values, uint32_t count) = 0;
    virtual float FromSI(float value) = 0;
    virtual float FromSIDelta(float value) = 0;
    virtual bool Accept(IUnitsAction* action) = 0;

protected:
    ~IUnit() = default;
};

class IUnitConverter {
public:
    // Destroys the converter.
    virtual void Release() = 0;
    virtual void ConvertArray(float* values, uint32_t count) = 0;
    virtual float Convert(float value) = 0;

protected:
    ~IUnitConverter() = default;
};

// Visitor over a manager's quantities and their units.
class IUnitsAction {
public:
    // True to visit this quantity's units.
    virtual bool EnterQuantity(IQuantity* quantity) = 0;
    // False stops the walk over further quantities.
    virtual bool LeaveQuantity(IQuantity* quantity) = 0;
    // False stops the walk over the remaining units.
    virtual bool VisitUnit(IUnit* unit) = 0;

protected:
    ~IUnitsAction() = default;
};

// Creates an empty manager; false when it could not be made.
bool CreateQuantityMgr(IQuantityMgr** manager);
