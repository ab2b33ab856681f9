/*
 * Writes log lines to a file as UTF-8 or to a console, and supplies the level prefixes. Both sinks
 * drop text while they have no usable handle. The factory functions hand out a new object with one
 * reference, which the caller has to release.
 */
#include "host/log/Logger.h"

#include "core/TextConversion.h"

const wchar_t* CLogger::LevelPrefix(LogLevel level)
{
    switch (level) {
    case LogLevel::Error: return L"[Error] : ";
    case LogLevel::Warning: return L"[Warning] : ";
    case LogLevel::Information: return L"[Info] : ";
    default: return L"";
    }
}

bool CFileLogger::Open(const wchar_t* path)
{
    Close();
    if (!path) return false;
    // Append access puts every write at the end of the file, and OPEN_ALWAYS keeps the lines of an
    // existing log. Other programs may read the file meanwhile but not write to it.
    m_file = platform::FileHandle(
        CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    return !m_file.IsNull();
}

void CFileLogger::Close()
{
    m_file.Reset();
}

void CFileLogger::Write(LogLevel level, const wchar_t* text)
{
    if (m_file.IsNull() || !text) return;
    // One write per line: with append access each lands whole at the end.
    const std::string line = ToUtf8(std::wstring(text) + L"\r\n");
    DWORD written = 0;
    WriteFile(m_file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

bool CConsoleLogger::Open()
{
    // AllocConsole fails when the process already has a console. Its output handle is then used,
    // and m_allocated stays false, so that Close leaves that console alone.
    if (!m_allocated) m_allocated = AllocConsole() != FALSE;
    m_output = GetStdHandle(STD_OUTPUT_HANDLE);
    return m_output && m_output != INVALID_HANDLE_VALUE;
}

bool CConsoleLogger::Close()
{
    if (m_allocated && FreeConsole()) m_allocated = false;
    return !m_allocated;
}

void CConsoleLogger::Write(LogLevel level, const wchar_t* text)
{
    if (!m_output || m_output == INVALID_HANDLE_VALUE || !text) return;
    DWORD written = 0;
    WriteConsoleW(m_output, text, static_cast<DWORD>(wcslen(text)), &written, nullptr);
    WriteConsoleW(m_output, L"\n", 1, &written, nullptr);
}

bool CreateFileLogger(CFileLogger** out)
{
    if (!out) return false;
    *out = platform::CreateComObject<CFileLogger>();
    if (*out) (*out)->AddRef();
    return *out != nullptr;
}

bool CreateConsoleLogger(CConsoleLogger** out)
{
    if (!out) return false;
    *out = platform::CreateComObject<CConsoleLogger>();
    if (*out) (*out)->AddRef();
    return *out != nullptr;
}
