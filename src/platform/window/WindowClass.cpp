/*
 * Registers window classes on first use and unregisters them together. Register fills in the
 * class, either new or built on an existing one, adds a slot for an object pointer and puts the
 * entry on a linked list that UnregisterWindowClasses walks. Both hold one lock while they change
 * the list and the atoms, and a nonzero atom means registered.
 */
#include "platform/window/WindowClass.h"

#include <string>

#include "platform/ModuleInstance.h"
#include "platform/SrwLocks.h"

namespace platform {
namespace {

constinit SRWLOCK g_registerLock = SRWLOCK_INIT;

constinit RegisteredWindowClass* g_registered = nullptr;

// Spells the key's address in hexadecimal, so each live object gets a name of its own: on 64 bits
// the shifts run from 60 down to 0 and give 16 digits.
std::wstring MadeUpClassName(const void* key)
{
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring name = L"platform:";
    auto value = reinterpret_cast<UINT_PTR>(key);
    for (int shift = sizeof(value) * 8 - 4; shift >= 0; shift -= 4) name += kDigits[(value >> shift) & 0xF];
    return name;
}

} // namespace

void UnregisterWindowClasses() noexcept
{
    ExclusiveLock lock(g_registerLock);
    RegisteredWindowClass* kept = nullptr;
    while (RegisteredWindowClass* windowClass = g_registered) {
        g_registered = windowClass->m_nextRegistered;
        if (::UnregisterClassW(MAKEINTATOM(windowClass->m_atom), ModuleInstance())) {
            windowClass->m_nextRegistered = nullptr;
            windowClass->m_atom = 0;
        } else {
            // Windows of the class still exist: it stays registered and usable.
            windowClass->m_nextRegistered = kept;
            kept = windowClass;
        }
    }
    g_registered = kept;
}

ATOM RegisteredWindowClass::Register(const WindowClassInfo& info)
{
    ExclusiveLock lock(g_registerLock);
    if (m_atom) return m_atom;

    const std::wstring name = info.name ? std::wstring(info.name) : MadeUpClassName(this);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    if (info.superclassOf) {
        if (!::GetClassInfoExW(nullptr, info.superclassOf, &wc)) return 0;
        wc.cbSize = sizeof(wc);
        wc.style &= ~CS_GLOBALCLASS;
        m_baseProc = wc.lpfnWndProc;
    } else {
        wc.style = info.style;
        wc.hCursor = info.cursor ? ::LoadCursorW(nullptr, info.cursor) : nullptr;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(info.background));
        m_baseProc = ::DefWindowProcW;
    }
    // The slot starts where the base class's own extra bytes end: if that class uses 8, the
    // pointer goes to offset 8 and leaves the base procedure's data alone.
    m_objectSlot = wc.cbWndExtra;
    wc.cbWndExtra += sizeof(LONG_PTR);
    wc.lpfnWndProc = m_windowProc;
    wc.hInstance = ModuleInstance();
    wc.lpszClassName = name.c_str();
    wc.lpszMenuName = nullptr;
    m_atom = ::RegisterClassExW(&wc);
    if (m_atom) {
        m_nextRegistered = g_registered;
        g_registered = this;
    }
    return m_atom;
}

} // namespace platform
