/*
 * Shows a small window with a progress bar above a line of text, for work that keeps the calling
 * thread busy. The nested window class builds and arranges the two controls; the outer class
 * creates and destroys that window. The public calls take the screen lock and check m_window
 * first, so without a window they do nothing or return null.
 */
#include "ui/screens/VxlProgressScreen.h"

#include <commctrl.h>

#include "platform/controls/ProgressBarCtrl.h"
#include "platform/controls/Static.h"
#include "ScreenWindow.h"

namespace {

constexpr int kTextHeight = 16;

} // namespace

class CVxlProgressScreen::CScreenWindow final
    : public platform::WindowImpl<CVxlProgressScreen::CScreenWindow, platform::Window, screens::ScreenTraits> {
public:
    static platform::WindowClassInfo GetWndClassInfo() { return screens::ScreenClassInfo(L"VxlProgressScreen"); }

    HWND GetTextHwnd() const { return m_text; }
    HWND GetBarHwnd() const { return m_bar; }

    bool ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT&, DWORD mapId) override
    {
        if (mapId != 0) return false;
        if (message == WM_CREATE) {
            CreateControls();
        } else if (message == WM_SIZE) {
            Layout();
        }
        // WM_CREATE and WM_SIZE are also reported as unhandled, so their normal processing still
        // follows.
        return false;
    }

private:
    void CreateControls()
    {
        // The progress bar class must be registered before a window of that class can be created.
        INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_PROGRESS_CLASS};
        ::InitCommonControlsEx(&classes);
        m_bar.Create(PROGRESS_CLASSW, m_hWnd, nullptr, nullptr, WS_CHILD | WS_VISIBLE);
        m_text.Create(L"STATIC", m_hWnd, nullptr, nullptr, WS_CHILD | WS_VISIBLE | SS_SUNKEN);
        m_text.SetFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)), false);
        Layout();
    }

    // The text takes the bottom 16 pixels and the bar the rest: in a client area 48 high, the bar
    // covers 0 to 32 and the text 32 to 48. The handle checks allow for a call before both
    // controls exist.
    void Layout()
    {
        RECT client{};
        GetClientRect(&client);
        const int split = client.bottom - kTextHeight;
        if (m_text.m_hWnd)
            m_text.SetWindowPos(nullptr, 0, split, client.right, kTextHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        if (m_bar.m_hWnd) m_bar.SetWindowPos(nullptr, 0, 0, client.right, split, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    platform::ProgressBarCtrl m_bar;
    platform::Static m_text;
};

CVxlProgressScreen::CVxlProgressScreen(HWND owner) : CVxlUIThread(owner) {}

CVxlProgressScreen::~CVxlProgressScreen()
{
    // Stopping must happen here, while this class's members still exist; in the base destructor
    // they are already gone.
    Stop();
}

void CVxlProgressScreen::Close()
{
    CloseAndDelete();
}

HWND CVxlProgressScreen::GetScreenHwnd()
{
    // The lock covers reading m_window, not what the caller later does with the handle.
    CScreenLock lock(*this);
    return m_window ? m_window->m_hWnd : nullptr;
}

HWND CVxlProgressScreen::GetProgressHwnd()
{
    CScreenLock lock(*this);
    return m_window ? m_window->GetBarHwnd() : nullptr;
}

// Position and range go without waiting for the bar: it repaints at once on
// each change, and the busy thread need not wait for that. Messages sent
// later from this thread (the text, a query) still arrive after them.
void CVxlProgressScreen::SetPos(int position)
{
    CScreenLock lock(*this);
    if (m_window) ::SendNotifyMessageW(m_window->GetBarHwnd(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void CVxlProgressScreen::SetRange(int low, int high)
{
    CScreenLock lock(*this);
    // Each end is packed into 16 bits, so 0 and 100 travel as 0x00640000; both must fit that size.
    if (m_window) ::SendNotifyMessageW(m_window->GetBarHwnd(), PBM_SETRANGE, 0, MAKELPARAM(low, high));
}

void CVxlProgressScreen::SetText(const wchar_t* text)
{
    CScreenLock lock(*this);
    if (m_window) ::SetWindowTextW(m_window->GetTextHwnd(), text ? text : L"");
}

void CVxlProgressScreen::CreateScreenWindow()
{
    m_window = new CScreenWindow;
    // On failure the object is deleted and m_window becomes null again, which the other methods
    // read as no screen.
    if (!screens::CreateScreen(*m_window, 280, 48, GetOwner(), L"Please Wait...")) DestroyScreenWindow();
}

void CVxlProgressScreen::DestroyScreenWindow()
{
    screens::DestroyScreen(m_window);
}
