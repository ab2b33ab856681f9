/*
 * Shows a popup over a grid cell with the cell's whole text when that text does not fit the cell.
 * Show measures the text, fills and places the window, hooks the grid's messages and asks for
 * notice of the mouse leaving. After that Hide follows from a key, scrolling, focus loss or
 * destruction seen through the hook, from the pointer leaving the cell, or from a button press,
 * which is then passed to the window beneath. Hide keeps the window, so a later Show can use it
 * again.
 */
#include "platform/grid/GridTitleTip.h"

#include <algorithm>
#include <string>

#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "platform/window/ContainedWindow.h"
#include "platform/window/MessageMap.h"
#include "platform/window/WindowImpl.h"

namespace platform {

namespace {

// The grid draws its cell texts this far inside the cell; the tip draws its
// text at the same place, so that it reads as the cell's text continued.
constexpr int kTextMarginX = 4;
// Goes into the tip's height only; Paint centres the text vertically and does not use it.
constexpr int kTextMarginY = 3;

constexpr DWORD kGridMap = 1;

// Single-line, vertically centred, drawn whole.
UINT TipFormat(UINT cellFormat)
{
    // Ellipsis and word-break flags would shorten or wrap the text, DT_CALCRECT would measure
    // instead of draw, and DT_BOTTOM would compete with DT_VCENTER. Other flags, such as the
    // horizontal alignment, stay as the cell has them.
    const UINT dropped = DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS | DT_WORDBREAK | DT_BOTTOM |
                         DT_CALCRECT | DT_MODIFYSTRING;
    return (cellFormat & ~dropped) | DT_SINGLELINE | DT_VCENTER;
}

SIZE MeasureText(std::wstring_view text, HFONT font, UINT format)
{
    // The screen's DC, so that measuring works before the tip has a window.
    ClientDC screen(nullptr);
    ScopedSelectObject selected(screen, font);
    RECT bounds{0, 0, 0, 0};
    // Centring a measured line would move its top above the empty rectangle's.
    const UINT measure = (TipFormat(format) & ~DT_VCENTER) | DT_CALCRECT;
    screen.DrawText(text.data(), static_cast<int>(text.size()), &bounds, measure);
    return SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top};
}

bool IsButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

// Passes a button press the tip took to the window under it, in that
// window's terms: client coordinates, or its non-client form.
void ForwardClick(UINT message, WPARAM keys, POINT screen)
{
    // The tip must be hidden by now, or this would find the tip itself.
    HWND target = ::WindowFromPoint(screen);
    if (!target || ::GetWindowThreadProcessId(target, nullptr) != ::GetCurrentThreadId()) return;
    const LPARAM screenArg = MAKELPARAM(screen.x, screen.y);
    const LRESULT hit = ::SendMessageW(target, WM_NCHITTEST, 0, screenArg);
    // Posted, so the target handles the press after the tip's own handler has returned. Outside
    // the client area the hit code takes the place of the key state and the message number drops
    // by a fixed distance: WM_RBUTTONDOWN, 0x0204, less 0x0160 gives WM_NCRBUTTONDOWN, 0x00A4.
    if (hit == HTCLIENT) {
        POINT client = screen;
        ::ScreenToClient(target, &client);
        ::PostMessageW(target, message, keys, MAKELPARAM(client.x, client.y));
    } else if (hit != HTNOWHERE && hit != HTTRANSPARENT && hit != HTERROR) {
        ::PostMessageW(target, message - (WM_LBUTTONDOWN - WM_NCLBUTTONDOWN), hit, screenArg);
    }
}

} // namespace

// The tip window; it also watches the grid (map kGridMap) while it is shown,
// for the keys and scrolling that move the cell away from under it.
class GridTitleTip::Impl
    : public WindowImpl<Impl, Window, WindowTraits<WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE>> {
public:
    static WindowClassInfo GetWndClassInfo()
    {
        WindowClassInfo info;
        info.name = L"GridTitleTip";
        info.style = CS_SAVEBITS;
        info.background = 0;
        return info;
    }

    Impl() : m_gridHook(this, kGridMap) {}
    ~Impl()
    {
        // The hook calls back into this object, so it has to be gone before the members are.
        m_gridHook.UnsubclassWindow();
        if (m_hWnd) ::DestroyWindow(m_hWnd);
    }

    bool Show(HWND grid, const RECT& cell, std::wstring_view text, HFONT font, UINT format, COLORREF back,
              COLORREF textColour);
    void Hide();

    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        if (mapId == kGridMap) {
            // Returning false afterwards lets the grid handle the message as usual; the tip only
            // watches.
            OnGridMessage(message);
            return false;
        }
        if (IsButtonDown(message)) {
            OnButtonDown(message, wParam, PointFromLParam(lParam));
            return true;
        }
        switch (message) {
        // The grid has to keep the focus: losing it would hide the tip through the hook before the
        // press arrived.
        case WM_MOUSEACTIVATE: result = MA_NOACTIVATE; return true;
        case WM_MOUSEMOVE: OnMouseMove(PointFromLParam(lParam)); return true;
        case WM_MOUSELEAVE: Hide(); return true;
        // Paint fills the whole client area, so erasing first would only flicker.
        case WM_ERASEBKGND: result = 1; return true;
        case WM_PAINT: {
            PaintDC dc(m_hWnd);
            Paint(dc);
            return true;
        }
        case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wParam)); return true;
        }
        return false;
    }

