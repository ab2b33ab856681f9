/*
 * Loads pictures into GDI bitmaps and shows them scaled to fit and centred. CVxlPicture owns the
 * bitmap and its size, with GDI+ running only during a load from a file. CVxlImage draws while
 * erasing its background, treating one key colour as transparent, and marks its default size stale
 * whenever the picture changes. A separate helper lightens the system face colour.
 */
#include "ui/controls/VxlImage.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/DC.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "ui/theme/VxlTheme.h"
#include "platform/gdi/Bitmap.h"

// The few entry points of the GDI+ flat interface that a picture load needs.
extern "C" {
// Passed straight to GdiplusStartup, so the order and types of the fields must match what GDI+
// expects.
struct VxlGdiplusStartupInput {
    UINT32 version;
    void* debugEventCallback;
    BOOL suppressBackgroundThread;
    BOOL suppressExternalCodecs;
};
int WINAPI GdiplusStartup(ULONG_PTR* token, const VxlGdiplusStartupInput* input, void* output);
void WINAPI GdiplusShutdown(ULONG_PTR token);
int WINAPI GdipCreateBitmapFromFile(const WCHAR* path, void** bitmap);
int WINAPI GdipCreateHBITMAPFromBitmap(void* bitmap, HBITMAP* result, DWORD background);
int WINAPI GdipDisposeImage(void* image);
}

namespace {

// GDI+ for the length of one load: pictures are loaded seldom, and nothing
// is left running once they are in GDI bitmaps.
class GdiplusSession {
public:
    GdiplusSession()
    {
        const VxlGdiplusStartupInput input{1, nullptr, FALSE, FALSE};
        m_ok = GdiplusStartup(&m_token, &input, nullptr) == 0;
    }
    ~GdiplusSession()
    {
        // Shutdown is paired only with a startup that succeeded.
        if (m_ok) GdiplusShutdown(m_token);
    }
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;
    bool IsOk() const { return m_ok; }

private:
    ULONG_PTR m_token = 0;
    bool m_ok = false;
};

// Opaque cyan, the transparent colour: what the file leaves see-through
// stays see-through.
constexpr DWORD kTransparentArgb = 0xFF00FFFF;

// A 24-bit copy of a 32-bit bitmap, which it replaces: the colour-key blit
// compares whole pixels, and the alpha byte GDI+ leaves would never match the
// transparent colour.
HBITMAP WithoutAlpha(HBITMAP bitmap)
{
    BITMAP info{};
    if (!::GetObjectW(bitmap, sizeof(info), &info) || info.bmBitsPixel != 32) return bitmap;
    const int height = std::abs(info.bmHeight);
    BITMAPINFO format{};
    // The negative height asks for a top-down bitmap.
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), info.bmWidth, -height, 1, 24, BI_RGB};
    void* bits = nullptr;
    platform::Bitmap copy(::CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (copy.IsNull()) return bitmap;
    // Takes ownership only after the copy exists, since the earlier returns hand the input back.
    // Being declared before the device contexts, it is freed after they have let go of the bitmap.
    const platform::Bitmap original(bitmap);
    platform::DC from;
    platform::DC to;
    if (from.CreateCompatibleDC(nullptr) && to.CreateCompatibleDC(nullptr)) {
        platform::ScopedSelectObject source(from, bitmap);
        platform::ScopedSelectObject target(to, copy);
        ::BitBlt(to, 0, 0, info.bmWidth, height, from, 0, 0, SRCCOPY);
    }
    return copy.Detach();
}

} // namespace

bool CVxlPicture::LoadFromFile(const wchar_t* path)
{
    // The old picture is dropped before anything is tried, so a failed load leaves the picture
    // empty.
    Clear();
    if (!path || !*path) return false;
    GdiplusSession gdiplus;
    if (!gdiplus.IsOk()) return false;
    void* bitmap = nullptr;
    if (GdipCreateBitmapFromFile(path, &bitmap) != 0 || !bitmap) return false;
    HBITMAP handle = nullptr;
    const bool converted = GdipCreateHBITMAPFromBitmap(bitmap, &handle, kTransparentArgb) == 0;
    // The GDI+ image must be disposed of before the session ends at the return.
    GdipDisposeImage(bitmap);
    if (!converted) return false;
    Attach(WithoutAlpha(handle));
    return true;
}

bool CVxlPicture::LoadFromResource(HINSTANCE instance, int bitmapId)
{
    Clear();
    auto* handle = static_cast<HBITMAP>(
        ::LoadImageW(instance, MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!handle) return false;
    Attach(handle);
    return true;
}

void CVxlPicture::Attach(HBITMAP bitmap)
{
    m_bitmap.Attach(bitmap);
    BITMAP info{};
    // Bottom-up and top-down bitmaps differ in the sign of the height; the stored size is kept
    // positive.
    if (::GetObjectW(bitmap, sizeof(info), &info)) m_size = SIZE{info.bmWidth, std::abs(info.bmHeight)};
}

void CVxlPicture::Clear()
{
    m_bitmap.Reset();
    m_size = SIZE{0, 0};
}

platform::WindowClassInfo CVxlImage::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlImage";
    info.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    info.background = COLOR_BTNFACE + 1;
    return info;
}

