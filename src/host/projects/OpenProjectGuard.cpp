/*
 * Tells other processes which project files are open, through named mutexes. A marker counts by
 * its mere existence, so CInUseMarker does not wait for it, while COpenProjectLock is acquired by
 * waiting and released by its holder.
 */
#include "host/projects/OpenProjectGuard.h"

#include "core/tpath.h"
#include "platform/window/WaitPumping.h"

tstring MakeInUseMarkerName(const tstring& path)
{
    wchar_t full[MAX_PATH * 2] = {};
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
    tpath canonical(length > 0 && length < MAX_PATH * 2 ? tstring(full) : path);
    canonical.Canonicalize();
    tstring name = tstring(L"Vexlo.OpenProject:") + canonical.GetString().ToUpper();
    // Object names allow a backslash only after a namespace prefix, so C:\a\b becomes C::A:B.
    return name.ReplaceChar(L'\\', L':');
}

bool IsProjectOpenElsewhere(const tstring& path)
{
    return platform::NamedMutex(MakeInUseMarkerName(path).c_str()).Existed();
}

bool CInUseMarker::Set(const tstring& path)
{
    platform::NamedMutex mutex(MakeInUseMarkerName(path).c_str());
    m_mutex = std::move(mutex);
    return !m_mutex.IsNull();
}

void CInUseMarker::Clear()
{
    m_mutex.Reset();
}

bool COpenProjectLock::Acquire(DWORD timeoutMs)
{
    // A second call while held must not wait again: each wait won needs its own release.
    if (m_held) return true;
    if (m_mutex.IsNull()) m_mutex = platform::NamedMutex(kOpenProjectLockName);
    if (m_mutex.IsNull()) return false;
    m_held = platform::WaitPumping(m_mutex, timeoutMs) == 0;
    return m_held;
}

void COpenProjectLock::Release()
{
    if (m_held) ReleaseMutex(m_mutex);
    m_held = false;
    m_mutex.Reset();
}
