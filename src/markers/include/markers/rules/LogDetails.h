#pragma once
// Details of a log read by the built-in rules: a detail's value as text, and
// a time detail in seconds and hundredths read as microseconds.

#include "core/tstring.h"

class CDataSource;

// The detail's value text; empty without the source or the detail.
tstring GetTextDetail(CDataSource* source, const tstring& name);
// The detail read as "(SS.hh)"; 0 when it is missing or does not read.
double GetTimeDetail(CDataSource* source, const tstring& name);
