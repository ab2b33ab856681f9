/*
 * Wraps a device context handle so that GDI calls read as members, with a traits parameter
 * deciding what happens to the handle at release. The drawing members are shared by the owning and
 * the borrowing form and pass *this, converted to the raw HDC, to the global function of the same
 * name. State such as colours, clipping and selected objects stays in the context itself, so a
 * change made through one wrapper is seen by others over the same HDC. Results mostly follow GDI:
 * setters return the former value, while BOOL results become bool.
 */
#pragma once
// A device context with typed one-line wrappers over the common drawing
// calls. DC owns its context (DeleteDC: memory and created contexts);
// DCHandle borrows one. Window contexts come from PaintDC, ClientDC and
// WindowDC, which give theirs back. (In the members, *this is the context.)

#include <windows.h>
#include <type_traits>

#include "platform/OwnedHandle.h"

namespace platform {

struct OwnedDCTraits {
    static bool Free(HDC dc) noexcept { return ::DeleteDC(dc) != FALSE; }
};
// Frees nothing and says so with false, since the context belongs to someone else.
struct BorrowedDCTraits {
    static bool Free(HDC) noexcept { return false; }
};

template <class Traits>
class DCT : public OwnedHandle<HDC, Traits> {
public:
    using OwnedHandle<HDC, Traits>::OwnedHandle;

    HDC CreateCompatibleDC(HDC dc)
    {
        // Checked only when this member is instantiated, so DCHandle compiles as long as it is not
        // called there. A borrowing wrapper would never delete the new context.
        static_assert(std::is_same_v<Traits, OwnedDCTraits>, "only an owning DC creates contexts");
        return this->Adopt(::CreateCompatibleDC(dc));
    }

