#pragma once
// The program's COM server module: its type library and the message loop
// of each thread that runs one.

#include <windows.h>

#include <map>

#include "host/app/VxlMessageLoop.h"
#include "platform/Lock.h"

class CHostModule {
public:
    CHostModule(HINSTANCE instance, const GUID& typeLibrary);
    ~CHostModule();
    CHostModule(const CHostModule&) = delete;
    CHostModule& operator=(const CHostModule&) = delete;

    // Registers the type library carried in the program file (resource
    // TYPELIB 1), with the program's folder as help folder. The result is
    // for information: start-up goes on without it.
    HRESULT RegisterTypeLibrary();

    bool AddMessageLoop(CVxlMessageLoop* loop);
    bool RemoveMessageLoop();
    CVxlMessageLoop* GetMessageLoop(DWORD threadId = GetCurrentThreadId());

private:
    HINSTANCE m_instance;
    GUID m_typeLibrary;
    platform::Lock m_lock;
    std::map<DWORD, CVxlMessageLoop*> m_loops;  // not owned
};
