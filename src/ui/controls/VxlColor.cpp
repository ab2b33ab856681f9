/*
 * Draws and runs two controls built on CVxlCustom: a push button that shows a colour beside three
 * dots, and a plain swatch. In the button, ProcessWindowMessage turns mouse, key and focus
 * messages into m_armed, m_tracking and the bits of m_drawState, and Paint shows these in the
 * themed or the classic look. A press arms the button and the release clicks it; OnClick then
 * fires ClickEvent or opens the colour dialog. A colour chosen there goes into m_color, whose
 * change callback repaints the button and fires ColorChangedEvent.
 */
#include "ui/controls/VxlColor.h"

#include <commdlg.h>
#include <vssym32.h>

#include "platform/gdi/Brush.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "ui/dialogs/ColorDialog.h"
#include "ui/theme/VxlTheme.h"

namespace {

constexpr wchar_t kDots[] = L"...";
constexpr UINT kTextFormat = DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX;

// The buttons' text font, made on first use and kept for the process.
HFONT SharedFont()
{
    static HFONT font = nullptr;
    // A failed creation leaves null, so the next call tries again.
    if (!font) {
        LOGFONTW face{};
        face.lfHeight = platform::ScreenFontHeight(80);
        face.lfWeight = FW_NORMAL;
        face.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(face.lfFaceName, L"Lucinda", LF_FACESIZE);
        font = ::CreateFontIndirectW(&face);
    }
    return font;
}

bool IsClickKey(WPARAM key)
{
    return key == VK_RETURN || key == VK_SPACE;
}

} // namespace

COLORREF* CVxlColor::GetCustomColors()
{
    return SharedCustomColors();
}

CVxlColor::CVxlColor() : m_color("Color", RGB(0, 0, 0), &m_properties)
{
    m_defaultCX.SetFromInt(38);
    m_defaultCY.SetFromInt(23);
    m_tabStop.SetFromInt(1);
    m_color.SetChangeCallback(MakeNotifyEvent(this, &CVxlColor::OnColorChanged));
}

CVxlColor::~CVxlColor()
{
    // The window goes first, so that no message for it can come in after the theme handle is
    // closed.
    DestroyWindow();
    CloseTheme();
}

void CVxlColor::CloseTheme()
{
    if (m_theme) GetTheme().CloseThemeData(m_theme);
    m_theme = nullptr;
}

void CVxlColor::OnColorChanged()
{
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ColorChangedEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
}

// Sets or clears the given bits, which may be several at once. UpdateWindow paints without waiting
// for the message queue, so the button is seen released before OnClick opens a dialog. The classic
// look passes m_drawState straight to DrawFrameControl, so the bits have to be ones it
// understands.
void CVxlColor::SetStateBit(UINT bit, bool on)
{
    const UINT state = on ? (m_drawState | bit) : (m_drawState & ~bit);
    if (state == m_drawState) return;
    m_drawState = state;
    if (m_hWnd) {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        ::UpdateWindow(m_hWnd);
    }
}

bool CVxlColor::ClientContains(LPARAM lParam)
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    return ::PtInRect(&client, platform::PointFromLParam(lParam)) != FALSE;
}

void CVxlColor::OnClick()
{
    // A handler takes over the click entirely: the built-in dialog opens only when ClickEvent has
    // none.
    if (ClickEvent.HasHandlers()) {
        ClickEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
        return;
    }
    COLORREF color = m_color.GetValue();
    if (ChooseColorFor(m_hWnd ? m_hWnd : ::GetActiveWindow(), color)) m_color = color;
}

