/*
 * Sends a message to the host's log manager, if there is one, and to the calling thread's current
 * CDataMessageCapture, if one is alive. The overload taking a resource id loads the format and
 * hands over to the other.
 */
#pragma once
// Messages of the data files to the host's log manager, errors and
// warnings; FormatMessage-style inserts ("%1!s!" takes a wide string).

#include "core/AppContext.h"
#include "core/tstring.h"
#include "data/DataMessageCapture.h"
#include "res/DataStrings.h"

template <class... Inserts>
void LogDataMessage(LogLevel level, const wchar_t* format, Inserts... inserts)
{
    IAppContext* context = GetAppContext();
    ILogMgr* log = context ? context->GetLogMgr() : nullptr;
    if (log) log->Log(level, format, inserts...);
    if (CDataMessageCapture* capture = CDataMessageCapture::Current()) {
        // FORMAT_MESSAGE_ARGUMENT_ARRAY reads pointer-sized values, hence the casts. The closing 0
        // keeps the array from being empty when there are no inserts.
        DWORD_PTR arguments[] = {(DWORD_PTR)inserts..., 0};
        wchar_t* text = nullptr;
        if (::FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                             format, 0, 0, reinterpret_cast<wchar_t*>(&text), 0,
                             reinterpret_cast<va_list*>(arguments)) &&
            text)
            capture->Add(text);
        if (text) ::LocalFree(text);
    }
}

template <class... Inserts>
void LogDataMessage(LogLevel level, unsigned formatId, Inserts... inserts)
{
    const tstring format = LoadResourceString(formatId);
    LogDataMessage(level, format.c_str(), inserts...);
}
