/*
 * Stores one pane's settings and passes its content to the control by part index. Width and
 * stretch changes lay out the whole bar again, because a pane's share depends on the totals. Text,
 * tip and icon are sent straight on and not kept, so they have no effect while the pane has no
 * part.
 */
#include "frame/statusbar/VxlStatusBarPane.h"

#include "frame/statusbar/VxlStatusBar.h"

IVxlStatusBar* CVxlStatusBarPane::GetStatusBar() { return m_bar; }

void CVxlStatusBarPane::SetWidth(int width)
{
    if (width == m_width) return;
    m_width = width;
    if (m_bar) m_bar->Layout();
}

void CVxlStatusBarPane::SetStretch(int stretch)
{
    if (stretch == m_stretch) return;
    m_stretch = stretch;
    if (m_bar) m_bar->Layout();
}

HWND CVxlStatusBarPane::PartWindow() const
{
    return m_bar && m_index >= 0 ? m_bar->m_hWnd : nullptr;
}

void CVxlStatusBarPane::SetText(const wchar_t* text)
{
    if (PartWindow()) m_bar->platform::StatusBarCtrlT<CVxlWindow>::SetText(m_index, text, 0);
}

void CVxlStatusBarPane::SetTipText(const wchar_t* text)
{
    if (PartWindow()) m_bar->SetTipText(m_index, text);
}

void CVxlStatusBarPane::SetIcon(HICON icon)
{
    if (PartWindow()) m_bar->platform::StatusBarCtrlT<CVxlWindow>::SetIcon(m_index, icon);
}

void CVxlStatusBarPane::SetDrawData(IVxlPaneDrawer* drawer)
{
    if (drawer == m_drawer) return;
    m_drawer = drawer;
    // The owner-draw type makes the control ask for drawing of this part; taking the drawer away
    // turns it back into an ordinary part without text.
    if (PartWindow()) m_bar->platform::StatusBarCtrlT<CVxlWindow>::SetText(m_index, nullptr, drawer ? SBT_OWNERDRAW : 0);
}

void CVxlStatusBarPane::Refresh()
{
    HWND window = PartWindow();
    if (!window) return;
    RECT part{};
    // Only this part is invalidated, then painted at once instead of when the message queue is
    // empty.
    if (!m_bar->GetRect(m_index, &part)) return;
    ::InvalidateRect(window, &part, TRUE);
    ::UpdateWindow(window);
}
