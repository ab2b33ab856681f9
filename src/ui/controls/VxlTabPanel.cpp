/*
 * Wraps the system tab control and keeps the pages in a separate panel whose windows are siblings
 * of the tab control, not its children. Pages can be added before the window exists; once it is
 * made, a message to itself builds a tab for each page held by then. Tab index and page index are
 * the same number throughout. A user's choice arrives as a reflected TCN_SELCHANGE, which switches
 * the page and then fires the event.
 */
#include "ui/controls/VxlTabPanel.h"

#include "SmallImageList.h"

platform::WindowClassInfo CVxlTabPanel::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlTabPanel";
    info.superclassOf = WC_TABCONTROLW;
    return info;
}

CVxlTabPanel::CVxlTabPanel() : m_pages(new CVxlSwitchPanel)
{
    m_pages->SetParent(this);
    m_alignX.SetFromInt(3);
    m_alignY.SetFromInt(3);
    m_stretchX.SetFromInt(1);
    m_stretchY.SetFromInt(1);
    m_defaultCX.SetFromInt(120);
    m_defaultCY.SetFromInt(80);
    m_tabStop.SetFromInt(1);
}

CVxlTabPanel::~CVxlTabPanel()
{
    // The tab control goes before the image list it shows; the pages go with
    // their area.
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    m_pages->SetParent(nullptr);
    m_pages.reset();
}

HWND CVxlTabPanel::SetFocus()
{
    if (IVxlWindow* page = GetActivePage()) return page->SetFocus();
    return CVxlWindow::SetFocus();
}

DWORD CVxlTabPanel::GetWndStyle()
{
    // WS_CLIPSIBLINGS matters since the pages overlap the tab control as siblings: without it the
    // control would paint over them.
    return CVxlWindow::GetWndStyle() | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_GROUP | TCS_FOCUSONBUTTONDOWN |
           TCS_HOTTRACK | TCS_TOOLTIPS;
}

void CVxlTabPanel::CreateHwnd()
{
    ImplBase::CreateHwnd();
    if (!m_hWnd) return;
    KeepUnderThePages();
    SendMessage(kMsgRebuildTabs);
}

// New windows go under their older siblings: a page made after the tab
// control would lie beneath it.
void CVxlTabPanel::KeepUnderThePages()
{
    SetWindowPos(HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
}

LRESULT CVxlTabPanel::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const LRESULT base = ImplBase::OnCreate(message, wParam, lParam, handled);
    // The default procedure is called here, so the message is marked as handled to keep it from
    // running a second time. Returning -1 makes the window's creation fail.
    handled = true;
    // The tab control sets itself up before the pages are made beside it.
    if (base == -1 || DefWindowProc(message, wParam, lParam) == -1) return -1;
    m_pages->Create();
    return 0;
}

int CVxlTabPanel::AddPage(IVxlWindow* page)
{
    const int index = m_pages->AddChild(page);
    // Without a window the page is only stored, and RebuildTabs makes its tab later.
    if (index < 0 || !m_hWnd) return index;
    page->Create();
    KeepUnderThePages();
    InsertTab(index, page);
    SelectActiveTab();
    return index;
}

void CVxlTabPanel::RemovePage(IVxlWindow* page)
{
    // The index must be found before the page leaves the panel, since the tab is deleted by that
    // same number.
    const int index = m_pages->IndexOfPanel(page);
    if (index < 0) return;
    m_pages->RemoveChild(page);
    if (!m_hWnd) return;
    DeleteItem(index);
    SetCurSel(m_pages->GetActiveIndex());
}

IVxlWindow* CVxlTabPanel::GetActivePage()
{
    if (!m_hWnd) return m_pages->GetActivePanel();
    const int selected = GetCurSel();
    return selected < 0 ? nullptr : m_pages->GetPanel(selected);
}

void CVxlTabPanel::SetActiveIndex(int index)
{
    // Past the last page the area would hide its page while the tab control
    // kept its selection.
    if (index < 0 || index >= m_pages->GetChildCount()) return;
    m_pages->SetActivePanel(index);
    if (m_hWnd) SetCurSel(index);
}

