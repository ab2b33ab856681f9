#pragma once
// Everything the time/distance graph draws and the mouse can touch is an
// item, ordered by a small layer number: a lower layer is drawn later (on
// top) and is hit first. A group keeps its children sorted by layer; it does
// not own them.
#include <windows.h>

#include <list>
#include <map>
#include <unordered_map>

class CVxlPopupMenu;
class CXYControl;

namespace tdgraph {
// Layers of the item kinds.
constexpr int kLayerSizerHandle = 0;
constexpr int kLayerAxis = 5;
constexpr int kLayerMarker = 10;
constexpr int kLayerDatum = 11;
constexpr int kLayerSplitter = 15;
constexpr int kLayerRangeBand = 16;
constexpr int kLayerZoomSizer = 18;
constexpr int kLayerActivePane = 20;
constexpr int kLayerPane = 30;
} // namespace tdgraph

class CXYItem {
public:
    CXYItem(CXYControl* control, int layer) : m_control(control), m_layer(layer) {}
    virtual ~CXYItem() = default;
    CXYItem(const CXYItem&) = delete;
    CXYItem& operator=(const CXYItem& other)
    {
        m_layer = other.m_layer;
        return *this;
    }

    // Pass 0 draws into the static layer, pass 1 over it on every paint.
    virtual void Draw(int pass, HDC dc, bool print) = 0;
    virtual int GetLayer() { return m_layer; }
    virtual void SetLayer(int layer) { m_layer = layer; }
    virtual bool OnMouseMove(POINT, UINT) { return false; }
    virtual bool OnLButtonDown(POINT, UINT) { return false; }
    virtual bool OnLButtonUp(POINT, UINT) { return false; }
    virtual bool OnButtonDown2(POINT, UINT) { return false; }
    virtual bool OnRButtonDown(POINT, UINT) { return false; }
    virtual bool OnLButtonDblClk(POINT, UINT) { return false; }
    virtual CXYItem* HitTest(POINT point) { return ContainsPoint(point) ? this : nullptr; }
    virtual bool ContainsPoint(POINT) { return false; }
    virtual void OnMouseEnter(POINT) {}
    virtual void OnMouseLeave() {}
    virtual bool OnSetCursor(POINT) { return false; }
    // The menu the item offers at a point; none lets the graph show its own.
    virtual CVxlPopupMenu* GetContextMenu(POINT) { return nullptr; }
    virtual void VisitTree(int) {}

    CXYControl* GetControl() const { return m_control; }

protected:
    CXYControl* m_control;   // not owned

private:
    int m_layer;
};

class CXYItemGroup : public CXYItem {
public:
    using CXYItem::CXYItem;
    ~CXYItemGroup() override { m_children.clear(); }
    CXYItemGroup(const CXYItemGroup&) = delete;
    CXYItemGroup& operator=(const CXYItemGroup&) = delete;

    // Children in reverse order: the highest layer first, layer 0 on top.
    void Draw(int pass, HDC dc, bool print) override;
    CXYItem* HitTest(POINT point) override;
    void VisitTree(int depth) override;

    // An item goes where a stable sort would put it, after the children of
    // its layer and below; the others keep their places.
    virtual bool AddChild(CXYItem* item);
    virtual void RemoveChild(CXYItem* item);
    virtual CXYItem* FindChildAt(POINT point);
    // Stable: items of one layer keep their order of addition.
    virtual void SortChildren();

    bool HasChild(const CXYItem* item) const;
    const std::list<CXYItem*>& GetChildren() const { return m_children; }

private:
    using Node = std::list<CXYItem*>::iterator;
    struct Place {
        Node node;
        int layer;   // as the child was placed: a layer changed since counts from the next sort
    };

    std::list<CXYItem*> m_children;   // not owned
    std::unordered_map<const CXYItem*, Place> m_places;
    std::map<int, Node> m_lastOfLayer;
};
