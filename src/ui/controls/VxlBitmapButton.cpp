#include "ui/controls/VxlBitmapButton.h"

#include <algorithm>
#include <uxtheme.h>
#include <vssym32.h>

#include "core/ResourceModules.h"
#include "platform/controls/BitmapButtonImpl.h"
#include "platform/gdi/Bitmap.h"
#include "interfaces/window/IVxlDialog.h"
#include "ui/theme/VxlTheme.h"

// The image-button part: the window's own class, below the framework
// button's subclass. It draws the button and turns Enter and Space into
// clicks, and a focused button becomes its dialog's default button.
class CVxlBitmapButton::CVxlBitmapButtonImpl : public platform::BitmapButtonImpl<CVxlBitmapButtonImpl> {
    using Base = platform::BitmapButtonImpl<CVxlBitmapButtonImpl>;

public:
    explicit CVxlBitmapButtonImpl(CVxlBitmapButton* owner)
        : Base(platform::kBitmapButtonAuto3DDouble, nullptr), m_owner(owner)
    {}
    ~CVxlBitmapButtonImpl() { CloseTheme(); }

    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info;
        info.name = L"VxlBitmapButton";
        info.superclassOf = L"BUTTON";
        return info;
    }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        if (mapId == 0 && HandleOwnMessage(message, wParam, lParam, result)) return true;
        return Base::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
    }

    void DoPaint(HDC dc)
    {
        if (GetTheme().IsThemed()) {
            PaintThemed(dc);
        } else {
            PaintClassic(dc, m_owner->IsDefault(), !m_owner->m_hideEdge.GetValue());
        }
    }

private:
    bool HandleOwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
    {
        switch (message) {
        case WM_MOUSEMOVE:
            OnMouseMove();
            return false;
        case BM_SETSTYLE:
            // The system would repaint the owner-drawn button as a push button.
            result = 0;
            return true;
        case WM_GETDLGCODE: {
            const auto* asked = reinterpret_cast<const MSG*>(lParam);
            const bool enter = asked && asked->message == WM_KEYDOWN && asked->wParam == VK_RETURN;
            result = enter ? DLGC_WANTALLKEYS : DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            return true;
        }
        case WM_SETFOCUS:
            TellDialog(m_owner);
            return false;
        case WM_KILLFOCUS:
            TellDialog(nullptr);
            return false;
        case WM_KEYDOWN:
            if (!IsClickKey(wParam)) return false;
            if (!m_pushed) SetState(m_pushed, true);
            result = 0;
            return true;
        case WM_KEYUP:
            if (!IsClickKey(wParam)) return false;
            OnClickKeyUp();
            result = 0;
            return true;
        case WM_THEMECHANGED:
            CloseTheme();
            return false;
        default:
            return false;
        }
    }

    static bool IsClickKey(WPARAM key) { return key == VK_SPACE || key == VK_RETURN; }

    // Letting go of the key that pressed the button clicks it.
    void OnClickKeyUp()
    {
        if (!m_pushed) return;
        m_pushed = false;
        ::SendMessageW(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED),
                       reinterpret_cast<LPARAM>(m_hWnd));
        Repaint();
    }

    void OnMouseMove()
    {
        // The base follows the mouse while it holds the capture; hovering is
        // tracked here whatever the hover style says.
        if (HasCapture() || m_mouseOver) return;
        SetState(m_mouseOver, true);
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&track);
    }

    void TellDialog(IVxlPushButton* button)
    {
        if (IVxlDialog* dialog = m_owner->GetDialog()) dialog->SetDefaultButton(button);
    }

    void PaintThemed(HDC hdc)
    {
        const CVxlTheme& theme = GetTheme();
        if (!m_theme) m_theme = theme.OpenThemeData(m_hWnd, L"BUTTON");
        platform::DCHandle dc(hdc);
        RECT rect{};
        ::GetClientRect(m_hWnd, &rect);
        dc.FillRect(rect, COLOR_BTNFACE);
        POINT at = ImagePosition(rect);
        const bool enabled = ::IsWindowEnabled(m_hWnd) != FALSE;
        const bool hideEdge = m_owner->m_hideEdge.GetValue();
        if (enabled) {
            int state = 0;
            if (m_pushed) {
                state = PBS_PRESSED;
                if (m_image[kPushed] == -1) {
                    ++at.x;
                    ++at.y;
                }
            } else if (m_mouseOver) {
                state = PBS_HOT;
            } else if (m_focused || m_owner->IsDefault()) {
                state = PBS_DEFAULTED;
            } else if (!hideEdge) {
                state = PBS_NORMAL;
            }
            if (state != 0) theme.DrawThemeBackground(m_theme, dc, BP_PUSHBUTTON, state, &rect, nullptr);
        }
        if (m_focused) {
            RECT focus = rect;
            ::InflateRect(&focus, -(::GetSystemMetrics(SM_CXEDGE) + 1), -(::GetSystemMetrics(SM_CYEDGE) + 1));
            dc.DrawFocusRect(focus);
        }
        if (!enabled && !hideEdge) theme.DrawThemeBackground(m_theme, dc, BP_PUSHBUTTON, PBS_DISABLED, &rect, nullptr);
        if (m_images) ::ImageList_Draw(m_images, ChooseImage(), dc, at.x, at.y, ILD_NORMAL);
    }

    void CloseTheme()
    {
        if (m_theme) GetTheme().CloseThemeData(m_theme);
        m_theme = nullptr;
    }

    CVxlBitmapButton* m_owner;   // not owned
    HTHEME m_theme = nullptr;
};

