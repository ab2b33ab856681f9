#pragma once
// Shared by the setup-sheet tests: a log of vehicle "Car 7" (logged
// 23/07/2006 14:05:59) and a program run to its end.
#include <windows.h>

#include <string>
#include <utility>

#include "LdTestFile.h"

inline LdTestLog Car7Log()
{
    LdTestLog log;
    log.venue = "Spa";
    log.vehicleId = "Car 7";
    LdTestChannel rpm;
    rpm.id = 1;
    rpm.name = "Engine RPM";
    rpm.samples = {5000, 5100};
    log.channels = {rpm};
    return log;
}

// The program's exit code, ~0 when it could not start or did not end in 30 s.
inline DWORD RunProgram(const std::wstring& program, const std::wstring& arguments)
{
    std::wstring line = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return ~0u;
    WaitForSingleObject(process.hProcess, 30000);
    DWORD code = ~0u;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// The installed spreadsheet substitute registered as "Excel.Application" for
// as long as this object lives.
struct RegisteredSheetProgram {
    explicit RegisteredSheetProgram(std::wstring path) : program(std::move(path))
    {
        registered = RunProgram(program, L"/RegServer") == 0;
    }
    ~RegisteredSheetProgram() { RunProgram(program, L"/UnregServer"); }
    RegisteredSheetProgram(const RegisteredSheetProgram&) = delete;
    RegisteredSheetProgram& operator=(const RegisteredSheetProgram&) = delete;

    std::wstring program;
    bool registered = false;
};
