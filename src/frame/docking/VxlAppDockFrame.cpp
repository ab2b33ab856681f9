/*
 * Adds a rebar and a status bar to the dock frame and manages them from assignment to deletion.
 * Bars set before the window exists get their own windows in OnCreate, once the base class has
 * succeeded. OnDestroy takes them down before the base class does its part, and the destructor
 * deletes those still held. Owner-draw requests for the status bar are reflected, and key presses
 * are offered to the windows as accelerators.
 */
#include "frame/docking/VxlAppDockFrame.h"

#include "platform/window/Reflection.h"
#include "ui/window/PrivateMessages.h"

CVxlAppDockFrame::~CVxlAppDockFrame()
{
    // A frame whose window was never made still owns its bars.
    if (m_rebar) m_rebar->Delete();
    // DropBars clears both pointers, so bars deleted along with the window aren't deleted again
    // here.
    if (m_statusBar) m_statusBar->Delete();
}

void CVxlAppDockFrame::SetReBar(IVxlWindow* rebar)
{
    m_rebar = rebar;
    if (m_rebar) m_rebar->SetParent(this);
}

void CVxlAppDockFrame::SetStatusBar(IVxlWindow* statusBar)
{
    m_statusBar = statusBar;
    if (m_statusBar) m_statusBar->SetParent(this);
}

LRESULT CVxlAppDockFrame::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const LRESULT result = CVxlDockFrame::OnCreate(message, wParam, lParam, handled);
    // -1 means that creation failed, so no bar windows are made.
    if (result == -1) return result;
    if (m_rebar) GetDockFrameImpl()->SetToolBarWindow(m_rebar->Create());
    if (m_statusBar) GetDockFrameImpl()->SetStatusBarWindow(m_statusBar->Create());
    return result;
}

LRESULT CVxlAppDockFrame::OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    DropBars();
    return CVxlDockFrame::OnDestroy(message, wParam, lParam, handled);
}

bool CVxlAppDockFrame::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                            DWORD mapId)
{
    // Windows sends owner-draw requests to the parent, so those of the status bar are reflected
    // from here. Requests from other controls go to the base class.
    if (mapId == 0 && message == WM_DRAWITEM && m_statusBar && lParam &&
        reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem == m_statusBar->GetHwnd())
        return platform::ReflectNotifications(m_hWnd, message, wParam, lParam, result);
    return CVxlDockFrame::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

// Each bar is detached from the frame before its window is destroyed, and its object is deleted
// last, so the frame isn't left holding a dead handle.
void CVxlAppDockFrame::DropBars()
{
    if (m_statusBar) {
        GetDockFrameImpl()->SetStatusBarWindow(nullptr);
        m_statusBar->DestroyWindow();
        m_statusBar->Delete();
        m_statusBar = nullptr;
    }
    if (m_rebar) {
        GetDockFrameImpl()->SetToolBarWindow(nullptr);
        m_rebar->DestroyWindow();
        m_rebar->Delete();
        m_rebar = nullptr;
    }
}

BOOL CVxlAppDockFrame::PreTranslateMessage(MSG* message)
{
    if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) return FALSE;
    // Asks the window that has the key first and then each parent in turn, so the innermost
    // window's accelerator wins.
    for (HWND hwnd = message->hwnd ? message->hwnd : m_hWnd; hwnd; hwnd = ::GetParent(hwnd)) {
        if (::SendMessageW(hwnd, kMsgAcceleratorQuery, reinterpret_cast<WPARAM>(message), 0) ==
            kAcceleratorTranslated)
            return TRUE;
    }
    return FALSE;
}
