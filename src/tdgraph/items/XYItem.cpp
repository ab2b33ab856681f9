/*
 * Keeps a group's children in one list ordered by ascending layer and walks it for drawing, hit
 * testing and tree visits. Drawing runs from the back and hit testing from the front, so the child
 * painted last is the first to be hit. Two indexes stand beside the list, item to node and layer,
 * and layer to its last node; adding, removing and sorting must keep all three in step.
 */
#include "tdgraph/items/XYItem.h"

#include <iterator>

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
    const int layer = item->GetLayer();
    // Goes in behind the last child of its own or the nearest lower layer: with layers 1, 1, 3, a
    // child of layer 2 lands third.
    const auto higher = m_lastOfLayer.upper_bound(layer);
    const Node before = higher == m_lastOfLayer.begin() ? m_children.begin() : std::next(std::prev(higher)->second);
    const Node node = m_children.insert(before, item);
    m_places.emplace(item, Place{node, layer});
    m_lastOfLayer[layer] = node;
    return true;
}

void CXYItemGroup::RemoveChild(CXYItem* item)
{
    const auto found = m_places.find(item);
    if (found == m_places.end()) return;
    const Place place = found->second;
    m_places.erase(found);
    const auto last = m_lastOfLayer.find(place.layer);
    if (last != m_lastOfLayer.end() && last->second == place.node) {
        // Equal layers lie together, so the node before shows whether the layer still has a child
        // to be its last.
        const bool layerGoesOn =
            place.node != m_children.begin() && m_places.at(*std::prev(place.node)).layer == place.layer;
        if (layerGoesOn) last->second = std::prev(place.node);
        else m_lastOfLayer.erase(last);
    }
    m_children.erase(place.node);
}

CXYItem* CXYItemGroup::FindChildAt(POINT point)
{
    for (CXYItem* child : m_children) {
        if (child->ContainsPoint(point)) return child;
    }
    return nullptr;
}

// To be called after a child's layer changes, since AddChild and RemoveChild go by the recorded
// layers.
void CXYItemGroup::SortChildren()
{
    // std::list::sort is stable and keeps the nodes.
    m_children.sort([](CXYItem* a, CXYItem* b) { return a->GetLayer() < b->GetLayer(); });
    m_lastOfLayer.clear();
    for (Node node = m_children.begin(); node != m_children.end(); ++node) {
        const int layer = (*node)->GetLayer();
        m_places[*node] = Place{node, layer};
        m_lastOfLayer[layer] = node;
    }
}

bool CXYItemGroup::HasChild(const CXYItem* item) const
{
    return m_places.count(item) != 0;
}
