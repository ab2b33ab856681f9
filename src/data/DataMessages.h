#pragma once
// Messages of the data files to the host's log manager: level 0 error, 1
// warning; FormatMessage-style inserts ("%1!s!" takes a wide string).

#include "core/AppContext.h"
#include "core/tstring.h"
#include "res/DataStrings.h"

constexpr int kLogError = 0;
constexpr int kLogWarning = 1;

template <class... Inserts>
void LogDataMessage(int level, const wchar_t* format, Inserts... inserts)
{
    IAppContext* context = GetAppContext();
    ILogMgr* log = context ? context->GetLogMgr() : nullptr;
    if (log) log->Log(level, format, inserts...);
}

template <class... Inserts>
void LogDataMessage(int level, unsigned formatId, Inserts... inserts)
{
    const tstring format = LoadResourceString(formatId);
    LogDataMessage(level, format.c_str(), inserts...);
}
