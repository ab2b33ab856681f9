#pragma once
// Window classes of our own, registered once per module on first use: either
// a class of its own or a superclass of a registered class (a new name over
// that class's window procedure, which keeps handling what our maps leave).

#include <windows.h>
#include <string>

namespace platform {

struct WindowClassInfo {
    const wchar_t* name = nullptr;           // none: a name is made up
    const wchar_t* superclassOf = nullptr;   // none: a class of its own
    // For a class of its own only; a superclass keeps those of its base.
    UINT style = CS_DBLCLKS;
    const wchar_t* cursor = IDC_ARROW;   // a system cursor
    int background = COLOR_WINDOW + 1;   // a system colour + 1, or 0 for none
};

// Constant-initialised and trivially destructible: the class is removed by
// UnregisterWindowClasses (the platform library's finalisation), never by a
// static destructor under the loader lock of an unloading DLL.
class RegisteredWindowClass {
public:
    explicit constexpr RegisteredWindowClass(WNDPROC windowProc) noexcept : m_windowProc(windowProc) {}
    RegisteredWindowClass(const RegisteredWindowClass&) = delete;
    RegisteredWindowClass& operator=(const RegisteredWindowClass&) = delete;

    // Registers the class unless that was done; 0 when registering failed
    // (a later call tries again).
    ATOM Register(const WindowClassInfo& info);

    ATOM Atom() const noexcept { return m_atom; }
    WNDPROC WindowProc() const noexcept { return m_windowProc; }
    // The procedure for what the maps leave: the base class's procedure of a
    // superclass, DefWindowProc otherwise.
    WNDPROC BaseProc() const noexcept { return m_baseProc; }
    // Where the owning object is kept in each window's extra bytes (after the
    // base class's own).
    int ObjectSlot() const noexcept { return m_objectSlot; }

private:
    friend void UnregisterWindowClasses() noexcept;

    WNDPROC m_windowProc;
    ATOM m_atom = 0;
    WNDPROC m_baseProc = ::DefWindowProcW;
    int m_objectSlot = 0;
    RegisteredWindowClass* m_nextRegistered = nullptr;   // the module's registered classes
};

// Unregisters every class this module registered (classes of a DLL outlive
// its unloading otherwise); a later Register registers a class again. A class
// whose windows still exist stays registered.
void UnregisterWindowClasses() noexcept;

} // namespace platform
