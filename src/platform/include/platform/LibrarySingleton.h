#pragma once
// A library's one instance of something, made on first use and destroyed by
// the library's finalisation, never by a static destructor: those run under
// the loader lock when a DLL that links the library unloads, where
// unregistering window classes or releasing another module's objects may
// deadlock or touch freed code. Constant-initialised and trivially
// destructible, so it needs no static constructor either.

#include <atomic>

namespace platform {

template <class T>
class LibrarySingleton {
public:
    constexpr LibrarySingleton() noexcept = default;
    LibrarySingleton(const LibrarySingleton&) = delete;
    LibrarySingleton& operator=(const LibrarySingleton&) = delete;

    // Safe on any thread: two threads that race to make it keep the first.
    T& Get()
    {
        T* instance = m_instance.load(std::memory_order_acquire);
        if (instance) return *instance;
        T* made = new T();
        if (m_instance.compare_exchange_strong(instance, made, std::memory_order_acq_rel)) return *made;
        delete made;
        return *instance;
    }
    bool Exists() const noexcept { return m_instance.load(std::memory_order_acquire) != nullptr; }
    // The library's finalisation, when no other thread uses it any more.
    void Destroy() noexcept { delete m_instance.exchange(nullptr, std::memory_order_acq_rel); }

private:
    std::atomic<T*> m_instance{nullptr};
};

} // namespace platform