void CVxlColor::OnKillFocus()
{
    // Losing the focus cancels a press under way, so the release that follows no longer clicks.
    m_armed = false;
    m_tracking = false;
    // SetStateBit repaints nothing when the bits were already clear, but the focus frame has to go
    // too, hence the invalidation after it.
    SetStateBit(kPushed | kHot, false);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CVxlColor::OnClickKeyDown()
{
    m_armed = true;
    SetStateBit(kPushed, true);
}

void CVxlColor::OnClickKeyUp()
{
    // m_armed is read before it is cleared. A key pressed in another window and released here
    // finds it false and does not click.
    const bool click = m_armed && m_enabled.GetValue();
    m_armed = false;
    SetStateBit(kPushed, false);
    if (click) OnClick();
}

void CVxlColor::OnMouseMove(WPARAM buttons, LPARAM lParam)
{
    // With the left button held, the face follows the pointer: it comes up outside the client area
    // and goes down again on return, provided the press began here.
    if (buttons & MK_LBUTTON) {
        const bool inside = m_armed && ClientContains(lParam);
        SetStateBit(kPushed, inside);
        if (!inside) SetStateBit(kHot, false);
        return;
    }
    // One request yields one WM_MOUSELEAVE, so m_tracking holds back a new one until that message,
    // or loss of the focus, clears it.
    if (!m_tracking) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
        m_tracking = ::TrackMouseEvent(&track) != FALSE;
    }
    SetStateBit(kHot, true);
}

// The capture brings the release here even when it happens outside the window, where
// ClientContains then refuses the click.
void CVxlColor::OnLButtonDown()
{
    ::SetCapture(m_hWnd);
    ::SetFocus(m_hWnd);
    m_armed = true;
    SetStateBit(kPushed, true);
}

void CVxlColor::OnLButtonUp(LPARAM lParam)
{
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    const bool click = m_armed && m_enabled.GetValue() && ClientContains(lParam);
    m_armed = false;
    SetStateBit(kPushed, false);
    // The click comes last, with the state settled, since a handler or the dialog may run for long
    // and let further messages in.
    if (click) OnClick();
}

