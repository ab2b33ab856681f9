/*
 * Moves float values into and out of an edit control, accepting a null control.
 */
#include "display/editors/EditValues.h"

#include <cmath>

#include "ui/controls/VxlFloatEdit.h"

// On false, value is untouched; empty text, a bad format, infinity and NaN all give false.
bool ReadFiniteValue(CVxlFloatEdit* edit, float& value)
{
    if (!edit || edit->GetText().empty()) return false;
    try {
        const float read = edit->GetValue();
        if (!std::isfinite(read)) return false;
        value = read;
        return true;
    } catch (const tstring::bad_format_exception&) {
        return false;
    }
}

void ShowValue(CVxlFloatEdit* edit, float value, bool significantDigits)
{
    if (!edit) return;
    edit->SetSignificantDigits(significantDigits);
    edit->SetValue(value);
}
