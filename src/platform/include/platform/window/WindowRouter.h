#pragma once
// The part of every window object that is the same for all of them: it binds
// the object to one window, either created from one of our classes (the
// object is kept in the window's extra bytes from WM_NCCREATE on) or
// subclassed after another party created it (through the common controls'
// subclass chain), routes each message to the object's message map and what
// the map leaves to the window's default procedure, and calls OnFinalMessage
// once the window is gone, after the outermost message of that window has
// returned, so that the object may delete itself there.
//
// No exception leaves a window procedure: a handler that throws is reported
// to the debugger, creation fails when it was WM_NCCREATE or WM_CREATE, and
// any other message gets its default processing.

#include <windows.h>

#include "platform/window/MessageMap.h"
#include "platform/window/WindowClass.h"

namespace platform {

// The line reported to the debugger for a handler that threw, into a buffer
// of this size whatever the length of the exception's text; the length
// written.
constexpr size_t kHandlerFailureTextSize = 200;
size_t FormatHandlerFailure(char (&text)[kHandlerFailureTextSize], UINT message, const char* what) noexcept;

class WindowRouter : public MessageMap {
public:
    WindowRouter(const WindowRouter&) = delete;
    WindowRouter& operator=(const WindowRouter&) = delete;

    // Takes over a window another party created; false when this object
    // already has a window or the window cannot be subclassed.
    bool SubclassWindow(HWND hwnd);
    // Gives a subclassed window back (removing only this object's link, so the
    // order of unsubclassing does not matter); the window, or none when this
    // object holds no subclassed window.
    HWND UnsubclassWindow();

    // The window's default procedure: the base class's for our classes, the
    // next link of the subclass chain for subclassed windows.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The same for the message being handled.
    LRESULT DefWindowProc();
    const MSG* GetCurrentMessage() const noexcept { return m_current; }

    // Called once the window is gone (after WM_NCDESTROY). The object may
    // delete itself here.
    virtual void OnFinalMessage(HWND hwnd) {}

    // The window procedure of our classes (each class's own procedure passes
    // its registration here).
    static LRESULT ClassWindowProc(const RegisteredWindowClass& windowClass, HWND hwnd, UINT message, WPARAM wParam,
                                   LPARAM lParam);
    // The object bound to a window of the class, when the window is one of
    // the class's in this process.
    static WindowRouter* FromClassWindow(const RegisteredWindowClass& windowClass, HWND hwnd) noexcept;

protected:
    // handle: where the object keeps its window handle; it is set when the
    // object is bound and cleared when the binding ends.
    explicit WindowRouter(HWND* handle) noexcept : m_handle(handle) {}
    ~WindowRouter();

    // Creates a window of the class, bound to this object. Nothing of the
    // object may be touched after it returns none: a failed creation has
    // already delivered the final message.
    HWND CreateBound(RegisteredWindowClass& windowClass, const WindowClassInfo& info, HWND parent, const RECT* rect,
                     const wchar_t* text, DWORD style, DWORD exStyle, UINT id);

private:
    enum class Binding { None, Class, Subclass };

    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR object);
    void BindClass(HWND hwnd, const RegisteredWindowClass& windowClass);
    LRESULT Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(const MSG& message);
    void FinalMessage(const MSG& message);
    void Unbind();

    HWND* m_handle;
    HWND m_bound = nullptr;
    Binding m_binding = Binding::None;
    WNDPROC m_baseProc = nullptr;
    int m_objectSlot = 0;
    const MSG* m_current = nullptr;
    bool m_unbindPending = false;
    bool m_finalPending = false;
};

} // namespace platform