bool CVxlColor::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                     DWORD mapId)
{
    if (mapId == 0) {
        result = 0;
        switch (message) {
        case WM_ERASEBKGND:
            // Paint covers the whole client area, so erasing it first would only flicker.
            result = 1;
            return true;
        case WM_PAINT: {
            platform::PaintDC dc(hwnd);
            Paint(dc);
            return true;
        }
        case WM_SETFOCUS:
            ::InvalidateRect(hwnd, nullptr, FALSE);
            return true;
        case WM_ENABLE:
            ::InvalidateRect(hwnd, nullptr, FALSE);   // swatch and text turn grey or back
            return true;
        case WM_KILLFOCUS:
            OnKillFocus();
            return true;
        case WM_GETDLGCODE: {
            // The message pointer may be null. Only Enter being pressed is claimed, so that a
            // dialog leaves that key to this button instead of its default one.
            const MSG* pending = reinterpret_cast<const MSG*>(lParam);
            if (pending && pending->message == WM_KEYDOWN && pending->wParam == VK_RETURN) {
                result = DLGC_WANTALLKEYS;
                return true;
            }
            break;
        }
        case WM_KEYDOWN:
            if (!IsClickKey(wParam)) break;
            OnClickKeyDown();
            return true;
        case WM_KEYUP:
            if (!IsClickKey(wParam)) break;
            OnClickKeyUp();
            return true;
        case WM_MOUSEMOVE:
            OnMouseMove(wParam, lParam);
            return true;
        case WM_MOUSELEAVE:
            m_tracking = false;
            SetStateBit(kHot | kPushed, false);
            return true;
        case WM_LBUTTONDOWN:
            OnLButtonDown();
            return true;
        case WM_LBUTTONUP:
            OnLButtonUp(lParam);
            return true;
        case WM_THEMECHANGED:
            // The old handle belongs to the former theme; the next themed paint finds null and
            // opens a new one.
            CloseTheme();
            return false;
        default:
            break;
        }
    }
    return CVxlCustom::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

void CVxlColor::PaintSwatch(HDC dc, const RECT& swatch)
{
    // Locals are destroyed in reverse order, so the selections end before the pen and brush they
    // refer to.
    platform::Pen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    platform::Brush fill;
    fill.CreateSolidBrush(m_enabled.GetValue() ? m_color.GetValue() : ::GetSysColor(COLOR_GRAYTEXT));
    platform::ScopedSelectObject usePen(dc, pen);
    platform::ScopedSelectObject useBrush(dc, fill);
    ::Rectangle(dc, swatch.left, swatch.top, swatch.right, swatch.bottom);
}

void CVxlColor::Paint(HDC dc)
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::SetBkMode(dc, TRANSPARENT);
    platform::ScopedSelectObject font(dc, SharedFont());
    const bool enabled = m_enabled.GetValue();

    RECT swatch = client;
    ::InflateRect(&swatch, -4, -4);
    // In a client area of 38 by 23 the swatch spans 4 to 17 across and 4 to 19 down. The text area
    // starts at 21, where the etched line is drawn; BF_ADJUST moves its left side past that line,
    // and 2 more pixels are left free.
    swatch.right = swatch.left + 13;
    RECT text = client;
    ::InflateRect(&text, -4, -4);
    text.left = swatch.right + 4;

    const CVxlTheme& theme = GetTheme();
    if (theme.IsThemed()) {
        if (!m_theme) m_theme = theme.OpenThemeData(m_hWnd, L"Button");
        int state = PBS_NORMAL;
        if (!enabled) {
            state = PBS_DISABLED;
        } else if (m_drawState & kPushed) {
            state = PBS_PRESSED;
        } else if (m_drawState & kHot) {
            state = PBS_HOT;
        } else if (::GetFocus() == m_hWnd) {
            state = PBS_DEFAULTED;
        }
        // A themed face can have see-through corners, so the parent's background goes under it.
        theme.DrawThemeParentBackground(m_hWnd, dc, &client);
        theme.DrawThemeBackground(m_theme, dc, BP_PUSHBUTTON, state, &client, nullptr);
        PaintSwatch(dc, swatch);
        ::DrawEdge(dc, &text, EDGE_ETCHED, BF_LEFT | BF_ADJUST);
        text.left += 2;
        theme.DrawThemeText(m_theme, dc, BP_PUSHBUTTON, state, kDots, -1, kTextFormat, enabled ? 0 : DTT_GRAYED,
                            &text);
    } else {
        ::DrawFrameControl(dc, &client, DFC_BUTTON, enabled ? m_drawState : (DFCS_BUTTONPUSH | DFCS_INACTIVE));
        PaintSwatch(dc, swatch);
        ::DrawEdge(dc, &text, EDGE_ETCHED, BF_LEFT | BF_ADJUST);
        text.left += 2;
        ::SetTextColor(dc, enabled ? RGB(0, 0, 0) : ::GetSysColor(COLOR_GRAYTEXT));
        ::DrawTextW(dc, kDots, -1, &text, kTextFormat);
    }
    if (ContainsFocus()) {
        RECT focus = client;
        ::InflateRect(&focus, -2, -2);
        ::DrawFocusRect(dc, &focus);
    }
}

// Shows its colour and nothing more: painting is handled here, and other messages go to
// CVxlCustom.
CVxlColorSwatchCtrl::CVxlColorSwatchCtrl() : m_color("Color", RGB(0, 0, 0), &m_properties)
{
    m_defaultCX.SetFromInt(16);
    m_defaultCY.SetFromInt(16);
    m_color.SetChangeCallback(MakeNotifyEvent(this, &CVxlColorSwatchCtrl::OnColorChanged));
}

CVxlColorSwatchCtrl::~CVxlColorSwatchCtrl()
{
    DestroyWindow();
}

void CVxlColorSwatchCtrl::OnColorChanged()
{
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

bool CVxlColorSwatchCtrl::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                               LRESULT& result, DWORD mapId)
{
    if (mapId == 0 && message == WM_PAINT) {
        platform::PaintDC dc(hwnd);
        RECT client{};
        ::GetClientRect(hwnd, &client);
        platform::Brush fill;
        fill.CreateSolidBrush(m_color.GetValue());
        ::FillRect(dc, &client, fill);
        ::DrawEdge(dc, &client, BDR_RAISEDOUTER, BF_FLAT | BF_RECT);
        result = 0;
        return true;
    }
    return CVxlCustom::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}
