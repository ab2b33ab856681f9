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
