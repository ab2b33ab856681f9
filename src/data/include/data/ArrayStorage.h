#pragma once
// Storage of the arrays' samples. Large blocks come from a pool kept for the
// process and go back to it when an array is done with them: every page of a
// fresh block costs a first touch, a reused one's do not, and the heap hands
// large freed blocks straight back to the system.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace dataarray {

// A block of at least the bytes (throws std::bad_alloc), and its return.
void* TakeStorage(size_t bytes);
void GiveBackStorage(void* block, size_t bytes) noexcept;
// The bytes the pool holds for reuse.
size_t GetKeptStorage();

// The mark of an element made without a value.
struct LeftAsTaken {};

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
    // Elements made from a LeftAsTaken mark stay as the storage was.
    template <class U>
    void construct(U*, LeftAsTaken) noexcept
    {
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const CPooledAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <class T>
using ArrayStorage = std::vector<T, CPooledAllocator<T>>;

// A run of count marks, for making elements that are not written.
class CLeftAsTakenRun {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = LeftAsTaken;
    using difference_type = std::ptrdiff_t;
    using pointer = const LeftAsTaken*;
    using reference = LeftAsTaken;

    explicit CLeftAsTakenRun(difference_type at = 0) : m_at(at) {}
    LeftAsTaken operator*() const { return {}; }
    CLeftAsTakenRun& operator++()
    {
        ++m_at;
        return *this;
    }
    CLeftAsTakenRun operator++(int) { return CLeftAsTakenRun(m_at++); }
    CLeftAsTakenRun& operator--()
    {
        --m_at;
        return *this;
    }
    CLeftAsTakenRun& operator+=(difference_type step)
    {
        m_at += step;
        return *this;
    }
    CLeftAsTakenRun operator+(difference_type step) const { return CLeftAsTakenRun(m_at + step); }
    difference_type operator-(const CLeftAsTakenRun& other) const { return m_at - other.m_at; }
    bool operator==(const CLeftAsTakenRun& other) const { return m_at == other.m_at; }
    bool operator!=(const CLeftAsTakenRun& other) const { return m_at != other.m_at; }
    bool operator<(const CLeftAsTakenRun& other) const { return m_at < other.m_at; }

private:
    difference_type m_at;
};

// Storage of count plain elements that are not cleared first (a block of
// the pool comes back as it was left): for a caller that writes every one
// before any is read. Throws std::bad_alloc.
template <class T>
ArrayStorage<T> UnclearedStorage(size_t count)
{
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);
    return ArrayStorage<T>(CLeftAsTakenRun(0), CLeftAsTakenRun(static_cast<std::ptrdiff_t>(count)));
}

} // namespace dataarray
