#pragma once
// Distances along a track as the section editor and its dialogs show them:
// metres inside the model, the display unit the owner hands in on screen
// (metres and no unit text without one).

#include "core/tstring.h"

class CVxlFloatEdit;
class IUnit;

class CDistanceUnit {
public:
    CDistanceUnit() = default;
    explicit CDistanceUnit(IUnit* unit) : m_unit(unit) {}

    IUnit* Get() const { return m_unit; }
    float ToDisplay(float metres) const;
    float ToMetres(float shown) const;
    // The unit's display text; empty without a unit.
    tstring Text() const;
    // "%.*f %s" of the string resource with the places, the value shown and
    // the unit's text.
    tstring Format(unsigned int formatId, int places, float metres) const;

private:
    IUnit* m_unit = nullptr;   // not owned
};

// The first refusal of a name typed for a category, section or type: 0 when
// the name may be used, else the message for an empty name or one holding
// ":".
unsigned int CheckNameText(const tstring& name, unsigned int emptyMessage, unsigned int colonMessage);

// The number a float box shows; false (value unchanged) while its text is
// not a number, e.g. empty.
bool ReadFloatBox(CVxlFloatEdit* box, float& value);
