#pragma once
// Time texts of markers and ranges. Format codes: 1 hours and minutes
// (HH:MM), 2 hours, minutes and seconds (HH:MM:SS), 4 minutes and seconds
// (MM:SS), 8 minutes, seconds and milliseconds (MM:SS.hh), 16 seconds and
// milliseconds (SS.hh), 32 seconds (SS); 0x40 added puts "+" before times
// that are not negative.

#include "core/tstring.h"

constexpr int TF_HHMM = 1;
constexpr int TF_HHMMSS = 2;
constexpr int TF_MMSS = 4;
constexpr int TF_MMSSHH = 8;
constexpr int TF_SSHH = 16;
constexpr int TF_SS = 32;
constexpr int TF_SIGN = 0x40;

// The time in microseconds, truncated to whole milliseconds.
tstring FormatTimeValue(double microseconds, int code);
// The same text written into out, which holds kTimeTextCapacity characters
// (no terminator written); gives its length.
constexpr int kTimeTextCapacity = 64;
int FormatTimeChars(wchar_t* out, double microseconds, int code);
// Reads a time text of the code's layout into microseconds; the layouts with
// a fraction fall back to the shorter ones ("1:23" with code 8 reads as
// code 4). Only the first three characters of a fraction count, as
// hundreds, tens and units of milliseconds. False (nothing written) when the
// text matches none of the forms.
bool ParseTimeValue(const tstring& text, int code, double& microseconds);
// The same for texts typed into a box: only digits, the layout's
// separators, one point and a leading sign, with blanks around, are read,
// so "1:02" is no time of code 16 (not 1 s) and "1:24.3x" none of code 8.
bool ParseWholeTimeValue(const tstring& text, int code, double& microseconds);
// "(MM:SS.hh)" and the like; empty for an unknown code.
tstring GetTimeFormatLabel(int code);
// "%+.*f" when signed, else "%.*f".
tstring FormatFloatValue(float value, int precision, bool withSign);
// A decimal number, or a whole number; false when the text holds neither.
bool ParseFloatValue(const tstring& text, float& value);
