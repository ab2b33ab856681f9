#include "tdgraph/items/XYItem.h"

#include <algorithm>

void CXYItemGroup::Draw(int pass, HDC dc, bool print)
{
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) (*it)->Draw(pass, dc, print);
}

CXYItem* CXYItemGroup::HitTest(POINT point)
{
    for (CXYItem* child : m_children) {
        if (CXYItem* hit = child->HitTest(point)) return hit;
    }
    return ContainsPoint(point) ? this : nullptr;
}

void CXYItemGroup::VisitTree(int depth)
{
    CXYItem::VisitTree(depth);
    for (CXYItem* child : m_children) child->VisitTree(depth + 1);
}

bool CXYItemGroup::AddChild(CXYItem* item)
{
    if (!item) return false;
    if (HasChild(item)) return true;
    m_children.push_back(item);
    SortChildren();
    return true;
}

void CXYItemGroup::RemoveChild(CXYItem* item)
{
    if (item) m_children.remove(item);
}

CXYItem* CXYItemGroup::FindChildAt(POINT point)
{
    for (CXYItem* child : m_children) {
        if (child->ContainsPoint(point)) return child;
    }
    return nullptr;
}

void CXYItemGroup::SortChildren()
{
    // std::list::sort is stable.
    m_children.sort([](CXYItem* a, CXYItem* b) { return a->GetLayer() < b->GetLayer(); });
}

bool CXYItemGroup::HasChild(const CXYItem* item) const
{
    return std::find(m_children.begin(), m_children.end(), item) != m_children.end();
}
