#pragma once
// A push button that shows one image of an image list, with an image for each
// state (normal, pushed, focused or hovered, disabled), drawn by the program:
// a superclass of the system button made owner-drawn, whose procedure keeps
// the clicking (capture, BN_CLICKED to the parent). T may put its own map in
// front of this one and hide DoPaint to draw differently; PaintClassic and
// ChooseImage are the pieces of the default drawing.
//
//   class CImageButton : public platform::BitmapButtonImpl<CImageButton> { ... };

#include <windows.h>
#include <commctrl.h>
#include <new>
#include <optional>
#include <string>

#include "platform/controls/Button.h"
#include "platform/controls/ToolTipCtrl.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/WindowDCs.h"
#include "platform/window/WindowImpl.h"

namespace platform {

// Extended styles of the image button.
constexpr DWORD kBitmapButtonHover = 0x01;          // the focus-or-hover image follows the mouse
constexpr DWORD kBitmapButtonAuto3DSingle = 0x02;   // thin raised and sunken edges
constexpr DWORD kBitmapButtonAuto3DDouble = 0x04;   // full raised edge, flat sunken edge

template <class T, class TBase = Button, class Traits = ControlTraits>
class BitmapButtonImpl : public WindowImpl<T, TBase, Traits> {
public:
    enum ImageSlot { kNormal, kPushed, kFocusOrHover, kDisabled, kImageSlots };

    static WindowClassInfo GetWndClassInfo()
    {
        WindowClassInfo info;
        info.superclassOf = L"BUTTON";
        return info;
    }

    // The image list is not owned: its owner keeps it alive while the button
    // shows it.
    explicit BitmapButtonImpl(DWORD extendedStyle = kBitmapButtonAuto3DSingle, HIMAGELIST images = nullptr)
        : m_extendedStyle(extendedStyle), m_images(images)
    {}

    DWORD GetBitmapButtonExtendedStyle() const { return m_extendedStyle; }
    void SetBitmapButtonExtendedStyle(DWORD style) { m_extendedStyle = style; }
    HIMAGELIST GetImageList() const { return m_images; }
    HIMAGELIST SetImageList(HIMAGELIST images)
    {
        HIMAGELIST previous = m_images;
        m_images = images;
        return previous;
    }
    // An index of -1 leaves that image as it is.
    void SetImages(int normal, int pushed = -1, int focusOrHover = -1, int disabled = -1)
    {
        const int indices[kImageSlots] = {normal, pushed, focusOrHover, disabled};
        for (int slot = 0; slot < kImageSlots; ++slot) {
            if (indices[slot] != -1) m_image[slot] = indices[slot];
        }
    }
    int GetImage(ImageSlot slot) const { return m_image[slot]; }

    // None switches the tip off. False when the text cannot be kept.
    bool SetToolTipText(const wchar_t* text)
    {
        m_toolTipText.reset();
        if (!text) {
            if (m_toolTip.IsWindow()) m_toolTip.Activate(false);
            return true;
        }
        try {
            m_toolTipText.emplace(text);
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (m_toolTip.IsWindow()) {
            m_toolTip.Activate(true);
            RegisterTool();
        }
        return true;
    }

    bool IsPushed() const { return m_pushed; }
    bool IsFocused() const { return m_focused; }
    bool IsMouseOver() const { return m_mouseOver; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        if (mapId != 0) return false;
        if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) RelayToToolTip(message, wParam, lParam);
        switch (message) {
        case WM_CREATE:
            OnCreate();
            return false;
        case WM_DESTROY:
            if (m_toolTip.IsWindow()) m_toolTip.DestroyWindow();
            return false;
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_PAINT:
        case WM_PRINTCLIENT:
            OnPaint(message == WM_PRINTCLIENT || wParam ? reinterpret_cast<HDC>(wParam) : nullptr);
            result = 0;
            return true;
        case WM_SETFOCUS:
            SetState(m_focused, true);
            return false;
        case WM_KILLFOCUS:
            SetState(m_focused, false);
            return false;
        case WM_LBUTTONDOWN:
            result = OnLButtonDown(false);
            return true;
        case WM_LBUTTONDBLCLK:
            result = OnLButtonDown(true);
            return true;
        case WM_LBUTTONUP:
            result = OnLButtonUp();
            return true;
        case WM_CAPTURECHANGED:
            SetState(m_pushed, false);
            return false;
        case WM_ENABLE:
            Repaint();
            return false;
        case WM_MOUSEMOVE:
            OnMouseMove(PointFromLParam(lParam));
            return false;
        case WM_MOUSELEAVE:
            SetState(m_mouseOver, false);
            result = 0;
            return true;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && !m_pushed) SetState(m_pushed, true);
            return false;
        case WM_KEYUP:
            if (wParam == VK_SPACE) SetState(m_pushed, false);
            return false;
        case WM_UPDATEUISTATE:
            // The system button would draw its own focus cues over ours.
            result = 0;
            return true;
        }
        return false;
    }

    // The default drawing: classic edges, no default-button frame.
    void DoPaint(HDC dc) { PaintClassic(dc, false, true); }

protected:
    // The image for the current state: pushed, else focused (or hovered with
    // the hover style), else disabled; the normal image where the chosen one
    // is not set.
    int ChooseImage() const
    {
        int image = -1;
        if (m_pushed) {
            image = m_image[kPushed];
        } else if ((m_extendedStyle & kBitmapButtonHover) ? m_mouseOver : m_focused) {
            image = m_image[kFocusOrHover];
        } else if (!::IsWindowEnabled(this->m_hWnd)) {
            image = m_image[kDisabled];
        }
        return image == -1 ? m_image[kNormal] : image;
    }

