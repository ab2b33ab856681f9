#pragma once
// The tree part shared by channel blocks and descriptor blocks: a name, a
// parent and owned child blocks in order of addition, found by paths such
// as "Maths:Local".

#include <algorithm>
#include <vector>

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
    bool AttachChild(Block* child)
    {
        if (!child || child->m_parent || child == Self()) return false;
        child->m_parent = Self();
        m_children.push_back(child);
        return true;
    }
    bool DetachChild(Block* child)
    {
        if (!child || child->m_parent != Self()) return false;
        child->m_parent = nullptr;
        m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
        return true;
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
        for (Block* child : m_children) {
            if (child->m_name == head) return child->FindBlock(rest, block);
        }
        return false;
    }
    void DeleteChildren()
    {
        std::vector<Block*> children;
        children.swap(m_children);
        for (Block* child : children) delete child;
    }
    Block* Self() { return static_cast<Block*>(this); }

    tstring m_name;
    Block* m_parent = nullptr;        // not owned
    std::vector<Block*> m_children;   // owned
};
