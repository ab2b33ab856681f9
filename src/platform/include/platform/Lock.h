#pragma once
// A lock for data that more than one thread touches, held for the life of a
// LockGuard. It is recursive: the thread that holds it may take it again
// (and gives it back as often).

#include <windows.h>

namespace platform {

class Lock {
public:
    // A spin count lets a thread that finds the lock taken spin that many
    // times before it sleeps: for locks held only for a few instructions.
    explicit Lock(DWORD spinCount = 0) noexcept { ::InitializeCriticalSectionAndSpinCount(&m_section, spinCount); }
    ~Lock() { ::DeleteCriticalSection(&m_section); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    void Acquire() noexcept { ::EnterCriticalSection(&m_section); }
    // Takes the lock only when no other thread holds it.
    bool TryAcquire() noexcept { return ::TryEnterCriticalSection(&m_section) != FALSE; }
    void Release() noexcept { ::LeaveCriticalSection(&m_section); }

private:
    CRITICAL_SECTION m_section;
};

class LockGuard {
public:
    explicit LockGuard(Lock& lock) noexcept : m_lock(&lock) { lock.Acquire(); }
    // Holds the lock only when it was free (Holds tells).
    static LockGuard TryAcquire(Lock& lock) noexcept { return LockGuard(lock.TryAcquire() ? &lock : nullptr); }
    ~LockGuard()
    {
        if (m_lock) m_lock->Release();
    }
    LockGuard(LockGuard&& other) noexcept : m_lock(other.m_lock) { other.m_lock = nullptr; }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;
    LockGuard& operator=(LockGuard&&) = delete;

    bool Holds() const noexcept { return m_lock != nullptr; }

private:
    explicit LockGuard(Lock* held) noexcept : m_lock(held) {}

    Lock* m_lock;
};

} // namespace platform
