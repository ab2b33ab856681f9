#pragma once
// Storage for the many result cells (or report ranges) of one report: handed
// out from blocks, with nothing given back until they are all gone. An
// object made here is deleted like any other (its destructor runs; its
// memory stays with the arena until Release).
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// Blocks given back by the arenas of one generator's results, kept for its
// next ones: a report made again finds its storage in pages already touched
// rather than in fresh ones, each of which faults when first written (the
// heap hands large amounts of freed memory back to the system). Shared by
// the generator and its results, whichever goes last. Reports are made and
// freed on the UI thread, which owns the blocks.
class CSpareCellBlocks {
public:
    using Block = std::unique_ptr<std::byte[]>;

    // A kept block, or a new one of that size.
    Block Take(size_t size);
    // Keeps what there is room for; the rest goes back to the heap.
    void Give(std::vector<Block>& blocks);

    size_t GetKeptCount() const { return m_blocks.size(); }

    // 64 MB of 64 KB blocks: two reports of a few hundred thousand cells and
    // ranges (one shown, the next being made).
    static constexpr size_t kKeptAtLeast = 64 * 1024 * 1024 / (64 * 1024);

private:
    // Kept and lent blocks together stay within the most that were lent at
    // once (or kKeptAtLeast): as many as a report shown and the next being
    // made took, whatever their size, so that neither a large report nor
    // the one after it starts in fresh pages, and no more than that.
    std::vector<Block> m_blocks;
    size_t m_lent = 0;
    size_t m_mostLent = 0;
};

class CCellArena {
public:
    CCellArena() = default;
    ~CCellArena();
    CCellArena(const CCellArena&) = delete;
    CCellArena& operator=(const CCellArena&) = delete;

    // Blocks taken from and given back to spares (none: the heap's).
    void UseSpares(std::shared_ptr<CSpareCellBlocks> spares) { m_spares = std::move(spares); }
    void* Allocate(size_t size, size_t alignment);
    // An object constructed in the arena's storage.
    template <class T, class... Args>
    T* Make(Args&&... args)
    {
        return ::new (Allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    }
    // Gives every block back: only once no cell made here remains.
    void Release();

    static constexpr size_t kBlock = 64 * 1024;

private:
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    size_t m_used = kBlock;   // in the last block
    std::shared_ptr<CSpareCellBlocks> m_spares;
};
