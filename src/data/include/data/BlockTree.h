#pragma once
// The tree part shared by channel blocks and descriptor blocks: a name, a
// parent and owned child blocks in order of addition, found by paths such
// as "Maths:Local".

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/OwnedList.h"

#include "core/tstring.h"

template <class Block>
class CBlockTree {
public:
    explicit CBlockTree(const tstring& name) : m_name(name) {}
    ~CBlockTree() { DeleteChildren(); }
    CBlockTree(const CBlockTree&) = delete;
    CBlockTree& operator=(const CBlockTree&) = delete;

    const tstring& GetName() const { return m_name; }
    Block* GetParent() const { return m_parent; }
    void SetParent(Block* parent) { m_parent = parent; }
    int GetDepth() const
    {
        int depth = 0;
        for (const Block* block = m_parent; block; block = block->m_parent) ++depth;
        return depth;
    }
    // A block under a root or an empty-named parent goes by its own name.
    tstring GetQualifiedName() const
    {
        if (!m_parent || m_parent->m_name.empty()) return m_name;
        return FormatString(L"%s%c%s", m_parent->GetQualifiedName().c_str(), L':', m_name.c_str());
    }

protected:
    // Takes the child over; false for none.
    bool AttachChild(std::unique_ptr<Block> child)
    {
        if (!child) return false;
        child->m_parent = Self();
        m_children.push_back(std::move(child));
        return true;
    }
    // Null when the block is not a child of this one.
    std::unique_ptr<Block> DetachChild(const Block* child)
    {
        if (!child || child->m_parent != Self()) return nullptr;
        std::unique_ptr<Block> detached = TakeOwned(m_children, child);
        if (detached) detached->m_parent = nullptr;
        return detached;
    }
    // An empty path or the own name is this block; otherwise the first child
    // named like the head up to the first ':' resolves the rest.
    bool FindPath(const tstring& path, Block** block)
    {
        if (path.empty() || path == m_name) {
            if (block) *block = Self();
            return true;
        }
        const size_t colon = path.find(L':');
        const tstring head = path.substr(0, colon);
        const tstring rest = colon == tstring::npos ? tstring() : tstring(path.substr(colon + 1));
        for (const auto& child : m_children) {
            if (child->m_name == head) return child->FindBlock(rest, block);
        }
        return false;
    }
    // The children go out of the list before they are deleted: none of
    // them is found while it is being torn down.
    void DeleteChildren()
    {
        std::vector<std::unique_ptr<Block>> children;
        children.swap(m_children);
    }
    Block* Self() { return static_cast<Block*>(this); }

    tstring m_name;
    Block* m_parent = nullptr;   // not owned
    std::vector<std::unique_ptr<Block>> m_children;
};

// Hands a new member to a block through one of its adds and gives it back
// for further use: null when the block refuses it (and so deletes it).
template <class Block, class Member, class Item>
Item* AddOwned(std::type_identity_t<Block>* block, bool (Block::*add)(std::unique_ptr<Member>), std::unique_ptr<Item> item)
{
    Item* kept = item.get();
    return (block->*add)(std::move(item)) ? kept : nullptr;
}
