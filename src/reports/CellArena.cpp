/*
 * Hands out memory from large blocks and frees it all at once, reusing blocks through a shared
 * store of spares. Release ends the life of everything allocated and runs no destructors.
 */
#include "reports/CellArena.h"

#include <algorithm>
#include <new>

CSpareCellBlocks::Block CSpareCellBlocks::Take(size_t size)
{
    Block block;
    if (!m_blocks.empty()) {
        block = std::move(m_blocks.back());
        m_blocks.pop_back();
    } else {
        block = std::make_unique<std::byte[]>(size);
    }
    m_mostLent = std::max(m_mostLent, ++m_lent);
    return block;
}

void CSpareCellBlocks::Give(std::vector<Block>& blocks)
{
    m_lent -= std::min(m_lent, blocks.size());
    const size_t room = std::max(kKeptAtLeast, m_mostLent);
    // Keeps blocks until spares and those still lent reach room; the clear below frees the rest.
    for (Block& block : blocks)
        if (m_blocks.size() + m_lent < room) m_blocks.push_back(std::move(block));
    blocks.clear();
}

CCellArena::~CCellArena() { Release(); }

void* CCellArena::Allocate(size_t size, size_t alignment)
{
    // Rounds up to the next multiple: 13 used with an alignment of 8 starts at 16.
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
