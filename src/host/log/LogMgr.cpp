/*
 * Keeps the registered log sinks by name and hands each formatted message to those whose level is
 * not zero. The map holds one reference per sink, taken in AddLogger and given back in
 * RemoveLogger or the destructor. Log and LogText both end in LogV, which formats the text once
 * for all sinks.
 */
#include "host/log/LogMgr.h"

#include "core/AppContext.h"

CLogMgr::~CLogMgr()
{
    for (auto& [name, logger] : m_loggers) logger->Release();
}

void CLogMgr::AddLogger(ILogger* logger)
{
    if (!logger) return;
    const wchar_t* name = logger->GetName();
    // The first sink under a name wins: emplace leaves the map alone for a duplicate, and then no
    // reference is taken.
    if (!m_loggers.emplace(name ? name : L"", logger).second) return;
    logger->AddRef();
}

void CLogMgr::RemoveLogger(ILogger* logger)
{
    if (!logger) return;
    const wchar_t* name = logger->GetName();
    const auto found = m_loggers.find(name ? name : L"");
    // Another sink of the same name stays registered, and a sink that was
    // never registered holds no reference of ours to give back.
    if (found == m_loggers.end() || found->second != logger) return;
    m_loggers.erase(found);
    logger->Release();
}

void CLogMgr::Log(LogLevel level, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    LogV(level, format, args);
    va_end(args);
}

void CLogMgr::LogV(LogLevel level, const wchar_t* format, va_list args)
{
    if (!format) return;
    wchar_t* text = nullptr;
    va_list copy;
    // FormatMessageW advances the list it reads, so it gets a copy and the caller's args stay
    // usable.
    va_copy(copy, args);
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, format, 0, 0,
                                        reinterpret_cast<wchar_t*>(&text), 0, &copy);
    va_end(copy);
    if (length == 0 || !text) {
        if (text) LocalFree(text);
        return;
    }
    for (auto& [name, logger] : m_loggers) {
        if (logger->GetLevel() != 0) logger->Write(level, text);
    }
    LocalFree(text);
}

bool CLogMgr::FindLogger(const tstring& name, ILogger** logger)
{
    if (!logger) return false;
    const auto found = m_loggers.find(name);
    if (found == m_loggers.end()) return false;
    *logger = found->second;
    (*logger)->AddRef();
    return true;
}

bool CreateLogMgr(ILogMgr** out)
{
    return out && SUCCEEDED(platform::CreateComInstance<CLogMgr>(out));
}

void LogText(LogLevel level, const tstring& text)
{
    IAppContext* context = GetAppContext();
    ILogMgr* log = context ? context->GetLogMgr() : nullptr;
    // Passed as an insert, so that a percent sign in the text is not read as formatting.
    if (log) log->Log(level, L"%1!s!", text.c_str());
}
