/*
 * Joins a bar of tabs and a panel that shows one page at a time into a single tabbed view. The two
 * children keep separate lists tied together only by index, so pages and tabs are added and
 * removed in pairs. A choice made in the bar goes to the panel first and then out through this
 * control's own event, while an index set from outside goes to both children directly.
 */
#include "ui/controls/VxlTabControl.h"

namespace {

constexpr int kFill = 3;

} // namespace

CVxlTabControl::CVxlTabControl()
    : m_allowClose("AllowClose", false, &m_properties),
      m_allowScroll("AllowScroll", true, &m_properties),
      m_buttonStyle("ButtonStyle", 2, &m_properties),
      m_pages(new CVxlSwitchPanel),
      m_bar(new CVxlTabBar)
{
    m_marginMode.SetFromInt(0);
    m_pages->m_alignX.SetFromInt(kFill);
    m_pages->m_alignY.SetFromInt(kFill);
    m_pages->m_stretchX.SetFromInt(1);
    m_pages->m_stretchY.SetFromInt(1);
    m_bar->m_alignX.SetFromInt(kFill);
    m_bar->m_stretchX.SetFromInt(1);
    PlaceChildren();
    // The call names the base class because this class's own AddChild takes a page and gives it a
    // tab.
    CVxlView::AddChild(m_pages);
    CVxlView::AddChild(m_bar);

    m_bar->SelChangedEvent.SetHandler(MakeEventHandler(this, &CVxlTabControl::OnBarSelChanged));
    m_bar->SelChangingEvent.SetHandler(MakeEventHandler(this, &CVxlTabControl::OnBarSelChanging));
    m_bar->CloseEvent.SetHandler(MakeEventHandler(this, &CVxlTabControl::OnBarClose));
    m_allowClose.SetChangeCallback(MakeNotifyEvent(this, &CVxlTabControl::OnAllowCloseChanged));
    m_allowScroll.SetChangeCallback(MakeNotifyEvent(this, &CVxlTabControl::OnAllowScrollChanged));
    m_buttonStyle.SetChangeCallback(MakeNotifyEvent(this, &CVxlTabControl::OnButtonStyleChanged));
}

CVxlTabControl::~CVxlTabControl() = default;

void CVxlTabControl::PlaceChildren()
{
    // Pages and bar share m_x 0 and swap m_y: with the bit set the pages get 0 and the bar 1,
    // without it the reverse.
    const bool below = (m_buttonStyle.GetValue() & kBarBelowPages) != 0;
    m_pages->m_x.SetFromInt(0);
    m_pages->m_y.SetFromInt(below ? 0 : 1);
    m_bar->m_x.SetFromInt(0);
    m_bar->m_y.SetFromInt(below ? 1 : 0);
    m_bar->m_buttonStyle = m_buttonStyle.GetValue();
}

HWND CVxlTabControl::SetFocus()
{
    if (IVxlWindow* page = GetActivePage()) return page->SetFocus();
    return m_hWnd ? ::SetFocus(m_hWnd) : nullptr;
}

int CVxlTabControl::AddChild(IVxlWindow* page)
{
    if (m_pages->AddChild(page) < 0) return -1;
    int image = -1;
    if (HICON icon = page->GetIcon()) image = m_bar->AddIcon(icon);
    const wchar_t* label = page->GetLabel();
    return m_bar->AddTab(label ? label : L"", image, page);
}

void CVxlTabControl::CreateHwnd()
{
    // Tabs made along with the windows must not reach the handlers as if they had just been
    // chosen. Once both events are on again, the panel's active index is given to the bar and the
    // bar's answer goes back to the panel.
    m_bar->SelChangedEvent.Enable(false);
    m_bar->SelChangingEvent.Enable(false);
    CVxlView::CreateHwnd();
    m_bar->SelChangedEvent.Enable(true);
    m_bar->SelChangingEvent.Enable(true);
    m_bar->SelectTab(m_pages->GetActiveIndex());
    m_pages->SetActivePanel(m_bar->GetCurSel());
}

void CVxlTabControl::RemovePageAt(int index)
{
    if (index < 0) return;
    // The page goes first, so the active index read below is already the one that holds after the
    // removal.
    m_pages->RemovePanelAt(index);
    m_bar->RemoveTab(index);
    m_bar->SelectTab(m_pages->GetActiveIndex());
}

void CVxlTabControl::RemoveAllPages()
{
    if (GetChildCount() == 0) return;
    m_bar->RemoveAllTabs();
    m_pages->RemoveAllPanels();
}

void CVxlTabControl::UpdatePageLabel(int index)
{
    IVxlWindow* page = GetPage(index);
    if (!page) return;
    const wchar_t* label = page->GetLabel();
    m_bar->SetTabText(index, label ? label : L"");
}

void CVxlTabControl::SetActiveIndex(int index)
{
    m_pages->SetActivePanel(index);
    m_bar->SelectTab(index);
}

int CVxlTabControl::OnBarSelChanged(INT_PTR, INT_PTR, INT_PTR)
{
    const int selected = m_bar->GetCurSel();
    m_pages->SetActivePanel(selected);
    SelChangedEvent.Fire(reinterpret_cast<INT_PTR>(this), selected, 0);
    return 0;
}

int CVxlTabControl::OnBarSelChanging(INT_PTR, INT_PTR index, INT_PTR change)
{
    if (!SelChangingEvent.HasHandlers()) return 0;
    return SelChangingEvent.Fire(reinterpret_cast<INT_PTR>(this), index, change);
}

int CVxlTabControl::OnBarClose(INT_PTR, INT_PTR, INT_PTR)
{
    CloseEvent.Fire(reinterpret_cast<INT_PTR>(this), m_bar->GetCurSel(), 0);
    return 0;
}

void CVxlTabControl::OnButtonStyleChanged()
{
    // Both children are taken out before their places change, then added in the constructor's
    // order, pages first.
    CVxlView::RemoveChild(m_bar);
    CVxlView::RemoveChild(m_pages);
    PlaceChildren();
    CVxlView::AddChild(m_pages);
    CVxlView::AddChild(m_bar);
    if (m_hWnd) UpdateLayout();
}
