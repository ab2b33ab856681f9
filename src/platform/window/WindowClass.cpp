#include "platform/window/WindowClass.h"

#include <mutex>

#include "platform/ModuleInstance.h"

namespace platform {
namespace {

std::mutex g_registerLock;

std::wstring MadeUpClassName(const void* key)
{
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring name = L"platform:";
    auto value = reinterpret_cast<UINT_PTR>(key);
    for (int shift = sizeof(value) * 8 - 4; shift >= 0; shift -= 4) name += kDigits[(value >> shift) & 0xF];
    return name;
}

} // namespace

RegisteredWindowClass::~RegisteredWindowClass()
{
    // Fails harmlessly while windows of the class still exist.
    if (m_atom) ::UnregisterClassW(MAKEINTATOM(m_atom), ModuleInstance());
}

ATOM RegisteredWindowClass::Register(const WindowClassInfo& info)
{
    std::lock_guard<std::mutex> lock(g_registerLock);
    if (m_atom) return m_atom;

    m_name = info.name ? std::wstring(info.name) : MadeUpClassName(this);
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
    m_objectSlot = wc.cbWndExtra;
    wc.cbWndExtra += sizeof(LONG_PTR);
    wc.lpfnWndProc = m_windowProc;
    wc.hInstance = ModuleInstance();
    wc.lpszClassName = m_name.c_str();
    wc.lpszMenuName = nullptr;
    m_atom = ::RegisterClassExW(&wc);
    return m_atom;
}

} // namespace platform