void CVxlTabPanel::InsertTab(int index, IVxlWindow* page)
{
    InsertItem(index, page->GetLabel(), AddTabIcon(page), reinterpret_cast<LPARAM>(page));
}

int CVxlTabPanel::AddTabIcon(IVxlWindow* page)
{
    HICON icon = page->GetIcon();
    if (!icon) return -1;
    if (!EnsureSmallImageList(m_images)) return -1;
    // The list is attached with the first icon and not again while the control still shows the
    // same handle.
    if (GetImageList() != m_images.Handle()) SetImageList(m_images);
    return m_images.AddIcon(icon);
}

void CVxlTabPanel::SelectActiveTab()
{
    const int active = m_pages->GetActiveIndex();
    if (GetCurSel() != active) SetCurSel(active);
}

void CVxlTabPanel::RebuildTabs()
{
    // Redrawing is off until the end so that emptying and refilling does not flicker.
    SetRedraw(false);
    DeleteAllItems();
    // Every icon is added again below.
    if (!m_images.IsNull()) m_images.RemoveAll();
    const int count = m_pages->GetChildCount();
    for (int i = 0; i < count; ++i) {
        IVxlWindow* page = m_pages->GetPanel(i);
        page->Create();
        InsertTab(i, page);
    }
    KeepUnderThePages();
    SelectActiveTab();
    SetRedraw(true);
}

void CVxlTabPanel::CalcDefaultSize()
{
    m_pages->CalcDefaultSize();
    SIZE pages{};
    m_pages->GetDefaultSize(&pages);
    RECT frame{0, 0, pages.cx, pages.cy};
    // AdjustRect with true grows a page area to the whole control. If 200 by 100 becomes (-4, -24,
    // 204, 104), the frame is 208 by 128, and insets of 2 on each side make it 212 by 132.
    if (m_hWnd) AdjustRect(true, &frame);
    m_defaultSize = SIZE{frame.right - frame.left + m_pageInset.left + m_pageInset.right,
                         frame.bottom - frame.top + m_pageInset.top + m_pageInset.bottom};
    m_defaultSizeStale = false;
}

void CVxlTabPanel::SetBounds(const RECT* rect)
{
    if (!m_hWnd) return;
    SetWindowRect(rect);
    RECT area = *rect;
    // With false the rectangle shrinks from the whole control to the area inside the tabs. It
    // stays in the parent's coordinates, which suits the pages as siblings.
    AdjustRect(false, &area);
    area.left += m_pageInset.left;
    area.top += m_pageInset.top;
    area.right -= m_pageInset.right;
    area.bottom -= m_pageInset.bottom;
    m_pages->SetBounds(&area);
}

void CVxlTabPanel::OnSize()
{
    // A container lays its children out itself.
    IVxlWindow* parent = GetParent();
    if (parent && parent->IsContainer()) return;
    RECT client{};
    platform::Window::GetClientRect(&client);
    if (::IsRectEmpty(&client)) return;
    // Two points are mapped, the rectangle's corners, because SetBounds expects the parent's
    // coordinates.
    MapWindowPoints(GetParentHwnd(), reinterpret_cast<POINT*>(&client), 2);
    SetBounds(&client);
}

void CVxlTabPanel::OnSelChange()
{
    m_pages->SetActivePanel(GetCurSel());
    SelChangedEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
}

bool CVxlTabPanel::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                        DWORD mapId)
{
    if (mapId != 0) return false;
    switch (message) {
    case WM_SIZE:
        OnSize();
        break;
    case kMsgRebuildTabs:
        RebuildTabs();
        result = 0;
        return true;
    case OCM_NOTIFY:
        if (platform::NotifyHeader(lParam)->code == TCN_SELCHANGE) {
            OnSelChange();
            result = 0;
            return true;
        }
        break;
    default:
        break;
    }
    return ImplBase::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}
