#pragma once
// Guards against one project being opened by two running instances: a
// machine-wide lock serialises the open sequences, and a marker per project
// says that the project is open somewhere. Markers are named from the
// canonical, case-folded project file path, so that the same file reached
// through another spelling is still recognised.

#include <windows.h>

#include "core/tstring.h"
#include "platform/Handles.h"

inline constexpr const wchar_t kOpenProjectLockName[] = L"Vexlo.OpenProject";
// How long an open sequence waits for another instance's lock, with the
// message queue served meanwhile.
inline constexpr DWORD kOpenProjectLockTimeoutMs = 30000;

// "Vexlo.OpenProject:" + the full, canonical, upper-case path with every
// "\" replaced by ":".
tstring MakeInUseMarkerName(const tstring& path);

// Whether a marker exists for the project file, this instance's own included.
bool IsProjectOpenElsewhere(const tstring& path);

// The marker held for the current project of this instance.
class CInUseMarker {
public:
    CInUseMarker() = default;
    ~CInUseMarker() = default;
    CInUseMarker(const CInUseMarker&) = delete;
    CInUseMarker& operator=(const CInUseMarker&) = delete;

    // Holds the marker of the path instead of the current one.
    bool Set(const tstring& path);
    void Clear();
    bool IsHeld() const { return !m_mutex.IsNull(); }

private:
    platform::NamedMutex m_mutex;
};

// The open lock, held from Acquire until Release or destruction. Never held
// across a modal dialog: callers release it before showing one.
class COpenProjectLock {
public:
    COpenProjectLock() = default;
    ~COpenProjectLock() { Release(); }
    COpenProjectLock(const COpenProjectLock&) = delete;
    COpenProjectLock& operator=(const COpenProjectLock&) = delete;

    // False when another instance kept the lock for the whole timeout.
    // Sent and posted messages are served while waiting.
    bool Acquire(DWORD timeoutMs = kOpenProjectLockTimeoutMs);
    void Release();
    bool IsHeld() const { return m_held; }

private:
    platform::NamedMutex m_mutex;
    bool m_held = false;
};
