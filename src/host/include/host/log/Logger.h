#pragma once
// The base of every log sink: a fixed name and an on/off level.

#include "interfaces/host/HostServices.h"
#include "core/tstring.h"
#include "platform/Handles.h"
#include "platform/com/ComObject.h"

class CLogger : public platform::ComObject<ILogger> {
public:
    const wchar_t* STDMETHODCALLTYPE GetName() override { return m_name.c_str(); }
    int STDMETHODCALLTYPE GetLevel() override { return m_level; }
    void STDMETHODCALLTYPE SetLevel(int level) override { m_level = level; }

    // The prefix of a line of the given message level ("[Error] : ").
    static const wchar_t* LevelPrefix(LogLevel level);

protected:
    explicit CLogger(const wchar_t* name) : m_name(name) {}

private:
    const tstring m_name;
    int m_level = 1;
};

// Appends whole UTF-8 lines (each ended with CR LF) to a file.
class CFileLogger : public CLogger {
public:
    CFileLogger() : CLogger(L"Vexlo.FileLogger") {}

    // Opens (or creates) the file for appending; true when a file is open.
    bool Open(const wchar_t* path);
    void Close();
    void STDMETHODCALLTYPE Write(LogLevel level, const wchar_t* text) override;

private:
    ~CFileLogger() override = default;

    platform::FileHandle m_file;
};

// Writes each message as a line to the process's console.
class CConsoleLogger : public CLogger {
public:
    CConsoleLogger() : CLogger(L"Vexlo.ConsoleLogger"), m_output(GetStdHandle(STD_OUTPUT_HANDLE)) {}

    // Allocates a console when the sink has none yet; true when there is an
    // output handle afterwards.
    bool Open();
    // Frees the console the sink allocated; true when none of its own remains.
    bool Close();
    void STDMETHODCALLTYPE Write(LogLevel level, const wchar_t* text) override;

private:
    ~CConsoleLogger() override { Close(); }

    HANDLE m_output;  // not owned
    bool m_allocated = false;
};

bool CreateFileLogger(CFileLogger** out);
bool CreateConsoleLogger(CConsoleLogger** out);
