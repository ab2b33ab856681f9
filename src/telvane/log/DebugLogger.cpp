/*
 * Appends time-stamped lines to a text file that is opened by the first Log() call made while
 * logging is enabled. One logger serves the whole library through DebugLog() until
 * DestroyDebugLog() ends it.
 */
#include "telvane/log/DebugLogger.h"

#include <ctime>

#include "platform/LibrarySingleton.h"

CDebugLogger::~CDebugLogger()
{
    Close();
}

void CDebugLogger::Close()
{
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
}

void CDebugLogger::Disable()
{
    m_enabled = false;
    Close();
}

void CDebugLogger::Flush()
{
    if (m_file) std::fflush(m_file);
}

bool CDebugLogger::Open()
{
    Close();
    // Mode "w" empties the file, so a log reopened after Close() holds only the lines written
    // since then.
    m_file = std::fopen(m_path.c_str(), "w");
    return m_file != nullptr;
}

void CDebugLogger::Log(const std::string& text)
{
    if (!m_enabled) return;
    if (!m_file && !Open()) return;
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now)) {
        if (std::strftime(stamp, sizeof stamp, "%H:%M:%S", local) == 0) stamp[0] = '\0';
    }
    // One write per line, so the stream hands each line out whole.
    const std::string line = std::string(stamp) + ": " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), m_file);
}

namespace {

constinit platform::LibrarySingleton<CDebugLogger> g_log;

} // namespace

CDebugLogger& DebugLog()
{
    return g_log.Get();
}

void DestroyDebugLog()
{
    g_log.Destroy();
}
