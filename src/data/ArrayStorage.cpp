#include "data/ArrayStorage.h"

#include <windows.h>

#include <map>

#include "platform/Lock.h"

namespace dataarray {

namespace {

// Smaller blocks are the heap's: it keeps and reuses those itself.
constexpr size_t kPooledSize = 256 * 1024;
constexpr size_t kGranule = 64 * 1024;
// The most the pool keeps unused; beyond it blocks go back to the system.
constexpr size_t kKeptLimit = size_t{256} << 20;

// Arrays are made and freed on the UI thread and on the maths worker.
struct Pool {
    platform::Lock lock;
    std::multimap<size_t, void*> blocks;   // unused blocks by size
    size_t kept = 0;
};

// Never destroyed: arrays may be released during the static destruction.
Pool& ThePool()
{
    static Pool* pool = new Pool;
    return *pool;
}

size_t Rounded(size_t bytes)
{
    return (bytes + kGranule - 1) / kGranule * kGranule;
}

}  // namespace

void* TakeStorage(size_t bytes)
{
    if (bytes < kPooledSize) return ::operator new(bytes);
    const size_t size = Rounded(bytes);
    Pool& pool = ThePool();
    {
        // Only a block of the same rounded size: its size is known again
        // from the count alone when it comes back.
        platform::LockGuard guard(pool.lock);
        const auto found = pool.blocks.find(size);
        if (found != pool.blocks.end()) {
            void* block = found->second;
            pool.blocks.erase(found);
            pool.kept -= size;
            return block;
        }
    }
    void* block = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!block) throw std::bad_alloc();
    return block;
}

void GiveBackStorage(void* block, size_t bytes) noexcept
{
    if (!block) return;
    if (bytes < kPooledSize) {
        ::operator delete(block);
        return;
    }
    const size_t size = Rounded(bytes);
    Pool& pool = ThePool();
    try {
        platform::LockGuard guard(pool.lock);
        if (pool.kept + size <= kKeptLimit) {
            pool.blocks.emplace(size, block);
            pool.kept += size;
            return;
        }
    } catch (...) {
        // No room to note it: the block goes back to the system.
    }
    VirtualFree(block, 0, MEM_RELEASE);
}

size_t GetKeptStorage()
{
    Pool& pool = ThePool();
    platform::LockGuard guard(pool.lock);
    return pool.kept;
}

} // namespace dataarray
