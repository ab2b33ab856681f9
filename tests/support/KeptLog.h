#pragma once
// A log manager for the host's context that keeps every message, one a line.
#include <windows.h>

#include <cstdarg>
#include <string>

#include "interfaces/host/HostServices.h"
#include "platform/com/ComObject.h"

class KeptLog : public platform::ComObject<ILogMgr> {
public:
    void STDMETHODCALLTYPE AddLogger(ILogger*) override {}
    void STDMETHODCALLTYPE RemoveLogger(ILogger*) override {}
    void Log(int, const wchar_t* format, ...) override
    {
        va_list args;
        va_start(args, format);
        wchar_t* text = nullptr;
        FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, format, 0, 0,
                       reinterpret_cast<wchar_t*>(&text), 0, &args);
        va_end(args);
        all += text ? text : L"<unformatted>";
        all += L"\n";
        if (text) LocalFree(text);
    }
    std::wstring all;
};
