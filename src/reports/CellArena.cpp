#include "reports/CellArena.h"

#include <new>

CSpareCellBlocks::Block CSpareCellBlocks::Take(size_t size)
{
    if (!m_blocks.empty()) {
        Block block = std::move(m_blocks.back());
        m_blocks.pop_back();
        return block;
    }
    return std::make_unique<std::byte[]>(size);
}

void CSpareCellBlocks::Give(std::vector<Block>& blocks)
{
    for (Block& block : blocks)
        if (m_blocks.size() < kKept) m_blocks.push_back(std::move(block));
    blocks.clear();
}

CCellArena::~CCellArena() { Release(); }

void* CCellArena::Allocate(size_t size, size_t alignment)
{
    size_t start = (m_used + alignment - 1) / alignment * alignment;
    if (m_blocks.empty() || start + size > kBlock) {
        if (size + alignment > kBlock) throw std::bad_alloc();
        m_blocks.push_back(m_spares ? m_spares->Take(kBlock) : std::make_unique<std::byte[]>(kBlock));
        start = 0;
    }
    m_used = start + size;
    return m_blocks.back().get() + start;
}

void CCellArena::Release()
{
    if (m_spares)
        m_spares->Give(m_blocks);
    else
        m_blocks.clear();
    m_used = kBlock;
}
