/*
 * Implements a window that holds other controls, draws an optional inner and outer edge and
 * reflects notifications. The two edge properties drive both the drawing and the client rectangle,
 * so that layout keeps clear of the border. ProcessWindowMessage deals with erasing, sizing,
 * relayout and tooltip requests, and what it does not finish goes to the base and then to
 * reflection. Children are created after the base has handled creation and destroyed before it
 * handles destruction.
 */
#include "ui/controls/VxlView.h"

#include <commctrl.h>

#include "platform/gdi/Brush.h"
#include "ui/theme/VxlTheme.h"

platform::WindowClassInfo CVxlView::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlView";
    info.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_PARENTDC;
    info.cursor = IDC_ARROW;
    info.background = COLOR_BTNFACE + 1;
    return info;
}

CVxlView::CVxlView()
    : m_innerEdgeStyle("InnerEdgeStyle", kEdgeNone, &m_properties),
      m_outerEdgeStyle("OuterEdgeStyle", kEdgeNone, &m_properties)
{
}

HWND CVxlView::SetFocus()
{
    // The container part is tried first; the window part runs only when that returns no window.
    if (HWND focused = CVxlContainer::SetFocus()) return focused;
    return CVxlWindow::SetFocus();
}

DWORD CVxlView::GetWndStyle()
{
    return CVxlWindow::GetWndStyle() | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
}

DWORD CVxlView::GetWndExStyle()
{
    return CVxlWindow::GetWndExStyle() | WS_EX_CONTROLPARENT;
}

UINT CVxlView::EdgeFlags()
{
    UINT edge = 0;
    switch (m_innerEdgeStyle.GetValue()) {
    case kEdgeRaised: edge |= BDR_RAISEDINNER; break;
    case kEdgeSunken: edge |= BDR_SUNKENINNER; break;
    default: break;
    }
    switch (m_outerEdgeStyle.GetValue()) {
    case kEdgeRaised: edge |= BDR_RAISEDOUTER; break;
    case kEdgeSunken: edge |= BDR_SUNKENOUTER; break;
    default: break;
    }
    return edge;
}

// One pixel per edge style that is set, whatever its value: unknown values
// draw nothing but still keep the children off the border.
int CVxlView::EdgeWidth()
{
    return (m_innerEdgeStyle.GetValue() != 0 ? 1 : 0) + (m_outerEdgeStyle.GetValue() != 0 ? 1 : 0);
}

bool CVxlView::GetClientRect(RECT* rect)
{
    if (!CVxlWindow::GetClientRect(rect)) return false;
    // With both edges set, a client area of 100 x 50 becomes 96 x 46: two pixels go on every side.
    const int edge = EdgeWidth();
    ::InflateRect(rect, -edge, -edge);
    return true;
}

void CVxlView::SetEdgeSides(UINT sides)
{
    if (sides == m_edgeSides) return;
    m_edgeSides = sides;
    if (m_hWnd) Invalidate(true);
}

LRESULT CVxlView::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // -1 aborts the creation of the window, so no children are made for it.
    if (ImplBase::OnCreate(message, wParam, lParam, handled) == -1) return -1;
    CreateChildren();
    handled = true;
    return 0;
}

LRESULT CVxlView::OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    DestroyChildren();
    return ImplBase::OnDestroy(message, wParam, lParam, handled);
}

int CVxlView::EraseBackground(HDC dc)
{
    RECT rect{};
    // The base version gives the full area; the override would already leave out the border to be
    // drawn here. BF_ADJUST then shrinks rect by the drawn edge, so the background does not paint
    // over it.
    CVxlWindow::GetClientRect(&rect);
    ::DrawEdge(dc, &rect, EdgeFlags(), m_edgeSides | BF_ADJUST);
    PaintBackground(dc, rect);
    return 1;
}

void CVxlView::OnSize()
{
    // A view inside a framework container is laid out by the container.
    IVxlWindow* parent = GetParent();
    // Posted, not called, so that the layout runs after the current size message is finished.
    if (!parent || !parent->IsContainer()) PostMessage(kMsgRelayout);
}

// The owner gets the original parameters and so fills in the sender's own structure. result is
// written only when true is returned, so callers can go on with their normal handling otherwise.
bool CVxlView::ForwardToolTipRequest(WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const NMHDR* header = platform::NotifyHeader(lParam);
    HWND owner = GetToolTipOwner(header->hwndFrom);
    if (!owner || !::IsWindow(owner)) return false;
    result = ::SendMessageW(owner, kMsgToolTipText, wParam, lParam);
    return true;
}

bool CVxlView::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD mapId)
{
    if (mapId != 0) return false;
    switch (message) {
    case WM_ERASEBKGND:
        result = EraseBackground(reinterpret_cast<HDC>(wParam));
        return true;
    case WM_SIZE:
        OnSize();
        break;
    case kMsgRelayout:
        UpdateLayout();
        result = 0;
        return true;
    case WM_NOTIFY:
        if (platform::NotifyHeader(lParam)->code == TTN_GETDISPINFOW && ForwardToolTipRequest(wParam, lParam, result))
            return true;
        break;
    default:
        break;
    }
    if (ImplBase::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId)) return true;
    return platform::ReflectNotifications(hwnd, message, wParam, lParam, result);
}
