/*
 * Draws a frame on the system button class and manages controls laid out inside it. Those controls
 * are siblings of the frame in Win32 terms, so the class itself must create them after the frame,
 * destroy them with it, and express the inner area in the parent's coordinates. Size changes
 * trigger a posted relayout unless a container already does the placing.
 */
#include "ui/controls/VxlGroupBox.h"

platform::WindowClassInfo CVxlGroupBox::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlGroupBox";
    info.superclassOf = L"BUTTON";
    return info;
}

void CVxlGroupBox::CreateHwnd()
{
    if (!ImplBase::Create(GetParentHwnd(), nullptr, nullptr, GetWndStyle(), GetWndExStyle(), 0)) return;
    // Children are created only once the frame exists. The frame then goes to the bottom of the
    // z-order, so it does not cover them.
    CreateChildren();
    MarkRadioGroup();
    ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
}

DWORD CVxlGroupBox::GetWndStyle()
{
    DWORD style = WS_CHILD | BS_GROUPBOX;
    if (m_visible.GetValue()) style |= WS_VISIBLE;
    if (!m_enabled.GetValue()) style |= WS_DISABLED;
    return style;
}

void CVxlGroupBox::DestroyWindow()
{
    // The children are not Win32 children of the frame: they go first.
    if (m_hWnd) DestroyChildren();
    CVxlWindow::DestroyWindow();
}

// Covers a frame destroyed without a call to DestroyWindow, for example along with its parent. On
// the other path DestroyChildren can run twice, so it must bear a second call.
LRESULT CVxlGroupBox::OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    DestroyChildren();
    return ImplBase::OnDestroy(message, wParam, lParam, handled);
}

void CVxlGroupBox::CalcDefaultSize()
{
    CVxlContainer::CalcDefaultSize();
    const RECT insets = GetInsets();
    m_defaultSize.cx += insets.left + insets.right;
    m_defaultSize.cy += insets.top + insets.bottom;
}

// Gives the area for children in the parent's coordinates, not the frame's. A 100 by 50 frame at
// (10, 20) with insets 5, 15, 5, 5 yields (15, 35, 105, 65). When the insets exceed the frame, the
// result collapses to zero size instead of inverting.
bool CVxlGroupBox::GetClientRect(RECT* rect)
{
    if (!m_hWnd || !rect || !::GetClientRect(m_hWnd, rect)) return false;
    ::MapWindowPoints(m_hWnd, GetParentHwnd(), reinterpret_cast<POINT*>(rect), 2);
    const RECT insets = GetInsets();
    rect->left += insets.left;
    rect->top += insets.top;
    rect->right -= insets.right;
    rect->bottom -= insets.bottom;
    if (rect->right < rect->left) rect->right = rect->left;
    if (rect->bottom < rect->top) rect->bottom = rect->top;
    return true;
}

bool CVxlGroupBox::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                        DWORD mapId)
{
    // The relayout is posted, so it runs after the current size change has finished, and WM_SIZE
    // itself still reaches the base class.
    if (mapId == 0 && message == WM_SIZE) {
        // A group box placed by hand lays its children out itself; inside a
        // container the container's layout places them.
        if (!m_parent || !m_parent->IsContainer()) PostMessage(kMsgRelayout);
    } else if (mapId == 0 && message == kMsgRelayout) {
        UpdateLayout();
        result = 0;
        return true;
    }
    return ImplBase::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}
