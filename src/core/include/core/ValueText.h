#pragma once
// Text forms of numbers, colours and fonts shared by the XML documents and
// the preferences: numbers are
// written with as few significant digits as still read back to the same
// value ("%g" with six digits whenever that is enough; "inf", "-inf" and
// "nan" for the values that are no numbers), and read as the type they were
// written as.

#include <windows.h>

#include "core/tstring.h"

tstring FormatDoubleText(double value);
tstring FormatFloatText(float value);

// Leading blanks and a sign are accepted, trailing text is ignored (as the C
// "%f" conversion does). False, with value untouched, when the text does not
// start with a number or the number is out of the type's range.
bool ParseDoubleText(const wchar_t* text, double& value);
bool ParseFloatText(const wchar_t* text, float& value);

// "red,green,blue". Parsing needs all three numbers and keeps the low 8 bits
// of each, so an out-of-range component never spills into its neighbour.
tstring FormatColorText(COLORREF color);
bool ParseColorText(const wchar_t* text, COLORREF& color);

// The fourteen fields of a font: height, width, escapement, orientation,
// weight, italic, underline, strike-out, character set, output precision,
// clip precision, quality, pitch and family, face name. Parsing needs all
// fourteen; the face name runs to a double quote or the end of the text and
// is cut to what a LOGFONT holds; the byte fields keep their low 8 bits.
tstring FormatFontText(const LOGFONTW& font);
bool ParseFontText(const wchar_t* text, LOGFONTW& font);
