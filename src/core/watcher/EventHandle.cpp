#include "core/watcher/EventHandle.h"

CEventHandle::CEventHandle(BOOL manualReset, BOOL initiallySignalled)
    : m_handle(CreateEventW(nullptr, manualReset, initiallySignalled, nullptr))
{
    if (m_handle) return;
    const DWORD error = GetLastError();
    throw error != 0 ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

void CEventHandle::Close()
{
    if (m_handle) CloseHandle(m_handle);
    m_handle = nullptr;
}
