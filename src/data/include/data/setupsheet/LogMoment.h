#pragma once
// The recording moment of a log from its "Log Date" and "Log Time" details,
// read back in the form the log reader wrote them.

#include <windows.h>
#include <oleauto.h>

class CDataSource;

enum class DetailDate { Missing, Unreadable, Read };

// One detail's text parsed as a date or a time (part: VAR_DATEVALUEONLY or
// VAR_TIMEVALUEONLY). An empty text counts as missing.
DetailDate ReadDetailDate(CDataSource* source, const wchar_t* name, unsigned long part, DATE& value);

// Date plus time of day; a missing detail adds nothing. False when either
// detail is there but unreadable: the moment is then unknown.
bool ReadLogMoment(CDataSource* source, DATE& moment);
