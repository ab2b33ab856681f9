/*
 * Shows a clickable link with normal, hot and visited colours. Two objects share the work:
 * CVxlHyperLink holds the properties and computes the size, while the CVxlHyperLinkCtrl it owns
 * creates the window, paints and tracks the mouse, reading colours back through m_owner.
 * CVxlHyperLink then subclasses that window, and changes of label or target are pushed on to the
 * inner control. A click goes to ClickEvent, whose answer decides whether the link counts as
 * visited.
 */
#include "ui/controls/VxlHyperLink.h"

#include <algorithm>

#include "TextMeasureDC.h"

namespace {

constexpr COLORREF kLinkBlue = RGB(0, 0, 255);
constexpr COLORREF kVisitedPurple = RGB(128, 0, 128);

} // namespace

platform::WindowClassInfo CVxlHyperLinkCtrl::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlHyperLink";
    info.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    info.cursor = IDC_ARROW;
    info.background = COLOR_WINDOW + 1;
    return info;
}

void CVxlHyperLinkCtrl::DoPaint(HDC dc)
{
    if (m_owner->m_transparent.GetValue()) {
        ::SetBkMode(dc, TRANSPARENT);
    } else {
        ::SetBkMode(dc, OPAQUE);
        ::SetBkColor(dc, m_owner->GetBackgroundColor());
    }
    COLORREF color = m_owner->m_linkColor.GetValue();
    // Hot wins over visited, so a visited link still reacts to the mouse.
    if (m_hot) {
        color = m_owner->m_hotLinkColor.GetValue();
    } else if (IsVisited()) {
        color = m_owner->m_visitedLinkColor.GetValue();
    }
    ::SetTextColor(dc, color);
    PaintText(dc);
}

// Nothing is opened here: the handler gets the owner and the link text and must return 1 for the
// link to be marked visited. With no handler, or another answer, the result is false and the
// colour stays as it was.
bool CVxlHyperLinkCtrl::Navigate()
{
    if (!m_owner->ClickEvent.HasHandlers()) return false;
    // This local copy keeps the text alive while the handler runs; the pointer passed to it is not
    // valid afterwards.
    const tstring link = m_owner->m_hyperLink.GetText();
    if (m_owner->ClickEvent.Fire(reinterpret_cast<INT_PTR>(m_owner), reinterpret_cast<INT_PTR>(link.c_str()), 0) != 1)
        return false;
    SetVisited(true);
    Invalidate();
    return true;
}

bool CVxlHyperLinkCtrl::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                             LRESULT& result, DWORD mapId)
{
    if (mapId == 0) {
        switch (message) {
        case WM_ERASEBKGND:
            // An opaque link reports the background as erased; a transparent one leaves the
            // message to the base class.
            if (!m_owner->m_transparent.GetValue()) {
                result = 1;
                return true;
            }
            break;
        case WM_MOUSEMOVE: {
            // The casts to short keep the sign, as coordinates can be negative while the mouse is
            // captured.
            const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (::PtInRect(&GetLinkRect(), at)) {
                ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
                // Repainting happens only when the hot state flips, not on each mouse move. Leave
                // tracking lasts for one notification, so it is requested again whenever the link
                // turns hot.
                if (!m_hot) {
                    m_hot = true;
                    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd, 0};
                    ::TrackMouseEvent(&track);
                    Invalidate();
                }
            } else if (m_hot) {
                m_hot = false;
                Invalidate();
            }
            break;
        }
        case WM_MOUSELEAVE:
            if (m_hot) {
                m_hot = false;
                Invalidate();
            }
            result = 0;
            return true;
        default:
            break;
        }
    }
    return HyperLinkImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

CVxlHyperLink::CVxlHyperLink()
    : m_hyperLink("HyperLink", -1, &m_properties),
      m_linkColor("LinkColor", kLinkBlue, &m_properties),
      m_hotLinkColor("HotLinkColor", RGB(0, 160, 255), &m_properties),
      m_visitedLinkColor("VisitedLinkColor", kVisitedPurple, &m_properties)
{
    m_alignX.SetFromInt(0);
    m_alignY.SetFromInt(2);
    m_defaultCX.SetFromInt(10);
    m_defaultCY.SetFromInt(10);
    m_backgroundColor = ::GetSysColor(COLOR_BTNFACE);
    // Later changes of the target reach the inner control through this callback; OnCreate passes
    // on the value set before the window exists.
    m_hyperLink.SetChangeCallback(MakeNotifyEvent(this, &CVxlHyperLink::OnHyperLinkChanged));
}

CVxlHyperLink::~CVxlHyperLink()
{
    // The window goes first, while the inner control that serves its messages still exists.
    DestroyWindow();
    delete m_link;
}

void CVxlHyperLink::CreateHwnd()
{
    // The inner control is kept and used again if the window is created a second time.
    if (!m_link) m_link = new CVxlHyperLinkCtrl(this);
    HWND hwnd = m_link->Create(GetParentHwnd(), nullptr, nullptr, GetWndStyle(), GetWndExStyle(), 0);
    if (!hwnd) return;
    // The link control has read the browser's colours by now; a colour still
    // at its default takes them.
    if (m_linkColor.GetValue() == kLinkBlue) m_linkColor = m_link->GetLinkColor();
    if (m_visitedLinkColor.GetValue() == kVisitedPurple) m_visitedLinkColor = m_link->GetVisitedColor();
    if (!SubclassWindow(hwnd)) return;
    // WM_CREATE was sent before this object subclassed the window, so its handler is called by
    // hand. It needs m_link, which is set by now.
    bool handled = false;
    OnCreate(WM_CREATE, 0, 0, handled);
}

LRESULT CVxlHyperLink::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    CVxlWindowImpl::OnCreate(message, wParam, lParam, handled);
    SetWindowText(m_label.GetText().c_str());
    m_link->SetLabel(m_label.GetText().c_str());
    m_link->SetHyperLink(m_hyperLink.GetText().c_str());
    return 0;
}

void CVxlHyperLink::OnLabelChanged()
{
    CVxlWindow::OnLabelChanged();
    if (m_link) m_link->SetLabel(m_label.GetText().c_str());
}

void CVxlHyperLink::OnHyperLinkChanged()
{
    if (m_link) m_link->SetHyperLink(m_hyperLink.GetText().c_str());
}

// Measures the label in the current font. Before the inner control exists 50 by 13 is assumed, and
// if measuring fails the default width and height are used. Those defaults are also the lower
// limit: a label measured at 6 by 13 with defaults of 10 gives 10 by 13.
void CVxlHyperLink::CalcDefaultSize()
{
    SIZE size{50, 13};
    if (m_link) {
        const tstring& label = m_label.GetText();
        CTextMeasureDC dc(m_hWnd, m_font.GetHandle());
        if (!dc.GetExtent(label.c_str(), static_cast<int>(label.size()), &size)) {
            size = SIZE{m_defaultCX.GetValue(), m_defaultCY.GetValue()};
        }
    }
    m_defaultSize.cx = std::max<LONG>(size.cx, m_defaultCX.GetValue());
    m_defaultSize.cy = std::max<LONG>(size.cy, m_defaultCY.GetValue());
    m_defaultSizeStale = false;
}

bool CVxlHyperLink::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId)
{
    if (mapId == 0 && message == WM_SIZE && m_link) {
        // The label's rectangle depends on the window size, so it is recalculated before the
        // repaint.
        m_link->CalcLabelRect();
        ::InvalidateRect(hwnd, nullptr, TRUE);
    }
    return CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}