CVxlBitmapButton::CVxlBitmapButton()
    : m_hideEdge("HideEdge", false, &m_properties),
      m_buttonID("ButtonID", 0, &m_properties),
      m_impl(std::make_unique<CVxlBitmapButtonImpl>(this))
{
    m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 10);
    m_impl->SetImageList(m_images);
    m_defaultCX.SetFromInt(21);
    m_defaultCY.SetFromInt(21);
    m_tabStop.SetFromInt(1);
    m_hideEdge.SetChangeCallback(MakeNotifyEvent(this, &CVxlBitmapButton::OnHideEdgeChanged));
}

CVxlBitmapButton::~CVxlBitmapButton()
{
    if (m_hWnd) {
        HWND hwnd = UnsubclassWindow();
        ::DestroyWindow(hwnd);
    }
    m_impl.reset();
}

void CVxlBitmapButton::SetDefault(bool on)
{
    m_default = on;
    if (m_hWnd) Invalidate(false);
}

int CVxlBitmapButton::Click(INT_PTR a, INT_PTR b)
{
    if (!m_enabled.GetValue()) return 0;
    return ClickEvent.Fire(reinterpret_cast<INT_PTR>(this), a, b);
}

int CVxlBitmapButton::AddImage(UINT bitmapId, COLORREF mask)
{
    const platform::Bitmap bitmap = LoadResourceBitmap(bitmapId);
    if (bitmap.IsNull()) return -1;
    m_defaultSizeStale = true;
    return m_images.AddMasked(bitmap, mask);
}

void CVxlBitmapButton::SetImages(int normal, int pushed, int focusOrHover, int disabled)
{
    m_defaultSizeStale = true;
    m_impl->SetImages(normal, pushed, focusOrHover, disabled);
}

bool CVxlBitmapButton::SetToolTipText(const wchar_t* text)
{
    return m_impl->SetToolTipText(text);
}

void CVxlBitmapButton::CreateHwnd()
{
    HWND hwnd =
        m_impl->Create(GetParentHwnd(), nullptr, nullptr, GetWndStyle(), GetWndExStyle(), m_buttonID.GetValue());
    if (hwnd && !SubclassWindow(hwnd)) ::DestroyWindow(hwnd);
}

void CVxlBitmapButton::CalcDefaultSize()
{
    if (!m_defaultSizeStale) return;
    int cx = 0, cy = 0;
    m_images.GetIconSize(cx, cy);
    m_defaultSize.cx = std::max(cx + 2 * ::GetSystemMetrics(SM_CXEDGE) + 2, m_defaultCX.GetValue());
    m_defaultSize.cy = std::max(cy + 2 * ::GetSystemMetrics(SM_CYEDGE) + 2, m_defaultCY.GetValue());
    m_defaultSizeStale = false;
}

bool CVxlBitmapButton::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                            DWORD mapId)
{
    if (mapId == 0 && message == OCM_COMMAND && platform::CommandCode(wParam) == BN_CLICKED) {
        ClickEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
        result = 0;
        return true;
    }
    if (CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId)) return true;
    return mapId == 0 && platform::ReflectNotifications(hwnd, message, wParam, lParam, result);
}

void CVxlBitmapButton::OnHideEdgeChanged()
{
    if (m_hWnd) Invalidate(false);
}
