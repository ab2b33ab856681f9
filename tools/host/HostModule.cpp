#include "HostModule.h"

#include <oleauto.h>

#include "core/tpath.h"

namespace {

class ScopedLock {
public:
    explicit ScopedLock(CRITICAL_SECTION& lock) : m_lock(lock) { EnterCriticalSection(&m_lock); }
    ~ScopedLock() { LeaveCriticalSection(&m_lock); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    CRITICAL_SECTION& m_lock;
};

} // namespace

CHostModule::CHostModule(HINSTANCE instance, const GUID& typeLibrary) : m_instance(instance), m_typeLibrary(typeLibrary)
{
    InitializeCriticalSection(&m_lock);
}

CHostModule::~CHostModule()
{
    {
        ScopedLock lock(m_lock);
        m_loops.clear();
    }
    DeleteCriticalSection(&m_lock);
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
    ScopedLock lock(m_lock);
    return m_loops.emplace(GetCurrentThreadId(), loop).second;
}

bool CHostModule::RemoveMessageLoop()
{
    ScopedLock lock(m_lock);
    return m_loops.erase(GetCurrentThreadId()) != 0;
}

CVxlMessageLoop* CHostModule::GetMessageLoop(DWORD threadId)
{
    ScopedLock lock(m_lock);
    const auto found = m_loops.find(threadId);
    return found == m_loops.end() ? nullptr : found->second;
}
