/*
 * Converts distances between metres and the unit shown to the user, and holds the name and number
 * checks the dialogs share; without a unit, metres pass through unchanged and the unit text is
 * empty.
 */
#include "trackmanager/dialogs/DistanceUnit.h"

#include "core/units/Units.h"
#include "ui/controls/VxlFloatEdit.h"

float CDistanceUnit::ToDisplay(float metres) const
{
    return m_unit ? m_unit->FromSI(metres) : metres;
}

float CDistanceUnit::ToMetres(float shown) const
{
    return m_unit ? m_unit->ToSI(shown) : shown;
}

tstring CDistanceUnit::Text() const
{
    return m_unit ? m_unit->GetDisplay() : tstring();
}

tstring CDistanceUnit::Format(unsigned int formatId, int places, float metres) const
{
    return FormatString(LoadResourceString(formatId).c_str(), places, static_cast<double>(ToDisplay(metres)),
                        Text().c_str());
}

// Gives a message id, or 0 for an acceptable name, so both ids passed in must be nonzero.
unsigned int CheckNameText(const tstring& name, unsigned int emptyMessage, unsigned int colonMessage)
{
    if (name.empty()) return emptyMessage;
    if (name.find(L':') != tstring::npos) return colonMessage;
    return 0;
}

// On failure value is left untouched, so a caller can preset its default.
bool ReadFloatBox(CVxlFloatEdit* box, float& value)
{
    if (!box) return false;
    try {
        value = box->GetValue();
        return true;
    } catch (const tstring::bad_format_exception&) {
        return false;
    }
}
