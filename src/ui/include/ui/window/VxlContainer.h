#pragma once
// A framework window that owns child windows and places them with a grid
// layout.

#include <memory>
#include <vector>

#include "ui/window/VxlLayout.h"
#include "ui/window/VxlWindow.h"

class CVxlContainer : public CVxlWindow {
public:
    explicit CVxlContainer(HWND hwnd = nullptr);
    // Deletes the children, in order, then the layout.
    ~CVxlContainer() override;

    HWND SetFocus() override;
    // The child's index; a child of another container moves here, a child
    // already here keeps its place. The container itself or a window it lies
    // inside is refused (-1).
    int AddChild(IVxlWindow* child) override;
    // The child is not deleted: the caller owns it again.
    void RemoveChild(IVxlWindow* child) override;
    int GetChildCount() override { return static_cast<int>(m_children.size()); }
    bool IsContainer() override { return true; }
    void OnEnabledChanged() override;
    void SetLayoutDirty(bool dirty) override;
    void CalcDefaultSize() override;
    void SetBounds(const RECT* rect) override;

    // Lays the children out again in the current client rectangle.
    virtual void UpdateLayout();
    virtual void CreateChildren();
    virtual void DestroyChildren();

    IVxlWindow* GetChild(int index) const;
    CVxlLayout* GetLayout() const { return m_layout.get(); }
    // Takes the layout, deleting the current one.
    void SetLayout(CVxlLayout* layout);
    IVxlWindow* GetFocusChild() const { return m_focusChild; }
    void SetFocusChild(IVxlWindow* child) { m_focusChild = child; }
    void SetColumnMaster(CVxlContainer* master);
    void SetRowMaster(CVxlContainer* master);
    void AddColumnSlave(CVxlContainer* slave);
    void AddRowSlave(CVxlContainer* slave);
    // Gives the first radio button among the children WS_GROUP.
    void MarkRadioGroup();

    CIntProperty m_border;
    CDWORDProperty m_marginMode;
    CIntProperty m_marginSize;
    CDWORDProperty m_cellSpacingMode;
    CIntProperty m_cellSpacing;
    CAsciiStringProperty m_masterX;
    CAsciiStringProperty m_masterY;

protected:
    std::vector<IVxlWindow*> m_children;   // owned
    IVxlWindow* m_focusChild = nullptr;    // not owned
    std::unique_ptr<CVxlLayout> m_layout;

private:
    bool m_deletingChildren = false;
};
