#include "platform/window/WindowRouter.h"

#include <commctrl.h>
#include <stdio.h>
#include <exception>
#include <utility>

#include "platform/window/Window.h"

namespace platform {

size_t FormatHandlerFailure(char (&text)[kHandlerFailureTextSize], UINT message, const char* what) noexcept
{
    // The exception's text is the caller's and may be of any length: cut it
    // so that the line always ends in its newline.
    constexpr size_t kWhatMax = kHandlerFailureTextSize - 96;
    const char* shown = what ? what : "unknown exception";
    const int written = ::_snprintf(text, kHandlerFailureTextSize,
                                    "Window message 0x%04X: handler failed (%.*s); default processing used\n", message,
                                    static_cast<int>(kWhatMax), shown);
    text[kHandlerFailureTextSize - 1] = '\0';
    return written < 0 ? kHandlerFailureTextSize - 1 : static_cast<size_t>(written);
}

namespace {

void ReportHandlerException(const MSG& message, const char* what)
{
    char text[kHandlerFailureTextSize];
    FormatHandlerFailure(text, message.message, what);
    ::OutputDebugStringA(text);
}

// Runs a handler; false, after reporting, when it threw.
template <class Handler>
bool RunGuarded(const MSG& message, Handler&& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        ReportHandlerException(message, error.what());
    } catch (...) {
        ReportHandlerException(message, nullptr);
    }
    return false;
}

} // namespace

WindowRouter::~WindowRouter()
{
    // An object that goes while its window lives leaves the window to its
    // default procedure.
    Unbind();
}

HWND WindowRouter::CreateBound(RegisteredWindowClass& windowClass, const WindowClassInfo& info, HWND parent,
                               const RECT* rect, const wchar_t* text, DWORD style, DWORD exStyle, UINT id)
{
    if (m_bound || !windowClass.Register(info)) return nullptr;
    Window window;
    return window.Create(MAKEINTATOM(windowClass.Atom()), parent, rect, text, style, exStyle, id,
                         static_cast<WindowRouter*>(this));
}

bool WindowRouter::SubclassWindow(HWND hwnd)
{
    if (m_bound || !::IsWindow(hwnd)) return false;
    if (!::SetWindowSubclass(hwnd, &SubclassProc, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this)))
        return false;
    m_bound = hwnd;
    m_binding = Binding::Subclass;
    *m_handle = hwnd;
    return true;
}

HWND WindowRouter::UnsubclassWindow()
{
    if (m_binding != Binding::Subclass || !m_bound || m_unbindPending) return nullptr;
    HWND hwnd = m_bound;
    if (*m_handle == hwnd) *m_handle = nullptr;
    // Inside one of the window's messages the link stays until that message
    // has had its default processing; further messages pass it by.
    if (m_current) {
        m_unbindPending = true;
    } else {
        Unbind();
    }
    return hwnd;
}

LRESULT WindowRouter::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_bound) return 0;
    if (m_binding == Binding::Subclass) return ::DefSubclassProc(m_bound, message, wParam, lParam);
    return ::CallWindowProcW(m_baseProc, m_bound, message, wParam, lParam);
}

LRESULT WindowRouter::DefWindowProc()
{
    if (!m_current) return 0;
    return DefWindowProc(m_current->message, m_current->wParam, m_current->lParam);
}

LRESULT WindowRouter::ClassWindowProc(const RegisteredWindowClass& windowClass, HWND hwnd, UINT message, WPARAM wParam,
                                      LPARAM lParam)
{
    auto* router = reinterpret_cast<WindowRouter*>(::GetWindowLongPtrW(hwnd, windowClass.ObjectSlot()));
    if (!router && message == WM_NCCREATE) {
        router = static_cast<WindowRouter*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (router) router->BindClass(hwnd, windowClass);
    }
    if (!router) return ::CallWindowProcW(windowClass.BaseProc(), hwnd, message, wParam, lParam);
    return router->Route(hwnd, message, wParam, lParam);
}

WindowRouter* WindowRouter::FromClassWindow(const RegisteredWindowClass& windowClass, HWND hwnd) noexcept
{
    if (!hwnd || !windowClass.Atom()) return nullptr;
    DWORD process = 0;
    if (!::GetWindowThreadProcessId(hwnd, &process) || process != ::GetCurrentProcessId()) return nullptr;
    // The class's own procedure tells this module's class apart from a class
    // of the same name registered by another module.
    if (::GetClassLongPtrW(hwnd, GCLP_WNDPROC) != reinterpret_cast<ULONG_PTR>(windowClass.WindowProc())) return nullptr;
    return reinterpret_cast<WindowRouter*>(::GetWindowLongPtrW(hwnd, windowClass.ObjectSlot()));
}

LRESULT CALLBACK WindowRouter::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR object)
{
    auto* router = reinterpret_cast<WindowRouter*>(object);
    if (router->m_unbindPending) return ::DefSubclassProc(hwnd, message, wParam, lParam);
    return router->Route(hwnd, message, wParam, lParam);
}

void WindowRouter::BindClass(HWND hwnd, const RegisteredWindowClass& windowClass)
{
    ::SetWindowLongPtrW(hwnd, windowClass.ObjectSlot(), reinterpret_cast<LONG_PTR>(this));
    m_bound = hwnd;
    m_binding = Binding::Class;
    m_baseProc = windowClass.BaseProc();
    m_objectSlot = windowClass.ObjectSlot();
    *m_handle = hwnd;
}

LRESULT WindowRouter::Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const MSG current{hwnd, message, wParam, lParam, 0, {}};
    // The object's handle names its window while it handles the window's
    // messages, even once a DestroyWindow has let go of it.
    if (hwnd == m_bound && !m_unbindPending) *m_handle = hwnd;
    const MSG* outer = std::exchange(m_current, &current);
    const LRESULT result = Dispatch(current);
    m_current = outer;
    if (message == WM_NCDESTROY) {
        Unbind();
        m_finalPending = true;
    }
    if (outer) return result;
    if (m_unbindPending) Unbind();
    if (m_finalPending) {
        m_finalPending = false;
        FinalMessage(current);   // last: the object may be gone after it
    }
    return result;
}

void WindowRouter::FinalMessage(const MSG& message)
{
    RunGuarded(message, [&] { OnFinalMessage(message.hwnd); });
}

LRESULT WindowRouter::Dispatch(const MSG& message)
{
    LRESULT result = 0;
    bool handled = false;
    const bool ran = RunGuarded(message, [&] {
        handled = ProcessWindowMessage(message.hwnd, message.message, message.wParam, message.lParam, result, 0);
    });
    if (handled) return result;
    if (!ran && message.message == WM_NCCREATE) return FALSE;
    if (!ran && message.message == WM_CREATE) return -1;
    // A window destroyed inside its own handler gets no default processing
    // of the outer message.
    if (!m_bound) return result;
    return DefWindowProc(message.message, message.wParam, message.lParam);
}

void WindowRouter::Unbind()
{
    if (!m_bound) return;
    if (m_binding == Binding::Class) {
        ::SetWindowLongPtrW(m_bound, m_objectSlot, 0);
    } else {
        ::RemoveWindowSubclass(m_bound, &SubclassProc, reinterpret_cast<UINT_PTR>(this));
    }
    if (*m_handle == m_bound) *m_handle = nullptr;
    m_bound = nullptr;
    m_binding = Binding::None;
    m_unbindPending = false;
}

} // namespace platform
