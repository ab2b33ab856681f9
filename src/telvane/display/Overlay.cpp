/*
 * Shows a small box through a two-buffer DirectDraw overlay surface placed over the primary
 * surface. Create builds the interface and surfaces, and each Show draws the back buffer through
 * the virtual Draw, flips it to the front and positions it. Show also rebuilds lost surfaces from
 * the stored size, so position, size and text must outlive the surfaces. Nothing here takes a
 * lock: calls from several threads must be serialised by the owner.
 */
#include "telvane/display/Overlay.h"

#include <cstring>

#include "telvane/log/DebugLogger.h"

namespace {

template <typename T>
void ReleaseInterface(T*& p)
{
    // Clearing the pointer afterwards makes a repeated release harmless, which the failure paths
    // and the destructor rely on.
    if (p) p->Release();
    p = nullptr;
}

// Gives the formats in the order Create tries them: RGB 5:6:5, RGB 5:5:5, then the packed YUV
// layouts UYVY and YUY2. All take two bytes per pixel, and Draw depends on that when it clears the
// rows.
DDPIXELFORMAT OverlayFormat(int index)
{
    DDPIXELFORMAT format{};
    format.dwSize = sizeof format;
    switch (index) {
    case 0:
        format.dwFlags = DDPF_RGB;
        format.dwRGBBitCount = 16;
        format.dwRBitMask = 0xF800;
        format.dwGBitMask = 0x07E0;
        format.dwBBitMask = 0x001F;
        break;
    case 1:
        format.dwFlags = DDPF_RGB;
        format.dwRGBBitCount = 16;
        format.dwRBitMask = 0x7C00;
        format.dwGBitMask = 0x03E0;
        format.dwBBitMask = 0x001F;
        break;
    case 2:
        format.dwFlags = DDPF_FOURCC;
        format.dwFourCC = MAKEFOURCC('U', 'Y', 'V', 'Y');
        break;
    default:
        format.dwFlags = DDPF_FOURCC;
        format.dwFourCC = MAKEFOURCC('Y', 'U', 'Y', '2');
        break;
    }
    return format;
}

// DirectDraw is loaded on first use and stays loaded for the life of the
// process: its renderer keeps threads of its own that outlive the objects,
// and unloading it with this library would pull their code away.
HRESULT CreateDirectDraw(IDirectDraw7** directDraw)
{
    using CreateEx = HRESULT(WINAPI*)(GUID*, void**, REFIID, IUnknown*);
    // Looked up once per process. A failed load is remembered as null, so later calls return
    // E_NOTIMPL without trying again.
    static CreateEx create = [] {
        HMODULE module = LoadLibraryW(L"ddraw.dll");
        if (!module) return CreateEx(nullptr);
        HMODULE pinned = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, L"ddraw.dll", &pinned);
        return reinterpret_cast<CreateEx>(GetProcAddress(module, "DirectDrawCreateEx"));
    }();
    if (!create) return E_NOTIMPL;
    return create(nullptr, reinterpret_cast<void**>(directDraw), IID_IDirectDraw7, nullptr);
}

}  // namespace

COverlay::~COverlay()
{
    Release();
}

void COverlay::Release()
{
    // Only forgotten, because Create already gave its reference back; it goes with the overlay,
    // and the surfaces go before the interface that made them.
    m_backBuffer = nullptr;
    ReleaseInterface(m_overlay);
    ReleaseInterface(m_primary);
    ReleaseInterface(m_directDraw);
}