CVxlImage::CVxlImage()
{
    m_defaultCX.SetFromInt(0);
    m_defaultCY.SetFromInt(0);
    m_tabStop.SetFromInt(0);
}

CVxlImage::~CVxlImage()
{
    // Destroyed while whole, so the picture outlives every paint.
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

void CVxlImage::LoadFromFile(const wchar_t* path)
{
    m_picture.LoadFromFile(path);
    m_defaultSizeStale = true;
    Repaint();
}

void CVxlImage::LoadFromResource(HINSTANCE instance, int bitmapId)
{
    m_picture.LoadFromResource(instance, bitmapId);
    m_defaultSizeStale = true;
    Repaint();
}

void CVxlImage::Clear()
{
    m_picture.Clear();
    m_defaultSizeStale = true;
    Repaint();
}

void CVxlImage::Repaint()
{
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// A default width or height of 0 means the picture's own; each side is decided separately.
void CVxlImage::CalcDefaultSize()
{
    CVxlWindow::CalcDefaultSize();
    if (m_defaultSize.cx == 0) m_defaultSize.cx = m_picture.GetWidth();
    if (m_defaultSize.cy == 0) m_defaultSize.cy = m_picture.GetHeight();
}

// Shrinks a picture that is too large, never enlarges one, and centres the result. A 400 by 200
// picture in a 100 by 100 client becomes 100 by 50 at (0, 25). Both picture sides must be above 0,
// because they serve as divisors; OnEraseBackground checks this first.
RECT CVxlImage::PlacePicture(SIZE picture, SIZE client)
{
    LONG width = picture.cx;
    LONG height = picture.cy;
    // Scaled by the smaller of the two ratios, so that the whole picture
    // fits whichever side is short.
    if (width > client.cx || height > client.cy) {
        // Compares the two ratios by cross-multiplication in 64 bits, which avoids both rounding
        // and overflow.
        if (static_cast<long long>(client.cx) * picture.cy <= static_cast<long long>(client.cy) * picture.cx) {
            width = client.cx;
            height = static_cast<LONG>(static_cast<long long>(picture.cy) * client.cx / picture.cx);
        } else {
            height = client.cy;
            width = static_cast<LONG>(static_cast<long long>(picture.cx) * client.cy / picture.cy);
        }
    }
    const LONG left = (client.cx - width) / 2;
    const LONG top = (client.cy - height) / 2;
    return RECT{left, top, left + width, top + height};
}

// Returns false only without a picture, leaving the erase to the base class. Once the background
// is filled it returns true, even if the picture cannot be drawn, so the base does not erase
// again.
bool CVxlImage::OnEraseBackground(HDC dc)
{
    if (m_picture.IsEmpty()) return false;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    CVxlTheme theme;
    if (theme.IsThemed()) {
        theme.DrawThemeParentBackground(m_hWnd, dc, &client);
    } else {
        ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    }
    const SIZE picture{m_picture.GetWidth(), m_picture.GetHeight()};
    if (picture.cx <= 0 || picture.cy <= 0) return true;
    const RECT target = PlacePicture(picture, SIZE{client.right, client.bottom});
    // Very flat pictures can shrink to nothing: 1000 by 1 in a 100 by 100 client gets height 0.
    if (target.right <= target.left || target.bottom <= target.top) return true;
    platform::DC source;
    if (!source.CreateCompatibleDC(dc)) return true;
    platform::ScopedSelectObject selected(source, m_picture.GetHandle());
    // HALFTONE gives smoother shrinking, and Windows requires the brush origin to be reset after
    // it is set. The old mode is restored because the device context belongs to the caller.
    const int oldMode = ::SetStretchBltMode(dc, HALFTONE);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    ::TransparentBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, source, 0, 0,
                     picture.cx, picture.cy, kTransparentColor);
    ::SetStretchBltMode(dc, oldMode);
    return true;
}

bool CVxlImage::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                     DWORD mapId)
{
    if (mapId == 0 && message == WM_ERASEBKGND && OnEraseBackground(reinterpret_cast<HDC>(wParam))) {
        result = 1;
        return true;
    }
    return CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

// Brightens the face colour while keeping its hue, by raising the largest component and scaling
// the others with it. For (200, 100, 50) the step is 35 and the result (235, 118, 59). Screens
// with 8 bits per pixel or fewer get the colour unchanged.
COLORREF GetLightFaceColor()
{
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    {
        platform::ClientDC screen(nullptr);
        if (screen.GetDeviceCaps(BITSPIXEL) <= 8) return face;
    }
    const int components[3] = {GetRValue(face), GetGValue(face), GetBValue(face)};
    const int largest = std::max({components[0], components[1], components[2]});
    // Limits the step so that the largest component cannot pass 255: 220 rises by 35, 240 by only
    // 15.
    const int step = largest <= 220 ? 35 : 255 - largest;
    int lightened[3];
    for (int i = 0; i < 3; ++i) {
        // Black has no ratio to scale by, so the step is added evenly, which also avoids dividing
        // by zero.
        lightened[i] = largest == 0 ? components[i] + step
                                    : static_cast<int>(components[i] + static_cast<double>(step) * components[i] / largest + 0.5);
    }
    return RGB(lightened[0], lightened[1], lightened[2]);
}
