#pragma once
// The log manager: formats each message once and hands it to every enabled
// sink, in the order of the sinks' names.

#include <map>

#include "interfaces/host/HostServices.h"
#include "core/tstring.h"
#include "platform/com/ComObject.h"

class CLogMgr : public platform::ComObject<ILogMgr> {
public:
    CLogMgr() = default;

    // A sink whose name is taken already is not registered (and not kept).
    void STDMETHODCALLTYPE AddLogger(ILogger* logger) override;
    // Unregisters the sink when it is the one registered under its name,
    // and releases the manager's reference on it.
    void STDMETHODCALLTYPE RemoveLogger(ILogger* logger) override;
    // FormatMessage inserts ("%1!s!") from the arguments; a message whose
    // format cannot be formatted is dropped.
    void Log(LogLevel level, const wchar_t* format, ...) override;
    void LogV(LogLevel level, const wchar_t* format, va_list args);

    // The sink registered under the name, with a reference for the caller.
    bool FindLogger(const tstring& name, ILogger** logger);

private:
    ~CLogMgr() override;

    std::map<tstring, ILogger*> m_loggers;  // one reference each
};

bool CreateLogMgr(ILogMgr** out);

// Logs a composed text through the context's log manager, when there is
// one. The text goes in as an insert, never as a format: a '%' in a path or
// name from outside stays text.
void LogText(LogLevel level, const tstring& text);
