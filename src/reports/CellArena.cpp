#include "reports/CellArena.h"

#include <mutex>
#include <new>

namespace {

// Blocks given back by arenas, kept for the next ones: a report made again
// finds its storage in pages already touched rather than in fresh ones, each
// of which faults when first written (the heap hands large amounts of freed
// memory back to the system). Reports may be made on more than one thread.
class CFreeBlocks {
public:
    using Block = std::unique_ptr<std::byte[]>;

    Block Take(size_t size)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_blocks.empty()) {
                Block block = std::move(m_blocks.back());
                m_blocks.pop_back();
                return block;
            }
        }
        return std::make_unique<std::byte[]>(size);
    }
    void Give(std::vector<Block>& blocks)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Block& block : blocks)
            if (m_blocks.size() < kKept) m_blocks.push_back(std::move(block));
        blocks.clear();
    }

private:
    // 64 MB: two reports of a few hundred thousand cells at a time (one
    // shown, the next being made); beyond that, blocks go back to the heap.
    static constexpr size_t kKept = 1024;

    std::mutex m_mutex;
    std::vector<Block> m_blocks;
};

CFreeBlocks& FreeBlocks()
{
    static CFreeBlocks blocks;
    return blocks;
}

} // namespace

CCellArena::~CCellArena() { Release(); }

void* CCellArena::Allocate(size_t size, size_t alignment)
{
    size_t start = (m_used + alignment - 1) / alignment * alignment;
    if (m_blocks.empty() || start + size > kBlock) {
        if (size + alignment > kBlock) throw std::bad_alloc();
        std::unique_ptr<std::byte[]> block = FreeBlocks().Take(kBlock);
        m_blocks.push_back(std::move(block));
        start = 0;
    }
    m_used = start + size;
    return m_blocks.back().get() + start;
}

void CCellArena::Release()
{
    if (!m_blocks.empty()) FreeBlocks().Give(m_blocks);
    m_used = kBlock;
}
