#pragma once
// Storage of the arrays' samples. Large blocks come from a pool kept for the
// process and go back to it when an array is done with them: every page of a
// fresh block costs a first touch, a reused one's do not, and the heap hands
// large freed blocks straight back to the system.

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace dataarray {

// A block of at least the bytes (throws std::bad_alloc), and its return.
void* TakeStorage(size_t bytes);
void GiveBackStorage(void* block, size_t bytes) noexcept;
// The bytes the pool holds for reuse.
size_t GetKeptStorage();

template <class T>
struct CPooledAllocator {
    using value_type = T;

    CPooledAllocator() = default;
    template <class U>
    CPooledAllocator(const CPooledAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t count)
    {
        if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(TakeStorage(count * sizeof(T)));
    }
    void deallocate(T* block, size_t count) noexcept { GiveBackStorage(block, count * sizeof(T)); }
    template <class U>
    bool operator==(const CPooledAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <class T>
using ArrayStorage = std::vector<T, CPooledAllocator<T>>;

} // namespace dataarray
