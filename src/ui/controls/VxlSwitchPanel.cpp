/*
 * Owns a set of panels that share one area and shows one of them at a time. Panels come in through
 * AddChild or InsertPanel, which share the checks in Refuses and the setup in Attach, and leave
 * again through RemoveChild or RemoveAllPanels. Changes of page run through ShowPanel and
 * HidePanel. m_active is an index, -1 for none, so it has to be corrected whenever panels before
 * it come or go.
 */
#include "ui/controls/VxlSwitchPanel.h"

#include <algorithm>

#include "ui/window/WindowTree.h"

CVxlSwitchPanel::~CVxlSwitchPanel()
{
    // A panel leaving its parent as it is deleted must find the list empty.
    std::vector<Entry> panels;
    panels.swap(m_panels);
    m_active = -1;
}

bool CVxlSwitchPanel::Refuses(IVxlWindow* window) const
{
    // Held twice, a panel would be deleted twice; inside itself, every walk
    // of the tree would go round for ever.
    return !window || IndexOfPanel(window) >= 0 || WouldLoop(const_cast<CVxlSwitchPanel*>(this), window);
}

int CVxlSwitchPanel::AddChild(IVxlWindow* window)
{
    // A panel already held answers with its present index, a null or looping one with -1.
    // Ownership is not taken in either case.
    if (Refuses(window)) return IndexOfPanel(window);
    m_panels.push_back(Entry{std::unique_ptr<IVxlWindow, Entry::Deleter>(window)});
    const int index = static_cast<int>(m_panels.size()) - 1;
    Attach(index);
    return index;
}

int CVxlSwitchPanel::InsertPanel(int position, IVxlWindow* window)
{
    if (Refuses(window)) return IndexOfPanel(window);
    IVxlWindow* active = GetActivePanel();
    const int count = static_cast<int>(m_panels.size());
    // Negative positions insert at the front, positions past the end append.
    const int index = position < 0 ? 0 : std::min(position, count);
    m_panels.insert(m_panels.begin() + index, Entry{std::unique_ptr<IVxlWindow, Entry::Deleter>(window)});
    Attach(index);
    // The insertion may have shifted the active panel: a new one at 0 moves it from 1 to 2. In an
    // empty list there was none, and Attach has made the new panel active.
    if (active) m_active = IndexOfPanel(active);
    return index;
}

void CVxlSwitchPanel::Attach(int index)
{
    IVxlWindow* window = m_panels[static_cast<size_t>(index)].window.get();
    // The old parent has to let go first: a RemoveChild like the one below destroys the window and
    // clears the parent, which would undo the lines that follow.
    if (IVxlWindow* parent = window->GetParent(); parent && parent != this) parent->RemoveChild(window);
    window->SetParent(this);
    // Hidden before its window is created, so a new page does not show up over the active one.
    window->SetVisible(false);
    if (GetHwnd()) window->Create();
    if (m_panels.size() == 1) SetActivePanel(index);
}

void CVxlSwitchPanel::RemoveChild(IVxlWindow* window)
{
    const int removed = IndexOfPanel(window);
    if (removed < 0) return;
    const int count = static_cast<int>(m_panels.size());
    if (removed < m_active) {
        // The same page stays shown; only its index drops.
        --m_active;
    } else if (removed == m_active && m_active > 0) {
        // With 3 panels and the last one active, panel 1 is shown, panel 2 hidden and m_active
        // becomes 1. Showing comes first so the area is not left empty in between.
        ShowPanel(m_active - 1);
        HidePanel(m_active);
        --m_active;
    } else if (removed == m_active && count >= 2) {
        // The next panel moves into place 0 once this one is gone.
        ShowPanel(1);
        // m_active stays 0, which is right for the page now shown once the erase below has moved
        // it down.
        HidePanel(0);
    } else if (removed == m_active) {
        HidePanel(0);
        m_active = -1;
    }
    // Leaves the list before its window is destroyed, so a lookup made meanwhile no longer finds
    // it. The panel is released, not deleted: whoever removed it owns it now.
    Entry entry = std::move(m_panels[static_cast<size_t>(removed)]);
    m_panels.erase(m_panels.begin() + removed);
    IVxlWindow* handedBack = entry.window.release();
    handedBack->DestroyWindow();
    handedBack->SetParent(nullptr);
}

