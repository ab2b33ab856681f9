#include "reports/CellArena.h"

#include <new>

void* CCellArena::Allocate(size_t size, size_t alignment)
{
    size_t start = (m_used + alignment - 1) / alignment * alignment;
    if (m_blocks.empty() || start + size > kBlock) {
        if (size + alignment > kBlock) throw std::bad_alloc();
        m_blocks.push_back(std::make_unique<std::byte[]>(kBlock));
        start = 0;
    }
    m_used = start + size;
    return m_blocks.back().get() + start;
}

void CCellArena::Release()
{
    m_blocks.clear();
    m_used = kBlock;
}
