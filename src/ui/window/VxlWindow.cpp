/*
 * Wraps a window handle as a control whose settings are kept in named properties. Changes to the
 * bound properties reach the On...Changed methods, which update the window if it exists. Before
 * that the values are only stored, and Create, GetWndStyle and GetWndExStyle read them later. The
 * parent is either another IVxlWindow or a bare handle, and setting one clears the other.
 */
#include "ui/window/VxlWindow.h"

#include "ui/theme/VxlTheme.h"

CVxlWindow::CVxlWindow(HWND hwnd)
    : platform::Window(hwnd),
      m_componentName("ComponentName", "", &m_properties),
      m_x("X", 0, &m_properties),
      m_y("Y", 0, &m_properties),
      m_alignX("AlignX", 0, &m_properties),
      m_alignY("AlignY", 0, &m_properties),
      m_stretchX("StretchX", 0, &m_properties),
      m_stretchY("StretchY", 0, &m_properties),
      m_spanX("SpanX", 1, &m_properties),
      m_spanY("SpanY", 1, &m_properties),
      m_indentX("IndentX", 0, &m_properties),
      m_indentY("IndentY", 0, &m_properties),
      m_tabSizeX("TabSizeX", 8, &m_properties),
      m_tabSizeY("TabSizeY", 8, &m_properties),
      m_label("Label", -1, &m_properties),
      m_visible("Visible", true, &m_properties),
      m_enabled("Enabled", true, &m_properties),
      m_transparent("Transparent", false, &m_properties),
      m_clientEdge("ClientEdge", false, &m_properties),
      m_tabStop("TabStop", false, &m_properties),
      m_icon("Icon", -1, &m_properties, 16, 16),
      m_defaultCX("DefaultCX", 10, &m_properties),
      m_defaultCY("DefaultCY", 10, &m_properties),
      m_font(DEFAULT_GUI_FONT),
      m_defaultSize{10, 10}
{
    // Bound to virtual operations: a derived class reacts by overriding them.
    m_alignX.SetChangeCallback(MakeNotifyEvent(this, &CVxlWindow::OnAlignXChanged));
    m_label.SetChangeCallback(MakeNotifyEvent(this, &CVxlWindow::OnLabelChanged));
    m_visible.SetChangeCallback(MakeNotifyEvent(this, &CVxlWindow::OnVisibleChanged));
    m_enabled.SetChangeCallback(MakeNotifyEvent(this, &CVxlWindow::OnEnabledChanged));
    m_transparent.SetChangeCallback(MakeNotifyEvent(this, &CVxlWindow::OnTransparentChanged));
    m_clientEdge.SetChangeCallback(MakeNotifyEvent(this, &CVxlWindow::OnClientEdgeChanged));
    m_tabStop.SetChangeCallback(MakeNotifyEvent(this, &CVxlWindow::OnTabStopChanged));
    m_icon.SetChangeCallback(MakeNotifyEvent(this, &CVxlWindow::OnIconChanged));
    m_font.SetChangeCallback(MakeNotifyEvent(this, &CVxlWindow::OnFontChanged));
}

CVxlWindow::~CVxlWindow()
{
    // The container would otherwise keep (and later delete) a dangling child.
    if (IVxlWindow* parent = m_parent) parent->RemoveChild(this);
}

// Calling it again returns the existing handle. kInCreate is set while the window is made and
// prepared, and is cleared even when creation fails, in which case the result is null.
HWND CVxlWindow::Create()
{
    if (m_hWnd) return m_hWnd;
    m_flags |= kInCreate;
    CreateHwnd();
    if (m_hWnd) {
        SetWindowText(GetLabel());
        // A new control draws with the system font until it is sent one. FALSE asks for no
        // immediate redraw.
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetHandle()), FALSE);
        CVxlTheme& theme = GetTheme();
        if (theme.IsThemed()) theme.SetWindowTheme(m_hWnd, nullptr, nullptr);
    }
    m_flags &= ~kInCreate;
    return m_hWnd;
}

// The object must have been allocated with new and must not be used afterwards; its destructor
// also takes it out of the parent.
void CVxlWindow::Delete()
{
    DestroyWindow();
    delete this;
}

void CVxlWindow::DestroyWindow()
{
    // The qualified name selects the base class method; without it this method would call itself.
    if (m_hWnd) Window::DestroyWindow();
}

// Null means that the focus was not taken because there is no window or it is disabled, which lets
// CVxlLayout::FocusFirst go on to the next item.
HWND CVxlWindow::SetFocus()
{
    if (!m_hWnd || !::IsWindowEnabled(m_hWnd)) return nullptr;
    ::SetFocus(m_hWnd);
    return m_hWnd;
}

void CVxlWindow::SetParent(IVxlWindow* parent)
{
    m_parent = parent;
    m_parentHwnd = nullptr;
    if (m_hWnd) MoveUnder(parent ? parent->GetHwnd() : nullptr);
}

HWND CVxlWindow::GetParentHwnd()
{
    return m_parent ? m_parent->GetHwnd() : m_parentHwnd;
}

void CVxlWindow::SetParentHwnd(HWND parent)
{
    m_parent = nullptr;
    m_parentHwnd = parent;
    if (m_hWnd) MoveUnder(parent);
}

// The Windows SetParent call does not adjust WS_CHILD and WS_POPUP. The style therefore becomes
// child before a top-level window gets a parent, and popup after a window has lost its parent.
void CVxlWindow::MoveUnder(HWND parent)
{
    if (parent && !::GetParent(m_hWnd)) ModifyStyle(WS_POPUP, WS_CHILD);
    ::SetParent(m_hWnd, parent);
    if (!parent) ModifyStyle(WS_CHILD, WS_POPUP);
}