    // Where the image is drawn: centred in the rectangle.
    POINT ImagePosition(const RECT& rect) const
    {
        int cx = 0, cy = 0;
        if (m_images) ::ImageList_GetIconSize(m_images, &cx, &cy);
        return POINT{(rect.right - rect.left - cx) / 2, (rect.bottom - rect.top - cy) / 2};
    }

    // Face, image and, with a 3-D style, the edges: framed when enabled and
    // focused or the default button; the raised edge while resting only when
    // restingEdge (always on hover, focus or as default); the focus rectangle.
    void PaintClassic(HDC hdc, bool isDefault, bool restingEdge)
    {
        DCHandle dc(hdc);
        RECT rect{};
        ::GetClientRect(this->m_hWnd, &rect);
        dc.FillRect(rect, COLOR_BTNFACE);
        const bool enabled = ::IsWindowEnabled(this->m_hWnd) != FALSE;
        const bool edged = (m_extendedStyle & (kBitmapButtonAuto3DSingle | kBitmapButtonAuto3DDouble)) != 0;
        const bool single = edged && !(m_extendedStyle & kBitmapButtonAuto3DDouble);
        POINT at = ImagePosition(rect);
        if (m_pushed && edged && m_image[kPushed] == -1) {
            ++at.x;
            ++at.y;
        }
        if (m_images) ::ImageList_Draw(m_images, ChooseImage(), dc, at.x, at.y, ILD_NORMAL);
        if (!edged) return;

        RECT edge = rect;
        if (enabled && (m_focused || isDefault)) {
            dc.FrameRect(rect, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
            ::InflateRect(&edge, -1, -1);
        }
        if (m_pushed) {
            dc.DrawEdge(&edge, BDR_SUNKENOUTER, single ? BF_RECT : BF_FLAT | BF_RECT);
        } else if (restingEdge || m_mouseOver || m_focused || isDefault) {
            dc.DrawEdge(&edge, single ? BDR_RAISEDINNER : EDGE_RAISED, single ? BF_RECT : BF_SOFT | BF_RECT);
        }
        if (enabled && m_focused) {
            RECT focus = rect;
            ::InflateRect(&focus, -(::GetSystemMetrics(SM_CXEDGE) + 1), -(::GetSystemMetrics(SM_CYEDGE) + 1));
            dc.DrawFocusRect(focus);
        }
    }

    void Repaint()
    {
        ::InvalidateRect(this->m_hWnd, nullptr, FALSE);
        ::UpdateWindow(this->m_hWnd);
    }
    // Changes one state bit, repainting at once when it changed.
    void SetState(bool& bit, bool on)
    {
        if (bit == on) return;
        bit = on;
        Repaint();
    }

    DWORD m_extendedStyle;
    HIMAGELIST m_images;   // not owned
    int m_image[kImageSlots] = {-1, -1, -1, -1};
    ToolTipCtrl m_toolTip;
    std::optional<std::wstring> m_toolTipText;
    bool m_mouseOver = false;
    bool m_focused = false;
    bool m_pushed = false;

private:
    void OnCreate()
    {
        const LONG_PTR style = ::GetWindowLongPtrW(this->m_hWnd, GWL_STYLE);
        ::SetWindowLongPtrW(this->m_hWnd, GWL_STYLE, (style & ~BS_TYPEMASK) | BS_OWNERDRAW);
        m_toolTip.Create(ToolTipCtrl::GetWndClassName(), this->m_hWnd, nullptr, nullptr, WS_POPUP | TTS_ALWAYSTIP);
        if (m_toolTipText && m_toolTip.IsWindow()) RegisterTool();
    }

    void OnPaint(HDC given)
    {
        if (given) {
            static_cast<T*>(this)->DoPaint(given);
            return;
        }
        PaintDC dc(this->m_hWnd);
        static_cast<T*>(this)->DoPaint(dc);
    }

    LRESULT OnLButtonDown(bool doubleClick)
    {
        // The system button captures the mouse on a press, not on a double
        // click.
        const LRESULT result = this->DefWindowProc();
        if (doubleClick && !this->HasCapture()) ::SetCapture(this->m_hWnd);
        if (this->HasCapture()) SetState(m_pushed, true);
        return result;
    }

    LRESULT OnLButtonUp()
    {
        const LRESULT result = this->DefWindowProc();   // clicks when released inside
        if (this->HasCapture()) ::ReleaseCapture();
        return result;
    }

    void OnMouseMove(POINT point)
    {
        if (this->HasCapture()) {
            RECT window{};
            ::GetWindowRect(this->m_hWnd, &window);
            ::ClientToScreen(this->m_hWnd, &point);
            SetState(m_pushed, ::PtInRect(&window, point) != FALSE);
            return;
        }
        if ((m_extendedStyle & kBitmapButtonHover) && !m_mouseOver) {
            SetState(m_mouseOver, true);
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, this->m_hWnd, 0};
            ::TrackMouseEvent(&track);
        }
    }

    void RelayToToolTip(UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (!m_toolTip.IsWindow()) return;
        MSG relayed{this->m_hWnd, message, wParam, lParam, 0, {}};
        m_toolTip.RelayEvent(&relayed);
    }

    void RegisterTool()
    {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_IDISHWND;
        tool.hwnd = this->m_hWnd;
        tool.uId = reinterpret_cast<UINT_PTR>(this->m_hWnd);
        m_toolTip.DelTool(&tool);   // one tool, whatever the number of texts set
        tool.lpszText = m_toolTipText->data();
        m_toolTip.AddTool(&tool);
    }
};

} // namespace platform
