/*
 * Wraps the docking kit's window as a frame with one client view, and makes dock windows for it.
 * CreateHwnd lets the kit create the window, subclasses it and then runs OnCreate by hand to set
 * the label and icon, create the view and start docking. SetView works before or after that point.
 * Whenever a view leaves, it is taken off the kit before its window is destroyed. Rebar
 * notifications are answered here, and other messages go on to the base class.
 */
#include "frame/docking/VxlDockFrame.h"

#include <commctrl.h>

#include "core/TextConversion.h"
#include "platform/docking/ChevronMenu.h"
#include "frame/docking/VxlDockWindow.h"

namespace {

// Live splitters and auto-hide panes that slide.
constexpr DWORD kDockingStyle = 7;

} // namespace

CVxlDockFrame::CVxlDockFrame()
{
    SetBackgroundColor(::GetSysColor(COLOR_BTNFACE));
    SetActionHandler(this);
}

CVxlDockFrame::~CVxlDockFrame()
{
    // The window is the kit's: give it back before the kit object goes.
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        // The handle is copied first, because unsubclassing gives up m_hWnd and the window must
        // still be destroyed.
        HWND hwnd = m_hWnd;
        UnsubclassWindow();
        ::DestroyWindow(hwnd);
    }
}

void CVxlDockFrame::CreateHwnd()
{
    m_kit = std::make_unique<CVxlDockFrameImpl>();
    HWND hwnd = m_kit->Create(GetParentHwnd(), nullptr, nullptr);
    // If creating or subclassing fails, OnCreate doesn't run, so no view window is made.
    if (!hwnd || !SubclassWindow(hwnd)) return;
    // Subclassed after WM_CREATE: run its handling now.
    bool handled = false;
    OnCreate(WM_CREATE, 0, 0, handled);
}

LRESULT CVxlDockFrame::OnCreate(UINT, WPARAM, LPARAM, bool& handled)
{
    handled = true;
    ::SetWindowTextW(m_hWnd, GetLabel());
    if (HICON icon = GetIcon()) ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    if (m_view) m_kit->SetClientWindow(m_view->Create());
    m_kit->InitDockingSupport(kDockingStyle);
    ::SetMenu(m_hWnd, nullptr);
    return 0;
}

// Ends the view's window and its parent link but doesn't delete the view object, and m_view still
// points to it.
LRESULT CVxlDockFrame::OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    if (m_view) {
        if (m_kit) m_kit->SetClientWindow(nullptr);
        m_view->DestroyWindow();
        m_view->SetParent(nullptr);
    }
    return CVxlWindowImpl::OnDestroy(message, wParam, lParam, handled);
}

void CVxlDockFrame::OnIconChanged()
{
    if (m_hWnd && GetIcon()) ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(GetIcon()));
}

// Passing null removes the current view, and passing the same view again does nothing. The old
// view is detached but not deleted here.
void CVxlDockFrame::SetView(IVxlWindow* view)
{
    if (view == m_view) return;
    if (m_view) {
        if (m_hWnd) {
            m_kit->SetClientWindow(nullptr);
            m_view->DestroyWindow();
        }
        m_view->SetParent(nullptr);
    }
    m_view = view;
    if (!m_view) return;
    m_view->SetParent(this);
    // Without a window yet, creating the view is left to OnCreate.
    if (m_hWnd) m_kit->SetClientWindow(m_view->Create());
}

// Returns whether the window was visible before the call, as the Win32 function does.
bool CVxlDockFrame::ShowWindow(int showCommand)
{
    const bool wasVisible = ::ShowWindow(m_hWnd, showCommand) != FALSE;
    // Mirror the window in the property without its change callback, which
    // would show or hide the window a second time.
    m_visible.SetValue((::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0);
    return wasVisible;
}

bool CVxlDockFrame::CreateDockWindow(const std::string& name, IVxlDockWindow** result)
{
    if (!result) return false;
    *result = nullptr;
    // The smart pointer drops its own reference on return, and the one added by QueryInterface is
    // the caller's to release. Should the query fail, the new object goes away with the pointer.
    platform::ComPtr<CVxlDockWindow> window = platform::MakeComObject<CVxlDockWindow>();
    if (!window) return false;
    // Runs before the interface is handed out, so the caller gets a window that already has its
    // name and frame.
    window->Init(name, this);
    return SUCCEEDED(window->QueryInterface(IID_IVxlDockWindow, reinterpret_cast<void**>(result)));
}

// Converts the name to UTF-8 and leaves the work to the other overload, which also rejects a null
// result pointer.
bool CVxlDockFrame::CreateDockWindow(const wchar_t* name, IVxlDockWindow** result)
{
    if (result) *result = nullptr;
    if (!name) return false;
    CWCharUTF8Conv narrow(name);
    return CreateDockWindow(std::string(narrow.GetNarrow()), result);
}

bool CVxlDockFrame::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId)
{
    if (mapId == 0 && message == WM_NOTIFY && m_kit) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The rebar's height may have changed.
        if (header->code == static_cast<UINT>(RBN_AUTOSIZE)) {
            // The kit lays out its panes again around the rebar's new height.
            m_kit->UpdateLayout();
            result = 0;
            return true;
        }
        if (header->code == static_cast<UINT>(RBN_CHEVRONPUSHED)) {
            // Opens a menu for the buttons that don't fit in the band.
            platform::docking::ShowChevronMenu(m_hWnd, *reinterpret_cast<const NMREBARCHEVRON*>(lParam));
            result = 0;
            return true;
        }
    }
    return CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}