bool COverlay::Create(int width, int height)
{
    // Stored before anything can fail, since Show passes them back here to rebuild and Draw reads
    // them.
    m_width = width;
    m_height = height;
    // An interface kept by Show is reused. The surface pointers must be empty on entry, because
    // they are overwritten without a release.
    if (!m_directDraw) {
        if (FAILED(CreateDirectDraw(&m_directDraw))) {
            m_directDraw = nullptr;
            return false;
        }
        if (FAILED(m_directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL))) {
            Release();
            return false;
        }
    }
    DDSURFACEDESC2 primary{};
    primary.dwSize = sizeof primary;
    primary.dwFlags = DDSD_CAPS;
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (FAILED(m_directDraw->CreateSurface(&primary, &m_primary, nullptr))) {
        m_primary = nullptr;
        Release();
        return false;
    }
    DDCAPS caps{};
    caps.dwSize = sizeof caps;
    // Asks the hardware capabilities first, so a driver without overlays ends here and no format
    // is tried.
    if (FAILED(m_directDraw->GetCaps(&caps, nullptr)) || !(caps.dwCaps & DDCAPS_OVERLAY)) {
        Release();
        return false;
    }
    DDSURFACEDESC2 overlay{};
    overlay.dwSize = sizeof overlay;
    overlay.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_BACKBUFFERCOUNT | DDSD_PIXELFORMAT;
    overlay.ddsCaps.dwCaps = DDSCAPS_OVERLAY | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_VIDEOMEMORY;
    overlay.dwBackBufferCount = 1;
    overlay.dwWidth = static_cast<DWORD>(width);
    overlay.dwHeight = static_cast<DWORD>(height);
    int index = 0;
    // The first format the driver accepts wins; index 4 after the loop means that all four were
    // refused.
    for (; index < 4; ++index) {
        overlay.ddpfPixelFormat = OverlayFormat(index);
        if (SUCCEEDED(m_directDraw->CreateSurface(&overlay, &m_overlay, nullptr))) break;
        m_overlay = nullptr;
    }
    if (index == 4) {
        Release();
        return false;
    }
    DebugLog().Log("INFO:  Using pixel format index " + std::to_string(index));
    DDSCAPS2 backCaps{};
    backCaps.dwCaps = DDSCAPS_BACKBUFFER;
    if (FAILED(m_overlay->GetAttachedSurface(&backCaps, &m_backBuffer))) {
        m_backBuffer = nullptr;
        Release();
        return false;
    }
    // The attached surface's reference is the overlay's to hold.
    m_backBuffer->Release();
    Draw(m_overlay);
    return true;
}

bool COverlay::Show()
{
    // Surfaces can be lost, for instance through a display mode change. A missing primary takes
    // the same path, so Show also retries after a failed Create.
    if (!m_primary || m_primary->IsLost() != DD_OK) {
        m_backBuffer = nullptr;
        ReleaseInterface(m_overlay);
        ReleaseInterface(m_primary);
        m_shown = false;
        if (!Create(m_width, m_height)) return false;
    }
    if (!m_directDraw || !m_primary || !m_overlay || !m_backBuffer) return false;
    Draw(m_backBuffer);
    // Brings the buffer just drawn to the front; the old front becomes the back buffer for the
    // next Show.
    if (FAILED(m_overlay->Flip(nullptr, DDFLIP_WAIT))) return false;
    // Has the surface's own size, so the box is not stretched: left 100 and width 175 give right
    // 275.
    RECT destination = {m_left, m_top, m_left + m_width, m_top + m_height};
    if (FAILED(m_overlay->UpdateOverlay(nullptr, m_primary, &destination, DDOVER_SHOW, nullptr))) return false;
    // Set only once the overlay is really up, since OsdDisplay uses IsShown to decide whether
    // there is anything to move or hide.
    m_shown = true;
    return true;
}

bool COverlay::SetPositionAndShow(int left, int top)
{
    m_left = left;
    m_top = top;
    // Twice, so both buffers of the flip chain hold the current content.
    Show();
    return Show();
}

bool COverlay::Hide()
{
    // Cleared first, so the box counts as hidden even when there are no surfaces or the call
    // fails.
    m_shown = false;
    if (!m_overlay || !m_primary) return false;
    return SUCCEEDED(m_overlay->UpdateOverlay(nullptr, m_primary, nullptr, DDOVER_HIDE, nullptr));
}

bool CTextOverlay::Draw(IDirectDrawSurface7* surface)
{
    if (!surface) return false;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    if (FAILED(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) return false;
    auto* bits = static_cast<uint8_t*>(desc.lpSurface);
    // Clears row by row because lPitch can be larger than the visible row: at width 175 a row has
    // 350 bytes, but with a pitch of 384 row 2 starts at byte 768.
    for (int row = 0; row < m_height; ++row) std::memset(bits + row * desc.lPitch, 0, static_cast<size_t>(m_width) * 2);
    // A surface's device context locks it itself: unlock first.
    surface->Unlock(nullptr);
    HDC dc = nullptr;
    if (FAILED(surface->GetDC(&dc))) return false;
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    // Takes the length in bytes; the text is drawn on one line, and what does not fit the surface
    // is cut off.
    TextOutA(dc, 5, 5, m_text.c_str(), static_cast<int>(m_text.size()));
    surface->ReleaseDC(dc);
    return true;
}

bool CTextOverlay::SetTextAndShow(const std::string& text, int left, int top)
{
    // Stored before showing, because Show draws from m_text; later moves and rebuilds draw the
    // same text again.
    m_text = text;
    return SetPositionAndShow(left, top);
}
