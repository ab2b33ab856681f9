/*
 * Registers the type library and keeps a locked map from thread id to message loop. Adding and
 * removing use the calling thread's id, so a loop's own thread must do both, while lookup accepts
 * any id.
 */
#include "HostModule.h"

#include <oleauto.h>

#include "core/tpath.h"

CHostModule::CHostModule(HINSTANCE instance, const GUID& typeLibrary) : m_instance(instance), m_typeLibrary(typeLibrary)
{
}

CHostModule::~CHostModule()
{
    {
        // The enclosing block releases the lock before m_lock itself is destroyed.
        platform::LockGuard lock(m_lock);
        m_loops.clear();
    }
}

HRESULT CHostModule::RegisterTypeLibrary()
{
    wchar_t module[MAX_PATH] = {};
    if (!GetModuleFileNameW(m_instance, module, MAX_PATH)) return HRESULT_FROM_WIN32(GetLastError());
    ITypeLib* library = nullptr;
    HRESULT hr = LoadTypeLib(module, &library);
    if (FAILED(hr)) return hr;
    tstring folder = tpath(tstring(module)).GetFolder().GetString();
    hr = RegisterTypeLib(library, module, folder.data());
    library->Release();
    return hr;
}

bool CHostModule::AddMessageLoop(CVxlMessageLoop* loop)
{
    platform::LockGuard lock(m_lock);
    // If the thread already has a loop, emplace keeps it and the result is false.
    return m_loops.emplace(GetCurrentThreadId(), loop).second;
}

bool CHostModule::RemoveMessageLoop()
{
    platform::LockGuard lock(m_lock);
    return m_loops.erase(GetCurrentThreadId()) != 0;
}

CVxlMessageLoop* CHostModule::GetMessageLoop(DWORD threadId)
{
    platform::LockGuard lock(m_lock);
    const auto found = m_loops.find(threadId);
    return found == m_loops.end() ? nullptr : found->second;
}