    // Selection: the previous object is returned; ScopedSelectObject puts it
    // back automatically.
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(*this, object); }
    HGDIOBJ GetCurrentObject(UINT type) const { return ::GetCurrentObject(*this, type); }
    int SaveDC() { return ::SaveDC(*this); }
    // Takes the value SaveDC returned, or a negative number counted back from the top: -1 restores
    // the latest save. States saved after the restored one are dropped.
    bool RestoreDC(int saved) { return ::RestoreDC(*this, saved) != FALSE; }

    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(*this, color); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(*this, color); }
    int SetBkMode(int mode) { return ::SetBkMode(*this, mode); }
    bool SetViewportOrg(int x, int y, POINT* old = nullptr) { return ::SetViewportOrgEx(*this, x, y, old) != FALSE; }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(*this, index); }

    int GetClipBox(RECT* rect) const { return ::GetClipBox(*this, rect); }
    // The clipping members return the kind of region that results (NULLREGION, SIMPLEREGION,
    // COMPLEXREGION) or ERROR, which is 0.
    int ExcludeClipRect(int left, int top, int right, int bottom)
    {
        return ::ExcludeClipRect(*this, left, top, right, bottom);
    }
    int IntersectClipRect(int left, int top, int right, int bottom)
    {
        return ::IntersectClipRect(*this, left, top, right, bottom);
    }
    // GDI clips to a copy, so the caller still owns the region; a null region removes the
    // clipping.
    int SelectClipRgn(HRGN region) { return ::SelectClipRgn(*this, region); }

    COLORREF GetPixel(int x, int y) const { return ::GetPixel(*this, x, y); }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(*this, x, y, color); }
    bool MoveTo(int x, int y, POINT* old = nullptr) { return ::MoveToEx(*this, x, y, old) != FALSE; }
    // Draws from the current position up to, but not including, x, y, then moves the position
    // there.
    bool LineTo(int x, int y) { return ::LineTo(*this, x, y) != FALSE; }
    bool Polyline(const POINT* points, int count) { return ::Polyline(*this, points, count) != FALSE; }
    bool Polygon(const POINT* points, int count) { return ::Polygon(*this, points, count) != FALSE; }
    // Outlines with the selected pen and fills with the selected brush, unlike FillRect and
    // FrameRect, which take their brush as an argument.
    bool Rectangle(int left, int top, int right, int bottom)
    {
        return ::Rectangle(*this, left, top, right, bottom) != FALSE;
    }
    bool Rectangle(const RECT& rect) { return Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
    bool Ellipse(int left, int top, int right, int bottom)
    {
        return ::Ellipse(*this, left, top, right, bottom) != FALSE;
    }
    bool FillRect(const RECT& rect, HBRUSH brush) { return ::FillRect(*this, &rect, brush) != 0; }
    // The system owns this brush, so it is not deleted here.
    bool FillRect(const RECT& rect, int sysColorIndex) { return FillRect(rect, ::GetSysColorBrush(sysColorIndex)); }
    // Fills with a colour without a brush (ExtTextOut's opaque background).
    void FillSolidRect(const RECT& rect, COLORREF color)
    {
        // With no text, ETO_OPAQUE just paints the rectangle in the background colour, which is
        // why that colour is swapped in and then put back.
        const COLORREF old = ::SetBkColor(*this, color);
        ::ExtTextOutW(*this, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
        ::SetBkColor(*this, old);
    }
    bool FrameRect(const RECT& rect, HBRUSH brush) { return ::FrameRect(*this, &rect, brush) != 0; }
    bool DrawEdge(RECT* rect, UINT edge, UINT flags) { return ::DrawEdge(*this, rect, edge, flags) != FALSE; }
    // Drawn by XOR: a second call with the same rectangle erases it.
    bool DrawFocusRect(const RECT& rect) { return ::DrawFocusRect(*this, &rect) != FALSE; }
    bool DrawIconEx(int x, int y, HICON icon, int cx, int cy, UINT flags = DI_NORMAL)
    {
        return ::DrawIconEx(*this, x, y, icon, cx, cy, 0, nullptr, flags) != FALSE;
    }

    // A length of -1 means null-terminated text. With DT_CALCRECT nothing is drawn and rect is
    // resized to fit the text.
    int DrawText(const wchar_t* text, int length, RECT* rect, UINT format)
    {
        return ::DrawTextW(*this, text, length, rect, format);
    }
    bool TextOut(int x, int y, const wchar_t* text, int length)
    {
        return ::TextOutW(*this, x, y, text, length) != FALSE;
    }
    bool GetTextExtent(const wchar_t* text, int length, SIZE* size) const
    {
        return ::GetTextExtentPoint32W(*this, text, length, size) != FALSE;
    }
    bool GetTextMetrics(TEXTMETRICW* metrics) const { return ::GetTextMetricsW(*this, metrics) != FALSE; }

    bool BitBlt(int x, int y, int cx, int cy, HDC source, int sourceX, int sourceY, DWORD rop = SRCCOPY)
    {
        return ::BitBlt(*this, x, y, cx, cy, source, sourceX, sourceY, rop) != FALSE;
    }
    bool StretchBlt(int x, int y, int cx, int cy, HDC source, int sourceX, int sourceY, int sourceCx, int sourceCy,
                    DWORD rop = SRCCOPY)
    {
        return ::StretchBlt(*this, x, y, cx, cy, source, sourceX, sourceY, sourceCx, sourceCy, rop) != FALSE;
    }
    // With AC_SRC_ALPHA in blend, the source's colours must already be multiplied by their alpha.
    bool AlphaBlend(int x, int y, int cx, int cy, HDC source, int sourceX, int sourceY, int sourceCx, int sourceCy,
                    BLENDFUNCTION blend)
    {
        return ::AlphaBlend(*this, x, y, cx, cy, source, sourceX, sourceY, sourceCx, sourceCy, blend) != FALSE;
    }
};

using DC = DCT<OwnedDCTraits>;
using DCHandle = DCT<BorrowedDCTraits>;

} // namespace platform
