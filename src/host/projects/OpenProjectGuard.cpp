#include "host/projects/OpenProjectGuard.h"

#include "core/tpath.h"

tstring MakeInUseMarkerName(const tstring& path)
{
    wchar_t full[MAX_PATH * 2] = {};
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
    tpath canonical(length > 0 && length < MAX_PATH * 2 ? tstring(full) : path);
    canonical.Canonicalize();
    tstring name = tstring(L"Vexlo.OpenProject:") + canonical.GetString().ToUpper();
    return name.ReplaceChar(L'\\', L':');
}

bool IsProjectOpenElsewhere(const tstring& path)
{
    HANDLE mutex = CreateMutexW(nullptr, FALSE, MakeInUseMarkerName(path).c_str());
    if (!mutex) return false;
    const bool exists = GetLastError() == ERROR_ALREADY_EXISTS;
    CloseHandle(mutex);
    return exists;
}

bool CInUseMarker::Set(const tstring& path)
{
    HANDLE mutex = CreateMutexW(nullptr, FALSE, MakeInUseMarkerName(path).c_str());
    Clear();
    m_mutex = mutex;
    return m_mutex != nullptr;
}

void CInUseMarker::Clear()
{
    if (m_mutex) CloseHandle(m_mutex);
    m_mutex = nullptr;
}

bool COpenProjectLock::Acquire(DWORD timeoutMs)
{
    if (m_held) return true;
    if (!m_mutex) m_mutex = CreateMutexW(nullptr, FALSE, kOpenProjectLockName);
    if (!m_mutex) return false;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
        const DWORD result = MsgWaitForMultipleObjects(1, &m_mutex, FALSE, left, QS_ALLINPUT);
        if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED_0) {
            m_held = true;
            return true;
        }
        if (result != WAIT_OBJECT_0 + 1) return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return false;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

void COpenProjectLock::Release()
{
    if (m_held) ReleaseMutex(m_mutex);
    m_held = false;
    if (m_mutex) CloseHandle(m_mutex);
    m_mutex = nullptr;
}
