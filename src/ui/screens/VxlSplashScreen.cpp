/*
 * Shows a splash window with an optional bitmap at the left and a line of centred text beside it.
 * The nested window class owns the bitmap and does the layout and painting; the outer class
 * creates and destroys the window and takes the screen lock around each access to it. A new bitmap
 * travels by message, so it is exchanged in the window's own message handling and not while it is
 * being painted.
 */
#include "ui/screens/VxlSplashScreen.h"

#include "interfaces/window/AppMessages.h"
#include "platform/controls/Static.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "ScreenWindow.h"

namespace {

// Sent by the owner thread: the screen thread takes the bitmap in wParam.
constexpr int kTextHeight = 22;
// Bitmap pixels of exactly this colour are not drawn, so the face colour shows through them.
constexpr COLORREF kTransparent = RGB(0, 255, 255);

} // namespace

class CVxlSplashScreen::CScreenWindow final
    : public platform::WindowImpl<CVxlSplashScreen::CScreenWindow, platform::Window, screens::ScreenTraits> {
public:
    static platform::WindowClassInfo GetWndClassInfo() { return screens::ScreenClassInfo(L"VxlSplashScreen"); }

    HWND GetTextHwnd() const { return m_text; }

    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD mapId) override
    {
        if (mapId != 0) return false;
        switch (message) {
        case WM_CREATE:
            CreateText();
            return false;
        case WM_SIZE:
            Layout();
            return false;
        case WM_ERASEBKGND:
            // Claiming the erase as done avoids flicker; Paint fills the whole client area itself.
            result = 1;
            return true;
        case WM_PAINT:
            Paint();
            return true;
        case kMsgSplashBitmap:
            SetBitmap(reinterpret_cast<HBITMAP>(wParam));
            return true;
        default:
            return false;
        }
    }

private:
    void CreateText()
    {
        m_text.Create(L"STATIC", m_hWnd, nullptr, nullptr, WS_CHILD | WS_VISIBLE | SS_CENTER);
        m_text.SetFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)), false);
        Layout();
    }

    // The text starts where the bitmap ends and is centred vertically: in a client area 84 high,
    // top is (84 - 22) / 2 = 31. With no bitmap the width is 0 and the text uses the full width.
    void Layout()
    {
        if (!m_text.m_hWnd) return;
        RECT client{};
        GetClientRect(&client);
        const int left = m_bitmap.GetSize().cx;
        const int top = (client.bottom - kTextHeight) / 2;
        m_text.SetWindowPos(nullptr, left, top, client.right - left, kTextHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void SetBitmap(HBITMAP bitmap)
    {
        // Sending the current handle again changes nothing, so the bitmap is not attached over
        // itself.
        if (bitmap == m_bitmap.Handle()) return;
        m_bitmap.Attach(bitmap);
        // The text's left edge depends on the new bitmap's width, so the layout follows the
        // attach.
        Layout();
        Invalidate(true);
    }

    // Without a bitmap the face colour is painted too: the background is
    // never erased.
    void Paint()
    {
        platform::PaintDC dc(m_hWnd);
        RECT client{};
        GetClientRect(&client);
        dc.FillRect(client, COLOR_BTNFACE);
        const SIZE size = m_bitmap.GetSize();
        if (size.cx == 0) return;
        platform::DC memory;
        memory.CreateCompatibleDC(dc);
        // Declared after the memory DC, so it is destroyed first, while that DC still exists.
        platform::ScopedSelectObject selected(memory, m_bitmap);
        ::TransparentBlt(dc, 0, (client.bottom - size.cy) / 2, size.cx, size.cy, memory, 0, 0, size.cx, size.cy,
                         kTransparent);
    }

    platform::Static m_text;
    platform::Bitmap m_bitmap;
};

CVxlSplashScreen::CVxlSplashScreen(HWND owner) : CVxlUIThread(owner) {}

CVxlSplashScreen::~CVxlSplashScreen()
{
    // Stops the screen before m_window and the rest of this class go away.
    Stop();
}

void CVxlSplashScreen::Close()
{
    CloseAndDelete();
}

HWND CVxlSplashScreen::GetScreenHwnd()
{
    CScreenLock lock(*this);
    return m_window ? m_window->m_hWnd : nullptr;
}

void CVxlSplashScreen::SetText(const wchar_t* text)
{
    CScreenLock lock(*this);
    if (m_window) ::SetWindowTextW(m_window->GetTextHwnd(), text ? text : L"");
}

void CVxlSplashScreen::Show(bool show)
{
    CScreenLock lock(*this);
    // With no window the request is dropped, not remembered for a later one.
    if (m_window) m_window->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Takes over the bitmap whether or not there is a window, so the caller must not delete it
// afterwards.
void CVxlSplashScreen::SetBitmap(HBITMAP bitmap)
{
    CScreenLock lock(*this);
    if (m_window) {
        // SendMessage returns only after the window has handled the message, so the new bitmap is
        // in place by then.
        m_window->SendMessage(kMsgSplashBitmap, reinterpret_cast<WPARAM>(bitmap));
    } else if (bitmap) {
        const platform::Bitmap taken(bitmap);   // taken, with nowhere to show it
    }
}

void CVxlSplashScreen::CreateScreenWindow()
{
    m_window = new CScreenWindow;
    // If creation fails, the half-made object is removed and m_window is null, so later calls find
    // no screen.
    if (!screens::CreateScreen(*m_window, 295, 84, GetOwner(), L"Loading ...")) DestroyScreenWindow();
}

void CVxlSplashScreen::DestroyScreenWindow()
{
    screens::DestroyScreen(m_window);
}
