#pragma once
// The tree of render nodes a track map draws, hit tests and drags with. Each
// node draws its own part; containers find children by id; the root runs the
// layout pass; the model root maps track coordinates (1e-4 m, y down) to
// client pixels with a world transform.

#include <windows.h>

#include <memory>
#include <ranges>
#include <string>
#include <vector>

class CTrack;
class CTrackMap;

class CTMRenderTreeNode {
public:
    CTMRenderTreeNode() = default;
    CTMRenderTreeNode(const CTMRenderTreeNode&) = delete;
    CTMRenderTreeNode& operator=(const CTMRenderTreeNode&) = delete;
    virtual ~CTMRenderTreeNode();

    virtual void Update(DWORD flags, const RECT& rect, HDC dc);
    virtual void Draw(const RECT& rect, HDC dc, int printing);
    // Removes children that are neither kept nor hold children of their own.
    virtual void Prune();
    virtual CTrack* GetTrack();
    virtual CTrackMap* GetMap();
    virtual bool OnLButtonDown(POINT client, POINT model, CTMRenderTreeNode** captured, int* code, INT_PTR* value);
    virtual void OnDrag(POINT, POINT, UINT) {}
    virtual void OnEndDrag(int*, INT_PTR*) {}
    virtual bool OnContextMenu(POINT client, POINT model);
    // Both take ownership of the child.
    virtual void AddChild(CTMRenderTreeNode* child);
    virtual void InsertChildFirst(CTMRenderTreeNode* child);
    virtual void OnChildrenChanged() {}

    CTMRenderTreeNode* GetFirstChild() const { return GetChild(0); }
    CTMRenderTreeNode* GetChild(int index) const;
    // The children in drawing order, as plain pointers.
    auto GetChildren() const
    {
        return m_children | std::views::transform([](const std::unique_ptr<CTMRenderTreeNode>& child) { return child.get(); });
    }
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    CTMRenderTreeNode* GetParent() const { return m_parent; }
    void SetParent(CTMRenderTreeNode* parent) { m_parent = parent; }
    bool IsKept() const { return m_kept; }
    void SetKept(bool kept) { m_kept = kept; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }

protected:
    // The map's dirty flags get the bits (nothing outside a map).
    void MarkDirty(DWORD bits);
    void InvalidateMap();

    CTMRenderTreeNode* m_parent = nullptr;
    CTrackMap* m_map = nullptr;
    std::vector<std::unique_ptr<CTMRenderTreeNode>> m_children;

private:
    void Adopt(CTMRenderTreeNode* child);

    bool m_kept = false;
    bool m_visible = true;
};

class CTMRenderTreeRoot : public CTMRenderTreeNode {
public:
    explicit CTMRenderTreeRoot(CTrackMap* map) { m_map = map; }
    // The layout pass.
    void Update(DWORD flags, const RECT& rect, HDC dc) override;
    CTrack* GetTrack() override;
    CTrackMap* GetMap() override { return m_map; }
};

class CTMBackgroundNode : public CTMRenderTreeNode {
public:
    void Draw(const RECT& rect, HDC dc, int printing) override;
    bool HasEdge() const { return m_edge; }
    void SetEdge(bool edge) { m_edge = edge; }

private:
    bool m_edge = false;
};

class CTMModelRoot : public CTMRenderTreeNode {
public:
    void Update(DWORD flags, const RECT& rect, HDC dc) override;
    void Draw(const RECT& rect, HDC dc, int printing) override;
    bool OnLButtonDown(POINT, POINT, CTMRenderTreeNode**, int*, INT_PTR*) override { return false; }
    bool OnContextMenu(POINT, POINT) override { return false; }

    // Model units per pixel; 1 before the first layout.
    float GetScale() const { return m_scale; }
    void SetViewRect(const RECT& rect);
    const RECT& GetViewRect() const { return m_view; }
    const RECT& GetModelRect() const { return m_model; }
    // The model-to-client transform; false while the model has no area.
    bool GetTransform(XFORM& transform);
    // Sets it as the DC's world transform (the DC is in advanced mode);
    // false, the DC untouched, while the model has no area.
    bool ApplyTransform(HDC dc);
    // A model point in client pixels, rounded as the device conversion does.
    POINT ModelToClient(POINT model);
    POINT ClientToModel(POINT client);

private:
    void CalcScale();

    RECT m_model = {};
    RECT m_view = {};
    float m_scale = 1.0f;
};

class CTMIDNode : public CTMRenderTreeNode {
public:
    explicit CTMIDNode(std::string id = {}) : m_id(std::move(id)) {}
    const std::string& GetId() const { return m_id; }

protected:
    void SetId(std::string id) { m_id = std::move(id); }

private:
    std::string m_id;
};

class CTMIDNodeContainer : public CTMIDNode {
public:
    using CTMIDNode::CTMIDNode;
    // The first child with exactly that id (case-sensitive), or none.
    CTMIDNode* FindById(const std::string& id) const;

    // The first child of class T with that id; none when the node found
    // under the id is of another class.
    template <class T>
    T* Find(const std::string& id) const
    {
        return dynamic_cast<T*>(FindById(id));
    }
};

class CTMOverlaysRoot : public CTMRenderTreeNode {
public:
    void Draw(const RECT& rect, HDC dc, int printing) override;
    static void ResetTransform(HDC dc);
};

// Every node of the map's fixed skeleton survives pruning.
template <class T, class... Args>
T* MakeKeptNode(Args&&... args)
{
    T* node = new T(std::forward<Args>(args)...);
    node->SetKept(true);
    return node;
}
