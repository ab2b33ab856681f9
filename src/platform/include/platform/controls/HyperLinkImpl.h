#pragma once
// A line of text shown as a link: underlined in the link colour (the
// visited colour once followed), a hand cursor and a tool tip with the link
// text over it. A click, or Enter or Space while it has the focus, calls
// Navigate; what following means is the derived class's business.
//
// At creation the link colours are taken from the user's browser settings
// (HKEY_CURRENT_USER "Software\Microsoft\Internet Explorer\Settings",
// "Anchor Color" and "Anchor Color Visited") when they hold a valid
// "red,green,blue" text.
//
// T derives from HyperLinkImpl<T> and names its window class
// (GetWndClassInfo); it may replace DoPaint and Navigate, and handles its own
// messages before calling HyperLinkImpl::ProcessWindowMessage.

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "platform/gdi/Font.h"
#include "platform/window/WindowImpl.h"

namespace platform {

// "red,green,blue" as the browser keeps link colours: the first two numbers
// each ended by a comma, the third not empty; each part read as a decimal
// integer (its leading digits, none giving 0) of which the low byte counts.
// False, leaving the colour alone, for any other form.
bool ParseLinkColor(const wchar_t* text, COLORREF& color);
// Replaces the colours by the user's browser link colours where these are
// set and valid.
void ReadBrowserLinkColors(COLORREF& link, COLORREF& visited);

template <class T>
class HyperLinkImpl : public WindowImpl<T, Window> {
public:
    HyperLinkImpl() = default;
    virtual ~HyperLinkImpl()
    {
        if (m_toolTip) ::DestroyWindow(m_toolTip);
    }

    const std::wstring& GetLabel() const { return m_label; }
    void SetLabel(const wchar_t* text)
    {
        m_label = text ? text : L"";
        if (this->m_hWnd) CalcLabelRect();
    }
    const std::wstring& GetHyperLink() const { return m_link; }
    void SetHyperLink(const wchar_t* text)
    {
        m_link = text ? text : L"";
        if (!this->m_hWnd) return;
        if (m_label.empty()) CalcLabelRect();
        UpdateToolTip();
    }
    // Where the text is drawn; clicks and the hand cursor count only there.
    const RECT& GetLinkRect() const { return m_linkRect; }
    void CalcLabelRect()
    {
        if (!this->m_hWnd) return;
        const std::wstring& text = ShownText();
        RECT client{};
        this->GetClientRect(&client);
        RECT rect = client;
        HDC dc = ::GetDC(this->m_hWnd);
        HGDIOBJ previous = ::SelectObject(dc, LinkFont());
        ::DrawTextW(dc, text.c_str(), -1, &rect, DT_CALCRECT | DT_WORDBREAK | DT_LEFT);
        ::SelectObject(dc, previous);
        ::ReleaseDC(this->m_hWnd, dc);
        const int width = rect.right - rect.left;
        const DWORD style = this->GetStyle();
        if (style & SS_CENTER) {
            ::OffsetRect(&rect, (client.right - client.left - width) / 2, 0);
        } else if ((style & SS_TYPEMASK) == SS_RIGHT) {
            ::OffsetRect(&rect, client.right - client.left - width, 0);
        }
        m_linkRect = rect;
        UpdateToolTip();
    }

    COLORREF GetLinkColor() const { return m_linkColor; }
    COLORREF GetVisitedColor() const { return m_visitedColor; }
    bool IsVisited() const { return m_visited; }
    void SetVisited(bool visited) { m_visited = visited; }
    HWND GetToolTip() const { return m_toolTip; }
    HFONT LinkFont() const { return m_linkFont.IsNull() ? NormalFont() : m_linkFont.Handle(); }
    HFONT NormalFont() const
    {
        return m_normalFont ? m_normalFont : static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    }

