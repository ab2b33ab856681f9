#pragma once
// "%.*f" of a float, as the runtime's formatter writes it. Report tables
// write a great many; where the rounding is plain (no tie, not rounding to
// zero, a sensible size) the digits are worked out here, exactly, and the
// rest is left to the runtime.
#include <string_view>

#include "core/tstring.h"

void FormatFixed(tstring& text, float value, int decimals);

// Room for any text FormatFixedChars writes.
constexpr int kFixedCharsCapacity = 32;
// The same text into a buffer of kFixedCharsCapacity characters, when its
// rounding is plain: its length, or -1 where only the runtime can write it.
int FormatFixedChars(wchar_t* out, float value, int decimals);

// The same text written where it fits: into plain (kFixedCharsCapacity
// characters) when its rounding is plain, else by the runtime into spill; a
// view of whichever holds it.
std::wstring_view WriteFixed(float value, int decimals, wchar_t* plain, tstring& spill);

// The characters of that text by kind, for measuring it unwritten.
struct FixedTextShape {
    int digits;
    bool point;
    bool minus;
};
// The shape of the text FormatFixedChars writes; false where it writes none.
bool ShapeFixedChars(float value, int decimals, FixedTextShape& shape);
