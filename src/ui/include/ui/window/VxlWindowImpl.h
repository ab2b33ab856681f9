#pragma once
// Joins a framework window class T (over its framework base TBase) to the
// platform's window implementation, with the message handling every
// windowed framework class shares: menu and action handlers for commands,
// the accelerator query, mouse and context-menu handler slots, the font
// query and the default handling of reflected notifications.

#include <windows.h>

#include "platform/window/MessageMap.h"
#include "platform/window/Reflection.h"
#include "platform/window/WindowImpl.h"
#include "ui/window/Callbacks.h"
#include "ui/window/PrivateMessages.h"
#include "ui/window/VxlWindow.h"

using CVxlWindowTraits = platform::WindowTraits<WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS>;

template <class T, class TBase = CVxlWindow>
class CVxlWindowImpl : public platform::WindowImpl<T, TBase, CVxlWindowTraits> {
    using ImplBase = platform::WindowImpl<T, TBase, CVxlWindowTraits>;

public:
    using TBase::Create;
    using ImplBase::Create;

    CVxlWindowImpl() = default;
    // Frees the handlers. A Win32 window that still exists is destroyed here
    // only as a last resort: the derived classes are gone by now, so their
    // destroy handlers do not run. Delete (or DestroyWindow before delete)
    // destroys it while the object is whole.
    ~CVxlWindowImpl() override
    {
        if (this->m_hWnd) ::DestroyWindow(this->m_hWnd);
        delete m_contextMenuHandler;
        delete m_lButtonDownHandler;
        delete m_lButtonUpHandler;
        delete m_lButtonDblClkHandler;
    }

    // Each slot owns its handler; setting one frees the handler it held.
    void SetContextMenuHandler(CContextMenuHandler* handler) { Replace(m_contextMenuHandler, handler); }
    void SetLButtonDownHandler(CMouseHandler* handler) { Replace(m_lButtonDownHandler, handler); }
    void SetLButtonUpHandler(CMouseHandler* handler) { Replace(m_lButtonUpHandler, handler); }
    void SetLButtonDblClkHandler(CMouseHandler* handler) { Replace(m_lButtonDblClkHandler, handler); }

    // Creates the window of T's class in the parent's window.
    void CreateHwnd() override
    {
        ImplBase::Create(this->GetParentHwnd(), nullptr, nullptr, this->GetWndStyle(), this->GetWndExStyle(), 0);
    }

    // Handlers of the message map; each sets handled when it consumed the
    // message.
    virtual LRESULT OnInitMenuPopup(UINT, WPARAM wParam, LPARAM, bool& handled)
    {
        handled = false;
        if (IMenuHandler* menus = this->GetMenuHandler()) menus->OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
        return 0;
    }

    virtual LRESULT OnContextMenu(UINT, WPARAM, LPARAM lParam, bool& handled)
    {
        handled = m_contextMenuHandler != nullptr;
        if (m_contextMenuHandler) m_contextMenuHandler->Invoke(this, platform::PointFromLParam(lParam));
        return 0;
    }

    virtual LRESULT OnLButtonDown(UINT, WPARAM wParam, LPARAM lParam, bool& handled)
    {
        return InvokeMouse(m_lButtonDownHandler, wParam, lParam, handled);
    }

    virtual LRESULT OnLButtonUp(UINT, WPARAM wParam, LPARAM lParam, bool& handled)
    {
        return InvokeMouse(m_lButtonUpHandler, wParam, lParam, handled);
    }

    virtual LRESULT OnLButtonDblClk(UINT, WPARAM wParam, LPARAM lParam, bool& handled)
    {
        return InvokeMouse(m_lButtonDblClkHandler, wParam, lParam, handled);
    }

    // Menu and accelerator commands, and clicks of child controls (code 0),
    // go up the window tree: menu handler, then action handler, then parent.
    virtual LRESULT OnCommand(UINT, WPARAM wParam, LPARAM lParam, bool& handled)
    {
        handled = false;
        if (platform::CommandCode(wParam) != 0 && lParam != 0) return 0;
        handled = RouteCommand(static_cast<int>(platform::CommandId(wParam)));
        return 0;
    }

    virtual LRESULT OnCreate(UINT, WPARAM, LPARAM, bool& handled)
    {
        handled = false;
        return 0;
    }

    virtual LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool& handled)
    {
        handled = false;
        this->m_hWnd = nullptr;
        return 0;
    }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        if (mapId != 0) return false;
        bool handled = false;
        switch (message) {
        case WM_INITMENUPOPUP:
            result = OnInitMenuPopup(message, wParam, lParam, handled);
            break;
        case WM_CONTEXTMENU:
            result = OnContextMenu(message, wParam, lParam, handled);
            break;
        case WM_LBUTTONDOWN:
            result = OnLButtonDown(message, wParam, lParam, handled);
            break;
        case WM_LBUTTONUP:
            result = OnLButtonUp(message, wParam, lParam, handled);
            break;
        case WM_LBUTTONDBLCLK:
            result = OnLButtonDblClk(message, wParam, lParam, handled);
            break;
        case kMsgAcceleratorQuery:
            result = TranslateAcceleratorQuery(reinterpret_cast<MSG*>(wParam));
            return true;
        case WM_COMMAND:
            result = OnCommand(message, wParam, lParam, handled);
            break;
        case WM_CREATE:
            result = OnCreate(message, wParam, lParam, handled);
            break;
        case WM_DESTROY:
            result = OnDestroy(message, wParam, lParam, handled);
            break;
        case WM_GETFONT:
            result = reinterpret_cast<LRESULT>(this->m_font.GetHandle());
            return true;
        default:
            return platform::DefaultReflectionHandler(hwnd, message, wParam, lParam, result);
        }
        return handled;
    }

    CContextMenuHandler* m_contextMenuHandler = nullptr;   // owned
    CMouseHandler* m_lButtonDownHandler = nullptr;         // owned
    CMouseHandler* m_lButtonUpHandler = nullptr;           // owned
    CMouseHandler* m_lButtonDblClkHandler = nullptr;       // owned

protected:
    bool RouteCommand(int id)
    {
        for (IVxlWindow* window = this; window; window = window->GetParent()) {
            int menuResult = 0;
            if (IMenuHandler* menus = window->GetMenuHandler(); menus && menus->ExecuteCommand(id, &menuResult, nullptr))
                return true;
            if (IActionHandler* actions = window->GetActionHandler(); actions && actions->ExecuteAction(id)) return true;
        }
        return false;
    }

    LRESULT TranslateAcceleratorQuery(MSG* message)
    {
        IActionHandler* actions = this->GetActionHandler();
        if (message && actions && actions->TranslateAccelerator(message)) return kAcceleratorTranslated;
        return kAcceleratorNotTranslated;
    }

private:
    template <class H>
    static void Replace(H*& slot, H* handler)
    {
        if (slot == handler) return;
        delete slot;
        slot = handler;
    }

    LRESULT InvokeMouse(CMouseHandler* handler, WPARAM wParam, LPARAM lParam, bool& handled)
    {
        handled = handler != nullptr;
        if (handler) handler->Invoke(this, static_cast<UINT>(wParam), platform::PointFromLParam(lParam));
        return 0;
    }
};
