/*
 * A window that owns child windows and positions them through a layout. m_children and the
 * layout's items describe the same children, so AddChild and RemoveChild update both.
 * CalcDefaultSize passes the properties to the layout and measures it; SetBounds only arranges
 * what was measured, while UpdateLayout does both.
 */
#include "ui/window/VxlContainer.h"

#include <algorithm>

#include "platform/window/Window.h"
#include "ui/window/WindowTree.h"

CVxlContainer::CVxlContainer(HWND hwnd)
    : CVxlWindow(hwnd),
      m_border("Border", 0, &m_properties),
      m_marginMode("MarginMode", 0x30, &m_properties),
      m_marginSize("MarginSize", 4, &m_properties),
      m_cellSpacingMode("CellSpacingMode", 0, &m_properties),
      m_cellSpacing("CellSpacing", 0, &m_properties),
      m_masterX("MasterX", "", &m_properties),
      m_masterY("MasterY", "", &m_properties),
      m_layout(std::make_unique<CVxlLayout>())
{
    m_defaultCX.SetFromInt(0);
    m_defaultCY.SetFromInt(0);
    m_defaultSize = SIZE{0, 0};
}

CVxlContainer::~CVxlContainer()
{
    // Children leaving their parent as they go must not touch the list.
    m_deletingChildren = true;
    // The swap leaves m_children empty before the first child is deleted, and the layout outlives
    // them all.
    std::vector<IVxlWindow*> children;
    children.swap(m_children);
    for (IVxlWindow* child : children) child->Delete();
    m_layout.reset();
}

IVxlWindow* CVxlContainer::GetChild(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_children.size())) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

HWND CVxlContainer::SetFocus()
{
    if (m_focusChild) return m_focusChild->SetFocus();
    return m_layout->FocusFirst();
}

int CVxlContainer::AddChild(IVxlWindow* child)
{
    if (!child || WouldLoop(this, child)) return -1;
    // Adding a child again changes nothing and returns its present index.
    if (auto it = std::find(m_children.begin(), m_children.end(), child); it != m_children.end())
        return static_cast<int>(it - m_children.begin());
    // The old parent lets go first, because its RemoveChild may end by clearing the child's
    // parent, which would undo the SetParent below.
    if (IVxlWindow* parent = child->GetParent()) parent->RemoveChild(child);
    const int index = static_cast<int>(m_children.size());
    child->SetParent(this);
    m_layout->AddItem(child->GetLayoutableItem());
    m_children.push_back(child);
    // Without a window of its own the container leaves this to CreateChildren.
    if (GetHwnd()) child->Create();
    return index;
}

// Destroys the child's window but not the object, which the caller must then keep or delete.
void CVxlContainer::RemoveChild(IVxlWindow* child)
{
    if (!child || m_deletingChildren) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    child->DestroyWindow();
    m_children.erase(it);
    m_layout->RemoveItem(child->GetLayoutableItem());
    if (m_focusChild == child) m_focusChild = nullptr;
    child->SetParent(nullptr);
}

void CVxlContainer::OnEnabledChanged()
{
    CVxlWindow::OnEnabledChanged();
    const bool enabled = m_enabled.GetValue();
    // Enabling the container also enables children that had been disabled individually.
    for (IVxlWindow* child : m_children) child->SetEnabled(enabled);
}

void CVxlContainer::SetLayoutDirty(bool dirty)
{
    m_layout->SetDirty(dirty);
}

void CVxlContainer::CalcDefaultSize()
{
    m_layout->SetMarginMode(m_marginMode.GetValue());
    m_layout->SetMarginSize(m_marginSize.GetValue());
    m_layout->SetBorder(m_border.GetValue());
    m_layout->SetCellSpacingMode(m_cellSpacingMode.GetValue());
    m_layout->SetCellSpacing(m_cellSpacing.GetValue());
    m_layout->SetDirty(true);
    m_layout->Recalculate();
    const SIZE minimum = m_layout->GetMinSize();
    // The larger value wins on each axis: a layout minimum of 120 by 80 with defaults of 200 and
    // 50 gives 200 by 80.
    m_defaultSize = SIZE{std::max<LONG>(minimum.cx, m_defaultCX.GetValue()), std::max<LONG>(minimum.cy, m_defaultCY.GetValue())};
    m_defaultSizeStale = false;
}

void CVxlContainer::SetBounds(const RECT* rect)
{
    CVxlWindow::SetBounds(rect);
    RECT client{};
    if (GetClientRect(&client)) m_layout->Arrange(client);
}

void CVxlContainer::UpdateLayout()
{
    CalcDefaultSize();
    RECT client{};
    if (GetClientRect(&client)) m_layout->Arrange(client);
}

void CVxlContainer::CreateChildren()
{
    for (IVxlWindow* child : m_children) child->Create();
}

void CVxlContainer::DestroyChildren()
{
    for (IVxlWindow* child : m_children) child->DestroyWindow();
}

void CVxlContainer::SetLayout(CVxlLayout* layout)
{
    // Takes ownership and deletes the old layout. Items are not carried over, so set it before
    // adding children.
    if (layout) m_layout.reset(layout);
}

void CVxlContainer::SetColumnMaster(CVxlContainer* master)
{
    if (master) master->AddColumnSlave(this);
}

void CVxlContainer::SetRowMaster(CVxlContainer* master)
{
    if (master) master->AddRowSlave(this);
}

void CVxlContainer::AddColumnSlave(CVxlContainer* slave)
{
    // Links the layout the slave has now; one given to it later through SetLayout is not linked.
    if (slave && slave != this) m_layout->AddColumnSlave(slave->m_layout.get());
}

void CVxlContainer::AddRowSlave(CVxlContainer* slave)
{
    if (slave && slave != this) m_layout->AddRowSlave(slave->m_layout.get());
}

void CVxlContainer::MarkRadioGroup()
{
    // Radio buttons are recognised the way the dialog manager does: by their
    // answer to WM_GETDLGCODE.
    for (IVxlWindow* child : m_children) {
        HWND hwnd = child->GetHwnd();
        // Nested containers are passed over, so radio buttons inside them are not marked from
        // here.
        if (!hwnd || child->IsContainer()) continue;
        if (!(::SendMessageW(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
        // WS_GROUP starts a group that runs to the next control with that style. Marking only the
        // first button keeps the following ones in its group.
        platform::Window(hwnd).ModifyStyle(0, WS_GROUP);
        return;
    }
}
