#pragma once
// Log managers of tests keep the messages the code under test logs.
#include <windows.h>

#include <cstdarg>
#include <string>

#include "interfaces/host/HostServices.h"
#include "platform/com/ComObject.h"

// A logged message with its inserts (%1, %2...) filled in.
inline std::wstring FormatLogMessage(const wchar_t* format, va_list args)
{
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, format, 0, 0,
                   reinterpret_cast<wchar_t*>(&text), 0, &args);
    std::wstring message = text ? text : L"<unformatted>";
    if (text) LocalFree(text);
    return message;
}

// A log manager for the host's context that keeps every message, one a line.
class KeptLog : public platform::ComObject<ILogMgr> {
public:
    void STDMETHODCALLTYPE AddLogger(ILogger*) override {}
    void STDMETHODCALLTYPE RemoveLogger(ILogger*) override {}
    void Log(LogLevel, const wchar_t* format, ...) override
    {
        va_list args;
        va_start(args, format);
        all += FormatLogMessage(format, args);
        va_end(args);
        all += L"\n";
    }
    std::wstring all;
};
