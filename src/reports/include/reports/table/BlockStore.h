#pragma once
// Objects made many at a time and dropped together, such as a table's
// cells: kept in blocks (one allocation per block, neighbours close in
// memory) and listed in the order made, as pointers to a base class with a
// virtual destructor where that suits the users. The blocks and the list
// keep their storage when cleared, so that the next fill of a large table
// finds it in place rather than in fresh pages, each of which faults when
// first touched.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

template <class T, class Listed = T>
class CBlockStore {
public:
    CBlockStore() = default;
    ~CBlockStore() { Clear(); }
    CBlockStore(const CBlockStore&) = delete;
    CBlockStore& operator=(const CBlockStore&) = delete;

    template <class... Args>
    T* Make(Args&&... args)
    {
        if (m_inUse == 0 || m_used == kBlock) {
            if (m_inUse == m_blocks.size()) m_blocks.push_back(std::make_unique<Slot[]>(kBlock));
            ++m_inUse;
            m_used = 0;
        }
        // Listed first, so that a failure leaves nothing made and unlisted.
        m_objects.push_back(nullptr);
        T* made = nullptr;
        try {
            made = ::new (static_cast<void*>(m_blocks[m_inUse - 1][m_used].bytes)) T(std::forward<Args>(args)...);
        } catch (...) {
            m_objects.pop_back();
            throw;
        }
        ++m_used;
        m_objects.back() = made;
        return made;
    }
    // Destroys the objects, last made first; their blocks are kept.
    void Clear()
    {
        for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) (*it)->~Listed();
        m_objects.clear();
        m_inUse = 0;
        m_used = 0;
    }
    const std::vector<Listed*>& Objects() const { return m_objects; }

private:
    struct Slot {
        alignas(T) unsigned char bytes[sizeof(T)];
    };
    // Blocks small enough for the heap to keep reusing rather than hand
    // back to the system.
    static constexpr size_t kBlock = std::max<size_t>(1, 65536 / sizeof(Slot));

    std::vector<std::unique_ptr<Slot[]>> m_blocks;
    size_t m_inUse = 0;   // blocks holding objects, from the first
    size_t m_used = 0;    // slots taken in the last of them
    std::vector<Listed*> m_objects;
};
