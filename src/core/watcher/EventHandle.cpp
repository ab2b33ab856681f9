/*
 * Creates an event or throws an HRESULT, E_FAIL when Windows reports no error code.
 */
#include "core/watcher/EventHandle.h"

CEventHandle::CEventHandle(BOOL manualReset, BOOL initiallySignalled)
    : m_event(manualReset != FALSE, initiallySignalled != FALSE)
{
    if (!m_event.IsNull()) return;
    const DWORD error = GetLastError();
    throw error != 0 ? HRESULT_FROM_WIN32(error) : E_FAIL;
}