// Climbs from parent to parent as long as each one inherits, and ends at the first window with a
// colour of its own.
COLORREF CVxlWindow::GetBackgroundColor()
{
    if ((m_flags & kInheritBackground) && m_parent) return m_parent->GetBackgroundColor();
    return m_backgroundColor;
}

void CVxlWindow::SetBackgroundColor(COLORREF color)
{
    m_backgroundColor = color;
    // Drops the brush of the old colour; GetBackgroundBrush makes a new one when it is next asked.
    m_backgroundBrush.Reset();
    m_transparent.Assign(false);
    m_flags &= ~kInheritBackground;
    if (m_hWnd) Invalidate(true);
}

// The brush is made on first use and kept in the member, so callers must not delete the handle.
HBRUSH CVxlWindow::GetBackgroundBrush()
{
    if (m_backgroundBrush.IsNull()) m_backgroundBrush.CreateSolidBrush(m_backgroundColor);
    return m_backgroundBrush;
}

void CVxlWindow::SetInheritBackground(bool inherit)
{
    m_flags = inherit ? (m_flags | kInheritBackground) : (m_flags & ~kInheritBackground);
    if (m_hWnd) Invalidate(true);
}

void CVxlWindow::SetThemedBackground(bool themed)
{
    m_flags = themed ? (m_flags | kThemedBackground) : (m_flags & ~kThemedBackground);
    if (m_hWnd) Invalidate(true);
}

void CVxlWindow::PaintBackground(HDC dc, const RECT& rect)
{
    // A window without a parent window has no themed background to borrow:
    // it paints its own colour, which its children then take up.
    CVxlTheme& theme = GetTheme();
    const bool child = m_hWnd && (GetStyle() & WS_CHILD) && ::GetParent(m_hWnd);
    // If the theme call fails, control falls through to the plain fill, so the background is
    // painted either way.
    if (child && GetThemedBackground() && theme.IsThemed() &&
        SUCCEEDED(theme.DrawThemeParentBackground(m_hWnd, dc, &rect)))
        return;
    // A temporary brush, because the colour may be inherited while the kept brush holds this
    // window's own colour.
    platform::Brush brush;
    brush.CreateSolidBrush(GetBackgroundColor());
    ::FillRect(dc, &rect, brush);
}

// Clears the stale mark that label, font and icon changes set.
void CVxlWindow::CalcDefaultSize()
{
    m_defaultSize = SIZE{m_defaultCX.GetValue(), m_defaultCY.GetValue()};
    m_defaultSizeStale = false;
}

bool CVxlWindow::GetClientRect(RECT* rect)
{
    return m_hWnd && ::GetClientRect(m_hWnd, rect);
}

void CVxlWindow::SetBounds(const RECT* rect)
{
    if (m_hWnd) SetWindowRect(rect);
}

void CVxlWindow::SetWindowRect(const RECT* rect)
{
    // SWP_NOZORDER makes Windows ignore the null insert-after handle, so moving a window neither
    // reorders nor activates it.
    SetWindowPos(nullptr, rect, SWP_NOACTIVATE | SWP_NOZORDER);
}

DWORD CVxlWindow::GetWndStyle()
{
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    if (m_visible.GetValue()) style |= WS_VISIBLE;
    if (!m_enabled.GetValue()) style |= WS_DISABLED;
    if (m_tabStop.GetValue()) style |= WS_TABSTOP;
    return style;
}

DWORD CVxlWindow::GetWndExStyle()
{
    DWORD style = 0;
    if (m_transparent.GetValue()) style |= WS_EX_TRANSPARENT;
    if (m_clientEdge.GetValue()) style |= WS_EX_CLIENTEDGE;
    return style;
}

void CVxlWindow::OnLabelChanged()
{
    m_defaultSizeStale = true;
    if (m_hWnd) SetWindowText(GetLabel());
}

void CVxlWindow::OnFontChanged()
{
    m_defaultSizeStale = true;
    if (m_hWnd) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetHandle()), FALSE);
}

void CVxlWindow::OnVisibleChanged()
{
    // SW_SHOWNA shows the window without activating it, so the active window stays the same.
    if (m_hWnd) ShowWindow(m_visible.GetValue() ? SW_SHOWNA : SW_HIDE);
}

void CVxlWindow::OnEnabledChanged()
{
    if (!m_hWnd) return;
    EnableWindow(m_enabled.GetValue());
    Invalidate(true);
}

void CVxlWindow::OnIconChanged()
{
    m_defaultSizeStale = true;
}

// The bit goes into the add mask or the remove mask and the other mask is 0, so the remaining
// style bits are kept. Without a window there is nothing to change; the stored property supplies
// the bit in GetWndStyle or GetWndExStyle.
void CVxlWindow::SetStyleBit(bool exStyle, DWORD bit, bool on)
{
    if (!m_hWnd) return;
    const DWORD remove = on ? 0 : bit;
    const DWORD add = on ? bit : 0;
    if (exStyle) ModifyStyleEx(remove, add);
    else ModifyStyle(remove, add);
}

void CVxlWindow::OnTransparentChanged() { SetStyleBit(true, WS_EX_TRANSPARENT, m_transparent.GetValue()); }
void CVxlWindow::OnClientEdgeChanged() { SetStyleBit(true, WS_EX_CLIENTEDGE, m_clientEdge.GetValue()); }
void CVxlWindow::OnTabStopChanged() { SetStyleBit(false, WS_TABSTOP, m_tabStop.GetValue()); }
