#pragma once
// Storage for the many result cells of one report: handed out from blocks,
// with nothing given back until the cells are all gone. A cell made here is
// deleted like any other (its destructor runs; its memory stays with the
// arena until Release).
#include <cstddef>
#include <memory>
#include <vector>

class CCellArena {
public:
    CCellArena() = default;
    ~CCellArena();
    CCellArena(const CCellArena&) = delete;
    CCellArena& operator=(const CCellArena&) = delete;

    void* Allocate(size_t size, size_t alignment);
    // Gives every block back (kept for other arenas): only once no cell made
    // here remains.
    void Release();

private:
    // Small enough for the heap to keep reusing rather than hand back to the
    // system.
    static constexpr size_t kBlock = 64 * 1024;

    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    size_t m_used = kBlock;   // in the last block
};
