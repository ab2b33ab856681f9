#pragma once
// Window objects with message maps.
//
//   class CThing : public platform::WindowImpl<CThing> {
//   public:
//       static platform::WindowClassInfo GetWndClassInfo() { return {L"Thing"}; }
//       bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override;
//   };
//   CThing thing;
//   thing.Create(parent);
//
// WindowImplBase<TBase> joins a window wrapper (Window, or a class derived
// from it such as a typed control wrapper) to the message routing; it serves
// windows that are subclassed. WindowImpl<T, TBase, Traits> adds creation from
// T's window class (T::GetWndClassInfo, a class of its own by default; give
// superclassOf to build on a system control) with the traits' styles.

#include <windows.h>

#include "platform/window/Window.h"
#include "platform/window/WindowClass.h"
#include "platform/window/WindowRouter.h"

namespace platform {

template <DWORD Style, DWORD ExStyle = 0>
struct WindowTraits {
    static constexpr DWORD kStyle = Style;
    static constexpr DWORD kExStyle = ExStyle;
};
using ControlTraits = WindowTraits<WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS>;

template <class TBase = Window>
class WindowImplBase : public TBase, public WindowRouter {
public:
    WindowImplBase() : WindowRouter(&this->m_hWnd) {}

    // An empty map: everything goes to the default procedure.
    bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return false; }
};

template <class T, class TBase = Window, class Traits = ControlTraits>
class WindowImpl : public WindowImplBase<TBase> {
public:
    static WindowClassInfo GetWndClassInfo() { return {}; }

    // A style or extended style of 0 takes the traits' one. Returns none when
    // the class cannot be registered or the window not be created; the object
    // may have received its final message then.
    HWND Create(HWND parent, const RECT* rect = nullptr, const wchar_t* text = nullptr, DWORD style = 0,
                DWORD exStyle = 0, UINT id = 0)
    {
        return this->CreateBound(Registration(), T::GetWndClassInfo(), parent, rect, text,
                                 style ? style : Traits::kStyle, exStyle ? exStyle : Traits::kExStyle, id);
    }

    // The object of a window of T's class made by this module, or none for
    // any other window (another class, module or process, or one without
    // its object any more).
    static T* FromHandle(HWND hwnd) noexcept
    {
        WindowRouter* router = WindowRouter::FromClassWindow(Registration(), hwnd);
        return router ? static_cast<T*>(router) : nullptr;
    }

private:
    static LRESULT CALLBACK ClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return WindowRouter::ClassWindowProc(Registration(), hwnd, message, wParam, lParam);
    }
    static RegisteredWindowClass& Registration()
    {
        static RegisteredWindowClass registration(&ClassProc);
        return registration;
    }
};

} // namespace platform