    // Draws the text; the background is already painted.
    virtual void DoPaint(HDC dc)
    {
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, m_visited ? m_visitedColor : m_linkColor);
        PaintText(dc);
    }
    // The link was followed (clicked, or Enter or Space).
    virtual bool Navigate() { return false; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        if (mapId != 0) return false;
        RelayToToolTip(hwnd, message, wParam, lParam);
        result = 0;
        switch (message) {
        case WM_CREATE:
            Init();
            return false;
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_PAINT:
        case WM_PRINTCLIENT: {
            PAINTSTRUCT paint{};
            HDC dc = message == WM_PAINT ? ::BeginPaint(hwnd, &paint) : reinterpret_cast<HDC>(wParam);
            EraseThroughParent(dc);
            DoPaint(dc);
            if (message == WM_PAINT) ::EndPaint(hwnd, &paint);
            return true;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE:
            this->Invalidate();
            return true;
        case WM_LBUTTONDOWN:
            if (InLink(lParam)) {
                this->SetFocus();
                this->SetCapture();
            }
            return true;
        case WM_LBUTTONUP:
            if (this->HasCapture()) {
                ::ReleaseCapture();
                if (InLink(lParam)) Navigate();
            }
            return true;
        case WM_CHAR:
            if (wParam == VK_RETURN || wParam == VK_SPACE) Navigate();
            return true;
        case WM_GETDLGCODE:
            result = DLGC_WANTCHARS;
            return true;
        case WM_SETCURSOR: {
            POINT at{};
            ::GetCursorPos(&at);
            ::ScreenToClient(hwnd, &at);
            if (::PtInRect(&m_linkRect, at)) {
                ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
                result = TRUE;
                return true;
            }
            return false;
        }
        case WM_SETFONT:
            m_normalFont = reinterpret_cast<HFONT>(wParam);
            MakeLinkFont();
            CalcLabelRect();
            if (lParam) this->Invalidate();
            return true;
        case WM_GETFONT:
            result = reinterpret_cast<LRESULT>(NormalFont());
            return true;
        default:
            return false;
        }
    }

protected:
    const std::wstring& ShownText() const { return m_label.empty() ? m_link : m_label; }

    // The text in the link rectangle, aligned by the window's static style,
    // with a focus rectangle round it while the link has the focus.
    void PaintText(HDC dc)
    {
        HGDIOBJ previous = ::SelectObject(dc, LinkFont());
        const DWORD style = this->GetStyle();
        UINT format = DT_WORDBREAK | DT_LEFT;
        if (style & SS_CENTER) {
            format = DT_WORDBREAK | DT_CENTER;
        } else if ((style & SS_TYPEMASK) == SS_RIGHT) {
            format = DT_WORDBREAK | DT_RIGHT;
        }
        RECT rect = m_linkRect;
        ::DrawTextW(dc, ShownText().c_str(), -1, &rect, format);
        ::SelectObject(dc, previous);
        if (::GetFocus() == this->m_hWnd) ::DrawFocusRect(dc, &m_linkRect);
    }

private:
    void Init()
    {
        m_normalFont = reinterpret_cast<HFONT>(::SendMessageW(this->GetParent(), WM_GETFONT, 0, 0));
        MakeLinkFont();
        m_toolTip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, this->m_hWnd, nullptr, nullptr,
                                      nullptr);
        if (m_label.empty()) m_label = this->GetWindowText();
        CalcLabelRect();
        ReadBrowserLinkColors(m_linkColor, m_visitedColor);
    }

    void MakeLinkFont()
    {
        LOGFONTW face{};
        if (!::GetObjectW(NormalFont(), sizeof(face), &face)) return;
        face.lfUnderline = TRUE;
        m_linkFont.CreateFontIndirect(face);
    }

    void UpdateToolTip()
    {
        if (!m_toolTip) return;
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = this->m_hWnd;
        tool.uId = 1;
        ::SendMessageW(m_toolTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        tool.uFlags = TTF_SUBCLASS;
        tool.rect = m_linkRect;
        tool.lpszText = const_cast<wchar_t*>(m_link.c_str());
        ::SendMessageW(m_toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        ::SendMessageW(m_toolTip, TTM_ACTIVATE, !m_link.empty(), 0);
    }

    void RelayToToolTip(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (!m_toolTip || message < WM_MOUSEFIRST || message > WM_MOUSELAST) return;
        MSG relayed{hwnd, message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {}};
        ::SendMessageW(m_toolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }

    // The parent's static-control brush, as a static control is painted.
    void EraseThroughParent(HDC dc)
    {
        HBRUSH brush = reinterpret_cast<HBRUSH>(::SendMessageW(this->GetParent(), WM_CTLCOLORSTATIC,
                                                               reinterpret_cast<WPARAM>(dc),
                                                               reinterpret_cast<LPARAM>(this->m_hWnd)));
        if (!brush) return;
        RECT client{};
        this->GetClientRect(&client);
        ::FillRect(dc, &client, brush);
    }

    bool InLink(LPARAM lParam) const
    {
        const POINT at = PointFromLParam(lParam);
        return ::PtInRect(&m_linkRect, at) != FALSE;
    }

    std::wstring m_label;
    std::wstring m_link;
    RECT m_linkRect{};
    HFONT m_normalFont = nullptr;   // not owned
    Font m_linkFont;
    HWND m_toolTip = nullptr;       // owned
    COLORREF m_linkColor = RGB(0, 0, 255);
    COLORREF m_visitedColor = RGB(128, 0, 128);
    bool m_visited = false;
};

} // namespace platform
