#pragma once
// Numbers read from the editors' edits without exceptions: an empty edit,
// or a text that holds no finite number, gives none.

class CVxlFloatEdit;

// False, with the value untouched, when the edit holds no finite number.
bool ReadFiniteValue(CVxlFloatEdit* edit, float& value);

// Shows the value in the edit, with significant digits or with its decimals.
void ShowValue(CVxlFloatEdit* edit, float value, bool significantDigits);