private:
    bool EnsureWindow(HWND owner);
    void Paint(HDC dc);
    void OnGridMessage(UINT message);
    void OnMouseMove(POINT client);
    void OnButtonDown(UINT message, WPARAM keys, POINT client);

    ContainedWindow m_gridHook;
    std::wstring m_text;
    HFONT m_font = nullptr;   // not owned
    UINT m_format = 0;
    COLORREF m_back = 0;
    COLORREF m_textColour = 0;
    RECT m_cell{};   // screen coordinates
};

bool GridTitleTip::Impl::EnsureWindow(HWND owner)
{
    // The owner is given at creation, so a grid under another top-level window needs a new tip
    // window.
    if (m_hWnd && ::GetWindow(m_hWnd, GW_OWNER) == owner) return true;
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    return Create(owner) != nullptr;
}

bool GridTitleTip::Impl::Show(HWND grid, const RECT& cell, std::wstring_view text, HFONT font, UINT format,
                              COLORREF back, COLORREF textColour)
{
    // A text of 100 by 16 needs 108 by 22 with its margins. In a cell of 110 by 24 it is already
    // whole, so a tip still up is hidden and the result is false; over a cell of 80 by 24 the tip
    // becomes 108 by 24.
    const int cellWidth = cell.right - cell.left;
    const int cellHeight = cell.bottom - cell.top;
    const SIZE extent = MeasureText(text, font, format);
    const int width = extent.cx + 2 * kTextMarginX;
    const int height = extent.cy + 2 * kTextMarginY;
    if (text.empty() || (width <= cellWidth && height <= cellHeight) || !::IsWindow(grid)) {
        Hide();
        return false;
    }
    if (!EnsureWindow(::GetAncestor(grid, GA_ROOT))) return false;

    m_text.assign(text);
    m_font = font;
    m_format = TipFormat(format);
    m_back = back;
    m_textColour = textColour;
    m_cell = cell;

    RECT place{cell.left, cell.top, cell.left + std::max(width, cellWidth), cell.top + std::max(height, cellHeight)};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (::GetMonitorInfoW(::MonitorFromRect(&cell, MONITOR_DEFAULTTONEAREST), &monitor) &&
        place.right > monitor.rcWork.right) {
        // Moves the tip left by what sticks out, but not past the work area's left edge. With a
        // right edge at 1950, a work area from 0 to 1920 and a left edge at 1800 the shift is 30;
        // a tip wider than the work area stops at its left edge.
        const int shift = std::min(place.right - monitor.rcWork.right, place.left - monitor.rcWork.left);
        if (shift > 0) ::OffsetRect(&place, -shift, 0);
    }
    // The hook sits on one grid at a time; showing again over the same grid leaves it in place.
    if (m_gridHook.m_hWnd != grid) {
        m_gridHook.UnsubclassWindow();
        m_gridHook.SubclassWindow(grid);
    }
    SetWindowPos(HWND_TOPMOST, &place, SWP_NOACTIVATE);
    Invalidate();
    ShowWindow(SW_SHOWNOACTIVATE);

    // A leave request is used up by one WM_MOUSELEAVE, so each showing makes a new one.
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    ::TrackMouseEvent(&track);
    return true;
}

void GridTitleTip::Impl::Hide()
{
    m_gridHook.UnsubclassWindow();
    if (m_hWnd && IsWindowVisible()) ShowWindow(SW_HIDE);
}

void GridTitleTip::Impl::Paint(HDC target)
{
    DCHandle dc(target);
    RECT client{};
    GetClientRect(&client);
    dc.FillSolidRect(client, m_back);
    ScopedSelectObject font(dc, m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_textColour);
    // The border takes a pixel of the margin.
    RECT text = client;
    ::InflateRect(&text, -(kTextMarginX - 1), 0);
    dc.DrawText(m_text.c_str(), static_cast<int>(m_text.size()), &text, m_format);
}

void GridTitleTip::Impl::OnGridMessage(UINT message)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_KILLFOCUS:
    case WM_DESTROY: Hide(); break;
    }
}

void GridTitleTip::Impl::OnMouseMove(POINT client)
{
    POINT screen = client;
    ClientToScreen(&screen);
    // Tested against the cell, not the tip: the part of the tip that reaches over neighbouring
    // cells must not keep it up when the pointer moves there.
    if (!::PtInRect(&m_cell, screen)) Hide();
}

void GridTitleTip::Impl::OnButtonDown(UINT message, WPARAM keys, POINT client)
{
    POINT screen = client;
    ClientToScreen(&screen);
    // Comes before forwarding, because WindowFromPoint passes over hidden windows and so finds
    // what lay under the tip.
    Hide();
    ForwardClick(message, keys, screen);
}

GridTitleTip::GridTitleTip() : m_impl(std::make_unique<Impl>()) {}

GridTitleTip::~GridTitleTip() = default;

bool GridTitleTip::Show(HWND grid, const RECT& cellScreenRect, std::wstring_view text, HFONT font, UINT format,
                        COLORREF back, COLORREF textColour)
{
    return m_impl->Show(grid, cellScreenRect, text, font, format, back, textColour);
}

void GridTitleTip::Hide() { m_impl->Hide(); }

bool GridTitleTip::IsVisible() const noexcept { return m_impl->m_hWnd && m_impl->IsWindowVisible(); }

// Null until a Show has needed a window; it may also be a hidden window.
HWND GridTitleTip::GetHwnd() const noexcept { return m_impl->m_hWnd; }

} // namespace platform
