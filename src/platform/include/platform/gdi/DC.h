#pragma once
// A device context with typed one-line wrappers over the common drawing
// calls. DC owns its context (DeleteDC: memory and created contexts);
// DCHandle borrows one. Window contexts come from PaintDC, ClientDC and
// WindowDC, which give theirs back.

#include <windows.h>
#include <utility>

namespace platform {

template <bool Owned>
class DCT {
public:
    DCT() noexcept = default;
    DCT(HDC dc) noexcept : m_hDC(dc) {}
    ~DCT()
    {
        if constexpr (Owned) DeleteDC();
    }
    DCT(const DCT&) = delete;
    DCT& operator=(const DCT&) = delete;
    DCT(DCT&& other) noexcept : m_hDC(std::exchange(other.m_hDC, nullptr)) {}
    DCT& operator=(DCT&& other) noexcept
    {
        if (this != &other) Attach(std::exchange(other.m_hDC, nullptr));
        return *this;
    }

    HDC Handle() const noexcept { return m_hDC; }
    operator HDC() const noexcept { return m_hDC; }
    bool IsNull() const noexcept { return m_hDC == nullptr; }
    void Attach(HDC dc) noexcept
    {
        if constexpr (Owned) DeleteDC();
        m_hDC = dc;
    }
    [[nodiscard]] HDC Detach() noexcept { return std::exchange(m_hDC, nullptr); }
    bool DeleteDC() noexcept
    {
        static_assert(Owned, "a borrowed context is given back by its lender");
        HDC dc = std::exchange(m_hDC, nullptr);
        return dc && ::DeleteDC(dc);
    }
    HDC CreateCompatibleDC(HDC dc)
    {
        static_assert(Owned, "only an owning DC creates contexts");
        Attach(::CreateCompatibleDC(dc));
        return m_hDC;
    }

    // Selection: the previous object is returned; ScopedSelectObject puts it
    // back automatically.
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    HGDIOBJ GetCurrentObject(UINT type) const { return ::GetCurrentObject(m_hDC, type); }
    int SaveDC() { return ::SaveDC(m_hDC); }
    bool RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved) != FALSE; }

    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    bool SetViewportOrg(int x, int y, POINT* old = nullptr) { return ::SetViewportOrgEx(m_hDC, x, y, old) != FALSE; }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

    int GetClipBox(RECT* rect) const { return ::GetClipBox(m_hDC, rect); }
    int ExcludeClipRect(int left, int top, int right, int bottom)
    {
        return ::ExcludeClipRect(m_hDC, left, top, right, bottom);
    }
    int IntersectClipRect(int left, int top, int right, int bottom)
    {
        return ::IntersectClipRect(m_hDC, left, top, right, bottom);
    }
    int SelectClipRgn(HRGN region) { return ::SelectClipRgn(m_hDC, region); }

    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
    bool MoveTo(int x, int y, POINT* old = nullptr) { return ::MoveToEx(m_hDC, x, y, old) != FALSE; }
    bool LineTo(int x, int y) { return ::LineTo(m_hDC, x, y) != FALSE; }
    bool Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count) != FALSE; }
    bool Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count) != FALSE; }
    bool Rectangle(int left, int top, int right, int bottom)
    {
        return ::Rectangle(m_hDC, left, top, right, bottom) != FALSE;
    }
    bool Rectangle(const RECT& rect) { return Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
    bool Ellipse(int left, int top, int right, int bottom)
    {
        return ::Ellipse(m_hDC, left, top, right, bottom) != FALSE;
    }
    bool FillRect(const RECT& rect, HBRUSH brush) { return ::FillRect(m_hDC, &rect, brush) != 0; }
    bool FillRect(const RECT& rect, int sysColorIndex) { return FillRect(rect, ::GetSysColorBrush(sysColorIndex)); }
    // Fills with a colour without a brush (ExtTextOut's opaque background).
    void FillSolidRect(const RECT& rect, COLORREF color)
    {
        const COLORREF old = ::SetBkColor(m_hDC, color);
        ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
        ::SetBkColor(m_hDC, old);
    }
    bool FrameRect(const RECT& rect, HBRUSH brush) { return ::FrameRect(m_hDC, &rect, brush) != 0; }
    bool DrawEdge(RECT* rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags) != FALSE; }
    bool DrawFocusRect(const RECT& rect) { return ::DrawFocusRect(m_hDC, &rect) != FALSE; }
    bool DrawIconEx(int x, int y, HICON icon, int cx, int cy, UINT flags = DI_NORMAL)
    {
        return ::DrawIconEx(m_hDC, x, y, icon, cx, cy, 0, nullptr, flags) != FALSE;
    }

    int DrawText(const wchar_t* text, int length, RECT* rect, UINT format)
    {
        return ::DrawTextW(m_hDC, text, length, rect, format);
    }
    bool TextOut(int x, int y, const wchar_t* text, int length)
    {
        return ::TextOutW(m_hDC, x, y, text, length) != FALSE;
    }
    bool GetTextExtent(const wchar_t* text, int length, SIZE* size) const
    {
        return ::GetTextExtentPoint32W(m_hDC, text, length, size) != FALSE;
    }
    bool GetTextMetrics(TEXTMETRICW* metrics) const { return ::GetTextMetricsW(m_hDC, metrics) != FALSE; }

    bool BitBlt(int x, int y, int cx, int cy, HDC source, int sourceX, int sourceY, DWORD rop = SRCCOPY)
    {
        return ::BitBlt(m_hDC, x, y, cx, cy, source, sourceX, sourceY, rop) != FALSE;
    }
    bool StretchBlt(int x, int y, int cx, int cy, HDC source, int sourceX, int sourceY, int sourceCx, int sourceCy,
                    DWORD rop = SRCCOPY)
    {
        return ::StretchBlt(m_hDC, x, y, cx, cy, source, sourceX, sourceY, sourceCx, sourceCy, rop) != FALSE;
    }
    bool AlphaBlend(int x, int y, int cx, int cy, HDC source, int sourceX, int sourceY, int sourceCx, int sourceCy,
                    BLENDFUNCTION blend)
    {
        return ::AlphaBlend(m_hDC, x, y, cx, cy, source, sourceX, sourceY, sourceCx, sourceCy, blend) != FALSE;
    }

protected:
    HDC m_hDC = nullptr;
};

using DC = DCT<true>;
using DCHandle = DCT<false>;

}   // namespace platform