void CVxlSwitchPanel::RemoveAllPanels()
{
    HidePanel(m_active);
    std::vector<Entry> panels;
    panels.swap(m_panels);
    m_active = -1;
    // Released, not deleted, so the panels live on and belong to the caller.
    for (Entry& entry : panels) entry.window.release()->SetParent(nullptr);
}

IVxlWindow* CVxlSwitchPanel::GetPanel(int index) const
{
    return IsIndex(index) ? m_panels[static_cast<size_t>(index)].window.get() : nullptr;
}

int CVxlSwitchPanel::IndexOfPanel(IVxlWindow* window) const
{
    if (!window) return -1;
    auto it = std::find_if(m_panels.begin(), m_panels.end(),
                           [window](const Entry& entry) { return entry.window.get() == window; });
    return it == m_panels.end() ? -1 : static_cast<int>(it - m_panels.begin());
}

void CVxlSwitchPanel::SetActivePanel(int index)
{
    if (!IsIndex(index)) {
        // Leaving the old page shown would let a later activation show two.
        HidePanel(m_active);
        m_active = -1;
        return;
    }
    if (index == m_active) {
        // Shown again because an earlier attempt may have come before the window or the bounds
        // were there.
        ShowPanel(index);
        return;
    }
    ShowPanel(index);
    HidePanel(m_active);
    m_active = index;
}

void CVxlSwitchPanel::ShowPanel(int index)
{
    // Needs both the window and the bounds, which may arrive in either order; CreateChildren and
    // SetBounds each call again when theirs is ready.
    if (!GetHwnd() || !(m_flags & kPanelBoundsSet) || !IsIndex(index)) return;
    Entry& entry = m_panels[static_cast<size_t>(index)];
    IVxlLayoutableItem* item = entry.window->GetLayoutableItem();
    // A panel not yet measured gets its default size worked out once, before its first bounds.
    if (entry.sizePending) {
        item->CalcDefaultSize();
        entry.sizePending = false;
    }
    RECT area{};
    GetClientRect(&area);
    item->SetBounds(&area);
    entry.window->SetVisible(true);
}

void CVxlSwitchPanel::HidePanel(int index)
{
    // Callers may pass m_active unchecked, since -1 is ignored.
    if (IsIndex(index)) m_panels[static_cast<size_t>(index)].window->SetVisible(false);
}

void CVxlSwitchPanel::OnEnabledChanged()
{
    CVxlPanel::OnEnabledChanged();
    const bool enabled = m_enabled.GetValue();
    for (Entry& entry : m_panels) entry.window->SetEnabled(enabled);
}

void CVxlSwitchPanel::CreateChildren()
{
    for (Entry& entry : m_panels) entry.window->Create();
    ShowPanel(m_active);
}

void CVxlSwitchPanel::DestroyChildren()
{
    HidePanel(m_active);
    for (Entry& entry : m_panels) entry.window->DestroyWindow();
}

void CVxlSwitchPanel::CalcDefaultSize()
{
    // Takes the largest width and height separately: pages of 100 by 50 and 80 by 90 give 100 by
    // 90, if the defaults are smaller. Switching pages therefore does not change the size.
    SIZE largest{m_defaultCX.GetValue(), m_defaultCY.GetValue()};
    for (Entry& entry : m_panels) {
        IVxlLayoutableItem* item = entry.window->GetLayoutableItem();
        item->CalcDefaultSize();
        SIZE size{};
        item->GetDefaultSize(&size);
        largest.cx = std::max(largest.cx, size.cx);
        largest.cy = std::max(largest.cy, size.cy);
        entry.sizePending = false;
    }
    m_defaultSize = largest;
    m_defaultSizeStale = false;
    SetLayoutDirty(false);
}

void CVxlSwitchPanel::SetBounds(const RECT* rect)
{
    CVxlPanel::SetBounds(rect);
    ShowPanel(m_active);
}
