#pragma once
// The plug-in's plain-text debug log: one time-stamped line per message,
// written only while enabled; the file is opened (and emptied) by the first
// message after it was closed.

#include <cstdio>
#include <string>

class CDebugLogger {
public:
    CDebugLogger() = default;
    virtual ~CDebugLogger();
    CDebugLogger(const CDebugLogger&) = delete;
    CDebugLogger& operator=(const CDebugLogger&) = delete;

    void SetFileName(const std::string& path) { m_path = path; }
    void Enable() { m_enabled = true; }
    void Disable();
    void Flush();
    bool Open();
    void Log(const std::string& text);

    bool IsEnabled() const { return m_enabled; }
    bool IsOpen() const { return m_file != nullptr; }

private:
    void Close();

    bool m_enabled = false;
    FILE* m_file = nullptr;
    std::string m_path;
};

// The plug-in's one log, until the library is finalised.
CDebugLogger& DebugLog();
void DestroyDebugLog();
